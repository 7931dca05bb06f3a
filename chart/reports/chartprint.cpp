/*
 * Prints the chart through a replaceable print dialog object, which is the system's dialog unless
 * a test installs another. fShowPrintDialog copies the stored settings into the printer before the
 * dialog and copies the choices back after a confirmation. Paper codes are translated through the
 * kPapers table. ChartPrinting keeps one printer and one set of settings across calls. mnuPrint
 * first asks for setup while fewer than one copy is stored, then lays out the header and the
 * scaled chart in printer pixels and paints one page per copy.
 */
#include "chartprint.h"

#include "dialogs.h"
#include "reports/chartdrawing.h"
#include "strip/frmSVStrip.h"
#include "strip/stripchart.h"

#include <QDialogButtonBox>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrintDialog>
#include <QPushButton>
#include <algorithm>
#include <array>
#include <utility>

namespace reports {

namespace {

class SystemPrintDialogs final : public PrintDialogs {
public:
    bool confirm(QWidget *owner, QPrinter &printer) override
    {
        // Page range and selection are turned off because every print is the whole chart on one
        // page per copy.
        QPrintDialog dialog(&printer, owner);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        // It only chooses the printer and paper: its button must not promise a print.
        if (auto *buttons = dialog.findChild<QDialogButtonBox *>())
            buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
        return dialog.exec() == QDialog::Accepted;
    }
};

SystemPrintDialogs systemDialogs;
// Every dialog call goes through this pointer, which setPrintDialogs swaps.
PrintDialogs *current = &systemDialogs;

// Codes 3 and 17 both map to Tabloid; fPaperCode returns the first match, so a tabloid page always
// comes back as 3.
constexpr std::array<std::pair<int, QPageSize::PageSizeId>, 9> kPapers{{
    {1, QPageSize::Letter},
    {3, QPageSize::Tabloid},
    {4, QPageSize::Ledger},
    {5, QPageSize::Legal},
    {7, QPageSize::Executive},
    {8, QPageSize::A3},
    {9, QPageSize::A4},
    {11, QPageSize::A5},
    {17, QPageSize::Tabloid},
}};

// Column 20 of the printed header, as a tab stop counts: 19 average characters in.
constexpr int kHeaderColumn = 20;
// Multiplied by the printer's dpi, so at 300 dpi the chart starts 450 pixels in.
constexpr double kChartOffset = 1.5;  // inches from the printable area's left and top

}  // namespace

PrintDialogs *setPrintDialogs(PrintDialogs *dialogs)
{
    // A null argument falls back to the system dialogs; the previous pointer is returned so a
    // caller can put it back.
    return std::exchange(current, dialogs ? dialogs : &systemDialogs);
}

int fPaperCode(const QPageSize &page)
{
    for (const auto &[code, id] : kPapers)
        if (id == page.id()) return code;
    return 0;
}

std::optional<QPageSize> fPageSize(int paperCode)
{
    for (const auto &[code, id] : kPapers)
        if (code == paperCode) return QPageSize(id);
    return std::nullopt;
}

std::optional<QString> fShowPrintDialog(QWidget *owner, QPrinter &printer, PrintSettings &settings)
{
    printer.setPageOrientation(settings.orientation == kLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Code 0 or an unknown code leaves the printer's current paper as it is.
    if (const auto page = fPageSize(settings.paperSize)) printer.setPageSize(*page);
    // Zero or negative stored copies are shown as one.
    printer.setCopyCount(std::max(1, settings.copies));
    if (!current->confirm(owner, printer)) return std::nullopt;
    settings.copies = std::max(1, printer.copyCount());
    settings.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? kLandscape : kPortrait;
    // A paper missing from the table stores 0, which fPageSize later ignores.
    settings.paperSize = fPaperCode(printer.pageLayout().pageSize());
    return printer.printerName();
}

// HighResolution makes the logical dpi below the printer's own resolution.
ChartPrinting::ChartPrinting() : m_printer(QPrinter::HighResolution) {}

bool ChartPrinting::mnuPrintSetup(QWidget *owner)
{
    return fShowPrintDialog(owner, m_printer, m_settings).has_value();
}

void ChartPrinting::mnuPrint(QWidget *owner, frmSVStrip &window)
{
    // A confirmed setup always stores at least one copy, so fewer than one means no setup was
    // confirmed yet; a cancelled setup prints nothing.
    if (m_settings.copies < 1 && !mnuPrintSetup(owner)) return;
    StripChart &chart = *window.stpSV;
    // The stored orientation is set on the printer again before painting, because the page
    // rectangle below depends on it.
    m_printer.setPageOrientation(m_settings.orientation == kLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Each copy is a page of its own; the print system must not copy them again.
    m_printer.setCopyCount(1);
    const QStringList header = window.fPrintHeader();
    // fChartSize's width and height are in inches; they are multiplied by the dpi below.
    const ChartSize size = fChartSize(m_settings.orientation, m_settings.paperSize);

    QPainter painter;
    if (!painter.begin(&m_printer)) {
        dialogs::inform(owner, QStringLiteral("The chart could not be printed: the printer could not be opened."),
                        QString(), dialogs::Icon::Warning);
        return;
    }
    const double dpiX = m_printer.logicalDpiX();
    const double dpiY = m_printer.logicalDpiY();
    const QFontMetricsF metrics(chart.font(), &m_printer);
    const double textLeft = (kHeaderColumn - 1) * metrics.averageCharWidth();
    const double headerBottom = static_cast<double>(header.size()) * metrics.lineSpacing();
    // Below the header when its lines reach further down than the chart's usual place.
    const double top = std::max(kChartOffset * dpiY, headerBottom + 0.15 * dpiY);
    // The printable area in printer pixels; only its width and height are used, against the
    // offsets from its top left.
    const QRectF page = m_printer.pageLayout().paintRectPixels(m_printer.resolution());
    double width = size.width * dpiX;
    double height = size.height * dpiY;
    // A paper too small for the chart's size gets the chart as large as it holds.
    const double fit = std::min({1.0, (page.width() - kChartOffset * dpiX) / width, (page.height() - top) / height});
    if (fit > 0) {
        width *= fit;
        height *= fit;
    }
    // The printer's own copy count is 1, so this loop alone makes the copies, each on a new page.
    for (int copy = 0; copy < m_settings.copies; ++copy) {
        if (copy > 0) m_printer.newPage();
        zDrawHeaderLines(chart, painter, QPointF(textLeft, 0), header);
        zDrawChart(chart, painter, QRectF(kChartOffset * dpiX, top, width, height));
    }
    // Page output can fail only at the end, so the result of end is what reports a failed print.
    if (!painter.end())
        dialogs::inform(owner, QStringLiteral("The chart could not be printed."), QString(), dialogs::Icon::Warning);
}

}  // namespace reports
