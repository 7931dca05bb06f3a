// The chart program's read of an interruption file, which tells the user when
// the file is not there. Apart from the reader so that a program without
// windows can read the file without the dialogs.

#include "interruptions.h"

#include "dialogs.h"

namespace modSVChart {

bool zGetBlinkInfo(QWidget *parent, const QString &path, const InterruptionTable &table)
{
    switch (fReadBlinkFile(path, table).outcome) {
    case BlinkFileRead::Outcome::Read: return true;
    case BlinkFileRead::Outcome::Missing:
        dialogs::inform(parent, QStringLiteral("Blink file: ") + path + QStringLiteral(" was not found."));
        return false;
    case BlinkFileRead::Outcome::NotAFile:
        dialogs::inform(parent, QStringLiteral("Blink file: ") + path +
                                    QStringLiteral(" is not a file (a folder, FIFO or device has its name)."));
        return false;
    }
    return false;
}

}  // namespace modSVChart
