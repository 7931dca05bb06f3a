#include "strip/frmSVStrip.h"

#include "dialogs.h"
#include "settingsstore.h"
#include "singleinstance.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dezezerezi"));
    // The command line is one folder, blanks and all.
    const QString folder = QApplication::arguments().mid(1).join(QLatin1Char(' '));
    // A second copy on the same settings and folder would save its state over
    // the first one's: a second start brings the running copy forward instead.
    platform::SingleInstance instance(QStringLiteral("Dezezerezi"),
                                      settings::open()->fileName() + QLatin1Char('\n') + folder);
    switch (instance.claim()) {
    case platform::SingleInstance::Start::First: break;
    case platform::SingleInstance::Start::BroughtForward: return 0;
    case platform::SingleInstance::Start::NoAnswer:
        dialogs::inform(nullptr, QStringLiteral("Dezezerezi is already running but does not answer."));
        return 1;
    }
    frmSVStrip window;
    instance.setWindow(&window);
    if (!window.zStartUp(folder)) return 1;
    return app.exec();
}
