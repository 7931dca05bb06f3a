#pragma once

// The chart program's start-up settings, read from the store the main program
// writes (group "Data"; the chart program never writes them), and what the
// chart showed when the program last ended, in a group of its own.

#include <QByteArray>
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

// The day chosen in the Date list, as the list shows it ("MM/DD/YY"), and
// the number of days shown. Kept in the store's group "Chart" rather than in
// SVStrp.dat, whose layout older copies of the program read.
struct ChartChoice {
    QString date;
    QString days;
};

// Empty texts when never kept.
ChartChoice fLastChartChoice();
void zKeepChartChoice(const ChartChoice &choice);

// The main window's size and place as the window saves them (its geometry),
// in the same group; empty when never kept.
QByteArray fLastWindowPlace();
void zKeepWindowPlace(const QByteArray &place);
