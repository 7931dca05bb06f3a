#pragma once

// Starting outside programs (the chart program, the terminal program, the
// transient viewer) without waiting for them, opening a text report in the
// user's text viewer and opening the help. Tests install their own
// Launcher to record the calls.

#include <QString>
#include <QStringList>

namespace platform {

class Launcher {
public:
    virtual ~Launcher() = default;
    // Starts the program and returns at once; false with a reason when it
    // could not be started.
    virtual bool start(const QString &program, const QStringList &arguments, QString *error) = 0;
    virtual bool openDocument(const QString &path) = 0;
    // Starts the program and waits, serving events, until it has ended;
    // false with a reason when it could not be started.
    virtual bool run(const QString &program, const QStringList &arguments, QString *error) = 0;
};

Launcher *setLauncher(Launcher *launcher);  // nullptr: the real one

// A program named without a folder: beside the running executable first,
// then on the PATH. Empty when it is nowhere.
QString findProgram(const QString &name);

// The program by name (looked up as findProgram does) or by full path.
bool startProgram(const QString &program, const QStringList &arguments, QString *error);

// The program, looked up as startProgram does, run to its end while the
// windows stay served (the terminal program that borrows the serial port).
bool runProgram(const QString &program, const QStringList &arguments, QString *error);

// The user's text viewer: the program in ZEDADAVIRI_TEXT_VIEWER when set,
// else the desktop's handler for text files.
bool openTextReport(const QString &path);

// Where the user guide `guideName` of programs in `programFolder` is: beside
// them in a build folder, else where the package installs the guides
// (<prefix>/share/doc/zozizeroza for programs in <prefix>/bin). The place
// beside the programs when it is in neither.
QString userGuidePath(const QString &programFolder, const QString &guideName);

// Help for a program: the help file `helpFile` when the user placed one
// there, opened with the desktop's handler; else, or when nothing on this
// computer opens it, the user guide `guideName` (found as userGuidePath
// finds it for the running program), in the program's own help window. Each
// failure is told in a message.
void openUserGuide(const QString &helpFile, const QString &guideName);

}  // namespace platform
