/*
 * Builds the export's table descriptions and the SQL text that works on them. Each Table lists its
 * columns in COPY field order, always starting with the three download columns, and names its key.
 * The builders turn a Table into CREATE TABLE, a temporary staging table named "<table>_staging",
 * a binary COPY into it, a delete of stored rows whose key matches a staged row, and an insert of
 * every staged row. The delete must run before the insert, or the primary key rejects re-exported
 * rows.
 */
#include "schema.h"

#include <QStringList>

namespace collect::schema {

namespace {

// These are the leading columns every table shares; downloadColumnsAnd copies them ahead of each
// table's own columns.
const std::vector<Column> kDownload{{"unit", "text"}, {"location", "text"}, {"config_code", "smallint"}};

std::vector<Column> downloadColumnsAnd(const std::vector<Column> &more)
{
    std::vector<Column> columns = kDownload;
    columns.insert(columns.end(), more.begin(), more.end());
    return columns;
}

// For example, trend_samples gives trend_samples_staging. The staging statement, the COPY, the
// delete and the insert must all use this one name.
QString staging(const Table &table) { return QStringLiteral("%1_staging").arg(QLatin1String(table.name)); }

QString names(const Table &table)
{
    QStringList list;
    for (const Column &c : table.columns) list << QLatin1String(c.name);
    return list.join(QStringLiteral(", "));
}

// Each column becomes "name type", with NOT NULL added unless it is nullable; the nullable minmax
// column, for example, gives just "at timestamptz".
QString definitions(const Table &table)
{
    QStringList list;
    for (const Column &c : table.columns)
        list << QStringLiteral("%1 %2%3").arg(QLatin1String(c.name), QLatin1String(c.type),
                                              c.nullable ? QString() : QStringLiteral(" NOT NULL"));
    return list.join(QStringLiteral(", "));
}

}  // namespace

const Table &samples()
{
    // Built once, on the first call. Its columns are the download three, then time, then one
    // double per kSampleFields entry, 29 in all.
    static const Table table = [] {
        std::vector<Column> columns{{"time", "timestamptz"}};
        for (const char *field : kSampleFields) columns.push_back({field, "double precision"});
        return Table{"trend_samples", downloadColumnsAnd(columns), {"unit", "time"}};
    }();
    return table;
}

const Table &interruptions()
{
    static const Table table{"interruptions",
                             downloadColumnsAnd({{"start", "timestamptz"},
                                                 {"min_volts_a", "double precision"},
                                                 {"min_volts_b", "double precision"},
                                                 {"min_volts_c", "double precision"},
                                                 {"avg_volts_a", "double precision"},
                                                 {"avg_volts_b", "double precision"},
                                                 {"avg_volts_c", "double precision"},
                                                 {"duration_cycles", "double precision"},
                                                 {"duration_seconds", "double precision"}}),
                             {"unit", "start"}};
    return table;
}

const Table &minMax()
{
    static const Table table{"minmax",
                             downloadColumnsAnd({{"download_date", "date"},
                                                 {"period", "text"},
                                                 {"phase", "text"},
                                                 {"extreme", "text"},
                                                 {"at", "timestamptz", true},
                                                 {"volts", "double precision"}}),
                             {"unit", "download_date", "period", "phase", "extreme"}};
    return table;
}

// IF NOT EXISTS lets this run on every export, but an existing table keeps its old columns even if
// this list changes.
QString createSql(const Table &table)
{
    QStringList key;
    for (const char *k : table.key) key << QLatin1String(k);
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2, PRIMARY KEY (%3))")
        .arg(QLatin1String(table.name), definitions(table), key.join(QStringLiteral(", ")));
}

QString stagingSql(const Table &table)
{
    // Uses the same column definitions as the real table. Because of ON COMMIT DROP, the COPY, the
    // delete and the insert must all run in the same transaction as this statement.
    return QStringLiteral("CREATE TEMPORARY TABLE %1 (%2) ON COMMIT DROP").arg(staging(table), definitions(table));
}

QString copySql(const Table &table)
{
    return QStringLiteral("COPY %1 FROM STDIN (FORMAT binary)").arg(staging(table));
}

QString replacedSql(const Table &table)
{
    QStringList same;
    // Matches on every key column; for interruptions this gives "t.unit = s.unit AND t.start =
    // s.start".
    for (const char *k : table.key) same << QStringLiteral("t.%1 = s.%1").arg(QLatin1String(k));
    return QStringLiteral("DELETE FROM %1 t USING %2 s WHERE %3")
        .arg(QLatin1String(table.name), staging(table), same.join(QStringLiteral(" AND ")));
}

QString insertSql(const Table &table)
{
    // Both sides name their columns, so the database table's column order need not match the COPY
    // order.
    return QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(QLatin1String(table.name), names(table), staging(table));
}

QString hypertableSql()
{
    // Partitions the table on its time column. if_not_exists lets this run again, and migrate_data
    // accepts a samples table that already holds rows.
    return QStringLiteral("SELECT create_hypertable('%1', 'time', if_not_exists => TRUE, migrate_data => TRUE)")
        .arg(QLatin1String(samples().name));
}

}  // namespace collect::schema
