/*
 * Runs the "Save Chart As" dialog. The user picks PNG, SVG or PDF, a width and height, and whether
 * the header lines go above the chart, then names a file. Choosing a type rebuilds the unit list
 * and converts both size boxes. m_shownUnit records the unit the boxes currently hold, so each
 * conversion starts from the right unit. cmdSave_Click passes the size in that unit to
 * zSaveChartPicture and closes the dialog only when the save succeeds.
 */
#include "frmExport.h"

#include "dialogs.h"
#include "strip/stripchart.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

using reports::PictureKind;
using reports::SizeUnit;

namespace {

// The size limits in pixels, and the steps and decimals each unit is typed in.
constexpr double kSmallest = 100;
// The limits are kept in pixels and converted into whichever unit is shown, so both size boxes
// always bound the same physical range.
constexpr double kLargest = 20000;

struct UnitShown {
    SizeUnit unit;
    const char *name;
    int decimals;
    double step;
};
// The table order is the order the units appear in cboUnit, so the first non-pixel entry, inches,
// is the unit a PDF starts in.
constexpr UnitShown kUnits[] = {
    {SizeUnit::Pixels, "pixels", 0, 10},
    {SizeUnit::Inches, "inches", 2, 0.25},
    {SizeUnit::Millimetres, "millimetres", 1, 5},
};

const UnitShown &shown(SizeUnit unit)
{
    // The unit must be one listed in kUnits, because the search result is dereferenced without a
    // check.
    return *std::find_if(std::begin(kUnits), std::end(kUnits), [&](const UnitShown &u) { return u.unit == unit; });
}

struct KindShown {
    PictureKind kind;
    const char *name;
    const char *filter;
};
constexpr KindShown kKinds[] = {
    {PictureKind::Png, "PNG Image", "PNG Image (*.png)"},
    {PictureKind::Svg, "SVG Drawing", "SVG Drawing (*.svg)"},
    {PictureKind::Pdf, "PDF Document", "PDF Document (*.pdf)"},
};

// Each box starts in pixels with no decimals, matching m_shownUnit's initial value. A chart size
// outside the limits is clamped; for example, a 50-pixel-wide chart starts at 100.
QDoubleSpinBox *length(QWidget *parent, const char *name, double pixels)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setDecimals(0);
    box->setRange(kSmallest, kLargest);
    box->setValue(std::clamp(pixels, kSmallest, kLargest));
    return box;
}

}  // namespace

frmExport::frmExport(StripChart &chart, const QStringList &header, const QString &folder, QWidget *parent)
    : QDialog(parent), m_chart(chart), m_header(header), m_folder(folder)
{
    setObjectName(QStringLiteral("frmExport"));
    setWindowTitle(QStringLiteral("Save Chart As"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    cboKind = new QComboBox(this);
    cboKind->setObjectName(QStringLiteral("cboKind"));
    for (const KindShown &k : kKinds) cboKind->addItem(QLatin1String(k.name));
    txtWidth = length(this, "txtWidth", chart.width());
    txtHeight = length(this, "txtHeight", chart.height());
    cboUnit = new QComboBox(this);
    cboUnit->setObjectName(QStringLiteral("cboUnit"));
    chkHeader = new QCheckBox(QStringLiteral("&Print header above the chart (utility, location, cursor)"), this);
    chkHeader->setObjectName(QStringLiteral("chkHeader"));
    form->addRow(QStringLiteral("&Type"), cboKind);
    form->addRow(QStringLiteral("&Width"), txtWidth);
    form->addRow(QStringLiteral("&Height"), txtHeight);
    form->addRow(QStringLiteral("&Unit"), cboUnit);
    layout->addLayout(form);
    layout->addWidget(chkHeader);
    auto *buttons = new QDialogButtonBox(this);
    cmdSave = buttons->addButton(QStringLiteral("&Save..."), QDialogButtonBox::AcceptRole);
    cmdCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdSave->setDefault(true);
    layout->addWidget(buttons);
    // Called once before the signals are connected. It fills cboUnit and sets the header box for
    // the initial PNG type without running any handler.
    cboKind_Click();
    connect(cboKind, &QComboBox::currentIndexChanged, this, &frmExport::cboKind_Click);
    connect(cboUnit, &QComboBox::currentIndexChanged, this, &frmExport::cboUnit_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmExport::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

PictureKind frmExport::kind() const
{
    // The clamp keeps the index inside kKinds even when no item is current and the index is -1.
    return kKinds[std::clamp(cboKind->currentIndex(), 0, static_cast<int>(std::size(kKinds)) - 1)].kind;
}

SizeUnit frmExport::unit() const
{
    // The unit is matched by the text shown, which is each unit's name; an empty list falls back
    // to Pixels.
    for (const UnitShown &u : kUnits)
        if (cboUnit->currentText() == QLatin1String(u.name)) return u.unit;
    return SizeUnit::Pixels;
}

// A page is sized as paper is, and carries the header by default; a picture
// in pixels, without it.
void frmExport::cboKind_Click()
{
    const bool page = kind() == PictureKind::Pdf;
    {
        // cboUnit's signals are blocked while it is cleared and refilled, so cboUnit_Click does
        // not convert partway through the rebuild. showSizeIn below then does a single conversion
        // from m_shownUnit.
        const QSignalBlocker blocker(cboUnit);
        cboUnit->clear();
        for (const UnitShown &u : kUnits)
            if ((u.unit != SizeUnit::Pixels) == page) cboUnit->addItem(QLatin1String(u.name));
        cboUnit->setCurrentIndex(0);
    }
    cboUnit->setEnabled(page);
    // The header choice is reset on every type change: checked for PDF, cleared for PNG and SVG.
    chkHeader->setChecked(page);
    showSizeIn(unit());
}

void frmExport::cboUnit_Click()
{
    showSizeIn(unit());
}

void frmExport::showSizeIn(SizeUnit to)
{
    const UnitShown &u = shown(to);
    for (QDoubleSpinBox *box : {txtWidth, txtHeight}) {
        // The value is read in the old unit before the decimals and range change, since either
        // change could round or clamp it. For example, 960 pixels becomes 10 inches at 96 pixels
        // to the inch.
        const double value = reports::fConvertLength(box->value(), m_shownUnit, to);
        // Blocking keeps each box from emitting value changes while it is only partly
        // reconfigured.
        const QSignalBlocker blocker(box);
        box->setDecimals(u.decimals);
        box->setRange(reports::fConvertLength(kSmallest, SizeUnit::Pixels, to), reports::fConvertLength(kLargest, SizeUnit::Pixels, to));
        box->setSingleStep(u.step);
        box->setSuffix(QLatin1Char(' ') + QLatin1String(u.name));
        box->setValue(value);
    }
    // Updated only after both boxes are converted, so both conversions use the same source unit.
    m_shownUnit = to;
}

void frmExport::cmdSave_Click()
{
    const PictureKind chosen = kind();
    const auto &k = *std::find_if(std::begin(kKinds), std::end(kKinds), [&](const KindShown &s) { return s.kind == chosen; });
    QString path = dialogs::chooseFile(this, {dialogs::FileKind::Save, QStringLiteral("Save Chart As"), m_folder, QLatin1String(k.filter)});
    if (path.isEmpty()) return;
    // A name whose suffix does not match the chosen type gets that type's suffix appended, even
    // when it already ends in another type's suffix.
    if (reports::fPictureKind(path) != chosen) path += QLatin1Char('.') + reports::fPictureSuffix(chosen);
    QString error;
    // The size is passed in the unit the boxes show, not converted back to pixels.
    const reports::PictureSize size{QSizeF(txtWidth->value(), txtHeight->value()), unit()};
    if (!reports::zSaveChartPicture(m_chart, path, size, chkHeader->isChecked() ? m_header : QStringList(), &error)) {
        dialogs::inform(this, QStringLiteral("The chart could not be saved in ") + path + QStringLiteral(".\n") + error,
                        QString(), dialogs::Icon::Warning);
        // On failure the dialog stays open, so the name or size can be changed and the save tried
        // again.
        return;
    }
    accept();
}
