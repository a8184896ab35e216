// Every group position of every member, alone and all together, under day, month and year
// grouping with the sum positions alternately ticked: the statement runs on the server and
// delivers every column of the view, and the view shows exactly the columns of the ticked
// positions.

#include "SummaryFixture.h"

#include "reports/summaries/SummaryMember.h"

#include <set>

namespace member_tables_test {

using namespace summarytest;

namespace {

// Runs the real summary statements for the stock-in, stock-out and transfer members, with enough
// seeded data that each returns rows. RunTable walks the group positions of a member: it writes
// the presets, opens the view, then sets the sum and group strings itself and searches once per
// date grouping. Two things are compared each time: the query must carry every report column,
// while the view may show only the ticked ones. The last test covers the supplier switch, which
// changes where the supplier is read from.
class MemberTables : public Summaries {
protected:
    void SetUp() override {
        StartIn("ENGLISH");
        SeedExamples();
        db.exec("insert into bm (DepartmentNO,DepartmentName,DepartmentPNO) values ('D1','Works','')");
        db.exec("insert into person (WorkingNO,Name,DepartmentNO) values ('E1','Ann','D1')");
        db.exec("insert into customer (CustomerNO,CropName,owner) values ('C1','Buyer','Administrator')");
        // The customer and person give the joined columns of the stock-out view something to find,
        // and the document keeps its result from being empty.
        SaveStockOut("CK001", thisMonth, {{"A", 2}}, "C1", "E1");
        ADHD d;
        d.DHDHZ.VoucherNO = "DH001";
        d.DHDHZ.TransferDate = thisMonth.toString("yyyy-MM-dd");
        d.DHDHZ.OperatDate = thisMonth.toString("yyyy-MM-dd") + " 09:00:00";
        d.DHDHZ._Operator = "Administrator";
        d.DHDHZ.TransferistNO = "E1";
        d.DHDHZ.TotalQuantity = 1;
        RecDHD l;
        l.VoucherNO = "DH001";
        l.NO = 1;
        l.PartNumber = "A";
        l.Quantity = 1;
        l.SourceWarehouse = "W1";
        l.SourcePosition = "P1";
        l.TargetWarehouse = "W2";
        l.TargetPosition = "P2";
        d.DHDS.push_back(l);
        TDMStorage storage(*DM);
        QString error;
        // A fatal failure in SetUp keeps the test body from running, so no table is checked
        // without its transfer.
        ASSERT_TRUE(storage.SaveDHD(d, true, error)) << error.toStdString();
        Post("DH001", QDateTime(thisMonth, QTime(9, 30)), vtDHD);
    }

    void RunTable(const TSummaryMember& M) {
        const int groups = static_cast<int>(M.Groups.size());
        QList<int> all;
        for (int i = 0; i < groups; ++i) all << i;
        // The loop runs one step past the last position; that extra pass ticks all groups
        // together.
        for (int pos = 0; pos <= groups; ++pos) {
            const QList<int> ticked = pos == groups ? all : QList<int>{pos};
            // Sum positions alternately ticked, shifting from one position to the next.
            QList<int> sums;
            // Position 0 ticks sums 0, 2, 4 and position 1 ticks 1, 3, so neighbouring passes
            // cover both halves. A member with a single sum has none ticked at odd positions.
            for (int j = 0; j < static_cast<int>(M.Sums.size()); ++j)
                if ((j + pos) % 2 == 0) sums << j;
            SCOPED_TRACE(QString("position %1").arg(pos).toStdString());
            // The presets come before the view is created, since they decide which columns it
            // shows.
            WriteSummaryPresets(M, ticked, sums);
            QPointer<TBaseDataViewForm> form;
            ShowDataViewForm(M.CreateView, form, false);
            auto* v = qobject_cast<TSummaryView*>(form.data());
            ASSERT_NE(v, nullptr);
            // A set in lower case, because groups may share a column and the spelling of names may
            // differ in case.
            std::set<QString> expected;
            for (const int g : ticked)
                for (const QString& c : M.Groups[static_cast<std::size_t>(g)].Columns) expected.insert(c.toLower());
            for (const int s : sums) expected.insert(M.Sums[static_cast<std::size_t>(s)].Column.toLower());
            for (int dateBy = 0; dateBy < 3; ++dateBy) {
                SCOPED_TRACE(QString("date by %1").arg(dateBy).toStdString());
                v->FDateBy = dateBy;
                v->FSumStr = SummarySumString(M, sums);
                // Only the group string depends on the date grouping, so it is rebuilt for each
                // pass; the expected columns stay the same.
                v->GroupStr = SummaryGroupString(M, ticked, dateBy);
                EXPECT_NO_THROW(v->DoSearch()) << v->Query1.SQL.toStdString();
                // Stops the whole table at the first statement that fails to open, as the checks
                // below need an open query.
                ASSERT_TRUE(v->Query1.Active()) << v->Query1.SQL.toStdString();
                EXPECT_GT(v->Query1.RecordCount(), 0);
                // Unticked columns must be in the result too, even though the view hides them.
                for (const TReportColumn& c : M.Report.Columns)
                    EXPECT_NE(v->Query1.FindField(c.Field), nullptr) << c.Field.toStdString();
                std::set<QString> shown;
                for (const QString& f : Shown(v)) shown.insert(f.toLower());
                EXPECT_EQ(shown, expected);
            }
            v->close();
            // Lets the events of the closed form run before the next position opens its own.
            QApplication::processEvents();
        }
    }
};

TEST_F(MemberTables, StockInDeliversEveryColumnForEveryGrouping) { RunTable(Tfrmrkflhz::Member()); }
TEST_F(MemberTables, StockOutDeliversEveryColumnForEveryGrouping) { RunTable(Tfrmckflhz::Member()); }
TEST_F(MemberTables, TransferDeliversEveryColumnForEveryGrouping) { RunTable(Tfrmdhflhz::Member()); }

TEST_F(MemberTables, TheStockInSupplierSwitchGroupsByTheDocumentsOrTheGoodsSupplier) {
    db.exec("insert into gfdw (SupplierNo,CropName,owner) values ('G1','Goods maker','Administrator'),"
            "('G2','Seller','Administrator')");
    db.exec("update wz set SupplierNo='G1' where PartNumber='A'");
    // Every stock-in gets G2 while the goods keep G1, so the two sources never agree and the
    // result is a single row either way.
    db.exec("update rkdhz set SupplierNo='G2'");
    const TSummaryMember& M = Tfrmrkflhz::Member();
    for (const int own : {0, 1}) {
        itemssuppliers = own;
        WriteSummaryPresets(M, {16}, {1});
        QPointer<TBaseDataViewForm> form;
        ShowDataViewForm(M.CreateView, form, false);
        auto* v = qobject_cast<TSummaryView*>(form.data());
        ASSERT_NE(v, nullptr);
        v->FSumStr = SummarySumString(M, {1});
        v->GroupStr = SummaryGroupString(M, {16}, 0);
        v->DoSearch();
        // The amount is 60 in both passes; only the supplier it is booked under moves, from G1
        // with 0 to G2 with 1.
        EXPECT_EQ(Values(v, {"supplierno", "CropName", "Amount"}),
                  QStringList{own ? QString("G2|Seller|60") : QString("G1|Goods maker|60")});
        v->close();
    }
}

}  // namespace

} // namespace member_tables_test
