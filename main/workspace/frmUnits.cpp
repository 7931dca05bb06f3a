/*
 * Shows what was downloaded to this computer: the units in the svdata folder, each unit's
 * downloads, and a twelve-month grid of days with trend files. zLoadFolder copies gSvDataPath and
 * the download entries, and every later read and removal uses that copy until zFollowDataFolder
 * sees the global change. Choosing a unit refills the download list and selects row 0, which fills
 * the grid through currentRowChanged; the year box redraws it. Row 0 adds no download days, cannot
 * be removed and is left out of a folder removal.
 */
#include "frmUnits.h"


#include "dialogs.h"
#include "eventwait.h"
#include "link/ComHandler.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>

using namespace workspace;
using ComHandler::gSvDataPath;

namespace {

// Unit days and download days share cells; download days are drawn second, so a day in both shows
// kDownloadDay.
const QColor kTrendFileDay(192, 192, 0);
const QColor kDownloadDay(255, 0, 0);
// Twips at 96 dots per inch.
constexpr int kDayColumnWidth = 330 / 15;
// 375 twips over 15 twips per pixel is 25 pixels; each month column is that plus 8, 33 pixels.
constexpr int kMonthColumnWidth = 375 / 15;

const QString kRemovalTitle = QStringLiteral("Data Files Removal");

// An empty year gives the bare caption; a year Y gives "Days with &trend files in Y".
QString calendarCaption(const QString &year)
{
    const QString caption = QStringLiteral("Days with &trend files");
    return year.isEmpty() ? caption : caption + QStringLiteral(" in ") + year;
}

}  // namespace

// The grid has 31 rows for days and 12 columns for months; zShowYear places a day at row day−1,
// column month−1.
frmUnits::frmUnits(QWidget *parent)
    : SubWindowForm(parent),
      lstUnit(new QListWidget(this)),
      lstDownload(new QListWidget(this)),
      lblCalendar(new QLabel(calendarCaption(QString()), this)),
      cboYear(new QComboBox(this)),
      fxgCalendar(new QTableWidget(31, 12, this)),
      cmdRemDL(new QPushButton(QStringLiteral("&Remove"), this)),
      cmdRemUnit(new QPushButton(QStringLiteral("Re&move"), this)),
      cmdExit(new QPushButton(QStringLiteral("E&xit"), this))
{
    setWindowTitle(QStringLiteral("Downloaded Data"));
    setObjectName(QStringLiteral("frmUnits"));
    lstUnit->setObjectName(QStringLiteral("lstUnit"));
    lstDownload->setObjectName(QStringLiteral("lstDownload"));
    fxgCalendar->setObjectName(QStringLiteral("fxgCalendar"));
    lblCalendar->setObjectName(QStringLiteral("lblCalendar"));
    cboYear->setObjectName(QStringLiteral("cboYear"));
    cmdRemDL->setObjectName(QStringLiteral("cmdRemDL"));
    cmdRemUnit->setObjectName(QStringLiteral("cmdRemUnit"));
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    // Two buttons read "Remove": the description says which.
    cmdRemDL->setAccessibleDescription(QStringLiteral("Remove the chosen download"));
    cmdRemUnit->setAccessibleDescription(QStringLiteral("Remove the chosen unit folder"));

    auto *unitCaption = new QLabel(QStringLiteral("&Unit Serial"), this);
    unitCaption->setBuddy(lstUnit);
    auto *downloadCaption = new QLabel(QStringLiteral("&DownLoads"), this);
    downloadCaption->setBuddy(lstDownload);
    lblCalendar->setBuddy(fxgCalendar);
    auto *yearCaption = new QLabel(QStringLiteral("&Year:"), this);
    yearCaption->setBuddy(cboYear);

    fxgCalendar->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    fxgCalendar->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fxgCalendar->setSelectionMode(QAbstractItemView::NoSelection);
    // Each row is one line of the fixed font plus 2 pixels, which the fixed size below multiplies
    // by 31.
    fxgCalendar->verticalHeader()->setDefaultSectionSize(fxgCalendar->fontMetrics().height() + 2);
    fxgCalendar->verticalHeader()->setMinimumWidth(kDayColumnWidth);
    fxgCalendar->horizontalHeader()->setDefaultSectionSize(kMonthColumnWidth + 8);

    auto *layout = new QGridLayout(this);
    layout->addWidget(unitCaption, 0, 0);
    layout->addWidget(lstUnit, 1, 0);
    layout->addWidget(cmdRemUnit, 2, 0);
    layout->addWidget(downloadCaption, 0, 1);
    layout->addWidget(lstDownload, 1, 1);
    layout->addWidget(cmdRemDL, 2, 1);
    auto *calendarHeading = new QHBoxLayout;
    calendarHeading->addWidget(lblCalendar, 1);
    calendarHeading->addWidget(yearCaption);
    calendarHeading->addWidget(cboYear);
    layout->addLayout(calendarHeading, 0, 2);
    layout->addWidget(fxgCalendar, 1, 2, 2, 1);
    layout->addWidget(cmdExit, 3, 2, Qt::AlignRight);
    layout->setColumnStretch(2, 1);
    lstDownload->setMinimumWidth(220);

    // Clearing the list reports an empty text; the guard keeps that from refilling the downloads.
    connect(lstUnit, &QListWidget::currentTextChanged, this, [this](const QString &unit) {
        if (!unit.isEmpty()) zFillDLList(unit);
    });
    // Row -1 comes from clearing the list. Row 0 shows the unit's days only and cannot be removed;
    // rows from 1 on add that download's days.
    connect(lstDownload, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0) return;
        zFillGrid(lstDownload->item(row)->text());
        cmdRemDL->setEnabled(row > 0);
    });
    // zFillGrid blocks this signal while it refills the box and calls zShowYear once itself.
    connect(cboYear, &QComboBox::currentIndexChanged, this, &frmUnits::zShowYear);
    connect(cmdRemDL, &QPushButton::clicked, this, &frmUnits::zRemoveData);
    connect(cmdRemUnit, &QPushButton::clicked, this, &frmUnits::zRemoveFolder);
    connect(cmdExit, &QPushButton::clicked, this, &frmUnits::zCloseWindow);

    zLoadFolder();
    // The whole year at once: twelve months by 31 days, no scrolling.
    fxgCalendar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fxgCalendar->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The day header's width plus 12 columns of 33 pixels, and the month header's height plus 31
    // rows, each plus two frame widths.
    fxgCalendar->setFixedSize(
        fxgCalendar->verticalHeader()->sizeHint().width() + 12 * fxgCalendar->horizontalHeader()->defaultSectionSize() +
            2 * fxgCalendar->frameWidth(),
        fxgCalendar->horizontalHeader()->sizeHint().height() + 31 * fxgCalendar->verticalHeader()->defaultSectionSize() +
            2 * fxgCalendar->frameWidth());
}

void frmUnits::zFollowDataFolder()
{
    // Reloading only on a change keeps the chosen unit and download when the folder is the same.
    if (gSvDataPath != m_svdataPath) zLoadFolder();
}

void frmUnits::zLoadFolder()
{
    // From here on the window reads and removes under this copy, not the global, until the next
    // reload.
    m_svdataPath = gSvDataPath;
    m_downloads = zGetDLFiles(m_svdataPath);
    zFillUnitList();
    lstDownload->clear();
    zFillGrid(QString());
    cmdRemDL->setEnabled(false);
    cmdRemUnit->setEnabled(lstUnit->count() > 0);
}

QString frmUnits::chosenUnit() const
{
    // Empty when no unit is selected; zRemoveFolder returns on that.
    return lstUnit->currentItem() ? lstUnit->currentItem()->text() : QString();
}

void frmUnits::zFillUnitList()
{
    lstUnit->clear();
    lstUnit->addItems(workspace::zFillUnitList(m_svdataPath));
}

void frmUnits::zFillDLList(const QString &unit)
{
    // The grid is cleared before the list changes, so no day of the previous unit stays coloured.
    zMakeGrid();
    lstDownload->clear();
    lstDownload->addItems(workspace::zFillDLList(m_downloads, unit));
    // Selecting row 0 fires currentRowChanged, which fills the grid and disables Remove; with no
    // downloads the row stays -1 and the grid stays as zMakeGrid left it.
    lstDownload->setCurrentRow(0);
}

void frmUnits::zMakeGrid()
{
    static const QStringList months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    fxgCalendar->clear();
    fxgCalendar->setHorizontalHeaderLabels(months);
    QStringList days;
    for (int d = 1; d <= 31; ++d) days << QString::number(d);
    fxgCalendar->setVerticalHeaderLabels(days);
}

void frmUnits::zFillGrid(const QString &download)
{
    m_unitDays = trendDaysOfUnit(m_svdataPath, chosenUnit());
    m_downloadDays = lstDownload->currentRow() > 0 ? trendDaysOfDownload(m_svdataPath, download)
                                                   : QList<CalendarDay>();
    const QList<int> years = yearsOf(m_unitDays + m_downloadDays);
    const QList<int> downloadYears = yearsOf(m_downloadDays);
    // With no days at all, years.value(-1) gives 0 and indexOf(0) gives -1, so the box has no
    // current item and zShowYear shows the bare caption and reads year 0.
    const int shown = !downloadYears.isEmpty() ? downloadYears.back() : years.value(years.size() - 1);
    {
        // Without the blocker, clear, each addItem and setCurrentIndex could each call zShowYear;
        // the grid is drawn once below.
        const QSignalBlocker quiet(cboYear);
        cboYear->clear();
        for (int year : years) cboYear->addItem(QString::number(year));
        cboYear->setCurrentIndex(years.indexOf(shown));
    }
    cboYear->setEnabled(!years.isEmpty());
    zShowYear();
}

void frmUnits::zShowYear()
{
    // Each day gets a new item; setItem replaces whatever item the cell held.
    const auto mark = [this](const QList<CalendarDay> &cells, const QColor &colour) {
        for (const CalendarDay &c : cells) {
            auto *item = new QTableWidgetItem;
            item->setBackground(colour);
            // What assistive tools read for a coloured cell.
            item->setData(Qt::AccessibleTextRole, colour == kDownloadDay ? QStringLiteral("in this download")
                                                                         : QStringLiteral("trend file"));
            fxgCalendar->setItem(c.day - 1, c.month - 1, item);
        }
    };
    zMakeGrid();
    const QString year = cboYear->currentText();
    lblCalendar->setText(calendarCaption(year));
    mark(daysOfYear(m_unitDays, year.toInt()), kTrendFileDay);
    mark(daysOfYear(m_downloadDays, year.toInt()), kDownloadDay);
}

void frmUnits::zReportRemoval(const Removal &removal, const QString &failure)
{
    const QString details = fRemovalDetails(removal);
    // An empty details text means nothing to report, and no message is shown.
    if (details.isEmpty()) return;
    // An incomplete removal with a failure text puts that text above the details in a plain
    // message; otherwise the details go under kRemovalTitle, with an information icon when
    // complete and a warning icon when not.
    if (!removal.complete() && !failure.isEmpty())
        dialogs::inform(this, failure + QStringLiteral("\n\n") + details);
    else
        dialogs::inform(this, details, kRemovalTitle,
                        removal.complete() ? dialogs::Icon::Information : dialogs::Icon::Warning);
}

void frmUnits::zRemoveData()
{
    if (lstDownload->currentRow() < 1) return;
    const QString summary = lstDownload->currentItem()->text();
    if (!dialogs::askYesNoDefaultNo(this,
                                    QStringLiteral("Are you sure you want to remove all files downloaded for ") +
                                        fDownloadText(summary) + QLatin1Char('?'),
                                    kRemovalTitle))
        return;
    const Removal removal = workspace::zRemoveData(m_svdataPath, summary);
    // The entries are read again so the refilled list no longer shows the removed download;
    // zFillDLList reselects row 0.
    m_downloads = zGetDLFiles(m_svdataPath);
    zFillDLList(chosenUnit());
    zReportRemoval(removal, QStringLiteral("Files were not properly removed"));
}

void frmUnits::zRemoveFolder()
{
    const QString unit = chosenUnit();
    if (unit.isEmpty()) return;
    if (!dialogs::askYesNoDefaultNo(this,
                                    QStringLiteral("Are you sure you want to remove folder for Unit ") + unit +
                                        QStringLiteral(" and all it's contents?"),
                                    kRemovalTitle))
        return;
    QStringList summaries;
    // Row 0 is skipped, as everywhere else in this window.
    for (int i = 1; i < lstDownload->count(); ++i) summaries << lstDownload->item(i)->text();
    const Removal removal = workspace::zRemoveFolder(m_svdataPath, unit, summaries);
    platform::serveEventsNow();
    m_downloads = zGetDLFiles(m_svdataPath);
    zFillUnitList();
    // Selecting the first unit refills its downloads through currentTextChanged; with no unit left
    // nothing fires, so the downloads and grid are cleared by hand.
    lstUnit->setCurrentRow(0);
    if (lstUnit->count() == 0) {
        lstDownload->clear();
        zFillGrid(QString());
    }
    cmdRemUnit->setEnabled(lstUnit->count() > 0);
    zReportRemoval(removal, QString());
}
