#pragma once

// The tables the export writes, and the statements that create, stage and
// fill them. Each table has columns that are the same for every row of one
// export (the unit, the download's location and configuration), given as
// parameters $1, $2, ...; the other columns come by COPY into a temporary
// staging table and go into the table by an upsert on its key, so that a
// row exported again replaces the row it had.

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
    std::vector<Column> constants;  // $1, $2, ... in this order
    std::vector<Column> copied;     // the COPY's fields, in this order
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

// trend_samples: unit, time, location, config_code and the 25 record fields.
const Table &samples();
// interruptions: unit, start, location, config_code, minimum and average
// volts per phase, the duration in cycles (negative: a power outage) and in
// seconds.
const Table &interruptions();
// minmax: unit, download_date, location, config_code, period ("1 minute",
// "4 second"), phase ("A", "B", "C", "AB", "BC", "CA"), extreme ("minimum",
// "maximum"), at (when; NULL for a date that does not exist) and volts.
const Table &minMax();

QString createSql(const Table &table);
// The temporary table that takes the COPY, dropped at the transaction's end.
QString stagingSql(const Table &table);
QString copySql(const Table &table);
QString upsertSql(const Table &table);
// Makes the samples table a hypertable where TimescaleDB is installed.
QString hypertableSql();

}  // namespace collect::schema
