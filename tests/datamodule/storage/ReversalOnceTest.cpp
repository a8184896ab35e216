// A document is reversed once: every stock writer refuses a second reversing document of the
// same document with "offsetexists", inside its transaction, also when two workstations store
// their reversals at the same moment.

#include "tests/datamodule/storage/KindCases.h"
#include "tests/datamodule/storage/StorageTestSupport.h"

#include "foundation/language/Language.h"

#include <QThread>
#include <thread>

namespace reversal_once_test {

using namespace storagetest;

namespace {

// Saves the sample of a kind under `no`, reversing `reversed` (none when empty).
using TReversalSave = std::function<bool(TDMStorage&, const QString& no, const QString& oldNo,
                                         const QString& reversed, QString& error)>;

struct ReversalCase {
    std::string Name;
    TReversalSave Save;
};

template <class Doc, class Hdr>
TReversalSave Saver(TSample<Doc> sample, Hdr Doc::*header,
                    bool (TDMStorage::*save)(const Doc&, bool, QString&)) {
    return [=](TDMStorage& st, const QString& no, const QString& oldNo, const QString& reversed, QString& error) {
        Doc doc = sample(no, "m", "");
        doc.OldVoucherNO = oldNo;
        (doc.*header).OffsetedVoucherNO = reversed;
        return (st.*save)(doc, oldNo.isEmpty(), error);
    };
}

template <class Doc, class Hdr>
TReversalSave SaverOutside(TSample<Doc> sample, Hdr Doc::*header,
                           bool (TDMStorage::*save)(const Doc&, bool, QString&, bool)) {
    return [=](TDMStorage& st, const QString& no, const QString& oldNo, const QString& reversed, QString& error) {
        Doc doc = sample(no, "m", "");
        doc.OldVoucherNO = oldNo;
        (doc.*header).OffsetedVoucherNO = reversed;
        return (st.*save)(doc, oldNo.isEmpty(), error, false);
    };
}

const std::vector<ReversalCase>& ReversalCases() {
    static const std::vector<ReversalCase> cases = {
        {"StockIn", SaverOutside(&SampleRKD, &ARKD::RKDHZ, &TDMStorage::SaveRKD)},
        {"StockOut", SaverOutside(&SampleCKD, &ACKD::CKDHZ, &TDMStorage::SaveCKD)},
        {"SalesDelivery", SaverOutside(&SampleXSCKD, &AXSCKD::XSDHZ, &TDMStorage::SaveXSCKD)},
        {"PurchaseReceipt", Saver(&SampleCGRKD, &ACGRKD::CGRKDHZ, &TDMStorage::SaveCGRKD)},
        {"Transfer", Saver(&SampleDHD, &ADHD::DHDHZ, &TDMStorage::SaveDHD)},
    };
    return cases;
}

class ReversalOnce : public StorageTest, public ::testing::WithParamInterface<ReversalCase> {};

TEST_P(ReversalOnce, ASecondReversalIsRefusedAndTheFirstStaysEditable) {
    const ReversalCase& c = GetParam();
    QString error;
    ASSERT_TRUE(c.Save(*st, "ORIG", "", "", error)) << error.toStdString();
    ASSERT_TRUE(c.Save(*st, "R1", "", "ORIG", error)) << error.toStdString();
    EXPECT_FALSE(c.Save(*st, "R2", "", "ORIG", error));
    EXPECT_EQ(error, GetLangString("offsetexists"));
    // The stored reversal itself may be saved again.
    EXPECT_TRUE(c.Save(*st, "R1", "R1", "ORIG", error)) << error.toStdString();
    // Another document is reversed as before.
    ASSERT_TRUE(c.Save(*st, "ORIG2", "", "", error)) << error.toStdString();
    EXPECT_TRUE(c.Save(*st, "R3", "", "ORIG2", error)) << error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReversalOnce, ::testing::ValuesIn(ReversalCases()),
                         [](const auto& info) { return info.param.Name; });

class ReversalRace : public StorageTest {};

// Workstation A stores its reversal inside a transaction it holds open; B's reversal of the
// same document waits on the reversed header and, once A commits, is refused.
TEST_F(ReversalRace, TwoWorkstationsReversingOneDocumentStoreOneReversal) {
    QString error;
    ASSERT_TRUE(st->SaveRKD(SampleRKD("ORIG", "m", ""), true, error, false)) << error.toStdString();
    auto dmB = std::make_unique<TDM>();
    ASSERT_TRUE(dmB->ConnectDB());
    dmB->LoadWarehouseRights();
    dmB->LoadDeptRights();
    TDMStorage stB(*dmB);
    GetLangString("offsetexists");
    dm->GetWriteableWarehouseList(false);
    dmB->GetWriteableWarehouseList(false);

    ARKD a = SampleRKD("RA", "workstation A", "");
    a.RKDHZ.OffsetedVoucherNO = "ORIG";
    ARKD b = SampleRKD("RB", "workstation B", "");
    b.RKDHZ.OffsetedVoucherNO = "ORIG";
    dm->dmglobal.StartTransaction();
    ASSERT_TRUE(st->SaveRKD(a, true, error, true)) << error.toStdString();
    bool okB = true;
    QString errorB;
    std::thread other([&] { okB = stB.SaveRKD(b, true, errorB, false); });
    QThread::msleep(500);  // B now waits on the reversed document's header row
    dm->dmglobal.Commit();
    other.join();
    EXPECT_FALSE(okB);
    EXPECT_EQ(errorB, GetLangString("offsetexists"));
    EXPECT_EQ(Scalar("select group_concat(VoucherNO) from rkdhz where OffsetedVoucherNO='ORIG'"), "RA");
    EXPECT_EQ(Scalar("select count(*) from rkd where VoucherNO='RB'"), "0");
}

} // namespace

} // namespace reversal_once_test
