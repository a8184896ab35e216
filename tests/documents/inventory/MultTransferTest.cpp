// The transfer with a source and a target per line, chosen by the workstation's switch: each
// line keeps its own path, goods entry fills only the row's source, and the checks name the
// line.

#include "TransferFixture.h"

#include "foundation/controls/TImpGridInplaceEdit.h"
#include "foundation/language/Language.h"
#include "tests/support/WindowShot.h"

namespace stockintest {
namespace mult_transfer_test {
namespace {

class MultTransfer : public Transfer {
protected:
    TFrmMove* OpenNewMult() {
        bmultwpinvoucher = true;
        return OpenNewTransfer();
    }
    static void TypeCell(TFrmMove* f, int col, int row, const QString& text) {
        TypeInCell(f->sgVoucherDetail, col, row, text);
        PressEnter(f->sgVoucherDetail);
    }
    // Types the row's cells from column 1 on.
    static void TypeRow(TFrmMove* f, int row, const QStringList& texts) {
        for (int i = 0; i < texts.size(); ++i) TypeCell(f, i + 1, row, texts[i]);
    }
    // The row's source and target cells, "|"-joined.
    static QString Path(TFrmMove* f, int row) {
        QStringList cells;
        for (int c = 1; c <= 4; ++c) cells << f->sgVoucherDetail->Cells(c, row);
        return cells.join('|');
    }
};

TEST_F(MultTransfer, EachLineKeepsItsPathAndTheNextLineStartsWithTheTarget) {
    db.exec(QString("insert into wr (ID,WarehouseCode,`read`,`write`) values (%1,'W1',1,1),(%1,'W2',0,0)")
                .arg(CurrentUser.ID));
    DM->LoadWarehouseRights();
    TFrmMove* f = OpenNewMult();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->metaObject()->className(), QByteArray("TFrmMultMove"));
    TImpStringgrid* g = f->sgVoucherDetail;
    EXPECT_EQ(g->ColCount(), 32);
    EXPECT_EQ(g->Columns()->Items(1)->PickList(), QStringList{"W1 - Main"}) << "the source: readable warehouses";
    EXPECT_EQ(g->Columns()->Items(3)->PickList(), (QStringList{"W1 - Main", "W2 - Cold"}));

    ChooseFromList(g, 1, 1, "W1 - Main");
    ChooseFromList(g, 2, 1, "P2 - Bin");
    ChooseFromList(g, 3, 1, "W2 - Cold");
    ChooseFromList(g, 4, 1, "P1 - Dock");
    TypeCell(f, 5, 1, "A");
    EXPECT_EQ(Path(f, 1), "W1 - Main|P2 - Bin|W2 - Cold|P1 - Dock");
    EXPECT_EQ(Path(f, 2), "||W2 - Cold|P1 - Dock") << "the target carries over, the source does not";
    TypeRow(f, 2, {"W1", "P1"});
    TypeCell(f, 5, 2, "B");
    TypeQuantity(f, 2, "3");
    tarvik::test::SaveWindowShot(f, QStringLiteral("TFrmMultMove-two-lines"));
    EXPECT_EQ(Save(f), QStringList());
    EXPECT_EQ(Value("select group_concat(concat(PartNumber,':',SourceWarehouse,'/',SourcePosition,'>',"
                    "TargetWarehouse,'/',TargetPosition,':',round(Quantity,2)) order by NO) from dhd"),
              "A:W1/P2>W2/P1:1.00,B:W1/P1>W2/P1:3.00");
    f->Discard();
}

// The per-line checks name the line; a row whose source shows the bare code and whose target
// shows the title of the same place is no transfer.
TEST_F(MultTransfer, TheLineChecksNameTheLine) {
    struct Case {
        const char *Src, *SrcPos, *Tgt, *TgtPos;
        QString Shown;
    };
    const Case cases[] = {
        {"", "P1", "W2", "C1", GetLangString("WarehouseNameEmpty") + " Line NO: 2"},
        {"W1", "P1", "W2", "", GetLangString("PositionNameEmpty") + " Line NO: 2"},
        {"W1", "P1", "W1 - Main", "P1 - Shelf", GetLangString("SamePositionNoTransfer") + " Line NO:2"},
        {"w1", "p1", "W1 - Main", "P1 - Shelf", GetLangString("SamePositionNoTransfer") + " Line NO:2"},
    };
    for (const Case& c : cases) {
        TFrmMove* f = OpenNewMult();
        ASSERT_NE(f, nullptr);
        TImpStringgrid* g = f->sgVoucherDetail;
        TypeRow(f, 1, {"W1", "P1", "W2", "C1", "A"});
        // The second line's cells as the operator left them.
        const char* const texts[] = {c.Src, c.SrcPos, c.Tgt, c.TgtPos};
        for (int col = 1; col <= 4; ++col) g->SetCells(col, 2, QLatin1String(texts[col - 1]));
        TypeCell(f, 5, 2, "B");
        EXPECT_EQ(Save(f), QStringList{c.Shown});
        EXPECT_EQ(f->nowStatus, TEditStatus::desAdd);
        EXPECT_EQ(Value("select count(*) from dhd"), "0");
        f->Discard();
        QApplication::processEvents();
    }
}

// A stock row picked in the goods picker fills only the row's source, with the bare codes; the
// picked quantity is not taken.
TEST_F(MultTransfer, APickedStockRowFillsTheRowsSourceCodes) {
    TFrmMove* f = OpenNewMult();
    ASSERT_NE(f, nullptr);
    TypeRow(f, 1, {"", "", "W2", "C1"});
    PickStockRowOfA();
    PickThroughEllipsis(f, 1);
    EXPECT_EQ(Path(f, 1), "W1|P2|W2|C1");
    EXPECT_EQ(f->sgVoucherDetail->Cells(f->Col(rkdcol::Quantity), 1), "1.00");
    f->Discard();
}

// A stored transfer along two paths, shown with the switch off, asks to switch; Yes shows it
// in the editor with a path per line.
TEST_F(MultTransfer, AMultiPathTransferShownInTheHeadEditorReopensHere) {
    db.exec("insert into dhdhz (VoucherNO,TransferDate,OperatDate,Operator) values "
            "('T1','2024-06-10 08:00:00','2024-06-10 08:00:00','Administrator')");
    db.exec("insert into dhd (VoucherNO,NO,PartNumber,Quantity,SourceWarehouse,SourcePosition,TargetWarehouse,"
            "TargetPosition) values ('T1',1,'A',1,'W1','P1','W2','C1'),('T1',2,'B',2,'W1','P2','W2','C2')");
    bmultwpinvoucher = false;
    const auto boxes = AnswerBoxes({QMessageBox::Yes});
    ClickMenuItem("crkgl", "dhd");
    ASSERT_TRUE(WaitFor(
        [] {
            for (TFrmMove* f : Transfers())
                if (f->IsMulti() && f->isVisible()) return true;
            return false;
        },
        10000));
    ASSERT_GE(boxes->Shown.size(), 1u);
    EXPECT_EQ(boxes->Shown[0].Text, GetLangString("djysct1"));
    TFrmMove* f = nullptr;
    for (TFrmMove* t : Transfers())
        if (t->IsMulti()) f = t;
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->EdtDjbh->text(), "T1");
    EXPECT_EQ(Path(f, 1), "W1 - Main|P1 - Shelf|W2 - Cold|C1 - Rack");
    EXPECT_EQ(Path(f, 2), "W1 - Main|P2 - Bin|W2 - Cold|C2 - Floor");
    EXPECT_TRUE(bmultwpinvoucher);
}

} // namespace

} // namespace mult_transfer_test
} // namespace stockintest
