/*
 * Drives a UnitModel on the event loop and paces what it sends. receive() first brings the model's
 * clock up to the real elapsed time, then queues the reply pieces, and starts a capture timer that
 * keeps advancing the clock while the model captures so its frames flow. deliver() runs on the
 * delivery timer and hands queued bytes on through send(): 128 at a time, or as many as 960
 * characters a second allow since the pace start. It honours each piece's pause and stops
 * everything at a hang-up.
 */
#include "unitrunner.h"

#include <algorithm>

namespace sim {

namespace {

constexpr int kCharactersPerSecond = 960;  // 9600 baud, 10 bits a character
constexpr qsizetype kFastChunk = 128;
constexpr int kPacedTickMs = 4;
constexpr int kCaptureTickMs = 20;

}  // namespace

UnitRunner::UnitRunner(UnitModel &model, Pacing pacing, QObject *parent)
    : QObject(parent), m_model(model), m_pacing(pacing), m_deliveryTimer(this), m_captureTimer(this)
{
    m_clock.start();
    m_deliveryTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_deliveryTimer, &QTimer::timeout, this, &UnitRunner::deliver);
    m_captureTimer.setInterval(kCaptureTickMs);
    connect(&m_captureTimer, &QTimer::timeout, this, &UnitRunner::catchUp);
}

void UnitRunner::catchUp()
{
    const qint64 now = m_clock.elapsed();
    // Advancing by the gap since the last catch-up keeps the model's clock equal to real elapsed
    // time, however irregularly this is called.
    enqueue(m_model.advance(now - m_advancedTo));
    m_advancedTo = now;
    if (!m_model.capturing()) m_captureTimer.stop();
}

void UnitRunner::receive(const QByteArray &bytes)
{
    catchUp();
    enqueue(m_model.receive(bytes));
    if (m_model.capturing() && !m_captureTimer.isActive()) m_captureTimer.start();
}

void UnitRunner::discardOutput()
{
    m_queue.clear();
    m_headSent = 0;
    m_deliveryTimer.stop();
}

void UnitRunner::enqueue(Output &&output)
{
    // Only an idle queue starts delivery; pieces added while bytes are still going out join behind
    // them without resetting the pace count.
    const bool wasIdle = m_queue.empty();
    for (Output::Piece &p : output.pieces)
        if (!p.bytes.isEmpty() || p.pauseMs > 0 || p.hangUp) m_queue.push_back(std::move(p));
    if (m_queue.empty() || !wasIdle) return;
    // The pace counts from now, or from the end of a pause still running, so no characters are
    // owed for time spent silent.
    m_paceStart = std::max(m_clock.elapsed(), m_quietUntil);
    m_pacedSent = 0;
    m_deliveryTimer.start(tick());
}

int UnitRunner::tick() const
{
    return m_pacing == Pacing::Fast ? 0 : kPacedTickMs;
}

void UnitRunner::deliver()
{
    const qint64 now = m_clock.elapsed();
    // During a pause the timer is rearmed for the time left, and nothing is handed on.
    if (now < m_quietUntil) {
        m_deliveryTimer.start(static_cast<int>(m_quietUntil - now));
        return;
    }
    m_deliveryTimer.setInterval(tick());
    // At 9600 pacing, 10 ms after m_paceStart with 5 characters sent the allowance is 10 * 960 /
    // 1000 - 5 = 4.
    qint64 allowance = m_pacing == Pacing::Fast
                           ? kFastChunk
                           : (now - m_paceStart) * kCharactersPerSecond / 1000 - m_pacedSent;
    QByteArray out;
    while (!m_queue.empty() && allowance > 0) {
        Output::Piece &head = m_queue.front();
        const qsizetype take = std::min<qsizetype>(allowance, head.bytes.size() - m_headSent);
        out += head.bytes.mid(m_headSent, take);
        m_headSent += take;
        allowance -= take;
        m_pacedSent += take;
        // A head not fully sent means the allowance ran out; its rest waits for the next tick.
        if (m_headSent < head.bytes.size()) break;
        const Output::Piece done = std::move(head);
        m_queue.pop_front();
        m_headSent = 0;
        if (done.hangUp) {
            if (!out.isEmpty()) emit send(out);
            discardOutput();
            emit hangUp();
            return;
        }
        // A pause restarts the pace count at its end and sends nothing more this tick.
        if (done.pauseMs > 0) {
            m_quietUntil = now + done.pauseMs;
            m_paceStart = m_quietUntil;
            m_pacedSent = 0;
            m_deliveryTimer.start(done.pauseMs);
            break;
        }
    }
    if (m_queue.empty()) m_deliveryTimer.stop();
    if (!out.isEmpty()) emit send(out);
}

}  // namespace sim
