/*
 * Turns text into Latin-1 lines ended by CR LF and writes them through QSaveFile, so a file is
 * replaced whole or not at all. A TextFileWriter opens its file when it is built, then takes write
 * and writeLine calls, and must end with commit(). Destroying it before commit cancels the write
 * and leaves the previous file. writeTextFile runs that sequence for a list of lines.
 */
#include "textfile.h"

#include "numbertext.h"

namespace conv {

QByteArray toLatin1(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text) bytes.append(c.unicode() <= 0xFF ? static_cast<char>(c.unicode()) : '?');
    return bytes;
}

bool isLatin1(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() > 0xFF) return false;
    return true;
}

QString writtenRecord(std::initializer_list<RecordField> fields)
{
    QString out;
    bool first = true;
    for (const RecordField &field : fields) {
        if (!first) out += QLatin1Char(',');
        first = false;
        // Texts are put between quotes as they stand: a double quote inside a text is not doubled.
        if (const QString *text = std::get_if<QString>(&field))
            out += QLatin1Char('"') + *text + QLatin1Char('"');
        else
            out += plainNumber(std::get<double>(field));
    }
    return out;
}

TextFileWriter::TextFileWriter(const QString &path) : m_file(path)
{
    // A failed open makes every later write do nothing and commit() return false, with the open
    // error kept for error().
    m_open = m_file.open(QIODevice::WriteOnly);
    if (!m_open) m_error = m_file.errorString();
}

TextFileWriter::~TextFileWriter()
{
    if (m_open) m_file.cancelWriting();
}

void TextFileWriter::write(QStringView text)
{
    if (m_open) m_file.write(toLatin1(text));
}

void TextFileWriter::writeLine(QStringView text)
{
    if (!m_open) return;
    m_file.write(toLatin1(text));
    m_file.write("\r\n", 2);
}

bool TextFileWriter::commit()
{
    if (!m_open) return false;
    // Cleared first, so that a second commit() returns false and the destructor does not cancel a
    // file already put in place.
    m_open = false;
    // QSaveFile::commit() writes what it still buffers and puts the file in
    // place even when that last write fails (a full disk): a shorter file
    // would replace the complete one. Written and checked here first.
    if (!m_file.flush()) {
        m_error = m_file.errorString();
        m_file.cancelWriting();
        return false;
    }
    if (!m_file.commit()) {
        m_error = m_file.errorString();
        return false;
    }
    return true;
}

bool writeTextFile(const QString &path, const QStringList &lines, QString *error)
{
    TextFileWriter writer(path);
    for (const QString &line : lines) writer.writeLine(line);
    bool ok = writer.commit();
    if (!ok && error) *error = writer.error();
    return ok;
}

}  // namespace conv
