#include "frmExport.h"

#include "dialogs.h"
#include "reports/chartpicture.h"
#include "strip/stripchart.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kSmallest = 100;
constexpr int kLargest = 20000;
const QString kPictureFilter = QStringLiteral("PNG Image (*.png);;SVG Drawing (*.svg);;PDF Document (*.pdf)");

QSpinBox *pixels(QWidget *parent, const char *name, int value)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(kSmallest, kLargest);
    box->setSuffix(QStringLiteral(" pixels"));
    box->setValue(std::clamp(value, kSmallest, kLargest));
    return box;
}

}  // namespace

frmExport::frmExport(StripChart &chart, const QString &folder, QWidget *parent)
    : QDialog(parent), m_chart(chart), m_folder(folder)
{
    setObjectName(QStringLiteral("frmExport"));
    setWindowTitle(QStringLiteral("Save Chart As"));
    auto *layout = new QVBoxLayout(this);
    auto *note = new QLabel(QStringLiteral("Size of the picture (a PDF page takes 96 pixels to the inch):"), this);
    layout->addWidget(note);
    auto *form = new QFormLayout;
    txtWidth = pixels(this, "txtWidth", chart.width());
    txtHeight = pixels(this, "txtHeight", chart.height());
    form->addRow(QStringLiteral("&Width"), txtWidth);
    form->addRow(QStringLiteral("&Height"), txtHeight);
    layout->addLayout(form);
    auto *buttons = new QDialogButtonBox(this);
    cmdSave = buttons->addButton(QStringLiteral("&Save..."), QDialogButtonBox::AcceptRole);
    cmdCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdSave->setDefault(true);
    layout->addWidget(buttons);
    connect(cmdSave, &QPushButton::clicked, this, &frmExport::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmExport::cmdSave_Click()
{
    QString path = dialogs::chooseFile(this, {dialogs::FileKind::Save, QStringLiteral("Save Chart As"), m_folder, kPictureFilter});
    if (path.isEmpty()) return;
    if (!reports::fPictureKind(path)) path += QStringLiteral(".png");
    QString error;
    if (!reports::zSaveChartPicture(m_chart, path, QSize(txtWidth->value(), txtHeight->value()), &error)) {
        dialogs::inform(this, QStringLiteral("The chart could not be saved in ") + path + QStringLiteral(".\n") + error,
                        QString(), dialogs::Icon::Warning);
        return;
    }
    accept();
}
