// The one-item ledger: its opening state, the goods edit and information panels, quoted place
// keys and language texts, masking; the many-goods ledger's banding.

#include "StockLedgerFixture.h"

#include "platform/ini/TMemIniFile.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPaintDevice>

namespace goods_ledger_test {

using namespace stockledgers;

namespace {

// A surface that keeps the texts painted on it, each as one drawn piece of text.
class TTextSurface : public QPaintDevice {
public:
    QStringList Texts() const { return FEngine.Texts; }
    // QPainter asks for the engine through this const method, and hands back the same engine each
    // time, so one surface gathers all that is painted on it.
    QPaintEngine* paintEngine() const override { return &FEngine; }

protected:
    // Qt reads the surface's size and resolution from here. The width of 4000 pixels leaves a wide
    // header room to paint.
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth: return 4000;
        case PdmHeight: return 400;
        case PdmWidthMM: return 1000;
        case PdmHeightMM: return 100;
        case PdmDepth: return 32;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        // Qt divides this value by the same scale to get the pixel ratio, so returning the scaled
        // ratio yields the plain one. Falling through to 1 would give a ratio close to zero.
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 1;
        }
    }

private:
    // Declaring all features lets the painter pass its calls on as they come. Everything but text
    // is dropped, so nothing is rasterised.
    struct TEngine : QPaintEngine {
        TEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        // Must return true: otherwise QPainter would not become active and no text would arrive.
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawRects(const QRectF*, int) override {}
        void drawLines(const QLineF*, int) override {}
        void drawPath(const QPainterPath&) override {}
        // Adds one entry per text item, in painting order. A title painted in several items would
        // become several entries and no longer match as a whole.
        void drawTextItem(const QPointF&, const QTextItem& t) override { Texts << t.text(); }
        Type type() const override { return User; }
        QStringList Texts;
    };
    // Mutable because paintEngine() is const while the painter needs an engine it can write to.
    // Texts is never cleared, so a fresh reading needs a fresh surface.
    mutable TEngine FEngine;
};

// The texts the grid's title row paints.
QStringList DrawnTitles(TDBGridH* AGrid) {
    // A new surface for each call keeps the texts of an earlier header out of the result. By
    // default render() paints child widgets too, which includes the header's viewport, where the
    // titles are drawn.
    TTextSurface surface;
    AGrid->horizontalHeader()->render(&surface);
    return surface.Texts();
}

TEST_F(StockLedgers, OneItemLedgerOpensPostedByPostingDateFixedAndEmpty) {
    SeedBooks();
    TFrmShowShpmx* f = OpenFromMenu<TFrmShowShpmx>("shpmx");
    ASSERT_NE(f, nullptr);
    TFrameDateTimeSearch* dates = f->FrameDateTimeSearch1;
    // Both choices stand at index 1, and their buttons below are disabled, so the window opens
    // with them fixed.
    EXPECT_EQ(dates->StatIndex(), 1);
    EXPECT_EQ(dates->DateByIndex(), 1);
    EXPECT_FALSE(dates->btnStatFilter->isEnabled());
    EXPECT_FALSE(dates->btnDateByFilter->isEnabled());
    EXPECT_TRUE(f->EdtPartNumber->text().isEmpty());
    EXPECT_TRUE(f->btnMoreItems->isVisible());
    EXPECT_FALSE(f->PanelName->isVisible());
    EXPECT_EQ(f->DataSource1()->RecordCount(), 0);
}

TEST_F(StockLedgers, ChoosingGoodsFillsThePanelsAndListsItsMovementsInPostingOrder) {
    SeedBooks();
    TFrmShowShpmx* f = OpenFromMenu<TFrmShowShpmx>("shpmx");
    ASSERT_NE(f, nullptr);
    // The range is widened before the goods are chosen. No refresh is clicked in this test, so
    // choosing the goods must itself bring up the list.
    f->FrameDateTimeSearch1->SetDateRangeIndex(drAll);
    ChooseGoods(f, "A");
    EXPECT_EQ(f->EdtName->text(), "Bolt");
    EXPECT_EQ(f->EdtUnit->text(), "pcs");
    EXPECT_TRUE(f->PanelName->isVisible());
    EXPECT_TRUE(f->PanelUnit->isVisible());
    EXPECT_FALSE(f->PanelSpec->isVisible());
    EXPECT_FALSE(f->PanelSupplier->isVisible());
    // Each remaining quantity follows from the row before: 100 received, less 40 is 60, less 20 is
    // 40, plus 10 is 50. The amounts equal the quantities because the unit price is 1. The side a
    // movement does not use reads blank, not 0.00.
    EXPECT_EQ(Rows(f, {"VoucherNO", "InStockingQuantity", "OutStockingQuantity", "RemainingQuantity",
                       "RemainingAmount"}),
              (QStringList{"RK1|100.00||100.00|100.00", "CK1||40.00|60.00|60.00", "XS1||20.00|40.00|40.00",
                           "RK2|10.00||50.00|50.00"}));
    // An unknown part number empties the edit and the panels and shows nothing.
    ChooseGoods(f, "NOPE");
    EXPECT_TRUE(f->EdtPartNumber->text().isEmpty());
    EXPECT_TRUE(f->EdtName->text().isEmpty());
    EXPECT_FALSE(f->PanelName->isVisible());
    EXPECT_EQ(f->DataSource1()->RecordCount(), 0);
}

// The ledger's statement writes text values in double quotes, so a double quote inside a code or a
// language text would end the value early unless it is escaped.
TEST_F(StockLedgers, AWarehouseCodeAndAPurchaseTextWithQuotesAreWrittenAsValues) {
    SeedBooks();
    db.exec("insert into kfm (WarehouseCode,WarehouseName) values ('W\"','Quote')");
    db.exec("insert into hw (WarehouseCode,PositionCode,PositionName) values ('W\"','P\"1','Odd')");
    // The warehouse and the position went straight into the tables, so the lists held by DM are
    // loaded again before the window offers them.
    DM->LoadWarehouse(true);
    DM->LoadPosition(true);
    DM->GetReadableWarehouseList(true);
    At(2025, 3, 7);
    SaveStockIn("RK5", QDate(2025, 3, 7), "A", 3, 1, "W\"", "P\"1");
    Post("RK5", vtRKD);
    db.exec("insert into pur_inhz (VoucherNO,KeepingAccountDate,ServerTimeOfKA,Memo) values "
            "('PI1','2025-03-08 10:00:00',now(),'net')");
    // The line is inserted with its remaining figures already worked out, since no posting runs
    // for it: 3 from RK5 plus 2 here makes the 5 in stock. Its date, one day after RK5, puts it
    // second in the list.
    db.exec("insert into pur_in (VoucherNO,NO,PartNumber,Quantity,NoTaxCostPrice,NoTaxAmount,WarehouseCode,PositionCode,"
            "RemainingQuantity,RemainingUnitPrice,RemainingAmount) values ('PI1',1,'A',2,1,2,'W\"','P\"1',5,1,5)");
    {
        // The block ends the ini object before the strings are read again. WriteString changes
        // only the copy in memory; UpdateFile puts it on disk, where LoadLanguageStrings can find
        // it.
        TMemIniFile custom(GetCustomLanguageFileName());
        custom.WriteString("strings", "pur_in", "Buy \"fast\":");
        custom.UpdateFile();
    }
    LoadLanguageStrings();
    TFrmShowShpmx* f = OpenFromMenu<TFrmShowShpmx>("shpmx");
    ASSERT_NE(f, nullptr);
    f->FrameDateTimeSearch1->SetDateRangeIndex(drAll);
    ChooseGoods(f, "A");
    TFrameWarehouseFilter* frame = f->Engine().FrameWarehouseFilter1;
    frame->cboKF->SetKeyText("W\"");
    // The handler is called by hand with no sender, after the warehouse is set and before the
    // position is, so the position is chosen with the warehouse's change already handled.
    frame->cboKFChange(nullptr);
    frame->cboHw->SetKeyText("P\"1");
    // Stops here if the quoted code was not taken up, as the list below would then say nothing
    // about quoting.
    ASSERT_EQ(frame->cboKF->KeyText(), "W\"");
    QTest::mouseClick(f->btnRefresh, Qt::LeftButton);
    // Only the two movements at the quoted place remain; the seeded ones of the same goods are
    // filtered out. The purchase's description is the language text followed directly by the memo
    // "net".
    EXPECT_EQ(Rows(f, {"VoucherNO", "Description", "WarehouseCode", "RemainingQuantity"}),
              (QStringList{"RK5| |W\" - Quote|3.00", "PI1|Buy \"fast\":net|W\" - Quote|5.00"}));
}

TEST_F(StockLedgers, HiddenPricesMaskPricesAndAmountsButShowQuantitiesAndTheirTotals) {
    SeedBooks();
    // Set before the window opens, so the ledger is built for a user who may not see prices.
    CurrentUser.HidePrice = 1;
    TFrmShowShpmx* f = OpenFromMenu<TFrmShowShpmx>("shpmx");
    ASSERT_NE(f, nullptr);
    f->FrameDateTimeSearch1->SetDateRangeIndex(drAll);
    ChooseGoods(f, "A");
    // The first row is a receipt, yet its issue price is masked as well, so the mask does not
    // depend on there being a price to hide.
    EXPECT_EQ(Rows(f, {"InStockingQuantity", "InStockingUnitPrice", "InStockingAmount", "OutStockingUnitPrice",
                       "RemainingQuantity", "RemainingUnitPrice", "RemainingAmount"})
                  .first(),
              "100.00|*****|*****|*****|100.00|*****|*****");
    // The receipts 100 and 10 still add up to 110.00, while the total of the amounts is left blank
    // rather than masked.
    EXPECT_EQ(Total(f, "InStockingQuantity"), "110.00");
    EXPECT_EQ(Total(f, "InStockingAmount"), "");
}

TEST_F(StockLedgers, EncryptedGoodsReadMaskedInTheInformationPanels) {
    SeedBooks();
    // The specification is filled in so that its panel has a text to mask; the unit is expected to
    // stay readable.
    db.exec("update wz set encrypt=1,Specification='M8' where PartNumber='A'");
    // The goods were changed behind DM's back, so its list is loaded again before the panels read
    // from it.
    DM->LoadWz(true);
    CurrentUser.HideEncryptGoods = 1;
    TFrmShowShpmx* f = OpenFromMenu<TFrmShowShpmx>("shpmx");
    ASSERT_NE(f, nullptr);
    ChooseGoods(f, "A");
    EXPECT_EQ(f->EdtName->text(), "***");
    EXPECT_EQ(f->EdtSpecification->text(), "***");
    EXPECT_EQ(f->EdtUnit->text(), "pcs");
}

// The band changes with the place as well as with the goods: A at its first place is white, A at
// P2 green, and B white again.
TEST_F(StockLedgers, ManyGoodsLedgerBandsEverySecondGoodsPlaceGroup) {
    SeedBooks();
    db.exec("insert into hw (WarehouseCode,PositionCode,PositionName) values ('W1','P2','Rack')");
    DM->LoadPosition(true);
    At(2025, 3, 6);
    SaveStockIn("RK3", QDate(2025, 3, 6), "A", 4, 1, "W1", "P2");
    Post("RK3", vtRKD);
    SaveStockIn("RK4", QDate(2025, 3, 6), "B", 5, 1);
    Post("RK4", vtRKD);
    TFrmShowShpmx_mult* f = OpenFromMenu<TFrmShowShpmx_mult>("shpmx_mult");
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->FrameDateTimeSearch1->btnStatFilter->isEnabled());
    f->FrameDateTimeSearch1->SetDateRangeIndex(drAll);
    QTest::mouseClick(f->btnRefresh, Qt::LeftButton);
    QStringList bands;
    for (int r = 0; r < f->DataSource1()->RecordCount(); ++r) {
        // FieldByName reads the current record, so the scope moves the dataset to row r for this
        // pass; Banded takes the row number itself.
        const tarvik::data::TDataSet::TRecordScope s(*f->DataSource1(), r);
        bands << f->DataSource1()->FieldByName("VoucherNO").AsString() + (f->Banded(r) ? " green" : " white");
    }
    // RK3 is listed after all four movements at the first place, so a group's rows stay together
    // and its band is unbroken.
    EXPECT_EQ(bands, (QStringList{"RK1 white", "CK1 white", "XS1 white", "RK2 white", "RK3 green", "RK4 white"}));
    EXPECT_EQ(Total(f, "PartNumber"), "Total(6)");
    // Receipts over all groups: 100 + 10 + 4 + 5 = 119.
    EXPECT_EQ(Total(f, "InStockingQuantity"), "119.00");
}

}  // namespace

namespace {

// An operator who may read only another warehouse sees none of the goods' movements in any
// ledger: every branch and every month part carries the rights condition.
TEST_F(StockLedgers, MovementsInAWarehouseTheOperatorMayNotReadAreInNoLedger) {
    SeedBooks();
    db.exec("insert into kfm (WarehouseCode,WarehouseName) values ('W2','Cold')");
    // The operator's present rights go first, so that W2 is the only warehouse left to read. The
    // column names read and write are quoted because they are reserved words in MySQL.
    db.exec(QString("delete from wr where ID=%1").arg(CurrentUser.ID));
    db.exec(QString("insert into wr (ID,WarehouseCode,`read`,`write`) values (%1,'W2',1,1)").arg(CurrentUser.ID));
    DM->LoadWarehouse(true);
    DM->LoadWarehouseRights();
    // Built last, after the warehouses and the rights it depends on have been loaded again.
    DM->GetReadableWarehouseList(true);
    TFrmShowShpmx* one = OpenFromMenu<TFrmShowShpmx>("shpmx");
    ASSERT_NE(one, nullptr);
    one->FrameDateTimeSearch1->SetDateRangeIndex(drAll);
    ChooseGoods(one, "A");
    EXPECT_EQ(one->DataSource1()->RecordCount(), 0);
    // With no warehouse chosen, every branch reads only the readable ones.
    one->Engine().FrameWarehouseFilter1->cboKF->setCurrentIndex(-1);
    one->Engine().FrameWarehouseFilter1->cboHw->setCurrentIndex(-1);
    QTest::mouseClick(one->btnRefresh, Qt::LeftButton);
    EXPECT_EQ(one->DataSource1()->RecordCount(), 0);
    // Counting the condition catches a branch that lacks it even when that branch has no rows to
    // show. A branch added to or taken from the statement changes the 7.
    EXPECT_EQ(one->Query1.SQL.count(" in (\"W2\")"), 7) << one->Query1.SQL.toStdString();
    TFrmShowKCMX* kcmx = OpenFromMenu<TFrmShowKCMX>("kcmx");
    ASSERT_NE(kcmx, nullptr);
    kcmx->cboQOHView->setCurrentIndex(0);
    // The period key holds the year in the thousands and the period number in the last three
    // digits: 2025001 here.
    ChoosePeriod(kcmx, 2025 * 1000 + 1);
    EXPECT_EQ(kcmx->DataSource1()->RecordCount(), 0);
}

// The ledgers' titles with a group ("Received|Quantity") are drawn in two rows: the group
// once over its columns, each column's own title under it.
TEST_F(StockLedgers, TheLedgersDrawTheirGroupTitlesOverTheColumnTitles) {
    SeedBooks();
    TFrmShowShpmx* item = OpenFromMenu<TFrmShowShpmx>("shpmx");
    ASSERT_NE(item, nullptr);
    item->FrameDateTimeSearch1->SetDateRangeIndex(drAll);
    ChooseGoods(item, "A");
    TFrmShowKCMX* monthly = OpenFromMenu<TFrmShowKCMX>("kcmx");
    ASSERT_NE(monthly, nullptr);
    // Each case names the window, the first field of a group, the group's title and the titles
    // expected beneath it.
    const struct {
        TBaseDataViewForm* Window;
        const char* Field;
        const char* Group;
        QStringList Columns;
    } cases[] = {{item, "InStockingQuantity", "Received", {"Quantity", "Unit price", "Amount"}},
                 {monthly, "FirstQuantity", "Opening", {"Quantity", "Amount"}}};
    for (const auto& c : cases) {
        // Opening the second ledger leaves the first one behind it, so each window is activated
        // and its pending events handled before its header is measured and painted.
        FrmMain->MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(c.Window->parentWidget()));
        QApplication::processEvents();
        TDBGridH* grid = c.Window->DBGrid1;
        // The group's columns in sight.
        const int first = grid->ToColIdx(QString::fromLatin1(c.Field));
        // An index at or beyond the column count would mean the field has no column in the grid.
        ASSERT_LT(first, grid->ColumnCount());
        // A header paints only the sections in sight, so it is scrolled until the group's first
        // column stands at its left edge.
        grid->horizontalHeader()->setOffsetToSectionPosition(first);
        const QStringList drawn = DrawnTitles(grid);
        // A bar in any drawn text would mean that a title was painted raw instead of being split
        // into group and column.
        EXPECT_FALSE(drawn.join('\n').contains('|')) << drawn.join(" / ").toStdString();
        // The list matches whole entries, so the group's title must have been drawn alone and in
        // one piece.
        EXPECT_TRUE(drawn.contains(QLatin1String(c.Group))) << drawn.join(" / ").toStdString();
        for (const QString& t : c.Columns) EXPECT_TRUE(drawn.contains(t)) << t.toStdString();
        // Two text lines high.
        EXPECT_EQ(grid->horizontalHeader()->height(), 2 * (QFontMetrics(grid->horizontalHeader()->font()).height() + 3));
    }
}

}  // namespace

} // namespace goods_ledger_test
