#include "posting/OutLineSet.h"

#include "platform/mysql/MyQuery.h"
#include "posting/PostingText.h"

using tarvik::mysql::TMyFieldKind;
using tarvik::mysql::TMyQuery;

namespace posting {

int TOutLineColumns::Find(const QString& column) {
    if (const auto it = spelled.constFind(column); it != spelled.constEnd()) return *it;
    const auto it = folded.constFind(column.toLower());
    if (it == folded.constEnd()) return -1;
    spelled.insert(column, *it);
    return *it;
}

int TOutLineColumns::Add(const QString& column) {
    const int place = Find(column);
    if (place >= 0) return place;
    const int added = int(folded.size());
    folded.insert(column.toLower(), added);
    spelled.insert(column, added);
    return added;
}

TOutLineSet LoadOutLines(tarvik::mysql::TMyConnection& conn, const QString& sql) {
    TMyQuery q(conn);
    q.Open(sql);
    // The columns are placed once for the set; a name the statement returns twice keeps the
    // later value, as a later column always did.
    auto columns = std::make_shared<TOutLineColumns>();
    std::vector<int> places;
    for (int c = 0; c < q.FieldCount(); ++c) places.push_back(columns->Add(q.Field(c).Name));
    TOutLineSet lines;
    lines.reserve(q.RecordCount());
    for (int r = 0; r < q.RecordCount(); ++r) {
        TOutLine line(columns);
        for (int c = 0; c < q.FieldCount(); ++c) {
            const auto& f = q.Field(c);
            const auto v = q.Value(r, c);
            if (v.IsNull()) {
                line.Set(places[c], QVariant());
                continue;
            }
            switch (f.Kind) {
            case TMyFieldKind::Integer: line.Set(places[c], v.AsInteger()); break;
            case TMyFieldKind::Float: line.Set(places[c], v.AsFloat()); break;
            case TMyFieldKind::Date:
            case TMyFieldKind::DateTime: line.Set(places[c], v.AsDateTime()); break;
            default: line.Set(places[c], v.AsString()); break;
            }
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

QString SqlText(const QVariant& value) {
    QString out;
    AppendSqlText(out, value);
    return out;
}

void AppendSqlText(QString& out, const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        out += QStringLiteral("NULL");
        return;
    }
    const QString text = value.toString();
    // A text that reads "null" is stored as the SQL NULL, as the documents have always done;
    // the decision is made on the value, so no other text can turn into SQL.
    if (text.compare(QStringLiteral("null"), Qt::CaseInsensitive) == 0)
        out += QStringLiteral("NULL");
    else
        AppendSqlStr(out, text);
}

QString SqlNumber(const QVariant& value, int decimals) {
    if (decimals < 0) return QString::number(value.toLongLong());
    return SqlFloat(value.toDouble(), decimals);
}

}  // namespace posting
