#pragma once

// Where the user sets the company name, the data folder and the serial port.
// The window edits copies; the program-wide values change on OK (name and
// folders) or on a successful port search (port), and the three settings are
// written whenever the window closes. During a port search the buttons are
// grey, and closing the window waits for the search to end.

#include "workspace/unitwindow.h"

class QLabel;
class QLineEdit;
class QPushButton;

class frmMaintenance : public UnitWindow {
    Q_OBJECT
public:
    explicit frmMaintenance(ComHandler::Link &link, QWidget *parent = nullptr);

signals:
    // The settings were written as the window closed.
    void unloaded();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void cmdBrowse_Click();
    void cmdOK_Click();
    void cmdSearch_Click();
    void zSearchPort();
    QLineEdit *txtUtility;
    QLineEdit *txtPath;
    QPushButton *cmdBrowse;
    QPushButton *cmdSearch;
    QLabel *lblPort;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
};
