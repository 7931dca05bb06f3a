#pragma once

// "Build Excel": the loaded days as a spreadsheet workbook, saved where the
// user chooses. The workbook is built first (busy cursor), then the save
// dialog asks where it goes; it reaches its place whole or not at all, and
// the user is told where it went. With nothing loaded it says so instead.

#include <QString>

class QWidget;
class frmSVStrip;

namespace reports {

void zBuildExcel(QWidget *owner, frmSVStrip &chart);
// The chosen path ("*.xlsx"), or empty when the user cancels.
QString zSaveWorkbook(QWidget *owner);

}  // namespace reports
