#pragma once

// A PostgreSQL server of the caller's own for the collector's tests and
// benchmark: initdb and pg_ctl of Debian's postgresql package make and start
// it in a temporary folder, where it listens on a Unix socket only (no TCP
// port to collide with another server), and it is stopped and removed with
// the object. initdb refuses root: as root the server runs as "nobody".

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>
#include <vector>

class PgServer {
public:
    PgServer();
    ~PgServer();
    PgServer(const PgServer &) = delete;
    PgServer &operator=(const PgServer &) = delete;

    bool started() const { return m_started; }
    // Why it did not start: the failing command and what it said.
    QString problem() const { return m_problem; }

    // A libpq connection string for the server's "postgres" database, with
    // `searchPath` as the schema new tables go to when given.
    QString conninfo(const QString &searchPath = {}) const;
    // A connection string that reaches no server: a socket folder where none listens.
    QString refusedConninfo() const;
    // The server's programs (psql, pg_ctl, ...).
    static QString program(const QString &name);

private:
    bool run(const QString &program, const QStringList &arguments);

    QTemporaryDir m_dir;
    bool m_started = false;
    QString m_problem;
};

// The test's own client, apart from the collector's: statements and their
// rows as text (a NULL is an empty optional).
class PgClient {
public:
    explicit PgClient(const QString &conninfo);
    ~PgClient();
    PgClient(const PgClient &) = delete;
    PgClient &operator=(const PgClient &) = delete;

    bool connected() const;
    QString error() const { return m_error; }
    using Row = std::vector<std::optional<QString>>;
    // Nothing when the statement fails (see error()).
    std::optional<std::vector<Row>> rows(const QString &sql);
    // The first field of the first row; empty when there is none.
    QString value(const QString &sql);
    bool exec(const QString &sql) { return rows(sql).has_value(); }

private:
    struct pg_conn *m_conn = nullptr;
    QString m_error;
};
