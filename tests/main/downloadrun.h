#pragma once

// The historical download as a user runs it: the window opens and asks the
// unit for its days, the location is typed, "Historical" is pressed.

#include "download/frmDownload.h"
#include "exchangewait.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

struct DownloadRun {
    int daysAvailable = 0;
    QString finalState;  // the window's last word: "Download Complete" ...
};

inline DownloadRun runHistoricalDownload(ComHandler::Link &link, const QString &location)
{
    frmDownload window(link);
    window.show();
    window.zQueryDaysAvailable();
    waitForExchange(window);
    window.txtLoc->setText(location);
    window.cmdDownload->click();
    waitForExchange(window);
    return {window.daysAvailable(), window.lblDate->text()};
}
