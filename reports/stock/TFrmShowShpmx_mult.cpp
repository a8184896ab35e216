// The receipt and issue ledger of many goods as a definition, with its banding.

#include "reports/stock/TFrmShowShpmx_mult.h"

#include "documents/framework/VoucherOpener.h"
#include "foundation/common/SqlText.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/language/Language.h"
#include "foundation/lists/TFrameDateTimeSearch.h"
#include "masterdata/TFrameWarehouseFilter.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "reports/DatedJoin.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>

using tarvik::data::TDataSet;
using tarvik::data::TField;

namespace {

// Banded uses the flag that DoSearch sets, so this colour carries no meaning beyond telling
// neighbouring groups apart.
const QColor kMoneyGreen(0xC0, 0xDC, 0xC0);

// Paints the cells of banded rows on money green, then as the grid paints them.
class TBandDelegate : public QStyledItemDelegate {
public:
    // Takes the grid's current delegate as FInner, so it must be constructed before it is
    // installed itself; built afterwards it would find itself there and paint would recurse
    // without end. The grid is its parent and deletes it.
    TBandDelegate(TDBGridH* AGrid, const TFrmShowShpmx_mult& AForm)
        : QStyledItemDelegate(AGrid), FInner(AGrid->itemDelegate()), FForm(AForm) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The fill goes down first, because the inner delegate then draws text over it. Selected
        // cells are skipped so that the band does not show under the selection highlight.
        if (FForm.Banded(index.row()) && !(option.state & QStyle::State_Selected)) p->fillRect(option.rect, kMoneyGreen);
        FInner->paint(p, option, index);
    }
    // Forwarded so that row and column sizing stays as it was with the inner delegate. Other
    // delegate calls, such as creating an editor, are not forwarded and get QStyledItemDelegate's
    // own behaviour.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return FInner->sizeHint(option, index);
    }

private:
    // Not owned: Qt's views do not delete a delegate when another replaces it, so the pointer
    // stays usable as long as its own owner keeps it.
    QAbstractItemDelegate* FInner;
    // Asked for the band during painting, so the form has to outlive the last paint of the grid.
    const TFrmShowShpmx_mult& FForm;
};

// One branch: the part number column, the columns after ServerTimeOfKA, its person, its
// tables and the place column of the rights condition.
struct TMultBranch {
    QString Columns;
    // Ends inside an open WHERE for the document branches ("where 1=1"), but without one for the
    // opening stock; BaseSQL chooses between "and" and "where" by the Opening flag.
    QString From;
    // The warehouse column of this branch's own table. The two transfer branches differ here, one
    // naming the source warehouse and the other the target.
    QString Rights;
    bool Opening = false;
};

// Each document branch reads the range's headers through their posting-date key: over a short
// history a month is a large share of the headers, and the server would rather read them all.
std::vector<TMultBranch> MultBranches() {
    // Builds the source of a document branch from a line table and its header table, joined on
    // VoucherNO; dated("rkd", "rkdhz") joins on rkd.VoucherNO=rkdhz.VoucherNO. The closing "where
    // 1=1" lets BaseSQL append each further condition with "and".
    const auto dated = [](const char* ALines, const char* AHeader) {
        const QString lines = QLatin1String(ALines), header = QLatin1String(AHeader);
        return DatedJoin(QStringLiteral("KeepingAccountDate"), lines, header,
                         QStringLiteral("%1.VoucherNO=%2.VoucherNO").arg(lines, header)) +
               QStringLiteral(" where 1=1 ");
    };
    // UNION ALL matches columns by position, not by name, so a receipt branch still has to supply
    // the three issue columns, and an issue branch the three receipt columns. Dropping or moving
    // one would shift values into the wrong column or make the statement fail.
    const QString noOut = QStringLiteral("-0.00 as OutStockingQuantity,-0.00 as OutStockingUnitPrice,-0.00 as OutStockingAmount,");
    const QString noIn = QStringLiteral("-0.00 as InStockingQuantity,-0.00 as InStockingUnitPrice,-0.00 as InStockingAmount,");
    // Picks the balance stored on the line. An empty side gives rkd.RemainingQuantity; "Source"
    // gives dhd.SourceRemainingQuantity, since a transfer line holds one balance for each of its
    // two warehouses.
    const auto remain = [](const QString& t, const QString& side) {
        return QStringLiteral("%1.%2RemainingQuantity as RemainingQuantity,%1.%2RemainingUnitPrice as RemainingUnitPrice,"
                              "%1.%2RemainingAmount as RemainingAmount,")
            .arg(t, side);
    };
    // Translated texts go into the SQL as quoted literals, so they are escaped: a quotation mark
    // in a translation would otherwise end the literal early. They are read on each call, so the
    // next statement built follows a change of language.
    const QString pur = QLatin1Char('"') + EscapeSQLStr(GetLangString(QStringLiteral("pur_in"))) + QLatin1Char('"');
    const QString open = QLatin1Char('"') + EscapeSQLStr(GetLangString(QStringLiteral("qckc"))) + QLatin1Char('"');
    // The first branch names the columns of the whole union, and the outer select, the order
    // clause and DoSearch rely on those names. Opening stock shows its quantity both as received
    // and as remaining. A transfer line comes out twice, as an issue from its source and a receipt
    // at its target, both with the same voucher number. VoucherName is what OpenLedgerDocument
    // later uses to find the kind of document.
    return {
        {QStringLiteral("qckc.partnumber,`DateTime` as HappenTime,qckc.ServerTimeOfKA,\"\" as VoucherNO,-0.00 as NO,") + open +
             QStringLiteral(" as Description,qckc.OriginalQuantity as InStockingQuantity,qckc.UnitPrice as InStockingUnitPrice,"
                            "qckc.OriginalAmount as InStockingAmount,") +
             noOut +
             QStringLiteral("qckc.OriginalQuantity as RemainingQuantity,qckc.UnitPrice as RemainingUnitPrice,"
                            "qckc.OriginalAmount as RemainingAmount,qckc.WarehouseCode,qckc.PositionCode,\"\" as Memo,"
                            "\"\" as ByWho,\"qckc\" as VoucherName "),
         QStringLiteral("FROM qckc "), QStringLiteral("qckc.WarehouseCode"), true},
        {QStringLiteral("pur_in.partnumber,KeepingAccountDate as HappenTime,pur_inhz.ServerTimeOfKA,pur_in.VoucherNO,pur_in.NO,"
                        "CONCAT(") +
             pur +
             QStringLiteral(",pur_inhz.Memo) as Description,pur_in.Quantity as InStockingQuantity,pur_in.NoTaxCostPrice as "
                            "InStockingUnitPrice,pur_in.NoTaxAmount as InStockingAmount,") +
             noOut + remain(QStringLiteral("pur_in"), {}) +
             QStringLiteral("pur_in.WarehouseCode,pur_in.PositionCode,pur_in.Memo,pur_inhz.reps as ByWho,\"pur_in\" as VoucherName "),
         dated("pur_in", "pur_inhz"), QStringLiteral("pur_in.WarehouseCode")},
        {QStringLiteral("rkd.partnumber,KeepingAccountDate as HappenTime,rkdhz.ServerTimeOfKA,rkd.VoucherNO,rkd.NO,"
                        "CONCAT(rkdhz.WayOfStock,\" \",rkdhz.Memo) as Description,rkd.Quantity as InStockingQuantity,"
                        "rkd.UnitPrice as InStockingUnitPrice,rkd.Amount as InStockingAmount,") +
             noOut + remain(QStringLiteral("rkd"), {}) +
             QStringLiteral("rkd.WarehouseCode,rkd.PositionCode,rkd.Memo,rkdhz.StockerNO as ByWho,\"IN\" as VoucherName "),
         dated("rkd", "rkdhz"), QStringLiteral("rkd.WarehouseCode")},
        {QStringLiteral("ckd.partnumber,KeepingAccountDate as HappenTime,ckdhz.ServerTimeOfKA,ckd.VoucherNO,ckd.NO,"
                        "CONCAT(ckdhz.WayOfWarehouseOut,\" \",ckdhz.Memo) as Description,") +
             noIn +
             QStringLiteral("ckd.Quantity as OutStockingQuantity,ckd.UnitPrice as OutStockingUnitPrice,ckd.Amount as "
                            "OutStockingAmount,") +
             remain(QStringLiteral("ckd"), {}) +
             QStringLiteral("ckd.WarehouseCode,ckd.PositionCode,ckd.Memo,ckdhz.DrawerNO as ByWho,\"OUT\" as VoucherName "),
         dated("ckd", "ckdhz"), QStringLiteral("ckd.WarehouseCode")},
        {QStringLiteral("xsd.partnumber,KeepingAccountDate as HappenTime,xsdhz.ServerTimeOfKA,xsd.VoucherNO,xsd.NO,"
                        "CONCAT(xsdhz.WayOfSale,\" \",xsdhz.Memo) as Description,") +
             noIn +
             QStringLiteral("xsd.Quantity as OutStockingQuantity,xsd.CostPrice as OutStockingUnitPrice,xsd.CostAmount as "
                            "OutStockingAmount,") +
             remain(QStringLiteral("xsd"), {}) +
             QStringLiteral("xsd.WarehouseCode,xsd.PositionCode,xsd.Memo,xsdhz.Saler as ByWho,\"sale\" as VoucherName "),
         dated("xsd", "xsdhz"), QStringLiteral("xsd.WarehouseCode")},
        {QStringLiteral("dhd.partnumber,KeepingAccountDate as HappenTime,dhdhz.ServerTimeOfKA,dhd.VoucherNO,dhd.NO,"
                        "CONCAT(dhdhz.WayOfTransfer,\" \",dhdhz.Memo) as Description,") +
             noIn +
             QStringLiteral("dhd.Quantity as OutStockingQuantity,dhd.UnitPrice as OutStockingUnitPrice,dhd.Amount as "
                            "OutStockingAmount,") +
             remain(QStringLiteral("dhd"), QStringLiteral("Source")) +
             QStringLiteral("dhd.SourceWarehouse as WarehouseCode,dhd.SourcePosition as PositionCode,dhd.Memo,"
                            "dhdhz.TransferistNO as ByWho,\"MOVE\" as VoucherName "),
         dated("dhd", "dhdhz"), QStringLiteral("dhd.SourceWarehouse")},
        {QStringLiteral("dhd.partnumber,KeepingAccountDate as HappenTime,dhdhz.ServerTimeOfKA,dhd.VoucherNO,dhd.NO,"
                        "CONCAT(dhdhz.WayOfTransfer,\" \",dhdhz.Memo) as Description,dhd.Quantity as InStockingQuantity,"
                        "dhd.UnitPrice as InStockingUnitPrice,dhd.Amount as InStockingAmount,") +
             noOut + remain(QStringLiteral("dhd"), QStringLiteral("Target")) +
             QStringLiteral("dhd.TargetWarehouse as WarehouseCode,dhd.TargetPosition as PositionCode,dhd.Memo,"
                            "dhdhz.TransferistNO as ByWho,\"MOVE\" as VoucherName "),
         dated("dhd", "dhdhz"), QStringLiteral("dhd.TargetWarehouse")}};
}

TReportDefinition MultDefinition() {
    TReportDefinition D;
    D.DateFields = {QString(), QStringLiteral("KeepingAccountDate")};
    // The rights condition is written into each branch by BaseSQL, because the warehouse column
    // differs from branch to branch.
    D.RightsSlot = -1;
    D.ReversalSlot = -1;
    D.ReversalButton = false;
    // Wraps the union of the branches in a select that adds goods, supplier, person and
    // department. The text ends in "where 1=1" so that further conditions can follow with "and".
    D.BaseSQL = [](TReportEngine& E) {
        TBaseDataViewForm& f = E.Form();
        // The dates are applied inside the branches, and the union passes the posting date on as
        // HappenTime. A condition on KeepingAccountDate left in this slot would name a column the
        // union does not have, so the slot is emptied before the conditions are joined on.
        f.Conditions[E.Definition().DateSlot].clear();
        TFrameWarehouseFilter* frame = E.FrameWarehouseFilter1;
        // Without a warehouse frame no restriction is applied. The frame is used further down only
        // when this is false, which implies that it exists.
        const bool all = !frame || frame->HasAllWarehouseRights();
        const QString from = QLatin1Char('"') + f.FrameDateTimeSearch1->sDateTimeFrom() + QLatin1Char('"');
        const QString to = QLatin1Char('"') + f.FrameDateTimeSearch1->sDateTimeTo() + QLatin1Char('"');
        QStringList parts;
        for (const TMultBranch& b : MultBranches()) {
            QString part = QStringLiteral("SELECT ") + b.Columns + b.From;
            // Both ends of the range are included. Opening stock is tested by its own DateTime, so
            // it appears only when that date lies in the range; it is not a balance carried
            // forward to the start.
            part += b.Opening ? QStringLiteral("where `DateTime`>=%1 AND `DateTime`<=%2 ").arg(from, to)
                              : QStringLiteral("and KeepingAccountDate>=%1 AND KeepingAccountDate<=%2 ").arg(from, to);
            // Tested per branch, so a user who may read only the target warehouse of a transfer
            // sees its receipt row and not the issue row.
            if (!all) part += QStringLiteral("and %1 in (%2) ").arg(b.Rights, frame->GetReadableWarehouseList());
            parts << part;
        }
        // A movement whose goods are missing from wz is dropped by the inner join, while one
        // without a matching person, department or supplier stays with those fields null. The
        // constant color column is the place where DoSearch puts its flags; without it there is no
        // banding.
        return QStringLiteral("select vshpmx.*,wz.Name as GoodsName,wz.ProducingArea,wz.Specification,wz.encrypt,"
                              "wz.description1,wz.description2,wz.description3, wz.Unit,wz.SupplierNo,wz.I_CATG_ID,"
                              "wz.Photograph_md5,wz.Photograph_url,wz.hasAtch,gfdw.CropName,gfdw.owner,bm.DepartmentNO,"
                              "bm.DepartmentName, person.WorkingNO,person.Name AS Employee,0 as color from (") +
               parts.join(QStringLiteral(" UNION ALL ")) +
               QStringLiteral(") as vshpmx LEFT JOIN person ON vshpmx.ByWho = person.WorkingNO LEFT JOIN bm ON "
                              "person.DepartmentNO = bm.DepartmentNO INNER JOIN wz ON vshpmx.PartNumber = wz.PartNumber "
                              "LEFT JOIN gfdw ON wz.SupplierNo = gfdw.SupplierNo where 1=1");
    };
    D.Frames = {TReportFrame::Warehouse};
    // Fixes both choices at index 1 and disables their buttons, since BaseSQL filters the
    // documents on KeepingAccountDate whatever is chosen there.
    D.Show = [](TReportEngine& E) {
        TFrameDateTimeSearch* d = E.Form().FrameDateTimeSearch1;
        d->SetStatIndex(1);
        d->SetDateByIndex(1);
        d->btnStatFilter->setEnabled(false);
        d->btnDateByFilter->setEnabled(false);
    };
    // The field names have to match the outer select's result. Employee is found through ByWho,
    // which each document branch fills from its own header column, hence the caption that covers
    // several roles.
    D.Columns = {{"PartNumber", "物品代码", 90},          {"GoodsName", "名称", 120},
                 {"Specification", "规格", 90},           {"description1", "型号1", 70},
                 {"description2", "型号2", 70},           {"description3", "型号3", 70},
                 {"ProducingArea", "产地", 70},           {"Unit", "单位", 40},
                 {"HappenTime", "发生日期", 120},         {"VoucherNO", "凭证编号", 100},
                 {"Description", "摘要", 150},            {"InStockingQuantity", "收入数量", 70},
                 {"InStockingUnitPrice", "收入单价", 70}, {"InStockingAmount", "收入金额", 80},
                 {"OutStockingQuantity", "发出数量", 70}, {"OutStockingUnitPrice", "发出单价", 70},
                 {"OutStockingAmount", "发出金额", 80},   {"RemainingQuantity", "结存数量", 70},
                 {"RemainingUnitPrice", "结存单价", 70},  {"RemainingAmount", "结存金额", 80},
                 {"WarehouseCode", "库房", 90},           {"PositionCode", "货位", 90},
                 {"Memo", "备注", 120},                   {"DepartmentNO", "部门号", 60},
                 {"DepartmentName", "部门名", 80},        {"Employee", "入库/领用/调拨/销售 人", 90},
                 {"SupplierNo", "供应商编号", 70},        {"CropName", "供应商名称", 120}};
    D.CountField = QStringLiteral("PartNumber");
    // The remaining quantities and amounts are left out: each is a balance after its movement, so
    // adding them up would count the same stock repeatedly. A transfer adds to both the receipt
    // and the issue totals when both of its rows are shown.
    D.SumFields = {"InStockingQuantity", "InStockingAmount", "OutStockingQuantity", "OutStockingAmount"};
    // Ties the price and amount columns to the user's HidePrice setting; the quantity columns are
    // not tied to it.
    for (const char* f : {"InStockingUnitPrice", "InStockingAmount", "OutStockingUnitPrice", "OutStockingAmount",
                          "RemainingUnitPrice", "RemainingAmount"})
        D.Money.push_back({QString::fromLatin1(f), &RecUSER::HidePrice});
    D.GoodsTexts = {"GoodsName", "Specification", "description1", "description2", "description3", "ProducingArea"};
    D.Partners = {{"CropName", "owner", "SupplierNO", &RecUSER::ViewSelfSupplier}};
    D.Filters = {{TReportFilter::Warehouse, "WarehouseCode"}, {TReportFilter::Position, "PositionCode"}};
    D.Variables = {{"WarehouseCode", "lbWarehouse", "cboKF"}, {"PositionCode", "lbPosition", "cboHw"}};
    return D;
}

}  // namespace

// Works on the dataset's current record and needs only VoucherNO and VoucherName from it, so any
// ledger form supplying these two fields can use it.
void OpenLedgerDocument(TBaseDataViewForm& AForm) {
    TDataSet* ds = AForm.DataSource1();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    const TField* no = ds->FindField(QStringLiteral("VoucherNO"));
    const QString number = no && !no->IsNull() ? no->AsString().trimmed() : QString();
    if (number.isEmpty()) return;
    const TVoucherType type = GetVoucherTypeByName(ds->FieldByName(QStringLiteral("VoucherName")).AsString());
    // A kind that is unknown or has no editor is passed over without a message.
    if (type == vtNoType || !HasVoucherEditor(type)) return;
    OpenVoucherForm(type, CMD::cmdVIEW, number, false);
}

// Built once, on the first call, and shared by all instances of the form. Its functions receive
// the engine as an argument, so no state of a single form may be kept in it.
const TReportDefinition& TFrmShowShpmx_mult::Definition() {
    static const TReportDefinition definition = MultDefinition();
    return definition;
}

TFrmShowShpmx_mult::TFrmShowShpmx_mult(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TDefinedReport<TBaseDataFLViewForm>(Definition(), parent, AOpenQueryWhenShowForm) {
    // DoSearch compares a row only with the one before it, so goods, warehouse and position must
    // lead the order. If the rows of a group were scattered, each fragment would count as a new
    // group and the bands would be wrong.
    OrderStr = QStringLiteral("order by partnumber,warehousecode,positioncode,ServerTimeOfKA,HappenTime,NO");
    for (QWidget* w : std::initializer_list<QWidget*>{sbtnasc, sbtndesc, cboFields1, btnMoreSort, btnContainChild}) w->hide();
    N2 = new QAction(GetLangString(QStringLiteral("OpenVoucher")), this);
    N2->setObjectName(QStringLiteral("N2"));
    // On an empty menu value(0) gives null, and insertAction then appends the action instead of
    // placing it first.
    PopupMenuEdit->insertAction(PopupMenuEdit->actions().value(0), N2);
    connect(N2, &QAction::triggered, this, [this] { DBGrid1DblClick(); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(); });
    DBGrid1->setItemDelegate(new TBandDelegate(DBGrid1, *this));
}

// A virtual call made while the base constructor runs does not reach this override, so N2 exists
// whenever this code is entered after construction.
void TFrmShowShpmx_mult::LanguageChanged(QObject* Sender) {
    TDefinedReport<TBaseDataFLViewForm>::LanguageChanged(Sender);
    N2->setText(GetLangString(QStringLiteral("OpenVoucher")));
}

void TFrmShowShpmx_mult::DBGrid1DblClick() { OpenLedgerDocument(*this); }

void TFrmShowShpmx_mult::DoSearch() {
    // The rows have to be fetched first, as the pass below marks them in the dataset.
    TDefinedReport<TBaseDataFLViewForm>::DoSearch();
    TDataSet* ds = DataSource1();
    if (!ds || !ds->Active()) return;
    TField* color = ds->FindField(QStringLiteral("color"));
    if (!color) return;
    // Keeps the grid from following the cursor and redrawing at each step of the loop.
    ds->DisableControls();
    const bool logged = ds->LogChanges();
    // The flags live in the fetched rows only: nothing is written to the database.
    ds->SetLogChanges(false);
    QString key;
    bool banded = true;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const QString k = QStringLiteral("%1-%2-%3")
                              .arg(ds->FieldByName(QStringLiteral("Partnumber")).AsString(),
                                   ds->FieldByName(QStringLiteral("WarehouseCode")).AsString(),
                                   ds->FieldByName(QStringLiteral("PositionCode")).AsString());
        // The flag flips at each change of key. It starts as true, so the first row turns it to
        // false: keys A-01-1, A-01-1, A-01-2, B-01-1 give the colors 0, 0, 1, 0.
        if (k != key || ds->RecNo() == 1) {
            key = k;
            banded = !banded;
        }
        // Rows of the other groups need no edit, as the select already delivers 0 for them.
        if (banded) {
            ds->Edit();
            color->SetAsInteger(1);
            ds->Post();
        }
    }
    ds->SetLogChanges(logged);
    // Returns to the first row before the grid is updated again, so that it does not show the end
    // of the ledger.
    ds->First();
    ds->EnableControls();
}

bool TFrmShowShpmx_mult::Banded(int ARow) const {
    TDataSet* ds = DataSource1();
    // ARow counts from zero. The delegate may ask while no result is open, so a closed dataset or
    // a row outside it simply has no band.
    if (!ds || !ds->Active() || ARow < 0 || ARow >= ds->RecordCount()) return false;
    const TDataSet::TRecordScope scope(*ds, ARow);
    const TField* color = ds->FindField(QStringLiteral("color"));
    return color && !color->IsNull() && color->AsInteger() == 1;
}
