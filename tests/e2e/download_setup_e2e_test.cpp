// The unit's set-up saved with each download, against the unitsim program at
// 9600 baud: a download saves it beside its tables; after the frequency is
// changed in the configuration window, the next download names the change in
// its last message, and the chart's seconds follow the saved frequency.

#include "paceddownload.h"

#include "config/frmConfig.h"
#include "recordeddialogs.h"
#include "reports/reportinputs.h"
#include "unitsetup.h"

#include <QComboBox>

using namespace ComHandler;

TEST_F(PacedDownload, TheFrequencyChangedInTheConfigurationWindowIsNamedByTheNextDownload)
{
    downloadEverythingCleanly();
    if (HasFatalFailure()) return;
    const QDate today = QDate::currentDate();
    const QString unitFolder = gSvDataPath + identity + "/";
    const QString setupFile = unitFolder + records::setupFileName(today);
    const auto first = records::readSetupFile(setupFile);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->location, "Plant 2");
    EXPECT_EQ(first->unitId, identity);
    EXPECT_EQ(first->configuration.size(), 11);
    EXPECT_TRUE(first->note.has_value());
    EXPECT_EQ(records::fLineFrequencyHz(*first), 60);

    openMainWindow();
    RecordedDialogs dialogs;
    window->findChild<QAction *>("mnuConficuration")->trigger();
    auto *config = window->findChild<frmConfig *>();
    ASSERT_NE(config, nullptr);
    const auto idle = [&] { return !config->isExchangeRunning() && window->link().isFree(); };
    ASSERT_TRUE(platform::serveEventsUntil([&] { return idle() && !config->txtID->text().isEmpty(); }, 15000));
    ASSERT_EQ(config->cboFreq->currentText(), "60 Hz");
    config->cboFreq->setCurrentIndex(1);
    config->cmdSend->click();
    waitForExchange(config);
    ASSERT_TRUE(platform::serveEventsUntil(idle, 15000));
    ASSERT_EQ(config->cboFreq->currentText(), "50 Hz");
    config->cmdExit->click();
    dialogs.texts.clear();  // the unit's clock may be off: not this test's business

    frmDownload *form = openDownloadWindow();
    ASSERT_NE(form, nullptr);
    download(form);
    EXPECT_EQ(form->lblDate->text(), "Download Complete");
    EXPECT_EQ(dialogs.texts, QStringList{"Settings changed since the download of " + today.toString("MM-dd-yy") +
                                         ": Frequency 60 Hz -> 50 Hz"});
    const auto second = records::readSetupFile(setupFile);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(records::fLineFrequencyHz(*second), 50);
    EXPECT_EQ(reports::fSavedLineHz(unitFolder + records::interruptionFileName(today)), 50);
}
