#pragma once

// The main program's windows live in its MDI area, inside a frame that
// deletes them when it closes.

class QMdiArea;
class QWidget;

namespace workspace {

// Closes the frame around `form`, or the form itself when it has none.
void closeSubWindow(QWidget *form);

// A window larger than the area, or placed past its edge, is reached by
// scrolling the area, and a control that takes the keyboard focus is
// scrolled into view. The windows keep their frames, controls and key order.
void scrollSubWindows(QMdiArea *area);

}  // namespace workspace
