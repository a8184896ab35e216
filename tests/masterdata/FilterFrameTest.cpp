// The filter frames of list windows on a list window over the private server: the
// conditions they give run inside the list's statement and find exactly the right rows, and
// each change runs the owner's search or filter by the frame's rule.

#include "tests/masterdata/SelectorFixture.h"

#include "foundation/controls/TKeyComboBox.h"
#include "foundation/lists/TBaseDataForm.h"
#include "masterdata/SelectorPickers.h"
#include "masterdata/TFrameCodeFilter.h"
#include "masterdata/TFrameDepartmentFilter.h"
#include "masterdata/TFrmFilteWarehouses.h"
#include "masterdata/TFramePartnerFilter.h"
#include "masterdata/TFrameWarehouseFilter.h"
#include "platform/data/Field.h"
#include "tests/support/WindowShot.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

namespace filter_frame_test {

using namespace mdtest;
using tarvik::data::TDataSet;

namespace {

// A list window whose statement takes the frames' conditions in its slots and whose record
// filter reads the frames' codes; it counts its searches and filters.
class TFilterList : public TBaseDataForm {
public:
    QString Base;
    // Called by each search to fill the empty slots. The tests' routines read the frame's key
    // words at that moment, so a changed choice takes effect with the next search.
    std::function<void(TConditionSlots&)> FillConditions;
    // Setting it also switches the record filter on, through IsExtra1FilterActive.
    std::function<bool(TDataSet&)> RecordFilter;
    int Searches = 0, Filters = 0;
    // Kept for the failure messages, so that a wrong result shows the statement that gave it.
    QString LastSQL;

    QString GetBaseSQLStr() override { return Base; }
    void FormatStringText(TField& Sender, QString& Text, bool) override { Text = Sender.AsString(); }
    // The slots are emptied before they are filled, so a condition the frame has dropped does not
    // survive from the search before. The statement is built once here for LastSQL, and then the
    // base class runs the search.
    void DoSearch() override {
        ++Searches;
        Conditions = {};
        if (FillConditions) FillConditions(Conditions);
        LastSQL = BuildSQL();
        TBaseDataForm::DoSearch();
    }
    void DoFilter() override {
        ++Filters;
        TBaseDataForm::DoFilter();
    }
    // Active only while a routine is set, because Extra1FilterRecord calls it unchecked and an
    // empty std::function throws.
    bool IsExtra1FilterActive() override { return static_cast<bool>(RecordFilter); }
    void Extra1FilterRecord(TDataSet& DataSet, bool& Accept) override { Accept = RecordFilter(DataSet); }

    // Gives the field's value from each record the list shows, duplicates included. The result is
    // sorted, so expectations do not depend on the order of the rows, and it is empty when there
    // is no data set.
    QStringList Column(const QString& field) {
        QStringList out;
        TDataSet* ds = DataSource1();
        for (int r = 0; ds && r < ds->RecordCount(); ++r) {
            // The scope makes the field access below read record r, so it has to live until the
            // value has been taken.
            const TDataSet::TRecordScope s(*ds, r);
            out << ds->FieldByName(field).AsString();
        }
        out.sort();
        return out;
    }
    // The cast is unchecked and relies on the panel having a box layout. Each frame goes in at the
    // top, so the one added last stands first.
    void AddFrame(QWidget* frame) {
        static_cast<QBoxLayout*>(PanelClient->layout())->insertWidget(0, frame);
    }
};

// Holds one list window at a time. A test opens it with a base statement, adds its frames and
// routines, and only then shows it; from there Choose and mouse clicks act as the operator.
class FilterFrameTest : public SelectorTest {
protected:
    void TearDown() override {
        // The window goes first, while the data the base class set up still exists. The category
        // routine is registered globally, so it is removed as well, or later tests would find the
        // category button offered.
        list.reset();
        RegisterSelectCategory({});
        SelectorTest::TearDown();
    }
    TFilterList& Open(const QString& base) {
        list = std::make_unique<TFilterList>();
        list->Base = base;
        // The unique_ptr owns the window. If closing deleted it too, it would be destroyed twice.
        list->setAttribute(Qt::WA_DeleteOnClose, false);
        list->resize(900, 560);
        return *list;
    }
    void Show() {
        list->show();
        list->activateWindow();
        // Typed keys and focus need an active window, so the test does not go on before it is.
        EXPECT_TRUE(QTest::qWaitForWindowActive(list.get()));
    }
    // Types a code into a selector edit and takes the row the list stands on with Enter.
    void Choose(TSelectorEdit* edit, const QString& text, TDataSet& shared, int rows = 1) {
        QTest::mouseClick(edit, Qt::LeftButton);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        // The filter follows the typing with a delay. Enter pressed too soon would take a row of
        // the unfiltered list, so the expected row count is awaited first.
        EXPECT_TRUE(QTest::qWaitFor([&] { return shared.Filtered() && shared.RecordCount() == rows; }, 3000))
            << text.toStdString();
        QTest::keyClick(edit, Qt::Key_Return);
    }
    std::unique_ptr<TFilterList> list;
};

} // namespace

TEST_F(FilterFrameTest, SupplierCodesWithQuotesBackslashesAndPercentFindOnlyThemselves) {
    TFilterList& w = Open("select SupplierNo, CropName, I_CATG_ID from gfdw");
    auto* frame = new TFrameSupplierFilter(&w);
    w.AddFrame(frame);
    frame->SetField("I_CATG_ID", "SupplierNo");
    // Captured by reference, so that giving it a new value later changes the next search without a
    // new routine.
    QString after = "CropName <> \"nobody\"";
    w.FillConditions = [&](TConditionSlots& c) {
        c[0] = frame->FRegionalKeyWord;
        c[1] = frame->FSupplierKeyWord;
        c[2] = after;
    };
    Show();
    // Unescaped, these codes would end the SQL string early, swallow the next character or, in a
    // pattern, match other codes. The last one could also turn the rest of the statement into a
    // comment, since # starts one in MySQL.
    for (const QString code : {"S'01", "S\"01", "S\\01", "S%01", "\\'#"}) {
        Choose(frame->edtGfdw, code, dm->SupplierCDataSet);
        EXPECT_EQ(frame->edtGfdw->KeyText(), code);
        EXPECT_EQ(w.Column("SupplierNo"), QStringList{code}) << w.LastSQL.toStdString();
    }
    // The conditions after the code still apply.
    after = "CropName <> \"Escape Supply\"";
    w.DoSearch();
    // The code chosen last is still in force, and its supplier is the one the new condition shuts
    // out. An empty result proves that the slot behind the code was not cut off.
    EXPECT_EQ(w.Column("SupplierNo"), QStringList()) << w.LastSQL.toStdString();
    // Without the C++ escapes this reads SupplierNo="\\\'#": the backslash is doubled, the quote
    // gets a backslash before it, and # stays as it is.
    EXPECT_EQ(frame->FSupplierKeyWord, "SupplierNo=\"\\\\\\'#\"");
}

TEST_F(FilterFrameTest, CustomerCodeFiltersOnTheClientWithoutSqlColumns) {
    TFilterList& w = Open("select CustomerNO, CropName from customer");
    auto* frame = new TFrameCustomerFilter(&w);
    w.AddFrame(frame);
    // An empty code accepts every record, so the list is complete until something is chosen.
    w.RecordFilter = [&](TDataSet& ds) {
        const QString code = frame->edtCustomer->KeyText();
        return code.isEmpty() || ds.FieldByName("CustomerNO").AsString() == code;
    };
    Show();
    w.DoSearch();
    // Counted after the first search, so that the differences below come from the choice alone.
    const int searches = w.Searches, filters = w.Filters;
    Choose(frame->edtCustomer, "C'01", dm->CustomerCDataSet);
    // SetField has not been called, so the frame has no column for a condition. The choice
    // refilters the loaded rows once, asks the server nothing and leaves the key word empty.
    EXPECT_EQ(w.Searches, searches);
    EXPECT_EQ(w.Filters, filters + 1);
    EXPECT_EQ(w.Column("CustomerNO"), QStringList{"C'01"});
    EXPECT_TRUE(frame->FCustomerKeyWord.isEmpty());
    // With SQL columns named the same choice searches anew.
    frame->SetField("I_CATG_ID", "CustomerNO");
    w.FillConditions = [&](TConditionSlots& c) { c[0] = frame->FCustomerKeyWord; };
    Choose(frame->edtCustomer, "C\"01", dm->CustomerCDataSet);
    EXPECT_EQ(w.Searches, searches + 1);
    // The quote inside the code is escaped, so the condition reads CustomerNO="C\"01".
    EXPECT_EQ(frame->FCustomerKeyWord, "CustomerNO=\"C\\\"01\"");
    EXPECT_EQ(w.Column("CustomerNO"), QStringList{"C\"01"});
    // The clear button empties the edit and shows every row again.
    QTest::mouseClick(frame->sbtnClear, Qt::LeftButton);
    EXPECT_EQ(frame->edtCustomer->text(), "");
    EXPECT_EQ(w.Column("CustomerNO").size(), 8);
}

TEST_F(FilterFrameTest, CategoryConditionTakesTheSubTreeByItsPathIndex) {
    TFilterList& w = Open("select SupplierNo, CropName, I_CATG_ID from gfdw");
    auto* frame = new TFrameSupplierFilter(&w);
    w.AddFrame(frame);
    frame->SetField("I_CATG_ID", "SupplierNo");
    w.FillConditions = [&](TConditionSlots& c) {
        c[0] = frame->FRegionalKeyWord;
        c[1] = frame->FSupplierKeyWord;
    };
    QString pick = "2";
    bool ok = true;
    QStringList inits;
    // Stands in for the category dialog. It notes the category it is opened with and answers from
    // pick and ok, which the test changes between clicks. It fills code and name even when ok is
    // false, so the frame has to ignore them after a cancel.
    RegisterSelectCategory([&](TCatgCache&, const QString& init, QString& code, QString& name) {
        inits << init;
        code = pick;
        name = "picked";
        return ok;
    });
    Show();
    // The button is offered only when a category routine is registered, which is why that was done
    // before Show.
    ASSERT_TRUE(frame->btnMoreCatg->isVisible());
    QTest::mouseClick(frame->btnMoreCatg, Qt::LeftButton);
    EXPECT_EQ(frame->CatgID(), "2");
    // The title is put together from the category's path and not from the name the routine
    // returned, which was picked.
    EXPECT_EQ(frame->edtCatg->text(), "All - Metals");
    EXPECT_EQ(w.Column("SupplierNo"), QStringList({"S001", "S003"}));
    // The sub-select reads the category table through the path index.
    const QString cond = frame->FRegionalKeyWord;
    // Cuts out what stands between the first opening and the last closing bracket, so brackets
    // inside the sub-select stay in. From x in (select y) it leaves select y, which explain can
    // take alone.
    const QString sub = cond.mid(cond.indexOf("(") + 1, cond.lastIndexOf(")") - cond.indexOf("(") - 1);
    const auto plan = db.rows("explain " + sub);
    // One row means that the sub-select reads a single table. In the result without a partitions
    // column, index 3 is the access type and index 5 the key used. Range with the path index means
    // that only the part of the index under the category is read.
    ASSERT_EQ(plan.size(), 1);
    EXPECT_EQ(plan[0][3], "range") << sub.toStdString();
    EXPECT_EQ(plan[0][5], "C_CATG_PATH");

    // Only suppliers of the category are offered while typing.
    QTest::mouseClick(frame->edtGfdw, Qt::LeftButton);
    QTest::keyClicks(frame->edtGfdw, "supply");
    // Here the wait itself is the check: with category 2 chosen, just two suppliers match the
    // text. Escape then leaves the list without taking one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dm->SupplierCDataSet.Filtered() && dm->SupplierCDataSet.RecordCount() == 2; }, 3000));
    QTest::keyClick(frame->edtGfdw, Qt::Key_Escape);
    Choose(frame->edtGfdw, "S001", dm->SupplierCDataSet);
    EXPECT_EQ(w.Column("SupplierNo"), QStringList({"S001"}));

    // The same category again, and a cancelled dialog, keep the supplier and its condition.
    QTest::mouseClick(frame->btnMoreCatg, Qt::LeftButton);
    ok = false;
    QTest::mouseClick(frame->btnMoreCatg, Qt::LeftButton);
    // The dialog opens with nothing the first time and with the current category afterwards.
    EXPECT_EQ(inits, QStringList({"", "2", "2"}));
    EXPECT_EQ(frame->edtGfdw->KeyText(), "S001");
    EXPECT_EQ(frame->FSupplierKeyWord, "SupplierNo=\"S001\"");
    EXPECT_EQ(w.Column("SupplierNo"), QStringList({"S001"}));

    // Another category empties the supplier.
    ok = true;
    pick = "3";
    QTest::mouseClick(frame->btnMoreCatg, Qt::LeftButton);
    // A supplier of the old category need not belong to the new one. Had its condition stayed, the
    // list would be empty instead of showing S002.
    EXPECT_EQ(frame->edtGfdw->text(), "");
    EXPECT_EQ(frame->FSupplierKeyWord, "");
    EXPECT_EQ(w.Column("SupplierNo"), QStringList({"S002"}));

    // The root: no condition, the root's title.
    pick = "1";
    QTest::mouseClick(frame->btnMoreCatg, Qt::LeftButton);
    // The root holds every category, so a condition would shut nothing out. The frame drops it,
    // and all eight suppliers are back.
    EXPECT_EQ(frame->FRegionalKeyWord, "");
    EXPECT_EQ(frame->FRegionalPart, "");
    EXPECT_EQ(frame->edtCatg->text(), "All");
    EXPECT_EQ(w.Column("SupplierNo").size(), 8);
}

TEST_F(FilterFrameTest, WithoutACategoryRoutineTheCategoryButtonIsNotOffered) {
    TFilterList& w = Open("select SupplierNo from gfdw");
    auto* frame = new TFrameSupplierFilter(&w);
    w.AddFrame(frame);
    Show();
    // The frame has no dialog to open here, so the button is hidden rather than left without
    // effect.
    EXPECT_FALSE(frame->btnMoreCatg->isVisible());
}

TEST_F(FilterFrameTest, DepartmentAndEmployeeConditionsAndANewDepartmentEmptiesTheEmployee) {
    TFilterList& w = Open("select WorkingNO, Name, DepartmentNO from person");
    auto* frame = new TFrameDepartmentFilter(&w);
    w.AddFrame(frame);
    frame->SetField("DepartmentNO", "WorkingNO");
    w.FillConditions = [&](TConditionSlots& c) {
        c[0] = frame->FDepartmentKeyWord;
        c[1] = frame->FEmployeeKeyWord;
    };
    Show();
    Choose(frame->cboDepartment, "quote", dm->DeptCDataSet);
    EXPECT_EQ(frame->cboDepartment->text(), "D' - Quote dept");
    // The department's code is D' itself, so this row is found only if the quote reaches the
    // server escaped.
    EXPECT_EQ(w.Column("WorkingNO"), QStringList({"0'4"}));
    Choose(frame->cboDepartment, "sales", dm->DeptCDataSet);
    EXPECT_EQ(w.Column("WorkingNO"), QStringList({"0001", "0003"}));
    // Only the department's employees are offered.
    Choose(frame->cboEmployee, "w", dm->EECDataSet);
    EXPECT_EQ(frame->cboEmployee->KeyText(), "0003");
    EXPECT_EQ(w.Column("WorkingNO"), QStringList({"0003"}));
    Choose(frame->cboDepartment, "purchase", dm->DeptCDataSet);
    // Employee 0003 belongs to sales. If that condition had stayed beside the purchase department,
    // no row would be found.
    EXPECT_EQ(frame->cboEmployee->text(), "");
    EXPECT_EQ(frame->FEmployeeKeyWord, "");
    EXPECT_EQ(w.Column("WorkingNO"), QStringList({"0002"}));
    // Without a department column the department narrows the employee column.
    frame->SetField("", "WorkingNO");
    Choose(frame->cboDepartment, "quote", dm->DeptCDataSet);
    EXPECT_EQ(frame->FDepartmentKeyWord,
              "WorkingNO in (select workingno from person where departmentno=\"D\\'\")");
    EXPECT_EQ(w.Column("WorkingNO"), QStringList({"0'4"}));
    // Clearing searches once: the department step runs without a sender.
    const int searches = w.Searches;
    QTest::mouseClick(frame->sbtnClear, Qt::LeftButton);
    EXPECT_EQ(w.Searches, searches + 1);
    EXPECT_EQ(w.Column("WorkingNO").size(), 4);
}

TEST_F(FilterFrameTest, NarrowingTheWarehousesToTwoEndsAllRightsAndListsJustThose) {
    TFilterList& w = Open("select WarehouseCode, PositionCode from hw");
    auto* frame = new TFrameWarehouseFilter(&w);
    w.AddFrame(frame);
    w.RecordFilter = [&](TDataSet& ds) {
        const QString kf = frame->cboKF->KeyText(), hw = frame->cboHw->KeyText();
        return (kf.isEmpty() || ds.FieldByName("WarehouseCode").AsString() == kf) &&
               (hw.isEmpty() || ds.FieldByName("PositionCode").AsString() == hw);
    };
    Show();
    w.DoSearch();
    // Four warehouses and, as the last entry, the one that opens the dialog for a custom
    // selection.
    ASSERT_EQ(frame->cboKF->count(), 5);
    EXPECT_EQ(frame->cboKF->itemText(4), GetLangString("zdy"));
    EXPECT_TRUE(frame->HasAllWarehouseRights());
    EXPECT_FALSE(frame->WarehouseListRedefined());

    // A warehouse, then one of its positions.
    const int filters = w.Filters;
    frame->cboKF->setFocus();
    QTest::keyClick(frame->cboKF, Qt::Key_Down);  // the first warehouse
    while (frame->cboKF->KeyText() != "02") QTest::keyClick(frame->cboKF, Qt::Key_Down);
    // The keys may pass other warehouses before 02, and each of them may filter, so a rise is
    // asked for and not an exact number.
    EXPECT_GT(w.Filters, filters);
    EXPECT_EQ(frame->cboHw->count(), 2);
    EXPECT_EQ(w.Column("PositionCode"), QStringList({"A01", "B02"}));
    frame->cboHw->setFocus();
    // The first key selects A01 and the second B02, so the position narrows the two rows of the
    // warehouse to one.
    QTest::keyClick(frame->cboHw, Qt::Key_Down);
    QTest::keyClick(frame->cboHw, Qt::Key_Down);
    EXPECT_EQ(w.Column("PositionCode"), QStringList({"B02"}));
    QTest::mouseClick(frame->SPBtnClearPosition, Qt::LeftButton);
    EXPECT_EQ(frame->cboKF->currentIndex(), -1);
    // Positions belong to a warehouse, so with none chosen their list is empty as well.
    EXPECT_EQ(frame->cboHw->count(), 0);
    EXPECT_EQ(w.Column("PositionCode").size(), 3);

    // The custom entry: tick two warehouses in the dialog.
    QString shotLanguage = GetLanguageName();
    // Set up before the dialog opens, because the call that opens it does not return until it is
    // closed. The timer then fires inside the dialog's own event loop and looks for the window for
    // up to 200 * 20 ms, which is 4 seconds.
    QTimer::singleShot(0, [&] {
        TFrmFilteWarehouses* d = nullptr;
        for (int i = 0; i < 200 && !d; ++i) {
            d = qobject_cast<TFrmFilteWarehouses*>(QApplication::activeModalWidget());
            if (!d) QTest::qWait(20);
        }
        ASSERT_TRUE(d);
        // Space flips a tick, so all ticks are taken away first; after that exactly the two
        // warehouses chosen below are ticked.
        QTest::mouseClick(d->btnUnSelectALL, Qt::LeftButton);
        QListWidget* l = d->chklstboxWarehouses;
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->text().startsWith("01 -") || l->item(i)->text().startsWith("0' -")) {
                l->setCurrentRow(i);
                QTest::keyClick(l, Qt::Key_Space);
            }
        tarvik::test::SaveWindowShot(d, "FrmFilteWarehouses_" + shotLanguage);
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    });
    // The custom entry is the last one. Its index is set in code, and the change routine is then
    // called by hand with the box as its sender, as for a choice by the operator.
    frame->cboKF->setCurrentIndex(frame->cboKF->count() - 1);
    frame->cboKFChange(frame->cboKF);
    // The two ticked warehouses and the custom entry, which stays so that the selection can be
    // changed again. None of them is selected yet.
    ASSERT_EQ(frame->cboKF->count(), 3);
    EXPECT_EQ(frame->cboKF->currentIndex(), -1);
    EXPECT_TRUE(frame->WarehouseListRedefined());
    EXPECT_FALSE(frame->HasAllWarehouseRights());
    const QString readable = frame->GetReadableWarehouseList();
    // The codes come quoted, escaped and separated by commas, ready to stand between the brackets
    // of an in condition.
    EXPECT_EQ(readable, "\"0\\'\",\"01\"");
    // The server reads the list back: it finds both warehouses, so the escaped quote stands for
    // the code 0' and nothing else.
    EXPECT_EQ(Scalar("select group_concat(WarehouseCode order by WarehouseCode) from kfm where WarehouseCode in (" +
                     readable + ")"),
              "0',01");
}

TEST_F(FilterFrameTest, CodeTableAndDepartmentFramesRefilterOnChoiceAndClear) {
    TFilterList& w = Open("select WayOfWarehouseIn from rkfs");
    auto* rkfs = new TFrameRkfsFilter(&w);
    auto* dept = new TFrameDeptFilter(&w);
    w.AddFrame(rkfs);
    w.AddFrame(dept);
    w.RecordFilter = [&](TDataSet& ds) {
        const QString code = rkfs->edtCode->KeyText();
        return code.isEmpty() || ds.FieldByName("WayOfWarehouseIn").AsString() == code;
    };
    Show();
    w.DoSearch();
    // The edit has the same member name in the code table frames, but its object name is that of
    // the particular frame.
    EXPECT_EQ(rkfs->edtCode->objectName(), "edtRkfs");
    int filters = w.Filters;
    Choose(rkfs->edtCode, "return", dm->rkfsCDataSet);
    EXPECT_EQ(w.Filters, filters + 1);
    EXPECT_EQ(w.Column("WayOfWarehouseIn"), QStringList({"Return in"}));
    QTest::mouseClick(rkfs->sbtnClear, Qt::LeftButton);
    EXPECT_EQ(w.Column("WayOfWarehouseIn").size(), 3);
    // Counted anew, because the clear button above has filtered too.
    filters = w.Filters;
    Choose(dept->cboDept, "sales", dm->DeptCDataSet);
    // The record filter of this test does not look at the department, so the rows cannot show
    // whether the choice had an effect. The count is the only sign: one for the choice and one
    // more for clearing.
    EXPECT_EQ(w.Filters, filters + 1);
    QTest::mouseClick(dept->sbtnClear, Qt::LeftButton);
    EXPECT_EQ(dept->cboDept->text(), "");
    EXPECT_EQ(w.Filters, filters + 2);
}

TEST_F(FilterFrameTest, AFrameOnAWindowThatIsNoListRunsNothing) {
    QWidget plain;
    auto* layout = new QVBoxLayout(&plain);
    auto* frame = new TFrameCustomerFilter(&plain);
    layout->addWidget(frame);
    plain.resize(600, 400);
    plain.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
    // Clearing normally makes the owner search or filter. This owner is a plain widget that can do
    // neither, so the frame has to notice that and leave it alone.
    QTest::mouseClick(frame->sbtnClear, Qt::LeftButton);
    ASSERT_TRUE(frame->FCustomerSelector);
    // The selector is placed on the window and not inside the frame, even when that window is no
    // list.
    EXPECT_EQ(frame->FCustomerSelector->parentWidget(), &plain);
}

// Every filter frame on one list window, in both languages, to look at.
TEST_F(FilterFrameTest, AllFramesRenderInBothLanguages) {
    for (const char* language : {"ENGLISH", "CHINESE_SIMPLIFIED"}) {
        // The language is written and the loaded strings are dropped before the window is built,
        // because the frames take their texts from them.
        dir.writeFile("Lang/Lang.ini", QString("[Default]\nLanguage=%1\n").arg(language).toUtf8());
        InvalidateLanguageStrings();
        TFilterList& w = Open("select SupplierNo from gfdw");
        auto* box = new QWidget(&w);
        auto* grid = new QVBoxLayout(box);
        // The first argument is the list window that the frame serves, the second the widget it is
        // placed in. Here they differ, since all frames share one box.
        QList<TFrameListFilter*> frames = {new TFrameSupplierFilter(&w, box), new TFrameCustomerFilter(&w, box),
                                           new TFrameDepartmentFilter(&w, box), new TFrameWarehouseFilter(&w, box),
                                           new TFrameDeptFilter(&w, box)};
        frames << new TFrameRkfsFilter(&w, box) << new TFrameCkfsFilter(&w, box) << new TFrameDhfsFilter(&w, box)
               << new TFrameCglxFilter(&w, box) << new TFrameXsfsFilter(&w, box) << new TFrameFyfsFilter(&w, box)
               << new TFrameSqlxFilter(&w, box) << new TFrameSclxFilter(&w, box);
        for (auto* f : frames) grid->addWidget(f);
        w.AddFrame(box);
        Show();
        // The unchecked cast relies on the supplier frame being first in the list above.
        auto* supplier = static_cast<TFrameSupplierFilter*>(frames[0]);
        EXPECT_EQ(supplier->lbSupplier->text(), QString(language) == "ENGLISH" ? "Supplier" : "供应商");
        for (auto* f : frames) {
            for (auto* l : f->findChildren<QLabel*>()) {
                // Frames may hide labels they do not need, so only the others must have a text in
                // the current language.
                if (!l->isHidden()) {
                    EXPECT_FALSE(l->text().isEmpty()) << f->objectName().toStdString();
                }
            }
        }
        // The click opens the supplier list, so that the picture shows it too. Escape closes it
        // again before the window is destroyed.
        QTest::mouseClick(supplier->edtGfdw, Qt::LeftButton);
        tarvik::test::SaveWindowShot(&w, QString("FilterFrames_") + language);
        QTest::keyClick(supplier->edtGfdw, Qt::Key_Escape);
        // The window goes before the next round changes the language, so no window is left over
        // with texts of the old one.
        list.reset();
    }
}

} // namespace filter_frame_test
