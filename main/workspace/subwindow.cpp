#include "subwindow.h"

#include <QApplication>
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
    QObject::connect(qApp, &QApplication::focusChanged, area, [area](QWidget *, QWidget *now) {
        QWidget *viewport = area->viewport();
        if (!now || !viewport->isAncestorOf(now)) return;
        const QRect control(now->mapTo(viewport, QPoint(0, 0)), now->size());
        QScrollBar *across = area->horizontalScrollBar();
        QScrollBar *down = area->verticalScrollBar();
        across->setValue(across->value() + fScrollToShow(control.left(), control.right(), viewport->width()));
        down->setValue(down->value() + fScrollToShow(control.top(), control.bottom(), viewport->height()));
    });
}

}  // namespace workspace
