#include "parsers.h"

#include "dialogs.h"
#include "download/recordwriter.h"
#include "download/transientcapture.h"
#include "download/trenddecoder.h"
#include "arguments.h"
#include "config/configreading.h"
#include "config/currentinputs.h"
#include "harmonics/capturefile.h"
#include "link/ComHandler.h"
#include "numbertext.h"
#include "recordfiles.h"
#include "reports/minmaxreport.h"
#include "safepath.h"
#include "serialline.h"
#include "strip/chartformat.h"
#include "textfile.h"
#include "transients/comtrade.h"
#include "transients/transientfile.h"
#include "trend/downloadlist.h"
#include "trend/interruptions.h"
#include "trend/modSVChart.h"
#include "trend/trendload.h"
#include "trend/viewstate.h"
#include "unitsetup.h"
#include "workspace/unitfolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>

namespace fuzzparse {

namespace {

std::unique_ptr<QTemporaryDir> scratchDir;

// The scratch folder, emptied: "svdata/" with the unit folder "20417/".
// The two folders stay from one input to the next and only what the last
// input left in them goes: made again and listed through Qt every time,
// they took more of each execution than the parsers did.
QString freshSvdata()
{
    static const QString svdata = scratchDir->path() + QStringLiteral("/svdata/");
    static const std::filesystem::path root = svdata.toStdString();
    static const std::filesystem::path unit = root / "20417";
    std::error_code error;
    for (const std::filesystem::path &folder : {root, unit}) {
        for (auto it = std::filesystem::directory_iterator(folder, error); !error && it != std::filesystem::directory_iterator();
             it.increment(error)) {
            if (it->path() != unit) std::filesystem::remove_all(it->path(), error);
        }
        error.clear();
    }
    std::filesystem::create_directories(unit, error);
    return svdata;
}

QString writeScratch(const QString &name, std::string_view input)
{
    const QString path = freshSvdata() + name;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(input.data(), qint64(input.size()));
    return path;
}

// Split at CR LF, CR or LF by hand: a regular expression cost more than
// the parsers it feeds.
QStringList linesOf(std::string_view input)
{
    QStringList lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < input.size(); ++i) {
        if (input[i] != '\r' && input[i] != '\n') continue;
        lines << QString::fromLatin1(input.data() + start, qsizetype(i - start));
        if (input[i] == '\r' && i + 1 < input.size() && input[i + 1] == '\n') ++i;
        start = i + 1;
    }
    lines << QString::fromLatin1(input.data() + start, qsizetype(input.size() - start));
    return lines;
}

// Texts the written forms carry unchanged: a written record quotes its texts
// (a quote inside cannot be told from the closing one); a line item is
// unquoted (not empty, no comma, no quote, no blank at either end).
bool quotable(const QString &text) { return !text.contains(QLatin1Char('"')); }
bool plainItem(const QString &text)
{
    return !text.isEmpty() && !text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
           text == text.trimmed();
}

// Numbers are written with 15 significant digits, as the system always
// wrote them: a number read back is the same when its written form is.
bool sameNumber(double a, double b) { return a == b || conv::plainNumber(a) == conv::plainNumber(b); }

Problem fail(const QString &what) { return what.toStdString(); }

// A unit that answers the first command line with the input: the echo, then
// the bytes. The line is lost once they are read, so that every read ends
// at once instead of after a time-out.
class TranscriptLine final : public platform::SerialLine {
public:
    explicit TranscriptLine(QByteArray reply) : m_reply(std::move(reply)) {}
    bool open(int, const QString &, QString *) override { return m_open = true; }
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open && (!m_answered || !m_input.isEmpty()); }
    qint64 bytesAvailable() const override { return m_input.size(); }
    QByteArray read(qint64 maxBytes) override
    {
        const QByteArray bytes = m_input.left(maxBytes);
        m_input.remove(0, bytes.size());
        return bytes;
    }
    bool write(const QByteArray &bytes) override
    {
        m_written += bytes;
        if (!m_answered && m_written.endsWith('\r')) {
            m_answered = true;
            m_input = m_written + m_reply;
        }
        return true;
    }
    void clearInput() override { m_input.clear(); }

private:
    QByteArray m_reply;
    QByteArray m_written;
    QByteArray m_input;
    bool m_open = false;
    bool m_answered = false;
};

// The first byte chooses the exchange: a history listing, a query of up to
// 15 lines, or one line.
Problem linkReply(std::string_view input)
{
    const int choice = input.empty() ? 0 : static_cast<unsigned char>(input[0]);
    if (!input.empty()) input.remove_prefix(1);
    TranscriptLine line(QByteArray(input.data(), qsizetype(input.size())));
    ComHandler::Link link(line);
    if (!ComHandler::zOpenPort(link, QStringLiteral("Com1:"))) return fail("the line did not open");
    QStringList lines;
    if (choice % 3 == 0) {
        const int limit = 300;
        const int count = ComHandler::fReadListing(link, QStringLiteral("hi 3"), limit, lines);
        // A long line split at the last slot fills both of the caller's spare slots.
        if (lines.size() != limit + 2 || count < 0 || count > limit + 2)
            return fail(QStringLiteral("listing of %1 lines, count %2").arg(lines.size()).arg(count));
    } else if (choice % 3 == 1) {
        const int count = ComHandler::fQuery(link, QStringLiteral("rc"), choice % 16, lines);
        if (count > choice % 16) return fail(QStringLiteral("query stored %1 lines").arg(count));
    } else {
        int timedOut = 0;
        ComHandler::fReadLine(link, 0.0f, timedOut);
    }
    ComHandler::zClosePort(link);
    return std::nullopt;
}

// The lines of a listing as the download writes them; each trend file it
// writes must load again as a whole day.
Problem trendRecords(std::string_view input)
{
    // A few dozen records reach every branch of the decoder and the writer;
    // each record more only costs time (every one is written and loaded).
    input = input.substr(0, 2048);
    const QString svdata = freshSvdata();
    const QString unit = svdata + QStringLiteral("20417/");
    const QStringList lines = linesOf(input);
    const int recordBytes = input.empty() ? 50 : (static_cast<unsigned char>(input[0]) % 64);
    for (const QString &line : lines) {
        download::decodeTrendRecord(line, recordBytes, 3);
        download::isWholeRecord(line, recordBytes);
    }
    download::RecordWriter writer(svdata, unit, QStringLiteral("20417"), QStringLiteral("Plant 2"),
                                  {2, recordBytes, 15, 3.4f}, QDate(2026, 12, 10));
    writer.beginSummary();
    writer.zStuffHist(lines, int(lines.size()));
    writer.zStuffMinMax(lines, int(lines.size()));
    writer.zStuffBlinks(lines, int(lines.size()));
    if (!writer.finishSummary()) return fail(writer.problems().join(QLatin1Char(' ')));
    for (const QString &name : writer.writtenFiles()) {
        const auto day = records::dateOfRecordFileName(name);
        if (!name.startsWith(QLatin1Char('H')) || !day) continue;
        const auto loaded = modSVChart::fLoadDays(unit, conv::daySerial(day->startOfDay()), 1, modSVChart::kTrendSampleCount, modSVChart::loadedInterruptions(), modSVChart::programTrend());
        if (loaded.stop != modSVChart::LoadStop::None)
            return fail(QStringLiteral("%1 was written but does not load").arg(name));
    }
    return std::nullopt;
}

// A transient capture: the meter and configuration replies on the first
// lines, the captured frames after a NUL.
Problem transientFrames(std::string_view input)
{
    const auto split = input.find('\0');
    const QStringList replies = linesOf(input.substr(0, split));
    const std::string_view frames = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
    const auto reference = download::fReferenceVoltages(replies.mid(0, 12)).value_or(std::array<float, 3>{120, 120, 120});
    const auto setup = download::fTransientSetup(replies.mid(12, 12), reference);
    config::fCurrentRangeAmps(replies.value(0));
    download::transientFileText(setup, QStringLiteral("Plant 2"), QDateTime(QDate(2010, 3, 7), QTime(14, 5, 9)),
                                QByteArray(frames.data(), qsizetype(frames.size())));
    return std::nullopt;
}

Problem trendFile(std::string_view input)
{
    const QString svdata = freshSvdata();
    const QString unit = svdata + QStringLiteral("20417/");
    QFile file(unit + QStringLiteral("H100307.dat"));
    if (file.open(QIODevice::WriteOnly)) file.write(input.data(), qint64(input.size()));
    file.close();
    const double day = conv::daySerial(QDate(2010, 3, 7).startOfDay());
    const auto loaded = modSVChart::fLoadDays(unit, day, 2, modSVChart::kTrendSampleCount, modSVChart::loadedInterruptions(), modSVChart::programTrend());
    if (loaded.stop == modSVChart::LoadStop::None && loaded.daysToDraw != 2)
        return fail(QStringLiteral("%1 days to draw of 2").arg(loaded.daysToDraw));
    return std::nullopt;
}

Problem interruptionFile(std::string_view input)
{
    modSVChart::zGetBlinkInfo(nullptr, writeScratch(QStringLiteral("I100307.dat"), input), modSVChart::programInterruptions());
    if (modSVChart::interruptionCount < 0 || modSVChart::interruptionCount > modSVChart::kMaxInterruptions)
        return fail(QStringLiteral("%1 interruptions").arg(modSVChart::interruptionCount));
    return std::nullopt;
}

Problem minMaxFile(std::string_view input)
{
    const auto file = reports::fReadMinMax(writeScratch(QStringLiteral("M100307.dat"), input));
    if (file) reports::fMinMaxReport(*file, {});
    return std::nullopt;
}

Problem formatFile(std::string_view input)
{
    const QString path = writeScratch(QStringLiteral("SCFormat.fmt"), input);
    modSVChart::ChartFormat read;
    if (!modSVChart::fLoadFormat(path, read)) return std::nullopt;
    for (int i = 0; i < read.stripCount; ++i)
        if (!quotable(read.strips[i].parameter) || !quotable(read.strips[i].phase)) return std::nullopt;
    if (!modSVChart::zSaveFormat(path, read)) return fail("the format could not be written");
    modSVChart::ChartFormat again;
    if (!modSVChart::fLoadFormat(path, again)) return fail("the written format does not read");
    if (again.title != read.title || again.stripCount != read.stripCount) return fail("title or count changed");
    for (int i = 0; i < read.stripCount; ++i) {
        const auto &a = read.strips[i];
        const auto &b = again.strips[i];
        if (a.parameter != b.parameter || a.phase != b.phase || !sameNumber(a.maximum, b.maximum) ||
            !sameNumber(a.minimum, b.minimum) || !sameNumber(a.position, b.position))
            return fail(QStringLiteral("strip %1 changed").arg(i + 1));
    }
    return std::nullopt;
}

Problem viewState(std::string_view input)
{
    const QString path = writeScratch(QStringLiteral("SVStrp.dat"), input);
    const auto read = modSVChart::fReadViewState(path);
    if (!read) return fail("an existing file read as missing");
    if (read->positions.size() > std::size_t(modSVChart::kMaxStrips)) return fail("more positions than strips");
    if (!modSVChart::zSaveViewState(path, *read)) return fail("the view state could not be written");
    const auto again = modSVChart::fReadViewState(path);
    if (!again || again->listText != read->listText || again->positions.size() != read->positions.size())
        return fail("the view state changed");
    for (std::size_t i = 0; i < read->positions.size(); ++i)
        if (!sameNumber(again->positions[i], read->positions[i])) return fail("a position changed");
    return std::nullopt;
}

// The summary as the download writes it: one item a line.
Problem summary(std::string_view input)
{
    const QString name = QStringLiteral("Plant 2 03-07-2010.dnl");
    const QString path = writeScratch(name, input);
    const QString svdata = QFileInfo(path).path() + QLatin1Char('/');
    modSVChart::fDaysOfDownload(svdata, name);
    workspace::trendDaysOfDownload(svdata, name);
    const auto read = records::readDownloadSummary(path);
    if (!read) return std::nullopt;
    if (!plainItem(read->unitId)) return std::nullopt;
    for (const QString &file : read->files)
        if (!plainItem(file)) return std::nullopt;
    if (!conv::writeTextFile(path, QStringList{read->location, read->header, read->unitId} + read->files))
        return fail("the summary could not be written");
    const auto again = records::readDownloadSummary(path);
    if (!again || again->location != read->location || again->header != read->header ||
        again->unitId != read->unitId || again->files != read->files)
        return fail("the summary changed");
    return std::nullopt;
}

Problem captureFile(std::string_view input)
{
    QString problem;
    const auto file = harmonics::readCaptureFile(writeScratch(QStringLiteral("a.hrm"), input), &problem);
    if (!file) return problem.isEmpty() ? fail("refused without a reason") : std::nullopt;
    if (file->samples.size() != harmonics::kCaptureSamples || harmonics::fDamagedSampleLine(file->samples))
        return fail("accepted a capture with missing or damaged samples");
    return std::nullopt;
}

// A transient capture file: refused with a reason, or read whole and
// exported as a COMTRADE record with one sample per cycle in every channel.
Problem transientFile(std::string_view input)
{
    QString problem;
    const auto file = transients::readTransientFile(writeScratch(QStringLiteral("a.csv"), input), &problem);
    if (!file) return problem.isEmpty() ? fail("refused without a reason") : std::nullopt;
    const auto texts = transients::comtradeTexts(transients::transientRecord(*file, QStringLiteral("20417")));
    if (texts.dat.size() != file->cycles.size()) return fail("a COMTRADE line per cycle was not written");
    return std::nullopt;
}

// A unit's set-up saved with a download: refused, or read into a set-up
// that writes back to a file reading the same, with a line frequency of
// 50 or 60 Hz or none.
Problem unitSetup(std::string_view input)
{
    const auto setup = records::readSetupFile(writeScratch(QStringLiteral("S100307.dat"), input));
    if (!setup) return std::nullopt;
    const QString again = writeScratch(QStringLiteral("S100308.dat"), std::string_view());
    if (!conv::writeTextFile(again, records::setupFileLines(*setup))) return fail("the set-up could not be written back");
    if (records::readSetupFile(again) != setup) return fail("the set-up written back reads differently");
    const auto hz = records::fLineFrequencyHz(*setup);
    if (hz && *hz != 50 && *hz != 60) return fail("a line frequency other than 50 or 60 Hz");
    return std::nullopt;
}

// Entries of an svdata folder, one name a line: a name starting with "/" is
// made a folder, others files (names the file system refuses are left out).
Problem unitFolder(std::string_view input)
{
    const QString svdata = freshSvdata();
    // The folder is listed again for every unit: past a dozen or so entries
    // each execution only costs more, reaching nothing new.
    for (QString name : linesOf(input).mid(0, 16)) {
        const bool folder = name.startsWith(QLatin1Char('/'));
        if (folder) name.remove(0, 1);
        const auto path = conv::childPath(svdata, name);
        if (!path) continue;
        if (folder) {
            QDir().mkpath(*path);
        } else {
            QFile file(*path);
            if (file.open(QIODevice::WriteOnly)) file.write("Plant 2\r\n2/50/15\r\n20417\r\nH100307.dat\r\n");
        }
    }
    const auto downloads = workspace::zGetDLFiles(svdata);
    // Each unit's days are a listing of the folder of their own: three units
    // show what a fourth would.
    for (const QString &unit : workspace::zFillUnitList(svdata).mid(0, 3)) {
        workspace::zFillDLList(downloads, unit);
        workspace::trendDaysOfUnit(svdata, unit);
    }
    for (const auto &d : downloads) workspace::fDownloadText(d.summaryName);
    const auto list = modSVChart::fDownloadList(svdata);
    if (list.texts.size() != list.downloadNames.size() || list.downloadNames.size() > modSVChart::kMaxListEntries)
        return fail("list texts and names differ");
    for (const QString &entry : list.downloadNames) {
        if (modSVChart::fIsUnitFolderEntry(entry))
            modSVChart::fDaysOfUnitFolder(svdata, entry);
        else
            modSVChart::fDaysOfDownload(svdata, entry);
    }
    return std::nullopt;
}

Problem configReply(std::string_view input)
{
    QStringList lines = linesOf(input);
    harmonics::fCaptureConfig(lines);
    download::fTransientSetup(lines, {120, 120, 120});
    while (lines.size() < config::kConfigLines) lines << QString();
    const auto reading = config::fReadConfig(lines);
    config::fOptionBoxes(lines[1], {});
    if (reading && (reading->periodIndex < 0 || reading->periodIndex > 3)) return fail("period index out of its list");
    return std::nullopt;
}

// zozi-collect's command line, one argument a line. What it accepts is a
// command with its options, none empty, all it needs, a switch without a
// value and only a repeatable option more than once; written back as
// arguments it reads the same.
Problem collectArguments(std::string_view input)
{
    QStringList arguments = QString::fromUtf8(input.data(), qsizetype(input.size())).split(QLatin1Char('\n'));
    if (input.empty()) arguments.clear();
    const collect::Invocation read = collect::fParseArguments(arguments);
    if (read.action == collect::Invocation::Action::Refuse) {
        if (read.problem.isEmpty()) return fail("refused without a reason");
        return std::nullopt;
    }
    if (!read.problem.isEmpty()) return fail("a reason without a refusal");
    if (read.action == collect::Invocation::Action::Help) {
        if (collect::fHelpText(read.command).isEmpty()) return fail("no help");
        return std::nullopt;
    }
    if (!read.command) return fail("run without a command");
    const collect::CommandRow &command = collect::rowOf(*read.command);
    for (collect::Option o : command.required)
        if (!read.values.contains(o)) return fail(QStringLiteral("%1 runs without %2").arg(command.name, collect::rowOf(o).flag));
    if (read.kind.isEmpty() != command.kinds.empty()) return fail("a kind where the command has none, or none where it has");
    QStringList again{QString::fromLatin1(command.name)};
    if (!read.kind.isEmpty()) again << read.kind;
    for (auto it = read.values.begin(); it != read.values.end(); ++it) {
        const collect::OptionRow &option = collect::rowOf(it.key());
        if (std::ranges::count(command.required, it.key()) + std::ranges::count(command.optional, it.key()) == 0)
            return fail(QStringLiteral("%1 takes %2").arg(command.name, option.flag));
        if (!option.valueName) {
            if (!it->isEmpty()) return fail(QStringLiteral("the switch %1 has a value").arg(option.flag));
            again << QString::fromLatin1(option.flag);
            continue;
        }
        if (it->isEmpty()) return fail(QStringLiteral("%1 has no value").arg(option.flag));
        if (it->size() > 1 && !option.repeatable) return fail(QStringLiteral("%1 kept twice").arg(option.flag));
        for (const QString &value : *it) {
            if (value.isEmpty()) return fail(QStringLiteral("%1 is empty").arg(option.flag));
            again << QString::fromLatin1(option.flag) << value;
        }
    }
    const collect::Invocation reread = collect::fParseArguments(again);
    if (reread.action != read.action || reread.command != read.command || reread.kind != read.kind ||
        reread.values != read.values)
        return fail("the arguments written back read differently");
    return std::nullopt;
}

class QuietDialogs final : public dialogs::Responder {
public:
    dialogs::Answer message(QWidget *, const dialogs::Message &) override { return dialogs::Answer::Ok; }
    QString file(QWidget *, const dialogs::FileRequest &) override { return {}; }
    void beep() override {}
};

const Target kTargets[] = {
    {"link_reply", linkReply},
    {"trend_records", trendRecords},
    {"transient_frames", transientFrames},
    {"trend_file", trendFile},
    {"interruption_file", interruptionFile},
    {"minmax_file", minMaxFile},
    {"format_file", formatFile},
    {"view_state", viewState},
    {"summary", summary},
    {"capture_file", captureFile},
    {"transient_file", transientFile},
    {"unit_folder", unitFolder},
    {"config_reply", configReply},
    {"collect_arguments", collectArguments},
    {"unit_setup", unitSetup},
};

}  // namespace

std::span<const Target> targets() { return kTargets; }

const Target *findTarget(std::string_view name)
{
    for (const Target &t : kTargets)
        if (name == t.name) return &t;
    return nullptr;
}

void prepare()
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "fuzz";
        static char *argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
    }
    static QuietDialogs quiet;
    dialogs::setResponder(&quiet);
    ComHandler::linkTiming = {0, 0.0f, 0};
    if (!scratchDir) scratchDir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/zzfuzz-XXXXXX"));
}

}  // namespace fuzzparse
