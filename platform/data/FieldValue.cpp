/*
 * Values of mixed origin are brought here into one canonical form per field kind, and that form is
 * then turned into text or compared. NormalizeFieldValue dispatches on the target kind, passes a
 * value already in that form through, and hands the rest to the conversions, which end in a result
 * or in an EDataSetError. CompareFieldValues reads the stored objects without checking their type,
 * so both operands must have been normalized for the same kind first.
 */
#include "platform/data/FieldValue.h"

#include "platform/data/DataSetError.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace tarvik::data {

namespace {

const char* typeName(TFieldType type) {
    switch (type) {
    case TFieldType::String: return "text";
    case TFieldType::Integer: return "integer";
    case TFieldType::Float: return "float";
    case TFieldType::Boolean: return "boolean";
    case TFieldType::Date: return "date";
    case TFieldType::Time: return "time";
    case TFieldType::DateTime: return "date-time";
    case TFieldType::Blob: return "blob";
    }
    return "?";
}

// Being noreturn, a call ends the conversion at once, so callers need no return after it.
[[noreturn]] void refuse(const QVariant& value, const TFieldDef& def) {
    throw EDataSetError(QStringLiteral("'%1' is not a valid %2 value for field '%3'")
                            .arg(value.toString(), QLatin1String(typeName(def.DataType)), def.Name));
}

template <typename T> bool holds(const QVariant& v) { return v.metaType() == QMetaType::fromType<T>(); }

// Reads the variant's storage as a T without any check. The type must be known beforehand, through
// holds or because the value is canonical; a wrong T is undefined behaviour.
template <typename T> const T& as(const QVariant& v) { return *static_cast<const T*>(v.constData()); }

QVariant toDate(const QVariant& value, const TFieldDef& def) {
    if (holds<QDateTime>(value))
        return as<QDateTime>(value).date();
    // Only the first ten characters of a text count, so "2024-03-05 14:30:00" gives 2024-03-05.
    const QDate d = holds<QString>(value) ? QDate::fromString(as<QString>(value).left(10), Qt::ISODate)
                                          : value.toDate();
    if (!d.isValid())
        refuse(value, def);
    return d;
}

QVariant toTime(const QVariant& value, const TFieldDef& def) {
    if (holds<QDateTime>(value))
        return as<QDateTime>(value).time();
    const QTime t = holds<QString>(value) ? QTime::fromString(as<QString>(value), Qt::ISODateWithMs)
                                          : value.toTime();
    if (!t.isValid())
        refuse(value, def);
    return t;
}

// A plain date becomes the start of that day. Text may separate date and time by a space or a "T".
QVariant toDateTime(const QVariant& value, const TFieldDef& def) {
    if (holds<QDate>(value))
        return as<QDate>(value).startOfDay();
    QDateTime dt;
    if (holds<QString>(value)) {
        QString text = as<QString>(value);
        text.replace(QLatin1Char(' '), QLatin1Char('T'));
        dt = QDateTime::fromString(text, Qt::ISODateWithMs);
        // Text that does not read as a date-time gets a second try as a date alone. If that fails
        // too, startOfDay of the invalid date is itself invalid and the check below refuses the
        // value.
        if (!dt.isValid())
            dt = QDate::fromString(text, Qt::ISODate).startOfDay();
    } else {
        dt = value.toDateTime();
    }
    if (!dt.isValid())
        refuse(value, def);
    return dt;
}

} // namespace

QVariant NormalizeFieldValue(const QVariant& value, const TFieldDef& def) {
    // Both an invalid variant and a typed null leave as an invalid QVariant, the one form of NULL
    // that CompareFieldValues recognises.
    if (!value.isValid() || value.isNull())
        return QVariant();
    bool ok = true;
    switch (def.DataType) {
    case TFieldType::String: {
        // The whole text, also beyond the width the set was loaded with: a column may have been
        // widened since, and what does not fit is refused by the database, never cut here.
        if (holds<QString>(value))
            return value;
        if (holds<QByteArray>(value))
            return NormalizeFieldValue(QString::fromUtf8(as<QByteArray>(value)), def);
        // The lambda picks the text format from the value's own type, not from the field: the
        // double 1.5 gives "1.5" and the bool true gives "True". The result is a QString, so the
        // recursive call returns it at once.
        return NormalizeFieldValue(FieldValueText(value, [&] {
            switch (value.metaType().id()) {
            case QMetaType::Double:
            case QMetaType::Float: return TFieldType::Float;
            case QMetaType::Bool: return TFieldType::Boolean;
            case QMetaType::QDate: return TFieldType::Date;
            case QMetaType::QTime: return TFieldType::Time;
            case QMetaType::QDateTime: return TFieldType::DateTime;
            default: return TFieldType::String;
            }
        }()), def);
    }
    case TFieldType::Integer: {
        if (holds<qint64>(value))
            return value;
        if (holds<double>(value) || holds<float>(value)) {
            const double d = value.toDouble();
            // The round trip through qint64 detects a fraction: 3.0 comes back equal and is taken,
            // while 3.5 comes back as 3.0 and is refused rather than silently truncated.
            if (d != static_cast<double>(static_cast<qint64>(d)))
                refuse(value, def);
            return static_cast<qint64>(d);
        }
        // Spaces around the number are allowed, but the rest must be a whole number: " 42 " gives
        // 42, while "4.0" and an empty text are refused. An empty text is not taken as NULL.
        const qint64 i = holds<QString>(value) ? as<QString>(value).trimmed().toLongLong(&ok)
                                                : value.toLongLong(&ok);
        if (!ok)
            refuse(value, def);
        return i;
    }
    case TFieldType::Float: {
        if (holds<double>(value))
            return value;
        // Text is read with a decimal point whatever the user's locale, so "1.5" converts and
        // "1,5" is refused.
        const double d = holds<QString>(value) ? as<QString>(value).trimmed().toDouble(&ok) : value.toDouble(&ok);
        if (!ok)
            refuse(value, def);
        return d;
    }
    case TFieldType::Boolean: {
        if (holds<bool>(value))
            return value;
        // Text is held to true, false, 1 and 0, so "2" is refused although the number 2 counts as
        // true below.
        if (holds<QString>(value)) {
            const QString t = as<QString>(value).trimmed();
            if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1"))
                return true;
            if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0"))
                return false;
            refuse(value, def);
        }
        const qint64 i = value.toLongLong(&ok);
        if (!ok)
            refuse(value, def);
        return i != 0;
    }
    case TFieldType::Date: return holds<QDate>(value) ? value : toDate(value, def);
    case TFieldType::Time: return holds<QTime>(value) ? value : toTime(value, def);
    case TFieldType::DateTime: return holds<QDateTime>(value) ? value : toDateTime(value, def);
    case TFieldType::Blob:
        if (holds<QByteArray>(value))
            return value;
        if (holds<QString>(value))
            return as<QString>(value).toUtf8();
        refuse(value, def);
    }
    // Every kind returns or throws above; this line serves only a type value outside the
    // enumeration.
    return QVariant();
}

namespace {

bool isCanonical(const QVariant& value, const TFieldDef& def) {
    if (!value.isValid())
        return true;
    // A typed null is not canonical even when its type matches: it has to be replaced by an
    // invalid QVariant, because comparison tests for NULL with isValid alone.
    if (value.isNull())
        return false;
    switch (def.DataType) {
    case TFieldType::String: return holds<QString>(value);
    case TFieldType::Integer: return holds<qint64>(value);
    case TFieldType::Float: return holds<double>(value);
    case TFieldType::Boolean: return holds<bool>(value);
    case TFieldType::Date: return holds<QDate>(value);
    case TFieldType::Time: return holds<QTime>(value);
    case TFieldType::DateTime: return holds<QDateTime>(value);
    case TFieldType::Blob: return holds<QByteArray>(value);
    }
    return false;
}

} // namespace

void NormalizeFieldValueInPlace(QVariant& value, const TFieldDef& def) {
    // The assignment happens only after the conversion has succeeded, so a refused value stays as
    // it was when the exception leaves. An int 5 in an Integer column is rewritten as a qint64 5.
    if (!isCanonical(value, def))
        value = NormalizeFieldValue(value, def);
}

QString FieldValueText(const QVariant& value, TFieldType type) {
    if (!value.isValid() || value.isNull())
        return QString();
    if ((type == TFieldType::String) && holds<QString>(value))
        return as<QString>(value);
    switch (type) {
    // Fifteen digits hide binary rounding noise: 0.1 + 0.2 shows as "0.3". Large values switch to
    // exponent form, so 1e15 gives "1e+15".
    case TFieldType::Float: return QString::number(value.toDouble(), 'g', 15);
    case TFieldType::Boolean: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case TFieldType::Date: return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    // Milliseconds are dropped from the text, so 08:15:30.250 shows as "08:15:30" and does not
    // survive a round trip through it.
    case TFieldType::Time: return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case TFieldType::DateTime: return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case TFieldType::Blob: return QString::fromUtf8(value.toByteArray());
    case TFieldType::String:
    case TFieldType::Integer: return value.toString();
    }
    return value.toString();
}

int CompareFieldValues(const QVariant& a, const QVariant& b, TFieldType type, bool caseInsensitive) {
    const bool an = !a.isValid();
    const bool bn = !b.isValid();
    // Two NULLs are equal, which lets a search for NULL find records. A caller that reverses the
    // result for a descending key thereby puts NULL last.
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    // Needs only operator< of the type, and yields 0 when neither side is less.
    auto three = [](const auto& x, const auto& y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (type) {
    case TFieldType::String:
        // The case option affects String alone; Blob values compare byte by byte whatever it says.
        return QString::compare(as<QString>(a), as<QString>(b),
                                caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    case TFieldType::Integer: return three(as<qint64>(a), as<qint64>(b));
    case TFieldType::Float: return three(as<double>(a), as<double>(b));
    case TFieldType::Boolean: return three(as<bool>(a), as<bool>(b));
    case TFieldType::Date: return three(as<QDate>(a), as<QDate>(b));
    case TFieldType::Time: return three(as<QTime>(a), as<QTime>(b));
    case TFieldType::DateTime: return three(as<QDateTime>(a), as<QDateTime>(b));
    case TFieldType::Blob: return three(as<QByteArray>(a), as<QByteArray>(b));
    }
    return 0;
}

} // namespace tarvik::data
