#pragma once

// The tables the export writes, and the statements that create, stage and
// fill them. Rows come by COPY into a temporary staging table; then the rows
// of the table with the same key as a staged row are deleted and the staged
// rows inserted, in the export's one transaction, so that a row exported
// again replaces the row it had and nothing is added twice.

#include <QString>
#include <vector>

namespace collect::schema {

struct Column {
    const char *name;
    const char *type;
    bool nullable = false;
};

struct Table {
    const char *name;
    std::vector<Column> columns;  // in the order of the COPY's fields
    std::vector<const char *> key;
};

// The 25 numbers of a trend record, in the order of its line, as the
// samples table names them.
inline constexpr const char *kSampleFields[] = {
    "volts_ab",     "volts_bc",     "volts_ca",     "volts_a",      "volts_b",      "volts_c",     "amps_a",
    "angle_a",      "amps_b",       "angle_b",      "amps_c",       "angle_c",      "amps_n",      "max_volts_a",
    "min_volts_a",  "max_volts_b",  "min_volts_b",  "max_volts_c",  "min_volts_c",  "max_volts_ab", "min_volts_ab",
    "max_volts_bc", "min_volts_bc", "max_volts_ca", "min_volts_ca",
};
static_assert(std::size(kSampleFields) == 25);

// Every row begins with the unit, the download's location and its
// configuration (the service type code).
// trend_samples: those, time and the 25 record fields;
// keyed on unit and time.
const Table &samples();
// interruptions: the download's three, start, minimum and average volts
// per phase, the duration in cycles (negative: a power outage) and in
// seconds; keyed on unit and start.
const Table &interruptions();
// minmax: the download's three, download_date, period ("1 minute", "4
// second"), phase ("A", "B", "C", "AB", "BC", "CA"), extreme ("minimum",
// "maximum"), at (NULL for a date that does not exist) and volts; keyed on
// unit, download date, period, phase and extreme.
const Table &minMax();

QString createSql(const Table &table);
// The temporary table that takes the COPY, dropped at the transaction's end.
QString stagingSql(const Table &table);
QString copySql(const Table &table);
// Deletes the rows the staged ones replace.
QString replacedSql(const Table &table);
QString insertSql(const Table &table);
// Makes the samples table a hypertable where TimescaleDB is installed.
QString hypertableSql();

}  // namespace collect::schema
