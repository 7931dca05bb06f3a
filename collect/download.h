#pragma once

// zozi-collect download: the memory download of the unit on each serial
// line given, one line after another, written as the main program's
// download window writes it, with the unit's harmonic capture after it when
// asked for; each line under its lock, each unit folder under its own.

#include "exitstatus.h"
#include "output.h"

#include <QString>
#include <QStringList>
#include <chrono>

namespace collect {

struct DownloadRequest {
    QString svdata;     // ends in "/"
    QStringList ports;  // "Com" + digit, through the port table; empty when `device` is given
    QString device;     // the device's path; empty when `ports` are given
    QString location;
    bool capture = false;
    std::chrono::milliseconds lockWait;
};

// One result line a line: the line, then "unit <id>" or why no unit
// answered, then what was saved ("download <entry text>", "capture <file>")
// or "nothing saved", separated by tabs. The exit status is the worst of
// the lines'.
ExitStatus zDownload(const DownloadRequest &request, Output &output);

}  // namespace collect
