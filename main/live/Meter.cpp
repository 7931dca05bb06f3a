/*
 * Builds the meter window's twelve value displays, each under its caption, and polls the unit
 * every two seconds. Each timer tick asks zPollIfFree to run zStuffValues, which reads the meter
 * through zOnLink and passes the lines to zShowMeter. A reading that passes fMeterReading updates
 * the texts and records its time; one that fails greys the displays and shows a note built from
 * that time. zShowReading fills m_available, which zShowStale uses when it rebuilds the accessible
 * descriptions.
 */
#include "Meter.h"

#include "live/liveexchanges.h"

#include "clock.h"

#include <QGridLayout>
#include <QLabel>
#include <QTimer>

using namespace ComHandler;

namespace {

constexpr int kPollMs = 2000;

// Lit segments on a dark face, as the unit's own display; grey segments for
// values that are no longer being updated.
const QColor kFace(16, 24, 16);
const QColor kLit(80, 255, 80);
const QColor kStale(128, 128, 128);

const QString kNotAvailable = QStringLiteral("N/A");

// Indexed as the displays; 10 and 11 are the C phase ones, hidden unless a reading is three-phase.
const char *const kCaptions[live::kMeterDisplays] = {
    "A Voltage", "B Voltage", "A Current", "B Current", "kW",        "Demand",
    "kWH",       "kVAr",      "kVA",       "Pwr Fac",   "C Voltage", "C Current",
};

// Where each display stands: voltages, currents, power, then demand, energy
// and the power factor, one column each.
const QPoint kPlaces[live::kMeterDisplays] = {
    {0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {3, 0}, {3, 1}, {2, 1}, {2, 2}, {3, 2}, {0, 2}, {1, 2},
};

// Every display shares this look, lit text on the dark face, so zShowStale only has to swap the
// text colour.
QLabel *display(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, kFace);
    palette.setColor(QPalette::WindowText, kLit);
    label->setPalette(palette);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(14);
    font.setBold(true);
    label->setFont(font);
    return label;
}

}  // namespace

Meter::Meter(ComHandler::Link &link, QWidget *parent) : LiveWindow(link, parent), tmrMeter(new QTimer(this))
{
    setWindowTitle(QStringLiteral("Zozizeroza Meter"));
    setObjectName(QStringLiteral("Meter"));
    auto *layout = new QGridLayout(this);
    layout->setHorizontalSpacing(8);
    layout->setVerticalSpacing(2);
    for (int i = 0; i < live::kMeterDisplays; ++i) {
        m_available[i] = true;
        // Before the first reading, displays 0 and 1 (A and B voltage) show 120.0, display 9
        // (power factor) 100.0, the rest 0.0.
        const QString initial = i <= 1 ? QStringLiteral("120.0") : i == 9 ? QStringLiteral("100.0") : QStringLiteral("0.0");
        segMeter[i] = display(initial, this);
        segMeter[i]->setObjectName(QStringLiteral("segMeter%1").arg(i));
        // Assistive tools read the value; the description says what it is.
        segMeter[i]->setAccessibleDescription(QString::fromLatin1(kCaptions[i]));
        lblMeter[i] = new QLabel(QString::fromLatin1(kCaptions[i]), this);
        lblMeter[i]->setObjectName(QStringLiteral("lblMeter%1").arg(i));
        const QPoint place = kPlaces[i];
        // A place's x is the column and its y a pair of rows, caption above display: kVAr at {2,
        // 1} goes to rows 2 and 3 of column 2.
        layout->addWidget(lblMeter[i], place.y() * 2, place.x());
        layout->addWidget(segMeter[i], place.y() * 2 + 1, place.x());
    }
    // Beside the power factor's caption.
    segLag = new QLabel(QStringLiteral("lag"), this);
    segLag->setObjectName(QStringLiteral("segLag"));
    segLag->setAccessibleDescription(QStringLiteral("Power factor lead or lag"));
    segLag->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const QPoint factor = kPlaces[live::kPowerFactorDisplay];
    // The power factor sits at {3, 2}, so segLag shares its caption's cell, row 4 of column 3,
    // aligned right to stay clear of the caption.
    layout->addWidget(segLag, factor.y() * 2, factor.x(), Qt::AlignRight);

    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setAccessibleDescription(QStringLiteral("Meter reading state"));
    // Row 6 lies below the deepest place, whose y of 2 uses rows 4 and 5, and spans all four
    // columns.
    layout->addWidget(lblStatus, 6, 0, 1, 4);

    tmrMeter->setObjectName(QStringLiteral("tmrMeter"));
    tmrMeter->setInterval(kPollMs);
    // The timer keeps its interval whatever a tick's poll decides.
    connect(tmrMeter, &QTimer::timeout, this, [this] { zPollIfFree([this] { zStuffValues(); }); });
    tmrMeter->start();
}

void Meter::zStuffValues()
{
    // The job captures only the link, since jobs on the link never touch a window; the window
    // appears only in the handler that receives the lines.
    zOnLink([&link = m_link] { return live::fReadMeter(link); },
            [this](const QStringList &lines) { zShowMeter(lines); });
}

void Meter::zShowMeter(const QStringList &lines)
{
    if (const auto reading = live::fMeterReading(lines)) {
        // Only a good reading moves this time, so a run of failures keeps pointing at the same
        // moment.
        m_lastGoodReading = platform::now().time();
        zShowReading(*reading);
        zShowStale(false);
    } else {
        // The displays keep their last texts; only colour, note and descriptions change.
        zShowStale(true);
    }
}

void Meter::zShowReading(const live::MeterReading &reading)
{
    for (int i : {10, 11}) {
        segMeter[i]->setVisible(reading.threePhase);
        lblMeter[i]->setVisible(reading.threePhase);
    }
    // With two phases only displays 0 to 9 are written; 10 and 11 keep their old text and
    // availability while hidden.
    const int shown = reading.threePhase ? live::kMeterDisplays : live::kMeterDisplays - 2;
    for (int i = 0; i < shown; ++i) {
        // A missing text marks the display unavailable and shows N/A.
        m_available[i] = reading.texts[i].has_value();
        segMeter[i]->setText(reading.texts[i].value_or(kNotAvailable));
    }
    // A power factor the unit cannot tell neither leads nor lags.
    segLag->setText(!reading.leading ? QString() : *reading.leading ? QStringLiteral("lead") : QStringLiteral("lag"));
}

void Meter::zShowStale(bool stale)
{
    // The note comes from m_lastGoodReading, which is still empty if no good reading has arrived.
    const QString note = stale ? live::fMeterStaleNote(m_lastGoodReading) : QString();
    lblStatus->setText(note);
    for (int i = 0; i < live::kMeterDisplays; ++i) {
        QPalette palette = segMeter[i]->palette();
        palette.setColor(QPalette::WindowText, stale ? kStale : kLit);
        segMeter[i]->setPalette(palette);
        // Descriptions are rebuilt from the caption each time, so notes from an earlier stale
        // state never pile up.
        QString description = QString::fromLatin1(kCaptions[i]);
        if (!m_available[i]) description += QStringLiteral(", not available");
        if (stale) description += QStringLiteral(", not updating. ") + note;
        segMeter[i]->setAccessibleDescription(description);
    }
    // segLag shows staleness by being disabled rather than by colour.
    segLag->setEnabled(!stale);
}
