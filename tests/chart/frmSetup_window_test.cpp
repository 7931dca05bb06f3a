// The setup window on a started chart program: showing the format, the
// viewing and editing states, the phase rule, applying to the chart, format
// files, closing and the program's end, and combos wide enough for their items.

#include "chartmodulefixture.h"
#include "downloadfixture.h"
#include "recordinglauncher.h"
#include "scripteddialogs.h"
#include "settingsstore.h"
#include "shownhelp.h"
#include "strip/frmSVStrip.h"
#include "strip/frmSetup.h"
#include "strip/stripchart.h"
#include "strip/stripgeometry.h"
#include "testfolder.h"
#include "trend/modSVChart.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace modSVChart;

namespace {

class SetupWindow : public ChartModuleTest {
protected:
    void SetUp() override
    {
        ChartModuleTest::SetUp();
        settings::write("Data", "Path", data);
        downloadfixture::Download plant;
        plant.svdata = data + "svdata/";
        ASSERT_TRUE(downloadfixture::write(plant));
        ASSERT_TRUE(zSaveFormat(data + "SCFormat.fmt", format()));

        window = std::make_unique<frmSVStrip>();
        ASSERT_TRUE(window->zStartUp(QString()));
        setup = window->setupWindow();
        ASSERT_NE(setup, nullptr);
        ASSERT_FALSE(setup->isVisible());
        QTest::mouseClick(window->cmdSetup, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(setup));
    }
    // The format the program starts with.
    virtual ChartFormat format() const
    {
        ChartFormat f;
        f.title = "Feeder 4";
        f.stripCount = 3;
        f.strips[0] = {"Voltage", "A", 130, 100, 0.3};
        f.strips[1] = {"V Ph-Ph", "BC", 230, 190, 0.62};
        f.strips[2] = {"Current", "N", 50, 0, 1.02};
        return f;
    }
    void click(QPushButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
    double position(int track) const
    {
        window->stpSV->setCurrentTrack(track);
        return strip::fHandleCentre(window->stpSV->TrackBottom(), window->stpSV->HandleHeight());
    }
    bool editable() const
    {
        return setup->txtTitle->isEnabled() && setup->cboStrips->isEnabled() && setup->cboParm[5]->isEnabled() &&
               setup->cboPhase[5]->isEnabled() && setup->txtMax[5]->isEnabled() && setup->txtMin[5]->isEnabled();
    }

    TestFolder folder;
    QString data = folder.file("data") + "/";
    ScriptedDialogs dialogs;
    std::unique_ptr<frmSVStrip> window;
    frmSetup *setup = nullptr;
};

}  // namespace

TEST_F(SetupWindow, ShowsTheFormatAndStoresEditsOnlyWithOK)
{
    EXPECT_EQ(setup->windowTitle(), "Dezezerezi Setup");
    EXPECT_EQ(setup->txtTitle->text(), "Feeder 4");
    EXPECT_EQ(setup->cboStrips->currentText(), "3");
    const char *parms[] = {"Voltage", "V Ph-Ph", "Current"};
    const char *phases[] = {"A", "BC", "N"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(setup->cboParm[i]->currentText(), parms[i]);
        EXPECT_EQ(setup->cboPhase[i]->currentText(), phases[i]);
    }
    EXPECT_EQ(setup->txtMax[1]->text(), "230");
    EXPECT_EQ(setup->txtMin[1]->text(), "190");
    for (int i = 0; i < kMaxStrips; ++i) {
        EXPECT_EQ(setup->cboParm[i]->isVisibleTo(setup), i < 3) << i;
        EXPECT_EQ(setup->txtMin[i]->isVisibleTo(setup), i < 3) << i;
        EXPECT_EQ(setup->lblStrip[i]->buddy(), setup->cboParm[i]);
    }
    EXPECT_EQ(setup->cboParm[0]->count(), 11);
    EXPECT_EQ(setup->cboPhase[2]->count(), 5);  // "3", "A", "B", "C", "N"

    // Viewing.
    EXPECT_FALSE(editable());
    EXPECT_TRUE(setup->cmdFormatEdit->isEnabled());
    EXPECT_FALSE(setup->cmdFormatOK->isEnabled());
    EXPECT_FALSE(setup->cmdFormatCancel->isEnabled());
    EXPECT_FALSE(setup->cmdSet->isEnabled());
    EXPECT_FALSE(setup->mnuSave->isEnabled());
    EXPECT_FALSE(setup->changed);

    // Editing: OK only once something changed.
    click(setup->cmdFormatEdit);
    EXPECT_TRUE(editable());
    EXPECT_FALSE(setup->cmdFormatEdit->isEnabled());
    EXPECT_FALSE(setup->cmdFormatOK->isEnabled());
    EXPECT_TRUE(setup->cmdFormatCancel->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), setup->cmdDummy);
    setup->cboParm[2]->setCurrentText("Voltage");  // "N" has no match: "3"
    EXPECT_EQ(setup->cboPhase[2]->currentText(), "3");
    EXPECT_TRUE(setup->cmdFormatOK->isEnabled());
    setup->cboParm[1]->setCurrentText("Max Ph-Ph");  // "BC" stays
    EXPECT_EQ(setup->cboPhase[1]->currentText(), "BC");
    setup->txtMax[0]->setText("140 V");
    setup->txtMin[0]->setText("low");
    setup->txtTitle->setText("Feeder 4, edited");
    EXPECT_EQ(chartFormat.title, "Feeder 4");  // nothing stored yet

    click(setup->cmdFormatOK);
    EXPECT_FALSE(editable());
    EXPECT_FALSE(setup->cmdFormatOK->isEnabled());
    EXPECT_TRUE(setup->cmdSet->isEnabled());
    EXPECT_EQ(chartFormat.title, "Feeder 4, edited");
    EXPECT_EQ(chartFormat.strips[0].maximum, 140);
    EXPECT_EQ(chartFormat.strips[0].minimum, 0);
    EXPECT_EQ(chartFormat.strips[1].parameter, "Max Ph-Ph");
    EXPECT_EQ(chartFormat.strips[1].phase, "BC");
    EXPECT_EQ(chartFormat.strips[2].parameter, "Voltage");
    EXPECT_EQ(chartFormat.strips[2].phase, "3");
    EXPECT_EQ(chartFormat.strips[0].position, 0.3);
    EXPECT_NE(window->windowTitle(), "Dezezerezi  --  Format:  Feeder 4, edited");  // not applied yet

    // Applying keeps the track places when the strip count is unchanged.
    const double before[] = {position(0), position(1)};
    click(setup->cmdSet);
    EXPECT_EQ(window->windowTitle(), "Dezezerezi  --  Format:  Feeder 4, edited");
    window->stpSV->setCurrentTrack(0);
    EXPECT_EQ(window->stpSV->ScaleMax(), 140);
    EXPECT_DOUBLE_EQ(position(0), before[0]);
    EXPECT_DOUBLE_EQ(position(1), before[1]);
    EXPECT_FALSE(setup->cmdSet->isEnabled());
    EXPECT_FALSE(setup->changed);

    // Cancel brings the stored format back.
    click(setup->cmdFormatEdit);
    setup->txtTitle->setText("Discarded");
    setup->cboStrips->setCurrentText("5");
    click(setup->cmdFormatCancel);
    EXPECT_FALSE(editable());
    EXPECT_EQ(setup->txtTitle->text(), "Feeder 4, edited");
    EXPECT_EQ(setup->cboStrips->currentText(), "3");
    EXPECT_FALSE(setup->cboParm[3]->isVisibleTo(setup));
    EXPECT_EQ(chartFormat.stripCount, 3);
}

TEST_F(SetupWindow, ANewStripCountSpreadsTheTracksEvenly)
{
    click(setup->cmdFormatEdit);
    setup->cboStrips->setCurrentText("4");
    EXPECT_TRUE(setup->cboParm[3]->isVisibleTo(setup));
    setup->cboParm[3]->setCurrentText("kW");
    click(setup->cmdFormatOK);
    click(setup->cmdSet);
    StripChart *chart = window->stpSV;
    ASSERT_EQ(chart->TrackCount(), 4);
    const double h = chart->HandleHeight();
    const double track = (1 - 3 * h) / 4;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(chartFormat.strips[i].position, (i + 1) * track + (i + 0.5) * h, 1e-12) << i;
    EXPECT_EQ(setup->shownStripCount, 4);
    chart->setCurrentLabel(3);
    EXPECT_EQ(chart->LabelCaption(), "kW - Total");
}

// A scale the chart cannot draw is refused at "OK", with the reason, and
// the window stays in editing with the Max of that strip to correct.
TEST_F(SetupWindow, ScalesThatCannotBeDrawnAreRefused)
{
    click(setup->cmdFormatEdit);
    const struct {
        const char *max, *min, *message;
    } refused[] = {
        {"100", "100", "Strip 2: Max (100) must be above Min (100)."},
        {"90", "100", "Strip 2: Max (90) must be above Min (100)."},
        {"1E+17", "99999999999999984", "Strip 2: Max and Min are too close together to draw."},
        {"1e308", "-1e308", "Strip 2: Max and Min are too far apart to draw."},
        {"1e999", "0", "Strip 2: Max and Min must be numbers the chart can draw."},
    };
    for (const auto &c : refused) {
        setup->txtMax[1]->setText(c.max);
        setup->txtMin[1]->setText(c.min);
        dialogs.expectMessage(c.message);
        click(setup->cmdFormatOK);
        dialogs.verify();
        EXPECT_EQ(dialogs.messages().last().icon, dialogs::Icon::Warning);
        EXPECT_TRUE(editable()) << c.max;
        EXPECT_EQ(QApplication::focusWidget(), setup->txtMax[1]) << c.max;
        EXPECT_EQ(chartFormat.strips[1].maximum, 230) << c.max;
    }
    // Rows not in use are not checked.
    setup->txtMax[1]->setText("230");
    setup->txtMin[1]->setText("190");
    setup->txtMax[4]->setText("5");
    setup->txtMin[4]->setText("5");
    click(setup->cmdFormatOK);
    EXPECT_FALSE(editable());
}

// A new strip starts as a parameter on its designed scale, and follows the
// designed scale of the parameter chosen until the user sets bounds.
TEST_F(SetupWindow, NewStripsStartOnTheDesignedScale)
{
    click(setup->cmdFormatEdit);
    setup->cboStrips->setCurrentText("4");
    EXPECT_EQ(setup->cboParm[3]->currentText(), "Voltage");
    EXPECT_EQ(setup->txtMax[3]->text(), "300");
    EXPECT_EQ(setup->txtMin[3]->text(), "0");
    setup->cboParm[3]->setCurrentText("kW");
    EXPECT_EQ(setup->txtMax[3]->text(), "100");
    EXPECT_EQ(setup->txtMin[3]->text(), "-100");
    setup->txtMax[3]->setText("40");
    setup->cboParm[3]->setCurrentText("kVA");
    EXPECT_EQ(setup->txtMax[3]->text(), "40");
    EXPECT_EQ(setup->txtMin[3]->text(), "-100");
    // A strip of the format keeps its bounds when its parameter changes.
    setup->cboParm[0]->setCurrentText("Current");
    EXPECT_EQ(setup->txtMax[0]->text(), "130");
    click(setup->cmdFormatOK);
    EXPECT_EQ(chartFormat.stripCount, 4);
    EXPECT_EQ(chartFormat.strips[3].parameter, "kVA");
    EXPECT_EQ(chartFormat.strips[3].maximum, 40);
    EXPECT_EQ(chartFormat.strips[3].minimum, -100);
}

// An opened format file with a scale the chart cannot draw gets the
// designed scale of that strip's parameter, and the user is told.
TEST_F(SetupWindow, AnOpenedFileWithAnUndrawableScaleGetsTheDesignedScale)
{
    const QString path = folder.file("extreme.fmt");
    ASSERT_TRUE(conv::writeTextFile(path, {"Extreme", " 2 ", "\"kW\",\"3\",1E+17,99999999999999984,0.5",
                                           "\"Voltage\",\"A\",130,100,1"}));
    dialogs.expectFile(dialogs::FileKind::Open, path);
    dialogs.expectMessage("Strip 1 had a scale the chart cannot draw; it now has the scale of kW: -100 to 100.");
    setup->mnuOpen->trigger();
    dialogs.verify();
    EXPECT_EQ(setup->txtMax[0]->text(), "100");
    EXPECT_EQ(setup->txtMin[0]->text(), "-100");
    EXPECT_EQ(setup->txtMax[1]->text(), "130");
}

TEST_F(SetupWindow, FormatFilesOpenedSavedAndSavedAs)
{
    ChartFormat other;
    other.title = "Other";
    other.stripCount = 2;
    other.strips[0] = {"kVA", "3", 90, 0, 0.5};
    other.strips[1] = {"Min V", "C", 125, 110, 1.0};
    const QString otherPath = folder.file("other.fmt");
    ASSERT_TRUE(zSaveFormat(otherPath, other));

    dialogs.expectFile(dialogs::FileKind::Open, QString());  // cancelled: nothing happens
    setup->mnuOpen->trigger();
    EXPECT_FALSE(setup->mnuSave->isEnabled());
    EXPECT_FALSE(setup->cmdSet->isEnabled());

    dialogs.expectFile(dialogs::FileKind::Open, otherPath);
    setup->mnuOpen->trigger();
    const dialogs::FileRequest &request = dialogs.fileRequests().last();
    EXPECT_EQ(request.filter, "All Files (*.*);;Format Files(*.fmt)");
    EXPECT_EQ(request.selectedFilter, "Format Files(*.fmt)");
    EXPECT_EQ(chartFormat.title, "Other");
    EXPECT_EQ(setup->txtTitle->text(), "Other");
    EXPECT_EQ(setup->cboStrips->currentText(), "2");
    EXPECT_EQ(setup->cboPhase[1]->currentText(), "C");
    EXPECT_EQ(setup->formatPath, otherPath);
    EXPECT_TRUE(setup->mnuSave->isEnabled());
    EXPECT_TRUE(setup->cmdSet->isEnabled());

    // A file that does not read leaves the fields and still becomes the one "Save" writes.
    const QString broken = folder.file("broken.fmt");
    ASSERT_TRUE(conv::writeTextFile(broken, {"Broken", " 9 "}));
    dialogs.expectFile(dialogs::FileKind::Open, broken);
    setup->mnuOpen->trigger();
    EXPECT_EQ(setup->txtTitle->text(), "Other");
    EXPECT_EQ(setup->formatPath, broken);
    setup->mnuSave->trigger();
    ChartFormat read;
    ASSERT_TRUE(fLoadFormat(broken, read));
    EXPECT_EQ(read.title, "Broken");  // what the failed read left in the format
    EXPECT_EQ(read.stripCount, 2);

    // "Save As" with changes not on the chart asks first.
    ASSERT_TRUE(setup->changed);
    const QString question = "Setup changes are not reflected on chart\nIs this Setup OK?";
    dialogs.expectMessage(question, dialogs::Answer::No);
    setup->mnuSaveAs->trigger();
    dialogs.verify();
    EXPECT_EQ(dialogs.messages().last().title, "Save Format");
    const QString copy = folder.file("copy.fmt");
    dialogs.expectMessage(question, dialogs::Answer::Yes);
    dialogs.expectFile(dialogs::FileKind::Save, copy);
    setup->mnuSaveAs->trigger();
    dialogs.verify();
    EXPECT_EQ(window->windowTitle(), "Dezezerezi  --  Format:  Broken");
    EXPECT_EQ(window->stpSV->TrackCount(), 2);
    EXPECT_EQ(setup->formatPath, broken);
    ASSERT_TRUE(fLoadFormat(copy, read));
    EXPECT_EQ(read.strips[0].parameter, "kVA");
}

TEST_F(SetupWindow, ClosingHidesAndAppliesTheProgramsEndSavesTheFormat)
{
    click(setup->cmdFormatEdit);
    setup->txtTitle->setText("Applied on close");
    click(setup->cmdFormatOK);
    setup->close();
    EXPECT_FALSE(setup->isVisible());
    EXPECT_EQ(window->setupWindow(), setup);
    EXPECT_EQ(window->windowTitle(), "Dezezerezi  --  Format:  Applied on close");

    RecordingLauncher launcher;
    setup->mnuHelp->trigger();
    EXPECT_EQ(shownGuide(), QCoreApplication::applicationDirPath() + "/Dezezerezi.html");
    EXPECT_TRUE(launcher.documents.isEmpty());
    closeHelpWindows();
    ASSERT_TRUE(conv::writeTextFile(data + "Dezezerezi.hlp", {"help"}));
    setup->mnuHelp->trigger();
    EXPECT_EQ(launcher.documents.last(), data + "Dezezerezi.hlp");

    window->close();
    ChartFormat saved;
    ASSERT_TRUE(fLoadFormat(data + "SCFormat.fmt", saved));
    EXPECT_EQ(saved.title, "Applied on close");
    EXPECT_EQ(saved.strips[2].parameter, "Current");
    EXPECT_EQ(saved.strips[2].phase, "N");
}

// "Fit" sets the Max and Min of the strip whose fields had the focus last to
// tidy bounds around its loaded data (phase A swings from 117 to 123 V, the
// phase-to-phase BC from 204.4 to 214.8 V), only while editing, by the
// mouse or by its mnemonic.
TEST_F(SetupWindow, FitSetsTheCurrentStripsScaleFromTheLoadedData)
{
    EXPECT_FALSE(setup->cmdFit->isEnabled());
    QAccessibleInterface *fit = QAccessible::queryAccessibleInterface(setup->cmdFit);
    ASSERT_NE(fit, nullptr);
    EXPECT_EQ(fit->text(QAccessible::Name), "Fit");

    click(setup->cmdFormatEdit);
    EXPECT_TRUE(setup->cmdFit->isEnabled());
    setup->txtMin[0]->setFocus();
    click(setup->cmdFit);
    EXPECT_EQ(setup->txtMax[0]->text(), "124");
    EXPECT_EQ(setup->txtMin[0]->text(), "116");
    EXPECT_EQ(QApplication::focusWidget(), setup->txtMax[0]) << "the fitted row shows";

    setup->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(setup));
    setup->txtMax[1]->setFocus();
    QTest::keyClick(setup, Qt::Key_I, Qt::AltModifier);
    // A mnemonic clicks the button as a mouse does, a moment later.
    EXPECT_TRUE(QTest::qWaitFor([&] { return setup->txtMax[1]->text() == "215"; }, 2000)) << setup->txtMax[1]->text().toStdString();
    EXPECT_EQ(setup->txtMin[1]->text(), "200");
    EXPECT_EQ(setup->txtMax[0]->text(), "124") << "the other rows stay";

    click(setup->cmdFormatOK);
    EXPECT_FALSE(setup->cmdFit->isEnabled());
    click(setup->cmdSet);
    window->stpSV->setCurrentTrack(0);
    EXPECT_EQ(window->stpSV->ScaleMax(), 124);
    EXPECT_EQ(window->stpSV->ScaleMin(), 116);

    // Nothing recorded: said, and the bounds stay.
    recordedSamples.reset();
    click(setup->cmdFormatEdit);
    setup->txtMax[0]->setFocus();
    dialogs.expectMessage("Strip 1 has no loaded data to fit its scale to.");
    click(setup->cmdFit);
    EXPECT_EQ(setup->txtMax[0]->text(), "124");
}

TEST_F(SetupWindow, WorksFromTheKeyboard)
{
    setup->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(setup));
    click(setup->cmdFormatEdit);
    QTest::keyClick(setup, Qt::Key_T, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), setup->txtTitle);
    QTest::keyClick(setup, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), setup->cboStrips);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), setup->cboParm[0]);
}

namespace {

// A style that makes a combo no wider than its widest item needs: the
// field, a pixel either side of the text, and what lies around the field.
class TightComboStyle : public QProxyStyle {
public:
    TightComboStyle() : QProxyStyle(QStringLiteral("Fusion")) {}
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size, const QWidget *widget) const override
    {
        const QSize roomy = QProxyStyle::sizeFromContents(type, option, size, widget);
        const auto *combo = qstyleoption_cast<const QStyleOptionComboBox *>(option);
        if (type != CT_ComboBox || !combo) return roomy;
        QStyleOptionComboBox wide = *combo;
        wide.rect = QRect(0, 0, 1000, roomy.height());
        const int around = 1000 - subControlRect(CC_ComboBox, &wide, SC_ComboBoxEditField, widget).width();
        return {size.width() + 2 + around, roomy.height()};
    }
};

struct Style {
    const char *name;
    QStyle *(*make)();
};
void PrintTo(const Style &style, std::ostream *out) { *out << style.name; }

// Strips whose phases are single letters when the window first shows, under
// each style the program may meet: Fusion, Windows (little room beside the
// text) and one that gives a combo no room to spare.
class SetupWindowOfPhases : public SetupWindow, public ::testing::WithParamInterface<Style> {
protected:
    void SetUp() override
    {
        m_style = QApplication::style()->name();
        QApplication::setStyle(GetParam().make());
        SetupWindow::SetUp();
    }
    void TearDown() override { QApplication::setStyle(m_style); }
    ChartFormat format() const override
    {
        ChartFormat f;
        f.title = "Phases";
        f.stripCount = 2;
        f.strips[0] = {"Voltage", "A", 130, 100, 0.5};
        f.strips[1] = {"Current", "3", 50, 0, 1.02};
        return f;
    }

private:
    QString m_style;
};

// The text a combo shows lies inside its field, a pixel clear of either side
// as the style draws it, at the least width a layout may give the combo.
bool showsWhole(const QComboBox *combo, const QString &text)
{
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.currentText = text;
    // A layout keeps a set minimum width, else the one the combo hints at.
    const int least = combo->minimumWidth() > 0 ? combo->minimumWidth() : combo->minimumSizeHint().width();
    option.rect.setWidth(std::min(combo->width(), least));
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    return combo->fontMetrics().horizontalAdvance(text) <= field.width() - 2;
}

}  // namespace

// Every combo shows each item it may list whole, however narrow the window:
// a phase list first shown with "A" to "C" still shows "AB" as "AB" after a
// change of parameter.
TEST_P(SetupWindowOfPhases, EveryComboShowsEachOfItsItemsWhole)
{
    click(setup->cmdFormatEdit);
    setup->cboStrips->setCurrentIndex(setup->cboStrips->count() - 1);
    QApplication::processEvents();
    for (int n = 0; n < setup->cboStrips->count(); ++n)
        EXPECT_TRUE(showsWhole(setup->cboStrips, setup->cboStrips->itemText(n))) << setup->cboStrips->itemText(n).toStdString();
    for (int i = 0; i < kMaxStrips; ++i) {
        ASSERT_TRUE(setup->cboPhase[i]->isVisible());
        for (int p = 0; p < setup->cboParm[i]->count(); ++p) {
            const QString parameter = setup->cboParm[i]->itemText(p);
            EXPECT_TRUE(showsWhole(setup->cboParm[i], parameter)) << i << " " << parameter.toStdString();
            setup->cboParm[i]->setCurrentIndex(p);
            QApplication::processEvents();
            for (int k = 0; k < setup->cboPhase[i]->count(); ++k)
                EXPECT_TRUE(showsWhole(setup->cboPhase[i], setup->cboPhase[i]->itemText(k)))
                    << "row " << i << " " << parameter.toStdString() << " " << setup->cboPhase[i]->itemText(k).toStdString();
        }
    }
    const auto combos = setup->findChildren<QComboBox *>();
    EXPECT_EQ(combos.size(), 1 + 2 * kMaxStrips) << "every combo of the window is checked above";
}

INSTANTIATE_TEST_SUITE_P(Styles, SetupWindowOfPhases,
                         ::testing::Values(Style{"Fusion", [] { return QStyleFactory::create(QStringLiteral("Fusion")); }},
                                           Style{"Windows", [] { return QStyleFactory::create(QStringLiteral("Windows")); }},
                                           Style{"Tight", []() -> QStyle * { return new TightComboStyle; }}),
                         [](const ::testing::TestParamInfo<Style> &info) { return std::string(info.param.name); });
