#include "subwindow.h"

#include <QMdiSubWindow>

namespace workspace {

void closeSubWindow(QWidget *form)
{
    if (auto *frame = qobject_cast<QMdiSubWindow *>(form->parentWidget()))
        frame->close();
    else
        form->close();
}

}  // namespace workspace
