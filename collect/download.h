#pragma once

// zozi-collect download: the memory download of the unit on one serial line,
// written as the main program's download window writes it, under the unit
// folder's lock.

#include "exitstatus.h"
#include "output.h"

#include <QString>
#include <chrono>

namespace collect {

struct DownloadRequest {
    QString svdata;  // ends in "/"
    QString port;    // "Com" + digit, through the port table; empty when `device` is given
    QString device;  // the device's path; empty when `port` is given
    QString location;
    std::chrono::milliseconds lockWait;
};

ExitStatus zDownload(const DownloadRequest &request, Output &output);

}  // namespace collect
