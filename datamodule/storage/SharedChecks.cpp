/*
 * Supplies message texts that the line checks share, and preloads the partner of referred orders
 * into the save context so that the checks need no query per line.
 */
#include "datamodule/storage/SharedChecks.h"

#include "foundation/common/SqlText.h"
#include "platform/mysql/MyQuery.h"

namespace checks {

QString PickModeText(int pickMode) {
    switch (pickMode) {
    case 1: return MsgPlain("xjxc");
    case 2: return MsgPlain("hjxc");
    case 3: return MsgPlain("tpck");
    default: return QString();
    }
}

QString NoEqualMessage(int lineNO, const QString& equation) {
    return MsgPlain("noequal") + LineSuffix(lineNO) + QChar(13) + equation;
}

void LoadOrderPartners(TSaveContext& ctx, const QStringList& orders, const QString& sqlFormat) {
    QStringList quoted;
    for (const QString& o : orders)
        if (!o.isEmpty())
            quoted << QLatin1Char('"') + EscapeSQLStr(o) + QLatin1Char('"');
    // Without a named order the %1 of the format would be filled with nothing, so no query is sent
    // and the map stays untouched. Otherwise orders A1 and A2 arrive as "A1","A2".
    if (quoted.isEmpty())
        return;
    tarvik::mysql::TMyQuery q(ctx.dm.Connection());
    q.Open(sqlFormat.arg(quoted.join(QLatin1Char(','))));
    for (int r = 0; r < q.RecordCount(); ++r) {
        const QString key = q.Value(r, 0).AsString();
        if (!ctx.OrderPartner.contains(key))  // the first row of a number wins
            ctx.OrderPartner.insert(key, q.Value(r, 1).AsString());
    }
}

} // namespace checks
