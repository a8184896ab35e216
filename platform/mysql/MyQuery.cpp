/*
 * Runs one statement, keeps its complete result in client memory and converts the server's text
 * values when they are asked for. Send registers the query as the connection's pending one;
 * ReadAnswer later takes the reply, called by Receive, by Close or by the connection before its
 * next statement. An error met there is stored and thrown by Receive, so it reaches the caller
 * whose statement failed. Rows and lengths are kept as pointers and sizes into the stored result,
 * which is why a TMyValue is unusable once Free has run.
 */
#include "platform/mysql/MyQuery.h"

#include "platform/mysql/MyConnectionPrivate.h"
#include "platform/mysql/MyError.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <string_view>
#include <vector>

namespace tarvik::mysql {
namespace my_query {

constexpr unsigned kBinaryCharset = 63;

TMyField Describe(const MYSQL_FIELD& f) {
    TMyField field;
    field.Name = QString::fromUtf8(f.name, qsizetype(f.name_length));
    switch (f.type) {
    case MYSQL_TYPE_TINY: case MYSQL_TYPE_SHORT: case MYSQL_TYPE_LONG: case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONGLONG: case MYSQL_TYPE_YEAR:
        field.Kind = TMyFieldKind::Integer;
        break;
    case MYSQL_TYPE_DECIMAL: case MYSQL_TYPE_NEWDECIMAL:
        field.Decimal = true;
        field.Decimals = int(f.decimals);
        field.Kind = TMyFieldKind::Float;
        break;
    case MYSQL_TYPE_FLOAT: case MYSQL_TYPE_DOUBLE:
        field.Kind = TMyFieldKind::Float;
        break;
    case MYSQL_TYPE_DATE: case MYSQL_TYPE_NEWDATE:
        field.Kind = TMyFieldKind::Date;
        break;
    case MYSQL_TYPE_TIME:
        field.Kind = TMyFieldKind::Time;
        break;
    case MYSQL_TYPE_DATETIME: case MYSQL_TYPE_TIMESTAMP:
        field.Kind = TMyFieldKind::DateTime;
        break;
    case MYSQL_TYPE_BIT: case MYSQL_TYPE_GEOMETRY:
        field.Kind = TMyFieldKind::Blob;
        break;
    default:
        // TEXT and BLOB share type codes and differ by character set. A bare NULL column also
        // reports the binary set but is kept as text.
        if (f.charsetnr == kBinaryCharset && f.type != MYSQL_TYPE_NULL) {
            field.Kind = TMyFieldKind::Blob;
        } else {
            field.Kind = TMyFieldKind::Text;
            const MARIADB_CHARSET_INFO* cs = mariadb_get_charset_by_nr(f.charsetnr);
            // The server gives the length in bytes: a VARCHAR(50) in utf8mb4 reports 200, and 200
            // / 4 = 50. For an unknown character set the byte length is used as it is.
            const unsigned perChar = cs && cs->char_maxlen ? cs->char_maxlen : 1;
            field.Size = int(f.length / perChar);
        }
    }
    return field;
}

[[noreturn]] void NotANumber(const TMyField& field, const char* data, unsigned long length) {
    throw EMyFieldError(QStringLiteral("'%1' is not a valid number (field %2)")
                            .arg(QString::fromUtf8(data, qsizetype(length)), field.Name));
}

// Reads ACount digits at AText[APos]; false when one is no digit.
bool Digits(const char* AText, qsizetype APos, int ACount, int& AValue) {
    // Does not check bounds; callers compare the text's size first. A sign or a blank counts as no
    // digit.
    AValue = 0;
    for (int i = 0; i < ACount; ++i) {
        const char c = AText[APos + i];
        if (c < '0' || c > '9') return false;
        AValue = AValue * 10 + (c - '0');
    }
    return true;
}

// The text without surrounding blanks.
std::string_view Trimmed(const QByteArray& AText) {
    // The result points into AText's bytes and copies nothing, so those bytes must outlive it.
    std::string_view t(AText.constData(), size_t(AText.size()));
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
    return t;
}

// "YYYY-MM-DD" at the start of the text; invalid when it is not one (or is the zero date).
QDate ParseDate(std::string_view t) {
    int y = 0, m = 0, d = 0;
    if (t.size() < 10 || t[4] != '-' || t[7] != '-' || !Digits(t.data(), 0, 4, y) || !Digits(t.data(), 5, 2, m) ||
        !Digits(t.data(), 8, 2, d))
        return {};
    // QDate refuses impossible dates, so 0000-00-00 and 2023-02-30 both come out invalid.
    return QDate(y, m, d);
}

// "HH:MM:SS[.ffffff]" at APos; the milliseconds of the fraction, rounded, at most 999.
QTime ParseClock(std::string_view t, size_t APos) {
    int h = 0, mi = 0, sec = 0;
    if (t.size() < APos + 8 || t[APos + 2] != ':' || t[APos + 5] != ':' || !Digits(t.data(), qsizetype(APos), 2, h) ||
        !Digits(t.data(), qsizetype(APos) + 3, 2, mi) || !Digits(t.data(), qsizetype(APos) + 6, 2, sec))
        return {};
    int msec = 0;
    // At least one digit must follow the point.
    if (t.size() > APos + 9 && t[APos + 8] == '.') {
        double fraction = 0;
        // Parsing starts at the point itself, so ".25" reads as 0.25.
        std::from_chars(t.data() + APos + 8, t.data() + t.size(), fraction);
        // ".9996" rounds to 1000, which QTime would refuse; the cap makes it 999 instead of
        // carrying into the seconds.
        msec = std::min(int(std::lround(fraction * 1000)), 999);
    }
    return QTime(h, mi, sec, msec);
}

// "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS[.ffffff]" or "[-]HHH:MM:SS[.ffffff]".
QDateTime ParseDateTime(const QByteArray& text) {
    const std::string_view t = Trimmed(text);
    if (t.size() >= 10 && t[4] == '-') {
        const QDate date = ParseDate(t);
        if (!date.isValid()) return {};
        // A text too short for a full clock gives midnight.
        if (t.size() < 19) return QDateTime(date, QTime(0, 0));
        return QDateTime(date, ParseClock(t, 11));
    }
    const QList<QByteArray> parts = QByteArray(t.data(), qsizetype(t.size())).split(':');
    if (parts.size() != 3) return {};
    const int hours = parts[0].toInt();
    const double seconds = parts[2].toDouble();
    // The sign is taken from the text below, because "-00:30:00" has hours of 0 and would lose it.
    // That value is 1800000 ms before day zero, thus 1899-12-29 23:30; "25:00:00" becomes
    // 1899-12-31 01:00.
    const qint64 ms = ((qint64(std::abs(hours)) * 60 + parts[1].toInt()) * 60) * 1000 +
                      std::llround(seconds * 1000);
    const QDateTime dayZero(QDate(1899, 12, 30), QTime(0, 0));
    return dayZero.addMSecs(t.front() == '-' ? -ms : ms);
}

} // namespace my_query

QString TMyValue::AsString() const {
    return m_data ? QString::fromUtf8(m_data, qsizetype(m_length)) : QString();
}

QByteArray TMyValue::AsBytes() const {
    return m_data ? QByteArray(m_data, qsizetype(m_length)) : QByteArray();
}

qint64 TMyValue::AsInteger() const {
    if (!m_data) return 0;
    qint64 v = 0;
    const char* end = m_data + m_length;
    auto [ptr, ec] = std::from_chars(m_data, end, v);
    // Accepted when the whole text is an integer, which keeps large values exact where a double
    // would round them. "12.5" stops at the point and goes on to AsFloat, and llround makes it 13;
    // halves go away from zero, so -2.5 gives -3.
    if (ec == std::errc() && ptr == end) return v;
    // A float or decimal value, or text holding one: rounded, as the system's fields do.
    const double f = AsFloat();
    return qint64(std::llround(f));
}

double TMyValue::AsFloat() const {
    if (!m_data) return 0;
    double v = 0;
    const char* end = m_data + m_length;
    auto [ptr, ec] = std::from_chars(m_data, end, v);
    // The number must fill the whole text: "12 kg", a leading blank and an empty string are
    // refused.
    if (ec != std::errc() || ptr != end || m_length == 0) my_query::NotANumber(*m_field, m_data, m_length);
    return v;
}

QDateTime TMyValue::AsDateTime() const {
    if (!m_data) return {};
    return my_query::ParseDateTime(QByteArray::fromRawData(m_data, qsizetype(m_length)));
}

QDate TMyValue::AsDate() const {
    if (!m_data) return {};
    // The temporary QByteArray wraps the result's memory without owning it, so the view stays
    // valid after the temporary is gone.
    const std::string_view t = my_query::Trimmed(QByteArray::fromRawData(m_data, qsizetype(m_length)));
    if (t.size() >= 10 && t[4] == '-') return my_query::ParseDate(t);
    return AsDateTime().date();
}

QTime TMyValue::AsTime() const {
    if (!m_data) return {};
    const std::string_view t = my_query::Trimmed(QByteArray::fromRawData(m_data, qsizetype(m_length)));
    // A time of day read directly; a duration beyond one day, or negative, is none.
    if (t.size() == 8 || (t.size() > 9 && t[8] == '.')) {
        // "25:00:00" also has eight characters, but QTime refuses the hour and the general path
        // below decides.
        const QTime time = my_query::ParseClock(t, 0);
        if (time.isValid()) return time;
    }
    const QDateTime dt = AsDateTime();
    // A value that falls on another day than day zero gives no time, be it a long or negative
    // duration or a full date-time.
    return dt.isValid() && dt.date() == QDate(1899, 12, 30) ? dt.time() : QTime();
}

struct TMyQuery::Private {
    TMyConnection& connection;
    MYSQL_RES* result = nullptr;
    bool active = false;
    bool sent = false;              // the answer is still on the wire
    QByteArray statement;           // what was sent, for the error
    std::exception_ptr failure;     // what reading the answer threw, for Receive()
    std::vector<TMyField> fields;
    // Pointers into result, valid until mysql_free_result.
    std::vector<MYSQL_ROW> rows;
    std::vector<unsigned long> lengths; // rows × fields

    explicit Private(TMyConnection& c) : connection(c) {}
    // Leaves sent alone: an answer still on the wire has to be read before this is called.
    void Free() {
        if (result) mysql_free_result(result);
        result = nullptr;
        active = false;
        failure = nullptr;
        fields.clear();
        rows.clear();
        lengths.clear();
    }
    // Takes ownership of res. Null means a statement without a result set, which counts as open
    // with no fields and no rows.
    void Fetch(MYSQL_RES* res) {
        result = res;
        active = true;
        if (!res) return;
        const unsigned n = mysql_num_fields(res);
        const MYSQL_FIELD* f = mysql_fetch_fields(res);
        fields.reserve(n);
        for (unsigned i = 0; i < n; ++i) fields.push_back(my_query::Describe(f[i]));
        const auto count = size_t(mysql_num_rows(res));
        rows.reserve(count);
        lengths.reserve(count * n);
        while (MYSQL_ROW row = mysql_fetch_row(res)) {
            rows.push_back(row);
            const unsigned long* len = mysql_fetch_lengths(res);
            // Copied, because the length array is replaced by the next fetch while the row
            // pointers of a stored result stay valid.
            lengths.insert(lengths.end(), len, len + n);
        }
    }
};

TMyQuery::TMyQuery(TMyConnection& connection) : d(std::make_unique<Private>(connection)) {}
// Reading an outstanding answer here also clears the connection's pointer to this query before the
// object is gone.
TMyQuery::~TMyQuery() { Close(); }

void TMyQuery::ExecSQL(const QString& sql) {
    Close();
    d->connection.ExecSQL(sql);
}

void TMyQuery::Open(const QString& sql) {
    Send(sql);
    Receive();
}

void TMyQuery::Send(const QString& sql) {
    Close();
    TMyConnection::Private& c = d->connection.Inside();
    d->statement = sql.toUtf8();
    c.SendAhead(d->statement);
    // Set after SendAhead has returned, so an exception from it leaves this query closed and not
    // registered.
    c.pending = this;
    d->sent = true;
}

void TMyQuery::ReadAnswer() {
    TMyConnection::Private& c = d->connection.Inside();
    // Cleared before reading, so that the connection does not ask this query for the same answer
    // again.
    if (c.pending == this) c.pending = nullptr;
    d->sent = false;
    try {
        c.ReadReply(d->statement);
        MYSQL_RES* res = mysql_store_result(c.mysql);
        // No result although the statement has columns means that storing it failed; with no
        // columns there was nothing to store.
        if (!res && mysql_field_count(c.mysql) != 0) c.Fail(d->statement);
        d->Fetch(res);
    } catch (...) {
        d->failure = std::current_exception();
    }
}

void TMyQuery::Receive() {
    if (d->sent) ReadAnswer();
    if (d->failure) {
        // Copied first, since Free clears the member. A second Receive then finds nothing to read
        // or throw.
        const std::exception_ptr failure = d->failure;
        d->Free();
        std::rethrow_exception(failure);
    }
}

bool TMyQuery::Waiting() const { return d->sent; }

void TMyQuery::Close() {
    if (d->sent) ReadAnswer();  // the connection stays in step; the answer is dropped
    // Also drops an error stored by ReadAnswer, so closing does not report it.
    d->Free();
}
bool TMyQuery::Active() const { return d->active; }
int TMyQuery::FieldCount() const { return int(d->fields.size()); }

const TMyField& TMyQuery::Field(int column) const {
    if (column < 0 || column >= FieldCount())
        throw EMyFieldError(QStringLiteral("Field index %1 out of range").arg(column));
    return d->fields[size_t(column)];
}

int TMyQuery::FieldIndex(const QString& name) const {
    // With duplicate names, as in a join of two tables with an id each, the first column wins.
    for (size_t i = 0; i < d->fields.size(); ++i)
        if (d->fields[i].Name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

int TMyQuery::FieldByName(const QString& name) const {
    const int i = FieldIndex(name);
    if (i < 0) throw EMyFieldError(QStringLiteral("Field '%1' not found").arg(name));
    return i;
}

int TMyQuery::RecordCount() const { return int(d->rows.size()); }

TMyValue TMyQuery::Value(int row, int column) const {
    const TMyField& field = Field(column);
    if (row < 0 || row >= RecordCount())
        throw EMyFieldError(QStringLiteral("Record %1 out of range").arg(row));
    const size_t n = d->fields.size();
    // Lengths lie row after row: with 4 fields, row 2 and column 1 use index 2 * 4 + 1 = 9.
    return TMyValue(field, d->rows[size_t(row)][column], d->lengths[size_t(row) * n + size_t(column)]);
}

} // namespace tarvik::mysql
