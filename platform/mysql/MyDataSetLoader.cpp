#include "platform/mysql/MyDataSetLoader.h"

#include "platform/data/DataSet.h"
#include "platform/mysql/MyError.h"
#include "platform/mysql/MyQuery.h"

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

std::vector<tarvik::data::TDataSet::TRow> RowsOf(const TMyQuery& query) {
    const int columns = query.FieldCount();
    std::vector<TMyFieldKind> kinds;
    for (int c = 0; c < columns; ++c) kinds.push_back(query.Field(c).Kind);
    std::vector<tarvik::data::TDataSet::TRow> rows(size_t(query.RecordCount()));
    for (int r = 0; r < query.RecordCount(); ++r) {
        auto& row = rows[size_t(r)];
        row.reserve(size_t(columns));
        for (int c = 0; c < columns; ++c) row.push_back(ValueOf(query.Value(r, c), kinds[size_t(c)]));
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
