/*
 * Maps a document kind to the code that loads it and reads its header, through one table built on
 * first use. The public functions look up the kind's row and call the function objects stored in
 * it, so there is no switch per operation; a kind without a row gives false or an empty text.
 * Loading goes through a temporary document that replaces the editor's record only after the
 * storage call succeeds. The batch list is made separately, by a switch over the three kinds whose
 * lines carry lots, and numbers its entries by grid row.
 */
#include "documents/framework/VoucherRecords.h"

#include "datamodule/storage/TDMStorage.h"

#include <functional>

namespace {

// One row of the table. The function objects hide the differing document types behind a common
// signature, so the lookup code needs no templates.
struct TReaderRow {
    TVoucherType Type;
    std::function<bool(TDMStorage&, const QString&, TVoucherRecords&)> ByNumber;
    std::function<bool(TDMStorage&, quint32, TVoucherRecords&)> ByIndex;
    std::function<QString(const TVoucherRecords&)> Number;
    std::function<QString(const TVoucherRecords&)> Offseted;
};

// Record field, header, number field and reader of each kind; the reader fills a copy, so a
// document that is not found never overwrites what the editor holds.
template <class Doc, class Hdr>
TReaderRow Row(TVoucherType type, Doc TVoucherRecords::*record, Hdr Doc::*header, QString Hdr::*number,
               bool (TDMStorage::*byNumber)(const QString&, Doc&), bool (TDMStorage::*byIndex)(quint32, Doc&),
               QString Hdr::*offseted = nullptr) {
    // The member pointers are captured by value in the lambdas, so the row does not depend on the
    // arguments of this call after it returns.
    TReaderRow row;
    row.Type = type;
    row.ByNumber = [record, byNumber](TDMStorage& s, const QString& no, TVoucherRecords& r) {
        Doc doc;
        if (!(s.*byNumber)(no, doc)) return false;
        r.*record = std::move(doc);
        return true;
    };
    row.ByIndex = [record, byIndex](TDMStorage& s, quint32 index, TVoucherRecords& r) {
        Doc doc;
        if (!(s.*byIndex)(index, doc)) return false;
        // Reached only after a successful read; the document is moved into the record, replacing
        // the one held there.
        r.*record = std::move(doc);
        return true;
    };
    row.Number = [record, header, number](const TVoucherRecords& r) { return ((r.*record).*header.*number).trimmed(); };
    row.Offseted = [record, header, offseted](const TVoucherRecords& r) {
        // Rows made without the last argument have a null member pointer here and answer an empty
        // text.
        return offseted ? (r.*record).*header.*offseted : QString();
    };
    return row;
}

const std::vector<TReaderRow>& Readers() {
    using R = TVoucherRecords;
    using S = TDMStorage;
    // Each storage getter is overloaded by number and by index, and the casts pick the overload
    // for each slot. A new kind needs a row here, or the public functions treat it as unknown.
    static const std::vector<TReaderRow> rows = {
        Row(vtCGDHD, &R::cgdhd, &ACGDHD::CGDHDHZ, &RecPURCHASEORDERHZ::VoucherNo,
            static_cast<bool (S::*)(const QString&, ACGDHD&)>(&S::GetACGDHD),
            static_cast<bool (S::*)(quint32, ACGDHD&)>(&S::GetACGDHD)),
        Row(vtCGRKD, &R::cgrkd, &ACGRKD::CGRKDHZ, &RecPUR_INHZ::VoucherNo,
            static_cast<bool (S::*)(const QString&, ACGRKD&)>(&S::GetACGRKD),
            static_cast<bool (S::*)(quint32, ACGRKD&)>(&S::GetACGRKD), &RecPUR_INHZ::OffsetedVoucherNO),
        Row(vtRKD, &R::rkd, &ARKD::RKDHZ, &RecRKDHZ::VoucherNO,
            static_cast<bool (S::*)(const QString&, ARKD&)>(&S::GetARKD),
            static_cast<bool (S::*)(quint32, ARKD&)>(&S::GetARKD), &RecRKDHZ::OffsetedVoucherNO),
        Row(vtCKD, &R::ckd, &ACKD::CKDHZ, &RecCKDHZ::VoucherNO,
            static_cast<bool (S::*)(const QString&, ACKD&)>(&S::GetACKD),
            static_cast<bool (S::*)(quint32, ACKD&)>(&S::GetACKD), &RecCKDHZ::OffsetedVoucherNO),
        Row(vtXSCKD, &R::xsckd, &AXSCKD::XSDHZ, &RecXSDHZ::VoucherNo,
            static_cast<bool (S::*)(const QString&, AXSCKD&)>(&S::GetAXSCKD),
            static_cast<bool (S::*)(quint32, AXSCKD&)>(&S::GetAXSCKD), &RecXSDHZ::OffsetedVoucherNO),
        Row(vtXSDHD, &R::xsdhd, &AXSDHD::XSDHDHZ, &RecORDERHZ::VoucherNo,
            static_cast<bool (S::*)(const QString&, AXSDHD&)>(&S::GetAXSDHD),
            static_cast<bool (S::*)(quint32, AXSDHD&)>(&S::GetAXSDHD)),
        Row(vtQUOTATION, &R::quotation, &AQUOTATION::QUOTATIONHZ, &RecQUOTATIONHZ::VoucherNo,
            static_cast<bool (S::*)(const QString&, AQUOTATION&)>(&S::GetAQUOTATION),
            static_cast<bool (S::*)(quint32, AQUOTATION&)>(&S::GetAQUOTATION)),
        Row(vtDHD, &R::dhd, &ADHD::DHDHZ, &RecDHDHZ::VoucherNO,
            static_cast<bool (S::*)(const QString&, ADHD&)>(&S::GetADHD),
            static_cast<bool (S::*)(quint32, ADHD&)>(&S::GetADHD), &RecDHDHZ::OffsetedVoucherNO),
        Row(vtCKSQD, &R::cksqd, &ACKSQD::CKSQDHZ, &RecOutReqHZ::VoucherNo,
            static_cast<bool (S::*)(const QString&, ACKSQD&)>(&S::GetACKSQD),
            static_cast<bool (S::*)(quint32, ACKSQD&)>(&S::GetACKSQD)),
        Row(vtCGSQD, &R::cgsqd, &ACGSQD::CGSQDHZ, &RecPRHZ::VoucherNo,
            static_cast<bool (S::*)(const QString&, ACGSQD&)>(&S::GetACGSQD),
            static_cast<bool (S::*)(quint32, ACGSQD&)>(&S::GetACGSQD)),
        Row(vtSCDHD, &R::scdhd, &ASCDHD::SCDHDHZ, &RecPRODHZ::VoucherNo,
            static_cast<bool (S::*)(const QString&, ASCDHD&)>(&S::GetASCDHD),
            static_cast<bool (S::*)(quint32, ASCDHD&)>(&S::GetASCDHD)),
        Row(vtSCPGD, &R::scpgd, &ASCPGD::SCPGDHZ, &RecSCPGDHZ::VoucherNo,
            static_cast<bool (S::*)(const QString&, ASCPGD&)>(&S::GetASCPGD),
            static_cast<bool (S::*)(quint32, ASCPGD&)>(&S::GetASCPGD)),
    };
    return rows;
}

// The pointer leads into the static table, which is not changed after it is built, so it stays
// valid for callers.
const TReaderRow* ReaderOf(TVoucherType type) {
    for (const TReaderRow& r : Readers())
        if (r.Type == type) return &r;
    return nullptr;
}

template <class Line>
void AppendBatchs(TRecBatchs& all, const std::vector<Line>& lines, int fixedRows) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int idx = fixedRows + static_cast<int>(i);
        // A line without lots still yields one entry, with an empty lot number and the line's full
        // quantity, so it is not lost from the batch band.
        if (lines[i].Batchs.empty()) {
            TRecBatch b;
            b.Idx = idx;
            b.Quantity = lines[i].Quantity;
            all.push_back(b);
            continue;
        }
        // Each lot is copied by value, because Idx is overwritten and the document's own record
        // must stay unchanged.
        for (TRecBatch b : lines[i].Batchs) {
            b.Idx = idx;
            all.push_back(b);
        }
    }
}

} // namespace

bool ReadVoucherRecord(TDMStorage& AStorage, TVoucherType AType, const QString& AVoucherNO, quint32 ARecordNO,
                       TVoucherRecords& ARecords) {
    const TReaderRow* row = ReaderOf(AType);
    if (!row) return false;
    // The number decides: when it is not empty, ARecordNO is ignored.
    return AVoucherNO.isEmpty() ? row->ByIndex(AStorage, ARecordNO, ARecords)
                                : row->ByNumber(AStorage, AVoucherNO, ARecords);
}

QString VoucherNOOf(const TVoucherRecords& ARecords, TVoucherType AType) {
    const TReaderRow* row = ReaderOf(AType);
    // An unknown kind and a document without a number both give an empty text, so callers cannot
    // tell them apart by this result; HasVoucherReader does.
    return row ? row->Number(ARecords) : QString();
}

QString OffsetedVoucherNOOf(const TVoucherRecords& ARecords, TVoucherType AType) {
    const TReaderRow* row = ReaderOf(AType);
    return row ? row->Offseted(ARecords) : QString();
}

bool HasVoucherReader(TVoucherType AType) { return ReaderOf(AType) != nullptr; }

TRecBatchs AllBatchsOf(const TVoucherRecords& ARecords, TVoucherType AType, int AFixedRows) {
    TRecBatchs all;
    switch (AType) {
    case vtCKD: AppendBatchs(all, ARecords.ckd.CKDS, AFixedRows); break;
    case vtXSCKD: AppendBatchs(all, ARecords.xsckd.XSDS, AFixedRows); break;
    case vtDHD: AppendBatchs(all, ARecords.dhd.DHDS, AFixedRows); break;
    // Other kinds return an empty list.
    default: break;
    }
    return all;
}
