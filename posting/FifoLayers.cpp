#include "posting/FifoLayers.h"

#include "platform/mysql/MyQuery.h"
#include "posting/PostingText.h"

#include <algorithm>
#include <vector>

using tarvik::mysql::TMyQuery;

namespace posting {

namespace {

struct TReceiptKind {
    const char* Table;
    const char* Header;
    const char* UnitPrice;  // expression
    const char* Warehouse;
    const char* Position;
};

const TReceiptKind kReceiptKinds[] = {
    {"rkd", "rkdhz", "rkd.UnitPrice", "WarehouseCode", "PositionCode"},
    {"pur_in", "pur_inhz", "if(pur_in.Quantity=0,0,pur_in.NoTaxAmount/pur_in.Quantity)", "WarehouseCode", "PositionCode"},
    {"dhd", "dhdhz", "dhd.UnitPrice", "TargetWarehouse", "TargetPosition"},
};

}  // namespace

std::optional<TCostLayer> FindOpenLayer(TMyConnection& conn, const QString& part, const QString& wh,
                                        const QString& pos) {
    TMyQuery q(conn);
    q.Open(QStringLiteral("select ID,OriginalQuantity,QuantityOut,UnitPrice from qckc where PartNumber=%1 and WarehouseCode=%2 and PositionCode=%3 and OriginalQuantity>QuantityOut for update")
               .arg(SqlStr(part), SqlStr(wh), SqlStr(pos)));
    if (q.RecordCount() > 0)
        return TCostLayer{QStringLiteral("qckc"), QString(), int(q.Value(0, 0).AsInteger()), q.Value(0, 1).AsFloat(),
                          q.Value(0, 2).AsFloat(), q.Value(0, 3).AsFloat(), QDateTime()};
    std::vector<TCostLayer> found;
    for (const auto& k : kReceiptKinds) {
        const QString t = QString::fromLatin1(k.Table), h = QString::fromLatin1(k.Header);
        q.Open(QStringLiteral("select %2.KeepingAccountDate,%1.VoucherNo,%1.NO,%1.Quantity,%1.QuantityOut,%3 from %1,%2 where %1.VoucherNo=%2.VoucherNo and %2.KeepingAccountDate is not null and %1.PartNumber=%4 and %1.%5=%6 and %1.%7=%8 and %1.Quantity>%1.QuantityOut and %1.NoGettingPrice=0 order by %2.KeepingAccountDate limit 1 for update")
                   .arg(t, h, QString::fromLatin1(k.UnitPrice), SqlStr(part), QString::fromLatin1(k.Warehouse),
                        SqlStr(wh), QString::fromLatin1(k.Position), SqlStr(pos)));
        if (q.RecordCount() > 0)
            found.push_back({t, q.Value(0, 1).AsString(), int(q.Value(0, 2).AsInteger()), q.Value(0, 3).AsFloat(),
                             q.Value(0, 4).AsFloat(), q.Value(0, 5).AsFloat(), q.Value(0, 0).AsDateTime()});
    }
    if (found.empty()) return std::nullopt;
    return *std::min_element(found.begin(), found.end(), [](const TCostLayer& a, const TCostLayer& b) {
        return a.KeepingAccountDate < b.KeepingAccountDate;
    });
}

void CloseLayer(TMyConnection& conn, const TCostLayer& layer) {
    if (layer.TableName == QStringLiteral("qckc"))
        conn.ExecSQL(QStringLiteral("update qckc set QuantityOut=OriginalQuantity where ID=%1").arg(layer.NO));
    else
        conn.ExecSQL(QStringLiteral("update %1 set QuantityOut=Quantity where VoucherNO=%2 and NO=%3")
                         .arg(layer.TableName, SqlStr(layer.VoucherNo)).arg(layer.NO));
}

void DrawFromLayer(TMyConnection& conn, const TCostLayer& layer, double quantity, int qtyDecimals) {
    const QString q = SqlFloat(quantity, qtyDecimals);
    if (layer.TableName == QStringLiteral("qckc"))
        conn.ExecSQL(QStringLiteral("update qckc set QuantityOut=QuantityOut+%1 where ID=%2").arg(q).arg(layer.NO));
    else
        conn.ExecSQL(QStringLiteral("update %1 set QuantityOut=QuantityOut+%2 where VoucherNO=%3 and NO=%4")
                         .arg(layer.TableName, q, SqlStr(layer.VoucherNo)).arg(layer.NO));
}

void ReturnToLayer(TMyConnection& conn, const TFIFOGetPrice& layer, double quantity, int qtyDecimals) {
    const QString q = SqlFloat(quantity, qtyDecimals);
    if (layer.OVType == vtQCKC)
        conn.ExecSQL(QStringLiteral("update qckc set QuantityOut=QuantityOut+%1 where ID=%2").arg(q).arg(layer.OVLNO));
    else
        conn.ExecSQL(QStringLiteral("update %1 set QuantityOut=QuantityOut+%2 where VoucherNO=%3 and NO=%4")
                         .arg(GetVoucherTable(layer.OVType), q, SqlStr(layer.OVNO)).arg(layer.OVLNO));
}

}  // namespace posting
