// The production order's generators as an operator sees them, in both languages: the material
// menu, the sub-order dialog and the split rule take their texts from the language files, and
// a screenshot is written when one is asked for (scripts/shots).

#include "ProductionFixture.h"

#include "documents/inventory/TFrmJASplitBy.h"
#include "documents/inventory/TFrmMOSPLIT.h"
#include "foundation/controls/TImpColumn.h"
#include "foundation/forms/LangControls.h"
#include "tests/support/WindowShot.h"

#include <QListWidget>
#include <QMenu>
#include <QPushButton>

namespace stockintest {
namespace production_dialogs_look_test {
namespace {

// Runs the inherited production fixture once per language. The parameter is the language name,
// which reaches both the program set-up and the names of the screenshots. TearDown is inherited
// unchanged.
class ProductionDialogsLook : public Production, public ::testing::WithParamInterface<const char*> {
protected:
    // Stands in for Production::SetUp and does not call it: the program is started in the
    // parameter's language first, so PrepareProduction has to be called here for the books,
    // departments and goods X and Y.
    void SetUp() override {
        SetUpInLanguage(GetParam());
        PrepareProduction();
        // Together with the bom rows this gives two levels: F lists S with quantity 2, and S lists
        // Y, which PrepareProduction already stored, with quantity 1.
        db.exec("insert into wz (PartNumber,Name,Unit,ProdDept) values ('F','Frame set','pcs','D1'),"
                "('S','Shaft','pcs','D2')");
        db.exec("insert into bom (NO,PartNumber,PartNumberList,Quantity) values (1,'F','S',2),(1,'S','Y',1)");
        // The goods were inserted by plain SQL, so the data module loads them after the insert,
        // before an editor is opened.
        DM->LoadWz(true);
        // The only order in the table, so it is the one OpenOrder shows. KeepingAccountDate is
        // filled, which makes it a posted order, and the totals of 10 agree with its single line.
        db.exec("insert into productionorderhz (VoucherNO,OrderDate,PRODDept,TotalQuantity,TotalRemainingQty,Operator,"
                "OperatDate,KeepingAccountDate,KAName) values ('PO4','2024-06-10 09:00:00','D1',10,10,'Administrator',"
                "'2024-06-10 09:00:00','2024-06-10 09:30:00','Administrator')");
        db.exec("insert into productionorder (VoucherNO,NO,PartNumber,Quantity,RemainingQuantity,StartDate) values "
                "('PO4',1,'F',10,10,'2026-03-01')");
    }
    // The language is part of the name so that the second run does not overwrite the first, as in
    // TFrmPROD_generators_ENGLISH.
    QString Shot(const char* name) const { return QString::fromLatin1(name) + "_" + GetParam(); }
};

TEST_P(ProductionDialogsLook, TheGeneratorsShowTheirTextsInTheLanguage) {
    FrmMain->resize(1280, 800);
    TFrmPROD* f = OpenOrder();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->EdtDjbh->text(), "PO4");
    // The object name is the key in the language file, so renaming an action in the code without
    // its entry fails here. The "?" stands out as the expected text when an entry is absent.
    for (QAction* a : {f->Action_MRP1, f->Action_MRP2, f->Action_MRP3})
        EXPECT_EQ(a->text(), ReadLangString("FrmPROD", a->objectName() + ".Caption", "?"));
    // The button carries the text of Action_MRP, not one under its own name.
    EXPECT_EQ(f->btnMRP->text(), ReadLangString("FrmPROD", "Action_MRP.Caption", "?"));
    tarvik::test::SaveWindowShot(FrmMain, Shot("TFrmPROD_generators"));

    bool split = false;
    // Set before the click, because the dialog is modal and has to be handled while it is open.
    // Another kind of window is closed and leaves the flag false, which fails the check after the
    // click.
    OnNextModal([&split, this](QWidget* w) {
        auto* d = qobject_cast<TFrmMOSPLIT*>(w);
        if (!d) return (void)w->close();
        split = true;
        EXPECT_EQ(d->windowTitle(), ReadLangString("FrmMOSPLIT", "Caption", "?"));
        const QStringList titles = FromCommaText(GetLangString("mosplitcolumn"));
        EXPECT_EQ(titles.size(), 16);
        // A list shorter than 16 is harmless to the loop: value() gives an empty string past the
        // end, and the titles are merely reported as different.
        for (int c = 0; c < 16; ++c) EXPECT_EQ(d->sgBOM->Columns()->Items(c)->Title()->Caption(), titles.value(c));
        for (QPushButton* b : {d->btnExpandFirst, d->btnExpandALL, d->btnCollapseALL, d->BitBtn1, d->BitBtn2})
            EXPECT_EQ(b->text(), ReadLangString("FrmMOSPLIT", b->objectName() + ".Caption", "?"));
        EXPECT_FALSE(d->btnExpandFirst->icon().isNull());
        QTest::mouseClick(d->btnExpandALL, Qt::LeftButton);
        QTest::qWait(50);
        tarvik::test::SaveWindowShot(d, Shot("TFrmMOSPLIT"));
        // The dialog must be ended inside the handler, or the click that opened it would not
        // return.
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    });
    Click(f->btnMOSPLIT);
    EXPECT_TRUE(split);

    bool rule = false;
    OnNextModal([&rule, this](QWidget* w) {
        auto* d = qobject_cast<TFrmJASplitBy*>(w);
        if (!d) return (void)w->close();
        rule = true;
        EXPECT_EQ(d->windowTitle(), ReadLangString("FrmJASplitBy", "Caption", "?"));
        EXPECT_EQ(d->Count(), 12);
        EXPECT_EQ(d->BitBtn1->text(), ReadLangString("FrmJASplitBy", "BitBtn1.Caption", "?"));
        tarvik::test::SaveWindowShot(d, Shot("TFrmJASplitBy"));
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    });
    Click(f->btnJobAssign);
    EXPECT_TRUE(rule);
    f->Discard();
}

// Each value runs the whole test again, from set-up to tear-down.
INSTANTIATE_TEST_SUITE_P(Languages, ProductionDialogsLook, ::testing::Values("ENGLISH", "CHINESE_SIMPLIFIED"));

} // namespace

} // namespace production_dialogs_look_test
} // namespace stockintest
