#include "strip/frmSVStrip.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dezezerezi"));
    frmSVStrip window;
    // The command line is one folder, blanks and all.
    if (!window.zStartUp(QApplication::arguments().mid(1).join(QLatin1Char(' ')))) return 1;
    return app.exec();
}
