// The drop-down selector frames driven by keys and the mouse on a dialog over the private
// server: the typing pause, the keys and clicks that close the list, what the edit shows
// afterwards and how the shared lookup data sets are given back.

#include "tests/masterdata/SelectorFixture.h"

#include "datamodule/DMTitles.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/LangFormat.h"
#include "foundation/controls/TDBGridH.h"
#include "masterdata/SelectorMatch.h"
#include "masterdata/SelectorPickers.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "tests/masterdata/PickerTestSupport.h"
#include "tests/support/WindowShot.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QPushButton>
#include <QWheelEvent>

#include <optional>

namespace selector_frame_test {

using namespace mdtest;
using tarvik::data::TClientDataSet;
using tarvik::data::TDataSet;
using tarvik::data::TField;
using tarvik::data::TFieldType;

namespace {

// The titles of the rows the data set shows now.
QStringList Rows(TDataSet& ds, const QString& field = QStringLiteral("_name")) {
    // The count and the record scopes follow the filter and index in force, so the same call gives
    // the full list or the narrowed one. The other tests rely on this to see what a selector left
    // on the set.
    QStringList out;
    for (int i = 0; i < ds.RecordCount(); ++i) {
        const TDataSet::TRecordScope scope(ds, i);
        out << ds.FieldByName(field).AsString();
    }
    return out;
}

// An empty set has no record to read, so it gives an empty text and the comparison in the test
// fails plainly.
QString Current(TDataSet& ds) { return ds.IsEmpty() ? QString() : ds.FieldByName("_name").AsString(); }

// A delta of 120 is one notch of an ordinary wheel; the negative value turns it towards the user,
// which moves down the list. sendEvent delivers at once, so the effect can be checked on the next
// line.
void Wheel(QWidget* w, int delta) {
    QWheelEvent e(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, delta), Qt::NoButton, {},
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

} // namespace

// --- the match types and logic, on a small set of rows

struct MatchCase {
    // The name is printed when a case fails, as all cases share one expectation line.
    const char* name;
    // Field names are parted by semicolons. With one field the value is a plain text; with several
    // it is a QVariantList holding one value per field in the same order.
    QString keyFields;
    QVariant values;
    // One entry per key field. As the cases show, type 0 is equal, 1 contains, 3 begins with, 4
    // accepts anything and 8 looks the field up in a comma list; logic 0 joins the fields with
    // and, 1 with or.
    std::vector<quint8> types, logic;
    bool usePY;
    QStringList expected;
};

TEST(SelectorMatch, MatchTypesAndLogicOverCodeNameAndPinyinInitials) {
    TClientDataSet ds;
    // The category is an integer field while the list to match comes as text, so the list cases
    // also cover comparing a number with text elements.
    ds.SetFieldDefs({{"_name", TFieldType::String, 60}, {"WarehouseCode", TFieldType::String, 2},
                     {"I_CATG_ID", TFieldType::Integer, 0}});
    ds.CreateDataSet();
    // The categories 1, 11, 21 and 2 share digits on purpose: a plain text search would find 1 and
    // 2 inside "11,21", while a match by elements must give just the rows with 11 and 21.
    ds.LoadRows({{"C001 - Acme Trading", "01", 1},
                 {"C002 - 北京贸易", "02", 11},
                 {"C003 - Beta Works", "01", 21},
                 {"X1 - 上海商行", "02", 2}});
    const QStringList all = Rows(ds);
    // Two results are easy to misread. For the or case neither "zz" nor "09" is found in a row,
    // yet all rows are expected, while single-field cases with the same logic value do narrow the
    // list. For the and case "acme" fits C001, but its warehouse is 01 and not 02, so nothing is
    // left.
    const std::vector<MatchCase> cases = {
        {"contains, case-blind", "_name", "acme", {1}, {1}, false, {"C001 - Acme Trading"}},
        {"contains, empty key", "_name", "", {1}, {1}, false, all},
        {"pinyin initials found", "_name", "bjmy", {1}, {1}, true, {"C002 - 北京贸易"}},
        {"pinyin off", "_name", "bjmy", {1}, {1}, false, {}},
        {"pinyin initials part", "_name", "SH", {1}, {1}, true, {"X1 - 上海商行"}},
        {"equal", "_name", "c003 - beta works", {0}, {1}, false, {"C003 - Beta Works"}},
        {"equal is not contains", "_name", "C003", {0}, {1}, false, {}},
        {"begins with", "_name", "c00", {3}, {1}, false, {"C001 - Acme Trading", "C002 - 北京贸易", "C003 - Beta Works"}},
        {"any", "_name", "nothing like it", {4}, {1}, false, all},
        {"in a list: elements, not text", "I_CATG_ID", "11,21", {8}, {1}, false, {"C002 - 北京贸易", "C003 - Beta Works"}},
        {"in a list: 1 is not in 11,21", "I_CATG_ID", "11,21,", {8}, {1}, false, {"C002 - 北京贸易", "C003 - Beta Works"}},
        {"in a quoted list", "WarehouseCode", "\"02\",\"03\"", {8}, {1}, false, {"C002 - 北京贸易", "X1 - 上海商行"}},
        {"contains and equal warehouse", "_name;WarehouseCode", QVariantList{"c", "01"}, {1, 0}, {0, 0}, false,
         {"C001 - Acme Trading", "C003 - Beta Works"}},
        {"contains and in category list", "_name;I_CATG_ID", QVariantList{"", "1,2"}, {1, 8}, {0, 0}, false,
         {"C001 - Acme Trading", "X1 - 上海商行"}},
        {"any and begins with", "_name;WarehouseCode", QVariantList{"zz", "0"}, {4, 3}, {0, 0}, false, all},
        {"or after true stays true", "_name;WarehouseCode", QVariantList{"zz", "09"}, {1, 0}, {1, 1}, false, all},
        {"and fails one field", "_name;WarehouseCode", QVariantList{"acme", "02"}, {1, 0}, {0, 0}, false, {}},
    };
    for (const MatchCase& c : cases) {
        // The filter handler holds a reference to this matcher, so the matcher must be prepared
        // before filtering goes on and must outlive it; filtering goes off again before the loop
        // body ends.
        TSelectorMatcher m;
        m.Prepare(ds, c.keyFields, c.values, c.types, c.logic, c.usePY);
        ds.OnFilterRecord = [&m](TDataSet&, bool& accept) { accept = m.Accept(); };
        ds.SetFiltered(true);
        EXPECT_EQ(Rows(ds), c.expected) << c.name;
        ds.SetFiltered(false);
    }
}

TEST(SelectorMatch, KeptInitialsFollowEditedAndReloadedTexts) {
    TClientDataSet ds;
    ds.SetFieldDefs({{"_name", TFieldType::String, 60}});
    ds.CreateDataSet();
    ds.LoadRows({{"A1 - 北京贸易"}, {"A2 - 上海商行"}});
    // A new matcher is made for each key, so initials that survive from one call to the next can't
    // be held in the matcher itself. The rows are collected while the filter is still on, since
    // afterwards the set shows all of them again.
    const auto pass = [&](const QString& key) {
        TSelectorMatcher m;
        m.Prepare(ds, "_name", key, {smContains}, {slOr}, true);
        ds.OnFilterRecord = [&m](TDataSet&, bool& accept) { accept = m.Accept(); };
        ds.SetFiltered(true);
        const QStringList rows = Rows(ds);
        ds.SetFiltered(false);
        return rows;
    };
    EXPECT_EQ(pass("bjmy"), QStringList({"A1 - 北京贸易"}));
    // The same key in capitals must find the same row: letter case plays no part in matching
    // initials.
    EXPECT_EQ(pass("BJMY"), QStringList({"A1 - 北京贸易"}));
    // A record given another text is matched by its new initials.
    ds.First();
    // The record stays in its place and only its text changes, so initials remembered by position
    // alone would still answer to "bjmy".
    ds.Edit();
    ds.FieldByName("_name").SetAsString("A1 - 广州五金");
    ds.Post();
    EXPECT_EQ(pass("bjmy"), QStringList());
    EXPECT_EQ(pass("gzwj"), QStringList({"A1 - 广州五金"}));
    // A reload brings new texts.
    ds.EmptyDataSet();
    // 北京贸易 stood in the first row before and now stands in the second. Initials left from the
    // first load would make "bjmy" find B1 instead of B2.
    ds.LoadRows({{"B1 - 天津电器"}, {"B2 - 北京贸易"}});
    EXPECT_EQ(pass("tjdq"), QStringList({"B1 - 天津电器"}));
    EXPECT_EQ(pass("bjmy"), QStringList({"B2 - 北京贸易"}));
    EXPECT_EQ(pass("shsh"), QStringList());
}

// A lookup set dropped and built again (a refresh, or a new set where a freed one stood)
// is matched on its own texts.
TEST(SelectorMatch, ASetBuiltAgainInTheSamePlaceMatchesItsOwnTexts) {
    // The optional keeps its value inside itself, so a set built again lies at the same address as
    // the one before. Anything remembered by the address of the set would then be taken for the
    // new set's.
    std::optional<TClientDataSet> ds;
    const auto build = [&](std::vector<TDataSet::TRow> rows) {
        // This destroys the earlier set, if there is one, before making the next in the same
        // storage.
        ds.emplace();
        ds->SetFieldDefs({{"_name", TFieldType::String, 60}});
        ds->CreateDataSet();
        ds->LoadRows(std::move(rows));
    };
    const auto pass = [&](const QString& key) {
        TSelectorMatcher m;
        m.Prepare(*ds, "_name", key, {smContains}, {slOr}, true);
        ds->OnFilterRecord = [&m](TDataSet&, bool& accept) { accept = m.Accept(); };
        ds->SetFiltered(true);
        const QStringList rows = Rows(*ds);
        ds->SetFiltered(false);
        return rows;
    };
    // The key "shs" stands for the first three characters of 上海商行. That name is in the second row
    // here and in the first row of the next build, so stale initials would point at the wrong row.
    build({{"A1 - 北京贸易"}, {"A2 - 上海商行"}});
    EXPECT_EQ(pass("shs"), QStringList({"A2 - 上海商行"}));
    build({{"B1 - 上海商行"}, {"B2 - 天津电器"}});
    EXPECT_EQ(pass("shs"), QStringList({"B1 - 上海商行"}));
    EXPECT_EQ(pass("bjmy"), QStringList());
    // Here the object itself lives on and just its contents are dropped. The field definitions are
    // not set again, so the set must still have them after Close.
    ds->Close();
    ds->CreateDataSet();
    ds->LoadRows({{"C1 - 北京贸易"}});
    EXPECT_EQ(pass("bjmy"), QStringList({"C1 - 北京贸易"}));
}

TEST(SelectorMatch, CommaListsSplitIntoPlainAndQuotedElements) {
    EXPECT_EQ(SplitCommaList("1,2,3"), QStringList({"1", "2", "3"}));
    // A comma within quotes belongs to the element, and a doubled quote inside them stands for one
    // quote: "c""d" becomes c"d.
    EXPECT_EQ(SplitCommaList("\"a,b\",\"c\"\"d\",e"), QStringList({"a,b", "c\"d", "e"}));
    // An empty text gives no elements at all, not a single empty one.
    EXPECT_EQ(SplitCommaList(""), QStringList());
}

// --- the frame on a dialog

TEST_F(SelectorTest, ThreeQuickLettersFilterOnceHalfASecondAfterTheLast) {
    TSelectorForm f;
    // The window is passed as the parent, which in Qt owns its children, so the tests don't delete
    // the frames they create.
    auto* sel = new TFrameCustomerSelector(&f.window);
    int passes = 0;
    qint64 afterLastKey = -1;
    QElapsedTimer sinceLastKey;
    // This event is raised when the typed text is turned into a filter, so counting it counts
    // filter passes. Opening the list must not raise it: the count is still 0 after the click and
    // three keys.
    f.edtA->OnPrepareFilter = [&](QObject*, QString&, QVariant&, std::vector<quint8>&, std::vector<quint8>&) {
        ++passes;
        afterLastKey = sinceLastKey.elapsed();
    };
    sel->Init(f.edtA);
    f.Show();
    QTest::mouseClick(f.edtA, Qt::LeftButton);
    ASSERT_TRUE(sel->DroppedDown());
    EXPECT_EQ(dm->CustomerCDataSet.RecordCount(), 8);
    QTest::keyClick(f.edtA, 'a');
    // The gaps of 60 ms are far shorter than the pause of half a second, so the next key arrives
    // while the wait is still running and must start it afresh.
    QTest::qWait(60);
    QTest::keyClick(f.edtA, 'c');
    QTest::qWait(60);
    sinceLastKey.start();  // before the key: the frame's wait starts while the key is handled
    QTest::keyClick(f.edtA, 'm');
    EXPECT_EQ(passes, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return passes > 0; }, 3000));
    // Waiting longer than one full pause lets a second pass, left over from an earlier key, show
    // up in the count.
    QTest::qWait(700);
    EXPECT_EQ(passes, 1);
    EXPECT_GE(afterLastKey, 495);  // the clocks round to milliseconds
    EXPECT_EQ(Rows(dm->CustomerCDataSet), QStringList({"C001 - Acme Trading"}));
    // Once the text has narrowed the list, the first match is the chosen row and is shown as such,
    // so Enter can take it.
    EXPECT_EQ(Current(dm->CustomerCDataSet), "C001 - Acme Trading");
    EXPECT_TRUE(sel->ShowSelection());
    tarvik::test::SaveWindowShot(&f.window, "SelectorFrame_Customer_" + GetLanguageName());
    QTest::keyClick(f.edtA, Qt::Key_Return);
    EXPECT_FALSE(sel->DroppedDown());
    EXPECT_EQ(f.edtA->text(), "C001 - Acme Trading");
    // The edit shows the whole title, while KeyText gives just the code in front of the dash.
    EXPECT_EQ(f.edtA->KeyText(), "C001");
}

TEST_F(SelectorTest, PinyinInitialsTypedFindTheChineseName) {
    TSelectorForm f;
    auto* sel = new TFrameCustomerSelector(&f.window);
    sel->Init(f.edtA);
    f.Show();
    QTest::mouseClick(f.edtA, Qt::LeftButton);
    // No Enter follows: the list must narrow by itself when the typing pause is over, hence the
    // wait for a single row.
    QTest::keyClicks(f.edtA, "bjmy");
    ASSERT_TRUE(QTest::qWaitFor([&] { return dm->CustomerCDataSet.RecordCount() == 1; }, 3000));
    EXPECT_EQ(Current(dm->CustomerCDataSet), "C002 - 北京贸易");
}

TEST_F(SelectorTest, EnterWithAChosenRowWritesItBackAndRaisesTheValueEvents) {
    TSelectorForm f;
    auto* sel = new TFrameCustomerSelector(&f.window);
    int setValues = 0, validated = 0;
    // The sender must be the edit and not the frame, so that one handler could serve several
    // edits.
    f.edtA->OnSetValue = [&](QObject* s) {
        EXPECT_EQ(s, f.edtA);
        ++setValues;
    };
    f.edtA->OnValidData = [&](QObject*, bool&) { ++validated; };
    sel->Init(f.edtA);
    f.Show();
    QTest::mouseClick(f.edtA, Qt::LeftButton);
    // An empty edit shows all rows without a chosen one: Enter writes nothing.
    EXPECT_FALSE(sel->ShowSelection());
    QTest::keyClick(f.edtA, Qt::Key_Return);
    EXPECT_EQ(f.edtA->text(), "");
    EXPECT_EQ(setValues, 0);
    // The two events differ: closing with Enter raises OnValidData even with nothing chosen, while
    // OnSetValue comes with a row written into the edit.
    EXPECT_EQ(validated, 1);
    // The first arrow shows the chosen row, the next ones move it.
    QTest::keyClick(f.edtA, Qt::Key_Home);
    // Enter had closed the list, so Home has to open it again as well as go to the first row.
    ASSERT_TRUE(sel->DroppedDown());
    EXPECT_TRUE(sel->ShowSelection());
    EXPECT_EQ(Current(dm->CustomerCDataSet), Rows(dm->CustomerCDataSet).value(0));
    // From row 0 the keys lead to 1, 2 and back to 1, so the second title is expected below.
    QTest::keyClick(f.edtA, Qt::Key_Down);
    QTest::keyClick(f.edtA, Qt::Key_Down);
    QTest::keyClick(f.edtA, Qt::Key_Up);
    const QString chosen = Rows(dm->CustomerCDataSet).value(1);
    EXPECT_EQ(Current(dm->CustomerCDataSet), chosen);
    QTest::keyClick(f.edtA, Qt::Key_Return);
    EXPECT_EQ(f.edtA->text(), chosen);
    EXPECT_EQ(setValues, 1);
    EXPECT_EQ(validated, 2);
}

// A text typed quickly and taken with Enter at once, before the typing pause ran out: Enter
// narrows the list first and takes the row the text stands for. A text that matches no row is
// kept where the member takes free text; where the close would empty the edit, it is refused
// with a message, stays in the edit and keeps the focus.
TEST_F(SelectorTest, EnterAtOnceAfterTypingTakesTheRowOfTheTypedText) {
    struct Case {
        TSelectorMember member;
        const char* typed;
        QString shown;
        // When set, the message must appear and the edit must keep the typed text and the focus;
        // otherwise no message may appear.
        bool refused;
    };
    const Case cases[] = {
        {TSelectorMember::Customer, "acme", "C001 - Acme Trading", false},
        {TSelectorMember::Customer, "c003", "C003 - Beta Works", false},
        {TSelectorMember::Warehouse, "second", "02 - Second store", false},
        {TSelectorMember::EE, "wang", GetEmployeeTitl(*dm, "0003"), false},
        {TSelectorMember::Rkfs, "sample", "Sample in", false},
        {TSelectorMember::Rkfs, "Gift in", "Gift in", false},
        {TSelectorMember::Customer, "nobody", "nobody", true},
        {TSelectorMember::Warehouse, "09", "09", true},
    };
    for (const Case& c : cases) {
        // A new form for each case keeps the text and focus of one case from reaching the next.
        TSelectorForm f;
        TFrameSelector* sel = CreateSelector(c.member, &f.window);
        sel->Init(f.edtA);
        f.Show();
        QTest::mouseClick(f.edtA, Qt::LeftButton);
        ASSERT_TRUE(sel->DroppedDown()) << c.typed;
        QString box;
        // The answer must be armed before the keys: a message box runs its own event loop, so the
        // key click with Enter does not return until the box is answered.
        QPointer<QTimer> answer = AnswerBox(QMessageBox::Ok, &box);
        QTest::keyClicks(f.edtA, c.typed);
        QTest::keyClick(f.edtA, Qt::Key_Return);
        // If no box came, the timer is still waiting and must not answer a box of the next case.
        // If it is already gone, the QPointer is null and the delete does nothing.
        delete answer;
        EXPECT_FALSE(sel->DroppedDown()) << c.typed;
        EXPECT_EQ(f.edtA->text(), c.shown) << c.typed;
        EXPECT_EQ(box, c.refused ? FormatLangText(GetLangString("SelectorNoMatch"), {c.typed}) : QString()) << c.typed;
        // The keys go on into the edit.
        EXPECT_TRUE(!c.refused || f.window.focusWidget() == f.edtA) << c.typed;
    }
}

TEST_F(SelectorTest, EscapeClosesWithoutChoosingAndTheDialogKeepsOpen) {
    TSelectorForm f;
    auto* sel = new TFrameCustomerSelector(&f.window);
    int setValues = 0;
    f.edtA->OnSetValue = [&](QObject*) { ++setValues; };
    sel->Init(f.edtA);
    f.Show();
    QTest::mouseClick(f.edtA, Qt::LeftButton);
    // An existing code typed and Escape: the edit shows the customer's title.
    QTest::keyClicks(f.edtA, "c003");
    // Escape comes before the typing pause ends, so the code must be looked up on closing. The
    // edit gets the title, but this is no choice of a row, so OnSetValue stays silent.
    QTest::keyClick(f.edtA, Qt::Key_Escape);
    EXPECT_FALSE(sel->DroppedDown());
    EXPECT_TRUE(f.window.isVisible());
    EXPECT_EQ(f.edtA->text(), "C003 - Beta Works");
    EXPECT_EQ(setValues, 0);
    // With the list closed, Escape is the dialog's.
    QTest::keyClick(f.edtA, Qt::Key_Escape);
    EXPECT_FALSE(f.window.isVisible());
}

TEST_F(SelectorTest, AClickElsewhereClosesAndAClickInTheListChoosesTheRow) {
    TSelectorForm f;
    auto* sel = new TFrameCustomerSelector(&f.window);
    sel->Init(f.edtA);
    f.Show();
    QTest::mouseClick(f.edtA, Qt::LeftButton);
    ASSERT_TRUE(sel->DroppedDown());
    QTest::mouseClick(f.other, Qt::LeftButton);
    EXPECT_FALSE(sel->DroppedDown());
    EXPECT_EQ(f.edtA->text(), "");

    QTest::mouseClick(f.edtA, Qt::LeftButton);
    ASSERT_TRUE(sel->DroppedDown());
    // A press on the list's own button strip or the grid does not close it.
    const int row = 2;
    const QRect cell = sel->DBGrid1->visualRect(sel->DBGrid1->model()->index(row, sel->DBGrid1->Columns(0)->Logical()));
    // The title is read before the click, because the click closes the list and gives the shared
    // set back, after which its rows need not be those the list showed.
    const QString chosen = Rows(dm->CustomerCDataSet).value(row);
    // Item views take mouse events on their viewport, and visualRect is in viewport coordinates
    // too.
    QTest::mouseClick(sel->DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_FALSE(sel->DroppedDown());
    EXPECT_EQ(f.edtA->text(), chosen);
    EXPECT_TRUE(f.edtA->hasFocus());
}

TEST_F(SelectorTest, TheWheelOverTheEditMovesTheChosenRow) {
    TSelectorForm f;
    auto* sel = new TFrameCustomerSelector(&f.window);
    sel->Init(f.edtA);
    f.Show();
    QTest::mouseClick(f.edtA, Qt::LeftButton);
    const QStringList rows = Rows(dm->CustomerCDataSet);
    // Home makes row 0 the chosen one, giving the wheel a known start: two notches down lead to
    // row 2 and one up to row 1.
    QTest::keyClick(f.edtA, Qt::Key_Home);
    Wheel(f.edtA, -120);
    Wheel(f.edtA, -120);
    EXPECT_EQ(Current(dm->CustomerCDataSet), rows.value(2));
    Wheel(f.edtA, 120);
    EXPECT_EQ(Current(dm->CustomerCDataSet), rows.value(1));
}

TEST_F(SelectorTest, AnUnknownWarehouseCodeEmptiesTheEdit) {
    TSelectorForm f;
    auto* sel = new TFrameWarehouseSelector(&f.window);
    sel->Init(f.edtA);
    f.Show();
    QTest::mouseClick(f.edtA, Qt::LeftButton);
    QTest::keyClicks(f.edtA, "02");
    QTest::mouseClick(f.other, Qt::LeftButton);
    EXPECT_EQ(f.edtA->text(), "02 - Second store");
    QTest::mouseClick(f.edtA, Qt::LeftButton);
    // The edit still holds the title from the first visit; without clearing it the new code would
    // be added to that text.
    f.edtA->clear();
    QTest::keyClicks(f.edtA, "09");
    QTest::mouseClick(f.other, Qt::LeftButton);
    // Leaving with the mouse drops the unknown code, whereas Enter on the same code keeps it in
    // the edit and shows a message.
    EXPECT_EQ(f.edtA->text(), "");
}

TEST_F(SelectorTest, APositionIsTitledWithinTheChosenRowsWarehouse) {
    TSelectorForm f;
    auto* sel = new TFramePositionSelector(&f.window);
    sel->Init(f.edtA);
    f.Show();
    QTest::mouseClick(f.edtA, Qt::LeftButton);
    QTest::keyClicks(f.edtA, "two");
    // Waiting for a single row makes sure that Enter takes the typed position and that the title
    // is built from that row.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dm->PositionCDataSet.RecordCount() == 1; }, 3000));
    QTest::keyClick(f.edtA, Qt::Key_Return);
    EXPECT_EQ(f.edtA->text(), "A01 - Shelf Two A");
}

// --- the shared data set

TEST_F(SelectorTest, SelectorsGiveTheSharedSetBackWithItsOwnFilterIndexAndDisplayHooks) {
    // A list window's state on the customer set: its own filter, order and display hook.
    dm->LoadCustomer(false);
    TDataSet& ds = dm->CustomerCDataSet;
    ds.AddIndex("ByName", "CropName");
    ds.SetIndexName("ByName");
    // The counter tells whether the list window's own handler is back, which the filtered flag
    // alone could not show.
    int listFilterCalls = 0;
    ds.OnFilterRecord = [&](TDataSet& d, bool& accept) {
        ++listFilterCalls;
        accept = d.FieldByName("I_CATG_ID").AsInteger() == 2;
    };
    ds.SetFiltered(true);
    // The hook changes DisplayText but not AsString, so brackets in the displayed name show that
    // the hook is in place while the row checks stay unaffected.
    ds.FieldByName("CropName").OnGetText = [](TField& s, QString& text, bool) { text = "<" + s.AsString() + ">"; };
    const QStringList listRows = Rows(ds, "CustomerNO");
    ASSERT_EQ(listRows, QStringList({"C001", "C003"}));
    // This compares the state with the one set up above: flag, index, rows, display hook and
    // handler. It leaves the set on its first record, which by name is Acme Trading.
    const auto listStateKept = [&](const char* when) {
        EXPECT_TRUE(ds.Filtered()) << when;
        EXPECT_EQ(ds.IndexName(), "ByName") << when;
        EXPECT_EQ(Rows(ds, "CustomerNO"), listRows) << when;
        ds.First();
        EXPECT_EQ(ds.FieldByName("CropName").DisplayText(), "<Acme Trading>") << when;
        // Refresh runs the filter again over the records, so the count must rise if the handler on
        // the set is the list window's.
        const int before = listFilterCalls;
        ds.Refresh();
        EXPECT_GT(listFilterCalls, before) << when;
    };

    TSelectorForm f;
    auto* selA = new TFrameCustomerSelector(&f.window);
    auto* selB = new TFrameCustomerSelector(&f.window);
    selA->Init(f.edtA);
    selB->Init(f.edtB);
    f.Show();

    // While dropped down the selector sees every row.
    QTest::mouseClick(f.edtA, Qt::LeftButton);
    // The list window's filter lets 2 of the 8 customers through, so a count of 8 means it is
    // lifted while the selector is open.
    EXPECT_EQ(ds.RecordCount(), 8);
    EXPECT_EQ(ds.FieldByName("CropName").DisplayText(), ds.FieldByName("CropName").AsString());
    // A letter is typed so that the first selector has a filter of its own on the set when the
    // second one takes over.
    QTest::keyClicks(f.edtA, "e");
    ASSERT_TRUE(QTest::qWaitFor([&] { return ds.RecordCount() < 8; }, 3000));
    // A into B: A closes before B opens.
    QTest::mouseClick(f.edtB, Qt::LeftButton);
    // The order matters: if B took the set before A gave it back, B would find A's filter there
    // instead of the list window's.
    EXPECT_FALSE(selA->DroppedDown());
    EXPECT_TRUE(selB->DroppedDown());
    QTest::mouseClick(f.other, Qt::LeftButton);
    listStateKept("A then B");

    // B then A.
    QTest::mouseClick(f.edtB, Qt::LeftButton);
    QTest::mouseClick(f.edtA, Qt::LeftButton);
    QTest::mouseClick(f.other, Qt::LeftButton);
    listStateKept("B then A");

    // A second drop-down within one visit to the edit: Enter closes, typing opens again.
    QTest::mouseClick(f.edtA, Qt::LeftButton);
    f.edtA->clear();
    QTest::keyClicks(f.edtA, "c00");
    ASSERT_TRUE(QTest::qWaitFor([&] { return ds.RecordCount() == 3; }, 3000));
    QTest::keyClick(f.edtA, Qt::Key_Return);
    // The focus is still in the edit here, so the set has to be given back when the list closes
    // and not just when the edit is left.
    listStateKept("first close");
    // Changing the text opens the list again and borrows the set a second time, which must work as
    // well as the first.
    QTest::keyClick(f.edtA, Qt::Key_Backspace);
    ASSERT_TRUE(selA->DroppedDown());
    // The list window's filter leaves exactly 2 rows, so another count shows that the selector has
    // taken the set over again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ds.RecordCount() != 2; }, 3000));
    QTest::keyClick(f.edtA, Qt::Key_Escape);
    listStateKept("second close");
    QTest::keyClick(f.edtA, Qt::Key_A);
    ASSERT_TRUE(selA->DroppedDown());
    QTest::mouseClick(f.other, Qt::LeftButton);
    listStateKept("leaving the edit");
}

// --- the edit button

TEST_F(SelectorTest, TheEditButtonIsOfferedOnlyWhenItsPickerIsRegistered) {
    TSelectorForm f;
    auto* sel = new TFrameCustomerSelector(&f.window);
    auto* dept = new TFrameDeptSelector(&f.window);
    sel->Init(f.edtA);
    dept->Init(f.edtB);
    f.Show();
    // Registering an empty routine removes the picker, so the test doesn't depend on what was
    // registered earlier.
    RegisterPickerRoutine("PickCustomer", {});
    QTest::mouseClick(f.edtA, Qt::LeftButton);
    EXPECT_FALSE(sel->GridPanel1->isVisible());

    QStringList ran;
    // The routine is handed the edit itself and writes the result there; the name it records shows
    // which edit it got.
    RegisterPickerRoutine("PickCustomer", [&](QLineEdit* e) {
        ran << e->objectName();
        e->setText("C002 - 北京贸易");
    });
    // An employee picker is registered as well, to show that the department selector does not
    // borrow it.
    RegisterPickerRoutine("PickEmployee", [&](QLineEdit*) { ran << "employee"; });
    // The edit is left and entered again because the button strip is checked on a fresh drop-down,
    // after the picker was registered.
    QTest::mouseClick(f.other, Qt::LeftButton);
    QTest::mouseClick(f.edtA, Qt::LeftButton);
    ASSERT_TRUE(sel->GridPanel1->isVisible());
    EXPECT_EQ(sel->btnEdit->text(), GetLangString("edit"));
    QTest::mouseClick(sel->btnEdit, Qt::LeftButton);
    EXPECT_EQ(ran, QStringList({"edtA"}));
    EXPECT_FALSE(sel->DroppedDown());
    EXPECT_EQ(f.edtA->text(), "C002 - 北京贸易");
    // The department selector has no picker of its own.
    QTest::mouseClick(f.edtB, Qt::LeftButton);
    EXPECT_TRUE(dept->DroppedDown());
    EXPECT_FALSE(dept->GridPanel1->isVisible());
    // The routines hold references to local variables of this test, so they must be taken out
    // before it ends.
    RegisterPickerRoutine("PickCustomer", {});
    RegisterPickerRoutine("PickEmployee", {});
}

// --- the goods member

TEST_F(SelectorTest, GoodsPricesAndEncryptedTextsAreMaskedByRight) {
    // The rights are set before the list opens. The price right hides the unit price column but
    // leaves the selling price in view, and the other right masks texts of encrypted goods.
    CurrentUser.HidePrice = 1;
    CurrentUser.HideEncryptGoods = 1;
    TSelectorForm f;
    auto* sel = new TFrameWzSelector(&f.window);
    sel->Init(f.edtA);
    f.Show();
    QTest::mouseClick(f.edtA, Qt::LeftButton);
    ASSERT_TRUE(sel->DroppedDown());
    TDBGridH* g = sel->DBGrid1;
    EXPECT_FALSE(g->ToColumn("UnitPrice")->Visible());
    ASSERT_TRUE(g->ToColumn("SellingPrice")->Visible());
    EXPECT_EQ(g->Columns(0)->FieldName(), "PartNumber");
    EXPECT_TRUE(g->horizontalHeader()->isVisible());
    const auto cell = [&](const QString& part, const QString& field) {
        for (int r = 0; r < g->model()->rowCount(); ++r)
            if (g->model()->index(r, g->ToColumn("PartNumber")->Logical()).data().toString() == part)
                return g->model()->index(r, g->ToColumn(field)->Logical()).data().toString();
        return QString("<none>");
    };
    // The mask is decided row by row: P002 is hidden while P001 in the same column keeps its name.
    EXPECT_EQ(cell("P002", "Name"), "***");
    EXPECT_EQ(cell("P001", "Name"), "Bolt");
    // The expected text is built with the locale and the shared number of price decimals, so the
    // check holds under other regional settings.
    EXPECT_EQ(cell("P001", "SellingPrice"), QLocale().toString(2.25, 'f', FormatPriceFloat));
    // Columns grow to their texts once drawn.
    QTest::qWait(50);
    EXPECT_GT(g->ToColumn("Name")->Width(), 1);
    tarvik::test::SaveWindowShot(&f.window, "SelectorFrame_Goods_" + GetLanguageName());
    // Choosing a row writes its part number.
    QTest::keyClicks(f.edtA, "nut");
    ASSERT_TRUE(QTest::qWaitFor([&] { return dm->WzCDataSet.RecordCount() == 1; }, 3000));
    QTest::keyClick(f.edtA, Qt::Key_Return);
    EXPECT_EQ(f.edtA->text(), "P003");
    // Given back: the set's own texts again.
    dm->WzCDataSet.First();
    // A hook left on the field would go on changing the names shown by whatever uses the shared
    // set next.
    EXPECT_FALSE(static_cast<bool>(dm->WzCDataSet.FieldByName("Name").OnGetText));
}

} // namespace selector_frame_test
