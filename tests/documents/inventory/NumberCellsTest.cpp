// The number cells of the production order, the job assignment, the out request and the
// purchase requisition, each editor opened from the stock menu: a text typed there that is no
// number is refused in the cell with a word in the balloon, neither made 0 nor stored, and the
// line keeps what it had until the number is mended.

#include "ProductionFixture.h"

#include "documents/inventory/TFrmOutReq.h"
#include "documents/purchase/PurchaseDocuments.h"
#include "documents/purchase/TFrmPR.h"
#include "platform/ui/BalloonTip.h"
#include "tests/support/HangWatchdog.h"

#include <QLabel>

#include <ostream>
#include <string>

namespace stockintest {
namespace number_cells_test {
namespace {

struct TNumberCell {
    const char* Name;
    const char* Menu;      // the stock menu's action that opens the editor
    const char* Class;     // the editor's class
    const char* HeadEdit;  // the head's selector a save needs filled ("" for none)
    int Col;               // the number cell's column
    const char* Field;     // its field in the line table
    const char* HeadTable;
    const char* LineTable;
    const char* Mended;    // the cell once "2.5" is typed and left
};

void PrintTo(const TNumberCell& ACell, std::ostream* os) { *os << ACell.Name; }

class NumberCells : public Production, public ::testing::WithParamInterface<TNumberCell> {
protected:
    // The program's purchase editors besides the stock editors, as the program installs them
    // (before the menu's document actions, which offer the kinds registered).
    void RegisterTargets() override {
        InstallPurchaseDocuments();
        Production::RegisterTargets();
    }
    // Opens the editor from the stock menu and starts a new document.
    static TBaseVoucherForm* OpenNew(const char* AMenu, const char* AClass) {
        const auto opened = [AClass]() -> TBaseVoucherForm* {
            for (TBaseVoucherForm* f : EditorsOf<TBaseVoucherForm>())
                if (QLatin1String(f->metaObject()->className()) == QLatin1String(AClass)) return f;
            return nullptr;
        };
        ClickMenuItem("crkgl", AMenu);
        EXPECT_TRUE(WaitFor([&] { return opened() != nullptr; }, 10000));
        QApplication::processEvents();
        TBaseVoucherForm* f = opened();
        if (f) Click(f->ToolBtnNew);
        return f;
    }
    // The balloon's text, empty when no balloon shows.
    static QString BalloonText() {
        QWidget* b = tarvik::ui::ActiveBalloonTip();
        auto* text = b ? b->findChild<QLabel*>(QStringLiteral("Text")) : nullptr;
        return text ? text->text() : QString();
    }
    static QStringList RowOf(TImpStringgrid* g, int row) {
        QStringList cells;
        for (int c = 0; c < g->ColCount(); ++c) cells << g->Cells(c, row);
        return cells;
    }
};

// A number appended to the one shown ("0.50.90") is kept in the cell as typed, with the cursor
// and the editor, and the balloon says it is no number; nothing else of the line or the totals
// follows from it; a letter is not taken and the balloon says why; a save is refused and
// stores nothing. Mended, the cell is left and the number saved. A refusal that came back on
// every focus change would hang the window: the watchdog fails the test then.
TEST_P(NumberCells, AMalformedNumberIsRefusedInTheCellWithAMessage) {
    const HangWatchdog watchdog("the refusing cell hangs the window");
    const TNumberCell& p = GetParam();
    TBaseVoucherForm* f = OpenNew(p.Menu, p.Class);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->nowStatus, TEditStatus::desAdd);
    const QString no = f->EdtDjbh->text();
    ASSERT_FALSE(no.isEmpty());
    if (*p.HeadEdit) {
        auto* head = f->findChild<TSelectorEdit*>(QLatin1String(p.HeadEdit));
        ASSERT_NE(head, nullptr);
        head->setText("D1 - Assembly");
    }
    TImpStringgrid* g = f->sgVoucherDetail;
    TypePart(g, 1, "X");
    ASSERT_EQ(g->Cells(rkdcol::Name, 1), "Frame");
    // The field as stored for the document's lines ("NULL" when none is stored).
    const auto stored = [&] {
        return Value(QString("select group_concat(round(%1,2)) from %2 where VoucherNO='%3'")
                         .arg(QLatin1String(p.Field), QLatin1String(p.LineTable), no));
    };

    ClickCell(g, p.Col, 1);
    TImpGridInplaceEdit* e = g->InplaceEditor();
    ASSERT_TRUE(e && e->isVisible());
    const QStringList line = RowOf(g, 1);
    const QStringList totals = RowOf(f->sgTotal, 0);
    e->selectAll();
    QTest::keyClicks(e, "0.50.90");
    QTest::keyClick(e, Qt::Key_Tab);
    QTest::qWait(200);
    EXPECT_EQ(g->Col(), p.Col) << "the cursor stays";
    EXPECT_TRUE(e->isVisible());
    EXPECT_TRUE(e->hasFocus());
    EXPECT_EQ(g->Cells(p.Col, 1), "0.50.90") << "kept as typed, not made 0";
    EXPECT_EQ(BalloonText(), GetLangString("InvalidNumber").arg("0.50.90"));
    QStringList after = RowOf(g, 1);
    after[p.Col] = line[p.Col];
    EXPECT_EQ(after, line) << "nothing of the line follows from it";
    EXPECT_EQ(RowOf(f->sgTotal, 0), totals) << "nor the totals";

    QTest::keyClick(e, Qt::Key_X);
    EXPECT_EQ(e->text(), "0.50.90");
    EXPECT_EQ(BalloonText(), GetLangString("InvalidNumber").arg("0.50.90x"));

    // A save is refused and stores nothing; the cell's editor has the focus again.
    EXPECT_EQ(Save(f), "");
    EXPECT_EQ(f->nowStatus, TEditStatus::desAdd);
    EXPECT_EQ(stored(), "NULL") << "stored from the text that is no number";
    EXPECT_EQ(Value(QString("select count(*) from %1").arg(QLatin1String(p.HeadTable))), "0");
    QTest::qWait(200);
    EXPECT_EQ(g->Col(), p.Col);
    EXPECT_TRUE(e->isVisible());
    EXPECT_TRUE(e->hasFocus());
    EXPECT_EQ(g->Cells(p.Col, 1), "0.50.90");
    EXPECT_EQ(BalloonText(), GetLangString("InvalidNumber").arg("0.50.90"));

    // Mended, the cell is left and the number is what the line and the save take.
    e->selectAll();
    QTest::keyClicks(e, "2.5");
    QTest::keyClick(e, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_NE(g->Col(), p.Col);
    EXPECT_EQ(g->Cells(p.Col, 1), p.Mended);
    EXPECT_EQ(Save(f), "");
    EXPECT_EQ(f->nowStatus, TEditStatus::desBrow);
    EXPECT_EQ(stored(), "2.50");
}

INSTANTIATE_TEST_SUITE_P(
    Editors, NumberCells,
    ::testing::Values(
        TNumberCell{"ProductionOrderQuantity", "scdhd", "TFrmPROD", "edtDept", rkdcol::Quantity, "Quantity",
                    "productionorderhz", "productionorder", "2.50"},
        TNumberCell{"ProductionOrderPrice", "scdhd", "TFrmPROD", "edtDept", rkdcol::UnitPrice, "UnitPrice",
                    "productionorderhz", "productionorder", "2.50"},
        TNumberCell{"JobAssignmentQuantity", "scpgd", "TFrmScpgd", "edtDept", rkdcol::Quantity, "Quantity", "scpgdhz",
                    "scpgd", "2.50"},
        TNumberCell{"JobAssignmentHours", "scpgd", "TFrmScpgd", "edtDept", pgdcol::ManHours, "ManHours", "scpgdhz",
                    "scpgd", "2.5"},
        TNumberCell{"OutRequestQuantity", "cksqd", "TFrmOutReq", "edtDept", rkdcol::Quantity, "Quantity", "outreqhz",
                    "outreq", "2.50"},
        TNumberCell{"OutRequestAmount", "cksqd", "TFrmOutReq", "edtDept", rkdcol::Amount, "Amount", "outreqhz",
                    "outreq", "2.50"},
        TNumberCell{"PurchaseRequisitionQuantity", "cgsqd", "TFrmPR", "", prcol::Quantity, "Quantity", "prhz", "pr",
                    "2.50"}),
    [](const auto& i) { return std::string(i.param.Name); });

} // namespace

} // namespace number_cells_test
} // namespace stockintest
