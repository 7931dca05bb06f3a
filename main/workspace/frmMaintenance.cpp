/*
 * Keeps the utility name, the main data folder and the serial port for the program. The window
 * fills its fields from gCompany, gDataPath and the link's port name, and changes nothing global
 * until the user acts. OK puts the folder in the form conv::folderPath gives, offers to create its
 * svdata subfolder, and only then writes the three globals. Search waits for a free link and, on a
 * positive digit, renames the link's port. Settings are saved only when UnitWindow lets a close go
 * ahead.
 */
#include "frmMaintenance.h"

#include "linkmessages.h"
#include "settings.h"

#include "dialogs.h"
#include "link/ComHandler.h"
#include "link/unitid.h"
#include "safepath.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

using namespace ComHandler;

namespace {

// Makes a label whose mnemonic moves focus to `control`; `parent` owns the label.
QLabel *captionFor(QWidget *control, const QString &caption, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setBuddy(control);
    return label;
}

}  // namespace

frmMaintenance::frmMaintenance(ComHandler::Link &link, QWidget *parent)
    : UnitWindow(link, parent),
      txtUtility(new QLineEdit(this)),
      txtPath(new QLineEdit(this)),
      cmdBrowse(new QPushButton(QStringLiteral("&Browse"), this)),
      cmdSearch(new QPushButton(QStringLiteral("&Search"), this)),
      lblPort(new QLabel(this)),
      cmdOK(new QPushButton(QStringLiteral("OK"), this)),
      cmdCancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setWindowTitle(QStringLiteral("Maintenance"));
    txtUtility->setObjectName(QStringLiteral("txtUtility"));
    txtPath->setObjectName(QStringLiteral("txtPath"));
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    lblPort->setObjectName(QStringLiteral("lblPort"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto *fields = new QGridLayout;
    fields->addWidget(captionFor(txtUtility, QStringLiteral("&Utility Name:"), this), 0, 0);
    fields->addWidget(txtUtility, 0, 1, 1, 2);
    fields->addWidget(captionFor(txtPath, QStringLiteral("&Main Folder:"), this), 1, 0);
    fields->addWidget(txtPath, 1, 1);
    fields->addWidget(cmdBrowse, 1, 2);
    fields->setColumnMinimumWidth(1, 300);

    auto *serialPort = new QGroupBox(QStringLiteral("Serial Port"), this);
    auto *portRow = new QHBoxLayout(serialPort);
    portRow->addWidget(cmdSearch);
    portRow->addWidget(lblPort, 1);
    // Read as its text, the port; the description says what it is.
    lblPort->setAccessibleDescription(QStringLiteral("Serial port"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    cmdOK->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(serialPort);
    layout->addStretch(1);
    layout->addLayout(buttons);

    setTabOrder(txtUtility, txtPath);
    setTabOrder(txtPath, cmdBrowse);
    setTabOrder(cmdBrowse, cmdSearch);
    setTabOrder(cmdSearch, cmdOK);
    setTabOrder(cmdOK, cmdCancel);

    connect(cmdBrowse, &QPushButton::clicked, this, &frmMaintenance::cmdBrowse_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmMaintenance::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmMaintenance::zCloseWindow);
    connect(cmdSearch, &QPushButton::clicked, this, &frmMaintenance::cmdSearch_Click);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &frmMaintenance::zCloseWindow);

    txtUtility->setText(gCompany);
    txtPath->setText(gDataPath);
    // The first three characters of the port name are dropped, so "Com3" shows as "Port 3".
    lblPort->setText(QStringLiteral("Port ") + m_link.portName.mid(3));
    // These four buttons grey while an exchange runs; the two text fields stay editable.
    zGreyWhileExchanging({cmdBrowse, cmdSearch, cmdOK, cmdCancel});
}

void frmMaintenance::cmdBrowse_Click()
{
    const QString folder = dialogs::chooseFile(
        this, {dialogs::FileKind::Folder, QStringLiteral("Main Folder"), txtPath->text(), QString()});
    // An empty result leaves the field as it was. cmdOK_Click appends "svdata/" straight to the
    // folderPath form, so the field keeps that form.
    if (!folder.isEmpty()) txtPath->setText(conv::folderPath(folder));
}

void frmMaintenance::cmdOK_Click()
{
    const QString path = conv::folderPath(txtPath->text());
    const QString svdata = path + QStringLiteral("svdata/");
    // A No keeps every global unchanged and the window open; the globals are written only after
    // the folder exists or the user has agreed to create it.
    if (!QFileInfo(svdata).isDir()) {
        if (!dialogs::askYesNo(this, svdata + QStringLiteral(" does not exist. Create it?"),
                               QStringLiteral("Missing Folder"), dialogs::Icon::None))
            return;
        workspace::fMakePath(this, svdata);
    }
    gCompany = txtUtility->text();
    gSvDataPath = svdata;
    gDataPath = path;
    zCloseWindow();
}

void frmMaintenance::cmdSearch_Click()
{
    zWhenLinkFree(QStringLiteral("search"), [this] { zSearchPort(); });
}

void frmMaintenance::zSearchPort()
{
    // The link stays held for the whole search so that no identity check
    // talks in between.
    setCursor(Qt::WaitCursor);
    // fSearchPort runs on the link's side with only the link captured; its digit comes back to the
    // second lambda, which restores the cursor on both outcomes.
    zOnLink([&link = m_link] { return fSearchPort(link); },
            [this](int digit) {
                unsetCursor();
                if (digit > 0) {
                    lblPort->setText(QStringLiteral("Port %1").arg(digit));
                    // The port name is rebuilt from the label: digit 3 gives "Port 3" and then
                    // "Com3", which the constructor strips back to "Port 3".
                    m_link.portName = QStringLiteral("Com") + lblPort->text().right(1);
                    dialogs::inform(this, QStringLiteral("Zozizeroza found on ") + lblPort->text());
                    dialogs::beep();
                } else {
                    dialogs::inform(this, QStringLiteral("No Zozizeroza found"));
                }
            });
}

void frmMaintenance::closeEvent(QCloseEvent *event)
{
    UnitWindow::closeEvent(event);
    // UnitWindow may refuse the close; then nothing is saved and unloaded is not sent, so the
    // settings are written once per close that goes ahead.
    if (!event->isAccepted()) return;
    workspace::zSaveSettings(m_link);
    emit unloaded();
}
