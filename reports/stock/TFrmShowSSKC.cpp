// The real-time stock window and the stock ledger of any range as definitions around the
// statements of StockAtMoment.

#include "reports/stock/TFrmShowSSKC.h"

#include "datamodule/DM.h"
#include "datamodule/DMPartnerPrices.h"
#include "datamodule/DMValidators.h"
#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/DBSettings.h"
#include "foundation/controls/ComponentTag.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/controls/TFlowPanel.h"
#include "foundation/controls/TKeyComboBox.h"
#include "foundation/forms/CheckRight.h"
#include "foundation/language/Language.h"
#include "foundation/lists/TFrameDateTimeSearch.h"
#include "masterdata/TFramePartnerFilter.h"
#include "masterdata/TFrameWarehouseFilter.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "posting/PostedLines.h"
#include "reports/ReportParts.h"
#include "reports/stock/StockReports.h"
#include "reports/stock/TFrmShowShpmx.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimeEdit>
#include <QToolButton>

#include <algorithm>

using tarvik::data::TDataSet;
using tarvik::data::TField;

namespace {

// Index in the form's Conditions list where the BaseSQL of both windows stores the
// bill-of-materials condition. It is overwritten whenever the statement is built, so a condition
// from an earlier search does not linger once the box is cleared.
constexpr int kBomSlot = 4;

// Gives an empty string for a null box or for index -1, the state in which FillBoms and the clear
// button leave the BOM box. The questions carry that empty string as "no BOM chosen".
QString Chosen(const TKeyComboBox* ABox) { return ABox && ABox->currentIndex() >= 0 ? ABox->KeyText() : QString(); }

// The operator's readable warehouses into a stock question (all of them without a frame).
template <class TQuestion>
void TakeWarehouseRights(TFrameWarehouseFilter* AFrame, TQuestion& AQuestion) {
    // A missing frame counts as full rights. This also protects the next line: AFrame is
    // dereferenced there only when AllWarehouses came out false, which needs a frame whose
    // operator lacks some warehouse.
    AQuestion.AllWarehouses = !AFrame || AFrame->HasAllWarehouseRights();
    if (!AQuestion.AllWarehouses) AQuestion.Readable = AFrame->GetReadableWarehouseList();
}

// The view and BOM panels both windows place in their filter line.
void AddBomPanel(TBaseDataViewForm& AForm, QWidget*& APanel, QLabel*& ALabel, TKeyComboBox*& ABox, QToolButton*& AClear) {
    // The pointers are references into the calling window, so its constructor must run this before
    // it titles or connects the controls. Qt's parent chain owns them: the panel belongs to the
    // form, and the label, box and button to the panel.
    APanel = new QWidget(&AForm);
    APanel->setObjectName(QStringLiteral("PanelBOM"));
    auto* row = new QHBoxLayout(APanel);
    row->setContentsMargins(2, 0, 2, 0);
    ALabel = new QLabel(QStringLiteral("物料清单(b.o.m.)"), APanel);
    ALabel->setObjectName(QStringLiteral("Label1"));
    ABox = new TKeyComboBox(APanel);
    ABox->setObjectName(QStringLiteral("cboBOM"));
    // Twenty zeros wide in the box's own font, so the minimum width grows with the font instead of
    // being a fixed pixel count.
    ABox->setMinimumWidth(ABox->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 20);
    AClear = new QToolButton(APanel);
    AClear->setObjectName(QStringLiteral("SPBtnClearComoBox4"));
    AClear->setText(QStringLiteral("x"));
    row->addWidget(ALabel);
    row->addWidget(ABox);
    row->addWidget(AClear);
    AForm.PanelTop->AddControl(APanel);
}

// Works like AddBomPanel, through references the constructor must have filled before it connects
// anything. The ledger window passes a local label pointer, because it hides the label and never
// needs it again.
void AddViewPanel(TBaseDataViewForm& AForm, QWidget*& APanel, QLabel*& ALabel, QComboBox*& ABox) {
    APanel = new QWidget(&AForm);
    APanel->setObjectName(QStringLiteral("PanelQOHVIEW"));
    auto* row = new QHBoxLayout(APanel);
    row->setContentsMargins(2, 0, 2, 0);
    ALabel = new QLabel(QStringLiteral("库存查看方式"), APanel);
    ALabel->setObjectName(QStringLiteral("lbQOHView"));
    ABox = new QComboBox(APanel);
    ABox->setObjectName(QStringLiteral("cboQOHView"));
    // The position of an item is its view number: 0 merges all places, 1 splits by warehouse, 2 by
    // warehouse and position. View() returns the index unchanged, so reordering or inserting items
    // changes what the statements and FrameFollowsView do. Adding the first item also moves the
    // index from -1 to 0, which is why the constructors connect the change signal afterwards.
    ABox->addItems({QStringLiteral("全局库存"), QStringLiteral("分库房库存"), QStringLiteral("分库房货位库存")});
    row->addWidget(ALabel);
    row->addWidget(ABox);
    AForm.PanelTop->AddControl(APanel);
}

void FillBoms(TKeyComboBox* ABox) {
    QStringList boms;
    // Without a database module the list stays empty and the box ends up with no items, rather
    // than keeping those of an earlier call.
    if (DM) GetBOMGoodsList(*DM, boms);
    // Refilling changes the current index, and the constructors have already tied that signal to
    // cboBOMChange. Unblocked, filling the box while the window is shown would start searches.
    const QSignalBlocker block(ABox);
    ABox->clear();
    ABox->addItems(boms);
    // QComboBox selects the first item when items are added to an empty box. Going back to -1
    // makes the window open without a BOM filter.
    ABox->setCurrentIndex(-1);
}

// The warehouse frame follows the view: view 0 clears and disables both boxes, view 1 the
// position, view 2 enables all.
void FrameFollowsView(TReportEngine& E, int AView) {
    TFrameWarehouseFilter* frame = E.FrameWarehouseFilter1;
    if (!frame) return;
    // The handler is called by hand after the box is emptied, so that the frame deals with the
    // missing warehouse. If no warehouse was chosen there is nothing to undo and the step is
    // skipped.
    if (AView == 0 && frame->cboKF->currentIndex() >= 0) {
        frame->cboKF->setCurrentIndex(-1);
        frame->cboKFChange(nullptr);
    }
    // Views 0 and 1 merge the positions. A position left in the box would go on narrowing figures
    // whose position column reads N/A.
    if (AView <= 1) frame->cboHw->setCurrentIndex(-1);
    // In view 1, for example, the warehouse box is enabled while the position box and its clear
    // button are not; in view 0 all three are disabled.
    frame->cboKF->setEnabled(AView > 0);
    frame->cboHw->setEnabled(AView == 2);
    frame->SPBtnClearPosition->setEnabled(AView == 2);
}

void TitleViewBox(const QString& ASection, QComboBox* ABox) {
    // The titles are one comma-separated entry. A missing entry reads as an empty string, which
    // splits into one empty part; 1 differs from the 3 items, so the built-in texts stay. A comma
    // inside a title gives 4 parts and is rejected the same way.
    const QStringList titles = ReadLangString(ASection, QStringLiteral("cboQOHView.Items"), QString()).split(QLatin1Char(','));
    if (titles.size() != ABox->count()) return;
    // Replacing item texts leaves the current index alone, so retitling after a language change
    // does not start a search.
    for (int i = 0; i < titles.size(); ++i) ABox->setItemText(i, titles[i]);
}

// Warehouse and position read "N/A" where the view merges them.
bool PlaceNotApplicable(const TField& Sender, int AView, QString& Text) {
    // Upper-casing and matching on a part of the name also catches prefixed or differently cased
    // field names. In view 1 a PositionCode field reads N/A while WarehouseCode goes on to the
    // inherited formatting; in view 2 both go on. True tells the caller that Text is final.
    const QString upper = Sender.FieldName().toUpper();
    if ((upper.contains(QLatin1String("WAREHOUSECODE")) && AView == 0) ||
        (upper.contains(QLatin1String("POSITIONCODE")) && AView <= 1)) {
        Text = QStringLiteral("N/A");
        return true;
    }
    return false;
}

// Assigns the whole list instead of appending, so variables added to D before this call would be
// lost. AddStockFilters treats D.Filters the same way.
void AddPlaceVariables(TReportDefinition& D) {
    D.Variables = {{"WarehouseCode", "lbWarehouse", "cboKF"}, {"PositionCode", "lbPosition", "cboHw"}};
}

void AddStockFilters(TReportDefinition& D) {
    D.Filters = {{TReportFilter::Warehouse, "WarehouseCode"},
                 {TReportFilter::Position, "PositionCode"},
                 {TReportFilter::SupplierCatg, "I_SUP_CATG"},
                 {TReportFilter::Supplier, "supplierno"}};
}

// --- the real-time stock -------------------------------------------------------------------------

TFrmShowSSKC& Sskc(TReportEngine& E) { return static_cast<TFrmShowSSKC&>(E.Form()); }

// The callbacks capture nothing and reach their window through the engine they are given, because
// one static definition serves all windows of this class. State that belongs to a window must
// therefore live on the form and not in here.
TReportDefinition SskcDefinition() {
    TReportDefinition D;
    D.RightsSlot = -1;
    D.ReversalSlot = -1;
    D.ReversalButton = false;
    // Runs whenever the engine needs the statement. One question is read from the controls and
    // used for both the label and the SQL, so the text about counted documents matches the
    // figures. The statement comes in parts: the base is returned, while the BOM condition,
    // grouping and having clause are left on the form.
    D.BaseSQL = [](TReportEngine& E) {
        TFrmShowSSKC& f = Sskc(E);
        // The cut-off travels inside the question as CutOff. An ordinary date condition in this
        // slot would restrict the result a second time.
        f.Conditions[E.Definition().DateSlot].clear();
        const stockmoment::TStockQuestion q = f.Question();
        f.ShowCounted(TFrmShowSSKC::CountsUnposted(q));
        const stockmoment::TStockStatement s = stockmoment::RealtimeStockSQL(q);
        f.Conditions[kBomSlot] = s.BomCondition;
        f.GroupStr = s.Group;
        f.HavingStr = s.Having;
        // Brings the warehouse boxes in line with the view once more, as a search can also start
        // without a view change.
        f.FollowView();
        return s.Base;
    };
    D.Frames = {TReportFrame::Warehouse, TReportFrame::Supplier};
    D.Show = [](TReportEngine& E) {
        TFrmShowSSKC& f = Sskc(E);
        E.FrameSupplierFilter1->setVisible(itemssuppliers == 0);
        FillBoms(f.cboBOM);
        {
            // Blocked because the change handler would search in the middle of the show step. The
            // handler's other half, FollowView, is made up for by the call at the end of this
            // callback.
            const QSignalBlocker block(f.cboQOHView);
            f.cboQOHView->setCurrentIndex(2);
        }
        TFrameDateTimeSearch* d = f.FrameDateTimeSearch1;
        // Only the cut-off: the "before" preset up to the business date and time.
        d->SetDateRangeIndex(drBefore);
        // The start pickers have no use here, since Question reads just the end moment as its
        // cut-off.
        for (QWidget* w : {static_cast<QWidget*>(d->dtpDateFrom), static_cast<QWidget*>(d->dtpTimeFrom),
                           static_cast<QWidget*>(d->lbTo), static_cast<QWidget*>(d->btnDateFilter)})
            w->hide();
        d->dtpDateTo->setEnabled(true);
        d->dtpTimeTo->setEnabled(true);
        SetTag(d->btnDateByFilter, 1);
        f.FollowView();
    };
    // Each entry gives a field name, its built-in title and a width. The names have to match the
    // columns of the real-time statement. WaitOutQty, WaitInQty, WaitProdQty and LockQty are
    // repeated in kWaitingColumns, so a rename must be made in both places.
    D.Columns = {{"PartNumber", "物资代码", 90},
                 {"name", "名称", 120},
                 {"Specification", "规格", 90},
                 {"description1", "型号1", 70},
                 {"description2", "型号2", 70},
                 {"description3", "型号3", 70},
                 {"CSize", "体积", 60},
                 {"BSize", "运输体积", 60},
                 {"GrossWeight", "毛重", 60},
                 {"NetWeight", "净重", 60},
                 {"ProducingArea", "产地", 70},
                 {"unit", "单位", 40},
                 {"Quantity", "数量", 70},
                 {"QtyDesc", "数量描述", 80},
                 {"WaitOutQty", "销售订单待发货数量", 90},
                 {"WaitInQty", "采购订单待收货数量", 90},
                 {"WaitProdQty", "生产订单待生产数量", 90},
                 {"LockQty", "锁定数量", 70},
                 {"LowerLimit", "下限", 60},
                 {"UpperLimit", "上限", 60},
                 {"WarehouseCode", "库房代码", 90},
                 {"PositionCode", "货位代码", 90},
                 {"supplierno", "供方编号", 70},
                 {"cropname", "供方名称", 120},
                 {"lastInDate", "最后入库时间", 110},
                 {"lastOutDate", "最后出库时间", 110},
                 {"TCSize", "总体积", 60},
                 {"TBSize", "总运输体积", 60},
                 {"TGrossWeight", "总毛重", 60},
                 {"TNetWeight", "总净重", 60},
                 {"UnitPrice", "单价", 70},
                 {"Amount", "估算金额", 80}};
    // Appends to the list, so it has to follow the assignment above, which would otherwise wipe
    // the added columns.
    AddGoodsReservedColumns(D.Columns);
    D.CountField = QStringLiteral("PartNumber");
    // UnitPrice and the stock limits are left out, because adding them up over different goods
    // gives no meaningful figure.
    D.SumFields = {"Quantity", "WaitProdQty", "WaitOutQty", "WaitInQty", "TCSize",
                   "TBSize",   "TGrossWeight", "TNetWeight", "amount"};
    // The right is stored as a pointer to a member of RecUSER, not as its value. The definition is
    // built once, so a copied flag would freeze the rights of whoever was logged in at that
    // moment.
    D.Money = {{"UnitPrice", &RecUSER::HidePrice}, {"Amount", &RecUSER::HidePrice}};
    D.GoodsTexts = {"name", "Specification", "description1", "description2", "description3", "ProducingArea"};
    D.Partners = {{"cropname", "owner", "supplierno", &RecUSER::ViewSelfSupplier}};
    AddStockFilters(D);
    AddPlaceVariables(D);
    return D;
}

// Name fragments of the figures that are shown in view 0 and replaced by N/A in views 1 and 2;
// FormatFloatText looks for them inside the field name.
const char* const kWaitingColumns[] = {"WaitProdQty", "LockQty", "WaitOutQty", "WaitInQty"};

}  // namespace

const TReportDefinition& TFrmShowSSKC::Definition() {
    // Built at the first call and then kept until the program ends. The constructor hands it to
    // its base class before the window's own members exist, so it cannot be a member of the
    // window.
    static const TReportDefinition definition = SskcDefinition();
    return definition;
}

TFrmShowSSKC::TFrmShowSSKC(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TDefinedReport<TBaseDataFLViewForm>(Definition(), parent, AOpenQueryWhenShowForm) {
    // The two panels come first because the titling and the connections below use the pointers
    // they fill.
    AddViewPanel(*this, PanelQOHVIEW, lbQOHView, cboQOHView);
    AddBomPanel(*this, PanelBOM, Label1, cboBOM, SPBtnClearComoBox4);
    btnDueDateNow = new QPushButton(QStringLiteral("截止日期/现在"), FrameDateTimeSearch1);
    btnDueDateNow->setObjectName(QStringLiteral("btnDueDateNow"));
    // Beside the cut-off pickers.
    if (auto* row = qobject_cast<QHBoxLayout*>(FrameDateTimeSearch1->layout()))
        row->insertWidget(row->indexOf(FrameDateTimeSearch1->dtpTimeTo) + 1, btnDueDateNow);
    // Has to exist before TitleViews runs, as that ends in ShowCounted, which writes into this
    // label.
    lbCounted = new QLabel(this);
    lbCounted->setObjectName(QStringLiteral("lbCounted"));
    PanelTop->AddControl(lbCounted);
    TitleViews();
    connect(cboQOHView, &QComboBox::currentIndexChanged, this, [this] { cboQOHViewChange(); });
    connect(cboBOM, &QComboBox::currentIndexChanged, this, [this] { cboBOMChange(); });
    // Sets the index and leaves the search to the change signal. If no BOM is chosen the index
    // stays at -1, no signal is sent and nothing is searched.
    connect(SPBtnClearComoBox4, &QToolButton::clicked, this, [this] { cboBOM->setCurrentIndex(-1); });
    connect(btnDueDateNow, &QPushButton::clicked, this, [this] { btnDueDateNowClick(); });
    // The refresh moves the cut-off to now (the business clock) before it searches.
    disconnect(Action_Refresh, &QAction::triggered, this, nullptr);
    // The existing connections from this action to the form were cut just before. Otherwise a
    // refresh would search once with the old cut-off and again with the new one.
    connect(Action_Refresh, &QAction::triggered, this, [this] { Action_RefreshExecute(); });
}

// An empty box has index -1, which is read as view 0, so callers can rely on a value of at least
// 0.
int TFrmShowSSKC::View() const { return std::max(0, cboQOHView->currentIndex()); }

// Takes a snapshot of the controls for one statement. It changes nothing itself; the const_cast is
// there to reach the engine's warehouse frame, which is only read.
stockmoment::TStockQuestion TFrmShowSSKC::Question() const {
    stockmoment::TStockQuestion q;
    q.CutOff = FrameDateTimeSearch1->dtDateTimeTo();
    q.Basis = FrameDateTimeSearch1->DateByIndex();
    q.View = View();
    q.State = FrameDateTimeSearch1->StatIndex();
    q.BomParent = Chosen(cboBOM);
    TakeWarehouseRights(const_cast<TFrmShowSSKC*>(this)->Engine().FrameWarehouseFilter1, q);
    // Without a database module the period is 0, the same value CountsUnposted takes as books not
    // yet opened.
    q.LatestPeriod = DM ? stockmoment::LatestPeriod(DM->dmglobal) : 0;
    q.QtyDecimals = FormatQtyFloat;
    q.LastDatesByKey = posting::PostedLinesCarried();
    return q;
}

void TFrmShowSSKC::FollowView() { FrameFollowsView(Engine(), View()); }

// Basis 1 with LatestPeriod 0 gives true because of the second test; basis 1 with a period present
// gives false; basis 0 gives true in either case.
bool TFrmShowSSKC::CountsUnposted(const stockmoment::TStockQuestion& AQuestion) {
    // Before the books are opened every document counts, posted or not, whatever the basis.
    return AQuestion.Basis == 0 || AQuestion.LatestPeriod == 0;
}

void TFrmShowSSKC::ShowCounted(bool AUnposted) {
    // Remembered so that TitleViews can write the label again in another language without building
    // a new question.
    FCountsUnposted = AUnposted;
    lbCounted->setText(AUnposted ? ReadLangString(Section(), QStringLiteral("UnpostedCounted"),
                                                  QStringLiteral("统计：已记账单据及已保存未记账的单据（按单据日期截至截止时间）"))
                                 : ReadLangString(Section(), QStringLiteral("PostedOnly"),
                                                  QStringLiteral("统计：仅已记账单据（按记账日期截至截止时间）")));
}

// Runs from the constructor and after each language change. The present text is passed as the
// fallback, so a control whose entry is missing keeps the title it has.
void TFrmShowSSKC::TitleViews() {
    TitleViewBox(Section(), cboQOHView);
    btnDueDateNow->setText(ReadLangString(Section(), QStringLiteral("btnDueDateNow.Caption"), btnDueDateNow->text()));
    lbQOHView->setText(ReadLangString(Section(), QStringLiteral("lbQOHView.Caption"), lbQOHView->text()));
    Label1->setText(ReadLangString(Section(), QStringLiteral("Label1.Caption"), Label1->text()));
    ShowCounted(FCountsUnposted);
}

void TFrmShowSSKC::LanguageChanged(QObject* Sender) {
    TDefinedReport<TBaseDataFLViewForm>::LanguageChanged(Sender);
    TitleViews();
}

void TFrmShowSSKC::cboQOHViewChange() {
    // Comes before the search, so that a warehouse or position the new view does not allow is
    // already cleared when the conditions are read.
    FollowView();
    DoSearch();
}

void TFrmShowSSKC::cboBOMChange() { DoSearch(); }

void TFrmShowSSKC::btnDueDateNowClick() {
    {
        // Setting the moment can change both pickers. With their signals blocked nothing reacts to
        // a new date still paired with the old time, and the single search below sees both.
        const QSignalBlocker date(FrameDateTimeSearch1->dtpDateTo);
        const QSignalBlocker time(FrameDateTimeSearch1->dtpTimeTo);
        FrameDateTimeSearch1->SetdtDateTimeTo(BusinessDateTime);
    }
    DoSearch();
}

void TFrmShowSSKC::Action_RefreshExecute() { btnDueDateNowClick(); }

void TFrmShowSSKC::FormatFloatText(TField& Sender, QString& Text, bool DisplayText) {
    // In view 2 a field such as WaitInQty reads N/A and skips the inherited formatting, while
    // Quantity matches no fragment and is formatted as usual. In view 0 the whole test is passed
    // over.
    if (View() > 0) {
        const QString name = Sender.FieldName();
        for (const char* c : kWaitingColumns)
            if (name.contains(QLatin1String(c), Qt::CaseInsensitive)) {
                Text = QStringLiteral("N/A");
                return;
            }
    }
    TDefinedReport<TBaseDataFLViewForm>::FormatFloatText(Sender, Text, DisplayText);
}

void TFrmShowSSKC::FormatStringText(TField& Sender, QString& Text, bool DisplayText) {
    if (PlaceNotApplicable(Sender, View(), Text)) return;
    TDefinedReport<TBaseDataFLViewForm>::FormatStringText(Sender, Text, DisplayText);
}

void TFrmShowSSKC::DefineReportFields(QStringList& AList) {
    TDefinedReport<TBaseDataFLViewForm>::DefineReportFields(AList);
    // These two prices are not grid columns of this window, so they are added by hand as
    // name=title entries. Their values come from frxReport1GetValue, which has to know the same
    // names.
    AList << QStringLiteral("%1=%2").arg(QStringLiteral("FCPrice"),
                                         ReadLangString(QStringLiteral("FrmWzInput"), QStringLiteral("lbFCPrice.Caption"), QString()));
    AList << QStringLiteral("%1=%2").arg(QStringLiteral("SellingPrice"),
                                         ReadLangString(QStringLiteral("strings"), QStringLiteral("SellingPrice"), QString()));
}

bool TFrmShowSSKC::frxReport1GetValue(const QString& VarName, const QStringList& AAliases, QVariant& Value) {
    // The inherited answer is fetched first and kept in known. It stands for names this window
    // does not handle, while EndDate and the two prices below overwrite Value.
    bool known = TDefinedReport<TBaseDataFLViewForm>::frxReport1GetValue(VarName, AAliases, Value);
    if (ReportVarNames(VarName, QStringLiteral("EndDate"), AAliases)) {
        Value = stockmoment::MomentText(FrameDateTimeSearch1->dtDateTimeTo());
        return true;
    }
    const bool fc = ReportVarNames(VarName, QStringLiteral("FCPrice"), AAliases);
    const bool selling = !fc && ReportVarNames(VarName, QStringLiteral("SellingPrice"), AAliases);
    if (!fc && !selling) return known;
    // Both are selling prices: hidden from an operator who may see no prices or no selling prices.
    if (CurrentUser.HidePrice || CurrentUser.HideSellingPrice) {
        Value = QStringLiteral("***");
        return true;
    }
    RecWZ goods;
    TDataSet* ds = DataSource1();
    // The prices belong to the goods of the current row. A missing, closed or empty dataset yields
    // an empty part number, and the report then prints 0.0, as it does for a part number that
    // fails validation.
    const QString part = ds && ds->Active() && !ds->IsEmpty() ? ds->FieldByName(QStringLiteral("PartNumber")).AsString() : QString();
    if (DM && !part.isEmpty() && IsValidPartNumber(*DM, part, goods)) Value = fc ? goods.FCPrice : goods.SellingPrice;
    else Value = 0.0;
    return true;
}

// --- the stock ledger of any range -----------------------------------------------------------------

namespace {

// The cast is unchecked, so DiyDefinition may serve only windows of this class. Its callbacks go
// through here to reach the form's fields.
TFrmShowdiyKCMX& Diy(TReportEngine& E) { return static_cast<TFrmShowdiyKCMX&>(E.Form()); }

TReportDefinition DiyDefinition() {
    TReportDefinition D;
    D.RightsSlot = -1;
    D.ReversalSlot = -1;
    D.ReversalButton = false;
    // Follows the same steps as the real-time window: question, statement, then its parts onto the
    // form. The range itself is inside the statement, hence the emptied date slot.
    D.BaseSQL = [](TReportEngine& E) {
        TFrmShowdiyKCMX& f = Diy(E);
        f.Conditions[E.Definition().DateSlot].clear();
        const stockmoment::TRangeQuestion q = f.Question();
        // Taken from the same question as the statement, so that the turnover totals in
        // RefreshTotals refer to the range that was searched.
        f.FDays = stockmoment::RangeDays(q.From, q.To);
        const stockmoment::TStockStatement s = stockmoment::StockRangeSQL(q);
        f.Conditions[kBomSlot] = s.BomCondition;
        f.GroupStr = s.Group;
        f.HavingStr = s.Having;
        f.FollowView();
        return s.Base;
    };
    D.Frames = {TReportFrame::Warehouse, TReportFrame::Supplier};
    D.Show = [](TReportEngine& E) {
        TFrmShowdiyKCMX& f = Diy(E);
        TFrameDateTimeSearch* d = f.FrameDateTimeSearch1;
        // Always state 1 and the posting date.
        d->SetStatIndex(1);
        d->SetDateByIndex(1);
        // With the button hidden the operator cannot leave the posting date set above. The state
        // stays open to change.
        d->btnDateByFilter->hide();
        E.FrameSupplierFilter1->setVisible(itemssuppliers != 1);
        FillBoms(f.cboBOM);
        {
            // Blocked for the same reason as in the real-time window: the view handler would
            // search before the window is set up.
            const QSignalBlocker block(f.cboQOHView);
            f.cboQOHView->setCurrentIndex(2);
        }
        f.FollowView();
    };
    // The monthly ledger's columns, without its stock-take group.
    stockledger::AddLedgerColumns(D, false);
    // Must follow the ledger columns, since this and the next call replace the filter and variable
    // lists of D outright.
    AddStockFilters(D);
    AddPlaceVariables(D);
    return D;
}

}  // namespace

const TReportDefinition& TFrmShowdiyKCMX::Definition() {
    static const TReportDefinition definition = DiyDefinition();
    return definition;
}

TFrmShowdiyKCMX::TFrmShowdiyKCMX(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TDefinedReport<TBaseDataFLViewForm>(Definition(), parent, AOpenQueryWhenShowForm) {
    // The label is needed just during construction, to be renamed and retitled. No member keeps
    // it; its parent panel owns it.
    QLabel* lbBOM = nullptr;
    AddBomPanel(*this, PanelBOM, lbBOM, cboBOM, SPBtnClearComoBox4);
    lbBOM->setObjectName(QStringLiteral("lbBOM"));
    lbBOM->setText(QStringLiteral("BOM"));
    QLabel* lbView = nullptr;
    AddViewPanel(*this, PanelQOHVIEW, lbView, cboQOHView);
    lbView->hide();
    TitleViews();
    N2 = new QAction(GetLangString(QStringLiteral("KcmxDrillDown")), this);
    N2->setObjectName(QStringLiteral("N2"));
    // Puts the drill-down at the top of the menu. For an empty menu value(0) is a null pointer,
    // and Qt then appends the action.
    PopupMenuEdit->insertAction(PopupMenuEdit->actions().value(0), N2);
    connect(N2, &QAction::triggered, this, [this] { DBGrid1DblClick(); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(); });
    connect(cboQOHView, &QComboBox::currentIndexChanged, this, [this] { cboQOHViewChange(); });
    connect(cboBOM, &QComboBox::currentIndexChanged, this, [this] { cboBOMChange(); });
    connect(SPBtnClearComoBox4, &QToolButton::clicked, this, [this] { cboBOM->setCurrentIndex(-1); });
}

int TFrmShowdiyKCMX::View() const { return std::max(0, cboQOHView->currentIndex()); }

// Unlike the real-time question this one has two ends and no date basis, as the window fixes the
// basis to the posting date when it is shown.
stockmoment::TRangeQuestion TFrmShowdiyKCMX::Question() const {
    stockmoment::TRangeQuestion q;
    q.From = FrameDateTimeSearch1->dtDateTimeFrom();
    q.To = FrameDateTimeSearch1->dtDateTimeTo();
    q.View = View();
    q.State = FrameDateTimeSearch1->StatIndex();
    q.BomParent = Chosen(cboBOM);
    TakeWarehouseRights(const_cast<TFrmShowdiyKCMX*>(this)->Engine().FrameWarehouseFilter1, q);
    q.PostedLines = posting::PostedLinesCarried();
    return q;
}

void TFrmShowdiyKCMX::FollowView() { FrameFollowsView(Engine(), View()); }

void TFrmShowdiyKCMX::TitleViews() { TitleViewBox(Section(), cboQOHView); }

void TFrmShowdiyKCMX::LanguageChanged(QObject* Sender) {
    TDefinedReport<TBaseDataFLViewForm>::LanguageChanged(Sender);
    N2->setText(GetLangString(QStringLiteral("KcmxDrillDown")));
    TitleViews();
}

void TFrmShowdiyKCMX::cboQOHViewChange() {
    FollowView();
    DoSearch();
}

void TFrmShowdiyKCMX::cboBOMChange() { DoSearch(); }

void TFrmShowdiyKCMX::RefreshTotals() {
    const TReportDefinition& D = Definition();
    // FDays is the length stored when the statement was last built, and 0 before the first search.
    ShowTotals({D.CountField}, D.SumFields, {}, {}, {}, QStringLiteral("AverageAmountOfInventory"),
               QStringLiteral("InventoryTurnaroundTimes"), QStringLiteral("InventoryTurnaroundDays"),
               QStringLiteral("FirstAmount"), QStringLiteral("FinalAmount"), QStringLiteral("SaleAmount"),
               QStringLiteral("OutStockingAmount"), FDays);
}

void TFrmShowdiyKCMX::FormatStringText(TField& Sender, QString& Text, bool DisplayText) {
    if (PlaceNotApplicable(Sender, View(), Text)) return;
    TDefinedReport<TBaseDataFLViewForm>::FormatStringText(Sender, Text, DisplayText);
}

void TFrmShowdiyKCMX::DBGrid1DblClick() {
    // The state stays the operator's to change.
    const TDataSet* ds = DataSource1();
    // A double-click or the menu action can arrive before any search has run or after one without
    // rows; there is then no goods item to open.
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    // The range is read from the pickers at the moment of the click, so dates changed since the
    // last search already apply to the opened ledger.
    stockledger::OpenItemLedger(*ds, View(), FrameDateTimeSearch1->dtDateTimeFrom(),
                                FrameDateTimeSearch1->dtDateTimeTo(), false);
}
