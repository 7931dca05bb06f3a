/*
 * Polls the unit's real-time page on a timer and shows it in one fixed-pitch label. The
 * constructor starts the timer at a short first interval. Each tick goes through zPollIfFree to
 * zGetValues, which switches to the regular interval and reads the page on the link. A whole page
 * replaces the label's text and ends a failure run through zPollAnswered. A failed read goes to
 * zPollFailed, and the last page stays shown.
 */
#include "frmRealTime.h"

#include "live/liveexchanges.h"
#include "livereadings.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

using namespace ComHandler;

namespace {
// The short interval serves only the first tick, because zGetValues sets kPollMs from then on.
constexpr int kFirstPollMs = 100;
constexpr int kPollMs = 2000;
}  // namespace

frmRealTime::frmRealTime(ComHandler::Link &link, QWidget *parent)
    : LiveWindow(link, parent), lblPage(new QLabel(this)), tmrReal(new QTimer(this))
{
    setWindowTitle(QStringLiteral("Real Time Parameters"));
    setObjectName(QStringLiteral("frmRealTime"));
    lblPage->setObjectName(QStringLiteral("lblPage"));
    lblPage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblPage->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    lblPage->setTextFormat(Qt::PlainText);
    lblPage->setAccessibleDescription(QStringLiteral("Real time parameters"));
    // The unit lines its figures up in columns.
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::TypeWriter);
    lblPage->setFont(fixed);
    // Room for the whole page from the start.
    lblPage->setMinimumHeight(QFontMetrics(fixed).lineSpacing() * live::kPageLines);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->addWidget(lblPage, 1);

    tmrReal->setObjectName(QStringLiteral("tmrReal"));
    tmrReal->setInterval(kFirstPollMs);
    // Each tick asks for the link through zPollIfFree, and the read itself runs in zGetValues.
    connect(tmrReal, &QTimer::timeout, this, [this] { zPollIfFree([this] { zGetValues(); }); });
    tmrReal->start();
}

void frmRealTime::zGetValues()
{
    tmrReal->setInterval(kPollMs);
    // The first lambda runs the read on the link and captures only the link, not the window. The
    // second lambda takes the read's result and updates the label.
    zOnLink([&link = m_link] { return live::fReadPage(link); },
            [this](const std::optional<QStringList> &lines) {
                // fReadPage gives nothing for a short page, so the label keeps the last whole
                // page.
                if (!lines) {
                    zPollFailed();
                    return;
                }
                zPollAnswered();
                lblPage->setText(lines->join(QLatin1Char('\n')));
            });
}
