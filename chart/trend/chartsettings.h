#pragma once

// The chart program's start-up settings, read from the store the main program
// writes. The chart program never writes them.

#include <QString>

struct ChartSettings {
    QString utilityName;  // printed at the head of the reports
    QString dataPath;     // always ends in "/"
    QString svdataPath;   // dataPath + "svdata/"
    QString workFolder;   // format and state files: the command-line folder, else dataPath
};

// Fills `settings`; `argument` is the program's command line. When the store
// cannot be read, says "Files are corrupt. Exiting program." and returns false.
bool zGetSettings(const QString &argument, ChartSettings &settings);
