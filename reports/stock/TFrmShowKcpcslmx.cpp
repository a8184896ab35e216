// The batch stock report as a definition, with its pick-mode and expiry controls and the pane
// of the current batch's withdrawals.

#include "reports/stock/TFrmShowKcpcslmx.h"

#include "datamodule/DM.h"
#include "documents/framework/VoucherOpener.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/IniRoutines.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/common/SqlText.h"
#include "foundation/common/VoucherType.h"
#include "foundation/controls/TDBGridColumn.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/controls/TFlowPanel.h"
#include "foundation/controls/TKeyComboBox.h"
#include "foundation/language/Language.h"
#include "foundation/lists/DataExchange.h"
#include "foundation/lists/TFrameDateTimeSearch.h"
#include "masterdata/TFrameWarehouseFilter.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "reports/ReportParts.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>

using tarvik::data::TDataEvent;
using tarvik::data::TDataSet;
using tarvik::data::TField;

namespace {

// The last day of a batch's shelf life, worked out by the database: produced on 10 January with a
// shelflife of 30 gives 9 February. Where either value is null the result is null too, so such a
// batch meets neither expiry condition. BatchSQL selects this expression as EXPDate and the slots
// test it again, so the column and the conditions agree.
const QString kExpiry = QStringLiteral("date_add(productiondate,INTERVAL wz.shelflife DAY)");

// A missing field and a null both come back as empty text, so callers need only one test before
// they use the value.
QString FieldText(const TDataSet& ADataSet, const QString& AName) {
    const TField* f = ADataSet.FindField(AName);
    return f && !f->IsNull() ? f->AsString() : QString();
}

// The supplier of a batch: the supplier of the receipt that created it (purchase receipt or
// stock-in, by the header's key); a batch brought by a transfer or from the opening stock takes
// the supplier of one receipt of the same goods and lot number in a readable warehouse.
QString BatchSupplier() {
    // The rights are built twice because each fallback subquery reads its own table, rkd or
    // pur_in, and the condition must name that table.
    const QString rkdRights = TReportEngine::WarehouseRightsCondition(QStringLiteral(" and rkd.WarehouseCode in (%1)"));
    const QString purRights = TReportEngine::WarehouseRightsCondition(QStringLiteral(" and pur_in.WarehouseCode in (%1)"));
    // coalesce goes on to the next source only at null, which is what the left joins give when a
    // batch has no such receipt. The fallbacks demand a lot number that is not empty; without
    // that, batches with no lot would match any receipt of the same goods that has none either.
    return QStringLiteral("coalesce(inpur.SupplierNo,inrkd.SupplierNO,"
                          "(select rkdhz.SupplierNO from rkd,rkdhz where rkd.VoucherNO=rkdhz.VoucherNO and "
                          "kcmx.LotNo<>\"\" and rkd.LotNO=kcmx.LotNo and rkd.PartNumber=kcmx.PartNumber and "
                          "rkdhz.SupplierNO<>\"\"%1 limit 1),"
                          "(select pur_inhz.SupplierNo from pur_in,pur_inhz where pur_in.VoucherNO=pur_inhz.VoucherNO and "
                          "kcmx.LotNo<>\"\" and pur_in.LotNO=kcmx.LotNo and pur_in.PartNumber=kcmx.PartNumber and "
                          "pur_inhz.SupplierNo<>\"\"%2 limit 1))")
        .arg(rkdRights, purRights);
}

// Builds the select up to and including its where clause, with the warehouse rights as the first
// condition. The inner join to wz drops a batch whose goods item has no record there, while the
// left join to gfdw keeps a batch without a known supplier.
QString BatchSQL(TReportEngine&) {
    // This switch decides both the supplier expression and the two receipt joins below. They must
    // change together, because BatchSupplier names the aliases inpur and inrkd, which exist only
    // when those joins are added.
    const bool byReceipt = itemssuppliers == 1;
    const QString supplier = byReceipt ? BatchSupplier() : QStringLiteral("wz.SupplierNo");
    const QString rights = TReportEngine::WarehouseRightsCondition(QStringLiteral("kcmx.WarehouseCode in (%1)"));
    QString sql = QStringLiteral("select kcmx.*,") + kExpiry +
                  QStringLiteral(" as EXPDate,wz.shelflife,wz.QtyDescMode,wz.encrypt,wz.Photograph_md5,wz.Photograph_url,"
                                 "wz.hasAtch,wz.csize,wz.bsize,wz.GrossWeight,wz.NetWeight,wz.csize*quantity as tcsize,"
                                 "wz.bsize*quantity as tbsize,wz.GrossWeight*Quantity as tgrossweight,wz.NetWeight*quantity "
                                 "as tnetweight,\"\" as QtyDesc,wz.name,wz.Specification,wz.description1,wz.description2,"
                                 "wz.description3,wz.ProducingArea,wz.Unit,wz.pickmode,wz.I_CATG_ID,") +
                  supplier +
                  QStringLiteral(" as SupplierNo,gfdw.I_CATG_ID I_SUP_CATG,gfdw.CropName,gfdw.owner "
                                 "from kcmx inner join wz on kcmx.PartNumber=wz.PartNumber ");
    // VoucherName is part of each join condition, so a batch takes its header from one of the two
    // receipt tables only, even if the same number occurs in both.
    if (byReceipt)
        sql += QStringLiteral("LEFT JOIN pur_inhz inpur ON kcmx.VoucherName=\"Pur_in\" and inpur.VoucherNO=kcmx.InVoucherNO "
                              "LEFT JOIN rkdhz inrkd ON kcmx.VoucherName=\"In\" and inrkd.VoucherNO=kcmx.InVoucherNO ");
    // The whole supplier expression is repeated here because a join condition cannot refer to the
    // alias SupplierNo of the select list. Without any rights condition, 1=1 keeps the where
    // clause valid.
    sql += QStringLiteral("LEFT JOIN gfdw ON ") + supplier + QStringLiteral(" = gfdw.SupplierNo where ") +
           (rights.isEmpty() ? QStringLiteral("1=1") : rights);
    return sql;
}

// Fills the definition that the report engine works from. The lambdas capture nothing and reach
// the window through the engine passed to them, since one definition serves every window of this
// report.
TReportDefinition BatchDefinition() {
    TReportDefinition D;
    D.RightsSlot = -1;
    D.ReversalSlot = -1;
    D.ReversalButton = false;
    D.BaseSQL = BatchSQL;
    // Turns the state of the controls into SQL conditions. Each slot is either set or cleared on
    // every run, so nothing of an earlier search stays behind. The cast relies on this definition
    // being used with TFrmShowKcpcslmx alone.
    D.Slots = [](TReportEngine& E) {
        auto& f = static_cast<TFrmShowKcpcslmx&>(E.Form());
        // No date range: the hidden frame writes nothing.
        f.Conditions[E.Definition().DateSlot].clear();
        // Both ends of the range count: with 30 days it runs from today to today plus 30. A batch
        // whose expiry date is today is therefore about to expire and not yet expired, as the
        // other branch takes only earlier dates. Today is the database server's date.
        if (f.chkAboutToShelflife->isChecked())
            f.Conditions[4] = kExpiry + QStringLiteral(" between date(now()) and date_add(date(now()),INTERVAL %1 DAY)")
                                            .arg(f.Days());
        else if (f.chkOverShelflife->isChecked())
            f.Conditions[4] = kExpiry + QStringLiteral("<date(now())");
        else
            f.Conditions[4].clear();
        f.Conditions[6] = f.CheckBox1->isChecked() ? TFrmShowKcpcslmx::NonZeroCondition() : QString();
    };
    D.Frames = {TReportFrame::Warehouse, TReportFrame::Supplier};
    D.Show = [](TReportEngine& E) { E.Form().FrameDateTimeSearch1->hide(); };
    D.Columns = {{"LotNo", "批次", 90},          {"ProductionDate", "生产日期", 90}, {"shelflife", "保质期(天)", 60},
                 {"EXPDate", "过期日期", 90},    {"StockingDate", "入帐时间", 120},  {"PartNumber", "物品代码", 90},
                 {"name", "名称", 120},          {"Specification", "规格", 90},      {"description1", "型号1", 70},
                 {"description2", "型号2", 70},  {"description3", "型号3", 70},      {"CSize", "体积", 60},
                 {"BSize", "运输体积", 60},      {"GrossWeight", "毛重", 60},        {"NetWeight", "净重", 60},
                 {"ProducingArea", "产地", 70},  {"Unit", "单位", 40},               {"Quantity", "数量", 70},
                 {"QtyDesc", "数量描述", 80},    {"WarehouseCode", "库房代码", 70},  {"PositionCode", "货位代码", 70},
                 {"pickmode", "挑库方式", 90},   {"supplierno", "供应商编号", 80},   {"CropName", "供应商名称", 120},
                 {"TCSize", "总体积", 60},       {"TBSize", "总运输体积", 60},       {"TGrossWeight", "总毛重", 60},
                 {"TNetWeight", "总净重", 60}};
    D.CountField = QStringLiteral("LotNO");
    D.SumFields = QStringList{QStringLiteral("Quantity")} + SizeTotalFields();
    D.GoodsTexts = {"Name", "Specification", "description1", "description2", "description3", "ProducingArea"};
    D.Partners = {{"cropname", "owner", "SupplierNO", &RecUSER::ViewSelfSupplier}};
    // These names must match columns of BatchSQL's result: I_SUP_CATG is the alias given there to
    // the supplier's category, and SupplierNO is the computed supplier, not a stored field of the
    // batch.
    D.Filters = {{TReportFilter::Warehouse, "WarehouseCode"},
                 {TReportFilter::Position, "PositionCode"},
                 {TReportFilter::SupplierCatg, "I_SUP_CATG"},
                 {TReportFilter::Supplier, "SupplierNO"}};
    D.Variables = {{"WarehouseCode", "lbWarehouse", "cboKF"}, {"PositionCode", "lbPosition", "cboHw"}};
    return D;
}

// The button takes no focus, so a click leaves the cursor in the days edit, and it repeats while
// held down, which sends clicked, and so StepDays, again and again.
QToolButton* ArrowButton(QWidget* parent, const char* name, Qt::ArrowType arrow) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setArrowType(arrow);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRepeat(true);
    return b;
}

// The position in this array is the number held in the pickmode field. FormShow and
// HookFieldEvents both index it that way, so the order must not change, and a new mode also needs
// their fixed limits raised.
const char* const kPickModes[] = {"hrhc", "xjxc", "hjxc", "tpck"};

}  // namespace

// The definition is built at the first call and then shared by all windows of this report, so it
// must hold no state of a single window.
const TReportDefinition& TFrmShowKcpcslmx::Definition() {
    static const TReportDefinition definition = BatchDefinition();
    return definition;
}

QString TFrmShowKcpcslmx::NonZeroCondition() {
    // round(q,d)<>0 exactly when |q| reaches half a unit of the d-th decimal.
    const int d = std::max(0, FormatQtyFloat);
    // With d = 2 this gives 0.005, so a quantity of 0.004 is left out and 0.005 stays; with d = 0
    // the limit is 0.5. A negative number of decimals counts as 0.
    const QString half = d == 0 ? QStringLiteral("0.5") : QStringLiteral("0.") + QString(d, QLatin1Char('0')) + QLatin1Char('5');
    return QStringLiteral("(kcmx.Quantity>=%1 or kcmx.Quantity<=-%1)").arg(half);
}

// Builds the two control panels, the lower pane and the menus, then opens Query2 without rows, and
// connects the signals last, so that filling the controls here starts no search or filter.
TFrmShowKcpcslmx::TFrmShowKcpcslmx(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TDefinedReport<TBaseDataFLViewForm>(Definition(), parent, AOpenQueryWhenShowForm) {
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));

    PanelPickMode = new QWidget(this);
    PanelPickMode->setObjectName(QStringLiteral("PanelPickMode"));
    auto* pickRow = new QHBoxLayout(PanelPickMode);
    pickRow->setContentsMargins(2, 0, 2, 0);
    Label11 = new QLabel(QStringLiteral("挑库方式"), PanelPickMode);
    Label11->setObjectName(QStringLiteral("Label11"));
    cboPickMode = new TKeyComboBox(PanelPickMode);
    cboPickMode->setObjectName(QStringLiteral("cboPickMode"));
    cboPickMode->setMinimumWidth(digit * 18);
    SPBtnClearComoBox3 = new QToolButton(PanelPickMode);
    SPBtnClearComoBox3->setObjectName(QStringLiteral("SPBtnClearComoBox3"));
    SPBtnClearComoBox3->setText(QStringLiteral("x"));
    CheckBox1 = new QCheckBox(QStringLiteral("不显示数量为0的批次"), PanelPickMode);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    // Checked from the start, so the first search already leaves out the batches whose quantity
    // rounds to zero.
    CheckBox1->setChecked(true);
    pickRow->addWidget(Label11);
    pickRow->addWidget(cboPickMode);
    pickRow->addWidget(SPBtnClearComoBox3);
    pickRow->addWidget(CheckBox1);
    PanelTop->AddControl(PanelPickMode);

    PanelCheckBox = new QWidget(this);
    PanelCheckBox->setObjectName(QStringLiteral("PanelCheckBox"));
    auto* dayRow = new QHBoxLayout(PanelCheckBox);
    dayRow->setContentsMargins(2, 0, 2, 0);
    edtDays = new QLineEdit(PanelCheckBox);
    edtDays->setObjectName(QStringLiteral("edtDays"));
    edtDays->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edtDays->setMaximumWidth(digit * 6);
    BindNumberEdit(edtDays);
    UpDown1 = new QWidget(PanelCheckBox);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    auto* steps = new QVBoxLayout(UpDown1);
    steps->setContentsMargins(0, 0, 0, 0);
    steps->setSpacing(0);
    UpDown1Up = ArrowButton(UpDown1, "UpDown1Up", Qt::UpArrow);
    UpDown1Down = ArrowButton(UpDown1, "UpDown1Down", Qt::DownArrow);
    // Each arrow gets half the height of the edit so that the pair stands level with it, but at
    // least 8 pixels so that it can still be clicked.
    const int half = std::max(8, edtDays->sizeHint().height() / 2);
    for (QToolButton* b : {UpDown1Up, UpDown1Down}) {
        b->setMaximumHeight(half);
        steps->addWidget(b);
    }
    lbAboutToShelflife = new QLabel(QStringLiteral("天后"), PanelCheckBox);
    lbAboutToShelflife->setObjectName(QStringLiteral("lbAboutToShelflife"));
    chkAboutToShelflife = new QCheckBox(QStringLiteral("即将过期"), PanelCheckBox);
    chkAboutToShelflife->setObjectName(QStringLiteral("chkAboutToShelflife"));
    chkOverShelflife = new QCheckBox(QStringLiteral("已经过期"), PanelCheckBox);
    chkOverShelflife->setObjectName(QStringLiteral("chkOverShelflife"));
    dayRow->addWidget(edtDays);
    dayRow->addWidget(UpDown1);
    dayRow->addWidget(lbAboutToShelflife);
    dayRow->addWidget(chkAboutToShelflife);
    dayRow->addWidget(chkOverShelflife);
    PanelTop->AddControl(PanelCheckBox);

    // The batches and their withdrawals share the height through Splitter3.
    auto* client = static_cast<QBoxLayout*>(PanelClient->layout());
    Splitter3 = new QSplitter(Qt::Vertical, PanelClient);
    Splitter3->setObjectName(QStringLiteral("Splitter3"));
    Splitter3->setChildrenCollapsible(false);
    // replaceWidget hands back the layout item that held PanelData, and the caller owns it.
    // Deleting it frees only that item; the panel itself lives on and moves into the splitter on
    // the next line.
    delete client->replaceWidget(PanelData, Splitter3);
    Splitter3->addWidget(PanelData);
    PanelDetail = new QWidget(Splitter3);
    PanelDetail->setObjectName(QStringLiteral("PanelDetail"));
    auto* detail = new QVBoxLayout(PanelDetail);
    detail->setContentsMargins(0, 0, 0, 0);
    DBGridOutList = new TDBGridH(PanelDetail);
    DBGridOutList->setObjectName(QStringLiteral("DBGridOutList"));
    DBGridOutList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    detail->addWidget(DBGridOutList);
    Splitter3->addWidget(PanelDetail);
    // The indexes follow the order in which the panels were added: 0 is the batches, 1 the
    // withdrawals, so extra height is shared three to one.
    Splitter3->setStretchFactor(0, 3);
    Splitter3->setStretchFactor(1, 1);
    client->setStretchFactor(Splitter3, 1);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    MenuItem_OpenBatchVoucher = PopupMenu2->addAction(GetLangString(QStringLiteral("OpenVoucher")));
    MenuItem_OpenBatchVoucher->setObjectName(QStringLiteral("MenuItem_OpenBatchVoucher"));
    DBGridOutList->setProperty("PopupMenu", QVariant::fromValue(PopupMenu2));

    btnSHBatchList = new QPushButton(GetLangString(QStringLiteral("OutListShowHide")), EditBtnsPanel);
    btnSHBatchList->setObjectName(QStringLiteral("btnSHBatchList"));
    static_cast<QBoxLayout*>(EditBtnsPanel->layout())->insertWidget(0, btnSHBatchList);

    N2 = new QAction(GetLangString(QStringLiteral("OpenVoucher")), this);
    N2->setObjectName(QStringLiteral("N2"));
    N4 = new QAction(btnSHBatchList->text(), this);
    N4->setObjectName(QStringLiteral("N4"));
    // Both actions go in front of the menu's first entry. For an empty menu value(0) is null, and
    // insertActions then appends them.
    PopupMenuEdit->insertActions(PopupMenuEdit->actions().value(0), {N2, N4});

    // This text with its parameter only stands in until a batch is current; DataSource1DataChange
    // writes the statement anew with the batch's id in it.
    Query2.SQL = QStringLiteral("select outvoucherno,no,quantity,VoucherName from batchtrace where batchtrace.id=:id");
    // The pane shows its columns before the first batch.
    Query2.SetFieldDefs({{QStringLiteral("outvoucherno"), tarvik::data::TFieldType::String},
                         {QStringLiteral("no"), tarvik::data::TFieldType::Integer},
                         {QStringLiteral("quantity"), tarvik::data::TFieldType::Float},
                         {QStringLiteral("VoucherName"), tarvik::data::TFieldType::String}});
    // The base class's Open is named explicitly to open the set on the field definitions above,
    // without passing it a connection. BindOutList needs those fields to make its columns.
    Query2.tarvik::data::TDataSet::Open();
    BindOutList();

    // The window's days: the expiry-notice window in force.
    edtDays->setText(QString::number(DaysNoticeExpired));

    // Both boxes are connected to clicked and not to toggled. Each handler unchecks the other box
    // by code, which sends toggled but not clicked, so one click leads to one search.
    connect(chkAboutToShelflife, &QCheckBox::clicked, this, [this] { chkAboutToShelflifeClick(); });
    connect(chkOverShelflife, &QCheckBox::clicked, this, [this] { chkOverShelflifeClick(); });
    connect(UpDown1Up, &QToolButton::clicked, this, [this] { StepDays(1); });
    connect(UpDown1Down, &QToolButton::clicked, this, [this] { StepDays(-1); });
    connect(cboPickMode, &QComboBox::currentIndexChanged, this, [this] { cboPickModeChange(); });
    connect(SPBtnClearComoBox3, &QToolButton::clicked, this, [this] { SPBtnClearComoBox3Click(); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(); });
    connect(N2, &QAction::triggered, this, [this] { DBGrid1DblClick(); });
    connect(DBGridOutList, &QAbstractItemView::doubleClicked, this, [this] { DBGridOutListDblClick(); });
    connect(MenuItem_OpenBatchVoucher, &QAction::triggered, this, [this] { DBGridOutListDblClick(); });
    connect(btnSHBatchList, &QPushButton::clicked, this, [this] { btnSHBatchListClick(); });
    connect(N4, &QAction::triggered, this, [this] { btnSHBatchListClick(); });
    // Save-as writes the withdrawals too while their pane is shown.
    disconnect(Action_SaveAs, &QAction::triggered, this, nullptr);
    connect(Action_SaveAs, &QAction::triggered, this, [this] { Action_SaveAsExecute(); });

    // The lower pane follows the batch grid through this observer, both when the current row moves
    // and when the rows themselves change, as after a search. The lambda holds this window, so the
    // destructor has to remove it.
    FObserver = Query1.AddObserver([this](TDataEvent AEvent, int) {
        if (AEvent == TDataEvent::Scroll || AEvent == TDataEvent::DataSetChange) DataSource1DataChange();
    });
}

// Query1 is inherited and outlives this part of the object, so the observer must go first. Query2
// is a member and is destroyed before the child widgets are, so the grid has to let go of it here.
TFrmShowKcpcslmx::~TFrmShowKcpcslmx() {
    Query1.RemoveObserver(FObserver);
    DBGridOutList->SetDataSet(nullptr);
}

int TFrmShowKcpcslmx::Days() const {
    // Anything that is not a whole number, such as an empty edit or 12.5, counts as 0. A typed
    // number is not limited here; only StepDays does that.
    bool ok = false;
    const int days = edtDays->text().trimmed().toInt(&ok);
    return ok ? days : 0;
}

// Starts from what Days reads: an empty edit steps up to 1, 0 stays 0 on a step down, and a typed
// 250 becomes 100 on either arrow. It starts no search, so the new number counts from the next
// one.
void TFrmShowKcpcslmx::StepDays(int ADelta) { edtDays->setText(QString::number(std::clamp(Days() + ADelta, 0, 100))); }

void TFrmShowKcpcslmx::FormShow() {
    // The items are written again in the interface language of this showing; the operator's
    // choice stays as it was (none when the window is new).
    const int chosen = cboPickMode->currentIndex();
    // Clearing and refilling the box moves its index, and each move would run the filter. A combo
    // box also selects its first item by itself when it is filled from empty, so the index is put
    // back, to -1 if nothing was chosen, before signals are let through again.
    cboPickMode->blockSignals(true);
    cboPickMode->clear();
    for (int i = 0; i < 4; ++i)
        cboPickMode->addItem(
            QStringLiteral("%1 - %2").arg(QString::number(i), GetLangString(QLatin1String(kPickModes[i]))));
    cboPickMode->setCurrentIndex(chosen);
    cboPickMode->blockSignals(false);
    TDefinedReport<TBaseDataFLViewForm>::FormShow();
}

void TFrmShowKcpcslmx::closeEvent(QCloseEvent* e) {
    // The inherited handler decides first whether the window may close. If it refuses, the days
    // are neither kept nor written.
    TDefinedReport<TBaseDataFLViewForm>::closeEvent(e);
    if (!e->isAccepted()) return;
    // The number goes into the shared variable as well as the settings file, so the next window of
    // this report starts with it in the same session. Text that is no whole number is kept as 0.
    DaysNoticeExpired = Days();
    // The settings file changes only when the value differs.
    IniWriteInteger(StockIniFileName(), QStringLiteral("switch"), QStringLiteral("DaysNoticeExpired"), DaysNoticeExpired);
}

void TFrmShowKcpcslmx::chkAboutToShelflifeClick() {
    // At most one of the two boxes is checked, and both may be off, which removes the expiry
    // condition. The boxes change the SQL, so the query has to run again, unlike the pick mode,
    // which filters rows.
    if (chkAboutToShelflife->isChecked()) chkOverShelflife->setChecked(false);
    DoSearch();
}

void TFrmShowKcpcslmx::chkOverShelflifeClick() {
    if (chkOverShelflife->isChecked()) chkAboutToShelflife->setChecked(false);
    DoSearch();
}

void TFrmShowKcpcslmx::RefreshTotals() { TDefinedReport<TBaseDataFLViewForm>::RefreshTotals(); }

void TFrmShowKcpcslmx::FormatStringText(TField& Sender, QString& Text, bool DisplayText) {
    TDefinedReport<TBaseDataFLViewForm>::FormatStringText(Sender, Text, DisplayText);
}

// Shows the pick mode as words in the interface language. Only the displayed text changes; the
// field keeps its number, which WayFilterRecord compares. The inherited hooks are set first so
// that this one holds for PickMode.
void TFrmShowKcpcslmx::HookFieldEvents(TDataSet& ADataSet) {
    TDefinedReport<TBaseDataFLViewForm>::HookFieldEvents(ADataSet);
    if (TField* f = ADataSet.FindField(QStringLiteral("PickMode")))
        f->OnGetText = [](TField& s, QString& t, bool) {
            // A null becomes -1 and so falls outside 0 to 3 like any unknown number, and the cell
            // stays blank; a 1 shows the text of the second key, xjxc.
            const int mode = s.IsNull() ? -1 : int(s.AsInteger());
            t = mode >= 0 && mode <= 3 ? GetLangString(QLatin1String(kPickModes[mode])) : QString();
        };
}

// With no item chosen, or with an empty key, the pick mode takes no part in filtering and
// WayFilterRecord need not be asked.
bool TFrmShowKcpcslmx::IsWayFilterActive() { return cboPickMode->currentIndex() >= 0 && !cboPickMode->KeyText().isEmpty(); }

void TFrmShowKcpcslmx::WayFilterRecord(TDataSet& D, bool& Accept) {
    // Compares the field's own value as text with the key of the chosen item. A batch whose pick
    // mode is null yields empty text, which equals no active key, so it is hidden while this
    // filter is on.
    Accept = FieldText(D, QStringLiteral("pickmode")) == cboPickMode->KeyText();
}

void TFrmShowKcpcslmx::cboPickModeChange() { DoFilter(); }

void TFrmShowKcpcslmx::SPBtnClearComoBox3Click() {
    // Signals are blocked so that the filter runs once, through the direct call below, whether or
    // not the index really changes.
    cboPickMode->blockSignals(true);
    cboPickMode->setCurrentIndex(-1);
    cboPickMode->blockSignals(false);
    cboPickModeChange();
}

// Loads the withdrawals of the current batch. The order matters: the old set is closed before its
// statement changes, the totals row is added once the rows are there, and the grid is bound last.
void TFrmShowKcpcslmx::DataSource1DataChange() {
    TDataSet* lines = DataSource1();
    if (!DM || !lines || !lines->Active() || lines->IsEmpty()) {
        // No batch: the pane keeps its columns and shows no rows.
        if (Query2.Active()) Query2.EmptyDataSet();
        return;
    }
    Query2.Close();
    // The id passes through a number, so only digits can enter the statement; a missing or null id
    // becomes 0.
    const qint64 id = FieldText(*lines, QStringLiteral("id")).toLongLong();
    Query2.SQL = QStringLiteral("select outvoucherno,no,quantity,VoucherName from batchtrace where batchtrace.id=%1").arg(id);
    Query2.Open(DM->dmglobal);
    Query2AfterOpen();
    BindOutList();
}

void TFrmShowKcpcslmx::BindOutList() {
    // The text hooks are set on every call, ahead of the early return below, so the fields of a
    // newly opened query format their numbers even when the grid keeps its columns.
    for (int i = 0; i < Query2.FieldCount(); ++i) {
        TField& f = Query2.Fields(i);
        if (f.DataType() == tarvik::data::TFieldType::Float)
            f.OnGetText = [this](TField& s, QString& t, bool d) { FormatFloatText(s, t, d); };
    }
    // While the grid already shows Query2 with the same number of columns, it is left alone, so
    // moving from batch to batch does not reset column widths.
    if (DBGridOutList->DataSet() == &Query2 && DBGridOutList->ColumnCount() == Query2.FieldCount()) return;
    DBGridOutList->SetDataSet(&Query2);
    const QStringList shown{QStringLiteral("outvoucherno"), QStringLiteral("no"), QStringLiteral("quantity")};
    const QStringList titles{GetLangString(QStringLiteral("OutListVoucherNO")), GetLangString(QStringLiteral("OutListNO")),
                             GetLangString(QStringLiteral("OutListQuantity"))};
    for (int i = 0; i < DBGridOutList->ColumnCount(); ++i) {
        TDBGridColumn* c = DBGridOutList->Columns(i);
        // The field name is put in lower case because the list is written that way. VoucherName is
        // not in the list, so its column gets no title and a width of -1, but the field stays in
        // the set, where DBGridOutListDblClick reads it.
        const qsizetype at = shown.indexOf(c->FieldName().toLower());
        if (at < 0) c->SetWidth(-1);
        else c->SetTitleCaption(titles.at(at));
    }
}

void TFrmShowKcpcslmx::Query2AfterOpen() {
    const QString total = GetLangString(QStringLiteral("Total"));
    // A totals row that is already there means the sum was added before; adding another would
    // count the first one in it.
    if (Query2.Locate(QStringLiteral("outvoucherno"), {total})) {
        Query2.First();
        return;
    }
    // Withdrawals of 3 and 2 give a last row with 5. A batch with no withdrawals still gets its
    // totals row, with 0.
    double sum = 0;
    for (int r = 0; r < Query2.RecordCount(); ++r) {
        const TDataSet::TRecordScope s(Query2, r);
        sum += Query2.FieldByName(QStringLiteral("quantity")).AsFloat();
    }
    // The totals row lives in the fetched rows only.
    Query2.SetLogChanges(false);
    // The row is added after the sum is complete, so it does not count itself. The cursor then
    // goes back to the first row, as Append leaves it on the total.
    Query2.Append();
    Query2.FieldByName(QStringLiteral("outvoucherno")).SetAsString(total);
    Query2.FieldByName(QStringLiteral("quantity")).SetAsFloat(sum);
    Query2.Post();
    Query2.First();
}

void TFrmShowKcpcslmx::btnSHBatchListClick() {
    // isHidden tells whether the pane itself was hidden, whatever the state of the window around
    // it, so the button switches correctly where isVisible would also depend on the parents.
    const bool show = PanelDetail->isHidden();
    PanelDetail->setVisible(show);
    if (show && Query1.Active()) DataSource1DataChange();
}

// Opens the document that brought the batch in, for viewing only. The batch names it by number and
// by voucher name, and the name gives the type of form to open.
void TFrmShowKcpcslmx::DBGrid1DblClick() {
    TDataSet* ds = DataSource1();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    const QString number = FieldText(*ds, QStringLiteral("InVoucherNO")).trimmed();
    // A row whose number is empty or begins with the word for the total stands for no document, so
    // nothing is opened for it.
    if (number.isEmpty() || number.startsWith(GetLangString(QStringLiteral("Total")))) return;
    const TVoucherType type = GetVoucherTypeByName(FieldText(*ds, QStringLiteral("VoucherName")));
    OpenVoucherForm(type, CMD::cmdVIEW, number, false);
}

void TFrmShowKcpcslmx::DBGridOutListDblClick() {
    if (!Query2.Active() || Query2.IsEmpty()) return;
    const QString number = FieldText(Query2, QStringLiteral("outvoucherno")).trimmed();
    // This test also catches the row that Query2AfterOpen adds, because that row carries the same
    // language text in outvoucherno.
    if (number.isEmpty() || number.startsWith(GetLangString(QStringLiteral("Total")))) return;
    const TVoucherType type = GetVoucherTypeByName(FieldText(Query2, QStringLiteral("VoucherName")));
    OpenVoucherForm(type, CMD::cmdVIEW, number, false);
}

void TFrmShowKcpcslmx::Action_SaveAsExecute() {
    // The export is a replaceable function; while none is set, the command does nothing.
    if (!DataExchange().ExportGridsToFile) return;
    // The batches come first and the withdrawals second, and the latter hold only those of the
    // current batch, with their totals row.
    if (!PanelDetail->isHidden()) DataExchange().ExportGridsToFile({DBGrid1, DBGridOutList}, sgTotal);
    else DataExchange().ExportGridsToFile({DBGrid1}, sgTotal);
}
