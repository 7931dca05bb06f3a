/*
 * Writes the loaded samples to an .xlsx file with libxlsxwriter, and moves a finished workbook
 * into place. zWriteWorkbook creates the book in constant-memory mode, sets up its formats and
 * columns, writes the four heading rows, then one row per sample strictly in row order, and closes
 * the book on every path once it exists. zStoreWorkbook copies an already built file through a
 * QSaveFile, so the destination changes only when the whole copy is committed.
 */
#include "workbook.h"

#include "trend/parmvalue.h"

#include <QFile>
#include <QSaveFile>
#include <cmath>
#include <vector>
#include <xlsxwriter.h>

namespace reports {

namespace {

// A track whose caption names switches holds states, not measurements.
const QString kSwitches = QStringLiteral("Switches");

// Each call adds a new format to the book, which owns it and frees it when the book is closed.
lxw_format *format(lxw_workbook *book, bool bold, std::uint8_t align, const char *numberFormat)
{
    lxw_format *f = workbook_add_format(book);
    if (bold) format_set_bold(f);
    format_set_align(f, align);
    if (numberFormat) format_set_num_format(f, numberFormat);
    return f;
}

}  // namespace

bool zWriteWorkbook(const QString &path, const WorkbookInput &input, QString *error)
{
    // The path goes to the C library in the local file-system encoding.
    const QByteArray file = QFile::encodeName(path);
    // Rows go out in order, so the library keeps one row in memory, not the sheet.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook *book = workbook_new_opt(file.constData(), &options);
    lxw_worksheet *sheet = book ? workbook_add_worksheet(book, nullptr) : nullptr;
    // Nothing has been written yet; a book that was made is still closed so that it is freed.
    if (!sheet) {
        if (book) workbook_close(book);
        if (error) *error = QStringLiteral("The workbook could not be started.");
        return false;
    }
    // Only strips that have a track caption become columns.
    const std::size_t strips = std::min(input.strips.size(), input.trackCaptions.size());
    lxw_format *bold = format(book, true, LXW_ALIGN_NONE, nullptr);
    lxw_format *titleCell = format(book, true, LXW_ALIGN_LEFT, nullptr);
    lxw_format *headerCell = format(book, true, LXW_ALIGN_RIGHT, nullptr);
    lxw_format *dateCell = format(book, false, LXW_ALIGN_RIGHT, "mm/dd/yy");
    lxw_format *timeCell = format(book, false, LXW_ALIGN_RIGHT, "hh:mm");
    lxw_format *valueCell = format(book, false, LXW_ALIGN_RIGHT, "0.0");
    lxw_format *switchCell = format(book, false, LXW_ALIGN_RIGHT, nullptr);

    // Columns 0 and 1 hold day serials shown through date and time formats; strip columns start at
    // 2.
    worksheet_set_column(sheet, 0, 0, 14, dateCell);
    worksheet_set_column(sheet, 1, 1, 14, timeCell);
    std::vector<modSVChart::ParmKey> keys;
    std::vector<lxw_format *> cells;
    for (std::size_t k = 0; k < strips; ++k) {
        // A switches track uses the general format, so its states are not forced to one decimal
        // place.
        const bool switches = input.trackCaptions[k].contains(kSwitches);
        cells.push_back(switches ? switchCell : valueCell);
        const auto column = static_cast<lxw_col_t>(k + 2);
        worksheet_set_column(sheet, column, column, 12, cells.back());
        keys.push_back(modSVChart::fParmKey(input.strips[k].parameter, input.strips[k].phase, input.configCode));
    }
    // Row by row, as the library writes them out: rows 1 to 4 bold.
    worksheet_set_row(sheet, 0, LXW_DEF_ROW_HEIGHT, bold);
    worksheet_write_string(sheet, 0, 0, input.caption.toUtf8().constData(), titleCell);
    worksheet_set_row(sheet, 1, LXW_DEF_ROW_HEIGHT, bold);
    worksheet_write_string(sheet, 1, 0, input.entry.toUtf8().constData(), titleCell);
    // Row 2 stays empty, a bold blank line between the entry and the column headers.
    worksheet_set_row(sheet, 2, LXW_DEF_ROW_HEIGHT, bold);
    worksheet_set_row(sheet, 3, LXW_DEF_ROW_HEIGHT, bold);
    worksheet_write_string(sheet, 3, 0, "Date", headerCell);
    worksheet_write_string(sheet, 3, 1, "Time", headerCell);
    for (std::size_t k = 0; k < strips; ++k) {
        const QString &caption = input.trackCaptions[k];
        const QString header = caption.contains(kSwitches) ? kSwitches : caption;
        worksheet_write_string(sheet, 3, static_cast<lxw_col_t>(k + 2), header.toUtf8().constData(), headerCell);
    }

    lxw_error failed = LXW_NO_ERROR;
    // Data starts at row 4, right under the header row; the first failed write stops the loop and
    // later rows are not written.
    lxw_row_t row = 4;
    for (std::size_t t = 0; t < input.samples.size(); ++t) {
        const modSVChart::TrendSample &s = input.samples[t];
        failed = worksheet_write_number(sheet, row, 0, s.day, dateCell);
        if (!failed) failed = worksheet_write_number(sheet, row, 1, s.timeOfDay, timeCell);
        // An unrecorded row keeps only its date and time, because the inner loop's condition skips
        // it.
        const bool recorded = t < input.recorded.size() && input.recorded[t];
        for (std::size_t k = 0; k < strips && recorded && !failed; ++k) {
            const double value = modSVChart::fParmValue(keys[k], s);
            // NaN or infinite values are left as empty cells.
            if (std::isfinite(value)) failed = worksheet_write_number(sheet, row, static_cast<lxw_col_t>(k + 2), value, cells[k]);
        }
        if (failed) break;
        ++row;
    }
    // The book is closed even after a failed write, so that it is freed; the close's own error is
    // reported only when no write failed first.
    const lxw_error closed = workbook_close(book);
    if (!failed) failed = closed;
    if (failed && error) *error = QString::fromUtf8(lxw_strerror(failed));
    return !failed;
}

bool zStoreWorkbook(const QString &built, const QString &path, QString *error)
{
    // The built file is read whole into memory and written in one call; QSaveFile writes to a
    // temporary file and renames it over `path` only on commit.
    QFile source(built);
    QSaveFile target(path);
    if (!source.open(QIODevice::ReadOnly)) {
        if (error) *error = source.errorString();
        return false;
    }
    // Returning before commit discards the uncommitted QSaveFile, so the existing file at `path`
    // is untouched.
    if (!target.open(QIODevice::WriteOnly)) {
        if (error) *error = target.errorString();
        return false;
    }
    const QByteArray bytes = source.readAll();
    if (target.write(bytes) == bytes.size() && target.commit()) return true;
    if (error) *error = target.errorString();
    return false;
}

}  // namespace reports
