// The link's own thread: a window's exchange runs there with the line lent
// to it, and the window hears of the end from its own event loop.

#include "link/unitid.h"
#include "linkfixture.h"
#include "scriptedline.h"

#include <QThread>
#include <memory>
#include <optional>

using namespace ComHandler;
using S = ScriptedLine;

// The line goes to the link's thread for the job, its scripted answers
// arrive there, and it is back before the caller hears of the end. Until the
// caller has heard, the link is not free (an action started in between would
// find the line still away); from then on it is.
TEST_F(LinkTest, AJobTalksOnTheLinksThreadAndTheLinkIsFreeOnlyOnceItsEndIsHeard)
{
    for (const auto delivery : {S::Delivery::Whole, S::Delivery::Bytes}) {
        ScriptedLine line(delivery);
        line.on("id", {S::pause(20), S::bytes("A12\r")});
        Link link(line);
        ASSERT_TRUE(zOpenPort(link, "Com1:"));
        QThread *const caller = QThread::currentThread();
        QThread *jobThread = nullptr, *lineThread = nullptr, *doneThread = nullptr;
        QStringList reply;
        QObject receiver;
        bool freeOnceHeard = false;
        // As a window does: it holds the link from the start to the end it hears of.
        std::optional<LinkHold> window;
        window.emplace(link);
        link.zRunOnLinkThread(
            [&] {
                jobThread = QThread::currentThread();
                lineThread = line.thread();
                fQuery(link, "id", 1, reply);
            },
            &receiver,
            [&] {
                doneThread = QThread::currentThread();
                window.reset();
                freeOnceHeard = link.isFree();
            });
        EXPECT_FALSE(link.isFree());

        link.zAwaitJob();
        EXPECT_EQ(line.thread(), caller);
        EXPECT_EQ(doneThread, nullptr);
        EXPECT_FALSE(link.isFree());
        platform::serveEventsNow();
        EXPECT_EQ(doneThread, caller);
        // The next action, started from the end of this one, finds the link free.
        EXPECT_TRUE(freeOnceHeard);
        EXPECT_TRUE(link.isFree());

        EXPECT_NE(jobThread, caller);
        EXPECT_EQ(lineThread, jobThread);
        EXPECT_EQ(reply, QStringList{"A12"});
    }
}

// The window that started the job went away meanwhile: nothing runs on it,
// and the link comes free all the same.
TEST_F(LinkTest, TheEndOfAJobWhoseWindowHasGoneRunsNothing)
{
    ScriptedLine line;
    line.on("id", {S::pause(50), S::bytes("A12\r")});
    Link link(line);
    ASSERT_TRUE(zOpenPort(link, "Com1:"));
    auto receiver = std::make_unique<QObject>();
    std::optional<LinkHold> window;
    window.emplace(link);
    bool doneRan = false;
    link.zRunOnLinkThread([&] { fCheckID(link); }, receiver.get(), [&] { doneRan = true; });
    // As a window that goes: it lets go of the link once the job has returned.
    receiver.reset();
    link.zAwaitJob();
    window.reset();
    platform::serveEventsNow();
    EXPECT_FALSE(doneRan);
    EXPECT_TRUE(link.isFree());
    EXPECT_EQ(link.unitId, "A12");  // what the job did stays done
}
