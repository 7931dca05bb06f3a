#pragma once

// Reads the comma- or line-separated items of the system's text files (format
// files, view state, capture headers). Leading blanks of an item are skipped;
// a quoted item ends at its closing quote (what follows up to the next comma
// or line end is dropped); an unquoted item ends at a comma or line end and
// loses its trailing blanks. Bytes are Latin-1; a line ends in CR LF, CR or LF.
//
// Every read says whether it succeeded: at the end of the text, or on a number
// item that is not a number (an empty item included), it fails with error()
// telling why and where. A number that runs into the end of the text fails
// too: every line the system writes is ended, so the file was cut inside it
// and its digits are not all there.

#include <QByteArray>
#include <QString>
#include <optional>
#include <span>
#include <string_view>

namespace conv {

class ItemReader {
public:
    explicit ItemReader(QByteArray bytes);
    // Nothing when the file cannot be read or is no regular file (a folder,
    // FIFO or device is never opened).
    static std::optional<ItemReader> fromFile(const QString &path);

    bool atEnd() const;
    std::optional<QString> readText();
    std::optional<double> readNumber();
    // As many number items as `values` holds, the same as that many
    // readNumber() calls (false at the first that fails), in one pass over
    // plain decimal items: the way a trend record is read.
    bool readNumbers(std::span<double> values);
    // The rest of the current line whole, as a line; commas and quotes included.
    std::optional<QString> readLine();

    QString error() const { return m_error; }

private:
    // The raw item; false at the end of the text.
    bool nextItem(std::string_view &item, bool &quoted);
    // The item just read ran into the end of the text, with no separator.
    bool endedByText() const;
    void skipLineEnd();
    // A plain decimal item with its separator; false, with nothing read,
    // for any other item.
    bool readPlainNumber(double &value);
    bool fail(const QString &why);

    QByteArray m_bytes;
    std::size_t m_pos = 0;
    int m_line = 1;
    QString m_error;
};

}  // namespace conv
