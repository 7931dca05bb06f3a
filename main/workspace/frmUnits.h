#pragma once

// The downloaded-data window: which units have data on this computer, their
// downloads, the days of the year with trend files, and the removal of a
// download or of a whole unit folder. It does not talk to the unit.

#include "unitfolders.h"
#include "workspace/subwindowform.h"

#include <QWidget>
#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

class frmUnits : public SubWindowForm {
    Q_OBJECT
public:
    explicit frmUnits(QWidget *parent = nullptr);

    // Lists the svdata folder of the data folder in use when it is not the
    // one shown: the data folder changed while the window was open.
    void zFollowDataFolder();

    QListWidget *lstUnit;
    QListWidget *lstDownload;
    QLabel *lblCalendar;  // the calendar's caption, with its year
    QComboBox *cboYear;   // the years with trend files
    QTableWidget *fxgCalendar;
    QPushButton *cmdRemDL;
    QPushButton *cmdRemUnit;
    QPushButton *cmdExit;

private:
    // The downloads and units of the svdata folder in use, none chosen.
    void zLoadFolder();
    void zFillUnitList();
    void zFillDLList(const QString &unit);
    void zMakeGrid();
    // Reads the days of the chosen unit and download, and shows the newest
    // year of the download, else of the unit.
    void zFillGrid(const QString &download);
    void zShowYear();
    void zRemoveData();
    void zRemoveFolder();
    // One message that says what a removal kept, left or did not find, and
    // why, headed by `failure` when it is not complete; none when it removed
    // everything it was asked to.
    void zReportRemoval(const workspace::Removal &removal, const QString &failure);
    QString chosenUnit() const;

    QString m_svdataPath;  // the folder the window shows
    std::vector<workspace::DownloadEntry> m_downloads;
    QList<workspace::CalendarDay> m_unitDays;
    QList<workspace::CalendarDay> m_downloadDays;
};
