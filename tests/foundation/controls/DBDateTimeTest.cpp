// The data-bound date picker: a new record starts dated now, a dated one keeps its date, the
// operator's change reaches the field, and the check box stands for "no date".

#include "foundation/controls/TDBDateTime.h"
#include "platform/data/DataSet.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace db_date_time_test {

using namespace tarvik::data;

namespace {

const QDateTime kBillDate(QDate(2023, 5, 17), QTime(9, 30, 0));

// One record with a date and one without, behind a picker and a second control that can take the
// focus away from it.
struct DBDateTime : ::testing::Test {
    void SetUp() override {
        ds.SetFieldDefs({{"BillNo", TFieldType::String}, {"BillDate", TFieldType::DateTime}});
        ds.LoadRows({{QString("B1"), kBillDate}, {QString("B2"), QVariant()}});
        auto* layout = new QVBoxLayout(&form);
        picker = new TDBDateTime(&form);
        picker->setDisplayFormat("yyyy-MM-dd HH:mm:ss");
        other = new QLineEdit(&form);
        layout->addWidget(picker);
        layout->addWidget(other);
    }
    // Unbinds the picker while data set and form both still exist; the members are destroyed only
    // after this.
    void TearDown() override { picker->SetDataSet(nullptr); }
    void Bind(bool checkBox) {
        picker->SetShowCheckbox(checkBox);
        picker->SetDataSet(&ds);
        picker->SetDataField("BillDate");
        form.show();
        form.activateWindow();
        // Focus changes reach the picker only in an active window, so a test does not go on before
        // that.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    QVariant Stored() const { return ds.FieldByName("BillDate").Value(); }

    TDataSet ds;
    QWidget form;
    TDBDateTime* picker = nullptr;
    QLineEdit* other = nullptr;
};

// The second of slack lets a time without milliseconds pass: with before at 10:00:05.800, a value
// of 10:00:05.000 still counts as now.
bool IsNow(const QDateTime& t, const QDateTime& before) {
    return t >= before.addSecs(-1) && t <= QDateTime::currentDateTime();
}

} // namespace

TEST_F(DBDateTime, AnEmptyFieldIsDatedNowWhenItsRecordIsEditedOrInsertedAndADatedOneKeepsItsDate) {
    Bind(false);
    struct Case { const char* name; int recNo; bool append; bool expectNow; };
    // The insert runs first and adds its record at the end, so records 1 and 2 keep their numbers
    // for the two edit cases.
    const Case cases[] = {{"insert", 1, true, true}, {"edit empty", 2, false, true}, {"edit dated", 1, false, false}};
    for (const Case& c : cases) {
        ds.SetRecNo(c.recNo);
        const QDateTime before = QDateTime::currentDateTime();
        if (c.append) ds.Append();
        else ds.Edit();
        // Read before Post: the date has to be in the field as soon as the record enters the
        // insert or edit state, not only when it is saved.
        const QDateTime value = Stored().toDateTime();
        if (c.expectNow) EXPECT_TRUE(IsNow(value, before)) << c.name;
        else EXPECT_EQ(value, kBillDate) << c.name;
        EXPECT_EQ(picker->dateTime(), value) << c.name;
        ds.Post();
        EXPECT_EQ(Stored().toDateTime(), value) << c.name;
    }
}

TEST_F(DBDateTime, TheOperatorsChangeEditsTheRecordAndReachesTheFieldOnLeaving) {
    Bind(false);
    ds.SetRecNo(1);
    picker->setFocus();
    picker->setCurrentSection(QDateTimeEdit::YearSection);
    // One step up in the year section makes 2023-05-17 into 2024-05-17. The test never calls
    // Edit() itself, so the key press alone has to put the data set into the edit state.
    QTest::keyClick(picker, Qt::Key_Up);
    EXPECT_EQ(ds.State(), TDataSetState::Edit);
    EXPECT_EQ(picker->dateTime(), kBillDate.addYears(1));
    QTest::mouseClick(other, Qt::LeftButton);
    // Moves the focus whatever the click did with it. The field is checked before Post, so leaving
    // the picker must already have written the new year.
    other->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(Stored().toDateTime(), kBillDate.addYears(1));
    ds.Post();
    EXPECT_EQ(Stored().toDateTime(), kBillDate.addYears(1));
}

TEST_F(DBDateTime, TheCheckBoxTellsWhetherTheFieldHoldsADateAndClearingItWritesNull) {
    Bind(true);
    // Starts on the undated record, so that the box has to follow the record in both directions,
    // first clear and then ticked.
    ds.SetRecNo(2);
    EXPECT_FALSE(picker->Checked()); // no date stored
    ds.SetRecNo(1);
    EXPECT_TRUE(picker->Checked());
    EXPECT_EQ(picker->dateTime(), kBillDate);

    QCheckBox* box = picker->CheckBox();
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(box->width() / 2, box->height() / 2));
    EXPECT_FALSE(picker->Checked());
    EXPECT_EQ(ds.State(), TDataSetState::Edit);
    // Clearing the box opened the edit by itself; Post then has to save the null rather than the
    // date shown before.
    ds.Post();
    EXPECT_TRUE(Stored().isNull());

    // Ticking it again on the undated record writes the date the picker shows.
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(box->width() / 2, box->height() / 2));
    // Again there is no Edit() call: the tick has to open the edit that this Post closes.
    ds.Post();
    EXPECT_EQ(Stored().toDateTime(), picker->dateTime());

    // An insert with a check box leaves the new record undated.
    ds.Append();
    // Without the check box the same Append would date the record now, as the first test shows.
    EXPECT_TRUE(Stored().isNull());
    EXPECT_FALSE(picker->Checked());
    ds.Cancel();
}

} // namespace db_date_time_test
