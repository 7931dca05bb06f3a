#pragma once

// The calibration of the unit's three voltage inputs: what its replies hold,
// the new factor of a phase and the command that sends it.

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace live {

// "cp" read for the voltages: the first 31 lines of the page; "cl": one
// factor per phase.
inline constexpr int kVoltagePageLines = 31;
inline constexpr int kFactorLines = 3;
inline constexpr double kLowestFactor = 0.9;
inline constexpr double kHighestFactor = 1.1;

// The voltages of phases A, B and C, "##0.0", from character 13 of lines 2,
// 11 and 20. Nothing when the page is short or a voltage is not a number.
std::optional<std::array<QString, 3>> fPhaseVoltages(const QStringList &page);

// The factors of phases A, B and C from character 10 of each "cl" line.
std::optional<std::array<double, 3>> fFactors(const QStringList &reply);

// A factor as the factor boxes show it: "0.000".
QString fFactorText(double factor);

// What "Cal" of one phase knows.
struct CalRequest {
    QString voltage;      // the voltage last read, empty before a read
    bool edited = false;  // the factor box is red
    QString editedText;   // the factor box's text
    QString reference;    // the reference voltage typed by the user
    std::optional<double> factor;  // the factor last read from the unit
    int phase = 0;        // 0 to 2, A to C
};

// Why "Cal" sends nothing.
enum class CalRefusal {
    NothingToCalibrate,  // no voltage read and the box not edited: only read
    NoReference,         // the reference rule without a reference voltage
    TypedNumber,         // a box holds no number, or a typed factor outside 0.9 .. 1.1
};

// The factor box of a phase as the user reads it: "Phase B Factor".
QString fFactorBoxName(int phase);

// The factor to send: the edited box's value, which must lie within
// 0.9 .. 1.1, or reference x factor / measured voltage, limited to that range.
struct CalDecision {
    std::optional<double> factor;
    std::optional<CalRefusal> refusal;
    QString problem;  // for a refused typed number: what the user is told
};
CalDecision fCalFactor(const CalRequest &request);

// "cl " + phase letter + " " + factor x 1000 in its shortest text: "cl a 1012.5".
QString fFactorCommand(int phase, double factor);

}  // namespace live
