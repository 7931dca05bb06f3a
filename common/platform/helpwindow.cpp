#include "helpwindow.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeySequence>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace platform {

namespace {

class HelpWindow final : public QWidget {
public:
    HelpWindow() : QWidget(nullptr, Qt::Window), rtbGuide(new QTextBrowser(this))
    {
        setObjectName(QStringLiteral("HelpWindow"));
        setAttribute(Qt::WA_DeleteOnClose);
        // Help left open does not keep the program running after its main window closed.
        setAttribute(Qt::WA_QuitOnClose, false);
        rtbGuide->setObjectName(QStringLiteral("rtbGuide"));
        // Links out of the guide (web pages, mail) go to the desktop.
        rtbGuide->setOpenExternalLinks(true);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(rtbGuide);
        setFocusProxy(rtbGuide);
        // The browser itself goes back on Alt+Left.
        connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
        connect(rtbGuide, &QTextBrowser::sourceChanged, this, [this] { setWindowTitle(rtbGuide->documentTitle()); });
        QSize size(720, 760);
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
        resize(size);
    }

    void showGuide(const QString &path)
    {
        const QString guide = QFileInfo(path).absoluteFilePath();
        if (guide != m_guide) {
            m_guide = guide;
            rtbGuide->clearHistory();
            rtbGuide->setSource(QUrl::fromLocalFile(guide));
        }
        showNormal();
        raise();
        activateWindow();
    }

private:
    QTextBrowser *rtbGuide;
    QString m_guide;  // the page the window was opened on; links may lead on from it
};

QPointer<HelpWindow> helpWindow;

}  // namespace

bool showGuide(const QString &path)
{
    if (!QFileInfo(path).isFile()) return false;
    if (!helpWindow) {
        helpWindow = new HelpWindow;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, helpWindow, [] { delete helpWindow; });
    }
    helpWindow->showGuide(path);
    return true;
}

}  // namespace platform
