#pragma once

// Printing the chart: "P&rint Setup" chooses the printer, copies,
// orientation and paper through the print dialog; "&Print" puts the chart
// on paper under a few header lines, one page per copy. A PDF file chosen in
// the dialog is a printer like any other.

#include "reports/printlayout.h"

#include <QPageSize>
#include <QPrinter>
#include <QString>
#include <optional>

class QWidget;
class frmSVStrip;

namespace reports {

// The print dialog. Tests install their own, which sets up the printer (a
// PDF file, a paper, copies) and confirms without a window.
class PrintDialogs {
public:
    virtual ~PrintDialogs() = default;
    // True when the user confirmed; the printer then holds the choices.
    virtual bool confirm(QWidget *owner, QPrinter &printer) = 0;
};

// Returns the one it replaces; nullptr: the system's print dialog.
PrintDialogs *setPrintDialogs(PrintDialogs *dialogs);

// The system's paper codes and Qt's page sizes: 1 letter, 3 and 17 tabloid,
// 4 ledger, 5 legal, 7 executive, 8 A3, 9 A4, 11 A5. A page without a code
// gives 0; code 0 or an unknown one gives nothing.
int fPaperCode(const QPageSize &page);
std::optional<QPageSize> fPageSize(int paperCode);

// Shows the print dialog set up from `settings` (copies at least one). On
// confirmation stores the copies, orientation and paper chosen and returns
// the printer's name (empty for a file); nothing when cancelled, leaving
// `settings` as they were.
std::optional<QString> fShowPrintDialog(QWidget *owner, QPrinter &printer, PrintSettings &settings);

class ChartPrinting {
public:
    ChartPrinting();

    // True when the dialog was confirmed.
    bool mnuPrintSetup(QWidget *owner);
    // Before any confirmed setup, the setup comes first: printing nothing
    // would look like a printer fault.
    void mnuPrint(QWidget *owner, frmSVStrip &chart);

    const PrintSettings &settings() const { return m_settings; }
    QPrinter &printer() { return m_printer; }

private:
    PrintSettings m_settings;
    QPrinter m_printer;
};

}  // namespace reports
