#pragma once

// End-to-end tests of the main program against the unitsim program: an
// installation of its own, Com1 pointing at the unit's link, the unit's state
// file to set its recording up, and the program started on demand.

#include "link/ComHandler.h"

#include "eventwait.h"
#include "exchangewait.h"
#include "programundertest.h"
#include "settingsstore.h"
#include "testfolder.h"

#include <QDateTime>
#include <QSettings>
#include <QTimeZone>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

class UnitsimTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::setProgramEnding(false);
        dataPath = folder.makeDataFolder();
        TestFolder::configureInstallation(dataPath);
        settings::write("Ports", "Com1", folder.file("unit"));
    }

    // The unit's identity, settings and memory, read when it starts.
    QSettings unitState() const { return QSettings(folder.file("unit.ini"), QSettings::IniFormat); }

    // Sets the unit up with three days of six-byte voltage records, the last
    // one the unit's today: a whole download takes about fifteen seconds at
    // 9600 baud.
    void recordThreeDaysOfVoltages(const QDate &unitToday = QDateTime::currentDateTimeUtc().date()) const
    {
        QSettings state = unitState();
        const QDate start = unitToday.addDays(-2);
        state.setValue("Unit/RecordingStart", QDateTime(start, QTime(0, 0), QTimeZone::utc()).toString(Qt::ISODate));
        state.setValue("Recording/Type", 2);
        state.setValue("Recording/ServiceType", 2);
        state.setValue("Recording/IntervalMinutes", 15);
    }

    // Starts (or starts again) the unit with these options besides its state
    // file and link, and waits until it serves.
    void startUnit(const QStringList &options)
    {
        unit.reset();
        unit = std::make_unique<ProgramUnderTest>(
            folder, "unitsim", QStringList{"--state", folder.file("unit.ini"), "--link", folder.file("unit")} + options);
        ASSERT_TRUE(unit->started());
        ASSERT_FALSE(unit->readLine(5000).isEmpty());
    }

    TestFolder folder;
    QString dataPath;
    std::unique_ptr<ProgramUnderTest> unit;
};
