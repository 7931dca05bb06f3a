#include "strip/frmSVStrip.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dezezerezi"));
    frmSVStrip window;
    window.show();
    return app.exec();
}
