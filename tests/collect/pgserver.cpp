/*
 * Runs a private PostgreSQL server and a plain libpq client for tests. The constructor makes a
 * temporary folder, runs initdb in it, appends settings for a socket-only server with no
 * durability, and starts it with pg_ctl. The destructor stops it again, but only if it started.
 * Every external command goes through run(), which switches to the user nobody under root and
 * keeps the failing command's output, plus any server log, in m_problem. PgClient::rows() turns
 * one statement's result into text fields, and value() and exec() are built on it.
 */
#include "pgserver.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <libpq-fe.h>
#include <pwd.h>
#include <unistd.h>

namespace {

// With listen_addresses empty, the port only sets the name of the socket file inside the temporary
// folder.
constexpr int kPort = 5432;
const QString kBin = QStringLiteral("/usr/lib/postgresql/15/bin/");

}  // namespace

QString PgServer::program(const QString &name) { return kBin + name; }

// The trailing XXXXXX is replaced with a unique name, and the folder is removed with the object.
PgServer::PgServer() : m_dir(QDir::tempPath() + QStringLiteral("/zzpg-XXXXXX"))
{
    // Every early return leaves m_started false, so the destructor skips pg_ctl stop and started()
    // reports the failure.
    if (!m_dir.isValid()) {
        m_problem = QStringLiteral("no temporary folder");
        return;
    }
    // Under root, run() starts the programs as nobody, so that user must own the folder for initdb
    // to create the cluster in it.
    if (geteuid() == 0) {
        const passwd *nobody = getpwnam("nobody");
        if (!nobody || chown(QFile::encodeName(m_dir.path()).constData(), nobody->pw_uid, nobody->pw_gid) != 0) {
            m_problem = QStringLiteral("the folder cannot be given to the user nobody");
            return;
        }
    }
    const QString data = m_dir.filePath(QStringLiteral("data"));
    if (!run(program(QStringLiteral("initdb")), {QStringLiteral("-D"), data, QStringLiteral("-U"), QStringLiteral("postgres"),
                                                 QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("-E"),
                                                 QStringLiteral("UTF8"), QStringLiteral("--locale=C"), QStringLiteral("--no-sync")}))
        return;
    // Tests need no durability: no waiting for the disk.
    QFile conf(data + QStringLiteral("/postgresql.conf"));
    // Appending keeps initdb's settings, and the later lines here override them in
    // postgresql.conf.
    if (!conf.open(QIODevice::Append)) {
        m_problem = QStringLiteral("postgresql.conf cannot be written");
        return;
    }
    // The socket directory is the temporary folder, which is the same path conninfo() gives as
    // host.
    conf.write(QStringLiteral("listen_addresses = ''\nunix_socket_directories = '%1'\nport = %2\n"
                              "fsync = off\nsynchronous_commit = off\nfull_page_writes = off\n")
                   .arg(m_dir.path())
                   .arg(kPort)
                   .toUtf8());
    conf.close();
    // `-w -t 60` makes pg_ctl wait up to 60 seconds until the server accepts connections, so
    // m_started true means it is ready. The log file named here is the one run() reads on a
    // failure.
    m_started = run(program(QStringLiteral("pg_ctl")), {QStringLiteral("-D"), data, QStringLiteral("-l"),
                                                        m_dir.filePath(QStringLiteral("server.log")), QStringLiteral("-w"),
                                                        QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("start")});
}

PgServer::~PgServer()
{
    // An immediate stop skips the shutdown checkpoint; the data is removed with the folder anyway.
    if (m_started)
        run(program(QStringLiteral("pg_ctl")), {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")), QStringLiteral("-m"),
                                                QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")});
}

bool PgServer::run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setWorkingDirectory(m_dir.path());
    // Merged channels let readAll() below collect both standard output and standard error of the
    // command.
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (geteuid() == 0)
        process.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"), program} + arguments);
    else
        process.start(program, arguments);
    // A command still running after 120 seconds counts as failed.
    const bool ended = process.waitForFinished(120000);
    if (ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0) return true;
    // Each failure overwrites m_problem, so it holds only the last one.
    m_problem = QStringLiteral("%1 failed: %2").arg(program, QString::fromLocal8Bit(process.readAll()));
    QFile log(m_dir.filePath(QStringLiteral("server.log")));
    // server.log appears only once pg_ctl start has run, so an initdb failure shows only initdb's
    // own output.
    if (log.open(QIODevice::ReadOnly)) m_problem += QStringLiteral("\nserver log:\n") + QString::fromLocal8Bit(log.readAll());
    return false;
}

// A host that is a directory path makes libpq connect through the Unix socket in that folder.
QString PgServer::conninfo(const QString &searchPath) const
{
    QString info = QStringLiteral("host=%1 port=%2 user=postgres dbname=postgres").arg(m_dir.path()).arg(kPort);
    if (!searchPath.isEmpty()) info += QStringLiteral(" options='-c search_path=%1'").arg(searchPath);
    return info;
}

// The "nowhere" folder is never created, so no socket is found; connect_timeout caps the wait at 5
// seconds.
QString PgServer::refusedConninfo() const
{
    return QStringLiteral("host=%1 port=%2 user=postgres dbname=postgres connect_timeout=5")
        .arg(m_dir.filePath(QStringLiteral("nowhere")))
        .arg(kPort);
}

PgClient::PgClient(const QString &conninfo)
{
    // Even a failed connect leaves a connection object, which the destructor frees with PQfinish.
    m_conn = PQconnectdb(conninfo.toUtf8().constData());
    if (PQstatus(m_conn) != CONNECTION_OK) m_error = QString::fromUtf8(PQerrorMessage(m_conn));
}

PgClient::~PgClient() { PQfinish(m_conn); }

bool PgClient::connected() const { return PQstatus(m_conn) == CONNECTION_OK; }

std::optional<std::vector<PgClient::Row>> PgClient::rows(const QString &sql)
{
    PGresult *result = PQexec(m_conn, sql.toUtf8().constData());
    const ExecStatusType status = PQresultStatus(result);
    // Both statuses count as success, so exec() works for statements with and without rows.
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        m_error = QString::fromUtf8(PQerrorMessage(m_conn));
        PQclear(result);
        return std::nullopt;
    }
    std::vector<Row> rows;
    for (int r = 0; r < PQntuples(result); ++r) {
        Row row;
        for (int f = 0; f < PQnfields(result); ++f)
            row.push_back(PQgetisnull(result, r, f) ? std::nullopt : std::optional(QString::fromUtf8(PQgetvalue(result, r, f))));
        rows.push_back(std::move(row));
    }
    PQclear(result);
    return rows;
}

QString PgClient::value(const QString &sql)
{
    const auto result = rows(sql);
    // A failing statement, no rows, no fields and a NULL all give an empty string; only the
    // failure sets error().
    return result && !result->empty() && !result->front().empty() ? result->front().front().value_or(QString()) : QString();
}
