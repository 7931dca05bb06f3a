#pragma once

// The main program's windows live in its MDI area, inside a frame that
// deletes them when it closes.

class QWidget;

namespace workspace {

// Closes the frame around `form`, or the form itself when it has none.
void closeSubWindow(QWidget *form);

}  // namespace workspace
