// The setup window's File menu: "Build Excel", "Print" and "Print Setup"
// (through a print dialog that chooses a PDF file), and "Save Chart As".
// Printed and saved charts are read back with poppler's tools.

#include "reportwindow.h"
#include "reports/chartprint.h"
#include "reports/frmExport.h"
#include "strip/frmSetup.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QImage>
#include <QProcess>
#include <QPrintDialog>
#include <QPushButton>
#include <QSpinBox>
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
    // Runs of blanks read back as one.
    const QString text = run(QStringLiteral("pdftotext"), {print.file, QStringLiteral("-")}).simplified();
    for (const QString &line : {QStringLiteral("Tri-County Electric"), QStringLiteral("Location: Plant 2 download on 03-07-2010"),
                                window->panelText(1).simplified(), QStringLiteral("Voltage - Phase A 120.0")})
        EXPECT_EQ(text.count(line), 2) << line.toStdString() << "\n" << text.toStdString();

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

TEST_F(SetupMenu, SaveChartAsWritesPngSvgAndPdfAtTheChosenSize)
{
    const auto save = [&](const QString &name, int width, int height) {
        setup().mnuSaveChart->trigger();
        auto *dialog = setup().findChild<frmExport *>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->txtWidth->value(), window->stpSV->width());
        dialog->txtWidth->setValue(width);
        dialog->txtHeight->setValue(height);
        dialogs.expectFile(dialogs::FileKind::Save, folder.file(name));
        dialog->cmdSave->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return setup().findChild<frmExport *>() == nullptr; }, 2000)) << "closes when saved";
    };
    save(QStringLiteral("chart"), 1500, 900);
    const QImage png(folder.file(QStringLiteral("chart.png")));
    EXPECT_EQ(png.size(), QSize(1500, 900));

    save(QStringLiteral("chart.svg"), 1200, 700);
    const QByteArray svg = contents(folder.file(QStringLiteral("chart.svg")));
    EXPECT_TRUE(svg.contains("viewBox=\"0 0 1200 700\"")) << svg.left(600).toStdString();
    EXPECT_TRUE(svg.contains("Voltage - Phase A"));

    save(QStringLiteral("chart.pdf"), 960, 600);
    EXPECT_TRUE(run(QStringLiteral("pdfinfo"), {folder.file(QStringLiteral("chart.pdf"))}).contains("Page size:       720 x 450 pts"));
}

TEST_F(SetupMenu, CaptionsSitInsideTheirTrackFramesAtAnySize)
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
    StripChart &chart = *window->stpSV;
    for (const QSize size : {QSize(900, 500), QSize(2600, 1600)}) {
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
        // Track 1 draws in red and track 2 in blue, captions and lines alike:
        // nothing of their colour above their frame's top.
        const double plotTop = chart.PlotTop() * size.height();
        const double plotHeight = (chart.PlotBottom() - chart.PlotTop()) * size.height();
        for (const auto &[track, colour] : {std::pair{1, QColor(255, 0, 0)}, std::pair{2, QColor(0, 0, 255)}}) {
            chart.setCurrentTrack(track);
            const int frameTop = static_cast<int>(plotTop + chart.TrackTop() * plotHeight);
            int topmost = size.height();
            for (int y = 0; y < size.height() && topmost == size.height(); ++y)
                for (int x = 0; x < size.width(); ++x)
                    if (image.pixelColor(x, y) == colour) {
                        topmost = y;
                        break;
                    }
            EXPECT_GT(topmost, frameTop) << "track " << track << " at " << size.width() << " pixels";
            EXPECT_LT(topmost, frameTop + 40) << "its caption is at the top of the track";
        }
    }
}
