// Read-out texts at the cursor and the arrow-key steps, without a window.

#include "strip/readout.h"

#include <gtest/gtest.h>

using namespace modSVChart;

TEST(Readout, TextsOfValuesAndPowerFactors)
{
    struct Case {
        const char *parameter;
        double value;
        const char *text;
    } cases[] = {
        {"Voltage", 0.456, "0.46"},      {"Current", 12.34, "12.3"},      {"kW", 2000, "2000"},
        {"kW", 999.96, "1000.0"},        {"kVAr", -1234.5, "-1235"},      {"Voltage", 1, "1.00"},
        {"Voltage", -0.5, "-0.50"},      {"Voltage", 0, "0.00"},          {"Current", 1.04, "1.0"},
        {"Power Factor", -0.5, "0.5% Lead"}, {"Power Factor", 85, "85.0% Lag"},
        {"Power Factor", 0, "0.0% Lag"}, {"Power Factor", -93.97, "94.0% Lead"}, {"power factor", 100, "100.0% Lag"},
        // Where nothing was recorded there is no value to show.
        {"Voltage", NAN, "no data"},     {"Power Factor", NAN, "no data"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fReadoutText(QString::fromLatin1(c.parameter), c.value, false), QString::fromLatin1(c.text))
            << c.parameter << " " << c.value;
    EXPECT_EQ(fReadoutText(QStringLiteral("Voltage"), 3, true), "Closed");
    EXPECT_EQ(fReadoutText(QStringLiteral("Voltage"), 0, true), "Open");
    EXPECT_EQ(fReadoutText(QStringLiteral("Voltage"), NAN, true), "no data");
}

TEST(Readout, ArrowKeyStepsByModifier)
{
    EXPECT_EQ(fKeyStep(Qt::NoModifier), std::nullopt);
    EXPECT_EQ(fKeyStep(Qt::KeypadModifier), std::nullopt);
    EXPECT_EQ(fKeyStep(Qt::ShiftModifier), 4);
    EXPECT_EQ(fKeyStep(Qt::ControlModifier), 1);
    EXPECT_EQ(fKeyStep(Qt::ShiftModifier | Qt::ControlModifier), 24);
    EXPECT_EQ(fKeyStep(Qt::AltModifier), 96);
    EXPECT_EQ(fKeyStep(Qt::AltModifier | Qt::KeypadModifier), 96);
    EXPECT_EQ(fKeyStep(Qt::AltModifier | Qt::ShiftModifier), 0);
    EXPECT_EQ(fKeyStep(Qt::AltModifier | Qt::ControlModifier), 0);
}

TEST(Readout, StepsStayWithinTheLoadedSamples)
{
    const double start = 40244;
    auto sample = [&](int k) { return start + k / 96.0; };
    // Two days of 15-minute samples: 0 to 191.
    EXPECT_EQ(fStepIndex(sample(10), start, 96, 4, true, 192), 14);
    EXPECT_EQ(fStepIndex(sample(10), start, 96, 4, false, 192), 6);
    EXPECT_EQ(fStepIndex(sample(191), start, 96, 1, true, 192), 191);
    EXPECT_EQ(fStepIndex(sample(150), start, 96, 96, true, 192), 191);
    EXPECT_EQ(fStepIndex(sample(2), start, 96, 4, false, 192), 0);
    EXPECT_EQ(fStepIndex(sample(0), start, 96, 1, false, 192), 0);
    EXPECT_EQ(fStepIndex(sample(37), start, 96, 0, true, 192), 37);
    // A time just short of a sample (as the sum of many small steps lands) counts as that sample.
    EXPECT_EQ(fStepIndex(sample(37) - 1e-9, start, 96, 1, true, 192), 38);
    // No cursor (time 0): the first step lands on the first sample, either way.
    EXPECT_EQ(fStepIndex(0, start, 96, 1, true, 192), 0);
    EXPECT_EQ(fStepIndex(0, start, 96, 96, false, 192), 0);
    EXPECT_EQ(fStepIndex(sample(5), start, 96, 1, true, 0), std::nullopt);
}
