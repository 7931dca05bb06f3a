// The dialogs seam driven from a real window: a scripted answer reaches the
// window, and a dialog the test did not expect fails the test.

#include "dialogs.h"
#include "eventwait.h"
#include "launcher.h"
#include "recordinglauncher.h"
#include "scripteddialogs.h"
#include "testfolder.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// A window with one button that asks before it acts, as the download window
// asks before it creates a unit folder.
class AskingWindow : public QWidget {
public:
    AskingWindow()
    {
        auto *layout = new QVBoxLayout(this);
        button = new QPushButton(QStringLiteral("Historical"), this);
        result = new QLabel(this);
        layout->addWidget(button);
        layout->addWidget(result);
        QObject::connect(button, &QPushButton::clicked, this, [this] {
            bool yes = dialogs::askYesNo(this, QStringLiteral("Create folder for unit 20417?"), QStringLiteral("Download"));
            result->setText(yes ? QStringLiteral("created") : QStringLiteral("skipped"));
        });
    }
    QPushButton *button;
    QLabel *result;
};

}  // namespace

TEST(DialogsSeam, ScriptedAnswerReachesTheWindow)
{
    AskingWindow window;
    window.show();
    ScriptedDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("Create folder for unit 20417?"), dialogs::Answer::Yes);
    QTest::mouseClick(window.button, Qt::LeftButton);
    EXPECT_EQ(window.result->text(), "created");
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].title, "Download");
    EXPECT_EQ(dialogs.messages()[0].buttons, dialogs::Buttons::YesNo);
    EXPECT_EQ(dialogs.messages()[0].icon, dialogs::Icon::Question);
}

TEST(DialogsSeam, UnexpectedDialogFailsTheTest)
{
    AskingWindow window;
    window.show();
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs dialogs;
            QTest::mouseClick(window.button, Qt::LeftButton);
        },
        "unexpected message box: \"Create folder for unit 20417?\"");
    EXPECT_EQ(window.result->text(), "skipped");  // an unexpected question is answered No

    // A test that installed no responder is failed by the harness's own.
    window.result->clear();
    EXPECT_NONFATAL_FAILURE(QTest::mouseClick(window.button, Qt::LeftButton),
                            "unexpected message box: \"Create folder for unit 20417?\"");
    EXPECT_EQ(window.result->text(), "skipped");

    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs dialogs;
            dialogs.expectMessage(QStringLiteral("Communications Error"));
        },
        "expected dialog never shown: Communications Error");
}

// A question whose answers are actions shows them on its buttons; the
// answer is the standard button in that place.
TEST(DialogsSeam, ButtonsCanBeCaptionedWithTheirActions)
{
    dialogs::Responder *harness = dialogs::setResponder(nullptr);  // the real message box
    QStringList captions;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton *button : box->buttons()) captions << button->text();
        box->button(QMessageBox::No)->click();
    });
    const dialogs::Answer answer = dialogs::show(nullptr, {"Download them first?", QString(), dialogs::Icon::Warning,
                                                           dialogs::Buttons::YesNoCancel,
                                                           {"Download", "Send anyway", "Cancel"}});
    dialogs::setResponder(harness);
    EXPECT_EQ(answer, dialogs::Answer::No);
    captions.sort();
    EXPECT_EQ(captions, (QStringList{"Cancel", "Download", "Send anyway"}));
}

TEST(DialogsSeam, FileDialogsAreScriptedToo)
{
    ScriptedDialogs dialogs;
    dialogs.expectFile(dialogs::FileKind::Save, QStringLiteral("/tmp/x.fmt")).expectFile(dialogs::FileKind::Open, QString());
    EXPECT_EQ(dialogs::chooseFile(nullptr, {dialogs::FileKind::Save, "Save As", "/tmp", "Format Files (*.fmt)"}), "/tmp/x.fmt");
    EXPECT_EQ(dialogs::chooseFile(nullptr, {dialogs::FileKind::Open, "Open", "/tmp", "Format Files (*.fmt)"}), "");
    dialogs::beep();
    EXPECT_EQ(dialogs.beeps(), 1);
    EXPECT_EQ(dialogs.fileRequests()[0].filter, "Format Files (*.fmt)");
}

// The real message box: Enter answers with its default button.
TEST(DialogsSeam, EnterAnswersYesUnlessTheQuestionMakesNoTheDefault)
{
    struct Case {
        bool (*ask)(QWidget *, const QString &, const QString &, dialogs::Icon);
        bool enterAnswers;
    };
    for (const Case &c : {Case{dialogs::askYesNo, true}, Case{dialogs::askYesNoDefaultNo, false}}) {
        dialogs::Responder *harness = dialogs::setResponder(nullptr);
        QTimer enter;
        QObject::connect(&enter, &QTimer::timeout, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                enter.stop();
                QTest::keyClick(box, Qt::Key_Return);
            }
        });
        enter.start(10);
        const bool yes = c.ask(nullptr, QStringLiteral("Remove it?"), QStringLiteral("Data Files Removal"),
                               dialogs::Icon::Question);
        dialogs::setResponder(harness);
        EXPECT_EQ(yes, c.enterAnswers);
    }
}

TEST(Launcher, MissingProgramIsNamedAndReportsGoToTheViewer)
{
    RecordingLauncher launcher;
    QString error;
    EXPECT_FALSE(platform::startProgram(QStringLiteral("Vededuzuvu-not-installed"), {}, &error));
    EXPECT_TRUE(error.contains("Vededuzuvu-not-installed was not found")) << error.toStdString();
    EXPECT_FALSE(platform::startProgram(QStringLiteral("/no/such/Didizo.exe"), {}, &error));
    EXPECT_TRUE(error.contains("/no/such/Didizo.exe was not found")) << error.toStdString();
    EXPECT_TRUE(launcher.starts.isEmpty());

    EXPECT_TRUE(platform::startProgram(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("true")}, &error));
    ASSERT_EQ(launcher.starts.size(), 1);
    EXPECT_TRUE(launcher.starts[0].program.endsWith("/sh"));

    qputenv("ZEDADAVIRI_TEXT_VIEWER", "myviewer");
    platform::openTextReport(QStringLiteral("/data/report.txt"));
    qunsetenv("ZEDADAVIRI_TEXT_VIEWER");
    platform::openTextReport(QStringLiteral("/data/other.txt"));
    ASSERT_EQ(launcher.starts.size(), 2);
    EXPECT_EQ(launcher.starts[1].program, "myviewer");
    EXPECT_EQ(launcher.starts[1].arguments, QStringList{"/data/report.txt"});
    EXPECT_EQ(launcher.documents, QStringList{"/data/other.txt"});
}

TEST(Launcher, RunWaitsForTheProgramWhileEventsAreServed)
{
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(20);
    TestFolder folder;
    const QString mark = folder.file("ran");
    QString error;
    ASSERT_TRUE(platform::runProgram(QStringLiteral("sh"), {"-c", "sleep 0.3; touch " + mark}, &error))
        << error.toStdString();
    EXPECT_TRUE(QFileInfo::exists(mark));  // ended before runProgram returned
    EXPECT_GE(ticks, 5);

    EXPECT_FALSE(platform::runProgram(folder.file("Didizo"), {}, &error));
    EXPECT_EQ(error, folder.file("Didizo") + " was not found.");
}

// Once the program is ending its event loops return at once; a wait that went
// on waiting for the terminal program would spin a core until it ended.
TEST(Launcher, RunStopsWaitingWhenTheProgramEnds)
{
    QTimer::singleShot(100, [] { platform::setProgramEnding(true); });
    QElapsedTimer elapsed;
    elapsed.start();
    QString error;
    EXPECT_TRUE(platform::runProgram(QStringLiteral("sleep"), {"20"}, &error)) << error.toStdString();
    const qint64 waited = elapsed.elapsed();
    platform::setProgramEnding(false);
    EXPECT_LT(waited, 10000);  // returned on the Exit, not when the terminal program ended
}
