#pragma once

// "Save Chart As": the chart saved as a PNG, SVG or PDF picture at the size
// the user types, starting from the size the chart has on the screen. The
// file dialog's name decides the kind of picture.

#include <QDialog>

class QPushButton;
class QSpinBox;
class StripChart;

class frmExport : public QDialog {
    Q_OBJECT
public:
    frmExport(StripChart &chart, const QString &folder, QWidget *parent);

    QSpinBox *txtWidth = nullptr;
    QSpinBox *txtHeight = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdCancel = nullptr;

    // Asks for the file and saves; the window closes once the picture is saved.
    void cmdSave_Click();

private:
    StripChart &m_chart;
    QString m_folder;
};
