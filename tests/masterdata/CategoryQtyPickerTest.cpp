// The category picker opened from a supplier filter's "..." and on the goods categories, and
// the quantity-by-unit dialog: units added up in the main unit, the number keys, the blank
// and unit-less refusals; the pickers rendered in both languages.

#include "tests/masterdata/PickerTestSupport.h"
#include "tests/masterdata/SelectorFixture.h"

#include "foundation/common/LangFormat.h"
#include "foundation/controls/TImpGridInplaceEdit.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/lists/CategoryTree.h"
#include "foundation/lists/TBaseDataForm.h"
#include "masterdata/CodeTables.h"
#include "masterdata/GoodsRoutines.h"
#include "masterdata/MasterDataModule.h"
#include "masterdata/SelectorPickers.h"
#include "masterdata/TFrameListFilter.h"
#include "masterdata/TFramePartnerFilter.h"
#include "masterdata/TFrmCatgSelector.h"
#include "masterdata/TfrmQtyListInput.h"
#include "tests/support/WindowShot.h"

#include <QBoxLayout>
#include <QToolButton>
#include <QTreeWidget>

namespace category_qty_picker_test {

using namespace mdtest;

namespace {

// A bare list form that hosts the supplier filter frame. Its select carries I_CATG_ID and
// SupplierNo, the two columns the test hands to SetField.
class TSupplierList : public TBaseDataForm {
public:
    QString GetBaseSQLStr() override { return QStringLiteral("select SupplierNo, CropName, I_CATG_ID from gfdw"); }
    void FormatStringText(TField& Sender, QString& Text, bool) override { Text = Sender.AsString(); }
};

class CategoryQtyPickers : public SelectorTest {
protected:
    // This hides the base class's static function of the same name, so the base has to be called
    // by hand, and first, because suiteDb is used right after it.
    static void SetUpTestSuite() {
        SelectorTest::SetUpTestSuite();
        // Categories form one chain, Goods, Tools, Hammers, Claw, with each path spelling the ids
        // down from the root. The update only renames, so row 1 must already exist. U1 has three
        // units with the third flagged as main, U2 has no unit rows, and U3 has two units with
        // neither flagged; the refusal cases depend on those gaps.
        suiteDb->exec(QString::fromUtf8(R"(
update wz_catg set C_CATG_NAME='Goods' where I_CATG_ID=1;
insert into wz_catg (I_CATG_ID, I_CATG_PID, C_CATG_NAME, C_CATG_PATH) values
  (2,1,'Tools','/1/2/'),(3,2,'Hammers','/1/2/3/'),(4,3,'Claw','/1/2/3/4/');
insert into taxrate (TaxRate) values (0.13),(0.09),(0.06);
insert into xsfs (WayOfSale) values ('零售'),('批发'),('Online "shop"');
insert into wz (PartNumber, Name) values ('U1','Boxed screws'),('U2','No units'),('U3','No main unit');
insert into uomtrans (PartNumber, ID, MainUOM, UOMDescribe, TransRate) values
  ('U1',1,0,'箱',10),('U1',2,0,'包',20),('U1',3,1,'个',1),('U3',1,0,'box',10),('U3',2,0,'piece',1);
)"));
    }
    void SetUp() override {
        SelectorTest::SetUp();
        InstallMasterData();
        // Loads the goods categories here because the tests fetch them with CatgCacheOf and do not
        // load them themselves.
        LoadCatg(*DM, "wz_catg", false);
    }

    QString Current(TFrmCatgSelector* d) { return d->SelectedName(); }
    // Gives the first node with this caption, or nullptr when the tree holds none, so callers
    // check it before clicking.
    QTreeWidgetItem* Node(TFrmCatgSelector* d, const QString& caption) {
        for (QTreeWidgetItem* n : AllTreeNodes(d->TreeView1))
            if (n->text(0) == caption) return n;
        return nullptr;
    }
};

TEST_F(CategoryQtyPickers, SupplierRegionButtonConfirmsTheRootAndReopensOnTheOutermostLoadedAncestor) {
    TSupplierList list;
    // The form lives on the stack; if closing deleted it, it would be destroyed twice.
    list.setAttribute(Qt::WA_DeleteOnClose, false);
    auto* frame = new TFrameSupplierFilter(&list);
    // Places the frame at the top of the client panel. The cast holds only while that panel has a
    // box layout.
    static_cast<QBoxLayout*>(list.PanelClient->layout())->insertWidget(0, frame);
    frame->SetField("I_CATG_ID", "SupplierNo");
    list.resize(900, 500);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    ASSERT_TRUE(frame->btnMoreCatg->isVisible());

    // The root of a region tree can be chosen.
    WhenModal<TFrmCatgSelector>([&](TFrmCatgSelector* d) {
        // The answer is armed before the click that opens the dialog, since that click does not
        // return until the dialog closes. The other dialogs here are driven the same way.
        EXPECT_EQ(d->windowTitle(), "Choose a category");
        EXPECT_EQ(Current(d), "All");
        EXPECT_TRUE(d->BitBtn1->isEnabled());
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    });
    QTest::mouseClick(frame->btnMoreCatg, Qt::LeftButton);
    EXPECT_EQ(frame->edtCatg->text(), "All");

    // Steel, two levels below the root, chosen by expanding Metals.
    WhenModal<TFrmCatgSelector>([&](TFrmCatgSelector* d) {
        QTreeWidgetItem* metals = Node(d, "Metals");
        ASSERT_TRUE(metals);
        metals->setExpanded(true);
        QTreeWidgetItem* steel = Node(d, "Steel");
        ASSERT_TRUE(steel);
        // An item view takes its mouse events on the viewport, and visualItemRect gives viewport
        // coordinates, so the click goes there and not to the tree widget.
        QTest::mouseClick(d->TreeView1->viewport(), Qt::LeftButton, {}, d->TreeView1->visualItemRect(steel).center());
        EXPECT_EQ(Current(d), "Steel");
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    });
    QTest::mouseClick(frame->btnMoreCatg, Qt::LeftButton);
    // The edit shows the captions from the root down to the choice, not just the chosen one.
    EXPECT_EQ(frame->edtCatg->text(), "All - Metals - Steel");

    // Opened on Steel it stands on Metals, the outermost loaded node of the chain below the
    // root; Cancel keeps the filter's category. The search box's clear button empties it.
    QString reopened;
    WhenModal<TFrmCatgSelector>([&](TFrmCatgSelector* d) {
        // Copied out while the dialog is still open, to be checked after it has closed.
        reopened = Current(d);
        QTest::keyClicks(d->cboTreeSearchKeyWord, "Wood");
        QTest::mouseClick(d->sbtnClearTreeSearchKeyWord, Qt::LeftButton);
        EXPECT_EQ(d->cboTreeSearchKeyWord->text(), "");
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    });
    QTest::mouseClick(frame->btnMoreCatg, Qt::LeftButton);
    EXPECT_EQ(reopened, "Metals");
    EXPECT_EQ(frame->edtCatg->text(), "All - Metals - Steel");
}

TEST_F(CategoryQtyPickers, GoodsRootCannotBeConfirmed) {
    TCatgCache* cache = CatgCacheOf(*DM, "wz_catg");
    ASSERT_TRUE(cache);
    bool rootRefused = false;
    QString opened;
    WhenModal<TFrmCatgSelector>([&](TFrmCatgSelector* d) {
        // Read before Tools is clicked, because that click enables OK.
        rootRefused = Current(d) == "Goods" && !d->BitBtn1->isEnabled();
        opened = Current(d);
        QTreeWidgetItem* tools = Node(d, "Tools");
        ASSERT_TRUE(tools);
        QTest::mouseClick(d->TreeView1->viewport(), Qt::LeftButton, {}, d->TreeView1->visualItemRect(tools).center());
        EXPECT_TRUE(d->BitBtn1->isEnabled());
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    });
    QString code, name;
    // An empty start code opens the picker on the root; code and name receive the choice.
    ASSERT_TRUE(SelectCategoryRoutine()(*cache, "", code, name));
    EXPECT_TRUE(rootRefused) << opened.toStdString();
    EXPECT_EQ(code, "2");
    EXPECT_EQ(name, "Tools");
    // Opened on Claw, three levels down, it ends on Tools.
    WhenModal<TFrmCatgSelector>([&](TFrmCatgSelector* d) {
        opened = Current(d);
        d->reject();
    });
    // Cancel returns false and leaves the outputs alone, so code still holds the 2 from the first
    // call.
    EXPECT_FALSE(SelectCategoryRoutine()(*cache, "4", code, name));
    EXPECT_EQ(opened, "Tools");
    EXPECT_EQ(code, "2");
}

// --- quantities by unit

void TypeQty(TfrmQtyListInput* d, int row, const QString& keys) {
    // Types into column 1, the quantity column, of the given row. The cell is made current before
    // the editor opens, so that the editor belongs to it.
    TImpStringgrid* g = d->sgUOMTrans;
    g->setFocus();
    g->MoveTo(1, row);
    g->SetEditorMode(true);
    // Keys go to the inplace editor when one is showing, otherwise to the grid itself.
    QWidget* target = g->InplaceEditor() && g->InplaceEditor()->isVisible() ? static_cast<QWidget*>(g->InplaceEditor()) : g;
    // One key at a time, so that each is accepted or dropped on its own: of "x1q" only the 1
    // stays.
    for (const QChar c : keys) QTest::keyClicks(target, QString(c));
    // Editing ends here because callers read the cell or press OK straight afterwards.
    g->SetEditorMode(false);
}

TEST_F(CategoryQtyPickers, BoxesAndPacksAddUpInPiecesAndOnlyNumberKeysAreTaken) {
    // Start values that no correct result equals, so an output left unwritten shows up.
    double qty = -1;
    QString desc = "unchanged";
    QString blankMessage, typed;
    WhenModal<TfrmQtyListInput>([&](TfrmQtyListInput* d) {
        EXPECT_EQ(d->windowTitle(), "Quantity entry");
        // Units fill the grid from row 1 in ID order, so U1's main unit, the third, is on row 3,
        // marked by a star in column 4.
        EXPECT_EQ(d->FMainUOMIdx, 3);
        EXPECT_EQ(d->sgUOMTrans->Cells(4, 3), "*");
        // Nothing typed: the dialog stays open with its message.
        AnswerBox(QMessageBox::Ok, &blankMessage);
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());
        TypeQty(d, 1, "x1q");
        typed = d->sgUOMTrans->Cells(1, 1);
        TypeQty(d, 2, "3");
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    });
    ASSERT_TRUE(InputQtyByUOM("U1", qty, desc));
    EXPECT_EQ(blankMessage, GetLangString("plsinputqty"));
    EXPECT_EQ(typed, "1");
    // Each rate counts the next smaller unit: a box is 10 packs and a pack 20 pieces, so a box is
    // 200 pieces. One box and three packs make 200 + 3 * 20 = 260.
    EXPECT_DOUBLE_EQ(qty, 260);
    // The main unit was left blank and does not appear in the description.
    EXPECT_EQ(desc, QString::fromUtf8("1箱3包"));
}

struct RefusalCase {
    const char* Name;
    const char* PartNumber;
    const char* MessageKey;  // empty: no message
};

// Deriving from the picker fixture gives the cases its goods and units.
class QtyRefusals : public CategoryQtyPickers, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(QtyRefusals, AreToldAndLeaveTheQuantityUnchanged) {
    const RefusalCase c = GetParam();
    double qty = 7;
    QString desc = "kept", message;
    bool dialog = false;
    // Both answers are armed although neither may be needed: a case without a message never uses
    // the box, and a dialog that opened by mistake would be rejected instead of blocking the test.
    QPointer<QTimer> box = AnswerBox(QMessageBox::Ok, &message);
    QPointer<QTimer> input = WhenModal<TfrmQtyListInput>([&](TfrmQtyListInput* d) {
        dialog = true;
        d->reject();
    });
    EXPECT_FALSE(InputQtyByUOM(c.PartNumber, qty, desc));
    EXPECT_FALSE(dialog);
    EXPECT_EQ(qty, 7);
    EXPECT_EQ(desc, "kept");
    if (*c.MessageKey) {
        // The expected text has the part number filled in, so a message naming another item fails.
        EXPECT_EQ(message, FormatLangText(GetLangString(c.MessageKey), {c.PartNumber}));
    } else {
        EXPECT_EQ(message, "");
    }
    // An answer that never fired would still be waiting for a later test's window. If its timer is
    // already gone, the QPointer is null and the delete does nothing.
    delete box.data();
    delete input.data();
}

// U2 has no units, U3 has units but no main one, and NOSUCH is not a goods row, which is refused
// silently. The names become part of the test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Items, QtyRefusals,
                         ::testing::Values(RefusalCase{"NoUnits", "U2", "nouomlist"},
                                           RefusalCase{"NoMainUnit", "U3", "nomainuom"},
                                           RefusalCase{"NoGoods", "NOSUCH", ""}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(CategoryQtyPickers, CancelLeavesTheQuantityUnchanged) {
    double qty = 7;
    QString desc = "kept";
    WhenModal<TfrmQtyListInput>([&](TfrmQtyListInput* d) {
        // A quantity is entered first, so that Cancel has something to discard.
        TypeQty(d, 1, "2");
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    });
    EXPECT_FALSE(InputQtyByUOM("U1", qty, desc));
    EXPECT_EQ(qty, 7);
    EXPECT_EQ(desc, "kept");
}

// --- the pickers as the operator sees them, in both languages

TEST_F(CategoryQtyPickers, ShotsInBothLanguages) {
    // Pictures are taken only when a folder is set; otherwise the test counts as skipped, not
    // passed.
    if (tarvik::test::WindowShotFolder().isEmpty()) GTEST_SKIP() << "no TARVIK_WINDOW_SHOTS";
    for (const char* lang : {"CHINESE_SIMPLIFIED", "ENGLISH"}) {
        dir.writeFile("Lang/Lang.ini", QString("[Default]\nLanguage=%1\n").arg(lang).toUtf8());
        // Must follow the write of Lang.ini, so that strings already loaded are dropped and the
        // next dialog picks up the new language.
        InvalidateLanguageStrings();
        const QString suffix = QString("_") + lang;
        WhenModal<TFrmCodeTable>([&](TFrmCodeTable* p) {
            tarvik::test::SaveWindowShot(p, "TFrmGetTaxRate" + suffix);
            p->reject();
        });
        CreateCodeTablePicker(TCodeTable::TaxRate)->exec();
        WhenModal<TFrmCodeTable>([&](TFrmCodeTable* p) {
            tarvik::test::SaveWindowShot(p, "TFrmGetxsfs" + suffix);
            p->reject();
        });
        CreateCodeTablePicker(TCodeTable::Xsfs)->exec();
        WhenModal<TFrmCatgSelector>([&](TFrmCatgSelector* d) {
            tarvik::test::SaveWindowShot(d, "TFrmCatgSelector" + suffix);
            d->reject();
        });
        QString code, name;
        // Starts from Claw, so the picture shows the tree opened along a chain. The result is
        // ignored, as the dialog is rejected.
        SelectCategory(*CatgCacheOf(*DM, "wz_catg"), "4", code, name);
        WhenModal<TfrmQtyListInput>([&](TfrmQtyListInput* d) {
            // One quantity is typed so that the picture shows a filled cell.
            TypeQty(d, 1, "1");
            tarvik::test::SaveWindowShot(d, "TfrmQtyListInput" + suffix);
            d->reject();
        });
        double qty = 0;
        QString desc;
        InputQtyByUOM("U1", qty, desc);
    }
}

} // namespace

} // namespace category_qty_picker_test
