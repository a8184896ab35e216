#include "platform/mysql/MyDataSetLoader.h"

#include "platform/data/CanonicalRows.h"
#include "platform/data/DataSet.h"
#include "platform/data/FieldValue.h"
#include "platform/data/ParallelChunks.h"
#include "platform/mysql/MyError.h"
#include "platform/mysql/MyQuery.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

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
// shared instead of decoded and allocated again per cell. A cell that holds the same bytes as
// the cell above it takes that cell's value, whatever its kind (a document's number, date,
// partner and place stand on each of its lines, one after the other). Other texts and
// date-times are looked up in a table of the values met; the column gives that up for good
// once its values turn out to be mostly distinct, or too many to keep, and then converts each
// cell as it comes. The keys view the query's own row buffers, valid while it is open.
class TColumnValues {
public:
    TColumnValues(TMyFieldKind kind, const tarvik::data::TFieldDef& def)
        : m_kind(kind), m_def(&def), m_sharing(kind == TMyFieldKind::Text || kind == TMyFieldKind::DateTime) {}

    // The value of a cell; `above` is the value of the same column in the row before (its
    // bytes are those of the last cell read).
    QVariant Of(const TMyValue& v, const QVariant* above) {
        const char* data = v.Data();
        const unsigned long length = v.Length();
        const bool sameAsAbove = above && data && m_lastData && length == m_lastLength &&
                                 std::memcmp(data, m_lastData, length) == 0;
        m_lastData = data;
        m_lastLength = length;
        if (!data) return {};
        if (sameAsAbove) return *above;
        if (!m_sharing || length > kLongest) return Converted(v);
        ++m_reads;
        TSlot& slot = Find(std::string_view(data, length));
        if (slot.Data) return slot.Value;
        slot.Data = data;
        slot.Length = length;
        slot.Value = Converted(v);
        QVariant value = slot.Value;
        ++m_kept;
        if (m_kept > kMostKept || (m_reads >= kJudgedAfter && m_kept * 4 > size_t(m_reads) * 3)) {
            m_sharing = false;
            m_slots = {};
        } else if (m_kept * 2 > m_slots.size()) {
            Grow();
        }
        return value;
    }

private:
    // The value as the data set holds it in the column's field: a text longer than the field
    // (its UTF-16 length is at most its byte count) is cut as the data set cuts it.
    QVariant Converted(const TMyValue& v) const {
        QVariant value = ValueOf(v, m_kind);
        if (m_kind == TMyFieldKind::Text && m_def->Size > 0 && v.Length() > static_cast<unsigned long>(m_def->Size))
            tarvik::data::NormalizeFieldValueInPlace(value, *m_def);
        return value;
    }

    // An open-addressed table of the values met, keyed by their bytes: no allocation per value.
    struct TSlot {
        const char* Data = nullptr;  // none while empty
        unsigned long Length = 0;
        QVariant Value;
    };
    TSlot& Find(std::string_view key) {
        if (m_slots.empty()) m_slots.resize(kFirstSlots);
        const size_t mask = m_slots.size() - 1;
        for (size_t i = std::hash<std::string_view>{}(key) & mask;; i = (i + 1) & mask) {
            TSlot& slot = m_slots[i];
            if (!slot.Data || (slot.Length == key.size() && std::memcmp(slot.Data, key.data(), key.size()) == 0))
                return slot;
        }
    }
    void Grow() {
        std::vector<TSlot> old(m_slots.size() * 2);
        old.swap(m_slots);
        for (TSlot& s : old)
            if (s.Data) {
                TSlot& to = Find(std::string_view(s.Data, s.Length));
                to.Data = s.Data;
                to.Length = s.Length;
                to.Value = std::move(s.Value);
            }
    }

    static constexpr unsigned long kLongest = 256;  // longer texts (memos) are rarely repeated
    static constexpr size_t kMostKept = 65536;
    static constexpr int kJudgedAfter = 256;
    static constexpr size_t kFirstSlots = 64;
    TMyFieldKind m_kind;
    const tarvik::data::TFieldDef* m_def;
    bool m_sharing;
    int m_reads = 0;
    size_t m_kept = 0;
    std::vector<TSlot> m_slots;
    const char* m_lastData = nullptr;
    unsigned long m_lastLength = 0;
};

// The rows of the query, each value of the kind its field in `defs` (the query's own fields, see
// FieldDefsOf) holds. A large result is converted in consecutive chunks of rows on several
// threads, each chunk with its own shared values: the values are the same either way.
std::vector<tarvik::data::TDataSet::TRow> RowsOf(const TMyQuery& query,
                                                 const std::vector<tarvik::data::TFieldDef>& defs) {
    const int columns = query.FieldCount();
    const int count = query.RecordCount();
    std::vector<tarvik::data::TDataSet::TRow> rows(static_cast<size_t>(count));
    tarvik::data::RunInChunks(size_t(count), tarvik::data::kCellsPerChunk / size_t(std::max(columns, 1)),
                              [&](size_t, size_t begin, size_t end) {
        std::vector<TColumnValues> values;
        values.reserve(size_t(columns));
        for (int c = 0; c < columns; ++c) values.emplace_back(query.Field(c).Kind, defs[size_t(c)]);
        for (size_t r = begin; r < end; ++r) {
            auto& row = rows[r];
            const auto* above = r > begin ? rows[r - 1].data() : nullptr;
            row.reserve(size_t(columns));
            for (int c = 0; c < columns; ++c)
                row.push_back(values[size_t(c)].Of(query.Value(int(r), c), above ? above + c : nullptr));
        }
    });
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
    tarvik::data::LoadCanonicalRows(dataSet, RowsOf(query, dataSet.FieldDefs()));
}

void AppendIntoDataSet(const TMyQuery& query, tarvik::data::TDataSet& dataSet) {
    if (dataSet.FieldCount() != query.FieldCount())
        throw EMyFieldError(QStringLiteral("The query has %1 fields, the data set %2")
                                .arg(QString::number(query.FieldCount()), QString::number(dataSet.FieldCount())));
    // The data set's own fields may be of other kinds than the query's: its values are
    // converted to them.
    dataSet.LoadRows(RowsOf(query, FieldDefsOf(query)));
}

} // namespace tarvik::mysql
