/*
 * Answers the questions a posting asks of the database before it changes anything: whether a
 * document exists, is posted or is reversed, what a line still has open, which layer it drew on,
 * how a position is costed. Every statement is a select. Those ending in "for update" also lock
 * the row they read, so the answer holds until the caller's transaction ends; they therefore
 * belong inside the transaction that acts on the answer. The plain reads give no such hold. Table
 * and column names come from the voucher type, and values are put in through SqlStr or as numbers.
 */
#include "posting/PostingLookups.h"

#include "posting/PostedLines.h"
#include "posting/PostingText.h"
#include "platform/mysql/MyQuery.h"

using tarvik::mysql::TMyQuery;

namespace posting {

// No row and a NULL in the first column both give nullopt, so a caller cannot tell them apart;
// most callers here turn both into "0".
std::optional<QString> Scalar(TMyConnection& conn, const QString& sql) {
    TMyQuery q(conn);
    q.Open(sql);
    if (q.RecordCount() == 0 || q.FieldCount() == 0) return std::nullopt;
    const auto v = q.Value(0, 0);
    if (v.IsNull()) return std::nullopt;
    return v.AsString();
}

bool IsVoucherExist(TMyConnection& conn, TVoucherType type, const QString& voucherNO) {
    const QString table = GetVoucherHzTable(type);
    if (table.isEmpty() || voucherNO.isEmpty()) return false;
    return Scalar(conn, QStringLiteral("select count(*) from %1 where VoucherNO=%2")
                            .arg(table, SqlStr(voucherNO)))
               .value_or(QStringLiteral("0"))
               .toLongLong() > 0;
}

// The lock makes a second posting of the same document wait here and then see the first one's
// stamp. A missing document answers false, just like an unposted one.
bool IsVoucherKeepedAccount(TMyConnection& conn, TVoucherType type, const QString& voucherNO) {
    const QString table = GetVoucherHzTable(type);
    if (table.isEmpty()) return false;
    TMyQuery q(conn);
    q.Open(QStringLiteral("select KeepingAccountDate from %1 where VoucherNO=%2 for update")
               .arg(table, SqlStr(voucherNO)));
    return q.RecordCount() > 0 && !q.Value(0, 0).IsNull();
}

namespace {
// Naming OffsetedVoucherNO on a table that lacks it would make the whole statement fail. The
// default is true, so a new kind without the column has to be listed here.
bool HasOffsetColumn(TVoucherType type) {
    switch (type) {
    case vtCGDHD: case vtXSDHD: case vtQUOTATION: case vtCGSQD: case vtSCDHD: case vtSCPGD:
    case vtCKSQD: case vtQCKC: case vtNoType:
        return false;
    default:
        return true;
    }
}
}  // namespace

TPostingHeader LockPostingHeader(TMyConnection& conn, TVoucherType type, const QString& voucherNO) {
    const QString table = GetVoucherHzTable(type);
    if (table.isEmpty()) return {};
    const bool offset = HasOffsetColumn(type);
    const QString dated = PostedDocDateColumn(table);
    TMyQuery q(conn);
    // A column the kind lacks is replaced by a literal NULL, which keeps the three results at
    // positions 0, 1 and 2 for every kind. The date is cast to text so that it can go back into a
    // statement unchanged.
    q.Open(QStringLiteral("select KeepingAccountDate,%1,%2 from %3 where VoucherNO=%4 for update")
               .arg(offset ? QStringLiteral("OffsetedVoucherNO") : QStringLiteral("NULL"),
                    dated.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("cast(") + dated + QStringLiteral(" as char)"), table,
                    SqlStr(voucherNO)));
    if (q.RecordCount() == 0) return {};
    TPostingHeader header{!q.Value(0, 0).IsNull(), offset && !q.Value(0, 1).IsNull() ? q.Value(0, 1).AsString() : QString(), {}};
    // DocDate is SQL text with three states: empty for a kind whose lines carry no copies, the
    // word NULL for a document without a date, and otherwise the quoted date. PostedLineValues
    // depends on the difference between the first two.
    if (!dated.isEmpty()) header.DocDate = q.Value(0, 2).IsNull() ? QStringLiteral("NULL") : SqlStr(q.Value(0, 2).AsString());
    return header;
}

double GetQuantityOut(TMyConnection& conn, TVoucherType type, const QString& voucherNO, int lineNO) {
    // Other kinds answer 0 without a query, and so does a line that is not found.
    if (type != vtCGRKD && type != vtRKD && type != vtDHD) return 0;
    // Locked: a reversal decides on it and a stock-out drawing on the layer must wait.
    return Scalar(conn, QStringLiteral("select QuantityOut from %1 where VoucherNO=%2 and NO=%3 for update")
                            .arg(GetVoucherTable(type), SqlStr(voucherNO), QString::number(lineNO)))
        .value_or(QStringLiteral("0"))
        .toDouble();
}

void GetFIFOGetPriceInfo(TMyConnection& conn, TVoucherType type, const QString& voucherNO,
                         TFIFOGetPrice& info, int lineNO) {
    // Resetting first keeps values of an earlier line from surviving the early returns below; the
    // vtNoType left in that case makes IsValidFI answer false.
    info = TFIFOGetPrice{};
    info.OVType = vtNoType;
    info.OVLNO = -1;
    if (type != vtCKD && type != vtXSCKD && type != vtDHD) return;
    TMyQuery q(conn);
    // The cost of a sales delivery line is read from CostPrice, that of the other two kinds from
    // UnitPrice.
    q.Open(QStringLiteral("select F_VoucherType,F_VoucherNO,F_NO,%1 from %2 where VoucherNO=%3 and NO=%4")
               .arg(type == vtXSCKD ? QStringLiteral("CostPrice") : QStringLiteral("UnitPrice"),
                    GetVoucherTable(type), SqlStr(voucherNO), QString::number(lineNO)));
    if (q.RecordCount() == 0) return;
    info.OVType = GetVoucherTypeByTable(q.Value(0, 0).AsString());
    info.OVNO = q.Value(0, 1).AsString();
    info.OVLNO = static_cast<int>(q.Value(0, 2).AsInteger());
    info.OVPrice = q.Value(0, 3).AsFloat();
}

bool IsValidFI(TMyConnection& conn, const TFIFOGetPrice& info) {
    QString sql;
    // A document layer is found by number and line, but a qckc layer by its ID alone, which is
    // carried in OVLNO: with OVLNO 7 the row with ID=7 is looked for and OVNO is ignored.
    if (info.OVType == vtCGRKD || info.OVType == vtRKD || info.OVType == vtDHD)
        sql = QStringLiteral("select count(*) from %1 where VoucherNO=%2 and NO=%3")
                  .arg(GetVoucherTable(info.OVType), SqlStr(info.OVNO), QString::number(info.OVLNO));
    else if (info.OVType == vtQCKC)
        sql = QStringLiteral("select count(*) from qckc where ID=%1").arg(info.OVLNO);
    else
        return false;
    return Scalar(conn, sql).value_or(QStringLiteral("0")).toLongLong() > 0;
}

bool IsOffsetVoucherExist(TMyConnection& conn, TVoucherType type, const QString& voucherNO) {
    // An empty number must stop here, since it would match headers whose OffsetedVoucherNO is
    // empty. The count does not look at the posting stamp, so an unposted reversal counts too.
    if (voucherNO.isEmpty() || !HasOffsetColumn(type)) return false;
    return Scalar(conn, QStringLiteral("select count(*) from %1 where OffsetedVoucherNO=%2")
                            .arg(GetVoucherHzTable(type), SqlStr(voucherNO)))
               .value_or(QStringLiteral("0"))
               .toLongLong() > 0;
}

TPriceMode ReadPriceMode(TMyConnection& conn, const QString& warehouseCode,
                         const QString& positionCode) {
    const auto v = Scalar(conn, QStringLiteral("select PriceMode from hw where WarehouseCode=%1 and PositionCode=%2")
                                    .arg(SqlStr(warehouseCode), SqlStr(positionCode)));
    // A position without a row or with a NULL mode reads as 0. The range is checked before the
    // cast, so a number above pmPP becomes pmFIFO; a mode added after pmPP needs this bound moved.
    const int mode = v ? v->toInt() : 0;
    if (mode < 0 || mode > static_cast<int>(TPriceMode::pmPP)) return TPriceMode::pmFIFO;
    return static_cast<TPriceMode>(mode);
}

QString GetWriteableWarehouseList(TMyConnection& conn, int userID) {
    // The operator's rights, or every warehouse (marked by a null right) when he has none.
    TMyQuery q(conn);
    // The sum packs both rights into one number: 1 is write only, 2 read only, 3 both. The second
    // half yields rows only when the operator has no row in wr at all, so one whose rows all deny
    // writing does not gain every warehouse.
    q.Open(QStringLiteral("select WarehouseCode,`read`*2+`write` as rw from wr where id=%1 union all "
                          "select WarehouseCode,null from kfm where not exists (select 1 from wr where id=%1)")
               .arg(userID));
    QStringList codes;
    for (int r = 0; r < q.RecordCount(); ++r) {
        const auto rw = q.Value(r, 1);
        if (rw.IsNull() || rw.AsInteger() == 1 || rw.AsInteger() == 3) codes << SqlStr(q.Value(r, 0).AsString());
    }
    // An empty list would make an "in (...)" condition a syntax error, so a quoted empty text
    // stands in its place.
    return codes.isEmpty() ? QStringLiteral("\"\"") : codes.join(u',');
}

bool GetInOutRemainQuantityLocked(TMyConnection& conn, TVoucherType type, const QString& voucherNO,
                                  QString& ErrorMessage, TOrderLineFigures& figures,
                                  const QString& partNumber, int lineNO) {
    TMyQuery q(conn);
    q.Open(QStringLiteral("select * from %1 where VoucherNO=%2 and NO=%3 for update")
               .arg(GetVoucherTable(type), SqlStr(voucherNO), QString::number(lineNO)));
    if (q.RecordCount() == 0) {
        ErrorMessage = FormatLang(QStringLiteral("noorderinpo"), {voucherNO, lineNO});
        return false;
    }
    const QString linePart = q.Value(0, q.FieldByName(QStringLiteral("PartNumber"))).AsString();
    // The goods must match apart from upper and lower case, so "ab-1" passes for "AB-1". Both
    // refusals leave figures untouched, but the line stays locked by the select above.
    if (linePart.compare(partNumber, Qt::CaseInsensitive) != 0) {
        ErrorMessage = FormatLang(QStringLiteral("nowzinpo"), {voucherNO, lineNO, linePart, partNumber});
        return false;
    }
    // The line tables do not share all columns; one that is absent counts as 0 instead of failing.
    const auto col = [&](const char* name) {
        const int i = q.FieldIndex(QString::fromLatin1(name));
        return i < 0 ? 0.0 : q.Value(0, i).AsFloat();
    };
    const bool outbound = type == vtXSDHD || type == vtCKSQD;
    figures.UnitPrice = col("UnitPrice");
    figures.DoneQuantity = outbound ? col("OutQuantity") : col("InQuantity");
    // For vtSCPGD the remainder is worked out, so 100 ordered with 30 received leaves 70; the
    // other kinds store it in RemainingQuantity.
    figures.RemainingQuantity =
        type == vtSCPGD ? col("Quantity") - col("InQuantity") : col("RemainingQuantity");
    return true;
}

bool IsKATimeBeforeVoucherTime(TMyConnection& conn, TVoucherType type, const QString& voucherNO,
                               const QDateTime& businessDate, QDateTime& voucherDate) {
    const QString field = GetVoucherDateField(type);
    if (field.isEmpty()) return false;
    TMyQuery q(conn);
    q.Open(QStringLiteral("select %1 from %2 where VoucherNO=%3")
               .arg(field, GetVoucherHzTable(type), SqlStr(voucherNO)));
    // A missing document or date gives no reminder and leaves voucherDate unset. The comparison is
    // strict: a document dated exactly at the business moment is not later.
    if (q.RecordCount() == 0 || q.Value(0, 0).IsNull()) return false;
    voucherDate = q.Value(0, 0).AsDateTime();
    return voucherDate > businessDate;
}

}  // namespace posting
