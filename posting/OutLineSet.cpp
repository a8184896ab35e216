#include "posting/OutLineSet.h"

#include "platform/mysql/MyQuery.h"
#include "posting/PostingText.h"

using tarvik::mysql::TMyFieldKind;
using tarvik::mysql::TMyQuery;

namespace posting {

TOutLineSet LoadOutLines(tarvik::mysql::TMyConnection& conn, const QString& sql) {
    TMyQuery q(conn);
    q.Open(sql);
    TOutLineSet lines;
    lines.reserve(q.RecordCount());
    for (int r = 0; r < q.RecordCount(); ++r) {
        TOutLine line;
        for (int c = 0; c < q.FieldCount(); ++c) {
            const auto& f = q.Field(c);
            const auto v = q.Value(r, c);
            if (v.IsNull()) {
                line.Set(f.Name, QVariant());
                continue;
            }
            switch (f.Kind) {
            case TMyFieldKind::Integer: line.Set(f.Name, v.AsInteger()); break;
            case TMyFieldKind::Float: line.Set(f.Name, v.AsFloat()); break;
            case TMyFieldKind::Date:
            case TMyFieldKind::DateTime: line.Set(f.Name, v.AsDateTime()); break;
            default: line.Set(f.Name, v.AsString()); break;
            }
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

QString SqlText(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return QStringLiteral("NULL");
    const QString text = value.toString();
    // A text that reads "null" is stored as the SQL NULL, as the documents have always done;
    // the decision is made on the value, so no other text can turn into SQL.
    if (text.compare(QStringLiteral("null"), Qt::CaseInsensitive) == 0) return QStringLiteral("NULL");
    return SqlStr(text);
}

QString SqlNumber(const QVariant& value, int decimals) {
    if (decimals < 0) return QString::number(value.toLongLong());
    return SqlFloat(value.toDouble(), decimals);
}

}  // namespace posting
