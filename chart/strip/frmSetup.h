#pragma once

// The setup window: where the user edits the current chart format, applies
// it to the chart ("Update Charts"), and opens and saves format files.
// Loaded hidden at start-up and shown by the main window's "Setup"; closing
// it hides it. Only the program's end unloads it, and that saves the current
// format as the default of the next start.
//
// States: viewing (fields disabled) -> "Edit" -> editing -> "OK" (stored in
// the format, "Update Charts" enabled) or "Cancel" (the stored format comes
// back) -> viewing.

#include "strip/chartformat.h"

#include <QMainWindow>
#include <QString>
#include <array>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class frmSVStrip;
namespace reports {
class ChartPrinting;
}

class frmSetup : public QMainWindow {
    Q_OBJECT
public:
    explicit frmSetup(frmSVStrip &chart);
    ~frmSetup() override;

    // The program's end: saves the current format to "SCFormat.fmt" in the
    // work folder and closes the window for good.
    void unload();

    void zFillCombos();
    void zFillParmCombos();
    // Refills row i's phases for its parameter, keeping the phase with the
    // same first letter, else "3".
    void zFillPhaseCombo(int i);
    void zShowFormat();
    void zShowStrips();
    void zStoreFormat();
    void zEnableFormat(bool on);
    void zMarkChanged(bool flag);
    void zUpdateCharts();
    void zExit();
    void zHelp();
    // The chosen path, or empty when the dialog was cancelled.
    QString zSaveFile();
    QString zLoadFile();

    QLineEdit *txtTitle = nullptr;
    QComboBox *cboStrips = nullptr;
    std::array<QLabel *, modSVChart::kMaxStrips> lblStrip{};
    std::array<QComboBox *, modSVChart::kMaxStrips> cboParm{};
    std::array<QComboBox *, modSVChart::kMaxStrips> cboPhase{};
    std::array<QLineEdit *, modSVChart::kMaxStrips> txtMax{};
    std::array<QLineEdit *, modSVChart::kMaxStrips> txtMin{};
    QPushButton *cmdFormatEdit = nullptr;
    QPushButton *cmdFormatOK = nullptr;
    QPushButton *cmdFormatCancel = nullptr;
    QPushButton *cmdSet = nullptr;
    // "Fit": while editing, the current strip's Max and Min from the loaded data.
    QPushButton *cmdFit = nullptr;
    QPushButton *cmdDummy = nullptr;
    QAction *mnuOpen = nullptr;
    QAction *mnuSave = nullptr;
    QAction *mnuSaveAs = nullptr;
    QAction *mnuPrint = nullptr;
    QAction *mnuPrintSetup = nullptr;
    QAction *mnuTablular = nullptr;  // "Build Excel"
    QAction *mnuCSV = nullptr;       // "Export CSV": the main window's CSV command
    QAction *mnuSaveChart = nullptr;
    QAction *mnuCopyChart = nullptr;
    QAction *mnuFileExit = nullptr;
    QAction *mnuHelp = nullptr;
    QAction *mnuExit = nullptr;

    // The strip row whose fields had the focus last: the one "Fit" fits.
    int currentRow = 0;
    QString formatPath;        // the file opened last
    int shownStripCount = 0;   // the strip count the chart was last built for
    bool changed = false;      // edits not yet applied to the chart

    // The print settings of the program's run, from this window's load on.
    reports::ChartPrinting &printing() { return *m_printing; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void fillPhases(int i, const QString &remembered);
    void followDesignedScale(int i);
    bool scalesDrawable();
    void cmdFormatEdit_Click();
    void cmdFormatOK_Click();
    void cmdFormatCancel_Click();
    void cmdSet_Click();
    void cmdFit_Click();
    void mnuOpen_Click();
    void mnuSave_Click();
    void mnuSaveAs_Click();
    void saveFormat(const QString &path);
    void mnuSaveChart_Click();

    frmSVStrip &m_chart;
    // The parameter each row showed last, whose designed scale it may still have.
    std::array<QString, modSVChart::kMaxStrips> m_rowParameter;
    bool m_unloading = false;
    std::unique_ptr<reports::ChartPrinting> m_printing;
};
