#pragma once

// The transient viewer: a transient capture (.csv) chosen in the svdata
// folder, its waveforms cycle by cycle, the RMS of each cycle beneath them,
// the cycle under the cursor and the capture's header. Wheel and +/- zoom,
// dragging and the arrow keys pan, Home shows the whole capture.

#include "transients/cycleview.h"
#include "transients/transientfile.h"
#include "workspace/subwindowform.h"

#include <QWidget>

namespace ComHandler {
class Link;
}

class QLabel;
class QPushButton;

namespace transients {

// The plot: draws with zDrawTransient and turns the mouse and keys into
// moves of its span.
class TransientPicture : public QWidget {
    Q_OBJECT
public:
    explicit TransientPicture(QWidget *parent = nullptr);
    void setCapture(const TransientFile &capture);
    const CycleSpan &span() const { return m_span; }
    int cursorCycle() const { return m_cursor; }

signals:
    void cursorMoved(int cycle);

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void zSetSpan(const CycleSpan &span);
    void zZoom(double factor);
    int cycles() const { return int(m_capture.cycles.size()); }

    TransientFile m_capture;
    CycleSpan m_span;
    int m_cursor = -1;
    double m_dragX = -1;
};

}  // namespace transients

class frmTransients : public SubWindowForm {
    Q_OBJECT
public:
    // `link` names the connected unit in the exported files.
    explicit frmTransients(const ComHandler::Link &link, QWidget *parent = nullptr);

    // Opens the window in the main window's area that holds `within`, or
    // brings the open one forward, and asks for a capture to show.
    static frmTransients *zOpen(const ComHandler::Link &link, QWidget *within);
    // Shows the capture at `path`; a file it cannot read is told in a message.
    bool zLoad(const QString &path);

    QPushButton *cmdOpen;
    QPushButton *cmdComtrade;
    QPushButton *cmdExit;
    QLabel *lblLocation;
    QLabel *lblDate;
    QLabel *lblService;
    QLabel *lblRange;
    QLabel *lblCTRatio;
    QLabel *lblCycle;
    QLabel *lblWaves;
    transients::TransientPicture *picWaves;

private:
    const ComHandler::Link &m_link;
    void cmdOpen_Click();
    void cmdComtrade_Click();
    void zShowCycle(int cycle);

    transients::TransientFile m_capture;
    QString m_path;
};
