// The production-cost history of a goods item, opened by the "..." beside the bill's material
// cost in the goods dialog of a signed-in program: the production orders with a cost, the
// make-up of one cost from its components, the order opened through the main window's
// document link, the cost columns masked by HidePrice, and the key ranges of both statements.

#include "tests/support/SignedInFixture.h"

#include "foundation/common/DBSettings.h"
#include "foundation/common/FormatFloatN.h"
#include "foundation/common/VoucherType.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/controls/TImpColumn.h"
#include "foundation/controls/TImpGridColumns.h"
#include "foundation/controls/TImpGridInplaceEdit.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/forms/TMainFormLink.h"
#include "masterdata/TFrmBomPriceHis.h"
#include "masterdata/TFrmWzInput.h"
#include "masterdata/TFrmwz.h"
#include "masterdata/TGoodsCompanionPage.h"
#include "tests/support/WindowShot.h"

#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace bom_price_his_test {

namespace {

using shelltest::WaitFor;
using shelltest::WhenModal;

// The main window's link with a production-order editor or without one; every other call
// goes to the program's own link.
class TOrderLink : public TMainFormLink {
public:
    TOrderLink(TMainFormLink* AOwn, bool AEditor) : FOwn(AOwn), FEditor(AEditor) {}
    bool HasChildTab(quint64 id) const override { return FOwn->HasChildTab(id); }
    void AddChildTab(quint64 id, const QString& c) override { FOwn->AddChildTab(id, c); }
    void SelectChildTab(quint64 id) override { FOwn->SelectChildTab(id); }
    void RemoveChildTab(quint64 id) override { FOwn->RemoveChildTab(id); }
    QList<QAction*> EditActions() const override { return FOwn->EditActions(); }
    void AddMDIChild(QWidget* f) override { FOwn->AddMDIChild(f); }
    QList<QWidget*> MDIChildren() const override { return FOwn->MDIChildren(); }
    void OpenVoucher(int AType, CMD ACMD, const QString& ANo, bool AReuse) override {
        Opened << QStringLiteral("%1 %2 %3 %4").arg(AType).arg(int(ACMD)).arg(ANo).arg(AReuse);
    }
    bool HasVoucherEditor(int AType) const override { return FEditor && AType == vtSCDHD; }
    QStringList Opened;

private:
    TMainFormLink* FOwn;
    bool FEditor;
};

class BomPriceHis : public shelltest::SignedIn {
protected:
    QString language = QStringLiteral("CHINESE_SIMPLIFIED");
    TMainFormLink* own = nullptr;

    void SetUp() override {
        UseFolder(dir, language);
        RegisterShellActions();
        shelltest::StartSignedIn(start);
        own = MainFormLink();
        FormatPriceFloat = 2;
        db.exec("insert into wz_catg (I_CATG_ID,I_CATG_PID,C_CATG_NAME,C_CATG_PATH) values (5,1,\"Hardware\",\"/1/5/\")");
        db.exec("insert into wz (PartNumber,Name,Specification,I_CATG_ID) values (\"A\",\"assembly\",\"big\",5),"
                "(\"N\",\"never made\",\"\",5),(\"K3\",\"three\",\"s3\",5),(\"K5\",\"five\",\"s5\",5)");
        db.exec("insert into productionorderhz (VoucherNO,KeepingAccountDate) values (\"SC001\",\"2026-03-04\"),"
                "(\"SC002\",\"2026-04-05\"),(\"SC003\",\"2026-05-06\")");
        db.exec("insert into productionorder (VoucherNO,NO,PartNumber,UnitPrice,Quantity) values "
                "(\"SC001\",1,\"A\",11.5,10),(\"SC002\",1,\"A\",0,4),(\"SC003\",1,\"K3\",2,1),(\"SC003\",2,\"N\",0,1)");
        // Stored in the reverse of their line order.
        db.exec("insert into mobomcost (VoucherNO,NO,PartNumber,PartNumberList,Quantity,PartCostPrice,PartCostAmount) "
                "values (\"SC001\",2,\"A\",\"K5\",1,5,5),(\"SC001\",1,\"A\",\"K3\",2,3.25,6.5),"
                "(\"SC002\",1,\"A\",\"K3\",9,9,81)");
    }
    void TearDown() override {
        SetMainFormLink(own);
        CurrentUser.HidePrice = 0;
        shelltest::SignedIn::TearDown();
    }

    // Opens the goods dialog of the item from the goods list and runs the handler in it.
    void EditItem(const QString& part, const std::function<void(TFrmWzInput*)>& handler) {
        auto* w = shelltest::OpenWindowFromMenu<TFrmwz>("jczlsz", "wzwf");
        ASSERT_NE(w, nullptr);
        QTreeWidget* tree = w->TreeView1;
        const auto found = tree->findItems("Hardware", Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found.first()).center());
        auto* ds = w->DataSource1();
        ASSERT_TRUE(ds->Locate("PartNumber", {part}));
        TDBGridH* grid = w->DBGrid1;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(ds->RecNo() - 1, 1)).center());
        bool done = false;
        WhenModal<TFrmWzInput>([&](TFrmWzInput* d) {
            handler(d);
            QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
            done = true;
        });
        QTest::mouseClick(w->BtnEdit, Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] { return done && !QApplication::activeModalWidget(); }, 20000));
    }
    // Shows the bill's page, clicks "..." and runs the handler in the history window.
    void OpenHistory(TFrmWzInput* d, const std::function<void(TFrmBomPriceHis*)>& handler) {
        QTabBar* bar = d->PageControl1->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(d->PageControl1->indexOf(d->TabSheetBOM)).center());
        EXPECT_TRUE(d->btnBomPriceHis->isVisible());
        bool shown = false;
        WhenModal<TFrmBomPriceHis>([&](TFrmBomPriceHis* h) {
            handler(h);
            shown = true;
            QTest::mouseClick(h->BitBtn1, Qt::LeftButton);
        });
        QTest::mouseClick(d->btnBomPriceHis, Qt::LeftButton);
        EXPECT_TRUE(WaitFor([&] { return shown && QApplication::activeModalWidget() == d; }, 20000));
    }
    // Clicks the cell and presses Ctrl+Enter in its editor: the cell's ellipsis.
    static void Ellipsis(TImpStringgrid* g, int col, int row) {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->CellRect(col, row).center());
        if (!g->InplaceEditor() || !g->InplaceEditor()->isVisible())
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->CellRect(col, row).center());
        ASSERT_TRUE(g->InplaceEditor() && g->InplaceEditor()->isVisible());
        QTest::keyClick(g->InplaceEditor(), Qt::Key_Return, Qt::ControlModifier);
    }
    static QStringList Row(TImpStringgrid* g, int row) {
        QStringList cells;
        for (int c = 0; c < g->ColCount(); ++c) cells << g->Cells(c, row);
        return cells;
    }
};

// An item never produced, and one produced only at cost 0, have an empty history.
TEST_F(BomPriceHis, EmptyForAnItemNeverProducedOrProducedAtNoCost) {
    for (const QString& part : {QStringLiteral("K5"), QStringLiteral("N")}) {
        EditItem(part, [&](TFrmWzInput* d) {
            OpenHistory(d, [&](TFrmBomPriceHis* h) {
                EXPECT_EQ(h->DBGrid1->RowCount(), 2) << part.toStdString();
                EXPECT_EQ(Row(h->DBGrid1, 1).join(""), "") << part.toStdString();
            });
        });
    }
}

// The history of the item lists the order with a cost; its cost's ellipsis shows the make-up
// in line order; the caption names the item.
TEST_F(BomPriceHis, HistoryAndMakeUpInLineOrder) {
    EditItem("A", [&](TFrmWzInput* d) {
        OpenHistory(d, [&](TFrmBomPriceHis* h) {
            EXPECT_TRUE(h->windowTitle().endsWith(" A-assembly")) << h->windowTitle().toStdString();
            EXPECT_EQ(h->DBGrid1->RowCount(), 2);
            EXPECT_EQ(Row(h->DBGrid1, 1), (QStringList{"2026-03-04", "SC001", FormatFloatN(11.5, 2)}));
            tarvik::test::SaveWindowShot(h, "BomPriceHis_" + language);
            QStringList made;
            WhenModal<TFrmBomPriceHisDtl>([&](TFrmBomPriceHisDtl* m) {
                for (int r = 1; r < m->DBGrid1->RowCount(); ++r) made << Row(m->DBGrid1, r).join("|");
                tarvik::test::SaveWindowShot(m, "BomPriceHisDtl_" + language);
                QTest::mouseClick(m->BitBtn1, Qt::LeftButton);
            });
            Ellipsis(h->DBGrid1, TFrmBomPriceHis::kUnitPrice, 1);
            ASSERT_TRUE(WaitFor([&] { return QApplication::activeModalWidget() == h; }));
            EXPECT_EQ(made, (QStringList{"K3|three|s3|2.00|3.25|6.50", "K5|five|s5|1.00|5.00|5.00"}));
        });
    });
}

// With a production-order editor the order number's ellipsis opens the order for viewing,
// reusing an open editor; without one the number offers no ellipsis and opens nothing.
TEST_F(BomPriceHis, OrderNumberOpensTheOrderOnlyWhileTheLinkHasAnEditor) {
    for (const bool editor : {true, false}) {
        TOrderLink link(own, editor);
        SetMainFormLink(&link);
        EditItem("A", [&](TFrmWzInput* d) {
            OpenHistory(d, [&](TFrmBomPriceHis* h) {
                TImpColumn* column = h->DBGrid1->Columns()->Items(TFrmBomPriceHis::kVoucherNO);
                EXPECT_EQ(column->ButtonStyle() == TImpColumnButtonStyle::cbsEllipsis, editor);
                Ellipsis(h->DBGrid1, TFrmBomPriceHis::kVoucherNO, 1);
                QApplication::processEvents();
            });
        });
        SetMainFormLink(own);
        if (editor)
            EXPECT_EQ(link.Opened, QStringList{QStringLiteral("%1 %2 SC001 1").arg(int(vtSCDHD)).arg(int(CMD::cmdVIEW))});
        else
            EXPECT_TRUE(link.Opened.isEmpty());
    }
}

// HidePrice masks the history's cost and both costs of the make-up, not the quantity.
TEST_F(BomPriceHis, HidePriceMasksBothCostsButNotTheQuantity) {
    CurrentUser.HidePrice = 1;
    EditItem("A", [&](TFrmWzInput* d) {
        OpenHistory(d, [&](TFrmBomPriceHis* h) {
            EXPECT_EQ(Row(h->DBGrid1, 1), (QStringList{"2026-03-04", "SC001", "*****"}));
            QStringList first;
            WhenModal<TFrmBomPriceHisDtl>([&](TFrmBomPriceHisDtl* m) {
                first = Row(m->DBGrid1, 1);
                QTest::mouseClick(m->BitBtn1, Qt::LeftButton);
            });
            Ellipsis(h->DBGrid1, TFrmBomPriceHis::kUnitPrice, 1);
            ASSERT_TRUE(WaitFor([&] { return QApplication::activeModalWidget() == h; }));
            EXPECT_EQ(first, (QStringList{"K3", "three", "s3", "2.00", "*****", "*****"}));
        });
    });
}

// Both statements read by key: the item's production-order lines by PartNumber, the make-up
// by the order and item of mobomcost.
TEST_F(BomPriceHis, BothStatementsUseKeyRanges) {
    QStringList values;
    for (int i = 0; i < 300; ++i) {
        values << QStringLiteral("(\"P%1\",1,\"K5\",1,1)").arg(i);
        values << QStringLiteral("(\"P%1\",2,\"K3\",1,1)").arg(i);
    }
    db.exec("insert into productionorder (VoucherNO,NO,PartNumber,UnitPrice,Quantity) values " + values.join(","));
    QStringList hz, cost;
    for (int i = 0; i < 300; ++i) {
        hz << QStringLiteral("(\"P%1\",\"2026-01-01\")").arg(i);
        cost << QStringLiteral("(\"P%1\",1,\"K5\",\"K3\",1,1,1)").arg(i);
    }
    db.exec("insert into productionorderhz (VoucherNO,KeepingAccountDate) values " + hz.join(","));
    db.exec("insert into mobomcost (VoucherNO,NO,PartNumber,PartNumberList,Quantity,PartCostPrice,PartCostAmount) "
            "values " + cost.join(","));
    db.exec("analyze table productionorder,productionorderhz,mobomcost");
    const auto plan = [&](const QString& sql) {
        QStringList out;
        // table, type, key of every step of the plan
        for (const QStringList& r : db.rows("explain " + sql)) out << r.value(2) + ":" + r.value(3) + ":" + r.value(5);
        return out;
    };
    const QStringList history = plan(TFrmBomPriceHis::HistorySQL("A"));
    EXPECT_TRUE(history.contains("po:ref:PartNumber")) << history.join(" ").toStdString();
    EXPECT_TRUE(history.contains("pohz:eq_ref:PRIMARY")) << history.join(" ").toStdString();
    const QStringList makeUp = plan(TFrmBomPriceHisDtl::MakeUpSQL("SC001", "A"));
    EXPECT_TRUE(makeUp.contains("mobomcost:ref:VoucherNO")) << makeUp.join(" ").toStdString();
    EXPECT_TRUE(makeUp.contains("wz:eq_ref:PRIMARY")) << makeUp.join(" ").toStdString();
}

class BomPriceHisEnglish : public BomPriceHis {
protected:
    void SetUp() override {
        language = QStringLiteral("ENGLISH");
        BomPriceHis::SetUp();
    }
};

TEST_F(BomPriceHisEnglish, WindowsShowTheirEnglishTexts) {
    EditItem("A", [&](TFrmWzInput* d) {
        OpenHistory(d, [&](TFrmBomPriceHis* h) {
            EXPECT_TRUE(h->windowTitle().startsWith("B.o.m. production cost history")) << h->windowTitle().toStdString();
            EXPECT_EQ(h->DBGrid1->Columns()->Items(1)->Title()->Caption(), "Production order");
            tarvik::test::SaveWindowShot(h, "BomPriceHis_" + language);
            WhenModal<TFrmBomPriceHisDtl>([&](TFrmBomPriceHisDtl* m) {
                EXPECT_EQ(m->windowTitle(), "B.o.m. cost make-up");
                EXPECT_EQ(m->DBGrid1->Columns()->Items(4)->Title()->Caption(), "Unit cost");
                tarvik::test::SaveWindowShot(m, "BomPriceHisDtl_" + language);
                QTest::mouseClick(m->BitBtn1, Qt::LeftButton);
            });
            Ellipsis(h->DBGrid1, TFrmBomPriceHis::kUnitPrice, 1);
            ASSERT_TRUE(WaitFor([&] { return QApplication::activeModalWidget() == h; }));
        });
    });
}

} // namespace

} // namespace bom_price_his_test
