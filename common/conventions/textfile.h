#pragma once

// The system's text files: 8-bit Latin-1 text, every line ended by CR LF,
// a file replaced whole. The text is written to a temporary file beside the
// target and renamed into place on commit(), so a crash, a full disk or an
// abandoned write leaves the previous file as it was.

#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <initializer_list>
#include <variant>

namespace conv {

// Latin-1 bytes of a text; a character outside Latin-1 becomes "?".
QByteArray toLatin1(QStringView text);
bool isLatin1(QStringView text);

// One field of a written record: a text (written in double quotes) or a
// number (plain decimal text).
using RecordField = std::variant<QString, double>;

// "text","AB",130,100,0.25
QString writtenRecord(std::initializer_list<RecordField> fields);

class TextFileWriter {
public:
    explicit TextFileWriter(const QString &path);
    ~TextFileWriter();
    TextFileWriter(const TextFileWriter &) = delete;
    TextFileWriter &operator=(const TextFileWriter &) = delete;

    bool isOpen() const { return m_open; }
    // The file it puts in place.
    QString path() const { return m_file.fileName(); }
    // Text as it is, then CR LF.
    void writeLine(QStringView text = {});
    // Text without a line end.
    void write(QStringView text);
    // Puts the file in place; false (with error()) when anything failed, in
    // which case the previous file is untouched.
    bool commit();
    QString error() const { return m_error; }

private:
    QSaveFile m_file;
    bool m_open = false;
    QString m_error;
};

// Writes the lines, each ended by CR LF, as one whole file.
bool writeTextFile(const QString &path, const QStringList &lines, QString *error = nullptr);

}  // namespace conv
