#pragma once

// One connection to a PostgreSQL server through libpq, with what the export
// asks of it: statements, one value, and COPY FROM STDIN. Every failure
// leaves its reason, on one line, in error().

#include <QByteArray>
#include <QString>
#include <optional>
#include <string_view>

typedef struct pg_conn PGconn;

namespace collect {

class PgSession {
public:
    // `conninfo` is a libpq connection string or URI. Text travels as UTF-8;
    // the server's notices are not printed.
    explicit PgSession(const QString &conninfo);
    ~PgSession();
    PgSession(const PgSession &) = delete;
    PgSession &operator=(const PgSession &) = delete;

    bool connected() const;
    QString error() const { return m_error; }

    bool exec(const QString &sql);
    // The first field of the first row, as text; nothing on failure or NULL.
    std::optional<QString> value(const QString &sql);

    // A COPY ... FROM STDIN statement, then its data, then its end.
    bool beginCopy(const QString &sql);
    bool putCopyData(std::string_view bytes);
    bool endCopy();

private:
    bool fail(const QString &reason);

    PGconn *m_conn = nullptr;
    QString m_error;
};

}  // namespace collect
