/*
 * Writes a database out as a runnable SQL script and plays such a script back. BackupToFile opens
 * a snapshot transaction and runs Backup, which lists the objects first and then appends their
 * statements to one buffer that is passed to the QSaveFile in large pieces. Lookups go through
 * Rows, which stores its result completely, whereas Data streams a table, so nothing else may be
 * sent on the connection until its loop has ended. The file replaces its target after the
 * transaction has been committed. RestoreFromFile hands the text to TMyScript and resets the
 * session settings on success and on failure.
 */
#include "platform/mysql/MyDump.h"

#include "platform/mysql/MyConnectionPrivate.h"
#include "platform/mysql/MyError.h"
#include "platform/mysql/MyScript.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>

namespace tarvik::mysql {
namespace {

constexpr unsigned kBinaryCharset = 63;
constexpr qsizetype kMaxInsert = 1024 * 1024;  // bytes of one multi-row insert
// Compared after an append, so the buffer can exceed this by the last piece added.
constexpr qsizetype kFlushAt = 4 * 1024 * 1024;

// Rows are restored under this mode: an auto-increment column holding 0 must stay 0.
constexpr const char* kDataMode =
    "SET SESSION sql_mode='NO_AUTO_VALUE_ON_ZERO,STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,"
    "NO_ENGINE_SUBSTITUTION';\n";

using Row = QList<QByteArray>; // a NULL value is a null QByteArray

// A backtick inside the name is doubled: a`b becomes `a``b`.
QByteArray Quote(const QByteArray& name) {
    QByteArray q = name;
    q.replace('`', "``");
    return '`' + q + '`';
}

// Restoring under another account must not need the right to name a definer.
QByteArray WithoutDefiner(const QByteArray& create) {
    // Account and host may each be back-quoted, single-quoted or bare. The blank before the clause
    // is removed with it and the one after it stays: "CREATE DEFINER=`app`@`%` VIEW" becomes
    // "CREATE VIEW".
    static const QRegularExpression definer(
        QStringLiteral(R"(\s+DEFINER\s*=\s*(`[^`]*`|'[^']*'|\S+)@(`[^`]*`|'[^']*'|\S+))"));
    QString text = QString::fromUtf8(create);
    const QRegularExpressionMatch m = definer.match(text);
    // One match is removed, not every one, so that similar text further down in a routine's body
    // is kept.
    if (m.hasMatch()) text.remove(m.capturedStart(), m.capturedLength());
    return text.toUtf8();
}

// How a value is written in an INSERT: the server's text unchanged, escaped between quotes, or as
// 0x digits.
enum class Literal { Raw, Quoted, Hex };

Literal LiteralOf(const MYSQL_FIELD& f) {
    switch (f.type) {
    case MYSQL_TYPE_TINY: case MYSQL_TYPE_SHORT: case MYSQL_TYPE_LONG: case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONGLONG: case MYSQL_TYPE_YEAR: case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL: case MYSQL_TYPE_FLOAT: case MYSQL_TYPE_DOUBLE:
        return Literal::Raw;
    case MYSQL_TYPE_DATE: case MYSQL_TYPE_NEWDATE: case MYSQL_TYPE_TIME:
    case MYSQL_TYPE_DATETIME: case MYSQL_TYPE_TIMESTAMP:
        return Literal::Quoted;
    // These arrive as raw bytes, so they are hex whatever their character set number says.
    case MYSQL_TYPE_BIT: case MYSQL_TYPE_GEOMETRY:
        return Literal::Hex;
    default:
        // TEXT and BLOB columns report the same type codes; the character set number is what tells
        // them apart.
        return f.charsetnr == kBinaryCharset ? Literal::Hex : Literal::Quoted;
    }
}

// One backup run over a borrowed connection and file. It neither commits nor closes them:
// BackupToFile does that once Run has returned. Run must set database, insertLimit and count
// before the writing methods use them.
class Backup {
public:
    Backup(TMyConnection::Private& c, QSaveFile& file) : c(c), file(file) {}

    std::function<void(int, int)> progress;

    void Run() {
        // Without a selected database the server answers with one NULL, which Rows turns into a
        // null QByteArray.
        const QByteArray db = Rows("SELECT DATABASE()").value(0).value(0);
        if (db.isNull()) throw EMyException(QStringLiteral("No database selected"));
        database = db;
        const QByteArray packet = Rows("SELECT @@max_allowed_packet").value(0).value(0);
        // Keeps 64 KiB of the packet free, within fixed bounds. A packet of 1 MiB gives 1048576 -
        // 65536 = 983040; one of 16 MiB is capped at 1048576; one of 64 KiB gives 0 and is raised
        // to 16384.
        insertLimit = std::clamp<qsizetype>(packet.toLongLong() - 64 * 1024, 16 * 1024, kMaxInsert);

        QList<QByteArray> tables, views, functions, procedures, triggers;
        // The second column is the object's type; whatever is not marked VIEW is handled as a
        // table.
        for (const Row& r : Rows("SHOW FULL TABLES"))
            (r.value(1) == "VIEW" ? views : tables) << r.value(0);
        for (const Row& r : Rows("SHOW FUNCTION STATUS WHERE Db=" + Text(database))) functions << r.value(1);
        for (const Row& r : Rows("SHOW PROCEDURE STATUS WHERE Db=" + Text(database))) procedures << r.value(1);
        for (const Row& r : Rows("SHOW TRIGGERS")) triggers << r.value(0);
        // Fixed before the first object is written, so the progress total does not change during
        // the run.
        count = int(tables.size() + views.size() + functions.size() + procedures.size() + triggers.size());

        // The old mode and foreign-key setting are kept in user variables of the session that
        // plays the script; the closing statements read them back, so the whole script has to run
        // in one session.
        Write("-- Tarvik database dump of " + Quote(database) + ", server " +
              QByteArray(mysql_get_server_info(c.mysql)) + ", " +
              QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + "\n"
              "SET NAMES utf8mb4;\n"
              "SET @TARVIK_OLD_SQL_MODE=@@SQL_MODE, @TARVIK_OLD_FK=@@FOREIGN_KEY_CHECKS;\n"
              "SET FOREIGN_KEY_CHECKS=0;\n" + QByteArray(kDataMode) + "\n");
        // Routines first: views and triggers may call them. Triggers last, so that they do
        // not fire while the rows are restored.
        for (const QByteArray& f : functions) Routine("FUNCTION", f);
        for (const QByteArray& p : procedures) Routine("PROCEDURE", p);
        for (const QByteArray& t : tables) Table(t);
        for (const QByteArray& v : ViewsInOrder(views)) View(v);
        for (const QByteArray& t : triggers) Trigger(t);
        Write("SET SESSION sql_mode=@TARVIK_OLD_SQL_MODE;\n"
              "SET FOREIGN_KEY_CHECKS=@TARVIK_OLD_FK;\n");
        // The rest of the text is usually smaller than kFlushAt and would otherwise stay in the
        // buffer.
        Flush();
    }

private:
    TMyConnection::Private& c;
    QSaveFile& file;
    QByteArray database;
    QByteArray buffer;
    qsizetype insertLimit = kMaxInsert;
    int count = 0;
    int done = 0;

    // The result is read completely before returning, which leaves the connection free for the
    // next statement. That is why Run can loop over one list while sending further queries.
    QList<Row> Rows(const QByteArray& sql) {
        c.Send(sql);
        MYSQL_RES* res = mysql_store_result(c.mysql);
        if (!res) c.Fail(sql);
        QList<Row> rows;
        const unsigned n = mysql_num_fields(res);
        while (MYSQL_ROW row = mysql_fetch_row(res)) {
            // Values may contain zero bytes, so their length comes from here and not from a
            // terminator. The array belongs to the current row and has to be asked for again after
            // each fetch.
            const unsigned long* len = mysql_fetch_lengths(res);
            Row r;
            for (unsigned k = 0; k < n; ++k)
                r << (row[k] ? QByteArray(row[k], qsizetype(len[k])) : QByteArray());
            rows << r;
        }
        mysql_free_result(res);
        return rows;
    }

    QByteArray Text(const QByteArray& value) const {
        // In the worst case every byte is escaped, and the function adds a terminator. O'Brien has
        // 7 bytes, gets a buffer of 15, and is cut to the 8 bytes of O\'Brien.
        QByteArray out(value.size() * 2 + 1, Qt::Uninitialized);
        const unsigned long n = mysql_real_escape_string(c.mysql, out.data(), value.constData(),
                                                         static_cast<unsigned long>(value.size()));
        out.truncate(qsizetype(n));
        return '\'' + out + '\'';
    }

    void Write(const QByteArray& text) {
        buffer += text;
        if (buffer.size() >= kFlushAt) Flush();
    }
    void Flush() {
        // A short write counts as a failure too. The exception keeps BackupToFile from reaching
        // file.commit(), so the target stays as it was.
        if (!buffer.isEmpty() && file.write(buffer) != buffer.size())
            throw EMyFileError(QStringLiteral("Cannot write %1: %2").arg(file.fileName(), file.errorString()));
        buffer.clear();
    }
    void Done() {
        ++done;
        if (progress) progress(done, count);
    }

    // The server stores the current sql_mode with a routine or trigger, so the original mode is
    // set before creating it and the data mode again afterwards. The body contains semicolons of
    // its own; DELIMITER tells the script reader to take it as one statement up to ";;".
    void Compound(const QByteArray& sqlMode, const QByteArray& create) {
        Write("SET SESSION sql_mode=" + Text(sqlMode) + ";\nDELIMITER ;;\n" + WithoutDefiner(create) +
              ";;\nDELIMITER ;\n" + QByteArray(kDataMode) + "\n");
    }

    void Routine(const QByteArray& kind, const QByteArray& name) {
        const Row r = Rows("SHOW CREATE " + kind + " " + Quote(name)).value(0);
        // The server gives NULL for the body when the account may not see it. The backup stops
        // here, since a dump without the routine would look complete.
        if (r.value(2).isNull())
            throw EMyException(QStringLiteral("No right to read the %1 %2")
                                   .arg(QString::fromUtf8(kind.toLower()), QString::fromUtf8(name)));
        Write("DROP " + kind + " IF EXISTS " + Quote(name) + ";\n");
        Compound(r.value(1), r.value(2));
        Done();
    }

    void Trigger(const QByteArray& name) {
        const Row r = Rows("SHOW CREATE TRIGGER " + Quote(name)).value(0);
        Write("DROP TRIGGER IF EXISTS " + Quote(name) + ";\n");
        Compound(r.value(1), r.value(2));
        Done();
    }

    void View(const QByteArray& name) {
        const Row r = Rows("SHOW CREATE VIEW " + Quote(name)).value(0);
        Write("DROP VIEW IF EXISTS " + Quote(name) + ";\n" + WithoutDefiner(r.value(1)) + ";\n\n");
        Done();
    }

    // A view that reads another view is created after it.
    QList<QByteArray> ViewsInOrder(QList<QByteArray> pending) {
        // Repeatedly takes the first view whose text names no other pending view. If a reads b and
        // b reads c, then [a, b, c] comes out as c, b, a. Each round removes one view, so the loop
        // ends.
        QHash<QByteArray, QByteArray> text;
        for (const QByteArray& v : pending) text[v] = Rows("SHOW CREATE VIEW " + Quote(v)).value(0).value(1);
        QList<QByteArray> ordered;
        while (!pending.isEmpty()) {
            auto ready = std::find_if(pending.begin(), pending.end(), [&](const QByteArray& v) {
                return std::none_of(pending.begin(), pending.end(), [&](const QByteArray& other) {
                    return other != v && text[v].contains(Quote(other));
                });
            });
            if (ready == pending.end()) ready = pending.begin(); // a cycle cannot be created anyway
            ordered << *ready;
            pending.erase(ready);
        }
        return ordered;
    }

    void Table(const QByteArray& name) {
        const Row create = Rows("SHOW CREATE TABLE " + Quote(name)).value(0);
        Write("DROP TABLE IF EXISTS " + Quote(name) + ";\n" + create.value(1) + ";\n\n");
        // The columns are listed by name for both SELECT and INSERT, because a generated column is
        // computed by the server and takes no value from outside.
        QList<QByteArray> columns;
        for (const Row& r : Rows("SELECT COLUMN_NAME, EXTRA FROM information_schema.COLUMNS WHERE "
                                 "TABLE_SCHEMA=" + Text(database) + " AND TABLE_NAME=" + Text(name) +
                                 " ORDER BY ORDINAL_POSITION")) {
            const QByteArray extra = r.value(1).toUpper();
            if (extra.contains("GENERATED") || extra == "VIRTUAL" || extra == "PERSISTENT") continue;
            columns << Quote(r.value(0));
        }
        if (!columns.isEmpty()) Data(name, columns.join(','));
        Done();
    }

    void Data(const QByteArray& table, const QByteArray& columns) {
        const QByteArray sql = "SELECT " + columns + " FROM " + Quote(table);
        c.Send(sql);
        // Rows are streamed one by one, so a large table need not fit into memory. Inside the loop
        // Text escapes locally and Write touches just the file, so the unfinished result is not
        // disturbed.
        MYSQL_RES* res = mysql_use_result(c.mysql);
        if (!res) c.Fail(sql);
        // Frees the result when an exception leaves the loop as well. Freeing also reads off the
        // remaining rows, without which the connection could not take the rollback.
        std::unique_ptr<MYSQL_RES, decltype(&mysql_free_result)> guard(res, &mysql_free_result);
        const unsigned n = mysql_num_fields(res);
        const MYSQL_FIELD* fields = mysql_fetch_fields(res);
        std::vector<Literal> kinds;
        for (unsigned k = 0; k < n; ++k) kinds.push_back(LiteralOf(fields[k]));
        const QByteArray head = "INSERT INTO " + Quote(table) + " (" + columns + ") VALUES\n";
        QByteArray statement;
        QByteArray row;
        while (MYSQL_ROW values = mysql_fetch_row(res)) {
            const unsigned long* len = mysql_fetch_lengths(res);
            row = "(";
            for (unsigned k = 0; k < n; ++k) {
                if (k) row += ',';
                // A view of the row's memory, valid until the next fetch. NULL has length 0 and is
                // given "" as its address.
                const QByteArray v = QByteArray::fromRawData(values[k] ? values[k] : "", qsizetype(len[k]));
                // NULL is tested first, since the view above makes it look like an empty value.
                // Bytes 00 FF become 0x00ff, but an empty binary value is written as '' because a
                // bare 0x is no literal.
                if (!values[k]) row += "NULL";
                else if (kinds[k] == Literal::Raw) row += v;
                else if (kinds[k] == Literal::Hex) row += v.isEmpty() ? QByteArray("''") : "0x" + v.toHex();
                else row += Text(v);
            }
            row += ')';
            // The 2 stands for the separator ",\n". With a limit of 983040, a statement of 983000
            // bytes and a row of 100 give 983102, so the statement is written and the row starts a
            // new one. A single row above the limit goes out alone.
            if (!statement.isEmpty() && statement.size() + row.size() + 2 > insertLimit) {
                Write(statement + ";\n");
                statement.clear();
            }
            statement += statement.isEmpty() ? head + row : ",\n" + row;
        }
        // mysql_fetch_row returns null at the end and on an error alike. Without this check a
        // connection lost halfway would pass for a complete table.
        if (mysql_errno(c.mysql)) c.Fail(sql);
        // The last batch; a table without rows gets no INSERT.
        if (!statement.isEmpty()) Write(statement + ";\n");
        Write("\n");
    }
};

} // namespace

TMyDump::TMyDump(TMyConnection& connection) : m_connection(connection) {}

void TMyDump::BackupToFile(const QString& fileName) {
    TMyConnection::Private& c = m_connection.Inside();
    c.CheckUsable();
    if (c.inTransaction)
        throw EMyTransactionError(QStringLiteral("A transaction is already open"));
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EMyFileError(QStringLiteral("Cannot write %1: %2").arg(fileName, file.errorString()));
    // One snapshot for every table: a posting committed meanwhile is in the file whole or not at all.
    c.Send("START TRANSACTION WITH CONSISTENT SNAPSHOT", false);
    // The failure path below reads this flag to decide whether a rollback is due.
    c.inTransaction = true;
    try {
        Backup backup(c, file);
        backup.progress = OnBackupProgress;
        backup.Run();
        // Ends the snapshot before the file is made final. If this throws, the QSaveFile is
        // destroyed uncommitted and discards its temporary file.
        m_connection.Commit();
    } catch (...) {
        try {
            if (c.inTransaction) m_connection.Rollback();
        } catch (...) {
            // The first failure is the one to report.
        }
        throw;
    }
    if (!file.commit())
        throw EMyFileError(QStringLiteral("Cannot write %1: %2").arg(fileName, file.errorString()));
}

void TMyDump::RestoreFromFile(const QString& fileName) {
    TMyConnection::Private& c = m_connection.Inside();
    c.CheckUsable();
    if (c.inTransaction)
        throw EMyTransactionError(QStringLiteral("A transaction is already open"));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EMyFileError(QStringLiteral("Cannot read %1: %2").arg(fileName, file.errorString()));
    TMyScript script(m_connection);
    // The complete script is held in memory, as UTF-16.
    script.SQL = QString::fromUtf8(file.readAll());
    script.OnProgress = OnRestoreProgress;
    // Tables arrive in name order, not in the order of their foreign keys; the checks stay off
    // only in this session, so a lost one is not replaced halfway through.
    const TMySessionHold hold(m_connection);
    c.Send("SET FOREIGN_KEY_CHECKS=0", false);
    // The script's own closing lines are not enough. A failed script may not reach them, and the
    // dump's header saved the foreign-key setting after it had been switched off here, so its end
    // puts back 0.
    auto restoreSession = [&c] {
        c.Send("SET FOREIGN_KEY_CHECKS=1", false);
        c.Send(kSessionSqlMode, false);
    };
    try {
        script.Execute();
    } catch (...) {
        try {
            restoreSession();
        } catch (...) {
            // The failing statement is the one to report.
        }
        throw;
    }
    // Unlike in the failure path, an error here reaches the caller. The hold is released
    // afterwards, on return.
    restoreSession();
}

} // namespace tarvik::mysql
