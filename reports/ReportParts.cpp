/*
 * Assembles the SQL fragments, grid columns and drill settings that report definitions are put
 * together from, and adds two helpers that work on open windows. The SQL pieces and the column
 * pieces meet only by field name: an alias made here, such as item_Reserved0 or tcsize, has to be
 * the name its grid column asks for, give or take case. The column functions append to the
 * caller's list, so the order of the calls is the order of the columns.
 */
#include "reports/ReportParts.h"

#include "foundation/controls/TFlowPanel.h"
#include "foundation/controls/TKeyComboBox.h"
#include "foundation/lists/TBaseDataViewForm.h"
#include "masterdata/TFrameWarehouseFilter.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "reports/ReportEngine.h"

#include <QCheckBox>
#include <QHBoxLayout>

// The ten items are joined without a leading or trailing comma. SummaryWithGoods puts its
// AGoodsColumns straight after wz.I_CATG_ID, so this text needs a comma in front when it is passed
// there.
QString GoodsReservedColumns() {
    QStringList columns;
    for (int i = 0; i <= 9; ++i) columns << QStringLiteral("wz.Reserved%1 item_Reserved%1").arg(i);
    return columns.join(u',');
}

// AInner must be a complete select that yields partnumber and Quantity. The inner join drops rows
// whose part number is not in wz, while the left join keeps goods without a supplier row, their
// supplier columns null. The totals are computed per row: csize 2 and Quantity 5 give tcsize 10.
// AInner is concatenated rather than passed through arg, so a percent sign in it stays as it is.
QString SummaryWithGoods(const QString& AInner, const QString& AGoodsColumns) {
    return QStringLiteral("SELECT v.*, wz.Name, wz.Specification,wz.description1,wz.description2,wz.description3,"
                          "wz.ProducingArea, wz.Unit,wz.QtyDescMode,wz.encrypt,wz.csize,wz.bsize,wz.GrossWeight,"
                          "wz.NetWeight,wz.Photograph_md5,wz.Photograph_url,wz.hasAtch,wz.csize*v.Quantity as tcsize,"
                          "wz.bsize*v.Quantity as tbsize,wz.GrossWeight*v.Quantity as tgrossweight,"
                          "wz.NetWeight*v.Quantity as tnetweight,\"\" as QtyDesc,wz.supplierno,wz.I_CATG_ID") +
           AGoodsColumns +
           QStringLiteral(",gfdw.I_CATG_ID I_SUP_CATG,gfdw.CropName,gfdw.owner from (") + AInner +
           QStringLiteral(") v inner join wz on v.partnumber=wz.partnumber "
                          "LEFT JOIN gfdw ON wz.SupplierNo = gfdw.SupplierNo");
}

// Field numbers start at 0 and titles at 1: item_Reserved0 stands under 物品_附加1. The item_ prefix
// keeps these apart from the line's own Reserved0 to Reserved4 in the same row.
void AddGoodsReservedColumns(std::vector<TReportColumn>& AColumns) {
    for (int i = 0; i <= 9; ++i)
        AColumns.push_back({QStringLiteral("item_Reserved%1").arg(i), QStringLiteral("物品_附加%1").arg(i + 1), 70});
}

void AddLineReservedColumns(std::vector<TReportColumn>& AColumns) {
    for (int i = 0; i <= 4; ++i)
        AColumns.push_back({QStringLiteral("Reserved%1").arg(i), QStringLiteral("附加%1").arg(i + 1), 70});
}

void AddGoodsColumns(std::vector<TReportColumn>& AColumns, const QString& APartTitle, const QString& ANameField) {
    AColumns.push_back({QStringLiteral("PartNumber"), APartTitle, 90});
    AColumns.push_back({ANameField, QStringLiteral("名称"), 120});
    AColumns.push_back({QStringLiteral("Specification"), QStringLiteral("规格"), 90});
    for (int i = 1; i <= 3; ++i)
        AColumns.push_back({QStringLiteral("description%1").arg(i), QStringLiteral("型号%1").arg(i), 70});
    const std::vector<TReportColumn> rest = {{"CSize", "体积", 60},     {"BSize", "运输体积", 60},
                                             {"GrossWeight", "毛重", 60}, {"NetWeight", "净重", 60},
                                             {"ProducingArea", "产地", 70}, {"Unit", "单位", 40}};
    AColumns.insert(AColumns.end(), rest.begin(), rest.end());
}

QStringList SizeTotalFields() { return {"TCSize", "TBSize", "TGrossWeight", "TNetWeight"}; }

void AddSizeTotalColumns(std::vector<TReportColumn>& AColumns) {
    // Titles pair with SizeTotalFields by position, and the loop runs to the number of fields: a
    // field added there needs its title here at the same place, or the index runs past the titles.
    const QStringList titles = {"总体积", "总运输体积", "总毛重", "总净重"};
    const QStringList fields = SizeTotalFields();
    for (qsizetype i = 0; i < fields.size(); ++i) AColumns.push_back({fields[i], titles[i], 60});
}

void DrillToDocument(TReportDefinition& D, TVoucherType AType) {
    D.Drill.Kind = TDrillKind::Document;
    D.Drill.KeyField = QStringLiteral("VoucherNO");
    D.Drill.DocType = AType;
    D.DrillCaption = QStringLiteral("OpenVoucher");
}

void KeepReadableDepartments(TReportDefinition& D, TVoucherType AType, const QString& AHeader, int ASlot) {
    D.RightsSlot = ASlot;
    // A condition set earlier in the definition is dropped, leaving the department rights to
    // decide.
    D.RightsCondition.clear();
    D.HeaderTable = AHeader;
    D.DepartmentRights = AType;
}

// The box is a child of APanel and lives no longer than it.
QCheckBox* AddNoGroupWhseBox(TBaseDataViewForm& AForm, QWidget*& APanel) {
    APanel = new QWidget;
    APanel->setObjectName(QStringLiteral("PanelNoGroupWhse"));
    auto* layout = new QHBoxLayout(APanel);
    layout->setContentsMargins(4, 0, 4, 0);
    auto* box = new QCheckBox(QStringLiteral("不区分库房货位"), APanel);
    box->setObjectName(QStringLiteral("chkNoGroupWhse"));
    layout->addWidget(box);
    AForm.PanelTop->AddControl(APanel);
    return box;
}

void HandOnPlace(TReportEngine& ASummary, TReportEngine& ADetail, bool AMerged) {
    if (AMerged) return;
    tarvik::data::TDataSet* ds = ASummary.Form().DataSource1();
    TFrameWarehouseFilter* frame = ADetail.FrameWarehouseFilter1;
    if (!ds || !frame) return;
    frame->cboKF->SetKeyText(ds->FieldByName(QStringLiteral("warehousecode")).AsString());
    // The change handler runs before the position is set, so that nothing it does to the position
    // box can undo the position handed on.
    frame->cboKFChange(nullptr);
    frame->cboHw->SetKeyText(ds->FieldByName(QStringLiteral("positioncode")).AsString());
}
