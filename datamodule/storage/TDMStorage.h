#pragma once
// Document storage of the data module: the reader and writer of every document kind,
// DeleteVoucher, IsVoucherExist, and the posting of the two kinds that move no stock
// (quotations and purchase requisitions). It works on the data module's one connection;
// one instance belongs to the data module.
//
// Writers return true when stored, else false with the reason in ErrorMessage. They never
// change the caller's record. With bFailIfExists a new document is stored under a free
// number; without it the document stored under OldVoucherNO is replaced (possibly under a
// new number), all in one transaction. SaveRKD, SaveCKD, SaveXSCKD and SaveCGDHD can run inside
// the caller's transaction (bTransactionOutSide); the others always own theirs.

#include "datamodule/storage/DocumentLots.h"
#include "datamodule/storage/InOutRemain.h"
#include "datamodule/storage/StockVoucherRecords.h"
#include "datamodule/storage/StorageLookups.h"
#include "datamodule/storage/TradeVoucherRecords.h"
#include "foundation/common/VoucherType.h"

#include <QString>
#include <functional>
#include <optional>
#include <utility>

class TDM;

class TDMStorage {
public:
    explicit TDMStorage(TDM& dm);

    TDM& DM() { return m_dm; }
    TStorageLookups& Lookups() { return m_lookups; }

    // What the operator is told after a writer returned true though not as usual: the answer
    // to its COMMIT was lost, and the look on the new session found the document stored (the
    // same text is in the writer's ErrorMessage). Taking it empties it.
    QString TakeNotice() { return std::exchange(m_notice, QString()); }
    void SetNotice(const QString& notice) { m_notice = notice; }

    // Deletes a stored file of the file service (its address from attachments_voucher);
    // unset: no file service is configured. Called only after the deleting transaction commits.
    std::function<void(const QString& FileURL)> DeleteUploadedFile;
    // The quantity in the goods' units that the readers put beside each line's quantity;
    // the data module's quantity text unless replaced.
    std::function<QString(const QString& PartNumber, double Quantity, const QString& sUnit, int QtyDescMode)>
        GetQtyDesc;
    // The lots posting drew for the lines of an issued document ("Out" stock-out, "Move"
    // transfer, "Sale" sales delivery), by line number; GetDocumentBatchs unless replaced.
    std::function<QHash<int, TRecBatchs>(const QString& VoucherNO, const QString& VoucherName)> GetBatchs;

    // --- protocol shared by every kind
    bool DeleteVoucher(TVoucherType AVoucherType, const QString& AVoucherNO, const QString& ANewVoucherNO,
                       bool bTransactionOutSide, QString& ErrorMessage);
    // Whether the header exists; a read that fails is no answer: nullopt, with the refusal to
    // show in AError (TDM::CheckedRecCount).
    std::optional<bool> IsVoucherExist(TVoucherType AVoucherType, const QString& AVoucherNO, QString& AError);

    // --- stock-in (5) and stock-out (6)
    bool SaveRKD(const ARKD& AARKD, bool bFailIfExists, QString& ErrorMessage, bool bTransactionOutSide);
    bool GetARKD(const QString& AVoucherNO, ARKD& AARKD);
    bool GetARKD(quint32 RecordNO, ARKD& AARKD);
    bool SaveCKD(const ACKD& AACKD, bool bFailIfExists, QString& ErrorMessage, bool bTransactionOutSide);
    bool GetACKD(const QString& AVoucherNO, ACKD& AACKD);
    bool GetACKD(quint32 RecordNO, ACKD& AACKD);
    // --- out request (14) and transfer (13)
    bool SaveCKSQD(const ACKSQD& AACKSQD, bool bFailIfExists, QString& ErrorMessage);
    bool GetACKSQD(const QString& AVoucherNO, ACKSQD& AACKSQD);
    bool GetACKSQD(quint32 RecordNO, ACKSQD& AACKSQD);
    bool SaveDHD(const ADHD& AADHD, bool bFailIfExists, QString& ErrorMessage);
    bool GetADHD(const QString& AVoucherNO, ADHD& AADHD);
    bool GetADHD(quint32 RecordNO, ADHD& AADHD);
    // --- production order (22) and job assignment (23)
    bool SaveSCDHD(const ASCDHD& AASCDHD, bool bFailIfExists, QString& ErrorMessage);
    bool GetASCDHD(const QString& AVoucherNO, ASCDHD& AASCDHD);
    bool GetASCDHD(quint32 RecordNO, ASCDHD& AASCDHD);
    bool SaveSCPGD(const ASCPGD& AASCPGD, bool bFailIfExists, QString& ErrorMessage);
    bool GetASCPGD(const QString& AVoucherNO, ASCPGD& AASCPGD);
    bool GetASCPGD(quint32 RecordNO, ASCPGD& AASCPGD);
    // --- purchase requisition (21), purchase order (0), purchase receipt (1)
    bool SaveCGSQD(const ACGSQD& AACGSQD, bool bFailIfExists, QString& ErrorMessage);
    bool GetACGSQD(const QString& AVoucherNO, ACGSQD& AACGSQD);
    bool GetACGSQD(quint32 RecordNO, ACGSQD& AACGSQD);
    // Several orders stored together (a split by supplier) run in the caller's transaction.
    bool SaveCGDHD(const ACGDHD& AACGDHD, bool bFailIfExists, QString& ErrorMessage, bool bTransactionOutSide = false);
    bool GetACGDHD(const QString& AVoucherNO, ACGDHD& AACGDHD);
    bool GetACGDHD(quint32 RecordNO, ACGDHD& AACGDHD);
    bool GetACGDHD(const QString& AVoucherNO, RecPURCHASEORDERHZ& ARecPURCHASEORDERHZ);
    bool SaveCGRKD(const ACGRKD& AACGRKD, bool bFailIfExists, QString& ErrorMessage);
    bool GetACGRKD(const QString& AVoucherNO, ACGRKD& AACGRKD);
    bool GetACGRKD(quint32 RecordNO, ACGRKD& AACGRKD);
    bool GetACGRKD(const QString& AVoucherNO, RecPUR_INHZ& ARecPUR_INHZ);
    // --- quotation (9), sales order (8), sales delivery (7)
    bool SaveQUOTATION(const AQUOTATION& AAQUOTATION, bool bFailIfExists, QString& ErrorMessage);
    bool GetAQUOTATION(const QString& AVoucherNO, AQUOTATION& AAQUOTATION);
    bool GetAQUOTATION(quint32 RecordNO, AQUOTATION& AAQUOTATION);
    bool SaveXSDHD(const AXSDHD& AAXSDHD, bool bFailIfExists, QString& ErrorMessage);
    bool GetAXSDHD(const QString& AVoucherNO, AXSDHD& AAXSDHD);
    bool GetAXSDHD(quint32 RecordNO, AXSDHD& AAXSDHD);
    bool GetAXSDHD(const QString& AVoucherNO, RecORDERHZ& ARecORDERHZ);
    bool SaveXSCKD(const AXSCKD& AAXSCKD, bool bFailIfExists, QString& ErrorMessage, bool bTransactionOutSide);
    bool GetAXSCKD(const QString& AVoucherNO, AXSCKD& AAXSCKD);
    bool GetAXSCKD(quint32 RecordNO, AXSCKD& AAXSCKD);
    bool GetAXSCKD(const QString& AVoucherNO, RecXSDHZ& ARecXSDHZ);

    // --- posting of the kinds that move no stock: a stamp with the operator and business time
    bool KeepingAccount_QUOTATION(const QString& AVoucherNO, QString& ErrorMessage);
    bool KeepingAccount_CGSQD(const QString& AVoucherNO, QString& ErrorMessage);
    bool UnKeepingAccount_CGSQD(const QString& AVoucherNO, QString& ErrorMessage);

    // --- the source line of a drawn line (see InOutRemain.h)
    bool GetInOutRemainQuantity(TVoucherType AVoucherType, const QString& AVoucherNO, int ANO,
                                const QString& APartNumber, RecInOutRemain& ARemain, QString& ErrorMessage) {
        return ::GetInOutRemainQuantity(m_dm, AVoucherType, AVoucherNO, ANO, APartNumber, ARemain, ErrorMessage);
    }

private:
    TDM& m_dm;
    QString m_notice;
    TStorageLookups m_lookups;
};
