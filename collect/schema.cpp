#include "schema.h"

#include <QStringList>

namespace collect::schema {

namespace {

const std::vector<Column> kDownloadConstants{
    {"unit", "text"}, {"location", "text"}, {"config_code", "smallint"}};

QString staging(const Table &table) { return QStringLiteral("%1_staging").arg(table.name); }

QStringList names(const std::vector<Column> &columns)
{
    QStringList list;
    for (const Column &c : columns) list << QString::fromLatin1(c.name);
    return list;
}

QString definitions(const std::vector<Column> &columns)
{
    QStringList list;
    for (const Column &c : columns) list << QStringLiteral("%1 %2%3").arg(c.name, c.type, c.nullable ? "" : " NOT NULL");
    return list.join(QStringLiteral(", "));
}

QStringList keyNames(const Table &table)
{
    QStringList list;
    for (const char *k : table.key) list << QString::fromLatin1(k);
    return list;
}

}  // namespace

const Table &samples()
{
    static const Table table = [] {
        Table t{"trend_samples", kDownloadConstants, {{"time", "timestamptz"}}, {"unit", "time"}};
        for (const char *field : kSampleFields) t.copied.push_back({field, "double precision"});
        return t;
    }();
    return table;
}

const Table &interruptions()
{
    static const Table table{"interruptions",
                             kDownloadConstants,
                             {{"start", "timestamptz"},
                              {"min_volts_a", "double precision"},
                              {"min_volts_b", "double precision"},
                              {"min_volts_c", "double precision"},
                              {"avg_volts_a", "double precision"},
                              {"avg_volts_b", "double precision"},
                              {"avg_volts_c", "double precision"},
                              {"duration_cycles", "double precision"},
                              {"duration_seconds", "double precision"}},
                             {"unit", "start"}};
    return table;
}

const Table &minMax()
{
    static const Table table = [] {
        Table t{"minmax",
                kDownloadConstants,
                {{"period", "text"}, {"phase", "text"}, {"extreme", "text"}, {"at", "timestamptz", true}, {"volts", "double precision"}},
                {"unit", "download_date", "period", "phase", "extreme"}};
        t.constants.push_back({"download_date", "date"});
        return t;
    }();
    return table;
}

QString createSql(const Table &table)
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2, %3, PRIMARY KEY (%4))")
        .arg(table.name, definitions(table.constants), definitions(table.copied), keyNames(table).join(QStringLiteral(", ")));
}

QString stagingSql(const Table &table)
{
    return QStringLiteral("CREATE TEMPORARY TABLE %1 (%2) ON COMMIT DROP").arg(staging(table), definitions(table.copied));
}

QString copySql(const Table &table)
{
    return QStringLiteral("COPY %1 FROM STDIN (FORMAT binary)").arg(staging(table));
}

QString upsertSql(const Table &table)
{
    QStringList parameters;
    for (std::size_t i = 0; i < table.constants.size(); ++i)
        parameters << QStringLiteral("$%1::%2").arg(i + 1).arg(table.constants[i].type);
    const QStringList key = keyNames(table);
    QStringList updates;
    for (const QString &column : names(table.constants) + names(table.copied))
        if (!key.contains(column)) updates << QStringLiteral("%1 = EXCLUDED.%1").arg(column);
    const QString copied = names(table.copied).join(QStringLiteral(", "));
    return QStringLiteral("INSERT INTO %1 (%2, %3) SELECT %4, %3 FROM %5 ON CONFLICT (%6) DO UPDATE SET %7")
        .arg(table.name, names(table.constants).join(QStringLiteral(", ")), copied, parameters.join(QStringLiteral(", ")),
             staging(table), key.join(QStringLiteral(", ")), updates.join(QStringLiteral(", ")));
}

QString hypertableSql()
{
    return QStringLiteral("SELECT create_hypertable('%1', 'time', if_not_exists => TRUE, migrate_data => TRUE)")
        .arg(samples().name);
}

}  // namespace collect::schema
