#pragma once

// "Events by Standard": the loaded interruptions listed with their IEEE 1159
// duration category, magnitude and ITIC verdict, and plotted against the
// ITIC curve; the plot saved as a picture or printed.

#include "reports/eventstandards.h"
#include "reports/printlayout.h"
#include "reports/reporttext.h"
#include "trend/interruptions.h"

#include <QPrinter>
#include <QWidget>
#include <optional>
#include <span>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

class frmEvents : public QWidget {
    Q_OBJECT
public:
    // The service is the one `header.configuration` names; `configCode` is
    // taken where that caption names none. Durations are turned into seconds
    // at the line frequency saved with the download, else at 60 Hz.
    frmEvents(std::span<const modSVChart::InterruptionEntry> events, const reports::ReportHeader &header, int configCode,
              std::optional<int> savedLineHz, const QString &folder, QWidget *parent);

    QLabel *lblLimits = nullptr;
    QLabel *lblEvents = nullptr;
    QTreeWidget *lstEvents = nullptr;
    QLabel *lblPlot = nullptr;
    QWidget *picItic = nullptr;
    QLabel *lblOutside = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdClose = nullptr;

    const std::vector<reports::EventJudgement> &judged() const { return m_judged; }

    void cmdSave_Click();
    void cmdPrint_Click();

private:
    std::vector<reports::EventJudgement> m_judged;
    QString m_folder;
    reports::PrintSettings m_printSettings;
    QPrinter m_printer;
};
