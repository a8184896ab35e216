#include "posting/UndoReversal.h"

#include "foundation/common/CommonEnums.h"
#include "foundation/common/VoucherType.h"
#include "platform/mysql/MyQuery.h"
#include "posting/BatchReturn.h"
#include "posting/FifoLayers.h"
#include "posting/PostingLookups.h"
#include "posting/PostingText.h"

#include <map>
#include <set>
#include <tuple>

using tarvik::mysql::TMyQuery;

namespace posting {

namespace {

// What the posting of a reversing document of one kind does to the reversed document.
struct TReversalKind {
    TVoucherType Type;
    // Where an outgoing line gave its quantity back to the layer the reversed line drew on
    // (empty: the kind draws on no layer).
    const char* DrawWarehouse;
    const char* DrawPosition;
    // Where an incoming line is a layer of its own: at a first-in-first-out position the
    // reversal takes the reversed document's lines out of the costing (empty: no layer).
    const char* LayerWarehouse;
    const char* LayerPosition;
    // The batches a reversed receipt brought were emptied (empty: the kind brings none).
    const char* BatchName;
    // The batches a reversed issue drew were given back under this withdrawal name (empty:
    // the kind draws none).
    const char* ReturnName;
};

constexpr TReversalKind kKinds[] = {
    {vtCKD, "WarehouseCode", "PositionCode", "", "", "", "Out"},
    {vtXSCKD, "WarehouseCode", "PositionCode", "", "", "", "Sale"},
    {vtDHD, "SourceWarehouse", "SourcePosition", "TargetWarehouse", "TargetPosition", "", "Move"},
    {vtRKD, "", "", "WarehouseCode", "PositionCode", "In", ""},
    {vtCGRKD, "", "", "WarehouseCode", "PositionCode", "Pur_in", ""},
};

QString L(const char* s) { return QString::fromLatin1(s); }

QString MonthIndex(const QString& alias) {
    return QStringLiteral("year(%1.KeepingAccountDate)*12+month(%1.KeepingAccountDate)").arg(alias);
}

class TReversalUndo {
public:
    TReversalUndo(TPostingContext& c, const TReversalKind& k, const QString& reversal, const QString& reversed)
        : ctx(c), conn(c.Conn), kind(k), reversalNO(reversal), reversedNO(reversed),
          lineTable(GetVoucherTable(k.Type)) {}

    void Run() {
        if (*kind.DrawWarehouse) RedrawLayers();
        if (*kind.LayerWarehouse) TakeLayersBackIntoCosting();
        if (*kind.BatchName) RefillBatches();
        if (*kind.ReturnName) RedrawReturnedBatches(ctx, reversalNO, L(kind.ReturnName));
    }

private:
    bool IsFifo(const QString& wh, const QString& pos) {
        const QString key = (wh + u'/' + pos).toUpper();
        auto it = modes.find(key);
        if (it == modes.end()) it = modes.emplace(key, ReadPriceMode(conn, wh, pos)).first;
        return it->second == TPriceMode::pmFIFO;
    }

    // Every reversing line at a first-in-first-out position gave its (negative) quantity back
    // to the layer that the reversed line of the same number drew on: that layer is drawn again.
    void RedrawLayers() {
        TMyQuery q(conn);
        q.Open(QStringLiteral("select NO,%1,%2,Quantity from %3 where VoucherNO=%4 order by NO")
                   .arg(L(kind.DrawWarehouse), L(kind.DrawPosition), lineTable, SqlStr(reversalNO)));
        for (int r = 0; r < q.RecordCount(); ++r) {
            if (!IsFifo(q.Value(r, 1).AsString(), q.Value(r, 2).AsString())) continue;
            TFIFOGetPrice layer;
            GetFIFOGetPriceInfo(conn, kind.Type, reversedNO, layer, int(q.Value(r, 0).AsInteger()));
            // The posting refuses a reversal whose reversed line names no layer.
            if (!IsValidFI(conn, layer)) continue;
            ReturnToLayer(conn, layer, -q.Value(r, 3).AsFloat(), ctx.Settings.FormatQtyFloat);
        }
    }

    // A reversal with any line at a first-in-first-out position marked every line of both
    // documents as no longer costing; the reversed receipt is a layer again.
    void TakeLayersBackIntoCosting() {
        TMyQuery q(conn);
        q.Open(QStringLiteral("select distinct %1,%2 from %3 where VoucherNO=%4")
                   .arg(L(kind.LayerWarehouse), L(kind.LayerPosition), lineTable, SqlStr(reversalNO)));
        for (int r = 0; r < q.RecordCount(); ++r)
            if (IsFifo(q.Value(r, 0).AsString(), q.Value(r, 1).AsString())) {
                conn.ExecSQL(QStringLiteral("update %1 set NoGettingPrice=0 where VoucherNO in (%2,%3)")
                                 .arg(lineTable, SqlStr(reversedNO), SqlStr(reversalNO)));
                return;
            }
    }

    // A reversing line of goods kept in batches emptied the batches its lot brought with the
    // reversed receipt; none had been drawn on (the posting refuses that), so each held the
    // quantity of the receipt line that brought it. Rows and lines of one lot are paired in
    // the order they were written.
    void RefillBatches() {
        using TKey = std::tuple<QString, QString, QString, QString>;
        std::set<TKey> keys;
        TMyQuery q(conn);
        q.Open(QStringLiteral("select ifnull(r.LotNO,\"\"),r.WarehouseCode,r.PositionCode,r.PartNumber from %1 r,wz "
                              "where r.PartNumber=wz.PartNumber and wz.PickMode between 1 and 3 and r.VoucherNO=%2")
                   .arg(lineTable, SqlStr(reversalNO)));
        for (int r = 0; r < q.RecordCount(); ++r)
            keys.emplace(q.Value(r, 0).AsString().toUpper(), q.Value(r, 1).AsString().toUpper(),
                         q.Value(r, 2).AsString().toUpper(), q.Value(r, 3).AsString().toUpper());
        const int qp = ctx.Settings.FormatQtyFloat;
        for (const auto& [lot, wh, pos, part] : keys) {
            const QString same = QStringLiteral("WarehouseCode=%1 and PositionCode=%2 and PartNumber=%3")
                                     .arg(SqlStr(wh), SqlStr(pos), SqlStr(part));
            TMyQuery rows(conn);
            rows.Open(QStringLiteral("select id from kcmx where VoucherName=%1 and InVoucherNO=%2 and LotNO=%3 and %4 order by id for update")
                          .arg(SqlStr(L(kind.BatchName)), SqlStr(reversedNO), SqlStr(lot), same));
            TMyQuery lines(conn);
            lines.Open(QStringLiteral("select Quantity from %1 where VoucherNO=%2 and ifnull(LotNO,\"\")=%3 and %4 order by NO")
                           .arg(lineTable, SqlStr(reversedNO), SqlStr(lot), same));
            for (int r = 0; r < rows.RecordCount() && r < lines.RecordCount(); ++r)
                conn.ExecSQL(
                    QStringLiteral("update kcmx set Quantity=%1 where id=%2")
                        .arg(SqlFloat(lines.Value(r, 0).AsFloat(), qp), QString::number(rows.Value(r, 0).AsInteger())));
        }
    }

    TPostingContext& ctx;
    TMyConnection& conn;
    const TReversalKind& kind;
    const QString reversalNO, reversedNO, lineTable;
    std::map<QString, TPriceMode> modes;
};

}  // namespace

void UndoReversalsOfKeptDocuments(TPostingContext& ctx, int F) {
    for (const auto& kind : kKinds) {
        const QString hz = GetVoucherHzTable(kind.Type);
        TMyQuery q(ctx.Conn);
        q.Open(QStringLiteral("select r.VoucherNO,r.OffsetedVoucherNO from %1 r,%1 o where o.VoucherNO=r.OffsetedVoucherNO "
                              "and ifnull(r.OffsetedVoucherNO,\"\")<>\"\" and %2>=%3 and o.KeepingAccountDate is not null and %4<%3 "
                              "order by r.KeepingAccountDate desc,r.VoucherNO desc")
                   .arg(hz, MonthIndex(QStringLiteral("r")), QString::number(F), MonthIndex(QStringLiteral("o"))));
        for (int r = 0; r < q.RecordCount(); ++r)
            TReversalUndo(ctx, kind, q.Value(r, 0).AsString(), q.Value(r, 1).AsString()).Run();
    }
}

}  // namespace posting
