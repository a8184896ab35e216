// The history and favourites of a summary's dialog: adding, applying, the manager's rename,
// refusal of a name holding the stored separator, moves, deletion and Cancel.

#include "SummaryFixture.h"

#include "foundation/controls/TListView.h"

#include <QLineEdit>

namespace favourites_test {

using namespace summarytest;

namespace {

// Drives the favourites menu, its manager and the name prompt through real clicks, then checks the
// menu, the ticked fields and the stored layout entries against each other. The dialogs are modal,
// so each helper arms its handler with WhenModal before the click that opens the window; armed
// afterwards, it would come too late.
class Favourites : public Summaries {
protected:
    void SetUp() override { StartIn("ENGLISH"); }

    // Runs ABody on the favourites manager opened from the dialog's menu.
    static void InManager(TSummaryDialog* d, const std::function<void(TFrmFavManage*)>& ABody) {
        bool ran = false;
        WhenModal<TFrmFavManage>([&](TFrmFavManage* m) {
            ABody(m);
            ran = true;
        });
        ClickMenu(d->sbtnFav, d->PopupMenuFav, Item(d->PopupMenuFav, "MenuItemEditFav"));
        EXPECT_TRUE(WaitFor([&] { return ran; }, 10000));
    }
    // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to the
    // tree widget itself. ARow must be an existing row, as the item is used unchecked.
    static void SelectRow(TFrmFavManage* m, int ARow) {
        QTreeWidgetItem* item = m->FavLV->topLevelItem(ARow);
        QTest::mouseClick(m->FavLV->viewport(), Qt::LeftButton, {}, m->FavLV->visualItemRect(item).center());
    }
    // Renames the selected favourite through the name prompt.
    static void Rename(TFrmFavManage* m, const QString& AName) {
        WhenModal<QDialog>(
            [AName](QDialog* q) {
                auto* edit = q->findChild<QLineEdit*>("Edit1");
                // Typed keys replace the old name only because all of it is selected first.
                edit->selectAll();
                QTest::keyClicks(edit, AName);
                QTest::mouseClick(q->findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
            },
            "FrmInputQuery");
        QTest::mouseClick(m->btnEdit, Qt::LeftButton);
    }
    // One "name|fields" string per row, in list order, so a single comparison covers names, fields
    // and order.
    static QStringList Rows(TFrmFavManage* m) {
        QStringList rows;
        for (int i = 0; i < m->FavLV->topLevelItemCount(); ++i)
            rows << m->FavLV->topLevelItem(i)->text(0) + "|" + m->FavLV->topLevelItem(i)->text(1);
        return rows;
    }
};

TEST_F(Favourites, AreAddedOnceAppliedRenamedMovedAndDeletedTogetherWithTheirFields) {
    const QString goodsByPlace = "Part number+Warehouse+Amount";
    const QString byDocument = "Stock-in no.+Amount";
    RunDialog("rkflhz", [&](TSummaryDialog* d) {
        // Items 4 and 11 give "Part number+Warehouse"; "Amount" comes from the sum list, where
        // item 1 is ticked without the test touching it.
        Tick(d->chklstGroupFields, {4, 11});
        // The second pass adds the same fields again and must leave one menu entry and a stored
        // count of 1.
        for (int twice = 0; twice < 2; ++twice)
            ClickMenu(d->sbtnFav, d->PopupMenuFav, Item(d->PopupMenuFav, "MenuItemAddToFav"));
        EXPECT_EQ(Captions(d->PopupMenuFav), QStringList({"Add to favourites", "Manage favourites...", "-", goodsByPlace}));
        EXPECT_EQ(Layout("frmrkflhz", "Favs"), "1");
        EXPECT_EQ(Layout("frmrkflhz", "Fav0"), goodsByPlace);
        // Without clearing first, the second favourite would hold items 0, 4 and 11 instead of
        // item 0 alone.
        Untick(d->chklstGroupFields);
        Tick(d->chklstGroupFields, {0});
        ClickMenu(d->sbtnFav, d->PopupMenuFav, Item(d->PopupMenuFav, "MenuItemAddToFav"));
        // Applied: exactly the favourite's fields.
        ClickMenu(d->sbtnFav, d->PopupMenuFav, ItemCaptioned(d->PopupMenuFav, goodsByPlace));
        EXPECT_EQ(TBaseFLSearchForm::Ticked(d->chklstGroupFields), QList<int>({4, 11}));
        EXPECT_EQ(TBaseFLSearchForm::Ticked(d->chklstSumFields), QList<int>{1});

        InManager(d, [&](TFrmFavManage* m) {
            // A favourite that was never renamed shows its field captions as its name too.
            EXPECT_EQ(Rows(m), QStringList({goodsByPlace + "|" + goodsByPlace, byDocument + "|" + byDocument}));
            EXPECT_FALSE(m->Action_Edit->isEnabled());
            SelectRow(m, 0);
            EXPECT_FALSE(m->Action_Up->isEnabled());
            Rename(m, "X");
            // " - " separates the stored name from the fields: refused, the name stays.
            SelectRow(m, 1);
            // Has to exist before the rename that is refused, so that it is there to answer the
            // message.
            MessageAnswerer answers;
            Rename(m, "by - document");
            EXPECT_TRUE(WaitFor([&] { return !answers.Texts.isEmpty(); }, 5000));
            EXPECT_EQ(answers.Texts, QStringList{GetLangString("favnamehasseparator")});
            EXPECT_EQ(Rows(m), QStringList({"X|" + goodsByPlace, byDocument + "|" + byDocument}));
            // Down and up again, then down: name and fields move together.
            SelectRow(m, 0);
            // With two rows, moving row 0 down makes it the last one, so Down is disabled. The
            // moved row stays current, which lets the next two clicks act on it without selecting
            // it again.
            QTest::mouseClick(m->btnMoveDown, Qt::LeftButton);
            EXPECT_EQ(m->FavLV->indexOfTopLevelItem(m->FavLV->currentItem()), 1);
            EXPECT_FALSE(m->Action_Down->isEnabled());
            QTest::mouseClick(m->btnMoveUp, Qt::LeftButton);
            QTest::mouseClick(m->btnMoveDown, Qt::LeftButton);
            EXPECT_EQ(Rows(m), QStringList({byDocument + "|" + byDocument, "X|" + goodsByPlace}));
            EXPECT_TRUE(m->Dirty());
            QTest::mouseClick(m->BitBtn1, Qt::LeftButton);
        });
        EXPECT_EQ(Captions(d->PopupMenuFav),
                  QStringList({"Add to favourites", "Manage favourites...", "-", byDocument, "X"}));
        // With the group list cleared, items 4 and 11 can only come back through the renamed
        // favourite.
        Untick(d->chklstGroupFields);
        ClickMenu(d->sbtnFav, d->PopupMenuFav, ItemCaptioned(d->PopupMenuFav, "X"));
        EXPECT_EQ(TBaseFLSearchForm::Ticked(d->chklstGroupFields), QList<int>({4, 11}));
    });
    // The stored index follows the order in the manager: X moved from 0 to 1. A renamed entry is
    // stored as "name - fields", while an unrenamed one holds the fields alone, as Fav0 did above.
    EXPECT_EQ(Layout("frmrkflhz", "Favs"), "2");
    EXPECT_EQ(Layout("frmrkflhz", "Fav1"), "X - " + goodsByPlace);

    // Opened again: the favourites come back; Cancel in the manager changes nothing; all
    // deleted and OK leaves the two command items.
    RunDialog("rkflhz", [&](TSummaryDialog* d) {
        EXPECT_EQ(Captions(d->PopupMenuFav),
                  QStringList({"Add to favourites", "Manage favourites...", "-", byDocument, "X"}));
        InManager(d, [&](TFrmFavManage* m) {
            SelectRow(m, 0);
            QTest::mouseClick(m->btnDel, Qt::LeftButton);
            EXPECT_EQ(Rows(m).size(), 1);
            QTest::mouseClick(m->BitBtn2, Qt::LeftButton);
        });
        // Two commands, the separator and both favourites: the row deleted before Cancel is still
        // in the menu.
        EXPECT_EQ(Captions(d->PopupMenuFav).size(), 5);
        EXPECT_EQ(Layout("frmrkflhz", "Favs"), "2");
        InManager(d, [&](TFrmFavManage* m) {
            for (int i = 0; i < 2; ++i) {
                // Row 0 both times, because the remaining favourite moves up after the first
                // deletion.
                SelectRow(m, 0);
                QTest::mouseClick(m->btnDel, Qt::LeftButton);
            }
            EXPECT_EQ(Rows(m), QStringList());
            QTest::mouseClick(m->BitBtn1, Qt::LeftButton);
        });
        // The separator goes with the last favourite.
        EXPECT_EQ(Captions(d->PopupMenuFav), QStringList({"Add to favourites", "Manage favourites..."}));
    });
    EXPECT_EQ(Layout("frmrkflhz", "Favs"), "0");
}

TEST_F(Favourites, AHistoryEntryWhoseCaptionsAreNotInTheListUnticksEverything) {
    // Written before the dialog runs, since its history menu is filled from these entries. The
    // first has Chinese captions, which match nothing in the English lists; the second differs
    // from the list captions only in case and still matches.
    WriteLayout("frmrkflhz", "Hiss", "2");
    WriteLayout("frmrkflhz", "His0", "物品代码+金额");
    WriteLayout("frmrkflhz", "His1", "part number+AMOUNT");
    RunDialog("rkflhz", [&](TSummaryDialog* d) {
        ASSERT_EQ(Captions(d->PopupMenuHis), QStringList({"物品代码+金额", "part number+AMOUNT"}));
        DateBy(d, 2);
        // The matching entry is applied first, so that there are ticks in both lists for the
        // unmatched one to clear.
        ClickMenu(d->sbtnHis, d->PopupMenuHis, d->PopupMenuHis->actions()[1]);
        EXPECT_EQ(TBaseFLSearchForm::Ticked(d->chklstGroupFields), QList<int>{4});
        EXPECT_EQ(TBaseFLSearchForm::Ticked(d->chklstSumFields), QList<int>{1});
        ClickMenu(d->sbtnHis, d->PopupMenuHis, d->PopupMenuHis->actions()[0]);
        EXPECT_TRUE(TBaseFLSearchForm::Ticked(d->chklstGroupFields).isEmpty());
        EXPECT_TRUE(TBaseFLSearchForm::Ticked(d->chklstSumFields).isEmpty());
        // The date grouping is not part of an entry.
        EXPECT_EQ(d->ComboBox1->currentIndex(), 2);
    });
}

}  // namespace

} // namespace favourites_test
