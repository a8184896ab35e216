// The job-assignment split of a production order opened from the menu: the rule dialog's
// ticks, one job assignment per key created in the hash map's order and saved at once, full
// quantities and the order's number and line on every job line, and the ticks kept for the
// next time only when the dialog closes with OK.

#include "ProductionFixture.h"

#include "documents/inventory/TFrmJASplitBy.h"
#include "foundation/common/THashMap.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/ini/TMemIniFile.h"

#include <QListWidget>

namespace stockintest {
namespace job_split_test {
namespace {

class JobSplit : public Production {
protected:
    void SetUp() override {
        Production::SetUp();
        db.exec("insert into wz (PartNumber,Name,Unit,ProcessingPrice) values ('C','Cable','m',1),('A1','B','pcs',1)");
        db.exec("update wz set Name='1B' where PartNumber='A'");
        DM->LoadWz(true);
        // PO2 of D1: A 100 (40 received) from the 3rd, B from the 1st, C from the 3rd.
        db.exec("insert into productionorderhz (VoucherNO,OrderDate,PRODDept,WayOfProduction,TotalQuantity,"
                "TotalRemainingQty,TotalInQty,Operator,OperatDate,KeepingAccountDate,KAName) values ('PO2',"
                "'2024-06-10 09:00:00','D1','Batch',112,72,40,'Administrator','2024-06-10 09:00:00',"
                "'2024-06-10 09:30:00','Administrator')");
        db.exec("insert into productionorder (VoucherNO,NO,PartNumber,Quantity,UnitPrice,Amount,InQuantity,"
                "RemainingQuantity,StartDate,TimeLimit) values "
                "('PO2',1,'A',100,2,200,40,60,'2026-03-03','2026-04-01'),"
                "('PO2',2,'B',5,3,15,0,5,'2026-03-01','2026-04-02'),"
                "('PO2',3,'C',7,4,28,0,7,'2026-03-03','2026-04-03')");
    }
    // Runs the split through the button; the dialog is answered by AAnswer (nullptr: Cancel
    // without changes). The boxes shown meanwhile are answered with OK and returned.
    QStringList Split(TFrmPROD* f, std::function<void(TFrmJASplitBy*)> AAnswer) {
        bool shown = false;
        OnNextModal([&shown, AAnswer](QWidget* w) {
            auto* d = qobject_cast<TFrmJASplitBy*>(w);
            if (!d) return (void)w->close();
            shown = true;
            if (AAnswer) AAnswer(d);
            else QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
        });
        const auto boxes = AnswerBoxes({});
        Click(f->btnJobAssign);
        QApplication::processEvents();
        EXPECT_TRUE(shown);
        QStringList texts;
        for (const TShownBox& b : boxes->Shown) texts << b.Text;
        return texts;
    }
    // Ticks exactly the items given (by clicking each item whose state must change and
    // pressing the space bar), then OK.
    static void TickAndAccept(TFrmJASplitBy* d, const QList<int>& ticked) {
        for (int i = 0; i < d->Count(); ++i) {
            if (d->Checked(i) == ticked.contains(i)) continue;
            QListWidgetItem* item = d->CheckListBoxColumns->item(i);
            const QRect r = d->CheckListBoxColumns->visualItemRect(item);
            QTest::mouseClick(d->CheckListBoxColumns->viewport(), Qt::LeftButton, {},
                              QPoint(r.right() - 4, r.center().y()));
            QTest::keyClick(d->CheckListBoxColumns, Qt::Key_Space);
        }
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    }
    static QList<bool> Ticks(TFrmJASplitBy* d) {
        QList<bool> ticks;
        for (int i = 0; i < d->Count(); ++i) ticks << d->Checked(i);
        return ticks;
    }
    // The job assignments in the order they were created (their numbers ascend): their lines
    // "part|quantity|price|start|end|order|line" in line order.
    QList<QStringList> Jobs() {
        QList<QStringList> jobs;
        for (const QStringList& h : db.rows("select VoucherNO from scpgdhz order by VoucherNO")) {
            QStringList lines;
            for (const QStringList& l : db.rows("select concat_ws('|',PartNumber,round(Quantity,2),round(UnitPrice,2),"
                              "ifnull(date_format(StartDate,'%Y-%m-%d'),''),ifnull(date_format(EndDate,'%Y-%m-%d'),''),"
                              "MO_VoucherNO,MO_NO) from scpgd where VoucherNO='" + h[0] + "' order by NO"))
                lines << l.value(0);
            jobs << lines;
        }
        return jobs;
    }
    static void CloseJobs() {
        for (TFrmScpgd* j : EditorsOf<TFrmScpgd>()) j->Discard();
        QApplication::processEvents();
    }
};

TEST_F(JobSplit, EachStartDateGetsAJobAssignmentInTheHashMapsOrder) {
    // The keys' buckets: the 1st before the 3rd whatever the lines' order.
    THashMap map(256);
    EXPECT_EQ(map.HashOf("2026-03-01") % 256, 225u);
    EXPECT_EQ(map.HashOf("2026-03-03") % 256, 227u);

    TFrmPROD* f = OpenOrder();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->EdtDjbh->text(), "PO2");
    EXPECT_TRUE(f->btnJobAssign->isVisible());
    EXPECT_TRUE(f->Action_JASplit->isEnabled());
    QList<bool> offered;
    QStringList titles;
    const QStringList shown = Split(f, [&](TFrmJASplitBy* d) {
        offered = Ticks(d);
        for (int i = 0; i < d->Count(); ++i) titles << d->CheckListBoxColumns->item(i)->text();
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    });
    EXPECT_EQ(shown, QStringList{});
    EXPECT_EQ(offered, (QList<bool>{true, false, false, false, false, false, false, false, false, false, false, false}))
        << "the start date by default";
    TImpStringgrid* og = f->sgVoucherDetail;
    QStringList expected;
    for (int c : {20, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}) expected << og->Columns()->Items(c)->Title()->Caption();
    EXPECT_EQ(titles, expected);

    EXPECT_EQ(Jobs(), (QList<QStringList>{
                          {"B|5.00|3.00|2026-03-01|2026-04-02|PO2|2"},
                          {"A|100.00|2.00|2026-03-03|2026-04-01|PO2|1", "C|7.00|4.00|2026-03-03|2026-04-03|PO2|3"}}));
    EXPECT_EQ(db.rows("select PRODDept,WayOfProduction from scpgdhz"),
              (QList<QStringList>{{"D1", "Batch"}, {"D1", "Batch"}}));
    const QList<TFrmScpgd*> jobs = EditorsOf<TFrmScpgd>();
    ASSERT_EQ(jobs.size(), 2);
    for (TFrmScpgd* j : jobs) {
        EXPECT_EQ(j->nowStatus, TEditStatus::desBrow) << "saved";
        EXPECT_FALSE(j->IsRowEditable(1)) << "its lines keep their goods";
    }
    EXPECT_EQ(jobs[0]->sgVoucherDetail->Cells(rkdcol::PartNumber, 1), "B") << "created first";
    EXPECT_EQ(f->nowStatus, TEditStatus::desBrow);
    CloseJobs();
    f->Discard();
}

TEST_F(JobSplit, TheTicksMakeTheKeyAndAreKeptForTheNextTimeOnlyOnOK) {
    db.exec("insert into productionorderhz (VoucherNO,OrderDate,PRODDept,TotalQuantity,TotalRemainingQty,Operator,"
            "OperatDate) values ('PO8','2024-06-11 09:00:00','D1',3,3,'Administrator','2024-06-11 09:00:00')");
    db.exec("insert into productionorder (VoucherNO,NO,PartNumber,Quantity,UnitPrice,Amount,RemainingQuantity,StartDate) "
            "values ('PO8',1,'A1',1,1,1,1,'2026-03-01'),('PO8',2,'A',1,1,1,1,'2026-03-02'),"
            "('PO8',3,'X',1,1,1,1,'2026-03-03')");
    TFrmPROD* f = OpenOrder();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->EdtDjbh->text(), "PO8") << "not posted: the split needs only the browse mode";

    // Cancel: nothing created, nothing kept.
    EXPECT_EQ(Split(f, nullptr), QStringList{});
    EXPECT_EQ(Value("select count(*) from scpgdhz"), "0");
    const QString layout = GetExePath() + "ColWidth.ini";
    EXPECT_FALSE(TMemIniFile(layout).ValueExists("FrmJASplitBy", "CheckListBoxColumns.Checked[0]"));

    // Part number and name: A1 named B and A named 1B share the key "A1B".
    Split(f, [](TFrmJASplitBy* d) { TickAndAccept(d, {1, 2}); });
    QList<QStringList> jobs = Jobs();
    std::sort(jobs.begin(), jobs.end());
    EXPECT_EQ(jobs, (QList<QStringList>{{"A1|1.00|1.00|2026-03-01||PO8|1", "A|1.00|1.00|2026-03-02||PO8|2"},
                                        {"X|1.00|1.00|2026-03-03||PO8|3"}}));
    CloseJobs();

    // Another editor shows the ticks chosen; nothing ticked gives one job with every line.
    TFrmPROD* other = qobject_cast<TFrmPROD*>(OpenVoucherForm(vtSCDHD, CMD::cmdVIEW, "PO8", false));
    ASSERT_NE(other, nullptr);
    ASSERT_NE(other, f);
    db.exec("delete from scpgd");
    db.exec("delete from scpgdhz");
    QList<bool> offered;
    Split(other, [&offered](TFrmJASplitBy* d) {
        offered = Ticks(d);
        TickAndAccept(d, {});
    });
    EXPECT_EQ(offered, (QList<bool>{false, true, true, false, false, false, false, false, false, false, false, false}));
    EXPECT_EQ(Jobs(), (QList<QStringList>{{"A1|1.00|1.00|2026-03-01||PO8|1", "A|1.00|1.00|2026-03-02||PO8|2",
                                           "X|1.00|1.00|2026-03-03||PO8|3"}}));
    CloseJobs();
    other->Discard();
    f->Discard();
}

TEST_F(JobSplit, TheSplitIsOfferedOnlyInTheBrowseMode) {
    TFrmPROD* f = OpenOrder();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->Action_JASplit->isEnabled());
    Click(f->ToolBtnNew);
    EXPECT_FALSE(f->Action_JASplit->isEnabled());
    EXPECT_TRUE(f->Action_MOSplit->isEnabled()) << "the sub-orders are always offered";
    f->Discard();
}

} // namespace

} // namespace job_split_test
} // namespace stockintest
