// The customer points statement over deliveries posted by the dispatcher: points earned and used
// split, each row's stored balance, the posting order, the fixed state and date basis, the
// customer filter, masking of other owners' customers and the delivery a row opens.

#include "SalesOrderReportFixture.h"

#include "foundation/controls/TSelectorEdit.h"
#include "masterdata/TFramePartnerFilter.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/ini/TMemIniFile.h"

#include <QAction>
#include <QComboBox>
#include <QRegularExpression>

namespace point_statement_test {

using namespace salesreports;

namespace {

class PointStatement : public SalesOrderReports {
protected:
    static QStringList Lines(TBaseDataViewForm* f) {
        QStringList rows;
        tarvik::data::TDataSet* ds = f->DataSource1();
        // In the statement's own order, not sorted.
        for (int r = 0; r < ds->RecordCount(); ++r) {
            const tarvik::data::TDataSet::TRecordScope s(*ds, r);
            rows << QStringList{ds->FieldByName("CustomerNO").DisplayText(), ds->FieldByName("voucherno").DisplayText(),
                                ds->FieldByName("IncPoints").AsString(), ds->FieldByName("DecPoints").AsString(),
                                ds->FieldByName("RemainPoints").AsString()}
                        .join('|');
        }
        return rows;
    }
};

TEST_F(PointStatement, ListsPostingsInPostingOrderWithEarnedUsedAndTheStoredBalance) {
    const QStringList onHand = SeedPoints();
    ASSERT_EQ(onHand, (QStringList{"62", "32"}));
    EXPECT_EQ(db.rows("select VoucherNO,IncPoints,RemainPoints from xsdhz where VoucherNO in ('D1','D2','D4') order by "
                      "VoucherNO"),
              (QList<QStringList>{{"D1", "-30", "32"}, {"D2", "12", "62"}, {"D4", "0", "0"}}));
    // The layout remembers another state and date basis: the statement fixes both again.
    {
        TMemIniFile ini(GetExePath() + "ColWidth.ini");
        ini.WriteInteger("FrmShowPointStatement", "FrameDateTimeSearch.StatIndex", 2);
        ini.WriteInteger("FrmShowPointStatement", "FrameDateTimeSearch.DateByIndex", 0);
        ini.UpdateFile();
    }
    TFrmShowPointStatement* f = Open<TFrmShowPointStatement>("points");
    ASSERT_NE(f, nullptr);
    TFrameDateTimeSearch* dates = f->FrameDateTimeSearch1;
    EXPECT_EQ(dates->StatIndex(), 1);
    EXPECT_EQ(dates->DateByIndex(), 1);
    EXPECT_FALSE(dates->btnStatFilter->isEnabled());
    EXPECT_FALSE(dates->btnDateByFilter->isEnabled());
    EXPECT_FALSE(f->chkHideOffset->isVisible());
    EXPECT_FALSE(f->sgTotal->isVisible());
    for (QWidget* w : std::vector<QWidget*>{f->sbtnasc, f->sbtndesc, f->cboFields1, f->btnMoreSort})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_TRUE(f->FrameCustomerFilter1->isVisible());
    EXPECT_EQ(f->FrameCustomerFilter1->parentWidget(), f->PanelGridBand);
    // D2 first though D1 has the lower number and the earlier sale date.
    EXPECT_EQ(Lines(f), (QStringList{"K|D2|12|0|62", "K|D1|0|30|32"}));
    EXPECT_TRUE(f->Query1.SQL.contains("ORDER BY xsdhz.customerno,xsdhz.ServerTimeOfKA"));
    EXPECT_TRUE(f->Query1.SQL.contains(QRegularExpression("where xsdhz.IncPoints <> 0\\s+and KeepingAccountDate between")))
        << f->Query1.SQL.toStdString();

    // A range starting after D2's posting: D1 with its stored balance.
    dates->SetDateRangeIndex(drBetween);
    dates->SetdtDateTimeFrom(At(11));
    dates->SetdtDateTimeTo(At(23));
    // A search sends its statement and the operator's two rights counts (warehouses and
    // departments: the deliveries he may read), nothing else: no count or field list read.
    const quint64 sent = DM->dmglobal.StatementCount();
    QTest::mouseClick(f->btnRefresh, Qt::LeftButton);
    EXPECT_EQ(DM->dmglobal.StatementCount() - sent, 3u);
    EXPECT_EQ(Lines(f), QStringList{"K|D1|0|30|32"});
    f->close();
    QApplication::processEvents();

    // Opened again: still fixed, whatever the window stored on closing.
    TFrmShowPointStatement* again = Open<TFrmShowPointStatement>("points");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->FrameDateTimeSearch1->StatIndex(), 1);
    EXPECT_FALSE(again->FrameDateTimeSearch1->btnStatFilter->isEnabled());
}

TEST_F(PointStatement, CustomerFilterOwnersMaskAndTheDeliveryARowOpens) {
    SeedPoints();
    db.exec("insert into customer (CustomerNO,CropName,owner,UsePoints,PointsOnHand) values "
            "('K2','Other kettles','someone',1,0)");
    SaveDelivery("D5", thisMonth, "K2", {{"A", 1, 1000}});
    PostSale("D5", At(14), vtXSCKD);
    CurrentUser.ViewSelfCustomer = 1;
    TFrmShowPointStatement* f = Open<TFrmShowPointStatement>("points");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Rows(f, {"CustomerNO", "voucherno", "CropName"}),
              (QStringList{"K2|D5|***", "K|D1|Kettle shop", "K|D2|Kettle shop"}));
    const QString sql = f->Query1.SQL;
    f->FrameCustomerFilter1->edtCustomer->setText("K2 - Other kettles");
    f->FrameCustomerFilter1->edtCustomerSetValue(f->FrameCustomerFilter1->edtCustomer);
    EXPECT_EQ(Rows(f, {"voucherno"}), QStringList{"D5"});
    EXPECT_EQ(f->Query1.SQL, sql);
    f->FrameCustomerFilter1->edtCustomer->clear();
    f->DoFilter();

    const QString name = QString::fromLatin1(VoucherClassFor(vtXSCKD, bmultwpinvoucher, bmultbatch)->ClassName);
    QStringList opened;
    RegisterVoucherEditor(name, [&opened](CMD cmd, const QString& no) {
        opened << QString("%1 %2").arg(int(cmd)).arg(no);
        return nullptr;
    });
    DoubleClickRow(f, RowOf(f, "voucherno", "D1"));
    // A row numbered "/" opens nothing.
    db.exec(QString("insert into xsdhz (VoucherNO,CustomerNo,IncPoints,RemainPoints,KeepingAccountDate,"
                    "ServerTimeOfKA) values ('/','K2',5,5,'%1',now())")
                .arg(At(15).toString("yyyy-MM-dd hh:mm:ss")));
    QTest::mouseClick(f->btnRefresh, Qt::LeftButton);
    DoubleClickRow(f, RowOf(f, "voucherno", "/"));
    RegisterVoucherEditor(name, {});
    EXPECT_EQ(opened, QStringList{QString("%1 D1").arg(int(CMD::cmdVIEW))});
    QAction* n1 = f->findChild<QAction*>("N1");
    ASSERT_NE(n1, nullptr);
    EXPECT_EQ(f->PopupMenuEdit->defaultAction(), n1);
}

// The statement lists the deliveries the operator may read, as their list does: limited to
// department D1 he reads the points of Seller's (D1) delivery and not of Bob's (D2); limited to
// warehouse W2 none (every delivery leaves W1). Before, every delivery was listed.
TEST_F(PointStatement, KeepsTheDeliveriesTheOperatorMayRead) {
    SeedPoints();
    db.exec("insert into person (WorkingNO,Name,DepartmentNO) values ('E2','Bob','D2')");
    SaveDelivery("D6", thisMonth, "K", {{"A", 2, 531}}, 0, "E1");
    SaveDelivery("D7", thisMonth, "K", {{"A", 2, 531}}, 0, "E2");
    PostSale("D6", At(14), vtXSCKD);
    PostSale("D7", At(15), vtXSCKD);
    ReadableDepartmentsOnly({"D1"});
    TFrmShowPointStatement* f = Open<TFrmShowPointStatement>("points");
    ASSERT_NE(f, nullptr);
    const QStringList rows = Rows(f, {"voucherno"});
    EXPECT_TRUE(rows.contains("D6")) << rows.join('|').toStdString() << "\n" << f->Query1.SQL.toStdString();
    EXPECT_FALSE(rows.contains("D7")) << rows.join('|').toStdString();
    ReadableOnly({"W2"});
    QTest::mouseClick(f->btnRefresh, Qt::LeftButton);
    EXPECT_EQ(Rows(f, {"voucherno"}), QStringList());
}

}  // namespace

} // namespace point_statement_test
