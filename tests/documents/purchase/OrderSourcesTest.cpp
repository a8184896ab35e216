// The purchase order's lines from elsewhere and its split, through the buttons: a posted
// requisition taken over and the order split into one order per supplier (requisition, order,
// split, posting, receipts drawing the order), the take-over's quantities, refused splits that
// store nothing, and lines from the bills of materials of a sales order in the order and in the
// requisition.

#include "OrderFixture.h"

#include "datamodule/DMCategory.h"
#include "datamodule/storage/TDMStorage.h"
#include "documents/framework/TFrmBomSplit.h"
#include "documents/framework/VoucherGLForms.h"
#include "foundation/common/LangFormat.h"
#include "foundation/language/ProgramFolder.h"
#include "masterdata/TBOMTreeWidget.h"
#include "posting/FifoLayers.h"
#include "posting/Posting.h"
#include "posting/forms/WindowPostingContext.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <thread>

namespace purchasetest {
namespace order_sources_test {
namespace {

class Sources : public OrderAndRequisition {
protected:
    void SetUp() override {
        OrderAndRequisition::SetUp();
        // G1: 0.13, 10, S1, taken out by lots (pick mode 1); G2: 0.13, 20, S2. Each goods item
        // has its one supplier, and an order holds the goods of its own supplier only.
        db.exec("update wz set PickMode=1 where PartNumber='G1'");
        db.exec("update wz set TaxRate=0.13,UnitPrice=20 where PartNumber='G2'");
        DM->LoadWz(true);
        itemssuppliers = 0;
        bsamevendor = true;
        BOMPurQty = 0;
        ProductPurQty = 0;
        FOpener = O::OpenSplitLog();
        O::OpenSplitLog() = [this](const QString& AFile) { opened << AFile; };
    }
    void TearDown() override {
        O::OpenSplitLog() = FOpener;
        VoucherPickerCreated() = nullptr;
        BOMPurQty = 0;
        ProductPurQty = 0;
        OrderAndRequisition::TearDown();
    }

    // A posted requisition of E1 with the lines (part, quantity), its memo and first spare text.
    void PostedRequisition(const QString& no, const QList<QPair<QString, double>>& lines, const QString& memo = "",
                           const QString& usedate = "NULL") {
        db.exec(QString("insert into prhz (VoucherNO,PRDate,OperatDate,Operator,Applicant,Memo,Reserved0,"
                        "KeepingAccountDate,KAName,usedate) values (\"%1\",'2024-06-01','2024-06-01','Administrator',"
                        "'E1','%2','spare','2024-06-02 08:00:00','Administrator',%3)")
                    .arg(QString(no).replace('\\', "\\\\").replace('"', "\\\""), memo, usedate));
        for (int i = 0; i < lines.size(); ++i)
            db.exec(QString("insert into pr (VoucherNO,NO,PartNumber,Quantity) values (\"%1\",%2,'%3',%4)")
                        .arg(QString(no).replace('\\', "\\\\").replace('"', "\\\""))
                        .arg(i + 1)
                        .arg(lines[i].first)
                        .arg(lines[i].second));
    }
    // Takes the requisition over through the button (the picker's state changed first when
    // asked), answering the boxes; the texts shown.
    QStringList TakeOver(const QString& no, int state = -1, std::vector<QMessageBox::StandardButton> answers = {}) {
        const auto boxes = AnswerBoxes(std::move(answers));
        QStringList listed;
        pickerState = Draw(listed, o->btnUsePR, {no}, state).first;
        lastListed = listed;
        QStringList shown;
        for (const TShownBox& b : boxes->Shown) shown << b.Text;
        lastBoxes = boxes->Shown;
        return shown;
    }
    // The grid's lines "No|part|quantity|net amount|tax|amount", empty rows left out.
    QStringList OrderLines() const {
        QStringList lines;
        for (int r = g->FixedRows(); r < g->RowCount(); ++r)
            if (!g->Cells(pocol::PartNumber, r).isEmpty())
                lines << Cells(r, {pocol::NO, pocol::PartNumber, pocol::Quantity, pocol::NoTaxAmount, pocol::Tax,
                                   pocol::ActualAmount});
        return lines;
    }
    QStringList Split() {
        const auto boxes = AnswerBoxes({QMessageBox::Ok});
        Click(o->btnVendorSplit);
        QStringList shown;
        for (const TShownBox& b : boxes->Shown) shown << b.Text;
        return shown;
    }
    // The stored orders "number|supplier|quantity|net|tax|amount|discount", by number.
    QString StoredOrders() {
        return Value("select group_concat(concat_ws('|',VoucherNO,SupplierNo,round(TotalQuantity,2),"
                     "round(NoTaxTotalAmount,2),round(TotalTax,2),round(TotalAmount,2),round(TotalDA,2)) "
                     "order by VoucherNO separator ';') from purchaseorderhz");
    }
    QString StoredLines() {
        return Value("select group_concat(concat_ws('|',VoucherNO,No,PartNumber,round(Quantity,2)) "
                     "order by VoucherNO,No separator ';') from purchaseorder");
    }
    // H1 becomes the goods of a third supplier, S3.
    void H1OfThirdSupplier() {
        db.exec("insert into gfdw (SupplierNO,CropName) values ('S3','Third')");
        db.exec("update wz set SupplierNO='S3' where PartNumber='H1'");
        DM->LoadWz(true);
    }
    // A second workstation's connection.
    std::unique_ptr<tarvik::mysql::TMyConnection> OtherConnection() const {
        auto c = std::make_unique<tarvik::mysql::TMyConnection>();
        c->Open(ServerParamsFor(db.name()));
        return c;
    }
    // The split while another workstation stores an order of the supplier under the number,
    // committed while the split waits on it: the split refuses, stores nothing, keeps the
    // whole order of ALines lines being entered and writes no log.
    void ExpectSplitRefusedWhileElsewhereStored(const QString& taken, const QString& supplier, int ALines) {
        auto other = OtherConnection();
        other->StartTransaction();
        other->ExecSQL("insert into purchaseorderhz (VoucherNO,SupplierNo,OperatDate) values ('" + taken + "','" +
                       supplier + "',now())");
        std::thread commit([&other] {
            QThread::msleep(700);  // the split now waits on the other's new row
            other->Commit();
        });
        const QString no = o->EdtDjbh->text();
        const QStringList shown = Split();
        commit.join();
        EXPECT_EQ(shown, QStringList{GetLangString("VoucherAlreadyExist")});
        EXPECT_EQ(StoredOrders(), taken + "|" + supplier + "|0.00|0.00|0.00|0.00|0.00");
        EXPECT_EQ(Value("select count(*) from purchaseorder"), "0");
        EXPECT_EQ(OrderLines().size(), ALines);
        EXPECT_EQ(o->EdtDjbh->text(), no);
        EXPECT_EQ(o->nowStatus, TEditStatus::desAdd);
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_FALSE(DM->Connection().InTransaction());
    }

    QStringList opened;
    int pickerState = -1;
    QStringList lastListed;
    std::vector<TShownBox> lastBoxes;
    std::function<void(const QString&)> FOpener;
};

// --- the purchase chain ---------------------------------------------------------------------

TEST_F(Sources, ARequisitionBecomesOneOrderPerSupplierAndBothArePosted) {
    NewPR();
    EnterPRPart(1, "G1");
    Retype(g, prcol::Quantity, 1, "10");
    EnterPRPart(2, "G1");
    Retype(g, prcol::Quantity, 2, "5");
    EnterPRPart(3, "G2");
    Retype(g, prcol::Quantity, 3, "4");
    p->EdtBZ->setPlainText("for the new line");
    p->edtReserved[2]->setText("third");
    ASSERT_EQ(SavePR(), QStringList());
    const QString r = p->EdtDjbh->text();
    {
        const auto boxes = AnswerBoxes({QMessageBox::Yes, QMessageBox::Ok});
        Click(p->btnKeepAccount);
    }
    ASSERT_EQ(Value("select KeepingAccountDate is not null from prhz"), "1");
    p->Discard();
    p = nullptr;

    NewOrder();
    o->EdtBZ->setPlainText("order memo");
    o->edtReserved[0]->setText("order spare");
    EXPECT_EQ(TakeOver(r), QStringList());
    EXPECT_EQ(pickerState, 3);
    EXPECT_EQ(lastListed, QStringList{r});
    EXPECT_EQ(OrderLines(), (QStringList{"1|G1|15.00|150.00|19.50|169.50", "2|G2|4.00|80.00|10.40|90.40"}));
    EXPECT_EQ(g->RowCount(), 4) << "one empty row at the end";
    EXPECT_EQ(o->EdtBZ->toPlainText(), "for the new line");
    EXPECT_EQ(o->edtReserved[0]->text(), "");
    EXPECT_EQ(o->edtReserved[2]->text(), "third");
    EXPECT_EQ(o->sgTotal->Cells(pocol::ActualAmount, 0), "259.90");
    EXPECT_EQ(Value("select usedate is not null from prhz"), "1");

    const QString no = o->EdtDjbh->text();
    const QStringList refused = SaveOrder();
    ASSERT_EQ(refused.size(), 1);
    EXPECT_TRUE(refused[0].contains("G2") && refused[0].contains("S2")) << refused[0].toStdString();
    EXPECT_EQ(Value("select count(*) from purchaseorderhz"), "0");

    EXPECT_EQ(Split(), QStringList());
    const QString second = TDM::GetNewSN(no);
    EXPECT_EQ(StoredOrders(), no + "|S1|15.00|150.00|19.50|169.50|0.00;" + second + "|S2|4.00|80.00|10.40|90.40|0.00");
    EXPECT_EQ(StoredLines(), no + "|1|G1|15.00;" + second + "|1|G2|4.00");
    EXPECT_EQ(o->nowStatus, TEditStatus::desBrow);
    EXPECT_EQ(o->EdtDjbh->text(), no);
    EXPECT_EQ(OrderLines(), QStringList{"1|G1|15.00|150.00|19.50|169.50"}) << "the first supplier's order shown";
    EXPECT_EQ(o->Records.cgdhd.OldVoucherNO, no);

    // The log, opened with the desktop.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(QRegularExpression("^" + QRegularExpression::escape(GetExePath()) + "log/VendorSplit\\d{14}\\.txt$")
                    .match(opened[0])
                    .hasMatch())
        << opened[0].toStdString();
    QFile log(opened[0]);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(log.readAll()),
              FormatLangText(GetLangString("vendorsplit"), {no}) + "\r\n" + GetLangString("vendorsplit1") + "\r\n" + no +
                  "   S1\r\n" + second + "   S2\r\n");

    // Both posted.
    {
        const auto boxes = AnswerBoxes({QMessageBox::Yes, QMessageBox::Ok});
        Click(o->btnKeepAccount);
    }
    {
        TWindowPostingContext context(DM->Connection(), o);
        TPosting posting(context.Context());
        QString error;
        EXPECT_TRUE(posting.KeepingAccount_CGDHD(second, error)) << error.toStdString();
    }
    EXPECT_EQ(Value("select group_concat(KeepingAccountDate is not null) from purchaseorderhz"), "1,1");

    o->Discard();
    o = nullptr;

    // A receipt of S1 draws the first order's open line through 引用采购订单 (the picker lists
    // S1's order only) and receives 10 of it; saved and posted, the order line and head keep
    // what is still to come, the month, the cost layer and the lot hold the receipt.
    const QString receiptLine = QString("%1|1|G1|%2|%3|%4|%5");
    NewReceipt();
    QStringList listed;
    Draw(listed, f->btnMorePO, {no});
    EXPECT_EQ(listed, QStringList{no});
    EXPECT_EQ(Cells(1, {pincol::PO, pincol::PO_NO, pincol::PartNumber, pincol::Quantity, pincol::NoTaxAmount,
                        pincol::Tax, pincol::ActualAmount}),
              receiptLine.arg(no, "15.00", "150.00", "19.50", "169.50"));
    Retype(g, pincol::Quantity, 1, "10");
    EXPECT_EQ(Cells(1, {pincol::Quantity, pincol::NoTaxAmount, pincol::Tax, pincol::ActualAmount}),
              "10.00|100.00|13.00|113.00");
    ASSERT_EQ(Save(), QStringList());
    const QString in1 = f->EdtDjbh->text();
    Post();
    ASSERT_EQ(Value("select KeepingAccountDate is not null from pur_inhz where VoucherNO='" + in1 + "'"), "1");
    EXPECT_EQ(Value("select concat_ws('|',round(InQuantity,2),round(RemainingQuantity,2)) from purchaseorder "
                    "where VoucherNO='" + no + "'"),
              "10.00|5.00");
    EXPECT_EQ(Value("select concat_ws('|',round(TotalInQty,2),round(TotalRemainingQty,2)) from purchaseorderhz "
                    "where VoucherNO='" + no + "'"),
              "10.00|5.00");
    EXPECT_EQ(Value("select concat_ws('|',round(InStockingQuantity,2),round(InStockingAmount,2),round(FinalQuantity,2),"
                    "round(UnitPrice,2)) from `202406` where PartNumber='G1' and WarehouseCode='W1' and "
                    "PositionCode='P1'"),
              "10.00|100.00|10.00|10.00");
    DM->Connection().StartTransaction();
    const auto layer = posting::FindOpenLayer(DM->Connection(), "G1", "W1", "P1");
    DM->Connection().Rollback();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->TableName + "|" + layer->VoucherNo + "|" + QString::number(layer->NO), "pur_in|" + in1 + "|1");
    EXPECT_DOUBLE_EQ(layer->Free(), 10);
    EXPECT_DOUBLE_EQ(layer->UnitPrice, 10);
    EXPECT_EQ(Value("select concat(LotNO,'|',round(Quantity,2)) from kcmx where PartNumber='G1'"), in1 + "|10.00");

    // A second receipt draws what is left of the line.
    f->Discard();
    f = nullptr;
    NewReceipt();
    Draw(listed, f->btnMorePO, {no});
    EXPECT_EQ(Cells(1, {pincol::PO, pincol::PO_NO, pincol::PartNumber, pincol::Quantity, pincol::NoTaxAmount,
                        pincol::Tax, pincol::ActualAmount}),
              receiptLine.arg(no, "5.00", "50.00", "6.50", "56.50"));
}

// --- the take-over --------------------------------------------------------------------------

TEST_F(Sources, ARequisitionUsedBeforeIsListedOnlyUnderTheWiderFilterAndNoChangesNothing) {
    PostedRequisition("Q7", {{"G1", 3}}, "m", "'2024-06-10 09:00:00'");
    NewOrder();
    TakeOver("Q7", -1, {QMessageBox::Ok});
    EXPECT_FALSE(lastListed.contains("Q7")) << "not among the unused ones";
    EXPECT_EQ(OrderLines(), QStringList());

    EXPECT_EQ(TakeOver("Q7", 0, {QMessageBox::No}),
              QStringList{FormatLangText(GetLangString("askpruse"), {"Q7", "2024-06-10 09:00:00"})});
    ASSERT_EQ(lastBoxes.size(), 1u);
    EXPECT_EQ(lastBoxes[0].Default, QMessageBox::No);
    EXPECT_EQ(lastBoxes[0].Caption, GetLangString("MTInformation"));
    EXPECT_EQ(OrderLines(), QStringList());
    EXPECT_EQ(o->EdtBZ->toPlainText(), "");
    EXPECT_EQ(Value("select usedate from prhz"), "2024-06-10 09:00:00");

    EXPECT_EQ(TakeOver("Q7", 0, {QMessageBox::Yes}).size(), 1);
    EXPECT_EQ(OrderLines(), QStringList{"1|G1|3.00|30.00|3.90|33.90"});
    EXPECT_NE(Value("select usedate from prhz"), "2024-06-10 09:00:00");
}

// The quantity written into the new line is committed before the rows without a quantity go:
// the line keeps the amounts of its quantity, and they are stored.
TEST_F(Sources, ARowWithoutQuantityAboveGoesAndTheTakenLineKeepsItsAmounts) {
    PostedRequisition("Q1", {{"G1", 10}, {"G1", 5}});
    NewOrder();
    EnterOrderPart(1, "G3");
    Retype(g, pocol::Quantity, 1, "0");
    EXPECT_EQ(TakeOver("Q1"), QStringList());
    EXPECT_EQ(OrderLines(), QStringList{"1|G1|15.00|150.00|19.50|169.50"});
    EXPECT_EQ(g->RowCount(), 3);
    EXPECT_EQ(SaveOrder(), QStringList());
    EXPECT_EQ(Value("select concat_ws('|',round(Quantity,2),round(NoTaxAmount,2),round(Tax,2),round(ActualAmount,2)) "
                    "from purchaseorder"),
              "15.00|150.00|19.50|169.50");
    EXPECT_EQ(Value("select round(TotalAmount,2) from purchaseorderhz"), "169.50");
}

struct StockCase {
    const char* Name;
    int Mode;
    double Stock, LowerLimit;
    const char* Lines;
};
class TakeOverByStock : public Sources, public ::testing::WithParamInterface<StockCase> {};

// A new line gets the requested quantity less the stock on hand (and plus the lower limit);
// a line whose stock covers the request goes.
TEST_P(TakeOverByStock, NewLinesFollowBOMPurQty) {
    BOMPurQty = GetParam().Mode;
    db.exec(QString("insert into `202406` (WarehouseCode,PositionCode,PartNumber,FinalQuantity) values "
                    "('W1','P1','G1',%1)")
                .arg(GetParam().Stock));
    db.exec(QString("update wz set LowerLimit=%1 where PartNumber='G1'").arg(GetParam().LowerLimit));
    DM->LoadWz(true);
    PostedRequisition("Q1", {{"G1", 10}, {"G3", 2}});
    NewOrder();
    EXPECT_EQ(TakeOver("Q1"), QStringList());
    EXPECT_EQ(OrderLines().join(';'), QString::fromLatin1(GetParam().Lines));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, TakeOverByStock,
    ::testing::Values(StockCase{"Requested", 0, 20, 0, "1|G1|10.00|100.00|13.00|113.00;2|G3|2.00|4.00|0.24|4.24"},
                      StockCase{"CoveredByStock", 1, 20, 0, "1|G3|2.00|4.00|0.24|4.24"},
                      StockCase{"LessStock", 1, 4, 0, "1|G1|6.00|60.00|7.80|67.80;2|G3|2.00|4.00|0.24|4.24"},
                      StockCase{"PlusLowerLimit", 2, 20, 15, "1|G1|5.00|50.00|6.50|56.50;2|G3|2.00|4.00|0.24|4.24"}),
    [](const auto& info) { return std::string(info.param.Name); });

// The stock a request is reduced by is the stock of the warehouses the operator may read: the
// 20 in W2 he may not read leave the request of 10 less W1's 4.
TEST_F(Sources, TheRequestIsReducedByTheStockTheOperatorMayRead) {
    BOMPurQty = 1;
    db.exec("insert into `202406` (WarehouseCode,PositionCode,PartNumber,FinalQuantity) values ('W1','P1','G1',4),"
            "('W2','P2','G1',20)");
    db.exec(QString("insert into wr (ID,WarehouseCode,`read`,`write`) values (%1,'W1',1,1),(%1,'W2',0,0)")
                .arg(CurrentUser.ID));
    DM->LoadWarehouseRights();
    PostedRequisition("Q1", {{"G1", 10}});
    NewOrder();
    EXPECT_EQ(TakeOver("Q1"), QStringList());
    EXPECT_EQ(OrderLines(), QStringList{"1|G1|6.00|60.00|7.80|67.80"});
}

TEST_F(Sources, APartAlreadyInTheOrderKeepsItsPriceAndGrowsByTheRequest) {
    BOMPurQty = 1;  // merged quantities are never reduced by stock
    db.exec("insert into `202406` (WarehouseCode,PositionCode,PartNumber,FinalQuantity) values ('W1','P1','G1',50)");
    PostedRequisition("Q1", {{"G1", 5}});
    NewOrder();
    EnterOrderPart(1, "G1");
    Retype(g, pocol::NoTaxCostPrice, 1, "12");
    EXPECT_EQ(TakeOver("Q1"), QStringList());
    EXPECT_EQ(OrderLines(), QStringList{"1|G1|6.00|72.00|9.36|81.36"});
    EXPECT_EQ(g->Cells(pocol::NoTaxCostPrice, 1), "12.00");
}

// Requisition numbers are typed text: the stamp names only the requisition taken over (the
// number unescaped would make the condition true for every requisition).
TEST_F(Sources, ARequisitionNumberWithQuotesStampsOnlyItself) {
    const QString odd = "R1\"or\"\"=\"";
    PostedRequisition(odd, {{"G1", 2}});
    PostedRequisition("R2", {{"G1", 1}});
    NewOrder();
    EXPECT_EQ(TakeOver(odd), QStringList());
    EXPECT_EQ(OrderLines(), QStringList{"1|G1|2.00|20.00|2.60|22.60"});
    EXPECT_EQ(Value("select group_concat(concat(VoucherNO,'=',usedate is not null) order by VoucherNO) from prhz"),
              odd + "=1,R2=0");
}

// --- the split ------------------------------------------------------------------------------

TEST_F(Sources, OneSupplierIsStoredUnderTheCurrentNumberWithoutLog) {
    NewOrder();
    o->edtGfdw->setText("");
    EnterOrderPart(1, "G1");
    EnterOrderPart(2, "G3");
    const QString no = o->EdtDjbh->text();
    EXPECT_EQ(Split(), QStringList());
    EXPECT_EQ(StoredOrders(), no + "|S1|2.00|12.00|1.42|13.42|0.00");
    EXPECT_EQ(StoredLines(), no + "|1|G1|1.00;" + no + "|2|G3|1.00");
    EXPECT_EQ(o->edtGfdw->text(), "S1") << "the bare code";
    EXPECT_EQ(o->nowStatus, TEditStatus::desBrow);
    EXPECT_TRUE(opened.isEmpty());
}

// Lines of suppliers B, A, B, C (letter case aside): three orders, the current number with
// both B lines, then A, then C, each with its own totals.
TEST_F(Sources, SuppliersInTheOrderTheyAppearLetterCaseIgnored) {
    db.exec("update wz set SupplierNO='s2' where PartNumber='G3'");
    H1OfThirdSupplier();
    NewOrder();
    EnterOrderPart(1, "G2");
    EnterOrderPart(2, "G1");
    EnterOrderPart(3, "G3");
    EnterOrderPart(4, "H1");
    Retype(g, pocol::DA, 1, "2");
    const QString no = o->EdtDjbh->text();
    EXPECT_EQ(Split(), QStringList());
    const QString second = TDM::GetNewSN(no), third = TDM::GetNewSN(second);
    EXPECT_EQ(StoredLines(), no + "|1|G2|1.00;" + no + "|2|G3|1.00;" + second + "|1|G1|1.00;" + third + "|1|H1|1.00");
    EXPECT_EQ(Value("select group_concat(concat(VoucherNO,'|',SupplierNo,'|',round(TotalDA,2)) order by VoucherNO) "
                    "from purchaseorderhz"),
              no + "|S2|2.00," + second + "|S1|0.00," + third + "|S3|0.00");
    ASSERT_EQ(opened.size(), 1);
}

TEST_F(Sources, WithoutAutomaticNumbersTheSplitIsRefusedAndStoresNothing) {
    NewOrder();
    AutoVoucherFormats["CGDHD"].AutoVoucherNO = 0;
    o->EdtDjbh->setText("PO-1");
    EnterOrderPart(1, "G1");
    EnterOrderPart(2, "G2");
    EXPECT_EQ(Split(), QStringList{GetLangString("vendorsplitnonumber")});
    EXPECT_EQ(Value("select count(*) from purchaseorderhz"), "0");
    EXPECT_EQ(OrderLines().size(), 2);
    EXPECT_EQ(o->nowStatus, TEditStatus::desAdd);
    EXPECT_TRUE(opened.isEmpty());
}

// Another workstation stores the number the split draws for its second order while the split
// runs: the split stores nothing, and the whole order stays in the editor.
TEST_F(Sources, ANumberStoredMeanwhileElsewhereRefusesTheWholeSplit) {
    NewOrder();
    EnterOrderPart(1, "G1");
    EnterOrderPart(2, "G2");
    const QString no = o->EdtDjbh->text(), taken = TDM::GetNewSN(no);
    ExpectSplitRefusedWhileElsewhereStored(taken, "S2", 2);

    // Saved again as the operator would: one order of S1 needs the split, which now succeeds.
    EXPECT_EQ(Split(), QStringList());
    EXPECT_EQ(StoredLines(), no + "|1|G1|1.00;" + TDM::GetNewSN(taken) + "|1|G2|1.00");
}

// The numbers of all further orders are held before any of them is stored: another
// workstation storing the third order's number meanwhile refuses the whole split as well.
TEST_F(Sources, ALaterNumberStoredMeanwhileElsewhereRefusesTheWholeSplit) {
    H1OfThirdSupplier();
    NewOrder();
    EnterOrderPart(1, "G1");
    EnterOrderPart(2, "G2");
    EnterOrderPart(3, "H1");
    ExpectSplitRefusedWhileElsewhereStored(TDM::GetNewSN(TDM::GetNewSN(o->EdtDjbh->text())), "S3", 3);
}

// Numbered by the newest order, each further order's number follows the one stored just
// before it.
TEST_F(Sources, UnderTheNewestNumberRuleTheFurtherOrdersFollowOneAnother) {
    H1OfThirdSupplier();
    NewOrder();
    AutoVoucherFormats["CGDHD"].AutoVoucherNO = 2;
    o->EdtDjbh->setText("PO-0007");
    EnterOrderPart(1, "G1");
    EnterOrderPart(2, "G2");
    EnterOrderPart(3, "H1");
    EXPECT_EQ(Split(), QStringList());
    EXPECT_EQ(StoredLines(), "PO-0007|1|G1|1.00;PO-0008|1|G2|1.00;PO-0009|1|H1|1.00");
    ASSERT_EQ(opened.size(), 1);
}

// --- bills of materials of a sales order ---------------------------------------------------

class SalesOrderBOM : public Sources {
protected:
    void SetUp() override {
        Sources::SetUp();
        // P: A x 2 and B x 3; B: C x 4; L1 and L2 contain each other; N has no bill.
        db.exec("insert into wz (PartNumber,Name,Unit,UnitPrice,TaxRate,SupplierNO) values "
                "('P','Press','pcs',100,0.13,'S1'),('A','Arm','pcs',1,0.13,'S1'),('B','Base','pcs',2,0.13,'S1'),"
                "('C','Cap','pcs',1,0.13,'S1'),('N','Nib','pcs',1,0.13,'S1'),('L1','Loop one','pcs',1,0.13,'S1'),"
                "('L2','Loop two','pcs',1,0.13,'S1'),('Q','Quill','pcs',1,0.13,'S1')");
        db.exec("insert into bom (NO,PartNumber,PartNumberList,Quantity) values (1,'P','A',2),(2,'P','B',3),"
                "(1,'B','C',4),(1,'L1','L2',1),(1,'L2','L1',1),(1,'Q','A',1)");
        DM->LoadWz(true);
        LoadBomCache(*DM, true);
    }
    // A sales order stored with the lines (part, quantity) and posted.
    void PostedSalesOrder(const QString& no, const QList<QPair<QString, double>>& lines) {
        const QString quoted = QString(no).replace('\\', "\\\\").replace('"', "\\\"");
        db.exec(QString("insert into orderhz (VoucherNO,OrderDate,OperatDate,Operator) values "
                        "(\"%1\",'2024-06-01','2024-06-01','Administrator')")
                    .arg(quoted));
        for (int i = 0; i < lines.size(); ++i)
            db.exec(QString("insert into `order` (VoucherNO,NO,PartNumber,Quantity) values (\"%1\",%2,'%3',%4)")
                        .arg(quoted)
                        .arg(i + 1)
                        .arg(lines[i].first)
                        .arg(lines[i].second));
        TWindowPostingContext context(DM->Connection());
        TPosting posting(context.Context());
        QString error;
        ASSERT_TRUE(posting.KeepingAccount_XSDHD(no, error)) << error.toStdString();
    }
    QStringList FromSalesOrder(QToolButton* button, const QString& no, int state = -1,
                               std::vector<QMessageBox::StandardButton> answers = {}) {
        const auto boxes = AnswerBoxes(std::move(answers));
        QStringList listed;
        pickerState = Draw(listed, button, {no}, state).first;
        lastListed = listed;
        QStringList shown;
        for (const TShownBox& b : boxes->Shown) shown << b.Text;
        return shown;
    }
    // The rows "No|part|quantity", every row.
    QStringList Rows(int partCol, int qtyCol) const {
        QStringList rows;
        for (int r = g->FixedRows(); r < g->RowCount(); ++r)
            rows << g->Cells(0, r) + "|" + g->Cells(partCol, r) + "|" + g->Cells(qtyCol, r);
        return rows;
    }
};

TEST_F(SalesOrderBOM, TheOrderGetsTheDirectComponentsAndStampsTheSalesOrder) {
    PostedSalesOrder("SO1", {{"P", 5}, {"N", 5}});
    NewOrder();
    EnterOrderPart(1, "G3");  // no quantity: it goes at the end
    Retype(g, pocol::Quantity, 1, "0");
    EXPECT_EQ(FromSalesOrder(o->btnBOMSO, "SO1"), QStringList());
    EXPECT_EQ(pickerState, 5);
    EXPECT_EQ(Rows(pocol::PartNumber, pocol::Quantity), (QStringList{"1|A|10.00", "2|B|15.00", "3|N|5.00", "4||"}));
    EXPECT_EQ(Cells(2, {pocol::NoTaxAmount, pocol::ActualAmount}), "30.00|33.90") << "amounts of the quantity";
    EXPECT_EQ(Value("select pousedate is not null from orderhz"), "1");

    // Again: used before, asked (No the default); No changes nothing.
    EXPECT_EQ(FromSalesOrder(o->btnBOMSO, "SO1", 0, {QMessageBox::No}).size(), 1);
    EXPECT_EQ(Rows(pocol::PartNumber, pocol::Quantity).size(), 4);
}

TEST_F(SalesOrderBOM, AskedAgainForASalesOrderUsedBefore) {
    PostedSalesOrder("SO1", {{"N", 5}});
    db.exec("update orderhz set pousedate='2024-06-11 10:00:00'");
    NewOrder();
    const auto boxes = AnswerBoxes({QMessageBox::No});
    QStringList listed;
    Draw(listed, o->btnBOMSO, {"SO1"}, 0);
    ASSERT_EQ(boxes->Shown.size(), 1u);
    EXPECT_EQ(boxes->Shown[0].Text, FormatLangText(GetLangString("asksouse"), {"SO1", "2024-06-11 10:00:00"}));
    EXPECT_EQ(boxes->Shown[0].Default, QMessageBox::No);
    EXPECT_EQ(Rows(pocol::PartNumber, pocol::Quantity), QStringList{"1||"});
}

// A source whose existence or earlier use cannot be read (its table or column renamed on the
// server once it is picked) is not drawn: no lines, no stamp, no question skipped; the refusal
// says why.
TEST_F(SalesOrderBOM, ASourceThatCannotBeCheckedIsNotDrawn) {
    PostedRequisition("Q7", {{"G1", 3}}, "m", "'2024-06-10 09:00:00'");
    PostedSalesOrder("SO1", {{"N", 5}});
    db.exec("update orderhz set pousedate='2024-06-11 10:00:00'");
    NewOrder();
    const QString refusal = GetLangString("CheckReadFailed").section("%s", 0, 0);
    ASSERT_FALSE(refusal.isEmpty());
    const struct {
        const char* Name;
        QToolButton* Button;
        const char* No;
        const char* Break;
        const char* Mend;
        const char* Named;  // in the server's error
    } cases[] = {
        {"requisition exists", o->btnUsePR, "Q7", "rename table prhz to prhz_kept", "rename table prhz_kept to prhz",
         ".prhz'"},
        {"requisition used", o->btnUsePR, "Q7", "alter table prhz rename column usedate to usedate_kept",
         "alter table prhz rename column usedate_kept to usedate", "usedate"},
        {"sales order exists", o->btnBOMSO, "SO1", "rename table orderhz to orderhz_kept",
         "rename table orderhz_kept to orderhz", ".orderhz'"},
        {"sales order used", o->btnBOMSO, "SO1", "alter table orderhz rename column pousedate to pousedate_kept",
         "alter table orderhz rename column pousedate_kept to pousedate", "pousedate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto boxes = AnswerBoxes({QMessageBox::Yes});  // a question asked would be answered Yes
        QStringList listed;
        Draw(listed, c.Button, {c.No}, 0, [&] { db.exec(c.Break); });
        db.exec(c.Mend);
        EXPECT_TRUE(listed.contains(c.No));
        ASSERT_EQ(boxes->Shown.size(), 1u);
        EXPECT_TRUE(boxes->Shown[0].Text.startsWith(refusal)) << boxes->Shown[0].Text.toStdString();
        EXPECT_TRUE(boxes->Shown[0].Text.contains(c.Named)) << boxes->Shown[0].Text.toStdString();
        EXPECT_EQ(OrderLines(), QStringList()) << "nothing drawn";
        EXPECT_EQ(db.scalar("select usedate from prhz").value_or("NULL"), "2024-06-10 09:00:00") << "nothing stamped";
        EXPECT_EQ(db.scalar("select pousedate from orderhz").value_or("NULL"), "2024-06-11 10:00:00");
    }
}

TEST_F(SalesOrderBOM, TheRequisitionGetsTheSameRowsAndAsksAndStampsNothing) {
    PostedSalesOrder("SO1", {{"P", 5}, {"N", 5}});
    db.exec("update orderhz set pousedate='2024-06-11 10:00:00'");
    NewPR();
    EXPECT_EQ(FromSalesOrder(p->btnBOMSO, "SO1"), QStringList());
    EXPECT_EQ(pickerState, 3);
    EXPECT_EQ(Rows(prcol::PartNumber, prcol::Quantity), (QStringList{"1|A|10.00", "2|B|15.00", "3|N|5.00", "4||"}));
    EXPECT_EQ(Value("select pousedate from orderhz"), "2024-06-11 10:00:00");
}

// A component of two sold items is summed; a part held in two rows grows in the first in the
// order and in the last in the requisition.
TEST_F(SalesOrderBOM, SharedComponentsAreSummedIntoTheFirstOrLastRow) {
    PostedSalesOrder("SO1", {{"P", 1}, {"Q", 3}});
    NewOrder();
    EnterOrderPart(1, "A");
    EnterOrderPart(2, "A");
    EXPECT_EQ(FromSalesOrder(o->btnBOMSO, "SO1"), QStringList());
    EXPECT_EQ(Rows(pocol::PartNumber, pocol::Quantity), (QStringList{"1|A|6.00", "2|A|1.00", "3|B|3.00", "4||"}));
    o->Discard();
    o = nullptr;

    db.exec("update orderhz set pousedate=null");
    NewPR();
    EnterPRPart(1, "A");
    EnterPRPart(2, "A");
    EXPECT_EQ(FromSalesOrder(p->btnBOMSO, "SO1"), QStringList());
    EXPECT_EQ(Rows(prcol::PartNumber, prcol::Quantity), (QStringList{"1|A|1.00", "2|A|6.00", "3|B|3.00", "4||"}));
}

TEST_F(SalesOrderBOM, ALoopIsReportedAndThePartialTreeUsed) {
    PostedSalesOrder("SO1", {{"L1", 2}});
    NewPR();
    const QStringList shown = FromSalesOrder(p->btnBOMSO, "SO1", -1, {QMessageBox::Ok});
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains("L1") || shown[0].contains("L2")) << shown[0].toStdString();
    EXPECT_EQ(Rows(prcol::PartNumber, prcol::Quantity), (QStringList{"1|L2|2.00", "2||"}));
}

// Sales-order numbers are typed text: the stamp names only the order used.
TEST_F(SalesOrderBOM, ASalesOrderNumberWithQuoteAndBackslashStampsOnlyItself) {
    const QString odd = "S\"1\\";
    PostedSalesOrder(odd, {{"N", 2}});
    PostedSalesOrder("S2", {{"N", 1}});
    NewOrder();
    EXPECT_EQ(FromSalesOrder(o->btnBOMSO, odd), QStringList());
    EXPECT_EQ(Rows(pocol::PartNumber, pocol::Quantity), (QStringList{"1|N|2.00", "2||"}));
    EXPECT_EQ(Value("select group_concat(concat(VoucherNO,'=',pousedate is not null) order by VoucherNO) from orderhz"),
              odd + "=1,S2=0");
}

// The order's own explosion with BOMPurQty 1: the cancelled dialog still drops the rows
// without a positive quantity.
TEST_F(SalesOrderBOM, TheOrdersOwnExplosionCancelledStillDropsRowsWithoutQuantity) {
    BOMPurQty = 1;
    NewOrder();
    EnterOrderPart(1, "G1");
    Retype(g, pocol::Quantity, 1, "0");
    EnterOrderPart(2, "G3");
    WhenModal<TFrmBomSplit>([](TFrmBomSplit* d) { QTest::mouseClick(d->BitBtn2, Qt::LeftButton); }, QString());
    Click(o->btnBOMSplit);
    EXPECT_EQ(Rows(pocol::PartNumber, pocol::Quantity), (QStringList{"1|G3|1.00", "2||"}));

    // Taken with OK: a component the stock covers is dropped, the other gets its need.
    db.exec("insert into `202406` (WarehouseCode,PositionCode,PartNumber,FinalQuantity) values ('W1','P1','A',50)");
    WhenModal<TFrmBomSplit>([](TFrmBomSplit* d) {
        QTest::keyClicks(d->EdtPartNumber, "P");
        d->EdtQuantity->setFocus();
        d->EdtQuantity->selectAll();
        QTest::keyClicks(d->EdtQuantity, "2");
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    }, QString());
    Click(o->btnBOMSplit);
    EXPECT_EQ(Rows(pocol::PartNumber, pocol::Quantity), (QStringList{"1|G3|1.00", "2|B|6.00", "3||"}));
}

} // namespace

} // namespace order_sources_test
} // namespace purchasetest
