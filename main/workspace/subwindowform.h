#pragma once

// A window of the main program's MDI area. It lives inside a frame that
// deletes it when it closes: a window that closed only itself would leave
// its empty frame behind, so it closes through this.

#include <QWidget>

class SubWindowForm : public QWidget {
    Q_OBJECT
protected:
    explicit SubWindowForm(QWidget *parent) : QWidget(parent) {}

    // Closes the window with its frame, as its Exit button does.
    void zCloseWindow();
};
