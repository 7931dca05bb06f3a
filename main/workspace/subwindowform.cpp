/*
 * Closes a form together with the MDI frame that holds it.
 */
#include "subwindowform.h"

#include "subwindow.h"

void SubWindowForm::zCloseWindow()
{
    workspace::closeSubWindow(this);
}
