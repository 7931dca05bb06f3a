#pragma once

// Every message box, question, file dialog and folder picker of both programs
// goes through here, with its exact text, title, icon and buttons. By default
// the real Qt dialogs are shown; a test installs a Responder that records and
// answers each request instead.

#include <QString>
#include <QStringList>

class QWidget;

namespace dialogs {

enum class Icon { None, Information, Warning, Critical, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };
enum class FileKind { Open, Save, Folder };

struct Message {
    QString text;
    QString title;  // empty: the program's name
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    // Captions that replace the standard buttons' own, in their order (Yes,
    // No, Cancel): a question whose answers are actions, "Download", "Send
    // anyway", "Cancel". Empty: the standard captions.
    QStringList buttonTexts{};
    bool noIsDefault = false;  // Yes/No: Enter answers No
};

struct FileRequest {
    FileKind kind = FileKind::Open;
    QString title;
    QString directory;  // where the dialog starts; may name a file
    QString filter;     // "Format Files (*.fmt)", several joined by ";;"; empty for folders
    QString selectedFilter{};  // the filter shown first; empty: the first one
};

class Responder {
public:
    virtual ~Responder() = default;
    virtual Answer message(QWidget *parent, const Message &message) = 0;
    // The chosen path, or empty when cancelled.
    virtual QString file(QWidget *parent, const FileRequest &request) = 0;
    virtual void beep() = 0;
};

// Installs a responder for all later dialogs (nullptr: the real dialogs).
// Returns the one it replaces.
Responder *setResponder(Responder *responder);

Answer show(QWidget *parent, const Message &message);
// An OK message box.
void inform(QWidget *parent, const QString &text, const QString &title = {}, Icon icon = Icon::None);
// A Yes/No question; true for Yes.
bool askYesNo(QWidget *parent, const QString &text, const QString &title = {}, Icon icon = Icon::Question);
// A Yes/No question whose Yes deletes or replaces files: No is the default
// button, so that Enter keeps them. True for Yes.
bool askYesNoDefaultNo(QWidget *parent, const QString &text, const QString &title = {},
                       Icon icon = Icon::Question);
QString chooseFile(QWidget *parent, const FileRequest &request);
void beep();

}  // namespace dialogs
