#include "datamodule/DM.h"

#include "foundation/common/SqlText.h"

bool TDM::IsVoucherKeepedAccount(TVoucherType AVoucherType, const QString& AVoucherNO) {
    // "for update": inside the caller's transaction the header stays locked until it ends,
    // so nobody posts the document between this check and the caller's write. A lock-wait
    // time-out or deadlock is an error here, never "not posted".
    tarvik::mysql::TMyQuery query(dmglobal);
    query.Open(QString("select KeepingAccountDate from %1 where VoucherNO=\"%2\" for update")
                   .arg(GetVoucherHzTable(AVoucherType), EscapeSQLStr(AVoucherNO)));
    return query.RecordCount() > 0 && !query.Value(0, 0).IsNull();
}

TPriceMode TDM::GetPriceMode(const QString& AWarehouseCode, const QString& APositionCode) {
    LoadPosition(false);
    const QVariant mode = PCache.Get((AWarehouseCode + "/" + APositionCode + "_PRICEMODE").toUpper());
    return static_cast<TPriceMode>(mode.isValid() ? mode.toInt() : 0);
}

// The answer decides what may still be changed: a failed read propagates, never "not opened".
bool TDM::IsMakedBill() {
    tarvik::mysql::TMyQuery query(dmglobal);
    query.Open("select count(*) from `pdate`");
    return query.Value(0, 0).AsInteger() > 0;
}
