/*
 * Plays the operator on the lot picker with simulated mouse and key events, then checks the lots
 * it answers with, the data it shows and what an outbound posting makes of the choice. The picker
 * blocks in its own modal loop, so a test first arms a timer through WhenShown and then makes the
 * call that opens the dialog; the timer's callback has to end the dialog or that call does not
 * return. The fixture offers the rows of kcmx as lots and turns the returned ids back into lot
 * names. In the last test the posting itself opens the picker, and the quantities left in the lots
 * show what was drawn.
 */
#include "tests/posting/OutboundTestSupport.h"

#include "posting/forms/TFrmGetSer.h"
#include "posting/forms/WindowPostingContext.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>

namespace t_frm_get_ser_test {

using namespace postingtest;

namespace {

// Runs `act` on the picker once it is up in its modal loop.
void WhenShown(TFrmGetSer& picker, std::function<void(TFrmGetSer&)> act) {
    // Has to be called before the blocking call that shows the picker, since nothing after that
    // call runs until the dialog ends. The callback holds a reference, so the picker must live
    // until it has been shown.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, &picker, act] {
        if (!picker.isVisible()) return;
        // Stopped before acting: the act may run an event loop of its own, and another tick would
        // then play the same clicks twice. The timer is inside its own signal here, hence
        // deleteLater instead of delete.
        timer->stop();
        timer->deleteLater();
        act(picker);
    });
    timer->start(20);
}

// visualRect answers in viewport coordinates, which is why the clicks built on it go to the grid's
// viewport and not to the grid.
QPoint RowCenter(QTableWidget* grid, int row) { return grid->visualRect(grid->model()->index(row, 0)).center(); }

void ClickRow(TFrmGetSer& p, int row, Qt::KeyboardModifiers mods = {}) {
    QTest::mouseClick(p.DBGrid1->viewport(), Qt::LeftButton, mods, RowCenter(p.DBGrid1, row));
}

class BatchPicker : public OutboundTest {
protected:
    void SetUp() override {
        OutboundTest::SetUp();
        // Gives G1 the values the header test expects. The goods row holds the supplier as S1, and
        // the gfdw row supplies the name shown for it.
        db.exec("update wz set Specification='M8',description1='zinc',ProducingArea='Here',Unit='pcs',SupplierNO='S1',PickMode=3 where PartNumber='G1';"
                "insert into gfdw (SupplierNo,CropName) values ('S1','Bolts & Co');"
                "update hw set PositionName='Shelf' where WarehouseCode='A' and PositionCode='P3'");
    }
    std::vector<TLotRow> Offered() {
        std::vector<TLotRow> lots;
        // Ordered by id, so grid row 0 is the lot a test added first. Lots of quantity 0 are
        // offered too, and all get the same date, whatever date AddLot was given.
        for (const auto& r : db.rows("select id,LotNO,Quantity from kcmx order by id"))
            lots.push_back(TLotRow{r[0].toInt(), r[1], {}, QDateTime(QDate(2024, 5, 1), QTime(0, 0)), r[2].toDouble()});
        return lots;
    }
    // Answers lot names in the order SelectLots returned the ids, so comparing the lists checks
    // the order as well as the choice. A closed dialog gives an empty list.
    QStringList Chosen(TFrmGetSer& picker, const std::function<void(TFrmGetSer&)>& act) {
        WhenShown(picker, act);
        QStringList lots;
        for (int id : picker.SelectLots("G1", "A", "P3", Offered()))
            lots << Value(QString("select LotNO from kcmx where id=%1").arg(id));
        return lots;
    }
};

TEST_F(BatchPicker, TheOperatorsChoiceIsAnsweredInListOrder) {
    AddLot("L1", "G1", "A", "P3", 4, "2024-05-01");
    AddLot("L2", "G1", "A", "P3", 5, "2024-05-02");
    AddLot("L3", "G1", "A", "P3", 6, "2024-05-03");
    struct Case {
        const char* name;
        std::function<void(TFrmGetSer&)> act;
        QStringList chosen;
    };
    // Rows 0, 1 and 2 are L1, L2 and L3. The first case clicks no row and still gets L1, so the
    // first row is current when the dialog opens.
    const Case cases[] = {
        {"current row alone", [](TFrmGetSer& p) { QTest::mouseClick(p.BtnSelect, Qt::LeftButton); }, {"L1"}},
        {"one row clicked", [](TFrmGetSer& p) { ClickRow(p, 1); QTest::mouseClick(p.BtnSelect, Qt::LeftButton); }, {"L2"}},
        {"ctrl-clicked backwards",
         [](TFrmGetSer& p) {
             // L3 is picked before L1, yet the answer is L1, L3: the list order counts, not the
             // order of the clicks.
             ClickRow(p, 2);
             ClickRow(p, 0, Qt::ControlModifier);
             QTest::mouseClick(p.BtnSelect, Qt::LeftButton);
         },
         {"L1", "L3"}},
        {"shift-clicked range",
         [](TFrmGetSer& p) {
             ClickRow(p, 0);
             ClickRow(p, 2, Qt::ShiftModifier);
             QTest::mouseClick(p.BtnSelect, Qt::LeftButton);
         },
         {"L1", "L2", "L3"}},
        {"double click",
         [](TFrmGetSer& p) {
             // The item view treats a double click on an item that was not the last one pressed as
             // a plain press, so the press must come first.
             QTest::mousePress(p.DBGrid1->viewport(), Qt::LeftButton, {}, RowCenter(p.DBGrid1, 2));
             QTest::mouseDClick(p.DBGrid1->viewport(), Qt::LeftButton, {}, RowCenter(p.DBGrid1, 2));
         },
         {"L3"}},
        {"closed", [](TFrmGetSer& p) { ClickRow(p, 1); QTest::mouseClick(p.BtnClose, Qt::LeftButton); }, {}},
        {"escape", [](TFrmGetSer& p) { QTest::keyClick(p.DBGrid1, Qt::Key_Escape); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new picker for each case, so no selection is carried over from the case before.
        TFrmGetSer picker(ws->Conn);
        EXPECT_EQ(Chosen(picker, c.act), c.chosen);
    }
}

TEST_F(BatchPicker, ShowsTheGoodsAndWhereTheBatchesLie) {
    AddLot("L1", "G1", "A", "P3", 4, "2024-05-01");
    // L0 is empty and stays hidden at first: the grid has 1 row, then 2 once the box is cleared,
    // then 1 again.
    AddLot("L0", "G1", "A", "P3", 0, "2024-04-01");
    TFrmGetSer picker(ws->Conn);
    QStringList header, listed;
    Chosen(picker, [&](TFrmGetSer& p) {
        for (auto* e : {p.edtPartNumber, p.edtName, p.edtModel, p.edtDescription1, p.edtProducingArea, p.edtUnit,
                        p.edtSupplier, p.edtWarehouse, p.edtPosition})
            header << e->text();
        listed << QString::number(p.DBGrid1->rowCount());
        QTest::keyClick(p.CheckBox1, Qt::Key_Space);  // empty batches listed too
        listed << QString::number(p.DBGrid1->rowCount());
        QTest::keyClick(p.CheckBox1, Qt::Key_Space);
        listed << QString::number(p.DBGrid1->rowCount());
        // Ends the modal loop. The answer is of no interest here, as the texts were collected
        // while the dialog was up.
        p.reject();
    });
    EXPECT_EQ(header, (QStringList{"G1", "Bolt", "M8", "zinc", "Here", "pcs", "Bolts & Co", "A - Main", "P3 - Shelf"}));
    EXPECT_EQ(listed, (QStringList{"1", "2", "1"}));
    // The picker speaks the interface language (English here).
    EXPECT_EQ(picker.windowTitle(), "Choose the lots (hold Ctrl or Shift to choose several)");
    EXPECT_EQ(picker.findChild<QLabel*>("Label1")->text(), "Part number");
    EXPECT_EQ(picker.findChild<QLabel*>("Label11")->text(), "Position");
    EXPECT_EQ(picker.CheckBox1->text(), "Hide lots with quantity 0");
    EXPECT_EQ(picker.DBGrid1->horizontalHeaderItem(0)->text(), "Lot");
    EXPECT_EQ(picker.BtnSelect->text(), "Choose");
}

TEST_F(BatchPicker, AWindowsPostingDrawsTheBatchesTheOperatorPicks) {
    CurrentUser = PostingOperator();
    // The balance of 15 equals the sum of the three lots, 4 + 5 + 6.
    SetBalance("G1", "A", "P3", 15, 15);
    AddLot("L1", "G1", "A", "P3", 4, "2024-05-01");
    AddLot("L2", "G1", "A", "P3", 5, "2024-05-02");
    AddLot("L3", "G1", "A", "P3", 6, "2024-05-03");
    struct Case {
        std::function<void(TFrmGetSer&)> act;
        bool posted;
        QString error, lots;
    };
    const QString untouched = "L1:4.00,L2:5.00,L3:6.00";
    // Each voucher asks for 6. L1 alone holds 4 and is too little; closing the picker chooses
    // nothing. Both refusals leave the lots as they were, so the posting that succeeds has to come
    // last.
    const Case cases[] = {
        {[](TFrmGetSer& p) { QTest::mouseClick(p.BtnSelect, Qt::LeftButton); }, false, GetLangString("SelLotLack"), untouched},
        {[](TFrmGetSer& p) { QTest::mouseClick(p.BtnClose, Qt::LeftButton); }, false, GetLangString("NotSelLot"), untouched},
        {[](TFrmGetSer& p) {
             // Clicked as L1, L3, L2 but drawn in list order: 4 from L1, the missing 2 from L2,
             // which keeps 3, and nothing from L3.
             ClickRow(p, 0);
             ClickRow(p, 2, Qt::ControlModifier);
             ClickRow(p, 1, Qt::ControlModifier);
             QTest::mouseClick(p.BtnSelect, Qt::LeftButton);
         },
         true, QString(), "L1:0.00,L2:3.00,L3:6.00"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n);
        const QString no = QString("C%1").arg(++n);
        AddCkd(no, {{"G1", "A", "P3", 6, 1}});
        TWindowPostingContext window(ws->Conn);
        // The posting opens this same picker from within KeepingAccount_CKD, so the act is armed
        // on it beforehand.
        WhenShown(window.LotPicker(), c.act);
        QString err;
        EXPECT_EQ(TPosting(window.Context()).KeepingAccount_CKD(no, err), c.posted);
        EXPECT_EQ(err, c.error);
        EXPECT_EQ(Lots(), c.lots);
    }
}

}  // namespace

} // namespace t_frm_get_ser_test
