/*
 * Builds the calibration window: per phase a voltage panel, a factor box and a Cal button, plus a
 * reference voltage box, Read and Exit. zLoad reads the factors alone, Read reads voltages and
 * factors, and Cal decides a factor with fCalFactor, stores it when there is one, then reads
 * everything back. Reads land in m_voltage and m_factor first; zShow copies them to one phase's
 * widgets and clears its edited mark. Typing in a factor box turns it red and sets m_edited, which
 * fCalFactor takes as the user's own factor.
 */
#include "frmCalibration.h"

#include "live/liveexchanges.h"
#include "workspace/linkmessages.h"

#include "dialogs.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ComHandler;

namespace {

const QColor kEditedColour(255, 0, 0);

}  // namespace

frmCalibration::frmCalibration(ComHandler::Link &link, QWidget *parent) : LiveWindow(link, parent)
{
    setWindowTitle(QStringLiteral("Calibration"));
    setObjectName(QStringLiteral("frmCalibration"));
    fraVoltages = new QGroupBox(QStringLiteral("Voltages"), this);
    auto *grid = new QGridLayout(fraVoltages);
    // The main window's menu bar owns Alt+C, M, R, H and X.
    const QString phaseCaptions[3] = {QStringLiteral("Phase &A"), QStringLiteral("Phase &B"),
                                      QStringLiteral("&Phase C")};
    grid->addWidget(new QLabel(QStringLiteral("Voltage"), fraVoltages), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Factor"), fraVoltages), 0, 2);
    for (int i = 0; i < 3; ++i) {
        // Accessible descriptions use the caption without its mnemonic ampersand, e.g. "Phase A".
        const QString phase = QString(phaseCaptions[i]).remove(QLatin1Char('&'));
        txtFudge[i] = new QLineEdit(fraVoltages);
        txtFudge[i]->setObjectName(QStringLiteral("txtFudge%1").arg(i));
        txtFudge[i]->setMaximumWidth(80);
        lblPhase[i] = new QLabel(phaseCaptions[i], fraVoltages);
        // The buddy sends the label's mnemonic to the factor box, so Alt+A, Alt+B and Alt+P each
        // land in a phase's box.
        lblPhase[i]->setBuddy(txtFudge[i]);
        lblCal[i] = new QLabel(fraVoltages);
        lblCal[i]->setObjectName(QStringLiteral("lblCal%1").arg(i));
        lblCal[i]->setMinimumWidth(60);
        lblCal[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lblCal[i]->setFrameShape(QFrame::Panel);
        lblCal[i]->setFrameShadow(QFrame::Sunken);
        lblCal[i]->setAccessibleDescription(phase + QStringLiteral(" voltage"));
        cmdCal[i] = new QPushButton(QStringLiteral("Cal"), fraVoltages);
        cmdCal[i]->setObjectName(QStringLiteral("cmdCal%1").arg(i));
        cmdCal[i]->setAccessibleDescription(QStringLiteral("Calibrate ") + phase);
        grid->addWidget(lblPhase[i], i + 1, 0);
        grid->addWidget(lblCal[i], i + 1, 1);
        grid->addWidget(txtFudge[i], i + 1, 2);
        grid->addWidget(cmdCal[i], i + 1, 3);
        // textEdited fires only for the user's typing and not for setText, so zShow filling the
        // box never marks it red.
        connect(txtFudge[i], &QLineEdit::textEdited, this, [this, i] { zMarkEdited(i, true); });
        connect(cmdCal[i], &QPushButton::clicked, this, [this, i] { zWhenLinkFree(QStringLiteral("cal"), [this, i] { zCal(i); }); });
    }
    txtCal = new QLineEdit(fraVoltages);
    txtCal->setObjectName(QStringLiteral("txtCal"));
    txtCal->setMaximumWidth(80);
    lblReference = new QLabel(QStringLiteral("Re&ference"), fraVoltages);
    lblReference->setBuddy(txtCal);
    grid->addWidget(lblReference, 4, 0);
    grid->addWidget(txtCal, 4, 1);

    cmdRead = new QPushButton(QStringLiteral("R&ead"), this);
    cmdRead->setObjectName(QStringLiteral("cmdRead"));
    cmdExit = new QPushButton(QStringLiteral("Exi&t"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    connect(cmdRead, &QPushButton::clicked, this, [this] {
        zWhenLinkFree(QStringLiteral("read"), [this] {
            zOnLink([&link = m_link] { return live::fReadCalibration(link); },
                    [this](const live::CalibrationReading &reading) {
                        zShowReading(reading);
                        // Read refreshes all three phases, so every red box is cleared and any
                        // typed factor that was not sent is replaced.
                        for (int i = 0; i < 3; ++i) zShow(i);
                    });
        });
    });
    connect(cmdExit, &QPushButton::clicked, this, &frmCalibration::zCloseWindow);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdRead);
    buttons->addWidget(cmdExit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fraVoltages);
    layout->addLayout(buttons);

    zGreyWhileExchanging({cmdCal[0], cmdCal[1], cmdCal[2], cmdRead});

    QWidget *const order[] = {txtFudge[0], cmdCal[0], txtFudge[1], cmdCal[1], txtFudge[2],
                              cmdCal[2],   txtCal,    cmdRead,     cmdExit};
    // Tab runs across each phase's box and Cal, then Reference, Read and Exit; the voltage panels
    // are not in the order.
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

// Only m_factor changes here; the boxes and voltage panels show nothing new until a zShow.
void frmCalibration::zLoad()
{
    zWhenLinkFree(QStringLiteral("read"), [this] {
        zOnLink([&link = m_link] { return live::fReadFactors(link); },
                [this](const std::optional<std::array<double, 3>> &factors) { zShowFactors(factors); });
    });
}

void frmCalibration::zShowReading(const live::CalibrationReading &reading)
{
    // A failed voltage read reports a comm error yet still takes the factors, and the previous
    // voltages stay in m_voltage.
    if (reading.voltages)
        m_voltage = *reading.voltages;
    else
        workspace::zSayCommError(nullptr);
    zShowFactors(reading.factors);
}

void frmCalibration::zShowFactors(const std::optional<std::array<double, 3>> &factors)
{
    // An unreadable factor reply leaves all three earlier factors in place.
    if (!factors) {
        workspace::zSayCommError(nullptr);
        return;
    }
    for (int i = 0; i < 3; ++i) m_factor[i] = (*factors)[i];
}

void frmCalibration::zShow(int phase)
{
    lblCal[phase]->setText(m_voltage[phase]);
    // A phase whose factor was never read shows an empty box.
    txtFudge[phase]->setText(m_factor[phase] ? live::fFactorText(*m_factor[phase]) : QString());
    zMarkEdited(phase, false);
}

void frmCalibration::zMarkEdited(int phase, bool edited)
{
    m_edited[phase] = edited;
    QPalette palette = txtFudge[phase]->palette();
    // Unedited text is set back to black explicitly, not to the palette's default.
    palette.setColor(QPalette::Text, edited ? kEditedColour : QColor(0, 0, 0));
    txtFudge[phase]->setPalette(palette);
}

void frmCalibration::zCal(int phase)
{
    // The fields follow CalRequest's order: voltage, edited, box text, reference, factor, phase.
    const live::CalDecision decision = live::fCalFactor(
        {m_voltage[phase], m_edited[phase], txtFudge[phase]->text(), txtCal->text(), m_factor[phase], phase});
    // NothingToCalibrate is not turned away here: the decision then has no factor, and the
    // exchange below only reads back.
    if (decision.refusal == live::CalRefusal::NoReference) {
        dialogs::inform(this, QStringLiteral("Type the reference meter's voltage in Reference, then press Cal."),
                        QStringLiteral("Calibration"));
        return;
    }
    if (decision.refusal == live::CalRefusal::TypedNumber) {
        // The box keeps what was typed, red, for the user to put right.
        dialogs::inform(this, decision.problem, QStringLiteral("Calibration"), dialogs::Icon::Warning);
        return;
    }
    // m_factor takes the decided value before the exchange; the read-back overwrites it whenever
    // the unit's reply parses.
    if (decision.factor) {
        m_factor[phase] = *decision.factor;
        zMarkEdited(phase, false);
    }
    zOnLink(
        [&link = m_link, phase, factor = decision.factor] {
            // What the unit took shows in the read-back, not in its answer.
            std::optional<std::optional<std::array<double, 3>>> stored;
            if (factor) stored = live::fStoreFactor(link, phase, *factor);
            return std::pair{stored, live::fReadCalibration(link)};
        },
        [this, phase](const auto &storedThenRead) {
            const auto &[stored, reading] = storedThenRead;
            if (stored) zShowFactors(*stored);
            zShowReading(reading);
            // Only the calibrated phase's widgets are refreshed; other phases keep their boxes,
            // red or not, although their stored voltage and factor may have changed.
            zShow(phase);
        });
}
