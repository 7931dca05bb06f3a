#pragma once

#include <QMainWindow>

class QMdiArea;

// The main program's frame: every other window opens inside it.
class mdiZozizeroza : public QMainWindow {
    Q_OBJECT
public:
    explicit mdiZozizeroza(QWidget *parent = nullptr);

    QMdiArea *mdiArea() const { return m_mdiArea; }

private:
    QMdiArea *m_mdiArea;
};
