// The sales delivery with a warehouse and position on each line, opened through the menu and
// the delivery list while the workstation keeps a place per line: its columns, lines in two
// places through the row check, save, post and reversal, the position list of the row's
// warehouse, automatic matching switched in its style strip, the place proposed for a line
// written by the program, the offer to reopen a delivery of several places in it, and its
// printed lines.

#include "DeliveryFixture.h"

#include "documents/framework/AmountWords.h"
#include "documents/framework/ReportFolder.h"
#include "documents/framework/VoucherGLForms.h"
#include "documents/framework/VoucherPrinting.h"
#include "documents/sales/SalesColumns.h"
#include "documents/sales/TFrmMultSale_multtaxrate.h"
#include "foundation/common/IniRoutines.h"
#include "foundation/controls/TImpGridInplaceEdit.h"
#include "foundation/controls/TPopupListbox.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/report/Report.h"
#include "tests/documents/framework/PdfOutput.h"
#include "tests/support/TempProgramDir.h"
#include "tests/support/WindowShot.h"

#include <QFile>
#include <QTemporaryDir>

namespace salestest {
namespace delivery_variant_test {
namespace {

using M = TFrmMultSale_multtaxrate;

// W2 has two positions, P2 (5 of G1 in stock) and P3.
class DeliveryVariant : public Delivery {
protected:
    void SetUp() override {
        Delivery::SetUp();
        PrepareVariant();
    }
    void PrepareVariant() {
        bmultwpinvoucher = true;
        FStylePanel = bShowUpdVoucherStylePanel;
        bShowUpdVoucherStylePanel = true;
        db.exec("insert into hw (WarehouseCode,PositionCode,PositionName,PriceMode) values ('W2','P3','Back',3)");
        db.exec("insert into `202406` (WarehouseCode,PositionCode,PartNumber,UnitPrice,FinalQuantity,FinalAmount) "
                "values ('W2','P2','G1',60,5,300)");
        DM->LoadPosition(true);
    }
    void TearDown() override {
        if (m) m->Discard();
        m = nullptr;
        d = nullptr;
        bShowUpdVoucherStylePanel = FStylePanel;
        Delivery::TearDown();
    }

    M* OpenVariant() { return OpenThroughMenu<M>("xsckd"); }
    // A new delivery for C3, no line placed yet.
    void NewVariant() {
        m = OpenVariant();
        ASSERT_NE(m, nullptr);
        d = m;
        g = m->sgVoucherDetail;
        Click(m->ToolBtnNew);
        ASSERT_EQ(m->nowStatus, TEditStatus::desAdd);
        m->edtCustomer->setText("C3 - Shop");
        m->edtCustomer->OnSetValue(m->edtCustomer);
    }
    void EnterPartAt(int row, const QString& part) {
        TypeInCell(g, m->Col(xsdcol::PartNumber), row, part);
        PressEnter(g);
        QApplication::processEvents();
    }
    // The items the cell's list offers when it drops down.
    QStringList ListOf(int col, int row) {
        g->MoveTo(col, row);
        g->setFocus();
        QApplication::processEvents();
        TImpGridInplaceEdit* e = g->InplaceEditor();
        if (!e || !e->isVisible()) return {"no editor"};
        QTest::keyClick(e, Qt::Key_Down, Qt::AltModifier);
        TPopupListbox* list = e->PickListBox();
        if (!list || !list->isVisible()) return {"no list"};
        QStringList items;
        for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
        QTest::keyClick(e, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(list->isVisible()) << "Escape closes the list";
        return items;
    }
    QString Place(int row) const { return g->Cells(1, row) + "|" + g->Cells(2, row); }
    QString QOH(int row) const { return g->Cells(m->Col(xsdcol::QOH), row); }
    static int Switch(const char* key) {
        return IniReadInteger(GetExePath() + "stock.ini", "switch", QString::fromLatin1(key), -1);
    }
    // The stored delivery S1 of C3: G1, 1 from W1/P1 and 2 from W2/P2.
    void StoreS1(const char* date = "2024-06-01 08:00:00") {
        db.exec(QString("insert into xsdhz (VoucherNO,CustomerNo,SaleDate,OperatDate,TotalQuantity,TotalAmount,"
                        "Operator) values ('S1','C3','%1','%1',3,375,'Administrator')")
                    .arg(date));
        db.exec("insert into xsd (VoucherNO,NO,PartNumber,TaxRate,Quantity,SalePrice,NoTaxSalePrice,DR,DA,"
                "NoTaxAmount,Tax,ActualAmount,WarehouseCode,PositionCode) values "
                "('S1',1,'G1',0,1,125,125,100,0,125,0,125,'W1','P1'),"
                "('S1',2,'G1',0,2,125,125,100,0,250,0,250,'W2','P2')");
    }

    M* m = nullptr;
    bool FStylePanel = false;
};

TEST_F(DeliveryVariant, TheMenuAndTheListOpenItWithFortyColumnsAndNoHeadPlace) {
    m = OpenVariant();
    ASSERT_NE(m, nullptr);
    g = m->sgVoucherDetail;
    EXPECT_STREQ(m->metaObject()->className(), "TFrmMultSale_multtaxrate");
    EXPECT_EQ(g->ColCount(), 40);
    EXPECT_EQ(m->edtKF, nullptr);
    EXPECT_EQ(m->edtHw, nullptr);
    EXPECT_EQ(m->findChild<QWidget*>("PanelKF"), nullptr);
    const QStringList titles = GetLangString("multxsdcolumn_multtaxrate").split(',');
    ASSERT_EQ(titles.size(), 40);
    const QStringList fields = GetLangString("multxsdcolumn_multtaxrate_").split(',');
    ASSERT_EQ(fields.size(), 40);
    for (int c = 0; c < 40; ++c) {
        EXPECT_EQ(g->Columns()->Items(c)->FieldName(), fields[c]) << c;
        EXPECT_EQ(QLatin1String(DeliveryColumns(true)[std::size_t(c)].Field), fields[c]) << c;
    }
    const struct {
        int Col;
        const char* Field;
    } placed[] = {{1, "WarehouseCode"}, {2, "PositionCode"}, {3, "PartNumber"}, {15, "Quantity"},
                  {26, "ActualAmount"}, {27, "QOH"},         {28, "SO"},         {39, "Additional5"}};
    for (const auto& p : placed) EXPECT_EQ(g->Columns()->Items(p.Col)->FieldName(), p.Field) << p.Col;
    EXPECT_EQ(g->Columns()->Items(1)->PickList(), (QStringList{"W1 - Main", "W2 - Cold"}));
    m->Discard();
    m = nullptr;
    QApplication::processEvents();

    // The delivery list's New opens the same editor.
    ClickMenuItem("crkgl", "xsckdgl");
    ASSERT_TRUE(WaitFor([] { return !EditorsOf<TFrmXsdgl>().isEmpty(); }, 10000));
    QApplication::processEvents();
    TFrmXsdgl* list = EditorsOf<TFrmXsdgl>().front();
    QTest::mouseClick(list->BtnNew, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([] { return !EditorsOf<M>().isEmpty(); }, 10000));
    m = EditorsOf<M>().front();
    EXPECT_EQ(m->nowStatus, TEditStatus::desAdd);
    EXPECT_EQ(m->sgVoucherDetail->ColCount(), 40);
    list->close();
}

// Two lines in two places: a line without a position stops the save by its row; saved, posted
// and reversed each line keeps its own place, and the reversal shows each line's own stock.
TEST_F(DeliveryVariant, EachLineKeepsItsPlaceThroughTheRowCheckSavePostAndReversal) {
    NewVariant();
    const QString no = m->EdtDjbh->text();
    EnterPartAt(1, "G1");
    EXPECT_EQ(Place(1), "|") << "no matching: no place";
    ChooseFromList(g, 1, 1, "W1 - Main");
    EXPECT_EQ(Place(1), "W1 - Main|P1 - Shelf") << "the warehouse's one position";
    Retype(g, m->Col(xsdcol::Quantity), 1, "2");
    EXPECT_EQ(g->Cells(m->Col(xsdcol::ActualAmount), 1), "250.00");
    EnterPartAt(2, "G1");
    ChooseFromList(g, 1, 2, "W2 - Cold");
    EXPECT_EQ(Place(2), "W2 - Cold|") << "two positions: none chosen";

    // The position list follows the row's warehouse.
    EXPECT_EQ(ListOf(2, 1), QStringList{"P1 - Shelf"});
    EXPECT_EQ(ListOf(2, 2), (QStringList{"P2 - Floor", "P3 - Back"}));

    EXPECT_EQ(SaveAnswering({}), QStringList{GetLangString("PositionNameEmpty") + " NO: 2"});
    EXPECT_EQ(m->nowStatus, TEditStatus::desAdd);
    EXPECT_EQ(Value("select count(*) from xsd"), "0");
    EXPECT_EQ(Value("select count(*) from xsdhz"), "0");
    g->SetCells(1, 1, " ");
    EXPECT_EQ(SaveAnswering({}), QStringList{GetLangString("WarehouseNameEmpty") + " NO: 1"})
        << "the first line without a place is named";
    // A warehouse typed without its name is stored as typed.
    g->SetCells(1, 1, "W1");

    ChooseFromList(g, 2, 2, "P2 - Floor");
    EXPECT_EQ(SaveAnswering({}), QStringList());
    ASSERT_EQ(m->nowStatus, TEditStatus::desBrow);
    const QString lines = "select NO,WarehouseCode,PositionCode,round(Quantity,2) from xsd where VoucherNO='%1' "
                          "order by NO";
    EXPECT_EQ(db.rows(lines.arg(no)), (QList<QStringList>{{"1", "W1", "P1", "2.00"}, {"2", "W2", "P2", "1.00"}}));

    PostDelivery();
    EXPECT_EQ(db.rows("select WarehouseCode,PositionCode,round(FinalQuantity,2) from `202406` where PartNumber='G1' "
                      "order by WarehouseCode"),
              (QList<QStringList>{{"W1", "P1", "10.00"}, {"W2", "P2", "4.00"}}));

    EXPECT_EQ(Reverse({}), QStringList());
    ASSERT_EQ(m->nowStatus, TEditStatus::desBrow);
    const QString red = m->EdtDjbh->text();
    ASSERT_NE(red, no);
    EXPECT_EQ(db.rows(lines.arg(red)), (QList<QStringList>{{"1", "W1", "P1", "-2.00"}, {"2", "W2", "P2", "-1.00"}}));
    EXPECT_EQ(QOH(1), "10.00") << "each line's stock at its own place";
    EXPECT_EQ(QOH(2), "4.00");
}

// The strip shows the matching box ticked from the switch; ticking it writes the switch and
// the next part entered is matched.
TEST_F(DeliveryVariant, TickingTheMatchingBoxWritesTheSwitchAndTheNextEntryMatches) {
    NewVariant();
    ASSERT_TRUE(m->CheckBoxAutoMatchWhse->isVisible());
    EXPECT_FALSE(m->CheckBoxAutoMatchWhse->isChecked());
    EnterPartAt(1, "G1");
    EXPECT_EQ(Place(1), "|");

    QTest::mouseClick(m->CheckBoxAutoMatchWhse, Qt::LeftButton);
    EXPECT_TRUE(bAutoMatchWhse);
    EXPECT_EQ(Switch("bAutoMatchWhse"), 1);
    EnterPartAt(2, "G1");
    EXPECT_EQ(Place(2), "W1 - Main|P1 - Shelf") << "the place with the most stock";
    EXPECT_EQ(QOH(2), "12.00");
    EXPECT_EQ(Place(1), "|") << "a line entered before stays as it is";

    QTest::mouseClick(m->CheckBoxAutoMatchWhse, Qt::LeftButton);
    EXPECT_FALSE(bAutoMatchWhse);
    EXPECT_EQ(Switch("bAutoMatchWhse"), 0);
}

// The goods picker's stock row gives the line its place as bare codes and its quantity, once;
// a line whose place is filled keeps it under matching and shows its stock there.
TEST_F(DeliveryVariant, APickedStockRowOrAFilledPlaceIsKeptByTheEntry) {
    NewVariant();
    PickedPartNumber = "G1";
    PickedWarehouseCode = "W2";
    PickedPositionCode = "P2";
    PickedQuantity = 3;
    EnterPartAt(1, "G1");
    EXPECT_EQ(Place(1), "W2|P2");
    EXPECT_EQ(g->Cells(m->Col(xsdcol::Quantity), 1), "3.00");
    EXPECT_EQ(QOH(1), "5.00");
    EXPECT_TRUE(PickedPartNumber.isEmpty()) << "taken once";

    bAutoMatchWhse = true;
    g->SetCells(1, 2, "W2 - Cold");
    g->SetCells(2, 2, "P2 - Floor");
    EnterPartAt(2, "G1");
    bAutoMatchWhse = false;
    EXPECT_EQ(Place(2), "W2 - Cold|P2 - Floor") << "not matched again";
    EXPECT_EQ(g->Cells(m->Col(xsdcol::Quantity), 2), "1.00");
    EXPECT_EQ(QOH(2), "5.00");
}

// A line the program writes into the grid gets the proposed place and its stock there; with
// matching off no place and the stock of all warehouses.
TEST_F(DeliveryVariant, ALineWrittenByTheProgramGetsTheProposedPlaceAndItsStock) {
    const struct {
        bool Match;
        const char* Place;
        const char* QOH;
    } cases[] = {{false, "|", "17.00"}, {true, "W1 - Main|P1 - Shelf", "12.00"}};
    NewVariant();
    int row = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Match);
        bAutoMatchWhse = c.Match;
        g->SetCells(1, row, "W2 - Cold");
        g->SetCells(m->Col(xsdcol::PartNumber), row, "G1");
        m->ProposeLinePlace(row);
        EXPECT_EQ(Place(row), c.Place);
        EXPECT_EQ(QOH(row), c.QOH);
        g->AppendRow();
        ++row;
    }
    bAutoMatchWhse = false;
}

// An operator who may read and change W1 only: every line shows W1's stock, never W2's 5 in a
// sum (the Administrator sees 17 where no place is named): a line without a place, a line whose
// position is typed before its warehouse (P2, a position of W2), the program's line without a
// proposal; a line at W2's place shows none.
TEST_F(DeliveryVariant, AnOperatorOfOneWarehouseSeesOnEachLineTheStockOfThatWarehouseOnly) {
    db.exec(QString("insert into wr (ID,WarehouseCode,`read`,`write`) values (%1,'W1',1,1),(%1,'W2',0,0)")
                .arg(CurrentUser.ID));
    DM->LoadWarehouseRights();
    NewVariant();
    EnterPartAt(1, "G1");
    EXPECT_EQ(Place(1), "|");
    EXPECT_EQ(QOH(1), "12.00");
    Retype(g, 2, 1, "P2");
    EXPECT_EQ(Place(1), "|P2");
    EXPECT_EQ(QOH(1), "12.00") << "a position without its warehouse is no place";
    Retype(g, 1, 1, "W1");
    Retype(g, 2, 1, "P1");
    EXPECT_EQ(Place(1), "W1|P1");
    EXPECT_EQ(QOH(1), "12.00");

    EnterPartAt(2, "G1");
    Retype(g, 1, 2, "W2");
    Retype(g, 2, 2, "P2");
    EXPECT_EQ(Place(2), "W2|P2");
    EXPECT_EQ(QOH(2), "0.00") << "nothing of a warehouse he may not read";

    const int row = g->RowCount() - 1;
    g->SetCells(m->Col(xsdcol::PartNumber), row, "G1");
    m->ProposeLinePlace(row);
    EXPECT_EQ(Place(row), "|");
    EXPECT_EQ(QOH(row), "12.00");
}

// With the switch off the delivery editor moving onto a delivery of several places offers
// this editor; Yes writes the switch and shows the delivery here, each line in its place.
TEST_F(DeliveryVariant, ADeliveryOfSeveralPlacesReopensHereOnYes) {
    StoreS1();
    db.exec("insert into xsdhz (VoucherNO,CustomerNo,SaleDate,OperatDate,Operator) values "
            "('S2','C3','2024-06-02 08:00:00','2024-06-02 08:00:00','Administrator')");
    db.exec("insert into xsd (VoucherNO,NO,PartNumber,TaxRate,Quantity,WarehouseCode,PositionCode) values "
            "('S2',1,'G1',0,1,'W1','P1')");
    bmultwpinvoucher = false;
    d = OpenDelivery();
    ASSERT_NE(d, nullptr);
    ASSERT_STREQ(d->metaObject()->className(), "TFrmSale_multtaxrate");
    ASSERT_EQ(d->EdtDjbh->text(), "S2");
    TFrmSale_multtaxrate* single = d;
    QString text;
    {
        const auto box = AnswerBox(&text, QMessageBox::Yes);
        Click(d->ToolBtnPrior);
    }
    EXPECT_EQ(text, GetLangString("djysct1"));
    EXPECT_TRUE(bmultwpinvoucher);
    EXPECT_EQ(Switch("bmultwpinvoucher"), 1);
    ASSERT_TRUE(WaitFor([single] {
        const auto open = EditorsOf<D>();
        return open.size() == 1 && open.front() != single && !EditorsOf<M>().isEmpty();
    }, 5000));
    d = nullptr;
    m = EditorsOf<M>().front();
    g = m->sgVoucherDetail;
    EXPECT_EQ(m->EdtDjbh->text(), "S1");
    EXPECT_EQ(m->nowStatus, TEditStatus::desBrow);
    EXPECT_EQ(Place(1), "W1 - Main|P1 - Shelf");
    EXPECT_EQ(Place(2), "W2 - Cold|P2 - Floor");
    EXPECT_EQ(g->Cells(m->Col(xsdcol::Quantity), 2), "2.00");
}

// The shipped template prints each line's warehouse and position, in each language.
class DeliveryVariantTemplate : public DeliveryVariant, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        SetUpInLanguage(GetParam());
        PrepareDelivery();
        PrepareVariant();
        TBaseVoucherForm::PrintOutput() = [this](tarvik::report::Report& r, QWidget*) { r.ExportToPdf(pdf); };
        bReprint = false;
        ASSERT_TRUE(tarvik::test::copyTree(QCoreApplication::applicationDirPath() + "/report", GetExePath() + "report"));
    }
    void TearDown() override {
        TBaseVoucherForm::PrintOutput() = [](tarvik::report::Report& r, QWidget* parent) { r.Print(parent); };
        DeliveryVariant::TearDown();
    }

    QTemporaryDir out;
    QString pdf = out.filePath(QStringLiteral("print.pdf"));
};

TEST_P(DeliveryVariantTemplate, PrintsEachLinesWarehouseAndPosition) {
    StoreS1();
    // The lines come from the sales order SO9: its number is read from this editor's column.
    db.exec("update xsd set SO_VoucherNo='SO9',SO_NO=NO where VoucherNO='S1'");
    m = OpenVariant();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->EdtDjbh->text(), "S1");
    ASSERT_TRUE(QFile::exists(StdReportFileName("FrmMultSale_multtaxrate")));
    const QString shot = QStringLiteral("TFrmMultSale_multtaxrate_") + QLatin1String(GetParam());
    tarvik::test::SaveWindowShot(m->window(), shot);
    const auto boxes = AnswerBoxes({});
    Click(m->ToolBtnPrint);
    if (!tarvik::test::WindowShotFolder().isEmpty())
        QFile::copy(pdf, QDir(tarvik::test::WindowShotFolder()).filePath(shot + ".pdf"));
    const QString text = PdfText(pdf);
    for (const TShownBox& b : boxes->Shown) ADD_FAILURE() << b.Text.toStdString();
    for (const char* part : {"S1", "C3", "Bolt", "W1 - Main", "P1 - Shelf", "W2 - Cold", "P2 - Floor", "250.00",
                             "375.00", "SO9"})
        EXPECT_TRUE(text.contains(QLatin1String(part))) << part << "\n" << text.toStdString();
    // The amount in words is the total of this editor's amount column.
    EXPECT_TRUE(text.contains(AmountInInterfaceWords(375))) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, DeliveryVariantTemplate, ::testing::Values("CHINESE_SIMPLIFIED", "ENGLISH"));

} // namespace

} // namespace delivery_variant_test
} // namespace salestest
