/*
 * Builds two two-column grids, one for settings and one for readings, with a status label under
 * them, and fills them from the unit. zStart asks for the link once. Each zUpdate runs
 * live::fPollViewer on the link and asks for the settings and reset times only while
 * m_settingsRead or m_stampsRead is false. zShowPoll then writes whatever came into the value
 * cells. The first zShowPoll starts tmrUpdate, and its ticks call zUpdate every second when the
 * link is free.
 */
#include "frmViewer.h"

#include "live/liveexchanges.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace ComHandler;

namespace {

constexpr int kPollMs = 1000;

// Row indexes in the order the captions are given to grid(). zShowPoll and zUpdate address cells
// by these indexes.
enum SettingRow { kPhases, kPeriod, kHistReset, kMinMaxReset, kBlinkReset };
enum RealtimeRow { kVoltageA, kVoltageB, kVoltageC, kTemperature, kBlinks };

// Column widths in twips, 15 to a pixel.
QTableWidget *grid(const QStringList &header, const QStringList &rows, int valueWidthTwips, QWidget *parent)
{
    // Each row gets an empty item in its value cell here, so zSetValue, valueOf and zUpdate can
    // use item(row, 1) without checking for null.
    auto *table = new QTableWidget(int(rows.size()), 2, parent);
    table->setHorizontalHeaderLabels(header);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // The caption column is 1500 twips, which is 100 pixels. The settings grid's 1290 gives a
    // value column of 86 pixels.
    table->setColumnWidth(0, 1500 / 15);
    table->setColumnWidth(1, valueWidthTwips / 15);
    table->horizontalHeader()->setStretchLastSection(true);
    for (int row = 0; row < rows.size(); ++row) {
        table->setItem(row, 0, new QTableWidgetItem(rows[row]));
        table->setItem(row, 1, new QTableWidgetItem);
    }
    // No more room than its rows take.
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The height is the header, both frame borders and every row, so all rows show without a
    // scroll bar. For example, five rows of 30 pixels under a 25-pixel header with a 1-pixel frame
    // make 177.
    int height = table->horizontalHeader()->sizeHint().height() + 2 * table->frameWidth();
    for (int row = 0; row < rows.size(); ++row) height += table->rowHeight(row);
    table->setFixedHeight(height);
    // Both columns in pixels plus the frame. For the settings grid this is (1500 + 1290) / 15 =
    // 186, plus twice the frame width.
    table->setMinimumWidth((1500 + valueWidthTwips) / 15 + 2 * table->frameWidth());
    return table;
}

QString valueOf(const QTableWidget *grid, const QString &caption)
{
    // The first row whose caption matches exactly gives its value text. An unknown caption gives
    // an empty string, and so does a cell not filled yet.
    for (int row = 0; row < grid->rowCount(); ++row)
        if (grid->item(row, 0)->text() == caption) return grid->item(row, 1)->text();
    return {};
}

}  // namespace

frmViewer::frmViewer(ComHandler::Link &link, QWidget *parent) : LiveWindow(link, parent), tmrUpdate(new QTimer(this))
{
    setWindowTitle(QStringLiteral("Realtime Parameter Viewer"));
    setObjectName(QStringLiteral("frmViewer"));
    zMakeSettingsGrid();
    zMakeRealTimeGrid();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblSettings);
    layout->addWidget(fxgSettings);
    layout->addWidget(lblRealtime);
    layout->addWidget(fxgRealtime);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);
    lblStatus->setAccessibleDescription(QStringLiteral("Viewer link state"));
    layout->addWidget(lblStatus);
    layout->addStretch(1);

    tmrUpdate->setObjectName(QStringLiteral("tmrUpdate"));
    // The timer is only set up here. zShowPoll starts it after the first read, so polls never
    // begin before a first result is shown.
    tmrUpdate->setInterval(kPollMs);
    connect(tmrUpdate, &QTimer::timeout, this, [this] { zPollIfFree([this] { zUpdate(); }); });
}

void frmViewer::zMakeSettingsGrid()
{
    fxgSettings = grid({QStringLiteral("Setting"), QStringLiteral("Value")},
                       {QStringLiteral("Phases"), QStringLiteral("Period"), QStringLiteral("Hist Reset"),
                        QStringLiteral("Min/Max Reset"), QStringLiteral("Blink Reset")},
                       1290, this);
    fxgSettings->setObjectName(QStringLiteral("fxgSettings"));
    lblSettings = new QLabel(QStringLiteral("&Settings"), this);
    lblSettings->setBuddy(fxgSettings);
}

void frmViewer::zMakeRealTimeGrid()
{
    fxgRealtime = grid({QStringLiteral("Parameter"), QStringLiteral("Value")},
                       {QStringLiteral("Voltage A"), QStringLiteral("Voltage B"), QStringLiteral("Voltage C"),
                        QStringLiteral("Temperature"), QStringLiteral("Blinks")},
                       1110, this);
    fxgRealtime->setObjectName(QStringLiteral("fxgRealtime"));
    lblRealtime = new QLabel(QStringLiteral("R&eadings"), this);
    lblRealtime->setBuddy(fxgRealtime);
}

void frmViewer::zStart()
{
    // The first read waits for the link under the poll holder, as later ticks do.
    zWhenLinkFree(QStringLiteral("start"), [this] { zUpdate(); }, LinkHold::Holder::Poll);
}

QString frmViewer::settingValue(const QString &caption) const
{
    return valueOf(fxgSettings, caption);
}

QString frmViewer::realtimeValue(const QString &caption) const
{
    return valueOf(fxgRealtime, caption);
}

void frmViewer::zSetValue(QTableWidget *grid, int row, const QString &text)
{
    grid->item(row, 1)->setText(text);
}

void frmViewer::zUpdate()
{
    // The flags and the shown phase text are captured by value when the read starts, so the lambda
    // on the link never touches the grid. The phase text is used only when the settings are not
    // read in this poll.
    zOnLink([&link = m_link, needSettings = !m_settingsRead, needStamps = !m_stampsRead,
             phases = fxgSettings->item(kPhases, 1)->text()] {
        return live::fPollViewer(link, needSettings, needStamps, phases);
    }, [this](const live::ViewerPoll &poll) { zShowPoll(poll); });
}

void frmViewer::zShowPoll(const live::ViewerPoll &poll)
{
    // Each part is written only when it came, so a missing part keeps its cells' last text. The
    // flags are set only on success, so the next poll asks again for whatever is still missing.
    if (poll.settings) {
        zSetValue(fxgSettings, kPhases, poll.settings->phases);
        zSetValue(fxgSettings, kPeriod, poll.settings->period);
        m_settingsRead = true;
    }
    if (const auto &stamps = poll.stamps) {
        zSetValue(fxgSettings, kHistReset, (*stamps)[0]);
        zSetValue(fxgSettings, kMinMaxReset, (*stamps)[1]);
        zSetValue(fxgSettings, kBlinkReset, (*stamps)[2]);
        m_stampsRead = true;
    }
    if (const auto &readings = poll.readings) {
        zSetValue(fxgRealtime, kVoltageA, readings->voltageA);
        zSetValue(fxgRealtime, kVoltageB, readings->voltageB);
        zSetValue(fxgRealtime, kVoltageC, readings->voltageC);
        zSetValue(fxgRealtime, kTemperature, readings->temperature);
        zSetValue(fxgRealtime, kBlinks, readings->blinks);
    }
    // fViewerStatus gives empty text when the unit answered, which clears an earlier complaint.
    lblStatus->setText(live::fViewerStatus(poll.read, m_link.portName));
    // The first read starts the polls.
    if (!tmrUpdate->isActive() && !isCloseRequested()) tmrUpdate->start();
}
