// The link's own thread: the one place exchanges with the unit run for the
// windows, so their waits never nest an event loop on the windows' thread.

#include "link.h"

#include "serialline.h"

#include <QThread>

namespace ComHandler {

Link::Link(platform::SerialLine &line) : m_line(line) {}

Link::~Link()
{
    if (!m_thread) return;
    // The job's waits end promptly once the program is ending; a test's link
    // simply lets its last job finish.
    zAwaitJob();
    m_thread->quit();
    m_thread->wait();
    delete m_jobRunner;
}

void Link::zAwaitJob()
{
    std::unique_lock lock(m_jobMutex);
    m_jobEnded.wait(lock, [this] { return !m_lineLent; });
}

void Link::zRunOnLinkThread(const std::function<void()> &job, QObject *receiver, const std::function<void()> &done)
{
    if (!m_thread) {
        m_thread = std::make_unique<QThread>();
        m_thread->setObjectName(QStringLiteral("link"));
        m_jobRunner = new QObject;
        m_jobRunner->moveToThread(m_thread.get());
        m_thread->start();
    }
    QThread *home = QThread::currentThread();
    ++m_jobsRunning;
    {
        const std::lock_guard lock(m_jobMutex);
        m_lineLent = true;
    }
    m_line.moveToThread(m_thread.get());
    // A line with a parent stays where it is, and its timers with it.
    Q_ASSERT(m_line.thread() == m_thread.get());
    const QPointer<QObject> guard(receiver);
    QMetaObject::invokeMethod(m_jobRunner, [this, job, home, guard, done] {
        job();
        // Back to the thread that lent it before anyone there is told.
        m_line.moveToThread(home);
        // The job counts until its `done` has run: the link is not free in
        // between, when the caller's thread has not heard of the end yet.
        QMetaObject::invokeMethod(
            &m_lifetime,
            [this, guard, done] {
                --m_jobsRunning;
                if (guard) done();
            },
            Qt::QueuedConnection);
        // Under the lock: the waiter may destroy the link once it sees the line back.
        const std::lock_guard lock(m_jobMutex);
        m_lineLent = false;
        m_jobEnded.notify_all();
    }, Qt::QueuedConnection);
}

}  // namespace ComHandler
