/*
 * Reads tables and views through the ODBC driver manager, fetching values as UTF-16 text and then
 * bringing them to the import's canonical form. OpenOdbcSource connects, learns the identifier
 * quote and lists the tables; the source and its tables share that one connection through a
 * shared_ptr, so it closes when the last of them is gone. An OdbcTable runs its query twice: Open
 * fetches and converts the records to count them, then executes again for Next. Handles and
 * Statement free their ODBC handles on every return path.
 */
#include "platform/import/OdbcSource.h"

#include "platform/import/CellText.h"
#include "platform/import/ConnectionString.h"

#include <QDateTime>

#include <sql.h>
#include <sqlext.h>

#include <vector>

namespace tarvik::importing {

namespace {

// Bounds one value in memory, summed over its pieces; a longer one ends the reading with
// ImpTooLarge.
constexpr qsizetype kMaxValue = 16 * 1024 * 1024;  // characters of one value

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the driver manager speaks UTF-16");

// Callers pass the result with SQL_NTS, which makes the driver look for the closing zero added
// here.
std::vector<SQLWCHAR> Wide(const QString& text)
{
    std::vector<SQLWCHAR> w(text.utf16(), text.utf16() + text.size());
    w.push_back(0);
    return w;
}

// A negative length means text up to its closing zero. A length reported by a driver must first be
// cut to the buffer by the caller, as it may count text that did not fit.
QString FromWide(const SQLWCHAR* text, qsizetype length = -1)
{
    const auto* p = reinterpret_cast<const char16_t*>(text);
    if (length < 0) {
        length = 0;
        while (p[length])
            ++length;
    }
    return QString::fromUtf16(p, length);
}

// The first diagnostic message of a handle.
QString Diagnostic(SQLSMALLINT type, SQLHANDLE handle)
{
    SQLWCHAR state[6] = {};
    SQLWCHAR message[1024] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    // The length returned is that of the whole message even when the buffer cut it: 1500 is
    // brought down to the 1023 characters that fit before the closing zero.
    if (SQL_SUCCEEDED(SQLGetDiagRecW(type, handle, 1, state, &native, message, 1024, &length)))
        return FromWide(message, std::min<SQLSMALLINT>(length, 1023));
    return QStringLiteral("ODBC");
}

struct Handles {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    bool connected = false;
    // ODBC wants this order: disconnect, free the connection, then free the environment. A handle
    // that never connected must not be disconnected, hence the flag.
    ~Handles()
    {
        if (connected)
            SQLDisconnect(dbc);
        if (dbc != SQL_NULL_HDBC)
            SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        if (env != SQL_NULL_HENV)
            SQLFreeHandle(SQL_HANDLE_ENV, env);
    }
};

class Statement {
public:
    // If the allocation fails the handle is null, and the next ODBC call on it reports failure.
    explicit Statement(SQLHDBC dbc) { SQLAllocHandle(SQL_HANDLE_STMT, dbc, &m_stmt); }
    ~Statement()
    {
        if (m_stmt != SQL_NULL_HSTMT)
            SQLFreeHandle(SQL_HANDLE_STMT, m_stmt);
    }
    // A copy would free the same handle twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    SQLHSTMT get() const { return m_stmt; }

private:
    SQLHSTMT m_stmt = SQL_NULL_HSTMT;
};

enum class ColumnKind { Text, Exact, Approximate, Date, Timestamp, Boolean, Binary };

// Dates and timestamps have two codes each, one from ODBC 2 and one from ODBC 3. A type not
// listed, such as a time or a GUID, keeps the driver's text.
ColumnKind KindOf(SQLSMALLINT type)
{
    switch (type) {
    case SQL_DECIMAL:
    case SQL_NUMERIC:
    case SQL_INTEGER:
    case SQL_SMALLINT:
    case SQL_TINYINT:
    case SQL_BIGINT: return ColumnKind::Exact;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE: return ColumnKind::Approximate;
    case SQL_TYPE_DATE:
    case SQL_DATE: return ColumnKind::Date;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP: return ColumnKind::Timestamp;
    case SQL_BIT: return ColumnKind::Boolean;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY: return ColumnKind::Binary;
    default: return ColumnKind::Text;
    }
}

// An exact number's text without the zeros a scale adds ("12.5000" → "12.5").
QString ExactText(QString text)
{
    text = text.trimmed();
    // Zeros are cut only where there is a decimal point, so "100" stays whole. "1.5e10" is left
    // alone because cutting its last zero would change the exponent.
    if (text.contains(u'.') && !text.contains(u'e', Qt::CaseInsensitive)) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
        // "-0.00" shrinks to "-0" and ".00" to nothing; both mean 0.
        if (text == QLatin1String("-0") || text.isEmpty())
            text = QStringLiteral("0");
    }
    return text;
}

struct OdbcConnection {
    Handles h;
    QString display;
    // A driver without quoted identifiers reports a space here, which Execute takes as a sign not
    // to quote.
    QChar quote = u'"';
};

class OdbcTable : public ImportTable {
public:
    OdbcTable(std::shared_ptr<OdbcConnection> connection, QString name)
        : m_connection(std::move(connection)), m_name(std::move(name)) {}

    bool Open(ImportError& error)
    {
        if (!Execute(error))
            return false;
        SourceRow row;
        qint64 count = 0;
        // Fetch returns false at the end and on a failure alike; only error tells them apart, so
        // the caller must pass it in empty.
        while (Fetch(row, error))
            ++count;
        if (error.Failed())
            return false;
        m_count = count;
        // The first result set is used up, so the query runs again and Next starts at the first
        // record.
        return Execute(error);
    }

    bool Next(SourceRow& row, ImportError& error) override
    {
        if (m_delivered >= m_count)
            return false;
        if (!Fetch(row, error)) {
            // The table may have changed between the two queries. If it now ends early, the first
            // missing record is named, as "Orders: 6" after five; records beyond the count are not
            // handed out.
            if (!error.Failed())
                error = Fault(QStringLiteral("%1: %2").arg(m_name, QString::number(m_delivered + 1)));
            return false;
        }
        ++m_delivered;
        return true;
    }

private:
    ImportError Fault(const QString& detail) const { return {QStringLiteral("ImpOdbcError"), m_connection->display, detail}; }

    bool Execute(ImportError& error)
    {
        // Replacing the statement frees the old one, and its cursor with it, before the new query
        // runs on the same connection.
        m_statement = std::make_unique<Statement>(m_connection->h.dbc);
        const QString q = m_connection->quote;
        QString quoted = m_name;
        // A quote inside the name is doubled, so that a"b becomes "a""b" and remains one
        // identifier.
        if (q != u' ')
            quoted = q + QString(m_name).replace(q, QString(q) + q) + q;
        const std::vector<SQLWCHAR> sql = Wide(QStringLiteral("select * from ") + quoted);
        SQLHSTMT stmt = m_statement->get();
        if (!SQL_SUCCEEDED(SQLExecDirectW(stmt, const_cast<SQLWCHAR*>(sql.data()), SQL_NTS))) {
            error = Fault(Diagnostic(SQL_HANDLE_STMT, stmt));
            return false;
        }
        SQLSMALLINT columns = 0;
        SQLNumResultCols(stmt, &columns);
        QStringList names;
        // Open calls Execute twice; without this the second run would add each column's kind again
        // and Fetch would ask for columns that do not exist.
        m_kinds.clear();
        for (SQLUSMALLINT c = 1; c <= columns; ++c) {
            SQLWCHAR name[256] = {};
            SQLSMALLINT nameLength = 0, type = 0, decimals = 0, nullable = 0;
            SQLULEN size = 0;
            SQLDescribeColW(stmt, c, name, 256, &nameLength, &type, &size, &decimals, &nullable);
            names.append(FromWide(name, std::min<SQLSMALLINT>(nameLength, 255)));
            m_kinds.push_back(KindOf(type));
        }
        m_fields = MakeFieldNames(names);
        return true;
    }

    bool Fetch(SourceRow& row, ImportError& error)
    {
        SQLHSTMT stmt = m_statement->get();
        const SQLRETURN rc = SQLFetch(stmt);
        if (rc == SQL_NO_DATA)
            return false;
        if (!SQL_SUCCEEDED(rc)) {
            error = Fault(Diagnostic(SQL_HANDLE_STMT, stmt));
            return false;
        }
        // Each cell starts null; a binary column, a null value and an empty text leave it so.
        row = SourceRow(static_cast<qsizetype>(m_kinds.size()));
        // Columns are read in ascending order, which many drivers demand of SQLGetData.
        for (size_t c = 0; c < m_kinds.size(); ++c) {
            if (m_kinds[c] == ColumnKind::Binary)
                continue;  // pictures and objects hold no text
            QString text;
            bool isNull = false;
            // Long values come in pieces.
            for (;;) {
                SQLWCHAR buffer[4096];
                SQLLEN indicator = 0;
                const SQLRETURN r = SQLGetData(stmt, static_cast<SQLUSMALLINT>(c + 1), SQL_C_WCHAR, buffer,
                                               sizeof buffer, &indicator);
                if (r == SQL_NO_DATA)
                    break;
                if (!SQL_SUCCEEDED(r)) {
                    error = Fault(Diagnostic(SQL_HANDLE_STMT, stmt));
                    return false;
                }
                if (indicator == SQL_NULL_DATA) {
                    isNull = true;
                    break;
                }
                // The indicator gives the bytes that were left before this call, not those copied,
                // and the buffer holds 4095 characters and a closing zero. A value of 10000
                // characters reports 20000, 11810 and 3620 bytes and is taken as 4095, 4095 and
                // 1810 characters.
                const qsizetype capacity = static_cast<qsizetype>(sizeof buffer / sizeof(SQLWCHAR)) - 1;
                const qsizetype got = (indicator == SQL_NO_TOTAL || indicator / 2 > capacity)
                                          ? capacity
                                          : static_cast<qsizetype>(indicator / 2);
                text += FromWide(buffer, got);
                // Tested after each piece, so a huge value is stopped early instead of being
                // gathered whole first.
                if (text.size() > kMaxValue) {
                    error = {QStringLiteral("ImpTooLarge"), m_connection->display, m_name};
                    return false;
                }
                // Plain success marks the last piece; success with information means the value was
                // cut, so the loop asks for more.
                if (r == SQL_SUCCESS)
                    break;
            }
            if (isNull || text.isEmpty())
                continue;
            switch (m_kinds[c]) {
            case ColumnKind::Exact: text = ExactText(text); break;
            case ColumnKind::Approximate: {
                bool ok = false;
                const double value = text.toDouble(&ok);
                if (ok)
                    text = NumberText(value);
                break;
            }
            case ColumnKind::Timestamp: {
                // The first 19 characters leave out fractions of a second: "2024-05-06
                // 07:08:09.123" is read as "2024-05-06 07:08:09".
                QDateTime at = QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                if (at.isValid())
                    text = DateTimeText(at);
                break;
            }
            case ColumnKind::Boolean: text = text == QLatin1String("0") ? QStringLiteral("0") : QStringLiteral("1"); break;
            default: break;
            }
            row[static_cast<qsizetype>(c)] = text;
        }
        return true;
    }

    // Declared before m_statement and so destroyed after it: the statement must be freed while the
    // connection still exists.
    std::shared_ptr<OdbcConnection> m_connection;
    QString m_name;
    std::unique_ptr<Statement> m_statement;
    std::vector<ColumnKind> m_kinds;
    qint64 m_delivered = 0;
};

class OdbcSource : public ImportSource {
public:
    OdbcSource(std::shared_ptr<OdbcConnection> connection, QStringList tables)
        : m_connection(std::move(connection)), m_tables(std::move(tables)) {}
    QStringList TableNames() const override { return m_tables; }
    std::unique_ptr<ImportTable> OpenTable(const QString& name, ImportError& error) override
    {
        if (!m_tables.contains(name)) {
            error = {QStringLiteral("ImpNoTable"), m_connection->display, name};
            return nullptr;
        }
        auto table = std::make_unique<OdbcTable>(m_connection, name);
        if (!table->Open(error))
            return nullptr;
        return table;
    }

private:
    std::shared_ptr<OdbcConnection> m_connection;
    QStringList m_tables;
};

} // namespace

QStringList OdbcDataSources()
{
    Handles h;
    QStringList names;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h.env)))
        return names;
    // The version has to be declared before the environment is used for anything else.
    SQLSetEnvAttr(h.env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLWCHAR name[SQL_MAX_DSN_LENGTH + 1];
    SQLWCHAR description[512];
    SQLSMALLINT nameLength = 0, descriptionLength = 0;
    // The first call asks for the start of the list, later ones for the next entry. The loop ends
    // at the end of the list or on an error, and the names found so far are returned.
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    while (SQL_SUCCEEDED(SQLDataSourcesW(h.env, direction, name, SQL_MAX_DSN_LENGTH + 1, &nameLength, description, 512,
                                         &descriptionLength))) {
        names.append(FromWide(name, std::min<SQLSMALLINT>(nameLength, SQL_MAX_DSN_LENGTH)));
        direction = SQL_FETCH_NEXT;
    }
    return names;
}

std::unique_ptr<ImportSource> OpenOdbcSource(const QString& connectionString, ImportError& error)
{
    auto connection = std::make_shared<OdbcConnection>();
    connection->display = OdbcDisplayName(connectionString);
    Handles& h = connection->h;
    // Reads the diagnostic while the handle is still alive; the handles are freed only as the
    // function returns.
    auto fail = [&](SQLSMALLINT type, SQLHANDLE handle) {
        error = {QStringLiteral("ImpOdbcError"), connection->display, Diagnostic(type, handle)};
        return nullptr;
    };
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h.env)))
        return fail(SQL_HANDLE_ENV, h.env);
    SQLSetEnvAttr(h.env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    // There is no connection handle to ask when its allocation fails, so the environment holds the
    // message.
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, h.env, &h.dbc)))
        return fail(SQL_HANDLE_ENV, h.env);
    // The login timeout, 15 seconds, works only if set before connecting. The access mode asks the
    // driver for a read-only connection.
    SQLSetConnectAttr(h.dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(15), 0);
    SQLSetConnectAttr(h.dbc, SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
    const std::vector<SQLWCHAR> in = Wide(connectionString);
    SQLWCHAR out[1024];
    SQLSMALLINT outLength = 0;
    // No dialog may appear: a connection string that lacks something the driver needs fails here
    // instead.
    if (!SQL_SUCCEEDED(SQLDriverConnectW(h.dbc, nullptr, const_cast<SQLWCHAR*>(in.data()), SQL_NTS, out, 1024,
                                         &outLength, SQL_DRIVER_NOPROMPT)))
        return fail(SQL_HANDLE_DBC, h.dbc);
    h.connected = true;
    SQLWCHAR quote[8] = {};
    SQLSMALLINT quoteLength = 0;
    // If the driver gives no answer or an empty one, the double quote set in OdbcConnection stays.
    if (SQL_SUCCEEDED(SQLGetInfoW(h.dbc, SQL_IDENTIFIER_QUOTE_CHAR, quote, sizeof quote, &quoteLength)) && quote[0])
        connection->quote = QChar(static_cast<char16_t>(quote[0]));

    // The tables of the connection's own database: a server lists every database's.
    SQLWCHAR catalog[512] = {};
    SQLINTEGER catalogLength = 0;
    // The size is in bytes; holding two back keeps the last element of the zeroed array as a
    // closing zero for SQL_NTS below.
    const bool hasCatalog =
        SQL_SUCCEEDED(SQLGetConnectAttrW(h.dbc, SQL_ATTR_CURRENT_CATALOG, catalog, sizeof catalog - 2, &catalogLength)) &&
        catalog[0] != 0;
    Statement tables(h.dbc);
    const std::vector<SQLWCHAR> types = Wide(QStringLiteral("TABLE,VIEW"));
    // Without a current catalogue the null pointer leaves the list unrestricted by catalogue.
    if (!SQL_SUCCEEDED(SQLTablesW(tables.get(), hasCatalog ? catalog : nullptr, hasCatalog ? SQL_NTS : 0, nullptr, 0,
                                  nullptr, 0, const_cast<SQLWCHAR*>(types.data()), SQL_NTS)))
        return fail(SQL_HANDLE_STMT, tables.get());
    QStringList names;
    for (;;) {
        const SQLRETURN rc = SQLFetch(tables.get());
        if (rc == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(rc))
            return fail(SQL_HANDLE_STMT, tables.get());
        SQLWCHAR name[512] = {};
        SQLLEN indicator = 0;
        // Column 3 of a SQLTables result is the table's name; a row without one is passed over.
        if (SQL_SUCCEEDED(SQLGetData(tables.get(), 3, SQL_C_WCHAR, name, sizeof name, &indicator)) &&
            indicator != SQL_NULL_DATA)
            names.append(FromWide(name));
    }
    return std::make_unique<OdbcSource>(connection, names);
}

} // namespace tarvik::importing
