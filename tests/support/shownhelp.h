#pragma once

// The program's own help window as a test finds it: a shown top-level window
// named "HelpWindow" (the window class is the platform layer's own).

#include <QApplication>
#include <QList>
#include <QTextBrowser>
#include <QWidget>

inline QList<QWidget *> shownHelpWindows()
{
    QList<QWidget *> found;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("HelpWindow") && w->isVisible()) found << w;
    return found;
}

// The file the one shown help window shows; empty when none is shown.
inline QString shownGuide()
{
    const QList<QWidget *> shown = shownHelpWindows();
    if (shown.size() != 1) return {};
    const auto *browser = shown[0]->findChild<QTextBrowser *>();
    return browser ? browser->source().toLocalFile() : QString();
}

// Closes every shown help window.
inline void closeHelpWindows()
{
    for (QWidget *w : shownHelpWindows()) w->close();
}
