#include "workspace/mdiZozizeroza.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zozizeroza"));
    mdiZozizeroza window;
    window.show();
    return app.exec();
}
