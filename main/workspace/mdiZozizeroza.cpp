#include "mdiZozizeroza.h"

#include <QMdiArea>

mdiZozizeroza::mdiZozizeroza(QWidget *parent) : QMainWindow(parent), m_mdiArea(new QMdiArea(this))
{
    setWindowTitle(QStringLiteral("Zozizeroza Companion Software"));
    setCentralWidget(m_mdiArea);
    resize(800, 600);
}
