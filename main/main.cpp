#include "workspace/mdiZozizeroza.h"

#include "systemserialline.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zozizeroza"));
    // The optional folder is the whole command line, blanks included.
    const QString folder = QApplication::arguments().mid(1).join(QLatin1Char(' '));
    platform::SystemSerialLine port;
    mdiZozizeroza window(port, folder);
    window.startUp();
    return app.exec();
}
