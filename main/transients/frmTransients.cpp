/*
 * TransientPicture keeps its own copy of the capture, its span and the cycle under the pointer; it
 * turns wheel, keys and drags into new spans through cycleview and paints through zDrawTransient.
 * frmTransients reads a capture with readTransientFile, fills the header labels, hands the capture
 * to the picture and shows the RMS of whatever cycle the picture reports through cursorMoved.
 * Export is enabled only once a capture has loaded, because it writes from the form's copy and
 * path.
 */
#include "transients/frmTransients.h"

#include "dialogs.h"
#include "link/ComHandler.h"
#include "transients/comtrade.h"
#include "transients/transientdrawing.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace transients {

namespace {
// Each wheel notch or +/- press scales the span's count by 1.5 or by 1/1.5, so two presses of +
// take 90 cycles to 40.
constexpr double kZoomStep = 1.5;
}

TransientPicture::TransientPicture(QWidget *parent) : QWidget(parent)
{
    // Strong focus lets both a click and Tab give the plot its keys. Mouse tracking delivers moves
    // without a button, so the cursor cycle follows the pointer.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setMinimumSize(480, 360);
}

void TransientPicture::setCapture(const TransientFile &capture)
{
    m_capture = capture;
    // The old cursor cycle may not exist in the new capture, so it is cleared before the whole
    // span is set.
    m_cursor = -1;
    zSetSpan(wholeSpan(cycles()));
}

void TransientPicture::zSetSpan(const CycleSpan &span)
{
    m_span = span;
    update();
}

void TransientPicture::zZoom(double factor)
{
    // Keys zoom about the middle of the cursor's cycle while the pointer is over the capture, and
    // otherwise about the middle of the span.
    const double anchor = m_cursor >= 0 ? m_cursor + 0.5 : m_span.first + m_span.count / 2;
    zSetSpan(zoomed(m_span, factor, anchor, cycles()));
}

void TransientPicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    zDrawTransient(p, QRectF(rect()), m_capture, m_span, m_cursor);
}

void TransientPicture::wheelEvent(QWheelEvent *event)
{
    const int cycle = cycleAt(m_span, event->position().x(), width(), cycles());
    // The anchor is the fractional cycle under the pointer, so that point keeps its place; cycleAt
    // only tells whether the pointer is over the capture.
    const double anchor = cycle >= 0 ? m_span.first + event->position().x() / width() * m_span.count
                                     : m_span.first + m_span.count / 2;
    zSetSpan(zoomed(m_span, event->angleDelta().y() > 0 ? 1 / kZoomStep : kZoomStep, anchor, cycles()));
}

void TransientPicture::keyPressEvent(QKeyEvent *event)
{
    // A pan step is a tenth of the shown span but at least one cycle: with 50 cycles shown it
    // moves 5, with 4 shown it moves 1.
    const double step = std::max(1.0, m_span.count / 10);
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: zZoom(1 / kZoomStep); break;
    case Qt::Key_Minus: zZoom(kZoomStep); break;
    case Qt::Key_Left: zSetSpan(panned(m_span, -step, cycles())); break;
    case Qt::Key_Right: zSetSpan(panned(m_span, step, cycles())); break;
    case Qt::Key_Home: zSetSpan(wholeSpan(cycles())); break;
    // Other keys go to QWidget, so Tab and the rest keep working.
    default: QWidget::keyPressEvent(event); return;
    }
}

void TransientPicture::mousePressEvent(QMouseEvent *event)
{
    m_dragX = event->position().x();
    // Clicking takes focus, so the arrow keys and +/- then reach the plot.
    setFocus(Qt::MouseFocusReason);
}

void TransientPicture::mouseMoveEvent(QMouseEvent *event)
{
    const double x = event->position().x();
    if (event->buttons() & Qt::LeftButton && m_dragX >= 0 && width() > 0) {
        // Pixels dragged become cycles at count/width. Dragging right by a tenth of the width
        // moves the span left by a tenth of its count.
        m_span = panned(m_span, (m_dragX - x) / width() * m_span.count, cycles());
        m_dragX = x;
    }
    const int cycle = cycleAt(m_span, x, width(), cycles());
    // The signal goes out only when the cycle changes, and gives -1 when the pointer leaves the
    // capture; the repaint below follows every move.
    if (cycle != m_cursor) {
        m_cursor = cycle;
        emit cursorMoved(cycle);
    }
    update();
}

}  // namespace transients

using namespace transients;

namespace {
const QString kTitle = QStringLiteral("Transient Viewer");
}

frmTransients::frmTransients(const ComHandler::Link &link, QWidget *parent) : SubWindowForm(parent), m_link(link)
{
    setWindowTitle(kTitle);
    cmdOpen = new QPushButton(QStringLiteral("&Open..."), this);
    cmdComtrade = new QPushButton(QStringLiteral("Export &COMTRADE"), this);
    cmdExit = new QPushButton(QStringLiteral("E&xit"), this);
    cmdComtrade->setEnabled(false);
    auto value = [this] {
        auto *l = new QLabel(this);
        // The value labels take keyboard focus and selection, so the header can be reached and
        // copied without a mouse.
        l->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
        l->setFocusPolicy(Qt::TabFocus);
        return l;
    };
    lblLocation = value();
    lblDate = value();
    lblService = value();
    lblRange = value();
    lblCTRatio = value();
    lblCycle = value();
    picWaves = new TransientPicture(this);
    lblWaves = new QLabel(QStringLiteral("&Waveforms (wheel or +/- to zoom, drag or arrow keys to pan, Home for all):"), this);
    lblWaves->setBuddy(picWaves);
    picWaves->setAccessibleDescription(QStringLiteral("Voltage and current of phases A, B and C by cycle"));

    auto *facts = new QFormLayout;
    auto caption = [this, facts](const QString &text, QLabel *shown) {
        auto *l = new QLabel(text, this);
        // The buddy makes each caption's mnemonic move focus to its value.
        l->setBuddy(shown);
        facts->addRow(l, shown);
    };
    caption(QStringLiteral("&Location:"), lblLocation);
    caption(QStringLiteral("&Date:"), lblDate);
    caption(QStringLiteral("&Service:"), lblService);
    caption(QStringLiteral("&Range:"), lblRange);
    caption(QStringLiteral("CT R&atio:"), lblCTRatio);
    caption(QStringLiteral("C&ycle:"), lblCycle);

    auto *commands = new QHBoxLayout;
    commands->addWidget(cmdOpen);
    commands->addWidget(cmdComtrade);
    commands->addStretch();
    commands->addWidget(cmdExit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(commands);
    layout->addLayout(facts);
    layout->addWidget(lblWaves);
    layout->addWidget(picWaves, 1);

    connect(cmdOpen, &QPushButton::clicked, this, &frmTransients::cmdOpen_Click);
    connect(cmdComtrade, &QPushButton::clicked, this, &frmTransients::cmdComtrade_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmTransients::zCloseWindow);
    connect(picWaves, &TransientPicture::cursorMoved, this, &frmTransients::zShowCycle);
}

frmTransients *frmTransients::zOpen(const ComHandler::Link &link, QWidget *within)
{
    QMdiArea *area = nullptr;
    // Walks up from `within` to the first QMdiArea among its ancestors.
    for (QWidget *w = within; w && !area; w = w->parentWidget()) area = qobject_cast<QMdiArea *>(w);
    if (area)
        for (QMdiSubWindow *frame : area->subWindowList())
            if (auto *open = qobject_cast<frmTransients *>(frame->widget())) {
                area->setActiveSubWindow(frame);
                open->cmdOpen_Click();
                // An existing viewer is reused, so an area holds only one, and it asks for another
                // capture.
                return open;
            }
    auto *form = new frmTransients(link);
    if (area) {
        QMdiSubWindow *frame = area->addSubWindow(form);
        frame->resize(900, 680);
        frame->show();
    } else {
        // Without an area, the form is a top-level window that is freed when closed.
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
    }
    form->cmdOpen_Click();
    return form;
}

void frmTransients::cmdOpen_Click()
{
    const QString path = dialogs::chooseFile(
        this, {dialogs::FileKind::Open, QStringLiteral("Open Transient Capture"), ComHandler::gSvDataPath,
               QStringLiteral("Transient Captures (*.csv)")});
    // A cancelled dialog leaves the shown capture as it was.
    if (!path.isEmpty()) zLoad(path);
}

bool frmTransients::zLoad(const QString &path)
{
    QString problem;
    const auto capture = readTransientFile(path, &problem);
    if (!capture) {
        // On failure nothing is replaced: the previous capture, labels and export state stay as
        // they were.
        dialogs::inform(this, QStringLiteral("The capture \"%1\" cannot be shown: %2.").arg(QFileInfo(path).fileName(), problem),
                        kTitle, dialogs::Icon::Warning);
        return false;
    }
    m_capture = *capture;
    m_path = path;
    setWindowTitle(kTitle + QStringLiteral(" - ") + QFileInfo(path).fileName());
    lblLocation->setText(m_capture.location);
    lblDate->setText(m_capture.start.toString(QStringLiteral("MM-dd-yyyy HH:mm:ss")));
    lblService->setText(m_capture.service);
    lblRange->setText(QStringLiteral("0-%1 Amps").arg(m_capture.currentRange));
    lblCTRatio->setText(QStringLiteral("%1:1").arg(m_capture.ctRatio));
    picWaves->setCapture(m_capture);
    // Passing -1 puts the cycle count in the cycle label until the pointer is over a cycle.
    zShowCycle(-1);
    cmdComtrade->setEnabled(true);
    return true;
}

void frmTransients::zShowCycle(int cycle)
{
    if (cycle < 0 || cycle >= m_capture.cycles.size()) {
        lblCycle->setText(QStringLiteral("%1 cycles").arg(m_capture.cycles.size()));
        return;
    }
    const auto &rms = m_capture.cycles[cycle].rms;
    // The rms array holds voltage and then current for A, B and C in turn, in the file's column
    // order, each shown with one decimal.
    lblCycle->setText(QStringLiteral("%1   A %2 V %3 A   B %4 V %5 A   C %6 V %7 A")
                          .arg(cycle)
                          .arg(rms[0], 0, 'f', 1).arg(rms[1], 0, 'f', 1)
                          .arg(rms[2], 0, 'f', 1).arg(rms[3], 0, 'f', 1)
                          .arg(rms[4], 0, 'f', 1).arg(rms[5], 0, 'f', 1));
}

void frmTransients::cmdComtrade_Click()
{
    const QFileInfo source(m_path);
    const QString path = dialogs::chooseFile(
        this, {dialogs::FileKind::Save, QStringLiteral("Export COMTRADE"),
               source.absolutePath() + QLatin1Char('/') + source.completeBaseName() + QStringLiteral(".cfg"),
               QStringLiteral("COMTRADE Files (*.cfg)")});
    if (path.isEmpty()) return;
    // The link's unit id names the device in the .cfg; a fixed name is used when the id is empty.
    const QString unit = m_link.unitId.isEmpty() ? QStringLiteral("Zozizeroza") : m_link.unitId;
    QString error;
    const QFileInfo chosen(path);
    // Only the last suffix is dropped, so "a.b.cfg" gives "a.b", to which writeComtrade adds .cfg
    // and .dat.
    const QString base = chosen.absolutePath() + QLatin1Char('/') + chosen.completeBaseName();
    if (!writeComtrade(base, transientRecord(m_capture, unit), &error))
        dialogs::inform(this, QStringLiteral("The COMTRADE files could not be written: %1").arg(error), kTitle,
                        dialogs::Icon::Warning);
}
