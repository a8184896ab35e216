#include "platform/mysql/MyDataSetLoader.h"

#include "platform/data/DataSet.h"
#include "platform/mysql/MyError.h"
#include "platform/mysql/MyQuery.h"

#include <string_view>
#include <unordered_map>

namespace tarvik::mysql {
namespace {

using tarvik::data::TFieldType;

TFieldType TypeOf(TMyFieldKind kind) {
    switch (kind) {
    case TMyFieldKind::Integer: return TFieldType::Integer;
    case TMyFieldKind::Float: return TFieldType::Float;
    case TMyFieldKind::Text: return TFieldType::String;
    case TMyFieldKind::Date: return TFieldType::Date;
    case TMyFieldKind::Time: return TFieldType::Time;
    case TMyFieldKind::DateTime: return TFieldType::DateTime;
    case TMyFieldKind::Blob: return TFieldType::Blob;
    }
    return TFieldType::String;
}

QVariant ValueOf(const TMyValue& v, TMyFieldKind kind) {
    if (v.IsNull()) return {};
    switch (kind) {
    case TMyFieldKind::Integer: return v.AsInteger();
    case TMyFieldKind::Float: return v.AsFloat();
    case TMyFieldKind::Text: return v.AsString();
    case TMyFieldKind::Blob: return v.AsBytes();
    case TMyFieldKind::Date: {
        const QDate d = v.AsDate();
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case TMyFieldKind::Time: {
        // A duration beyond one day (or negative) is no time of day.
        const QTime t = v.AsTime();
        return t.isValid() ? QVariant(t) : QVariant();
    }
    case TMyFieldKind::DateTime: {
        const QDateTime dt = v.AsDateTime();
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    }
    return {};
}

// The values of one column as its rows are read. Texts and date-times repeat a lot in fetched
// rows (codes, names, units, a document's date on each of its lines): a value met before is
// shared instead of decoded and allocated again per cell. The column gives sharing up for good
// once its values turn out to be mostly distinct, or too many to keep, and then converts each
// cell as it comes. The keys view the query's own row buffers, valid while it is open.
class TColumnValues {
public:
    explicit TColumnValues(TMyFieldKind kind)
        : m_kind(kind), m_sharing(kind == TMyFieldKind::Text || kind == TMyFieldKind::DateTime) {}

    QVariant Of(const TMyValue& v) {
        if (v.IsNull()) return {};
        if (!m_sharing || v.Length() > kLongest) return ValueOf(v, m_kind);
        ++m_reads;
        const auto [it, met] = m_known.try_emplace(std::string_view(v.Data(), v.Length()));
        if (!met) return it->second;
        it->second = ValueOf(v, m_kind);
        QVariant value = it->second;
        if (m_known.size() > kMostKept ||
            (m_reads >= kJudgedAfter && m_known.size() * 4 > size_t(m_reads) * 3)) {
            m_sharing = false;
            m_known = {};
        }
        return value;
    }
    bool Sharing() const { return m_sharing; }

private:
    static constexpr unsigned long kLongest = 256;  // longer texts (memos) are rarely repeated
    static constexpr size_t kMostKept = 65536;
    static constexpr int kJudgedAfter = 256;
    TMyFieldKind m_kind;
    bool m_sharing;
    int m_reads = 0;
    std::unordered_map<std::string_view, QVariant> m_known;
};

std::vector<tarvik::data::TDataSet::TRow> RowsOf(const TMyQuery& query) {
    const int columns = query.FieldCount();
    const int count = query.RecordCount();
    std::vector<TColumnValues> values;
    values.reserve(size_t(columns));
    for (int c = 0; c < columns; ++c) values.emplace_back(query.Field(c).Kind);
    std::vector<tarvik::data::TDataSet::TRow> rows(static_cast<size_t>(count));
    for (int r = 0; r < count; ++r) {
        auto& row = rows[size_t(r)];
        row.reserve(size_t(columns));
        for (int c = 0; c < columns; ++c) row.push_back(values[size_t(c)].Of(query.Value(r, c)));
    }
    return rows;
}

} // namespace

std::vector<tarvik::data::TFieldDef> FieldDefsOf(const TMyQuery& query) {
    std::vector<tarvik::data::TFieldDef> defs;
    for (int c = 0; c < query.FieldCount(); ++c) {
        const TMyField& f = query.Field(c);
        tarvik::data::TFieldDef def;
        def.Name = f.Name;
        def.DataType = TypeOf(f.Kind);
        def.Size = f.Kind == TMyFieldKind::Text ? f.Size : 0;
        defs.push_back(def);
    }
    return defs;
}

void LoadIntoDataSet(const TMyQuery& query, tarvik::data::TDataSet& dataSet) {
    dataSet.SetFieldDefs(FieldDefsOf(query));
    dataSet.LoadRows(RowsOf(query));
}

void AppendIntoDataSet(const TMyQuery& query, tarvik::data::TDataSet& dataSet) {
    if (dataSet.FieldCount() != query.FieldCount())
        throw EMyFieldError(QStringLiteral("The query has %1 fields, the data set %2")
                                .arg(query.FieldCount())
                                .arg(dataSet.FieldCount()));
    dataSet.LoadRows(RowsOf(query));
}

} // namespace tarvik::mysql
