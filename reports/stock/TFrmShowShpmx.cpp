// The receipt and issue ledger of one goods item as a definition, with its goods edit and
// information panels.

#include "reports/stock/TFrmShowShpmx.h"
#include "reports/stock/TFrmShowShpmx_mult.h"

#include "datamodule/DM.h"
#include "datamodule/DMStockFigures.h"
#include "datamodule/DMValidators.h"
#include "documents/framework/TVoucherWzSelector.h"
#include "documents/framework/VoucherOpener.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/common/MasterRecords.h"
#include "foundation/common/SqlText.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/controls/TFlowPanel.h"
#include "foundation/controls/TKeyComboBox.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/language/Language.h"
#include "foundation/lists/TFrameDateTimeSearch.h"
#include "masterdata/GoodsRoutines.h"
#include "masterdata/TFrameWarehouseFilter.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/mysql/MyQuery.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>

namespace tfrm_show_shpmx {

// One branch of the union: its tables, the columns it fills and its place columns.
struct TBranch {
    // UNION ALL pairs columns by position and takes their names from the first branch, so the
    // branches must list the same columns in the same order. A column added to one has to be added
    // to all.
    QString Select;     // the columns after HappenTime,ServerTimeOfKA
    // Ends inside a where clause, so LedgerSQL can append its conditions with a leading "and". The
    // opening branch has no join and uses 1=1 for this.
    QString From;       // "FROM ... where ..." up to the conditions
    // Written as table.column. LedgerSQL also cuts the table name for the PartNumber condition out
    // of it, so "dhd.SourceWarehouse" yields "dhd".
    QString Warehouse;  // the place columns its conditions compare
    QString Position;
    // Marks the branch whose date column is `DateTime` and not KeepingAccountDate; LedgerSQL
    // rewrites the date condition for it.
    bool Opening = false;
};

// Turns a translated text into a quoted SQL literal. The escaping keeps a quotation mark in a
// translation from ending the literal early.
QString Text(const QString& AKey) { return QLatin1Char('"') + EscapeSQLStr(GetLangString(AKey)) + QLatin1Char('"'); }

// Builds the list anew for each statement, so the translated descriptions follow the current
// language. The opening branch has to stay first: LedgerSQL selects `DateTime` for the first
// branch and KeepingAccountDate for the others, and qckc is the one read by `DateTime`.
std::vector<TBranch> Branches() {
    // Fills the issue columns of receipt rows, as zeroIn fills the receipt columns of issue rows.
    // The column count thus stays equal and the totals of the unused side are not affected.
    const QString zero3 = QStringLiteral("-0.00 as OutStockingQuantity,-0.00 as OutStockingUnitPrice,-0.00 as OutStockingAmount,");
    const QString zeroIn = QStringLiteral("-0.00 as InStockingQuantity,-0.00 as InStockingUnitPrice,-0.00 as InStockingAmount,");
    // Gives the three balance columns of a table. For "dhd" and "Source" it starts with
    // "dhd.SourceRemainingQuantity as RemainingQuantity,"; with an empty second argument, as for
    // "rkd", it starts with "rkd.RemainingQuantity as RemainingQuantity,".
    const auto line = [](const QString& t, const QString& remain) {
        return t + QStringLiteral(".%1RemainingQuantity as RemainingQuantity,").arg(remain) + t +
               QStringLiteral(".%1RemainingUnitPrice as RemainingUnitPrice,").arg(remain) + t +
               QStringLiteral(".%1RemainingAmount as RemainingAmount,").arg(remain);
    };
    std::vector<TBranch> b;
    b.push_back({QStringLiteral("\"\" as VoucherNO,-0.00 as NO,") + Text(QStringLiteral("qckc")) +
                     QStringLiteral(" as Description,qckc.OriginalQuantity as InStockingQuantity,qckc.UnitPrice as "
                                    "InStockingUnitPrice,qckc.OriginalAmount as InStockingAmount,") +
                     zero3 +
                     QStringLiteral("qckc.OriginalQuantity as RemainingQuantity,qckc.UnitPrice as RemainingUnitPrice,"
                                    "qckc.OriginalAmount as RemainingAmount,qckc.WarehouseCode,qckc.PositionCode,"
                                    "\"\" as Memo,\"qckc\" as VoucherName "),
                 QStringLiteral("FROM qckc where 1=1"), QStringLiteral("qckc.WarehouseCode"),
                 QStringLiteral("qckc.PositionCode"), true});
    // Purchases enter the ledger at the cost price and amount without tax. The description joins
    // the translated document name with the memo of the header table.
    b.push_back({QStringLiteral("pur_in.VoucherNO,pur_in.NO,CONCAT(") + Text(QStringLiteral("pur_in")) +
                     QStringLiteral(",pur_inhz.Memo) as Description,pur_in.Quantity as InStockingQuantity,"
                                    "pur_in.NoTaxCostPrice as InStockingUnitPrice,pur_in.NoTaxAmount as InStockingAmount,") +
                     zero3 + line(QStringLiteral("pur_in"), {}) +
                     QStringLiteral("pur_in.WarehouseCode,pur_in.PositionCode,pur_in.Memo,\"pur_in\" as VoucherName "),
                 QStringLiteral("FROM pur_in,pur_inhz where pur_in.VoucherNO=pur_inhz.VoucherNO "),
                 QStringLiteral("pur_in.WarehouseCode"), QStringLiteral("pur_in.PositionCode")});
    // Other receipts, described by their kind of receipt and the header memo. The literal in
    // VoucherName records which kind of document a row came from, since the merged rows no longer
    // show their table.
    b.push_back({QStringLiteral("rkd.VoucherNO,rkd.NO,CONCAT(rkdhz.WayOfStock,\" \",rkdhz.Memo) as Description,"
                                "rkd.Quantity as InStockingQuantity,rkd.UnitPrice as InStockingUnitPrice,rkd.Amount as "
                                "InStockingAmount,") +
                     zero3 + line(QStringLiteral("rkd"), {}) +
                     QStringLiteral("rkd.WarehouseCode,rkd.PositionCode,rkd.Memo,\"IN\" as VoucherName "),
                 QStringLiteral("FROM rkd,rkdhz where rkd.VoucherNO=rkdhz.VoucherNO "), QStringLiteral("rkd.WarehouseCode"),
                 QStringLiteral("rkd.PositionCode")});
    b.push_back({QStringLiteral("ckd.VoucherNO,ckd.NO,CONCAT(ckdhz.WayOfWarehouseOut,\" \",ckdhz.Memo) as Description,") +
                     zeroIn +
                     QStringLiteral("ckd.Quantity as OutStockingQuantity,ckd.UnitPrice as OutStockingUnitPrice,ckd.Amount "
                                    "as OutStockingAmount,") +
                     line(QStringLiteral("ckd"), {}) +
                     QStringLiteral("ckd.WarehouseCode,ckd.PositionCode,ckd.Memo,\"OUT\" as VoucherName "),
                 QStringLiteral("FROM ckd,ckdhz where ckd.VoucherNO=ckdhz.VoucherNO "), QStringLiteral("ckd.WarehouseCode"),
                 QStringLiteral("ckd.PositionCode")});
    // Sales are issued at CostPrice and CostAmount, not at the selling price, so the issue columns
    // stay in the same terms as the receipts and balances.
    b.push_back({QStringLiteral("xsd.VoucherNO,xsd.NO,CONCAT(xsdhz.WayOfSale,\" \",xsdhz.Memo) as Description,") + zeroIn +
                     QStringLiteral("xsd.Quantity as OutStockingQuantity,xsd.CostPrice as OutStockingUnitPrice,"
                                    "xsd.CostAmount as OutStockingAmount,") +
                     line(QStringLiteral("xsd"), {}) +
                     QStringLiteral("xsd.WarehouseCode,xsd.PositionCode,xsd.Memo,\"sale\" as VoucherName "),
                 QStringLiteral("FROM xsd,xsdhz where xsd.VoucherNO=xsdhz.VoucherNO "), QStringLiteral("xsd.WarehouseCode"),
                 QStringLiteral("xsd.PositionCode")});
    // A transfer appears twice, here as an issue from its source place and in the next branch as a
    // receipt at its target. Moving 5 pieces from A to B shows one issue of 5 when the ledger is
    // limited to A, one receipt of 5 for B, and both rows without a warehouse filter.
    b.push_back({QStringLiteral("dhd.VoucherNO,dhd.NO,CONCAT(dhdhz.WayOfTransfer,\" \",dhdhz.Memo) as Description,") +
                     zeroIn +
                     QStringLiteral("dhd.Quantity as OutStockingQuantity,dhd.UnitPrice as OutStockingUnitPrice,dhd.Amount "
                                    "as OutStockingAmount,") +
                     line(QStringLiteral("dhd"), QStringLiteral("Source")) +
                     QStringLiteral("dhd.SourceWarehouse as WarehouseCode,dhd.SourcePosition as PositionCode,dhd.Memo,"
                                    "\"MOVE\" as VoucherName "),
                 QStringLiteral("FROM dhd,dhdhz where dhd.VoucherNO=dhdhz.VoucherNO "), QStringLiteral("dhd.SourceWarehouse"),
                 QStringLiteral("dhd.SourcePosition")});
    // The receiving half of a transfer. It reads the Target balance columns, so the row shows the
    // stock left at the target place and not at the source.
    b.push_back({QStringLiteral("dhd.VoucherNO,dhd.NO,CONCAT(dhdhz.WayOfTransfer,\" \",dhdhz.Memo) as Description,"
                                "dhd.Quantity as InStockingQuantity,dhd.UnitPrice as InStockingUnitPrice,dhd.Amount as "
                                "InStockingAmount,") +
                     zero3 + line(QStringLiteral("dhd"), QStringLiteral("Target")) +
                     QStringLiteral("dhd.TargetWarehouse as WarehouseCode,dhd.TargetPosition as PositionCode,dhd.Memo,"
                                    "\"MOVE\" as VoucherName "),
                 QStringLiteral("FROM dhd,dhdhz where dhd.VoucherNO=dhdhz.VoucherNO "), QStringLiteral("dhd.TargetWarehouse"),
                 QStringLiteral("dhd.TargetPosition")});
    return b;
}

// The key of a chosen combo box item; empty while none is chosen.
QString Chosen(const TKeyComboBox* ABox) { return ABox && ABox->currentIndex() >= 0 ? ABox->KeyText() : QString(); }

TReportDefinition LedgerDefinition() {
    TReportDefinition D;
    // The date condition stands in every branch of the union, not in a slot.
    D.DateFields = {QString(), QStringLiteral("KeepingAccountDate")};
    D.RightsSlot = -1;
    D.ReversalSlot = -1;
    D.ReversalButton = false;
    // The whole union is made by the form, because it needs the goods edit, the date pickers and
    // the warehouse frame. The cast relies on this definition being used just by TFrmShowShpmx.
    D.BaseSQL = [](TReportEngine& E) { return static_cast<TFrmShowShpmx&>(E.Form()).LedgerSQL(); };
    D.Frames = {TReportFrame::Warehouse};
    D.Columns = {{"HappenTime", "发生日期", 120},         {"VoucherNO", "凭证编号", 100},
                 {"Description", "摘要", 150},            {"InStockingQuantity", "收入|数量", 70},
                 {"InStockingUnitPrice", "收入|单价", 70}, {"InStockingAmount", "收入|金额", 80},
                 {"OutStockingQuantity", "发出|数量", 70}, {"OutStockingUnitPrice", "发出|单价", 70},
                 {"OutStockingAmount", "发出|金额", 80},   {"RemainingQuantity", "结存|数量", 70},
                 {"RemainingUnitPrice", "结存|单价", 70},  {"RemainingAmount", "结存|金额", 80},
                 {"WarehouseCode", "库房", 90},            {"PositionCode", "货位", 90},
                 {"Memo", "备注", 120}};
    D.CountField = QStringLiteral("VoucherNO");
    // The Remaining columns are left out on purpose: they are balances after each movement, and
    // adding them would count the same stock again and again.
    D.SumFields = {"InStockingQuantity", "InStockingAmount", "OutStockingQuantity", "OutStockingAmount"};
    // The six price and amount columns depend on HidePrice. The quantities are not listed, so they
    // stay readable for an operator without price rights.
    for (const char* f : {"InStockingUnitPrice", "InStockingAmount", "OutStockingUnitPrice", "OutStockingAmount",
                          "RemainingUnitPrice", "RemainingAmount"})
        D.Money.push_back({QString::fromLatin1(f), &RecUSER::HidePrice});
    // The second and third strings repeat the object names of the label and the edit. For the
    // controls made in this window's constructor, a new object name there needs the same change
    // here.
    D.Variables = {{"WarehouseCode", "lbWarehouse", "cboKF"},     {"PositionCode", "lbPosition", "cboHw"},
                   {"PartNumber", "Label3", "EdtPartNumber"},     {"Name", "Label5", "EdtName"},
                   {"Specification", "Label6", "EdtSpecification"}, {"description1", "Label9", "edtDescription1"},
                   {"description2", "Label10", "edtDescription2"}, {"description3", "Label11", "edtDescription3"},
                   {"ProducingArea", "Label12", "edtProducingArea"}, {"Unit", "Label1", "EdtUnit"},
                   {"Supplier", "Label2", "EdtSupplier"}};
    return D;
}

} // namespace tfrm_show_shpmx

const TReportDefinition& TFrmShowShpmx::Definition() {
    // One definition for all windows of this class, built at the first call. It must not depend on
    // a window, since the constructor passes it on before its own members are set up.
    static const TReportDefinition definition = tfrm_show_shpmx::LedgerDefinition();
    return definition;
}

TFrmShowShpmx::TFrmShowShpmx(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TDefinedReport<TBaseDataViewForm>(Definition(), parent, AOpenQueryWhenShowForm) {
    PanelPartNumber = new QWidget(this);
    PanelPartNumber->setObjectName(QStringLiteral("PanelPartNumber"));
    auto* row = new QHBoxLayout(PanelPartNumber);
    row->setContentsMargins(2, 0, 2, 0);
    Label3 = new QLabel(QStringLiteral("物品代码"), PanelPartNumber);
    Label3->setObjectName(QStringLiteral("Label3"));
    EdtPartNumber = new TSelectorEdit(PanelPartNumber);
    EdtPartNumber->setObjectName(QStringLiteral("EdtPartNumber"));
    EdtPartNumber->setMinimumWidth(EdtPartNumber->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 16);
    btnMoreItems = new QPushButton(QStringLiteral("..."), PanelPartNumber);
    btnMoreItems->setObjectName(QStringLiteral("btnMoreItems"));
    // In a dialog Qt lets Enter press an auto-default button. Switched off, Enter in the part
    // number edit cannot open the goods selection by accident.
    btnMoreItems->setAutoDefault(false);
    btnMoreItems->setFixedWidth(btnMoreItems->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
    // Stays hidden until FormShow finds that part numbers are not completed automatically.
    btnMoreItems->hide();
    row->addWidget(Label3);
    row->addWidget(EdtPartNumber);
    row->addWidget(btnMoreItems);
    PanelTop->AddControl(PanelPartNumber);

    // Builds one captioned information field and hands the label and edit back through references.
    // The object names are passed in because the report variables of the definition refer to the
    // controls by them.
    const auto panel = [this](const char* APanel, const char* ALabel, const char* AEdit, const char* ACaption,
                              QLabel*& ALabelOut, QLineEdit*& AEditOut) {
        auto* p = new QWidget(this);
        p->setObjectName(QLatin1String(APanel));
        auto* l = new QHBoxLayout(p);
        l->setContentsMargins(2, 0, 2, 0);
        ALabelOut = new QLabel(QString::fromUtf8(ACaption), p);
        ALabelOut->setObjectName(QLatin1String(ALabel));
        AEditOut = new QLineEdit(p);
        AEditOut->setObjectName(QLatin1String(AEdit));
        // The text is filled by ShowGoodsInfo from the goods record; typing here would have no
        // effect on the ledger.
        AEditOut->setReadOnly(true);
        AEditOut->setMinimumWidth(AEditOut->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 14);
        l->addWidget(ALabelOut);
        l->addWidget(AEditOut);
        // Hidden while empty. ArrangePanels shows the panel once its edit has a text.
        p->hide();
        PanelTop->AddControl(p);
        return p;
    };
    PanelName = panel("PanelName", "Label5", "EdtName", "名称", Label5, EdtName);
    PanelSpec = panel("PanelSpec", "Label6", "EdtSpecification", "规格", Label6, EdtSpecification);
    PanelDesc1 = panel("PanelDesc1", "Label9", "edtDescription1", "型号1", Label9, edtDescription1);
    PanelDesc2 = panel("PanelDesc2", "Label10", "edtDescription2", "型号2", Label10, edtDescription2);
    PanelDesc3 = panel("PanelDesc3", "Label11", "edtDescription3", "型号3", Label11, edtDescription3);
    PanelProducingArea = panel("PanelProducingArea", "Label12", "edtProducingArea", "产地", Label12, edtProducingArea);
    PanelUnit = panel("PanelUnit", "Label1", "EdtUnit", "单位", Label1, EdtUnit);
    PanelSupplier = panel("PanelSupplier", "Label2", "EdtSupplier", "供应商", Label2, EdtSupplier);

    // The row order is always the query's.
    for (QWidget* w : std::initializer_list<QWidget*>{sbtnasc, sbtndesc, cboFields1, btnMoreSort}) w->hide();

    N2 = new QAction(GetLangString(QStringLiteral("OpenVoucher")), this);
    N2->setObjectName(QStringLiteral("N2"));
    // Makes the action the first menu entry. In an empty menu value(0) is null and Qt appends it
    // instead.
    PopupMenuEdit->insertAction(PopupMenuEdit->actions().value(0), N2);
    connect(N2, &QAction::triggered, this, [this] { DBGrid1DblClick(); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(); });
    connect(btnMoreItems, &QPushButton::clicked, this, [this] { btnMoreItemsClick(); });
    // Without the completing selector a typed part number is taken when the edit is left.
    connect(EdtPartNumber, &QLineEdit::editingFinished, this, [this] {
        // Tested when the edit is left and not when the connection is made, because the selector
        // is created later, in FormShow. With a selector its OnValidData does this work, and a
        // second call here would search twice.
        if (!FrameWzSelector) EdtPartNumberValidData();
    });
}

void TFrmShowShpmx::FormShow() {
    TDefinedReport<TBaseDataViewForm>::FormShow();
    ArrangePanels();
    // The second test keeps a repeated show from creating another selector and attaching it to the
    // same edit.
    if (bAutoCompletePartNumber && !FrameWzSelector) {
        auto* selector = new TVoucherWzSelector(this);
        // Assigned before EdtPartNumberInit is called below, as that method finds the selector
        // through this member and does nothing while it is null.
        FrameWzSelector = selector;
        EdtPartNumber->OnPrepareLocate = [](QObject*, QString& fields, QVariant& values, std::vector<quint8>& match,
                                            std::vector<quint8>&) {
            fields = QStringLiteral("PartNumber");
            values = values.toString();
            match[0] = 0;
        };
        // The value handler runs the full chain of goods information, default place and search,
        // while the check handler first drops a part number that does not exist.
        EdtPartNumber->OnSetValue = [this](QObject*) { EdtPartNumberSetValue(); };
        EdtPartNumber->OnValidData = [this](QObject*, bool&) { EdtPartNumberValidData(); };
        EdtPartNumberInit();
        // Comes last, so the edit's handlers and the column titles are in place when the selector
        // is attached to it.
        selector->Init(EdtPartNumber);
    } else if (!bAutoCompletePartNumber) {
        // Without completion the button offers the goods selection; typed numbers are still taken
        // when the edit is left.
        btnMoreItems->show();
    }
}

void TFrmShowShpmx::EdtPartNumberInit() {
    auto* selector = qobject_cast<TVoucherWzSelector*>(FrameWzSelector);
    // LanguageChanged calls this as well, also in windows that work without completion, where
    // there is no selector to title.
    if (!selector) return;
    // Maps the selector's first seven columns to the columns of the Frmwz grid whose captions they
    // borrow. Six share their index; the title at index 6 comes from DBGrid1.Columns[18].
    const int sourceColumn[] = {0, 1, 2, 3, 4, 5, 18};
    for (int i = 0; i < 7; ++i)
        selector->Titles[static_cast<std::size_t>(i)] = ReadLangString(
            QStringLiteral("Frmwz"), QStringLiteral("DBGrid1.Columns[%1].Title.Caption").arg(sourceColumn[i]), QString());
    selector->Shown[7] = selector->Shown[8] = false;
}

void TFrmShowShpmx::LanguageChanged(QObject* Sender) {
    TDefinedReport<TBaseDataViewForm>::LanguageChanged(Sender);
    EdtPartNumberInit();
    N2->setText(GetLangString(QStringLiteral("OpenVoucher")));
}

void TFrmShowShpmx::ArrangePanels() {
    const std::pair<QWidget*, QLineEdit*> panels[] = {
        {PanelName, EdtName},         {PanelSpec, EdtSpecification}, {PanelDesc1, edtDescription1},
        {PanelDesc2, edtDescription2}, {PanelDesc3, edtDescription3}, {PanelProducingArea, edtProducingArea},
        {PanelUnit, EdtUnit},          {PanelSupplier, EdtSupplier}};
    // A panel is visible exactly when its edit has text, so goods without a second description,
    // for example, take no room for it. Call this after any change to these edits.
    for (const auto& [p, e] : panels) p->setVisible(!e->text().isEmpty());
}

// Fills the information panels from the part number in the edit. It can also empty that edit, so
// callers have to read the number again afterwards.
void TFrmShowShpmx::ShowGoodsInfo() {
    const QString part = EdtPartNumber->text().trimmed();
    QLineEdit* const edits[] = {EdtName, EdtSpecification, edtDescription1, edtDescription2,
                                edtDescription3, edtProducingArea, EdtUnit, EdtSupplier};
    RecWZ goods;
    // An empty number, a missing database module and an unknown number end alike: the edit and all
    // eight fields are cleared and their panels disappear. The order of the tests keeps a null DM
    // from being dereferenced.
    if (part.isEmpty() || !DM || !IsValidPartNumber(*DM, part, goods)) {
        EdtPartNumber->clear();
        for (QLineEdit* e : edits) e->clear();
        ArrangePanels();
        return;
    }
    // Encrypted goods read as the many-goods ledger masks them in its grid.
    bool hidden = false;
    // The extra query runs just for operators with this restriction. No row, a NULL or a 0 in
    // encrypt leaves the goods readable; any other number masks them.
    if (CurrentUser.HideEncryptGoods) {
        tarvik::mysql::TMyQuery q(DM->dmglobal);
        q.Open(QStringLiteral("select encrypt from wz where PartNumber=\"%1\"").arg(EscapeSQLStr(part)));
        hidden = q.RecordCount() > 0 && !q.Value(0, 0).IsNull() && q.Value(0, 0).AsInteger() != 0;
    }
    const QString mask = QStringLiteral("***");
    EdtName->setText(hidden ? mask : goods.Name);
    EdtSpecification->setText(hidden ? mask : goods.Specification);
    edtDescription1->setText(hidden ? mask : goods.description1);
    edtDescription2->setText(hidden ? mask : goods.description2);
    edtDescription3->setText(hidden ? mask : goods.description3);
    edtProducingArea->setText(hidden ? mask : goods.ProducingArea);
    // The unit is shown even for encrypted goods; the mask covers the name, specification,
    // descriptions and producing area.
    EdtUnit->setText(goods.sUnit);
    tarvik::mysql::TMyQuery q(DM->dmglobal);
    // Looks up the supplier's name and owner. Without a row the field is emptied. For an operator
    // limited to his own suppliers the name is masked unless the owner equals his user name,
    // ignoring case: owner "ANNA" matches user "anna".
    q.Open(QStringLiteral("select CropName,owner from gfdw where SupplierNo=\"%1\"").arg(EscapeSQLStr(goods.SupplierNO)));
    if (q.RecordCount() == 0) EdtSupplier->clear();
    else if (CurrentUser.ViewSelfSupplier &&
             q.Value(0, 1).AsString().compare(CurrentUser.UserName, Qt::CaseInsensitive) != 0)
        EdtSupplier->setText(QStringLiteral("***"));
    else
        EdtSupplier->setText(q.Value(0, 0).AsString());
    // Runs after the last text is set, since visibility is decided by the texts.
    ArrangePanels();
}

void TFrmShowShpmx::btnMoreItemsClick() {
    QString chosen = SelectPartNumber(this, false, QString());
    // The selection may return its choice with a closing comma, so "P1," becomes "P1". If nothing
    // is left, the current goods and ledger stay as they are.
    if (chosen.endsWith(QLatin1Char(','))) chosen.chop(1);
    if (chosen.isEmpty()) return;
    EdtPartNumber->setText(chosen);
    // Setting the text from code does not emit editingFinished, so the follow-up has to be called
    // directly.
    EdtPartNumberSetValue();
}

void TFrmShowShpmx::EdtPartNumberValidData() {
    // Leaving an empty edit does nothing: the previous ledger stays in the grid and no search
    // runs.
    if (EdtPartNumber->text().isEmpty()) return;
    RecWZ goods;
    // An unknown number is removed but the method goes on, so the information panels are cleared
    // and the search runs for the emptied edit.
    if (!DM || !IsValidPartNumber(*DM, EdtPartNumber->text(), goods)) EdtPartNumber->clear();
    EdtPartNumberSetValue();
}

void TFrmShowShpmx::EdtPartNumberSetValue() {
    // Goes first because it may clear the edit; the place lookup below must not run for a number
    // that was just rejected.
    ShowGoodsInfo();
    QString warehouse, position;
    // If no place is found for the goods, both strings are emptied. The boxes are then set to no
    // place, which drops the one belonging to the previous goods.
    if (DM && !EdtPartNumber->text().isEmpty() &&
        !MatchWarehousePosition(*DM, EdtPartNumber->text().trimmed(), warehouse, position)) {
        warehouse.clear();
        position.clear();
    }
    if (TFrameWarehouseFilter* frame = Engine().FrameWarehouseFilter1) {
        frame->cboKF->SetKeyText(warehouse);
        // Called between the two boxes so that the frame has dealt with the new warehouse before a
        // position within it is set.
        frame->cboKFChange(nullptr);
        frame->cboHw->SetKeyText(position);
    }
    DoSearch();
}

// Joins the branches of Branches into one derived table. Goods, place and date conditions are
// written into each branch and not around the union, because the place and date columns have
// different names in the source tables.
QString TFrmShowShpmx::LedgerSQL() {
    ArrangePanels();
    // The dates are already part of each branch, and the outer query has no KeepingAccountDate
    // column a condition could use.
    Conditions[Engine().Definition().DateSlot].clear();
    // Posting time comes first, then document date and line number, so the balance columns can be
    // read downwards as a sequence. The sort controls are hidden in the constructor for the same
    // reason.
    OrderStr = QStringLiteral("ORDER BY ServerTimeOfKA,HappenTime,NO");
    // Begins with the equals sign because it is appended to table.PartNumber; for part P1 the
    // condition ends in ="P1".
    const QString goods = QStringLiteral("=\"") + EscapeSQLStr(EdtPartNumber->text()) + QStringLiteral("\"");
    const QString dates = QStringLiteral(" and ") +
                          FrameDateTimeSearch1->GetDateBetween({QString(), QStringLiteral("KeepingAccountDate")}) +
                          QStringLiteral(" ");
    TFrameWarehouseFilter* frame = Engine().FrameWarehouseFilter1;
    const QString warehouse = frame ? tfrm_show_shpmx::Chosen(frame->cboKF) : QString();
    const QString position = frame ? tfrm_show_shpmx::Chosen(frame->cboHw) : QString();
    QString sql = QStringLiteral("select * from (");
    bool first = true;
    for (const tfrm_show_shpmx::TBranch& b : tfrm_show_shpmx::Branches()) {
        QString place;
        // A position is considered just together with a warehouse. With no warehouse chosen, an
        // operator without full rights is limited to the readable list; with full rights or
        // without a frame no place condition is added.
        if (!warehouse.isEmpty()) {
            // Column and value go in through one arg call, which fills both places in a single
            // pass. With chained calls a "%1" inside a code could be taken for a placeholder.
            place = QStringLiteral(" and %1=\"%2\"").arg(b.Warehouse, EscapeSQLStr(warehouse));
            if (!position.isEmpty()) place += QStringLiteral(" and %1=\"%2\"").arg(b.Position, EscapeSQLStr(position));
        } else if (frame && !frame->HasAllWarehouseRights()) {
            place = QStringLiteral(" and %1 in (%2) ").arg(b.Warehouse, frame->GetReadableWarehouseList());
        }
        const QString table = b.Opening ? QStringLiteral("qckc") : b.Warehouse.section(QLatin1Char('.'), 0, 0);
        // A copy for this branch, as the replacement for the opening stock must not carry over to
        // the branches that follow.
        QString date = dates;
        if (b.Opening)
            date.replace(QRegularExpression(QStringLiteral("KeepingAccountDate"), QRegularExpression::CaseInsensitiveOption),
                         QStringLiteral("`DateTime`"));
        // The first SELECT names the columns of the whole union, so HappenTime is set here even
        // though the source column differs. UNION ALL keeps movements whose values are all equal;
        // a plain UNION would merge them and falsify the totals.
        sql += first ? QStringLiteral("SELECT `DateTime` as HappenTime,ServerTimeOfKA,")
                     : QStringLiteral(" UNION ALL SELECT KeepingAccountDate as HappenTime,ServerTimeOfKA,");
        // For sales and part P1 the branch ends in "where xsd.VoucherNO=xsdhz.VoucherNO", then the
        // place condition if there is one, then and xsd.PartNumber="P1", then the date condition.
        sql += b.Select + b.From + place + QStringLiteral(" and ") + table + QStringLiteral(".PartNumber") + goods + date;
        first = false;
    }
    // MySQL requires an alias for a derived table. The closing 1=1 lets further conditions be
    // added with a leading "and".
    return sql + QStringLiteral(") as vshpmx where 1=1");
}

void TFrmShowShpmx::DBGrid1DblClick() { OpenLedgerDocument(*this); }
