/*
 * Wraps a libpq connection: the constructor connects, and each call turns an unexpected result
 * status into false, with the reason kept by fail. Each PGresult is freed by Result when its call
 * returns. A COPY must go beginCopy, then putCopyData any number of times, then endCopy.
 */
#include "pgsession.h"

#include "output.h"

#include <libpq-fe.h>
#include <memory>

namespace collect {

namespace {

struct ResultDeleter {
    void operator()(PGresult *result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

void ignoreNotice(void *, const char *) {}

}  // namespace

PgSession::PgSession(const QString &conninfo)
{
    // Ours first: what the connection string says overrides them.
    const QByteArray info = conninfo.toUtf8();
    // With expand_dbname set to 1, libpq parses the dbname value as a full connection string or
    // URI. Its settings come after the defaults, so they override them.
    const char *keys[] = {"connect_timeout", "application_name", "client_encoding", "dbname", nullptr};
    const char *values[] = {"10", "zozi-collect", "UTF8", info.constData(), nullptr};
    m_conn = PQconnectdbParams(keys, values, 1);
    // A failed connect still returns a PGconn, which the destructor releases with PQfinish.
    if (PQstatus(m_conn) != CONNECTION_OK) {
        fail(QString::fromUtf8(PQerrorMessage(m_conn)));
        return;
    }
    PQsetNoticeProcessor(m_conn, ignoreNotice, nullptr);
}

PgSession::~PgSession() { PQfinish(m_conn); }

bool PgSession::connected() const { return m_conn && PQstatus(m_conn) == CONNECTION_OK; }

bool PgSession::fail(const QString &reason)
{
    m_error = fOneLine(reason);
    // Returning false lets callers write "return fail(...)".
    return false;
}

bool PgSession::exec(const QString &sql)
{
    const Result result(PQexec(m_conn, sql.toUtf8().constData()));
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) return fail(QString::fromUtf8(PQerrorMessage(m_conn)));
    return true;
}

std::optional<QString> PgSession::value(const QString &sql)
{
    const Result result(PQexec(m_conn, sql.toUtf8().constData()));
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK) {
        fail(QString::fromUtf8(PQerrorMessage(m_conn)));
        return std::nullopt;
    }
    // No row, no column, or NULL gives nothing without touching m_error.
    if (PQntuples(result.get()) < 1 || PQnfields(result.get()) < 1 || PQgetisnull(result.get(), 0, 0)) return std::nullopt;
    return QString::fromUtf8(PQgetvalue(result.get(), 0, 0));
}

bool PgSession::beginCopy(const QString &sql)
{
    const Result result(PQexec(m_conn, sql.toUtf8().constData()));
    if (PQresultStatus(result.get()) != PGRES_COPY_IN) return fail(QString::fromUtf8(PQerrorMessage(m_conn)));
    return true;
}

bool PgSession::putCopyData(std::string_view bytes)
{
    // PQputCopyData returns 1 when the data was queued; any other value counts as failure.
    if (PQputCopyData(m_conn, bytes.data(), static_cast<int>(bytes.size())) != 1)
        return fail(QString::fromUtf8(PQerrorMessage(m_conn)));
    return true;
}

bool PgSession::endCopy()
{
    if (PQputCopyEnd(m_conn, nullptr) != 1) return fail(QString::fromUtf8(PQerrorMessage(m_conn)));
    bool ok = true;
    // The COPY's outcome, then the end of its results.
    while (Result result{PQgetResult(m_conn)}) {
        if (PQresultStatus(result.get()) != PGRES_COMMAND_OK) ok = fail(QString::fromUtf8(PQerrorMessage(m_conn)));
    }
    return ok;
}

}  // namespace collect
