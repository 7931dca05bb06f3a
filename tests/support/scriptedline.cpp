/*
 * Plays a scripted unit on an in-memory line. write() gathers bytes into command lines, records
 * each one and picks its answer: a queued one-time turn first, else the lasting answer, else
 * nothing. play() cuts the answer's steps into pieces by delivery mode, and a single-shot timer
 * hands out one piece per timeout through deliver(), which appends to the input buffer and emits
 * readyRead or failed. The script hashes and the command list sit behind m_scriptLock because the
 * test reads and changes them while an exchange runs on the link's thread.
 */
#include "scriptedline.h"

#include <QEvent>
#include <algorithm>

ScriptedLine::ScriptedLine(Delivery delivery, unsigned seed)
    : m_delivery(delivery), m_random(seed), m_ports({1, 2, 3, 4, 5, 6, 7, 8, 9}), m_timer(this)
{
    m_timer.setSingleShot(true);
    // Precise timing keeps a scripted pause from the coarse default's few-percent slack.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &ScriptedLine::deliver);
    // The clock starts with the line, so writtenAtMs counts from construction.
    m_clock.start();
}

void ScriptedLine::setPorts(const QSet<int> &ports, const QString &problem)
{
    m_ports = ports;
    m_problem = problem;
}

ScriptedLine &ScriptedLine::on(const QByteArray &command, const QList<Step> &steps)
{
    const QMutexLocker scriptLock(&m_scriptLock);
    // The echo step goes first, so the command and its carriage return come back before any reply
    // bytes.
    QList<Step> answer{bytes(command + '\r')};
    answer += steps;
    m_answers.insert(command, answer);
    return *this;
}

ScriptedLine &ScriptedLine::onEach(const QByteArray &command, const QList<QList<Step>> &turns)
{
    const QMutexLocker scriptLock(&m_scriptLock);
    QList<QList<Step>> answers;
    // Each turn gets its own echo; the last becomes the lasting answer and the earlier ones
    // replace whatever was queued for this command. For turns A, B, C the command is answered A,
    // then B, then C every later time.
    for (const QList<Step> &steps : turns) answers << (QList<Step>{bytes(command + '\r')} + steps);
    m_answers.insert(command, answers.takeLast());
    m_turns.insert(command, answers);
    return *this;
}

ScriptedLine &ScriptedLine::onRaw(const QByteArray &command, const QList<Step> &steps)
{
    const QMutexLocker scriptLock(&m_scriptLock);
    m_answers.insert(command, steps);
    return *this;
}

ScriptedLine &ScriptedLine::once(const QByteArray &command, const QList<Step> &steps)
{
    const QMutexLocker scriptLock(&m_scriptLock);
    // Appending keeps several once() calls for one command in call order.
    m_turns[command].append(QList<Step>{bytes(command + '\r')} + steps);
    return *this;
}

qsizetype ScriptedLine::commandCount(const QString &command) const
{
    const QMutexLocker scriptLock(&m_scriptLock);
    return commands.count(command);
}

QStringList ScriptedLine::commandsSoFar() const
{
    const QMutexLocker scriptLock(&m_scriptLock);
    return commands;
}

void ScriptedLine::feed(const QList<Step> &steps)
{
    play(steps);
}

bool ScriptedLine::open(int number, const QString &settings, QString *problem)
{
    // Every attempt is logged, including one that fails.
    openAttempts << number;
    if (!m_ports.contains(number)) {
        if (problem) *problem = m_problem;
        return false;
    }
    m_open = true;
    m_number = number;
    lineSettings = settings;
    opened << number;
    return true;
}

void ScriptedLine::close()
{
    m_open = false;
    // Unread input, pieces still to come and a half-typed command are dropped, so nothing from the
    // old session reaches the next open.
    m_input.clear();
    m_pieces.clear();
    m_timer.stop();
    m_pendingCommand.clear();
}

QByteArray ScriptedLine::read(qint64 maxBytes)
{
    const QByteArray taken = m_input.left(maxBytes);
    m_input.remove(0, taken.size());
    return taken;
}

bool ScriptedLine::write(const QByteArray &data)
{
    if (!m_open) return false;
    // Each byte is logged with its time; bytes before a carriage return build the command, and the
    // carriage return only ends it.
    for (const char c : data) {
        written += c;
        writtenAtMs << m_clock.elapsed();
        if (c != '\r') {
            m_pendingCommand += c;
            continue;
        }
        const QByteArray command = m_pendingCommand;
        m_pendingCommand.clear();
        {
            const QMutexLocker scriptLock(&m_scriptLock);
            commands << QString::fromLatin1(command);
        }
        // With a unit port set, commands on other ports are recorded but get no answer; 0 means
        // every port answers.
        if (m_unitPort != 0 && m_unitPort != m_number) continue;
        QList<Step> answer;
        {
            const QMutexLocker scriptLock(&m_scriptLock);
            // operator[] adds an empty list for an unknown command, and the empty check then falls
            // through to the lasting answer.
            if (QList<QList<Step>> &turns = m_turns[command]; !turns.isEmpty())
                answer = turns.takeFirst();
            else if (m_answers.contains(command))
                answer = m_answers.value(command);
            else
                continue;
        }
        // The answer is played with the lock released.
        play(answer);
    }
    return true;
}

void ScriptedLine::clearInput()
{
    ++clears;
    m_input.clear();
}

void ScriptedLine::play(const QList<Step> &steps)
{
    for (const Step &step : steps) {
        int delay = step.pauseMs;
        QByteArray rest = step.bytes;
        // A step without bytes still becomes a piece when it pauses or fails, so both keep their
        // place in the queue.
        if (rest.isEmpty() && (delay > 0 || step.fail)) m_pieces << Piece{{}, delay, step.fail};
        while (!rest.isEmpty()) {
            qsizetype size = rest.size();
            if (m_delivery == Delivery::Bytes) size = 1;
            // Chunks of 1 to 7 bytes: 10 bytes might go as 3 then 7, the pause on the 3 and the
            // failure on the 7, since later pieces get delay 0 and only the last carries the
            // failure.
            if (m_delivery == Delivery::Chunks) size = std::uniform_int_distribution<qsizetype>(1, 7)(m_random);
            const QByteArray piece = rest.left(size);
            rest.remove(0, piece.size());
            m_pieces << Piece{piece, delay, rest.isEmpty() && step.fail};
            delay = 0;
        }
    }
    scheduleNext();
}

// Qt takes a running timer off the old thread and registers it on the new one
// only later; a start in between (the next command's reply) leaves a second
// registration behind that can outlive the line. So a piece still to come
// stops its timer here and is scheduled again once the line has arrived.
bool ScriptedLine::event(QEvent *event)
{
    if (event->type() == QEvent::ThreadChange && m_timer.isActive()) {
        // The remaining time goes to the front piece, so the queued scheduleNext resumes the wait
        // instead of restarting the whole pause.
        m_pieces.front().delayMs = std::max(0, m_timer.remainingTime());
        m_timer.stop();
        QMetaObject::invokeMethod(this, &ScriptedLine::scheduleNext, Qt::QueuedConnection);
    }
    return SerialLine::event(event);
}

void ScriptedLine::scheduleNext()
{
    // Only one piece waits on the timer at a time and each timeout schedules the next, so even
    // zero-delay pieces arrive in separate event-loop turns.
    if (!m_pieces.isEmpty() && !m_timer.isActive()) m_timer.start(m_pieces.front().delayMs);
}

void ScriptedLine::deliver()
{
    if (m_pieces.isEmpty()) return;
    const Piece piece = m_pieces.takeFirst();
    // While the line is closed, a piece leaves the queue but neither its bytes nor its failure
    // reach the reader.
    if (m_open && !piece.bytes.isEmpty()) {
        m_input += piece.bytes;
        emit readyRead();
    }
    if (m_open && piece.fail) emit failed();
    scheduleNext();
}
