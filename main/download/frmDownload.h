#pragma once

// The download window: copies the unit's recorded memory into record files.

#include <QWidget>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace platform {
class SerialLine;
}

class frmDownload : public QWidget {
    Q_OBJECT
public:
    // `port` is the main window's line; the window talks to the unit through it.
    explicit frmDownload(platform::SerialLine &port, QWidget *parent = nullptr);

    // Asks the unit how many days it holds; run once the window is shown.
    void zQueryDaysAvailable();
    // The historical download.
    void zDownload();

    int daysAvailable() const { return m_daysAvailable; }
    bool isDownloading() const { return m_downloading; }

    QLineEdit *txtLoc;
    QLabel *Label1;
    QGroupBox *fraDownload;
    QPushButton *cmdDownload;
    QPushButton *cmdHarmonics;
    QPushButton *cmdTransient;
    QPushButton *cmdAll;
    QLabel *lblOf;
    QLabel *lblDate;
    QProgressBar *pgbDownload;
    QTimer *tmrHarm;

private:
    void zLocationChanged(const QString &text);
    // False when another download is still running.
    bool zRunDownload();
    void zCaptureNotAvailable(const QString &what);
    // The location as it will be stored, or nothing when the user was told why it cannot be.
    std::optional<QString> fCheckedLocation();
    bool fUnitFolderReady(QString &unitFolder);
    // Waits for another exchange on the link to end; false (after saying so) when it does not.
    bool fLinkFree();

    platform::SerialLine &m_port;
    int m_daysAvailable = 0;
    bool m_downloading = false;
};
