// The interface settings of a list window's data grid, opened by the grid's pop-up item:
// captions, order and visibility of the columns; a new caption kept in the custom text file
// under the column's design position.

#include "ListWindowFixture.h"

#include "foundation/controls/TDBGridH.h"
#include "foundation/forms/TFrmColumnProperty.h"
#include "foundation/forms/TMainFormLink.h"
#include "foundation/language/Language.h"
#include "platform/ini/TMemIniFile.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

namespace column_property_list_test {

namespace {

// The main window's part the list relies on: its settings dialog.
class TSettingsHost : public TMainFormLink {
public:
    bool HasChildTab(quint64) const override { return false; }
    void AddChildTab(quint64, const QString&) override {}
    void SelectChildTab(quint64) override {}
    void RemoveChildTab(quint64) override {}
    void ShowColumnProperty(QWidget* AGrid) override { ShowColumnPropertyDialog(AGrid); }
};

class ListColumnProperty : public ListWindow {
protected:
    // SetUp registers its address as the main form link. TearDown clears the link first, so it
    // does not outlast this member.
    TSettingsHost host;
    // Lang.ini selects ENGLISH, and ENGLISH.ini gives the column at index 2 the caption "Price".
    // The strings are invalidated after both files are written, so that a later lookup finds them.
    void SetUp() override {
        ListWindow::SetUp();
        dir->writeFile("Lang/Lang.ini", "[Default]\nLanguage=ENGLISH\n");
        TMemIniFile lang(dir->file("Lang/ENGLISH.ini"));
        lang.WriteString("GoodsList", "DBGrid1.Columns[2].Title.Caption", "Price");
        lang.UpdateFile();
        InvalidateLanguageStrings();
        SetMainFormLink(&host);
    }
    void TearDown() override {
        SetMainFormLink(nullptr);
        ListWindow::TearDown();
        // Invalidated again so that captions from this test's language files do not carry over
        // into the next test.
        InvalidateLanguageStrings();
    }
    // Right-clicks the grid and clicks its pop-up item "columnproperty"; `act` works the dialog.
    void Settings(const std::function<void(TFrmColumnProperty&)>& act) {
        bool acted = false;
        // The menu hangs on the grid as a dynamic property. The value is null when the property is
        // absent or holds another type, hence the assertion.
        auto* menu = window->DBGrid1->property("PopupMenu").value<QMenu*>();
        ASSERT_TRUE(menu);
        // Through the window, as the desktop delivers it, so that the click asks for the menu.
        const QPoint at = window->DBGrid1->viewport()->mapTo(window.get(), QPoint(20, 10));
        QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, at);
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
        // The item is found by its translated text and stays null when no action carries it.
        QAction* item = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == GetLangString("columnproperty")) item = a;
        ASSERT_TRUE(item);
        // Registered before the click below, because a modal dialog can keep that click from
        // returning until it closes.
        WhenModal<TFrmColumnProperty>([&](TFrmColumnProperty& d) {
            acted = true;
            act(d);
            // A step that pressed a closing button leaves nothing to do here. One that merely
            // looked around leaves the dialog open, and rejecting it ends the modal run without
            // applying anything.
            if (d.isVisible()) d.reject();
        });
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return acted; }));
    }
    // Gives -1 for an unknown caption. QListWidget::item(-1) is null, which the assertion in Click
    // reports.
    static int Row(QListWidget* AList, const QString& ACaption) {
        for (int i = 0; i < AList->count(); ++i)
            if (AList->item(i)->text() == ACaption) return i;
        return -1;
    }
    // A failed assertion leaves just this helper; the calling test goes on.
    static void Click(QListWidget* AList, const QString& ACaption) {
        QListWidgetItem* item = AList->item(Row(AList, ACaption));
        ASSERT_TRUE(item) << ACaption.toStdString();
        QTest::mouseClick(AList->viewport(), Qt::LeftButton, {}, AList->visualItemRect(item).center());
    }
    QString Custom(const QString& key) const {
        return TMemIniFile(GetCustomLanguageFileName()).ReadString("GoodsList", key, "<none>");
    }
};

TEST_F(ListColumnProperty, ANewCaptionOrderAndVisibilityApplyAndTheCaptionIsKeptByDesignPosition) {
    auto& w = Open();
    w.DoSearch();
    ASSERT_EQ(w.DBGrid1->Columns(2)->TitleCaption(), "Price");
    Settings([&](TFrmColumnProperty& d) {
        EXPECT_FALSE(d.GroupBoxUI->isVisibleTo(&d));
        EXPECT_FALSE(d.lbeRowHeight->isVisibleTo(&d));
        Click(d.CheckListBoxColumns, "Price");
        d.lbeColumnTitle->setFocus();
        // Selecting the old text makes the typed caption replace "Price" instead of adding to it.
        d.lbeColumnTitle->selectAll();
        QTest::keyClicks(d.lbeColumnTitle, "Sale price");
        QTest::keyClick(d.lbeColumnTitle, Qt::Key_Return);
        Click(d.CheckListBoxColumns, "Quantity");
        // Space toggles the check mark of the current row, which hides the Quantity column.
        QTest::keyClick(d.CheckListBoxColumns, Qt::Key_Space);
        Click(d.CheckListBoxColumns, "Name");
        // Name moves from place 1 to 0 and pushes PartNumber to 1, as checked after the dialog
        // closes.
        QTest::mouseClick(d.sbtnUp, Qt::LeftButton);
        EXPECT_EQ(d.CheckListBoxColumns->currentRow(), 0);
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    });
    TDBGridH* g = w.DBGrid1;
    // Columns are looked up by field name here, because their places have just changed.
    EXPECT_EQ(g->ToColumn("SalePrice")->TitleCaption(), "Sale price");
    EXPECT_FALSE(g->ToColumn("SaleQty")->Visible());
    EXPECT_EQ(g->ToColumn("Name")->Index(), 0);
    EXPECT_EQ(g->ToColumn("PartNumber")->Index(), 1);
    EXPECT_EQ(Custom("DBGrid1.Columns[2].Title.Caption"), "Sale price");

    // The default is the language file's caption, whatever the custom text holds.
    Settings([&](TFrmColumnProperty& d) {
        Click(d.CheckListBoxColumns, "Sale price");
        // The default button fills in "Price" from ENGLISH.ini, though the custom text holds "Sale
        // price". Settings then rejects the dialog, so the custom caption stays for the reopened
        // window below.
        QTest::mouseClick(d.btnDefaultColumnTitle, Qt::LeftButton);
        EXPECT_EQ(d.lbeColumnTitle->text(), "Price");
    });
    Reopen();
    EXPECT_EQ(window->DBGrid1->ToColumn("SalePrice")->TitleCaption(), "Sale price");
}

} // namespace

} // namespace column_property_list_test
