#pragma once
// The readers of every kind, run from a kind's description: the header by number, then the
// lines in line-number order with the goods fields, the quantity text and the sizes; the
// header's size totals are the sums over the lines.

#include "datamodule/DM.h"
#include "datamodule/storage/TDMStorage.h"
#include "datamodule/storage/VoucherKind.h"
#include "foundation/common/SqlText.h"

#include <exception>

namespace storage_detail {

// Goods fields of a line from its goods record (nullptr: goods removed, fields stay empty).
void FillLineGoods(TDMStorage& storage, TVoucherLineGoods& line, const QString& partNumber, double quantity,
                   const TStorageGoods* goods, bool maskEncrypt);
void AddLineSizes(TVoucherHeaderSizes& header, const TVoucherLineGoods& line);
QString WhereVoucherNO(const QString& voucherNO);

template <class Doc, class Hdr, class Line>
bool ReadHeader(TDMStorage& storage, const TVoucherKind<Doc, Hdr, Line>& kind, const QString& voucherNO, Hdr& hdr) {
    hdr = Hdr{};
    if (voucherNO.isEmpty())
        return false;
    tarvik::mysql::TMyQuery q(storage.DM().Connection());
    q.Open(QStringLiteral("select * from ") + kind.HeaderTable + WhereVoucherNO(voucherNO));
    if (q.RecordCount() == 0)
        return false;
    ReadColumns(hdr, q, 0, kind.HeaderColumns, ReadIndexes(q, kind.HeaderColumns));
    hdr.*kind.VoucherNO = voucherNO;
    return true;
}

template <class Doc, class Hdr, class Line>
bool ReadDocument(TDMStorage& storage, const TVoucherKind<Doc, Hdr, Line>& kind, const QString& voucherNO, Doc& doc) {
    Hdr& hdr = doc.*kind.Header;
    std::vector<Line>& lines = doc.*kind.Lines;
    lines.clear();
    if (!ReadHeader(storage, kind, voucherNO, hdr))
        return false;
    doc.OldVoucherNO = voucherNO;

    tarvik::mysql::TMyQuery q(storage.DM().Connection());
    q.Open(QStringLiteral("select * from ") + kind.LineTable + WhereVoucherNO(voucherNO) +
           QStringLiteral(" order by no"));
    if (q.RecordCount() == 0)
        return false;
    storage.Lookups().Forget();
    QStringList parts;
    const int partColumn = q.FieldByName(QStringLiteral("PartNumber"));
    for (int r = 0; r < q.RecordCount(); ++r)
        parts << q.Value(r, partColumn).AsString();
    storage.Lookups().PrefetchGoods(parts);

    QHash<int, TRecBatchs> lots;
    if (kind.Batchs && storage.GetBatchs)
        lots = storage.GetBatchs(voucherNO, kind.LotsVoucherName);

    const bool mask = kind.bMaskEncryptGoods && CurrentUser.HideEncryptGoods != 0;
    lines.reserve(static_cast<std::size_t>(q.RecordCount()));
    const std::vector<int> indexes = ReadIndexes(q, kind.LineColumns);
    for (int r = 0; r < q.RecordCount(); ++r) {
        Line line;
        ReadColumns(line, q, r, kind.LineColumns, indexes);
        line.*kind.LineVoucherNO = voucherNO;
        const TStorageGoods* goods = storage.Lookups().Goods(line.*kind.PartNumber);
        if (!goods && kind.bSkipLinesWithoutGoods)
            continue;
        FillLineGoods(storage, line, line.*kind.PartNumber, line.*kind.Quantity, goods, mask);
        AddLineSizes(hdr, line);
        if (kind.Batchs)
            line.*kind.Batchs = lots.value(line.*kind.NO);
        if (kind.ReadLineExtras)
            kind.ReadLineExtras(storage, line);
        lines.push_back(std::move(line));
    }
    return true;
}

} // namespace storage_detail

// The reader by number; the kind decides whether a database error reaches the caller.
template <class Doc, class Hdr, class Line>
bool ReadVoucher(TDMStorage& storage, const TVoucherKind<Doc, Hdr, Line>& kind, const QString& voucherNO, Doc& doc) {
    if (!kind.bReaderSwallowsErrors)
        return storage_detail::ReadDocument(storage, kind, voucherNO, doc);
    try {
        return storage_detail::ReadDocument(storage, kind, voucherNO, doc);
    } catch (const std::exception&) {
        return false;
    }
}

// The reader by record number: the document at that place in entry order.
template <class Doc, class Hdr, class Line>
bool ReadVoucherAt(TDMStorage& storage, const TVoucherKind<Doc, Hdr, Line>& kind, quint32 recordNO, Doc& doc) {
    return ReadVoucher(storage, kind, storage.DM().GetVoucherNOByRecordNO(static_cast<int>(recordNO), kind.Type), doc);
}
