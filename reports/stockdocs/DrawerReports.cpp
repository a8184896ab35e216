// The stock-out summaries by drawer and department as definitions.

#include "reports/stockdocs/TFrmShowGrlyhz.h"

#include "foundation/controls/TSelectorEdit.h"
#include "masterdata/TFrameDepartmentFilter.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "reports/ReportTargets.h"
#include "reports/stockdocs/TFrmShowCkmx.h"

#include <QLabel>

namespace {

// The lines are those of the warehouses the operator may read, of the stock-outs whose drawer's
// department he may read, in all three summaries and in the detail they open.
const QString kRights = QStringLiteral("ckd.WarehouseCode in (%1)");

// A field that the query does not have and a field that is NULL both come back as an empty string,
// so callers need a single isEmpty() test for either case.
QString RowText(tarvik::data::TDataSet& ADataSet, const QString& AField) {
    const tarvik::data::TField* f = ADataSet.FindField(AField);
    return f && !f->IsNull() ? f->AsString() : QString();
}

// The detail's department takes "code - name" and its handler runs without searching (which
// empties the employee); a row without department leaves it empty.
void HandOnDepartment(tarvik::data::TDataSet& ARow, TReportEngine& ADetail) {
    const QString code = RowText(ARow, QStringLiteral("DepartmentNO"));
    if (code.isEmpty()) return;
    TFrameDepartmentFilter* frame = ADetail.FrameDepartmentFilter1;
    frame->cboDepartment->setText(code + QStringLiteral(" - ") + RowText(ARow, QStringLiteral("DepartmentName")));
    // The handler works on the text just set, so this call has to follow setText. Code 03 with
    // name Stores has by then become "03 - Stores"; a row with a code but no name gives "03 - ".
    frame->cboDepartmentSetValue(nullptr);
}

// Show hook for the two summaries whose rows are grouped by department and not by person. Only the
// employee label and selector go; the department selector in the same frame stays in use.
void HideEmployee(TReportEngine& E) {
    E.FrameDepartmentFilter1->lbEmployee->hide();
    E.FrameDepartmentFilter1->cboEmployee->hide();
}

// One row per drawer. The inner query sums the lines' amounts by drawer number, and the outer one
// looks up the person and the department afterwards, so their columns need no place in the GROUP
// BY.
TReportDefinition DrawerDefinition() {
    TReportDefinition D;
    D.HeaderTable = QStringLiteral("ckdhz");
    D.DepartmentRights = vtCKD;
    D.DateFields = {"OperatDate", "KeepingAccountDate", "WarehouseOutDate"};
    D.RightsCondition = kRights;
    D.BaseSQL = [](TReportEngine& E) {
        // HeaderDateKey() is put straight after the table name and before the join's "on", which
        // is where an index hint for ckdhz belongs. The text that follows it must keep its leading
        // space.
        return QStringLiteral("SELECT ckdhz.drawerno,sum(ckd.Amount)as Amount from ckd inner join ckdhz") +
               E.HeaderDateKey() + QStringLiteral(" on ckd.voucherno=ckdhz.voucherno");
    };
    D.Group = [](TReportEngine&) { return QStringLiteral("group BY ckdhz.drawerno"); };
    D.Wrapped = [](TReportEngine&, const QString& AInner) {
        // Left joins keep the sum of a drawer who has no person record or no department. An amount
        // of 250 drawn under an unknown number still shows as 250, with the person and department
        // columns NULL; an inner join would drop it from the total.
        return QStringLiteral("SELECT v.*, person.WorkingNO,person.name,person.DepartmentNO,bm.DepartmentName,"
                              "person.Photograph_md5,person.Photograph_url from (") +
               AInner +
               QStringLiteral(") v left join person on v.DrawerNO=person.WorkingNO "
                              "left join bm on person.DepartmentNO=bm.DepartmentNO");
    };
    D.Columns = {{"DepartmentNO", "部门号", 70}, {"DepartmentName", "部门名", 100}, {"WorkingNO", "工号", 70},
                 {"name", "姓名", 80},          {"Amount", "领料(用)金额", 90}};
    D.CountField = QStringLiteral("DepartmentName");
    D.SumFields = {"Amount"};
    // The entry names the member of RecUSER and not its value, so the shared definition holds no
    // operator's setting.
    D.Money = {{"Amount", &RecUSER::HidePrice}};
    D.Drill.Kind = TDrillKind::Detail;
    D.Drill.KeyField = QStringLiteral("DepartmentName");
    D.Drill.Right = &RecUSER::OutStockingDetail;
    // Each drill-down makes a new detail window without a parent and passes false for
    // AOpenQueryWhenShowForm, as its selectors are still to be filled by HandOn.
    D.Drill.CreateDetail = [] { return new TFrmShowCkmx(nullptr, false); };
    // Every line the person drew: department, then the employee; no goods condition.
    D.Drill.HandOn = [](TReportEngine& S, TReportEngine& Detail) {
        tarvik::data::TDataSet& row = *S.Form().DataSource1();
        // The department has to go first: its handler empties the employee, so the text set below
        // would be lost if the two steps were swapped.
        HandOnDepartment(row, Detail);
        const QString drawer = RowText(row, QStringLiteral("WorkingNO"));
        if (drawer.isEmpty()) return;
        // The employee selector gets three parts, "code - name - department", where the department
        // selector gets two. Number 17, name N and department Stores give "17 - N - Stores".
        Detail.FrameDepartmentFilter1->cboEmployee->setText(drawer + QStringLiteral(" - ") +
                                                             RowText(row, QStringLiteral("name")) + QStringLiteral(" - ") +
                                                             RowText(row, QStringLiteral("DepartmentName")));
    };
    D.DrillCaption = QStringLiteral("GrlyhzDrillDown");
    return D;
}

// One row per goods category and drawer's department. No drill-down is set up, so D.Drill keeps
// its defaults.
TReportDefinition CategoryDefinition() {
    TReportDefinition D;
    D.HeaderTable = QStringLiteral("ckdhz");
    D.DepartmentRights = vtCKD;
    D.DateFields = {"OperatDate", "KeepingAccountDate", "WarehouseOutDate"};
    D.RightsCondition = kRights;
    D.ReversalButton = false;
    // Goods without a category, or with one missing from the category table, are not counted.
    D.BaseSQL = [](TReportEngine& E) {
        // Goods and category are inner joins, but person and department are left joins: a
        // stock-out whose drawer is unknown is still counted, under an empty department.
        return QStringLiteral(
                   "SELECT wz.I_CATG_ID,wz_catg.C_CATG_NAME,person.DepartmentNO,bm.DepartmentName,sum(ckd.Amount) as "
                   "Amount from ckd INNER JOIN ckdhz") +
               E.HeaderDateKey() +
               QStringLiteral(" on ckd.VoucherNO = ckdhz.VoucherNO INNER JOIN wz ON ckd.PartNumber = "
            "wz.PartNumber INNER JOIN wz_catg on wz.I_CATG_ID=wz_catg.I_CATG_ID LEFT JOIN person ON ckdhz.DrawerNO = "
            "person.WorkingNO LEFT JOIN bm ON person.DepartmentNO=bm.DepartmentNO");
    };
    // The two names are selected without being grouped, which holds as long as each id has one
    // name. Lines of 30 and 20 for category 2 in department A and of 5 in department B give two
    // rows, 50 and 5. Lines with no department fall together into one group per category.
    D.Group = [](TReportEngine&) { return QStringLiteral("GROUP BY wz.I_CATG_ID,person.DepartmentNO"); };
    D.Frames = {TReportFrame::Department};
    D.Show = HideEmployee;
    D.Columns = {{"C_CATG_NAME", "分类", 120}, {"DepartmentNO", "部门编号", 70}, {"DepartmentName", "部门名", 100},
                 {"Amount", "金额", 90}};
    D.CountField = QStringLiteral("C_CATG_NAME");
    D.SumFields = {"Amount"};
    D.Money = {{"Amount", &RecUSER::HidePrice}};
    D.Filters = {{TReportFilter::Department, "DepartmentNO"}};
    return D;
}

// One row per drawer's department and part number, with the goods' own data beside the sums.
TReportDefinition GoodsDefinition() {
    TReportDefinition D;
    D.HeaderTable = QStringLiteral("ckdhz");
    D.DepartmentRights = vtCKD;
    D.DateFields = {"OperatDate", "KeepingAccountDate", "WarehouseOutDate"};
    D.RightsCondition = kRights;
    D.BaseSQL = [](TReportEngine& E) {
        // Quantity inside the Sum calls is the line's column, as a select alias cannot be used
        // within the same select list. Size and weight are therefore multiplied line by line:
        // csize 2 with quantities 3 and 4 gives 6 + 8 = 14.
        return QStringLiteral(
            "SELECT person.DepartmentNO,bm.DepartmentName,ckd.PartNumber,wz.Name,wz.Specification,wz.description1,"
            "wz.description2,wz.description3,wz.ProducingArea,wz.Unit, sum(ckd.Quantity) as Quantity,wz.QtyDescMode,"
            "wz.encrypt,wz.csize,wz.bsize,wz.GrossWeight,wz.NetWeight,wz.Photograph_md5,wz.Photograph_url,wz.hasAtch,"
            "Sum(wz.csize*Quantity) as tcsize,Sum(wz.bsize*Quantity) as tbsize,Sum(wz.GrossWeight*Quantity) as "
            "tgrossweight,Sum(wz.NetWeight*Quantity) as tnetweight,\"\" as QtyDesc,sum(ckd.Amount) as Amount,"
            "wz.I_CATG_ID from ckd inner join ckdhz") +
               E.HeaderDateKey() +
               QStringLiteral(" on ckd.VoucherNO = ckdhz.VoucherNO INNER JOIN wz ON ckd.PartNumber "
            "= wz.PartNumber LEFT JOIN person ON ckdhz.DrawerNO = person.WorkingNO LEFT JOIN bm ON "
            "person.DepartmentNO=bm.DepartmentNO");
    };
    // The goods' columns depend on the part number and the department name on the department
    // number, so grouping by the two keys is enough. A column that varies between the lines would
    // need an aggregate.
    D.Group = [](TReportEngine&) { return QStringLiteral("GROUP BY person.DepartmentNO, ckd.PartNumber"); };
    D.Frames = {TReportFrame::Department};
    D.Show = HideEmployee;
    D.Columns = {{"DepartmentNO", "部门号", 70},   {"DepartmentName", "部门名", 100}, {"PartNumber", "物资代码", 90},
                 {"Name", "名称", 120},           {"Specification", "规格", 90},    {"description1", "型号1", 70},
                 {"description2", "型号2", 70},   {"description3", "型号3", 70},    {"CSize", "体积", 60},
                 {"BSize", "运输体积", 60},       {"GrossWeight", "毛重", 60},      {"NetWeight", "净重", 60},
                 {"ProducingArea", "产地", 70},   {"Unit", "单位", 40},             {"Quantity", "数量", 70},
                 {"QtyDesc", "数量描述", 80},     {"Amount", "金额", 80},           {"TCSize", "总体积", 60},
                 {"TBSize", "总运输体积", 60},    {"TGrossWeight", "总毛重", 60},   {"TNetWeight", "总净重", 60}};
    D.CountField = QStringLiteral("PartNumber");
    D.SumFields = {"Quantity", "Amount", "TCSize", "TBSize", "TGrossWeight", "TNetWeight"};
    D.Money = {{"Amount", &RecUSER::HidePrice}};
    D.GoodsTexts = {"Name", "Specification", "description1", "description2", "description3", "ProducingArea"};
    D.Filters = {{TReportFilter::Department, "DepartmentNO"}};
    D.Drill.Kind = TDrillKind::Detail;
    D.Drill.KeyField = QStringLiteral("partnumber");
    D.Drill.Right = &RecUSER::OutStockingDetail;
    // KeyField is read from the summary's row, while this is the column it is compared with in the
    // detail. It is qualified by ckd, the name the detail's inner query uses for the lines.
    D.Drill.KeyColumn = QStringLiteral("ckd.PartNumber");
    D.Drill.CreateDetail = [] { return new TFrmShowCkmx(nullptr, false); };
    D.Drill.HandOn = [](TReportEngine& S, TReportEngine& Detail) { HandOnDepartment(*S.Form().DataSource1(), Detail); };
    D.DrillCaption = QStringLiteral("BmwzhzDrillDown");
    return D;
}

}  // namespace

// Definition() is evaluated as an argument for the base constructor, before this window exists, so
// it must not touch the object.
TFrmShowGrlyhz::TFrmShowGrlyhz(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TDefinedReport<TDeptTreeFLViewForm>(Definition(), parent, AOpenQueryWhenShowForm) {}

TFrmshowbmflhz::TFrmshowbmflhz(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TDefinedReport<TBaseDataFLViewForm>(Definition(), parent, AOpenQueryWhenShowForm) {}

TFrmShowBmwzhz::TFrmShowBmwzhz(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TDefinedReport<TBaseDataFLViewForm>(Definition(), parent, AOpenQueryWhenShowForm) {}

const TReportDefinition& TFrmShowGrlyhz::Definition() {
    // Built on the first call and then shared by every window of this class until the program
    // ends. Nothing belonging to one window may be kept in it, which is why the hooks capture
    // nothing and take the engine as a parameter.
    static const TReportDefinition definition = DrawerDefinition();
    return definition;
}

const TReportDefinition& TFrmshowbmflhz::Definition() {
    static const TReportDefinition definition = CategoryDefinition();
    return definition;
}

const TReportDefinition& TFrmShowBmwzhz::Definition() {
    static const TReportDefinition definition = GoodsDefinition();
    return definition;
}

// Called from InstallStockDocReports. Each action is registered under a text key, and its window
// is created when the action runs, not here.
void InstallDrawerReports() {
    RegisterReportTarget(QStringLiteral("grlyhz"), [] {
        // The pointer is local to the action, so each run starts with a null one and remembers no
        // window from an earlier run.
        QPointer<TBaseDataViewForm> form;
        ShowDataViewForm<TFrmShowGrlyhz>(form);
    });
    RegisterReportTarget(QStringLiteral("bmflhz"), [] {
        QPointer<TBaseDataViewForm> form;
        ShowDataViewForm<TFrmshowbmflhz>(form);
    });
    RegisterReportTarget(QStringLiteral("bmwzhz"), [] {
        QPointer<TBaseDataViewForm> form;
        ShowDataViewForm<TFrmShowBmwzhz>(form);
    });
}
