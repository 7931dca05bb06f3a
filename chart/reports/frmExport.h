#pragma once

// "Save Chart As": the chart saved as a PNG, SVG or PDF picture at the size
// the user types, with or without the lines printed above the chart. A PNG
// or SVG is sized in pixels, starting from the size the chart has on the
// screen; a PDF page in inches or millimetres, starting from the same size
// at 96 pixels to the inch, with the header lines.

#include "reports/chartpicture.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class StripChart;

class frmExport : public QDialog {
    Q_OBJECT
public:
    // `header`: the lines printed above the chart.
    frmExport(StripChart &chart, const QStringList &header, const QString &folder, QWidget *parent);

    QComboBox *cboKind = nullptr;  // PNG, SVG, PDF
    QDoubleSpinBox *txtWidth = nullptr;
    QDoubleSpinBox *txtHeight = nullptr;
    QComboBox *cboUnit = nullptr;  // pixels; for a PDF inches or millimetres
    QCheckBox *chkHeader = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdCancel = nullptr;

    reports::PictureKind kind() const;
    reports::SizeUnit unit() const;

    // Asks for the file and saves; the window closes once the picture is saved.
    void cmdSave_Click();

private:
    void cboKind_Click();
    void cboUnit_Click();
    // The size boxes in `unit`, their values converted from the unit shown.
    void showSizeIn(reports::SizeUnit unit);

    StripChart &m_chart;
    QStringList m_header;
    QString m_folder;
    reports::SizeUnit m_shownUnit = reports::SizeUnit::Pixels;
};
