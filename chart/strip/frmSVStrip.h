#pragma once

#include <QMainWindow>

// The chart program's main window: the stacked strip charts of the loaded days.
class frmSVStrip : public QMainWindow {
    Q_OBJECT
public:
    explicit frmSVStrip(QWidget *parent = nullptr);
};
