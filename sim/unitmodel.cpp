/*
 * Plays the unit's side of the serial conversation. receive echoes each character, and on a
 * carriage return finishLine logs the command and dispatch builds reply lines, framed with
 * carriage returns and a prompt. Every outgoing reply byte passes through withByteFaults and
 * Output::append, so the configured faults can drop, repeat or inject bytes, pause or hang up
 * mid-reply, or go silent. advance moves the unit's clock and, while a capture started by os runs,
 * emits one transient frame per mains cycle. Recorded days, listings and readings are derived on
 * demand from the settings and the clock through Service.
 */
#include "unitmodel.h"

#include "parameters.h"
#include "replies.h"
#include "rounding.h"
#include "textfile.h"
#include "trendrecord.h"

#include <algorithm>

namespace sim {

namespace {

constexpr int kNoteLength = 48;
constexpr int kLoggedInterruptions = 40;
// What the noise fault slips in, in turn: above 127, a line feed, a tab.
constexpr char kNoise[] = {'\xB0', '\n', '\t', '\xFE'};

int frequencyHz(const RecordingSetup &setup)
{
    return setup.frequency == 1 ? 50 : 60;
}

}  // namespace

QByteArray Output::bytes() const
{
    QByteArray all;
    for (const Piece &p : pieces) all += p.bytes;
    return all;
}

bool Output::hangsUp() const
{
    return std::any_of(pieces.begin(), pieces.end(), [](const Piece &p) { return p.hangUp; });
}

void Output::append(Output &&other)
{
    for (Piece &p : other.pieces) {
        // Bytes that follow without a pause or hang-up between join the last piece.
        if (pieces.empty() || pieces.back().pauseMs > 0 || pieces.back().hangUp) {
            pieces.push_back(std::move(p));
            continue;
        }
        // The merged piece takes over the incoming pause and hang-up. For example, appending 'ab'
        // and then 'cd' with a 500 ms pause gives one piece 'abcd' that pauses 500 ms.
        Piece &last = pieces.back();
        last.bytes += p.bytes;
        last.pauseMs = p.pauseMs;
        last.hangUp = p.hangUp;
    }
}

// The clock starts at the settings' clock and then runs on in m_now; state() copies it back.
UnitModel::UnitModel(UnitSettings settings) : m_s(std::move(settings)), m_now(m_s.clock) {}

UnitSettings UnitModel::state() const
{
    UnitSettings s = m_s;
    s.clock = m_now;
    return s;
}

int UnitModel::commandCount(const QString &code) const
{
    return static_cast<int>(std::count_if(m_commands.begin(), m_commands.end(), [&](const QString &c) {
        // Matches a bare code or the code followed by parameters, so 'id' counts 'id' and 'id X'
        // but not 'idx'.
        return c == code || c.startsWith(code + QLatin1Char(' '));
    }));
}

bool UnitModel::silentFor(int commandNumber) const
{
    // A negative silentAfter turns the fault off. With silentAfter 3, command 4 and every later
    // one get no echo and no reply.
    return m_faults.silentAfter >= 0 && commandNumber > m_faults.silentAfter;
}

QByteArray UnitModel::withByteFaults(const QByteArray &bytes)
{
    const Faults &f = m_faults;
    // With no byte fault set, the bytes pass unchanged and m_bytesSent does not advance.
    if (f.dropEvery <= 0 && f.duplicateEvery <= 0 && f.noiseEvery <= 0) return bytes;
    QByteArray out;
    for (char c : bytes) {
        ++m_bytesSent;
        // The counter runs across all replies and counts bytes offered rather than sent, so with
        // dropEvery 4 every 4th byte overall vanishes, regardless of where replies begin.
        if (f.dropEvery > 0 && m_bytesSent % f.dropEvery == 0) continue;
        out += c;
        if (f.duplicateEvery > 0 && m_bytesSent % f.duplicateEvery == 0) out += c;
        // A noise byte goes after the kept byte, cycling through kNoise in order across all
        // replies.
        if (f.noiseEvery > 0 && m_bytesSent % f.noiseEvery == 0)
            out += kNoise[m_noiseIndex++ % static_cast<int>(sizeof kNoise)];
    }
    return out;
}

void UnitModel::sendText(Output &out, const QByteArray &bytes, int pauseMs, bool hangUp)
{
    Output piece;
    piece.pieces.push_back({withByteFaults(bytes), pauseMs, hangUp});
    out.append(std::move(piece));
}

Output UnitModel::receive(QByteArrayView input)
{
    Output out;
    for (char c : input) {
        // During a capture every byte except q is ignored. A q ends the capture and sends a
        // prompt, and the input after it is handled normally.
        if (m_capturing) {
            if (c == 'q') {
                m_capturing = false;
                sendText(out, QByteArray("\r") + kPrompt);
            }
            continue;
        }
        // Line feeds are dropped and only a carriage return ends a command, so both CR LF and CR
        // work.
        if (c == '\n') continue;
        if (c == '\r') {
            finishLine(out);
            continue;
        }
        const int number = m_commandCount + 1;
        // The wrong-echo fault hits only the first character of the command it names, echoing #
        // instead (or * when the character was #).
        const bool wrong = m_line.isEmpty() && m_faults.wrongEchoOn == number;
        m_line += c;
        // The character joins the line even when the unit is silent, so the command is still
        // counted and logged.
        if (!silentFor(number)) sendText(out, QByteArray(1, wrong ? (c == '#' ? '*' : '#') : c));
    }
    return out;
}

void UnitModel::finishLine(Output &out)
{
    const QString line = QString::fromLatin1(m_line);
    m_line.clear();
    const int number = m_commandCount + 1;
    // An empty line is not counted or logged, but it still gets a bare CR and prompt unless
    // silence applies.
    if (!line.isEmpty()) {
        ++m_commandCount;
        m_commands << line;
    }
    if (silentFor(number)) return;

    const Reply reply = line.isEmpty() ? Reply{} : dispatch(line);
    QByteArray body;
    for (const QString &l : reply.lines) body += conv::toLatin1(l) + '\r';
    // A reply is framed as a CR, each line followed by a CR, then the prompt. A reply that starts
    // a capture leaves out the prompt, because the q that ends the capture sends it.
    QByteArray text = "\r" + body;
    if (!reply.startsCapture) text += kPrompt;

    if (!line.isEmpty() && m_faults.disconnectOn == number) {
        // Sends the leading CR and half the body, for example 5 bytes of a 10-byte body, then
        // hangs up with no prompt and without starting a capture.
        sendText(out, text.left(1 + body.size() / 2), 0, true);
        return;
    }
    if (!line.isEmpty() && m_faults.pauseOn == number && m_faults.pauseMs > 0) {
        const qsizetype firstLine = reply.lines.isEmpty() ? 0 : reply.lines.first().size();
        // The split falls inside the first reply line: with a 10-character first line, the CR and
        // 5 characters go out, then the pause, then the rest.
        const qsizetype split = 1 + firstLine / 2;
        sendText(out, text.left(split), m_faults.pauseMs);
        sendText(out, text.mid(split));
    } else {
        sendText(out, text);
    }
    m_capturing = reply.startsCapture;
}

Output UnitModel::advance(qint64 ms)
{
    Output out;
    const UnitTime before = m_now;
    m_now += std::max<qint64>(ms, 0);
    if (!m_capturing) return out;
    const qint64 hz = frequencyHz(m_s.setup);
    // Counts the whole mains cycles crossed. At 60 Hz, advancing from 0 to 50 ms covers cycles 1
    // to 3, and each is framed at its own time.
    const qint64 first = before * hz / 1000 + 1;
    const qint64 last = m_now * hz / 1000;
    if (last < first) return out;
    const Service s = service();
    const CaptureSetup setup = captureSetup();
    QByteArray frames;
    for (qint64 cycle = first; cycle <= last; ++cycle) frames += transientFrame(s.at(cycle * 1000 / hz), setup);
    // Capture frames skip withByteFaults, so byte faults never touch them.
    out.pieces.push_back({frames});
    return out;
}

UnitModel::Reply UnitModel::dispatch(const QString &line)
{
    // The code is everything before the first space; the parameters keep everything after it as
    // is, including any further spaces.
    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    const QString code = blank < 0 ? line : line.left(blank);
    const bool hasParams = blank >= 0;
    const QString params = hasParams ? line.mid(blank + 1) : QString();
    Reply r;
    bool changed = false;

    if (code == QLatin1String("id")) {
        if (!hasParams) {
            r.lines << m_s.identity;
        } else if (!params.trimmed().isEmpty()) {
            // An id whose parameters are only spaces leaves the identity unchanged.
            m_s.identity = params;
            changed = true;
        }
    } else if (code == QLatin1String("nt")) {
        if (!hasParams) {
            // An empty note still answers a line, or a read of it would time out.
            r.lines << (m_s.note.isEmpty() ? QStringLiteral(" ") : m_s.note);
        } else {
            m_s.note = params.left(kNoteLength);
            changed = true;
        }
    } else if (code == QLatin1String("rc")) {
        r.lines = configurationReply(m_s);
    } else if (code == QLatin1String("cr")) {
        r.lines = clockReply(m_now);
    } else if (code == QLatin1String("dt") && hasParams) {
        changed = setClock(params);
    } else if (code == QLatin1String("rp") && hasParams) {
        changed = setRecording(params);
    } else if (code == QLatin1String("vc") && hasParams) {
        changed = setVoltage(params);
    } else if (code == QLatin1String("cc") && hasParams) {
        changed = setCurrent(params);
    } else if (code == QLatin1String("ld")) {
        r.lines << QString::number(daysAvailable());
    } else if (code == QLatin1String("hi") && hasParams) {
        r.lines = listing(params);
    } else if (code == QLatin1String("mm")) {
        r.lines = minMaxReply(minMax());
    } else if (code == QLatin1String("bk")) {
        r.lines = interruptionReply(interruptionLog(), m_s.setup.serviceType);
    } else if (code == QLatin1String("hm")) {
        r.lines = harmonicCapture(present(), captureSetup());
    } else if (code == QLatin1String("mt")) {
        const Service s = service();
        // Pairs the present values with the mean kW over the last 15 minutes and the energy since
        // the recording began.
        const MeterReading reading{s.at(m_now), s.meanKW(m_now - 15 * kMsPerMinute, m_now),
                                   s.energyKWh(m_s.recordingStart, m_now)};
        r.lines = meterReply(reading, s.type().threePhase);
    } else if (code == QLatin1String("os")) {
        r.startsCapture = true;
    } else if (code == QLatin1String("cp")) {
        r.lines = parameterPage(present());
    } else if (code == QLatin1String("cl")) {
        if (!hasParams)
            r.lines = factorReply(m_s.calibration);
        else
            changed = setFactor(params);
    } else if (code == QLatin1String("5")) {
        r.lines = phaseReply(serviceType(m_s.setup.serviceType).phaseCount, m_s.setup.intervalMinutes);
    } else if (code == QLatin1String("S")) {
        r.lines = resetReply(m_s.recordingStart, m_s.minMaxReset, m_s.blinkReset);
    } else if (code == QLatin1String("P")) {
        const Service s = service();
        r.lines = pointReply(s.at(m_now), s.type().phaseCount,
                             static_cast<int>(s.interruptions(m_s.blinkReset, m_now).size()));
    }
    if (changed) ++m_changes;
    return r;
}

bool UnitModel::setRecording(const QString &params)
{
    const auto v = numberFields(params, 3);
    // Each of the three fields must be a whole number from 0 to 15 before take has acceptable
    // judge the combination.
    if (!v || !std::all_of(v->begin(), v->end(), [](double x) { return wholeIn(x, 0, 15); })) return false;
    RecordingSetup next = m_s.setup;
    next.type = static_cast<int>((*v)[0]);
    next.intervalMinutes = static_cast<int>((*v)[1]);
    next.minMaxFlag = static_cast<int>((*v)[2]);
    return take(next);
}

bool UnitModel::setVoltage(const QString &params)
{
    const auto v = numberFields(params, 2);
    if (!v || !wholeIn((*v)[0], 0, 9) || !wholeIn((*v)[1], 0, 1)) return false;
    RecordingSetup next = m_s.setup;
    next.serviceType = static_cast<int>((*v)[0]);
    next.frequency = static_cast<int>((*v)[1]);
    return take(next);
}

bool UnitModel::setCurrent(const QString &params)
{
    const auto v = numberFields(params, 3);
    if (!v || !wholeIn((*v)[0], 0, 7) || !wholeIn((*v)[1], 1, 32767)) return false;
    RecordingSetup next = m_s.setup;
    next.range = static_cast<int>((*v)[0]);
    next.ctRatio = static_cast<int>((*v)[1]);
    // The phase offset has no range check here; it is left to acceptable in take.
    next.phaseOffset = (*v)[2];
    return take(next);
}

bool UnitModel::take(const RecordingSetup &next)
{
    if (!acceptable(next)) return false;
    const RecordingSetup &was = m_s.setup;
    // Only a change of type, interval, min/max flag or service type restarts the recording.
    // Frequency, range, CT ratio and phase offset changes keep what has been recorded.
    const bool layoutChanged = next.type != was.type || next.intervalMinutes != was.intervalMinutes ||
                               next.minMaxFlag != was.minMaxFlag || next.serviceType != was.serviceType;
    m_s.setup = next;
    if (layoutChanged) restartRecording();
    return true;
}

bool UnitModel::setClock(const QString &params)
{
    const auto v = numberFields(params, 6);
    if (!v) return false;
    for (double field : *v)
        if (!wholeIn(field, 0, 99)) return false;
    conv::DateTimeParts parts;
    // All six fields must be whole numbers from 0 to 99, and the two-digit year goes through
    // conv::fullYear. A date that unitTime cannot form is rejected.
    parts.year = conv::fullYear(static_cast<int>((*v)[0]));
    parts.month = static_cast<int>((*v)[1]);
    parts.day = static_cast<int>((*v)[2]);
    parts.hour = static_cast<int>((*v)[3]);
    parts.minute = static_cast<int>((*v)[4]);
    parts.second = static_cast<int>((*v)[5]);
    const auto time = unitTime(parts);
    if (!time) return false;
    m_now = *time;
    // Setting the clock before the recording start restarts the recording at the new time, and the
    // reset times are pulled back so that none lies after the clock.
    if (m_s.recordingStart > m_now) restartRecording();
    m_s.minMaxReset = std::min(m_s.minMaxReset, m_now);
    m_s.blinkReset = std::min(m_s.blinkReset, m_now);
    return true;
}

bool UnitModel::setFactor(const QString &params)
{
    const QString text = params.trimmed();
    // Expects a phase letter, a space and a value; for example, 'b 1002' sets the second phase's
    // factor to 1002.
    if (text.size() < 3 || text[1] != QLatin1Char(' ')) return false;
    const int phase = text[0].unicode() - 'a';
    const auto v = numberFields(text.mid(2), 1);
    if (phase < 0 || phase > 2 || !v) return false;
    const auto thousandths = conv::toInt32((*v)[0]);
    if (!thousandths || !acceptableFactor(*thousandths)) return false;
    m_s.calibration[phase] = *thousandths;
    return true;
}

void UnitModel::restartRecording()
{
    m_s.recordingStart = m_now;
}

Service UnitModel::service() const
{
    return Service(m_s, outageOf(m_s, m_now));
}

qint64 UnitModel::recordedFromMinute() const
{
    const int interval = m_s.setup.intervalMinutes;
    // Rounds the start up to a whole minute, so a start at 10:00:30 counts from 10:01.
    const qint64 startMinute = minuteOf(m_s.recordingStart + kMsPerMinute - 1);
    const qint64 completed = minuteOf(m_now) / interval;
    // Memory keeps only the newest memoryRecords records, measured back from the last completed
    // interval, and the later of that limit and the start wins.
    const qint64 keptFrom = (completed - memoryRecords(recordBytes(m_s.setup))) * interval;
    return std::max(startMinute, keptFrom);
}

qint64 UnitModel::firstDay() const
{
    return dayOf(recordedFromMinute() * kMsPerMinute);
}

int UnitModel::daysAvailable() const
{
    return static_cast<int>(std::max<qint64>(dayOf(m_now) - firstDay() + 1, 0));
}

std::optional<DayRecords> UnitModel::day(int number) const
{
    if (number < 0 || number >= daysAvailable()) return std::nullopt;
    DayRecords d;
    const qint64 dayIndex = firstDay() + number;
    d.day = dayIndex * kMsPerDay;
    d.dateWord = dateWord(d.day);
    d.recordBytes = recordBytes(m_s.setup);
    d.wordOffset = wordOffset(m_s.firmware);
    const int interval = m_s.setup.intervalMinutes;
    const qint64 firstMinute = dayIndex * 1440;
    // A past day gets a full day of records, while today gets only the intervals already
    // completed; for example, at 01:05 with 15-minute intervals that is 4.
    const qint64 count = std::min<qint64>(recordsPerDay(interval), (minuteOf(m_now) - firstMinute) / interval);
    const Service s = service();
    const qint64 recordedFrom = recordedFromMinute();
    for (qint64 k = 0; k < count; ++k) d.records.push_back(s.interval(firstMinute + k * interval, interval, recordedFrom));
    return d;
}

QStringList UnitModel::listing(const QString &dayText) const
{
    const auto asked = numberFields(dayText, 1);
    // A day number that is not a whole 16-bit value is answered with the text as given followed by
    // ,-1.
    if (!asked || !wholeIn((*asked)[0], -32768, 32767)) return {dayText.trimmed() + QStringLiteral(",-1")};
    const int number = static_cast<int>((*asked)[0]);
    const auto d = day(number);
    if (!d) return {listingDateLine(number, -1)};
    QStringList lines = {listingDateLine(number, d->dateWord)};
    for (const IntervalValues &v : d->records)
        lines << QString::fromLatin1(hexWords(trendWords(v, d->recordBytes, d->wordOffset)));
    // The long-line fault joins the first two record lines into one and leaves the date line
    // alone.
    if (m_faults.longLine && lines.size() >= 3) lines[1] += lines.takeAt(2);
    return lines;
}

std::vector<Interruption> UnitModel::interruptionLog() const
{
    std::vector<Interruption> all = service().interruptions(m_s.blinkReset, m_now);
    // Only the most recent 40 interruptions are kept.
    if (all.size() > kLoggedInterruptions) all.erase(all.begin(), all.end() - kLoggedInterruptions);
    return all;
}

MinMaxTable UnitModel::minMax() const
{
    return minMaxTable(service(), m_s.minMaxReset, m_now);
}

Instant UnitModel::present() const
{
    return service().at(m_now);
}

UnitModel::CaptureValues UnitModel::captureValues() const
{
    const Instant now = present();
    CaptureValues c;
    for (int p = 0; p < 3; ++p) {
        c.volts[p] = now.volts[p];
        c.amps[p] = now.amps[p];
        c.angle[p] = now.angle[p];
        // THD is filled in only for phases with voltage or current present; the others keep
        // CaptureValues' defaults.
        if (now.volts[p] > 0) c.voltageThd[p] = Service::thd(m_s.voltageHarmonics);
        if (now.amps[p] > 0) c.currentThd[p] = Service::thd(m_s.currentHarmonics);
    }
    return c;
}

CaptureSetup UnitModel::captureSetup() const
{
    return {m_s.setup.serviceType, m_s.setup.range, m_s.setup.ctRatio, m_s.firmware, m_s.seed,
            m_s.voltageHarmonics, m_s.currentHarmonics};
}

}  // namespace sim
