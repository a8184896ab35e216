#pragma once
// The plan of a statement as the server gives it (EXPLAIN), printed and returned row by row.

#include "platform/mysql/MyConnection.h"
#include "platform/mysql/MyQuery.h"

#include <cstdio>
#include <vector>

#include <QString>
#include <QStringList>

namespace tarvik::bench {

// One row of a plan.
struct TPlanRow {
    QString Table, Type, Key, Extra;
    // The row reads its table in full or walks a whole index.
    bool Scans() const { return Type == QLatin1String("ALL") || Type == QLatin1String("index"); }
};

// Prints the plan of the statement, a line per row, and returns its rows.
inline std::vector<TPlanRow> ExplainStatement(tarvik::mysql::TMyConnection& AConn, const QString& ASQL) {
    tarvik::mysql::TMyQuery q(AConn);
    q.Open("explain " + ASQL);
    std::vector<TPlanRow> plan;
    const auto text = [&q](int r, const char* c) {
        const tarvik::mysql::TMyValue v = q.Value(r, q.FieldByName(c));
        return v.IsNull() ? QStringLiteral("NULL") : v.AsString();
    };
    for (int r = 0; r < q.RecordCount(); ++r) {
        QStringList cells;
        for (const char* c : {"id", "select_type", "table", "type", "key", "key_len", "ref", "rows", "Extra"})
            cells << QStringLiteral("%1=%2").arg(QLatin1String(c), text(r, c));
        std::printf("  %s\n", cells.join(' ').toUtf8().constData());
        plan.push_back({text(r, "table"), text(r, "type"), text(r, "key"), text(r, "Extra")});
    }
    return plan;
}

}  // namespace tarvik::bench
