#include "subwindow.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>

namespace workspace {

namespace {

// How far to scroll so that the span first..last shows within 0..extent-1;
// a span longer than the extent shows its start.
int fScrollToShow(int first, int last, int extent)
{
    int by = 0;
    if (last >= extent) by = last - extent + 1;
    if (first - by < 0) by = first;
    return by;
}

// Scrolls the area to a control in it that the keyboard gave the focus. A
// window that opens or is clicked keeps its place, title bar in view.
class KeyboardFocusInView final : public QObject {
public:
    explicit KeyboardFocusInView(QMdiArea *area) : QObject(area), m_area(area) { qApp->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusIn) return false;
        switch (static_cast<QFocusEvent *>(event)->reason()) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason: break;
        default: return false;
        }
        QWidget *viewport = m_area->viewport();
        auto *control = qobject_cast<QWidget *>(watched);
        if (!control || !viewport->isAncestorOf(control)) return false;
        const QRect shown(control->mapTo(viewport, QPoint(0, 0)), control->size());
        QScrollBar *across = m_area->horizontalScrollBar();
        QScrollBar *down = m_area->verticalScrollBar();
        across->setValue(across->value() + fScrollToShow(shown.left(), shown.right(), viewport->width()));
        down->setValue(down->value() + fScrollToShow(shown.top(), shown.bottom(), viewport->height()));
        return false;
    }

private:
    QMdiArea *m_area;
};

}  // namespace

void closeSubWindow(QWidget *form)
{
    if (auto *frame = qobject_cast<QMdiSubWindow *>(form->parentWidget()))
        frame->close();
    else
        form->close();
}

void scrollSubWindows(QMdiArea *area)
{
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    new KeyboardFocusInView(area);
}

}  // namespace workspace
