// Every list from its menu action, and every list's statement for every state and date type
// over stored documents of its kind: which documents each state and date column selects.

#include "VoucherListFixture.h"

#include "documents/framework/VoucherKinds.h"
#include "documents/framework/VoucherOpener.h"
#include "masterdata/TFrameDepartmentFilter.h"

#include <map>
#include <set>

namespace listtest {
namespace voucher_list_table_test {
namespace {

// A stored document of the test: posted or not, its own date in June (the business month) or
// in May, and the columns that decide its state.
struct TDoc {
    const char* No;
    bool Posted;
    bool KindDateInJune;
    // Store appends this text unchanged to the insert's set list, so it must be valid SQL
    // assignments. InJune also searches it for the name InvoiceDate without looking at the value,
    // so an invoice date given here must lie in June.
    const char* Extra;  // "col=value,..." or ""
};

struct TKindCase {
    TVoucherType Type;
    std::vector<TDoc> Docs;
    // Needs an entry for each of the kind's own states, keyed from 3 without a gap, because the
    // test reads it with at(), which throws on a missing key. A document may stand under several
    // states.
    std::map<int, std::set<QString>> OwnStates;  // state -> documents, from state 3 on
};

const char* kInvoiced = "InvoiceDate='2024-06-13',InvoiceAmount=1";

std::vector<TKindCase> Cases() {
    // U is neither posted nor invoiced and still stands in state 4 beside Q, so that state asks
    // for a missing invoice and not for posting.
    const std::vector<TDoc> invoiceDocs = {{"P", true, true, kInvoiced}, {"Q", true, true, ""}, {"U", false, false, ""}};
    const std::map<int, std::set<QString>> invoiceStates = {{3, {"P"}}, {4, {"Q", "U"}}};
    std::vector<TKindCase> c;
    for (TVoucherType t : {vtRKD, vtCKD, vtCGRKD}) c.push_back({t, invoiceDocs, invoiceStates});
    // PT uses points and has no invoice, so it is expected both in state 4 with the other
    // uninvoiced documents and in state 5, which Q and U do not enter.
    c.push_back({vtXSCKD,
                 {{"P", true, true, kInvoiced}, {"Q", true, true, ""}, {"U", false, false, ""},
                  {"PT", true, true, "UsePoints=1"}},
                 {{3, {"P"}}, {4, {"Q", "U", "PT"}}, {5, {"PT"}}}});
    // These two kinds have no states of their own. U has its own date in May and no posting date,
    // so only a search by OperatDate is expected to find it.
    for (TVoucherType t : {vtDHD, vtQUOTATION}) c.push_back({t, {{"P", true, true, ""}, {"U", false, false, ""}}, {}});
    // C and U have the same remaining quantity as O and yet stay out of state 3: the offset
    // document belongs to state 5, the unposted one to none of the three.
    c.push_back({vtCGDHD,
                 {{"O", true, true, "TotalRemainingQty=5"}, {"D", true, true, "TotalRemainingQty=0"},
                  {"C", true, true, "TotalRemainingQty=5,`offset`=1"}, {"U", false, false, "TotalRemainingQty=5"}},
                 {{3, {"O"}}, {4, {"D"}}, {5, {"C"}}}});
    // The states overlap here. A document with pousedate or mousedate stays in state 3 but leaves
    // 5 and 7 for 6 or 8, while the lock takes L out of nothing and adds state 9. C has 5
    // remaining, yet its offset leaves it state 10 alone.
    c.push_back({vtXSDHD,
                 {{"O", true, true, "TotalRemainingQty=5"},
                  {"PU", true, true, "TotalRemainingQty=5,pousedate='2024-06-12'"},
                  {"MU", true, true, "TotalRemainingQty=5,mousedate='2024-06-12'"},
                  {"L", true, true, "TotalRemainingQty=5,lockQOH=1"}, {"D", true, true, "TotalRemainingQty=0"},
                  {"C", true, true, "TotalRemainingQty=5,`offset`=1"}, {"U", false, false, "TotalRemainingQty=5"}},
                 {{3, {"O", "PU", "MU", "L"}},
                  {4, {"D"}},
                  {5, {"O", "L"}},
                  {6, {"PU"}},
                  {7, {"O", "L"}},  // the same documents as state 5
                  {8, {"MU"}},
                  {9, {"L"}},
                  {10, {"C"}}}});
    c.push_back({vtCGSQD,
                 {{"N", true, true, ""}, {"US", true, true, "usedate='2024-06-12'"}, {"C", true, true, "`offset`=1"},
                  {"U", false, false, ""}},
                 {{3, {"N"}}, {4, {"US"}}, {5, {"C"}}}});
    // TotalInQty and TotalRemainingQty split the posted documents: 0 and 5 give state 3, 2 and 3
    // give state 4, 5 and 0 give state 5. C has the quantities of Z, so only its offset moves it
    // to state 6.
    c.push_back({vtSCDHD,
                 {{"Z", true, true, "TotalInQty=0,TotalRemainingQty=5"},
                  {"PA", true, true, "TotalInQty=2,TotalRemainingQty=3"},
                  {"D", true, true, "TotalInQty=5,TotalRemainingQty=0"},
                  {"C", true, true, "TotalInQty=0,TotalRemainingQty=5,`offset`=1"},
                  {"U", false, false, "TotalInQty=0,TotalRemainingQty=5"}},
                 {{3, {"Z"}}, {4, {"PA"}}, {5, {"D"}}, {6, {"C"}}}});
    c.push_back({vtCKSQD,
                 {{"O", true, true, "TotalRemainingQty=5"}, {"D", true, true, "TotalRemainingQty=0"},
                  {"L", true, true, "TotalRemainingQty=5,lockQOH=1"}, {"C", true, true, "TotalRemainingQty=5,`offset`=1"},
                  {"U", false, false, "TotalRemainingQty=5"}},
                 {{3, {"O", "L"}}, {4, {"D"}}, {5, {"L"}}, {6, {"C"}}}});
    // This kind is given no remaining quantity; the state follows from TotalInQty against
    // TotalQuantity, 0, 2 and 5 of 5 for Z, PA and D.
    c.push_back({vtSCPGD,
                 {{"Z", true, true, "TotalQuantity=5,TotalInQty=0"}, {"PA", true, true, "TotalQuantity=5,TotalInQty=2"},
                  {"D", true, true, "TotalQuantity=5,TotalInQty=5"},
                  {"C", true, true, "TotalQuantity=5,TotalInQty=0,`offset`=1"},
                  {"U", false, false, "TotalQuantity=5,TotalInQty=0"}},
                 {{3, {"Z"}}, {4, {"PA"}}, {5, {"D"}}, {6, {"C"}}}});
    return c;
}

// Store writes a document, InJune predicts which date columns find it, and Rows reads what the
// list shows. A date column newly filled in Store needs its case in InJune, or the expected lists
// go wrong.
class VoucherListTable : public VoucherList {
protected:
    void Store(const TVoucherGLDesc& d, const TDoc& doc) {
        QString sql = QString("insert into %1 set VoucherNO='%2',OperatDate='2024-06-10'").arg(d.HeaderTable, doc.No);
        if (doc.Posted) sql += ",KeepingAccountDate='2024-06-11',KAName='Administrator'";
        // DateColumns[2] is taken as the kind's own date, so a descriptor needs at least three
        // date columns. The May value must keep a document out when the list searches by this
        // column.
        sql += QString(",%1='%2'").arg(d.DateColumns[2], doc.KindDateInJune ? "2024-06-12" : "2024-05-20");
        if (*doc.Extra) sql += QString(",") + doc.Extra;
        db.exec(sql);
    }
    // Whether the document's date in the column lies in June.
    static bool InJune(const TVoucherGLDesc& d, const TDoc& doc, int dateBy) {
        const QString column = d.DateColumns[dateBy];
        if (column == "OperatDate") return true;
        if (column == "KeepingAccountDate") return doc.Posted;
        if (column == "InvoiceDate") return QString(doc.Extra).contains("InvoiceDate");
        // The documents give only the kind's own date; arrival and delivery dates stay empty.
        return column == d.DateColumns[2] && doc.KindDateInJune;
    }
    // Sorted so that the list's own order does not matter; the expected numbers are sorted the
    // same way. The record scope for row i has to live until the field is read.
    static QStringList Rows(TBaseVoucherGLForm& f) {
        QStringList rows;
        for (int i = 0; i < f.Query1.RecordCount(); ++i) {
            const tarvik::data::TDataSet::TRecordScope scope(f.Query1, i);
            rows << f.Query1.FieldByName("VoucherNO").AsString();
        }
        rows.sort();
        return rows;
    }
};

TEST_F(VoucherListTable, EveryStateAndDateTypeSelectsItsDocuments) {
    for (const TKindCase& k : Cases()) {
        const TVoucherGLDesc& d = *VoucherGLDescOf(k.Type);
        SCOPED_TRACE(d.ClassName);
        for (const TDoc& doc : k.Docs) Store(d, doc);
        // One form serves all date and state combinations of the kind, so each search must fully
        // replace the result of the one before.
        std::unique_ptr<TBaseVoucherGLForm> f(CreateVoucherList(k.Type, nullptr, false));
        ASSERT_NE(f, nullptr);
        // States 0 to 2 are common to the kinds: everything, posted, not posted. For vtXSDHD with
        // 8 own states this gives 11, so the loop runs to state 10.
        const int states = 3 + static_cast<int>(d.States.size());
        ASSERT_EQ(static_cast<int>(k.OwnStates.size()), states - 3);
        for (int dateBy = 0; dateBy < d.DateColumns.size(); ++dateBy) {
            for (int state = 0; state < states; ++state) {
                f->FrameDateTimeSearch1->SetDateByIndex(dateBy);
                f->FrameDateTimeSearch1->SetStatIndex(state);
                // Read back after both settings because the frame may stand on another date column
                // than the one asked for; the expectation follows the column in use.
                const int usedDateBy = f->FrameDateTimeSearch1->DateByIndex();
                f->DoSearch();
                QStringList expected;
                for (const TDoc& doc : k.Docs) {
                    // For vtRKD in state 4, Q and U qualify. By OperatDate both are expected; by
                    // KeepingAccountDate or the kind's own date only Q, as U has no posting date
                    // and its own date lies in May.
                    bool in = state == 0 || (state == 1 && doc.Posted) || (state == 2 && !doc.Posted) ||
                              (state >= 3 && k.OwnStates.at(state).count(doc.No));
                    if (in && InJune(d, doc, usedDateBy)) expected << doc.No;
                }
                expected.sort();
                EXPECT_EQ(Rows(*f), expected) << "state " << state << ", date " << d.DateColumns[usedDateBy].toStdString();
            }
        }
    }
}

TEST_F(VoucherListTable, EveryListOpensFromItsMenuActionAndOffersNoEditorItLacks) {
    for (const TVoucherGLDesc& d : VoucherGLDescs()) {
        SCOPED_TRACE(d.ActionName);
        auto* f = OpenList<TBaseVoucherGLForm>(d.ActionName);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(QString(f->metaObject()->className()), QString(d.ClassName));
        EXPECT_EQ(f->windowTitle(), ReadLangString(f->Section(), "Caption", "?"));
        EXPECT_TRUE(f->Query1.Active());
        // New and Edit are offered exactly where an editor is registered (the stock-in has one).
        const bool editor = HasVoucherEditor(d.Type);
        // Without this the button checks would also pass with no editor registered at all, since
        // hidden buttons would then agree with the registry.
        if (d.Type == vtRKD) {
            EXPECT_TRUE(editor);
        }
        EXPECT_EQ(f->BtnNew->isHidden(), !editor);
        EXPECT_EQ(f->BtnEdit->isHidden(), !editor);
        EXPECT_EQ(f->chkHideOffset->isHidden(), !d.Reversals);
        EXPECT_EQ(f->btnInvoice->isHidden(), !VoucherKindIn(d.Type, {vtCGRKD, vtRKD, vtCKD, vtXSCKD}));
        // Checked in one direction only: nothing is asked of kinds without the flag, and the
        // pointer is tested before it is used.
        if (d.ManHoursButton) {
            ASSERT_NE(f->btnManHours, nullptr);
            EXPECT_FALSE(f->btnManHours->isEnabled());
        }
        if (d.ImportHidden) {
            EXPECT_TRUE(f->btnImport->isHidden());
        }
        f->close();
        QApplication::processEvents();
    }
}

// The out-request list offers its department as a report field, captioned by the filter's
// label, but gives the report no value for it; the stock-in list gives the selector's text.
TEST_F(VoucherListTable, TheOutRequestListNamesItsDepartmentFieldWithoutAValue) {
    auto* out = OpenList<TBaseVoucherGLForm>("cksqdgl");
    ASSERT_NE(out, nullptr);
    ASSERT_NE(out->FrameDepartmentFilter1, nullptr);
    QStringList fields;
    out->DefineReportFields(fields);
    EXPECT_TRUE(fields.contains("DepartmentNO=" + out->FrameDepartmentFilter1->lbDepartment->text())) << fields.join('|').toStdString();
    QVariant value;
    EXPECT_FALSE(out->frxReport1GetValue("DepartmentNO", {}, value));
    out->close();
    auto* in = OpenList<TBaseVoucherGLForm>("rkdgl");
    ASSERT_NE(in, nullptr);
    // Emptied so that an entry left from the first list cannot satisfy the next check.
    fields.clear();
    in->DefineReportFields(fields);
    EXPECT_TRUE(fields.contains("DepartmentNO=" + in->FrameDepartmentFilter1->lbDepartment->text()));
    // The lower-case name checks that the lookup ignores case.
    EXPECT_TRUE(in->frxReport1GetValue("departmentno", {}, value));
    EXPECT_EQ(value.toString(), in->FrameDepartmentFilter1->cboDepartment->text());
}

TEST_F(VoucherListTable, TheProductionOrderListSumsTheHoursAndWagesOfItsJobAssignments) {
    CurrentUser.HidePrice = 1;  // production amounts stay visible
    db.exec("insert into productionorderhz (VoucherNO,OrderDate,OperatDate,TotalQuantity,TotalAmount) values "
            "('PO1','2024-06-10','2024-06-10',5,50),('PO2','2024-06-10','2024-06-10',1,10)");
    db.exec("insert into scpgdhz (VoucherNO,AssignDate,OperatDate) values ('J1','2024-06-10','2024-06-10'),"
            "('J2','2024-06-10','2024-06-10')");
    // One line of each job document points to PO1; the second line of J2 belongs to PO9. Its 7 and
    // 70 would show in the sums if they were taken by job document instead of by order.
    db.exec("insert into scpgd (VoucherNO,NO,PartNumber,MO_VoucherNO,Quantity,ManHours,RegularWage,ManExtraHours,"
            "OverTimeWage) values ('J1',1,'A','PO1',1,2,20,1,15),('J2',1,'A','PO1',1,3,30,0,0),"
            "('J2',2,'B','PO9',1,7,70,7,70)");
    std::unique_ptr<TBaseVoucherGLForm> f(CreateVoucherList(vtSCDHD, nullptr, false));
    f->DoSearch();
    // PO1 must come back as one row although two assignment lines match it.
    ASSERT_EQ(Rows(*f), (QStringList{"PO1", "PO2"}));
    ASSERT_TRUE(f->Query1.Locate("VoucherNO", {"PO1"}));
    const auto value = [&f](const char* field) { return f->Query1.FieldByName(field).AsFloat(); };
    EXPECT_EQ(value("TotalManHours"), 5);
    EXPECT_EQ(value("TotalRegularWage"), 50);
    EXPECT_EQ(value("TotalManExtraHours"), 1);
    EXPECT_EQ(value("TotalOverTimeWage"), 15);
    // The subtotals add normal and extra time: hours (2 + 3) + (1 + 0) = 6, wages (20 + 30) + (15
    // + 0) = 65.
    EXPECT_EQ(value("SubTotalHours"), 6);
    EXPECT_EQ(value("SubTotalWage"), 65);
    EXPECT_NE(f->Query1.FieldByName("TotalAmount").DisplayText(), "*****");
    ASSERT_TRUE(f->Query1.Locate("VoucherNO", {"PO2"}));
    EXPECT_TRUE(f->Query1.FieldByName("TotalManHours").IsNull()) << "an order without job assignments";
    // The sums read job-assignment lines by their order's number.
    EXPECT_EQ(Value("select count(*) from information_schema.statistics where table_schema=database() and "
                    "table_name='scpgd' and index_name='MO_VoucherNO'"),
              "1");
}

TEST_F(VoucherListTable, AnotherOperatorsCustomerIsMaskedInTheSalesDeliveryList) {
    CurrentUser.ViewSelfCustomer = 1;
    db.exec("insert into customer (CustomerNO,CropName,owner) values ('C1','Acme','someone'),('C2','Own',"
            "'Administrator')");
    // S1 belongs to another owner's customer and has a net amount of 0, so this one row serves
    // both the masking and the empty profit rate.
    db.exec("insert into xsdhz (VoucherNO,SaleDate,OperatDate,CustomerNO,ArrivalsAddr,NoTaxTotalAmount) values "
            "('S1','2024-06-10','2024-06-10','C1','Main St 1',0),('S2','2024-06-10','2024-06-10','C2','Side St 2',10)");
    std::unique_ptr<TBaseVoucherGLForm> f(CreateVoucherList(vtXSCKD, nullptr, false));
    f->DoSearch();
    ASSERT_TRUE(f->Query1.Locate("VoucherNO", {"S1"}));
    EXPECT_EQ(f->Query1.FieldByName("CropName").DisplayText(), "***");
    EXPECT_EQ(f->Query1.FieldByName("ArrivalsAddr").DisplayText(), "***");
    EXPECT_EQ(f->Query1.FieldByName("CustomerNO").DisplayText(), "C1");
    EXPECT_EQ(f->Query1.FieldByName("ProfitRate").DisplayText(), "") << "no rate without a net amount";
    ASSERT_TRUE(f->Query1.Locate("VoucherNO", {"S2"}));
    EXPECT_EQ(f->Query1.FieldByName("CropName").DisplayText(), "Own");
}

TEST_F(VoucherListTable, ATransferIsListedWhenItsSourceOrTargetWarehouseIsReadable) {
    db.exec(QString("insert into wr (ID,WarehouseCode,`read`,`write`) values (%1,'W1',1,1),(%1,'W2',0,0)")
                .arg(CurrentUser.ID));
    db.exec("insert into kfm (WarehouseCode,WarehouseName) values ('W3','Far')");
    DM->LoadWarehouse(true);
    DM->LoadWarehouseRights();
    db.exec("insert into dhdhz (VoucherNO,TransferDate,OperatDate) values ('T1','2024-06-10','2024-06-10'),"
            "('T2','2024-06-10','2024-06-10')");
    // T1 goes from W2 to W1 and is listed through its readable target alone; T2 stays within W2,
    // which the operator may not read, and must be missing.
    db.exec("insert into dhd (VoucherNO,NO,PartNumber,Quantity,SourceWarehouse,SourcePosition,TargetWarehouse,"
            "TargetPosition) values ('T1',1,'A',1,'W2','C1','W1','P1'),('T2',1,'A',1,'W2','C1','W2','C2')");
    std::unique_ptr<TBaseVoucherGLForm> f(CreateVoucherList(vtDHD, nullptr, false));
    f->DoSearch();
    EXPECT_EQ(Rows(*f), QStringList{"T1"});
}

} // namespace

} // namespace voucher_list_table_test
} // namespace listtest
