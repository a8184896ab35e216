// The readers of the issuing kinds return, per line, the lots that posting drew for it.

#include "tests/datamodule/storage/KindCases.h"
#include "tests/datamodule/storage/StorageTestSupport.h"

#include <functional>

namespace reader_lots_test {

using namespace storagetest;

namespace {

// One line's lots as "lot/production day/quantity" texts.
std::vector<std::string> LotTexts(const TRecBatchs& batchs) {
    std::vector<std::string> texts;
    // Cuts the production day to its first ten characters, year to day. A lot without a date
    // leaves that part empty, so 1.5 of L-B reads "L-B//1.5".
    for (const TRecBatch& b : batchs)
        texts.push_back(QString("%1/%2/%3").arg(b.LotNO, b.ProductionDate.left(10)).arg(b.Quantity).toStdString());
    return texts;
}

template <class Doc, class Line>
std::function<std::vector<std::vector<std::string>>(TDMStorage&)> LinesLots(
    bool (TDMStorage::*read)(const QString&, Doc&), std::vector<Line> Doc::*lines) {
    // Holds the reader and the lines as member pointers, so one body serves three document types.
    // The number is fixed: the document must have been saved as I-1.
    return [=](TDMStorage& st) {
        Doc d;
        std::vector<std::vector<std::string>> lots;
        // A failed read gives an empty list, which cannot equal the two expected lines, so the
        // test fails without a separate check.
        if (!(st.*read)("I-1", d))
            return lots;
        // Adds an entry for a line without lots too, so the position in the result stays the
        // position of the line.
        for (const Line& l : d.*lines)
            lots.push_back(LotTexts(l.Batchs));
        return lots;
    };
}

TEST_F(StorageTest, IssueReadersReturnTheLotsPostingDrewForEachLine) {
    const struct {
        TVoucherType Type;
        const char* VoucherName;  // the name posting records the withdrawal under
        std::function<std::vector<std::vector<std::string>>(TDMStorage&)> Read;
    } kinds[] = {
        {vtCKD, "Out", LinesLots(&TDMStorage::GetACKD, &ACKD::CKDS)},
        {vtDHD, "Move", LinesLots(&TDMStorage::GetADHD, &ADHD::DHDS)},
        {vtXSCKD, "Sale", LinesLots(&TDMStorage::GetAXSCKD, &AXSCKD::XSDS)},
    };
    // Two stock records for the trace rows to point at by id. L-B has no production date, which
    // covers the empty day in the text.
    db.exec("INSERT INTO kcmx (id,LotNo,ProductionDate,PartNumber,WarehouseCode,PositionCode,Quantity) VALUES "
            "(1,'L-A','2024-01-02','P1','01','001',0),(2,'L-B',NULL,'P1','01','001',3)");
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.VoucherName);
        // Finds the saving function of the kind by its type. If none matched, nothing would be
        // stored and the comparison below would fail.
        for (const TKindCase& k : KindCases()) {
            QString error;
            if (k.Type == kind.Type) {
                ASSERT_TRUE(k.Save(*st, "I-1", "", true, "m", "", error)) << error.toStdString();
            }
        }
        // The trace is emptied on each round because all three kinds use the number I-1. The rows
        // cover a plain draw, two draws of 0.25 from one lot for the same line, and a row of 7
        // under another voucher name that must not be counted.
        db.exec(QString("DELETE FROM batchtrace; INSERT INTO batchtrace (OutVoucherNO,NO,ID,Quantity,VoucherName) "
                        "VALUES ('I-1',1,1,1,'%1'),('I-1',2,2,1.5,'%1'),('I-1',2,1,0.25,'%1'),('I-1',2,1,0.25,'%1'),"
                        "('I-1',1,2,7,'Other')")
                    .arg(kind.VoucherName));
        const std::vector<std::vector<std::string>> expected = {{"L-A/2024-01-02/1"},
                                                                {"L-A/2024-01-02/0.5", "L-B//1.5"}};
        EXPECT_EQ(kind.Read(*st), expected);
    }
}

} // namespace

namespace {

TEST_F(StorageTest, ALineWhoseGoodsWereRemovedReadsWithoutGoodsFieldsAndSizes) {
    db.exec("INSERT INTO wz (PartNumber,Name,Unit,CSize,GrossWeight) VALUES ('PX','旧货','件',3,1.5)");
    ARKD d = SampleRKD("G-1", "m", "");
    d.RKDS[1].PartNumber = "PX";
    QString error;
    ASSERT_TRUE(st->SaveRKD(d, true, error, false)) << error.toStdString();
    // The stock-in line refers to PX, so the goods row can be deleted only with foreign key checks
    // off.
    db.exec("SET FOREIGN_KEY_CHECKS=0; DELETE FROM wz WHERE PartNumber='PX'");
    ARKD back;
    ASSERT_TRUE(st->GetARKD("G-1", back));
    ASSERT_EQ(back.RKDS.size(), 2u);
    const RecRKD& gone = back.RKDS[1];
    // This reader keeps the line with its own part number and quantity, whereas the transfer
    // reader leaves such a line out.
    EXPECT_EQ(gone.PartNumber, "PX");
    EXPECT_EQ(gone.Quantity, 2);
    EXPECT_EQ((gone.Name + gone.sUnit + gone.QtyDesc).toStdString(), "");
    EXPECT_EQ(gone.TCSize + gone.TGrossWeight, 0);
    EXPECT_EQ(back.RKDHZ.TotalCSize, 2);  // line 1 alone: P1 of size 2, quantity 1
}

} // namespace

namespace {

// Lots, goods and the quantity text come with a fixed number of statements per document,
// so a long issue reads as fast per line as a short one.
TEST_F(StorageTest, ReadingAnIssueTakesAsManyStatementsForManyLinesAsForTwo) {
    QString error;
    ASSERT_TRUE(st->SaveCKD(SampleCKD("S-2", "m", ""), true, error, false)) << error.toStdString();
    ACKD many = SampleCKD("S-8", "m", "");
    // Adds copies of the first line as numbers 3 to 8 to the sample's two, making eight. Each copy
    // needs its own number.
    for (int no = 3; no <= 8; ++no) {
        many.CKDS.push_back(many.CKDS[0]);
        many.CKDS.back().No = no;
    }
    ASSERT_TRUE(st->SaveCKD(many, true, error, false)) << error.toStdString();
    ACKD back;
    ASSERT_TRUE(st->GetACKD("S-2", back));  // loads the units of measure once
    // Measures a read as the difference of the connection's statement counter. It uses EXPECT_TRUE
    // because ASSERT_TRUE cannot be used in a function that returns a value.
    const auto statementsToRead = [&](const QString& no) {
        const quint64 before = dm->dmglobal.StatementCount();
        EXPECT_TRUE(st->GetACKD(no, back));
        return dm->dmglobal.StatementCount() - before;
    };
    const quint64 forEight = statementsToRead("S-8");
    // Makes sure that all eight lines were really read; a reader that stopped early could also
    // show an equal number of statements.
    EXPECT_EQ(back.CKDS.size(), 8u);
    EXPECT_EQ(forEight, statementsToRead("S-2"));
}

} // namespace

} // namespace reader_lots_test
