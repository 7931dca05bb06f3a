#pragma once

// The memory download against the unitsim program at the real 9600-baud
// pace, with the main window as the user has it: a unit with three days of
// six-byte voltage records (the last one today's), the main window on it,
// the download window opened from its menu with the location typed.

#include "download/frmDownload.h"
#include "link/ComHandler.h"
#include "workspace/mdiZozizeroza.h"

#include "eventwait.h"
#include "exchangewait.h"
#include "folderbytes.h"
#include "recordfiles.h"
#include "scripteddialogs.h"
#include "systemserialline.h"
#include "unitsimfixture.h"

#include <QAction>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QTimeZone>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

class PacedDownload : public UnitsimTest {
protected:
    void SetUp() override
    {
        UnitsimTest::SetUp();
        recordThreeDaysOfVoltages();
    }

    void startUnit(const QStringList &faults = {})
    {
        if (pinnedUnitClock.isValid()) {
            unit.reset();  // which keeps its own clock in the state file as it ends
            unitState().setValue("Unit/ClockOffsetSeconds", QDateTime::currentDateTimeUtc().secsTo(pinnedUnitClock));
        }
        UnitsimTest::startUnit(QStringList{"--paced", "--seed", "5"} + faults);
    }

    // The main window on the unit. The first time it learns the unit's
    // identity from its check; afterwards the checks are stopped at once, so
    // that the commands the unit counts are the download's alone.
    void openMainWindow()
    {
        const QString known = identity;
        platform::setProgramEnding(false);
        window = std::make_unique<mdiZozizeroza>(line, QString());
        window->load();
        if (known.isEmpty()) {
            ASSERT_TRUE(platform::serveEventsUntil([this] { return window->link().isFree() && !window->link().unitId.isEmpty(); }, 15000));
            ASSERT_TRUE(waitUntilLinkFree(window->link(), 3000));
            identity = window->link().unitId;
        }
        window->findChild<QTimer *>("tmrID")->stop();
        window->link().unitId = identity;
    }

    // Communication > Download, the location typed.
    frmDownload *openDownloadWindow()
    {
        window->findChild<QAction *>("mnuDownload")->trigger();
        auto *form = window->findChild<frmDownload *>();
        if (!form) return nullptr;
        waitForExchange(form);
        form->txtLoc->setText("Plant 2");
        return form;
    }

    // "Historical", with `during` run once while the second day comes in:
    // once the bar has moved on a fifth of a day's share from where it stood
    // when the day began.
    void download(frmDownload *form, const std::function<void()> &during = {})
    {
        QTimer watch;
        bool done = false;
        int dayBegan = -1;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (done || !during || form->lblOf->text() != "2 of 3") return;
            if (dayBegan < 0) {
                dayBegan = form->pgbDownload->value();
            } else if (form->pgbDownload->value() >= dayBegan + 5) {
                done = true;
                during();
            }
        });
        watch.start(50);
        form->cmdDownload->click();
        waitForExchange(form);
        EXPECT_TRUE(!during || done) << "the download ended before its second day";
    }

    void downloadEverythingCleanly()
    {
        startUnit();
        openMainWindow();
        frmDownload *form = openDownloadWindow();
        ASSERT_NE(form, nullptr);
        ASSERT_EQ(form->daysAvailable(), 3);
        ScriptedDialogs dialogs;
        dialogs.expectMessage("Folder for Unit " + window->link().unitId + " does not exist.\nWant to add it?",
                              dialogs::Answer::Yes);
        download(form);
        ASSERT_EQ(form->lblDate->text(), "Download Complete");
        saved = snapshot(dataPath);
        ASSERT_EQ(saved.size(), 1 + 3 + 3);  // summary, three days, min/max, interruptions, the unit's set-up
        window.reset();
    }

    QString today() const { return records::fDate(QDate::currentDate(), true); }
    QString dayFile(int daysAgo) const
    {
        return "svdata/" + window->link().unitId + "/" + records::trendFileName(QDate::currentDate().addDays(-daysAgo));
    }

    // From now on the unit's clock reads `clock` each time it starts, and its
    // three days end on that day: its replies, and so where a fault every so
    // many characters falls in them, are the same from run to run whatever
    // the date.
    void pinUnitClock(const QDateTime &clock)
    {
        pinnedUnitClock = clock;
        recordThreeDaysOfVoltages(clock.date());
    }

    QDateTime pinnedUnitClock;
    platform::SystemSerialLine line;
    std::unique_ptr<mdiZozizeroza> window;
    FolderBytes saved;
    QString identity;
};

