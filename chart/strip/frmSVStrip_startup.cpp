// The main window's start and end: what the chart program reads when it
// starts, in which order it builds its window, and the state it keeps for
// its next start.

#include "frmSVStrip.h"

#include "dialogs.h"
#include "strip/frmSetup.h"
#include "strip/stripchart.h"
#include "strip/stripgeometry.h"
#include "trend/chartsettings.h"
#include "trend/modSVChart.h"
#include "trend/viewstate.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <utility>

using namespace modSVChart;

namespace {
QString formatFile() { return workFolder + QStringLiteral("SCFormat.fmt"); }
QString viewFile() { return workFolder + QStringLiteral("SVStrp.dat"); }

// What the program could not keep for the next start is said on standard
// error, whoever ends it.
void tellAtExit(const QString &text)
{
    std::fprintf(stderr, "Dezezerezi: %s\n", text.toLocal8Bit().constData());
}
}  // namespace

bool frmSVStrip::zStartUp(const QString &argument)
{
    ChartSettings settings;
    if (!zGetSettings(argument, settings)) return false;
    // The size and place of the last run (read once the store proved
    // readable); a place on a screen that is gone comes back onto one that
    // is there. The first run is centred.
    const QByteArray place = fLastWindowPlace();
    if (place.isEmpty() || !restoreGeometry(place)) {
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
        }
    }
    utilityName = settings.utilityName;
    dataPath = settings.dataPath;
    svdataPath = settings.svdataPath;
    workFolder = settings.workFolder;

    zFillSVList();
    if (fLoadFormat(formatFile(), m_state.format())) {
        // A saved scale the chart cannot draw would leave its strip blank at
        // every start; the parameter's designed scale replaces it.
        zRepairScales(m_state.format());
        zRestoreView();
    }
    else
        zMakeDefaultFormat();

    // The margins are taken from the laid-out chart, so the window shows first.
    show();
    if (layout()) layout()->activate();
    zRecordMargins();

    zFillDateList();
    zFillDays();
    zRestoreChoice();
    listsReady = true;
    setKeyPreview(true);
    m_setup = new frmSetup(*this);
    zSetCaption();
    zSetTracks();
    zLoad(daysShown());
    zSetCaption();
    m_started = true;
    tmrStart->start();
    return true;
}

// The view of the last run: its list entry and the tracks' places.
void frmSVStrip::zRestoreView()
{
    const auto state = fReadViewState(viewFile());
    if (state) {
        for (std::size_t i = 0; i < state->positions.size(); ++i)
            m_state.setStripPosition(static_cast<int>(i), state->positions[i]);
        zSetTracks();
        zSetCaptions();
    }
    const int entry = state ? cboScap->findText(state->listText, Qt::MatchExactly | Qt::MatchCaseSensitive) : -1;
    cboScap->setCurrentIndex(entry >= 0 ? entry : 0);
    m_scapPicked = false;
}

// The day and the number of days of the last run, where the lists still
// offer them; else the first day and one day stay chosen.
void frmSVStrip::zRestoreChoice()
{
    const ChartChoice choice = fLastChartChoice();
    const int day = choice.date.isEmpty() ? -1 : cboDate->findText(choice.date, Qt::MatchExactly);
    if (day >= 0) {
        cboDate->setCurrentIndex(day);
        m_datePicked = false;
    }
    const int days = choice.days.isEmpty() ? -1 : cboDays->findText(choice.days, Qt::MatchExactly);
    if (days >= 0) cboDays->setCurrentIndex(days);
}

// "New": one strip named after the chart's caption, with the chart's scale,
// on phase A, which every service type has, so a first start shows data.
void frmSVStrip::zMakeDefaultFormat()
{
    stpSV->setTrackCount(1);
    stpSV->setLabelCount(1);
    stpSV->setCurrentLabel(0);
    stpSV->setCurrentTrack(0);
    m_state.newFormat(stpSV->LabelCaption(), stpSV->ScaleMax(), stpSV->ScaleMin());
    cboScap->setCurrentIndex(0);
    m_scapPicked = false;
}

void frmSVStrip::tmrStart_Timer()
{
    tmrStart->stop();
    zShowChart();
}

std::optional<QString> frmSVStrip::zSaveView()
{
    ViewState state;
    state.listText = cboScap->currentIndex() >= 0 ? cboScap->itemText(cboScap->currentIndex()) : QString();
    const double h = stpSV->HandleHeight();
    for (int i = 0; i < stpSV->TrackCount(); ++i) {
        stpSV->setCurrentTrack(i);
        state.positions.push_back(strip::fHandleCentre(stpSV->TrackBottom(), h));
    }
    // Nowhere to keep it (a read-only folder, a link in its place): the next
    // start shows the first entry with the format's own layout.
    QString error;
    if (zSaveViewState(viewFile(), state, &error)) return std::nullopt;
    return QStringLiteral("The view was not saved in %1. %2").arg(viewFile(), error);
}

void frmSVStrip::closeEvent(QCloseEvent *event)
{
    // Exit, or the window's close box: the user is there to be told.
    const bool userCloses = std::exchange(m_exitAsked, false) || event->spontaneous();
    if (m_started) {
        QStringList notKept;
        if (const auto view = zSaveView()) notKept << *view;
        zKeepChartChoice({cboDate->currentText(), cboDays->currentText()});
        zKeepWindowPlace(saveGeometry());
        // The setup window saves the format as it unloads, and writes nothing
        // where no plain file may be written.
        if (const auto problem = fStateFileProblem(formatFile()))
            notKept << QStringLiteral("The format in use was not saved in %1. %2").arg(formatFile(), *problem);
        if (m_setup) m_setup->unload();
        for (const QString &line : notKept) tellAtExit(line);
        if (userCloses && !notKept.isEmpty())
            dialogs::inform(this,
                            QStringLiteral("Dezezerezi could not keep its format and view for the next start:\n") +
                                notKept.join(QLatin1Char('\n')) +
                                QStringLiteral("\nTo keep them, start it with a folder where it may write plain files "
                                               "(Dezezerezi /path/to/folder)."),
                            QString(), dialogs::Icon::Warning);
    }
    event->accept();
}
