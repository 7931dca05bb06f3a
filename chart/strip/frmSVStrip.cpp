#include "frmSVStrip.h"

frmSVStrip::frmSVStrip(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Dezezerezi"));
    resize(900, 650);
}
