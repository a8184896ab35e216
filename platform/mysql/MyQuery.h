#pragma once
// One statement on a connection (TMyQuery). Open() fetches the whole result at once; its rows
// are then read in any order. DECIMAL columns read as floating point, as the system's
// data sets hold them; the exact server text stays available through AsString().

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <memory>

namespace tarvik::mysql {

class TMyConnection;

enum class TMyFieldKind { Integer, Float, Text, Date, Time, DateTime, Blob };

struct TMyField {
    QString Name;
    TMyFieldKind Kind = TMyFieldKind::Text;
    int Size = 0;         // declared length in characters of a text column
    int Decimals = 0;     // digits after the point of a DECIMAL column
    bool Decimal = false; // a DECIMAL column (Kind is Float)
};

// One value of a fetched row; valid while its query keeps the result open.
class TMyValue {
public:
    TMyValue(const TMyField& field, const char* data, unsigned long length)
        : m_field(&field), m_data(data), m_length(length) {}
    bool IsNull() const { return m_data == nullptr; }
    // NULL reads as "" / 0 / an invalid date-time. A value that is not a number throws
    // EMyFieldError from AsInteger/AsFloat.
    QString AsString() const;
    QByteArray AsBytes() const;
    qint64 AsInteger() const;
    double AsFloat() const;
    // Dates at midnight; a time alone on 1899-12-30, the system's day zero; a zero date is
    // an invalid QDateTime.
    QDateTime AsDateTime() const;
    // The date alone (invalid for NULL or the zero date); the time of day alone (invalid for a
    // duration beyond one day or a negative one).
    QDate AsDate() const;
    QTime AsTime() const;
    const char* Data() const { return m_data; }
    unsigned long Length() const { return m_length; }

private:
    const TMyField* m_field;
    const char* m_data;
    unsigned long m_length;
};

class TMyQuery {
public:
    explicit TMyQuery(TMyConnection& connection);
    ~TMyQuery();
    TMyQuery(const TMyQuery&) = delete;
    TMyQuery& operator=(const TMyQuery&) = delete;

    // Runs one statement that returns no rows (a result set, if any, is discarded).
    void ExecSQL(const QString& sql);
    // Runs one statement and fetches all its rows; a statement without a result set leaves
    // an open result of no fields and no rows.
    void Open(const QString& sql);
    // Open in two halves, so that the caller works while the server answers: Send() sends
    // the statement and returns; Receive() fetches its rows (or throws what Open would). Any
    // other statement on the connection, and Close(), first read the answer into this query.
    void Send(const QString& sql);
    void Receive();
    bool Waiting() const;  // sent, and the rows not yet read
    void Close();
    bool Active() const;

    int FieldCount() const;
    const TMyField& Field(int column) const;
    int FieldIndex(const QString& name) const;   // case-insensitive; -1 when missing
    int FieldByName(const QString& name) const;  // the same, throwing EMyFieldError
    int RecordCount() const;
    TMyValue Value(int row, int column) const;   // throws EMyFieldError when out of range

private:
    friend class TMyConnection;  // reads the answer of a query sent ahead before its next statement
    // Reads the answer of this query sent ahead; what fails is kept for Receive().
    void ReadAnswer();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace tarvik::mysql
