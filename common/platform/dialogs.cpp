/*
 * Routes every message box and file dialog through one replaceable Responder, whose built-in form
 * shows real Qt dialogs. show and chooseFile first check whether the program is ending, and if it
 * is they answer at once without asking anyone. inform and the yes/no helpers are short forms of
 * show. setResponder swaps the responder for all later calls and returns nullptr in place of the
 * built-in one.
 */
#include "dialogs.h"

#include "eventwait.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

namespace dialogs {

namespace {

QList<QMessageBox::StandardButton> standardButtons(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok: return {QMessageBox::Ok};
    case Buttons::OkCancel: return {QMessageBox::Ok, QMessageBox::Cancel};
    case Buttons::YesNo: return {QMessageBox::Yes, QMessageBox::No};
    case Buttons::YesNoCancel: return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    }
    // Reached only with a value outside the enum; it falls back to a single OK button.
    return {QMessageBox::Ok};
}

class QtResponder final : public Responder {
public:
    Answer message(QWidget *parent, const Message &m) override
    {
        QMessageBox box(parent);
        box.setText(m.text);
        box.setWindowTitle(m.title.isEmpty() ? QApplication::applicationName() : m.title);
        switch (m.icon) {
        case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
        case Icon::Information: box.setIcon(QMessageBox::Information); break;
        case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
        case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
        case Icon::Question: box.setIcon(QMessageBox::Question); break;
        }
        const QList<QMessageBox::StandardButton> buttons = standardButtons(m.buttons);
        for (const QMessageBox::StandardButton button : buttons) box.addButton(button);
        // Only as many captions are used as there are buttons: extra captions are ignored, and
        // missing ones leave the standard text. For YesNoCancel with {"Download", "Send anyway"},
        // Yes and No are renamed and Cancel keeps its own caption.
        for (qsizetype i = 0; i < std::min(buttons.size(), m.buttonTexts.size()); ++i)
            box.button(buttons[i])->setText(m.buttonTexts[i]);
        // Set only when asked for; otherwise QMessageBox picks its own default button.
        if (m.noIsDefault) box.setDefaultButton(QMessageBox::No);
        switch (box.exec()) {
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        case QMessageBox::Ok: return Answer::Ok;
        // Cancel, or closing the box without a button, lands here: an OK-only box reports Ok, and
        // any other box reports Cancel, a Yes/No box included.
        default: return m.buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
        }
    }

    QString file(QWidget *parent, const FileRequest &r) override
    {
        // A copy, because the dialog writes the user's chosen filter into it; the caller gets only
        // the path back.
        QString selected = r.selectedFilter;
        switch (r.kind) {
        case FileKind::Open: return QFileDialog::getOpenFileName(parent, r.title, r.directory, r.filter, &selected);
        case FileKind::Save: return QFileDialog::getSaveFileName(parent, r.title, r.directory, r.filter, &selected);
        // A folder request uses neither filter nor selectedFilter.
        case FileKind::Folder: return QFileDialog::getExistingDirectory(parent, r.title, r.directory);
        }
        return {};
    }

    void beep() override { QApplication::beep(); }
};

QtResponder qtResponder;
Responder *current = &qtResponder;

}  // namespace

Responder *setResponder(Responder *responder)
{
    Responder *previous = current;
    current = responder ? responder : &qtResponder;
    return previous == &qtResponder ? nullptr : previous;
}

// While the program is ending, a Yes/No question gives No and any other box gives Cancel, an
// OK-only box included, so an ending program never gets a Yes.
Answer show(QWidget *parent, const Message &message)
{
    // A program that is ending asks nothing more.
    if (platform::programEnding()) return message.buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    return current->message(parent, message);
}

void inform(QWidget *parent, const QString &text, const QString &title, Icon icon)
{
    show(parent, {text, title, icon, Buttons::Ok});
}

bool askYesNo(QWidget *parent, const QString &text, const QString &title, Icon icon)
{
    return show(parent, {text, title, icon, Buttons::YesNo}) == Answer::Yes;
}

bool askYesNoDefaultNo(QWidget *parent, const QString &text, const QString &title, Icon icon)
{
    // The brace list fills Message in order: no button captions, then noIsDefault set to true.
    return show(parent, {text, title, icon, Buttons::YesNo, {}, true}) == Answer::Yes;
}

QString chooseFile(QWidget *parent, const FileRequest &request)
{
    if (platform::programEnding()) return {};
    return current->file(parent, request);
}

// Goes to the installed responder without the programEnding check that the dialogs make.
void beep() { current->beep(); }

}  // namespace dialogs
