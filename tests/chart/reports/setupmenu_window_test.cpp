// The setup window's File menu: "Build Excel", "Export CSV", "Print" and
// "Print Setup" (through a print dialog that chooses a PDF file), "Save
// Chart As" and "Copy Chart".
// Printed and saved charts are read back with poppler's tools.

#include "reportwindow.h"
#include "reports/chartprint.h"
#include "reports/frmExport.h"
#include "strip/frmSetup.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPrintDialog>
#include <QPushButton>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

using namespace modSVChart;

namespace {

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString() << " (poppler-utils, installed by scripts/setup.sh)";
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// A page of a PDF as a grey image at `dpi` dots per inch.
QImage pageImage(const QString &pdf, int page, int dpi)
{
    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("page"));
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(page),
                                     QStringLiteral("-l"), QString::number(page), QStringLiteral("-gray"),
                                     QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, stem});
    return QImage(stem + QStringLiteral(".png"));
}

// The longest horizontal and vertical runs of dark pixels: the frame around
// the printed chart, every other line lying inside it.
QSize longestDarkRuns(const QImage &image)
{
    const auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 160; };
    int across = 0;
    int down = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0, run = 0; x < image.width(); ++x) across = std::max(across, run = dark(x, y) ? run + 1 : 0);
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0, run = 0; y < image.height(); ++y) down = std::max(down, run = dark(x, y) ? run + 1 : 0);
    return {across, down};
}

// Answers the print dialog: a PDF file, a paper, an orientation, copies.
class PdfPrintDialogs final : public reports::PrintDialogs {
public:
    PdfPrintDialogs() : m_previous(reports::setPrintDialogs(this)) {}
    ~PdfPrintDialogs() override { reports::setPrintDialogs(m_previous); }
    bool confirm(QWidget *, QPrinter &printer) override
    {
        ++shown;
        if (!choose) return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        choose(printer);
        return true;
    }
    QString file;
    std::function<void(QPrinter &)> choose;  // empty: cancel
    int shown = 0;

private:
    reports::PrintDialogs *m_previous;
};

class SetupMenu : public ReportWindow {
protected:
    frmSetup &setup() { return *window->setupWindow(); }
};

}  // namespace

TEST_F(SetupMenu, BuildExcelSavesTheWorkbookWhereChosenOrSaysWhyNot)
{
    dialogs.expectFile(dialogs::FileKind::Save, QString()).expectMessage("Data was not stored.");
    setup().mnuTablular->trigger();
    ASSERT_EQ(dialogs.fileRequests().size(), 1);
    EXPECT_EQ(dialogs.fileRequests()[0].filter, "Excel Files (*.xlsx)");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy cursor ends with the build";

    // A name without an extension gets ".xlsx"; the user is told where it went.
    dialogs.expectFile(dialogs::FileKind::Save, svdata + "Plant 2 week")
        .expectMessage("The workbook was written to " + svdata + "Plant 2 week.xlsx.");
    setup().mnuTablular->trigger();
    dialogs.verify();
    EXPECT_EQ(dialogs.messages().last().icon, dialogs::Icon::Information);
    EXPECT_TRUE(contents(svdata + "Plant 2 week.xlsx").startsWith("PK")) << "a zip container";

    // A folder in the file's place: nothing can be stored there.
    QDir().mkpath(svdata + "taken.xlsx");
    dialogs.expectFile(dialogs::FileKind::Save, svdata + "taken.xlsx").expectMessage("Data could not be stored.");
    setup().mnuTablular->trigger();

    // Nowhere to build the workbook (the temporary folder is a file): said
    // before any file dialog.
    const QByteArray tmp = qgetenv("TMPDIR");
    const QString notAFolder = folder.file("not a folder");
    ASSERT_TRUE(QFile(notAFolder).open(QIODevice::WriteOnly));
    qputenv("TMPDIR", notAFolder.toLocal8Bit());
    dialogs.expectMessage("The program could not properly create an Excel Spreadsheet.");
    setup().mnuTablular->trigger();
    qputenv("TMPDIR", tmp);
    EXPECT_EQ(dialogs.messages().last().title, "Spreadsheet Creation Problem");
    EXPECT_EQ(dialogs.messages().last().icon, dialogs::Icon::Warning);
}

TEST_F(SetupMenu, PrintedChartSizeFollowsOrientationAndPaper)
{
    struct Case {
        QPageLayout::Orientation orientation;
        QPageSize::PageSizeId paper;
        int paperCode;
        const char *pageSize;  // as pdfinfo gives it
        QSizeF chartInches;
    };
    for (const Case &c : {Case{QPageLayout::Landscape, QPageSize::Tabloid, 3, "1224 x 792 pts", {13, 8}},
                          Case{QPageLayout::Portrait, QPageSize::Letter, 1, "612 x 792 pts", {6, 3.7}},
                          Case{QPageLayout::Landscape, QPageSize::A4, 9, "842 x 595 pts", {8, 5}}}) {
        PdfPrintDialogs print;
        print.file = folder.file(QStringLiteral("chart %1.pdf").arg(c.paperCode));
        print.choose = [&](QPrinter &printer) {
            printer.setPageSize(QPageSize(c.paper));
            printer.setPageOrientation(c.orientation);
            printer.setCopyCount(1);
        };
        setup().mnuPrintSetup->trigger();
        const reports::PrintSettings &chosen = setup().printing().settings();
        EXPECT_EQ(chosen.paperSize, c.paperCode);
        EXPECT_EQ(chosen.orientation, c.orientation == QPageLayout::Landscape ? 2 : 1);
        setup().mnuPrint->trigger();

        const QString info = run(QStringLiteral("pdfinfo"), {print.file});
        EXPECT_TRUE(info.contains(QStringLiteral("Page size:       ") + c.pageSize)) << info.toStdString();
        constexpr int kDpi = 50;
        const QSize frame = longestDarkRuns(pageImage(print.file, 1, kDpi));
        EXPECT_NEAR(frame.width(), c.chartInches.width() * kDpi, 2) << c.paperCode;
        EXPECT_NEAR(frame.height(), c.chartInches.height() * kDpi, 2) << c.paperCode;
    }
}

TEST_F(SetupMenu, PrintPutsOnePagePerCopyWithTheHeaderAndAsksForSetupFirst)
{
    PdfPrintDialogs print;
    print.file = folder.file(QStringLiteral("chart.pdf"));
    // Nothing confirmed yet: Print asks first, and a cancel prints nothing.
    setup().mnuPrint->trigger();
    EXPECT_EQ(print.shown, 1);
    EXPECT_FALSE(QFile::exists(print.file));

    print.choose = [](QPrinter &printer) { printer.setCopyCount(2); };
    QTest::keyClick(window.get(), Qt::Key_Right, Qt::AltModifier);  // a cursor on the first sample
    ASSERT_FALSE(window->panelText(1).isEmpty());
    setup().mnuPrint->trigger();
    EXPECT_EQ(print.shown, 2);
    EXPECT_EQ(setup().printing().settings().copies, 2);
    EXPECT_TRUE(run(QStringLiteral("pdfinfo"), {print.file}).contains(QRegularExpression("Pages:\\s+2\\n")));
    // Runs of blanks read back as one. Each page starts with the header; the
    // chart under it shows the caption and its read-out too.
    const QString text = run(QStringLiteral("pdftotext"), {print.file, QStringLiteral("-")}).simplified();
    const QString header = "Tri-County Electric Location: Plant 2 download on 03-07-2010 " + window->panelText(1).simplified() +
                           " Voltage - Phase A 120.0 ";
    EXPECT_TRUE(text.startsWith(header)) << text.toStdString();
    EXPECT_EQ(text.count(header), 2) << text.toStdString();

    // Without a cursor, only the utility and the location head the chart.
    window->stpSV->setCursorTime(0);
    emit window->stpSV->ButtonEvent(2);
    setup().mnuPrint->trigger();
    EXPECT_EQ(print.shown, 2) << "the settings stay for the run";
    const QString plain = run(QStringLiteral("pdftotext"), {print.file, QStringLiteral("-")}).simplified();
    EXPECT_TRUE(plain.startsWith("Tri-County Electric Location: Plant 2 download on 03-07-2010 ")) << plain.toStdString();
    EXPECT_FALSE(plain.contains("Voltage - Phase A 120.0")) << plain.toStdString();
}

// Print Setup only chooses: the system's print dialog confirms with "OK",
// not with a "Print" that would print nothing.
TEST_F(SetupMenu, PrintSetupConfirmsWithOK)
{
    QString confirm;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        if (!dialog) return;
        poll.stop();
        if (auto *buttons = dialog->findChild<QDialogButtonBox *>())
            confirm = buttons->button(QDialogButtonBox::Ok)->text();
        dialog->reject();
    });
    poll.start(10);
    setup().mnuPrintSetup->trigger();
    EXPECT_EQ(confirm, "OK");
    EXPECT_EQ(setup().printing().settings().copies, 0) << "cancelled: nothing chosen";
}

// A picture is sized in pixels and comes without the printed header; a PDF
// page in inches or millimetres, under the header unless the user unticks it.
TEST_F(SetupMenu, SaveChartAsWritesPicturesInPixelsAndPagesInInchesOrMillimetres)
{
    QTest::keyClick(window.get(), Qt::Key_Right, Qt::AltModifier);  // a cursor on the first sample
    const QString cursorTime = window->panelText(1);
    ASSERT_FALSE(cursorTime.isEmpty());
    struct Case {
        const char *kind;
        const char *unit;  // nullptr: the one it starts with
        QSizeF size;
        bool header;
        const char *name;
        const char *saved;   // the file it saves
        const char *filter;  // the file dialog's
    };
    for (const Case &c : {Case{"PNG Image", nullptr, {1500, 900}, false, "chart", "chart.png", "PNG Image (*.png)"},
                          Case{"SVG Drawing", nullptr, {1200, 700}, false, "chart.svg", "chart.svg", "SVG Drawing (*.svg)"},
                          Case{"PDF Document", nullptr, {10, 6.25}, true, "chart.pdf", "chart.pdf", "PDF Document (*.pdf)"},
                          Case{"PDF Document", "millimetres", {279.4, 215.9}, true, "letter.png", "letter.png.pdf",
                               "PDF Document (*.pdf)"},
                          Case{"PDF Document", "inches", {8, 5}, false, "bare", "bare.pdf", "PDF Document (*.pdf)"}}) {
        SCOPED_TRACE(c.saved);
        setup().mnuSaveChart->trigger();
        auto *dialog = setup().findChild<frmExport *>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->cboKind->currentText(), "PNG Image");
        EXPECT_EQ(dialog->txtWidth->value(), window->stpSV->width()) << "the chart's size on the screen";
        EXPECT_EQ(dialog->cboUnit->currentText(), "pixels");
        EXPECT_FALSE(dialog->chkHeader->isChecked());
        dialog->cboKind->setCurrentText(QLatin1String(c.kind));
        const bool page = dialog->cboKind->currentText() == "PDF Document";
        EXPECT_EQ(dialog->chkHeader->isChecked(), page) << "the header comes with a page";
        EXPECT_EQ(dialog->cboUnit->currentText(), page ? "inches" : "pixels");
        if (page) {
            EXPECT_NEAR(dialog->txtWidth->value(), window->stpSV->width() / 96.0, 0.005);
        }
        if (c.unit) dialog->cboUnit->setCurrentText(QLatin1String(c.unit));
        dialog->txtWidth->setValue(c.size.width());
        dialog->txtHeight->setValue(c.size.height());
        dialog->chkHeader->setChecked(c.header);
        dialogs.expectFile(dialogs::FileKind::Save, folder.file(QLatin1String(c.name)));
        dialog->cmdSave->click();
        dialogs.verify();
        EXPECT_EQ(dialogs.fileRequests().last().filter, c.filter);
        EXPECT_TRUE(QTest::qWaitFor([&] { return setup().findChild<frmExport *>() == nullptr; }, 2000)) << "closes when saved";
        ASSERT_TRUE(QFile::exists(folder.file(QLatin1String(c.saved))));
    }
    EXPECT_EQ(QImage(folder.file(QStringLiteral("chart.png"))).size(), QSize(1500, 900));
    const QByteArray svg = contents(folder.file(QStringLiteral("chart.svg")));
    EXPECT_TRUE(svg.contains("viewBox=\"0 0 1200 700\"")) << svg.left(600).toStdString();
    EXPECT_TRUE(svg.contains("Voltage - Phase A"));
    EXPECT_FALSE(svg.contains("Tri-County Electric"));

    const QString letter = folder.file(QStringLiteral("letter.png.pdf"));
    EXPECT_TRUE(run(QStringLiteral("pdfinfo"), {folder.file(QStringLiteral("chart.pdf"))}).contains("Page size:       720 x 450 pts"));
    EXPECT_TRUE(run(QStringLiteral("pdfinfo"), {letter}).contains("Page size:       792 x 612 pts (letter)"));
    EXPECT_TRUE(run(QStringLiteral("pdfinfo"), {folder.file(QStringLiteral("bare.pdf"))}).contains("Page size:       576 x 360 pts"));
    // The header as Print puts it above the chart: the utility, the location,
    // the cursor's time and each track's caption with its read-out.
    const QString text = run(QStringLiteral("pdftotext"), {letter, QStringLiteral("-")}).simplified();
    EXPECT_TRUE(text.startsWith("Tri-County Electric Location: Plant 2 download on 03-07-2010 " + cursorTime.simplified() +
                                " Voltage - Phase A 120.0"))
        << text.toStdString();
    const QString bare = run(QStringLiteral("pdftotext"), {folder.file(QStringLiteral("bare.pdf")), QStringLiteral("-")});
    EXPECT_FALSE(bare.contains("Tri-County Electric")) << bare.toStdString();
    EXPECT_TRUE(bare.contains("Voltage - Phase A")) << bare.toStdString();
}

namespace {

// The rows of the tracks' frames in a picture, top to bottom: the rows
// across most of the picture in the frame's grey, one per line.
std::vector<int> frameRows(const QImage &image)
{
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        int grey = 0;
        for (int x = image.width() / 10; x < image.width() * 9 / 10; ++x) grey += image.pixelColor(x, y) == QColor(150, 150, 150);
        if (grey > image.width() * 7 / 10 && (rows.empty() || rows.back() != y - 1)) rows.push_back(y);
    }
    return rows;
}

}  // namespace

// Each caption sits on the line above its track, as on the screen: clear of
// the frames and of every trace, which stay inside them. A small picture
// widens the gaps the captions need.
TEST_F(SetupMenu, CaptionsSitAboveTheirTracksClearOfTheTracesAtAnySize)
{
    ChartFormat f;
    f.title = QStringLiteral("Feeder 4");
    f.stripCount = 3;
    f.strips[0] = {"Voltage", "A", 130, 100, 0.3};
    f.strips[1] = {"Current", "3", 50, 0, 0.62};
    f.strips[2] = {"kW", "3", 20, 0, 1};
    chartFormat = f;
    window->zSetTracks();
    window->cmdDay->click();
    for (const QSize size : {QSize(900, 500), QSize(2600, 1600), QSize(600, 260)}) {
        SCOPED_TRACE(size.width());
        setup().mnuSaveChart->trigger();
        auto *dialog = setup().findChild<frmExport *>();
        ASSERT_NE(dialog, nullptr);
        dialog->txtWidth->setValue(size.width());
        dialog->txtHeight->setValue(size.height());
        const QString path = folder.file(QStringLiteral("tracks %1.png").arg(size.width()));
        dialogs.expectFile(dialogs::FileKind::Save, path);
        dialog->cmdSave->click();
        const QImage image(path);
        ASSERT_EQ(image.size(), size);
        const std::vector<int> frames = frameRows(image);  // top and bottom of each track
        ASSERT_EQ(frames.size(), 6u);
        // Track 1 draws in red and track 2 in blue, captions and lines alike:
        // what of their colour lies outside their frame lies between it and
        // the track above, clear of both frames.
        for (const auto &[track, colour] : {std::pair{1, QColor(255, 0, 0)}, std::pair{2, QColor(0, 0, 255)}}) {
            const int above = frames[2 * track - 1];
            const int top = frames[2 * track];
            const int bottom = frames[2 * track + 1];
            int outside = 0;
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x) {
                    if (image.pixelColor(x, y) != colour || (y > top && y < bottom)) continue;
                    ++outside;
                    EXPECT_GT(y, above + 1) << "track " << track << " at " << x << ", " << y;
                    EXPECT_LT(y, top - 1) << "track " << track << " at " << x << ", " << y;
                }
            EXPECT_GT(outside, 0) << "the caption of track " << track;
        }
    }
}

// "Export CSV" stands beside "Build Excel" and is the main window's CSV command.
TEST_F(SetupMenu, ExportCsvBesideBuildExcelWritesTheLoadedDays)
{
    const QList<QAction *> items = setup().menuBar()->actions().first()->menu()->actions();
    ASSERT_TRUE(items.contains(setup().mnuTablular));
    EXPECT_EQ(items.value(items.indexOf(setup().mnuTablular) + 1), setup().mnuCSV);
    EXPECT_EQ(setup().mnuCSV->text().remove(QLatin1Char('&')), "Export CSV");

    const QString path = svdata + "plant.csv";
    dialogs.expectFile(dialogs::FileKind::Save, path).expectMessage("The loaded days were written to " + path + ".");
    setup().mnuCSV->trigger();
    dialogs.verify();
    EXPECT_EQ(dialogs.fileRequests().last().filter, "CSV Files (*.csv)");
    EXPECT_TRUE(contents(path).startsWith("Date Time,Voltage A\r\n2010-03-05 00:00,")) << contents(path).left(80).toStdString();
}

// Ctrl+C in the chart window, or "Copy Chart" in Setup's File menu, puts the
// chart on the clipboard as Save Chart As draws it at the chart's size with
// the header, and the statistics with it when they are shown.
TEST_F(SetupMenu, CopyChartPutsTheChartOnTheClipboardWithItsStatistics)
{
    QGuiApplication::clipboard()->clear();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_C, Qt::ControlModifier);
    const QImage plain = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(plain.size(), window->stpSV->size());

    setup().mnuSaveChart->trigger();
    auto *dialog = setup().findChild<frmExport *>();
    ASSERT_NE(dialog, nullptr);
    dialog->chkHeader->setChecked(true);
    const QString saved = folder.file(QStringLiteral("screen.png"));
    dialogs.expectFile(dialogs::FileKind::Save, saved);
    dialog->cmdSave->click();
    EXPECT_TRUE(QImage(saved).convertToFormat(QImage::Format_RGB32) == plain) << "the same drawing";

    window->cmdStats->click();
    setup().mnuCopyChart->trigger();
    const QImage statistics = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(statistics.size(), plain.size());
    // Only the notes differ, at the right end of the caption line.
    int differing = 0;
    int leftmost = plain.width();
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            if (plain.pixel(x, y) != statistics.pixel(x, y)) {
                ++differing;
                leftmost = std::min(leftmost, x);
            }
    EXPECT_GT(differing, 0);
    EXPECT_GT(leftmost, plain.width() / 2);
}
