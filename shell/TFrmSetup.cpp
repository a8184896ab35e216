/*
 * Shows and saves two groups of options: those of this workstation, kept in an ini file, and those
 * of the account set, written through the data module. The constructor builds five tab pages;
 * FormShow then copies the option globals into the controls and locks the account set's part for
 * everybody but an administrator. OK writes the local part for any user and the account set's part
 * for an administrator, reads the local settings again and applies the window caption. The
 * switches are driven by one table whose row order also links the boxes to their globals.
 */
#include "shell/TFrmSetup.h"

#include "datamodule/DM.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/controls/TLabeledEdit.h"
#include "foundation/controls/TRadioGroup.h"
#include "platform/ini/TMemIniFile.h"
#include "shell/DialogFit.h"
#include "datamodule/IsAdministrator.h"
#include "shell/TFrmMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <climits>
#include <functional>

namespace {

// A switch of this workstation: its box, the key of section "switch" and the value in force.
struct TSwitchDesc {
    const char* Name;
    const char* Caption;
    // Changing a key cuts the switch off from the value already stored under the old one.
    const char* Key;
    // Points at the global itself, so FormShow reads what it holds at that moment and not a copy
    // from when the table was built.
    bool* Value;
};

// One row here is enough for a new switch: its box is created, loaded and saved by loops over this
// table. SwitchBoxes is filled in the same order, and FormShow and SaveLocal pair the two by
// index, so the table must stay unchanged while the dialog lives. The order is also that of the
// boxes on the page.
const std::vector<TSwitchDesc>& Switches() {
    static const std::vector<TSwitchDesc> switches = {
        {"chkAutoNewVoucher", "进入单据编制时自动开始新单", "bAutoNewVoucher", &bAutoNewVoucher},
        {"CheckBoxCopyVoucherTitle", "新单时自动复制上一张单据的头", "bCopyVoucherTitle", &bCopyVoucherTitle},
        {"CheckBoxMultVoucher", "允许一单处理多库房货位的物品", "bmultwpinvoucher", &bmultwpinvoucher},
        {"CheckBoxMultBatch", "允许一张入库单入多个批次的物品", "bmultbatch", &bmultbatch},
        {"CheckBoxDRAt", "使用反向折扣", "bdrat", &bdrat},
        {"CheckBoxAutoMatchWhse", "多库房货位单据上录入物品后自动匹配库房货位。", "bAutoMatchWhse", &bAutoMatchWhse},
        {"CheckBoxAutoShowHideByItem", "单据上自动显示/隐藏物品属性列。", "bAutoShowHideByItem", &bAutoShowHideByItem},
        {"CheckBoxShowUpdVoucherStylePanel", "在单据中显示快速切换面板（用于切换多库房货位、多批次、多税率）。",
         "bShowUpdVoucherStylePanel", &bShowUpdVoucherStylePanel},
        {"CheckBoxBarCode", "使用条码扫描输入(使用时请将光标停靠于物资代码框中然后扫描)", "bbarcode", &bbarcode},
        {"chkqtyCRLF", "数量单元格回车后自动换行。", "bqtyCRLF", &bqtyCRLF},
        {"CheckBoxReminderKATime", "如果记帐时间早于制单时间，请提示我。 ", "bReminderKATime", &bReminderKATime},
        {"chkAutoRemindUpdate", "有升级版本时，请通知我。", "bAutoRemindUpdate", &bAutoRemindUpdate},
        {"chkAskExit", "退出系统时警告我", "bAskExit", &bAskExit},
        {"CheckBoxAutoCompletePartNumber", "物品自动完成", "bAutoCompletePartNumber", &bAutoCompletePartNumber},
    };
    return switches;
}

// Captions are UTF-8 because of their Chinese text, while object names are plain ASCII and are
// taken as Latin-1.
QCheckBox* CheckBox(QWidget* parent, const char* name, const char* caption) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

QLabel* Label(QWidget* parent, const QString& name, const char* caption) {
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setObjectName(name);
    return label;
}

QLabel* Paragraph(QWidget* parent, const char* name, const char* caption) {
    QLabel* label = Label(parent, QLatin1String(name), caption);
    label->setWordWrap(true);
    return label;
}

// The range starts at 0, so negative input is impossible. A value outside the range that is set by
// code is drawn to the nearest limit.
QSpinBox* NumberEdit(QWidget* parent, const char* name, int maximum) {
    auto* edit = new QSpinBox(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setRange(0, maximum);
    return edit;
}

// Appends the page, so the order of the calls in the constructor is the order of the tabs.
QWidget* Page(QTabWidget* pages, const char* name, const char* caption) {
    auto* page = new QWidget(pages);
    page->setObjectName(QLatin1String(name));
    pages->addTab(page, QString::fromUtf8(caption));
    return page;
}

} // namespace

TFrmSetup::TFrmSetup(QWidget* parent) : TBaseModalInputForm(parent) {
    setWindowTitle(QStringLiteral("系统设置"));
    auto* client = new QVBoxLayout(PanelClient);
    client->setContentsMargins(0, 0, 0, 0);
    PageControl1 = new QTabWidget(PanelClient);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The pages come before the connections below, which need rb_ItemsSuppliers11 from the
    // supplier page. Adding the tabs therefore does not yet call UpdateSameVendor either.
    CreateGeneralPage();
    CreateBOMPage();
    CreateDiscountPage();
    CreateSupplierPage();
    CreatePointsPage();
    client->addWidget(PageControl1, 1);
    client->addWidget(Label(PanelClient, QStringLiteral("lbNote"), "注：*为所有用户的配置，只能管理员用户操作"));
    btnHelp->hide();

    // The button must save before the dialog closes, so its direct link to accept() is replaced by
    // BitBtn1Click, which accepts as its last step.
    disconnect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmSetup::BitBtn1Click);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TFrmSetup::UpdateSameVendor);
    connect(rb_ItemsSuppliers11, &QRadioButton::toggled, this, &TFrmSetup::UpdateSameVendor);
    FitDialogToLayout(this);
    FormCreate();
    FitDialogToLayout(this);
}

// Number of decimals, 0 to 10. The 2 is a starting value that FormShow replaces with the loaded
// one.
QSpinBox* TFrmSetup::DecimalEdit(QWidget* AParent, const char* AName) {
    QSpinBox* edit = NumberEdit(AParent, AName, 10);
    edit->setValue(2);
    return edit;
}

// Two columns with different destinations: the left one goes to the ini file through SaveLocal,
// the right one to the account set through SaveSystem. Captions on the right start with an
// asterisk, which the note below the tabs explains.
QWidget* TFrmSetup::CreateGeneralPage() {
    QWidget* page = Page(PageControl1, "TabSheet1", "常规");
    auto* columns = new QHBoxLayout(page);

    // This workstation.
    auto* local = new QVBoxLayout;
    lbedtWindowCaption = new TLabeledEdit(page);
    lbedtWindowCaption->setObjectName(QStringLiteral("lbedtWindowCaption"));
    lbedtWindowCaption->SetEditLabelCaption(QStringLiteral("窗口标题："));
    auto* caption = new QHBoxLayout;
    // The edit's label is a widget of its own and has to be placed in the layout separately.
    caption->addWidget(lbedtWindowCaption->EditLabel());
    caption->addWidget(lbedtWindowCaption, 1);
    local->addLayout(caption);
    for (const TSwitchDesc& s : Switches()) {
        // Appended in table order, which the index loops in FormShow and SaveLocal rely on.
        SwitchBoxes.push_back(CheckBox(page, s.Name, s.Caption));
        local->addWidget(SwitchBoxes.back());
    }
    // The loop keeps no pointer by name, so this box is found by its object name. It is the same
    // box that SwitchBoxes holds, and renaming its row in the table would leave this pointer null.
    chkAskExit = page->findChild<QCheckBox*>(QStringLiteral("chkAskExit"));
    auto* lock = new QHBoxLayout;
    edtLockWait = NumberEdit(page, "edtLockWait", 9999);
    lock->addWidget(Label(page, QStringLiteral("lbLockWait1"), "等待"));
    lock->addWidget(edtLockWait);
    lock->addWidget(Label(page, QStringLiteral("lbLockWait2"), "分钟后锁定系统（0为不锁定）"));
    lock->addStretch(1);
    local->addLayout(lock);
    local->addStretch(1);
    columns->addLayout(local);

    // The account set.
    auto* system = new QVBoxLayout;
    CheckBoxChangePrice = CheckBox(page, "CheckBoxChangePrice", "*如果计价方式不是计划价，则用最新的价格更新物资信息中的单价");
    CheckBoxAutoCusPrice = CheckBox(page, "CheckBoxAutoCusPrice", "*自动记忆客户售价");
    CheckBoxReprint = CheckBox(page, "CheckBoxReprint", "*重复打印单据时，请提示我。");
    CheckBoxCopyLastTaxRate = CheckBox(page, "CheckBoxCopyLastTaxRate", "*如果当前物品未设置税率则自动复制上一行的税率");
    CheckBoxNoZeroQty = CheckBox(page, "CheckBoxNoZeroQty", "*单据上数量不允许填0");
    for (QCheckBox* box : {CheckBoxChangePrice, CheckBoxAutoCusPrice, CheckBoxReprint, CheckBoxCopyLastTaxRate,
                           CheckBoxNoZeroQty})
        system->addWidget(box);
    auto* decimals = new QGridLayout;
    // Edit refers to the member pointer itself, so assigning to e.Edit in the loop sets the form's
    // member, although the array is const. The loop must therefore run before anything uses these
    // eight members.
    const struct {
        QSpinBox*& Edit;
        const char* Name;
        const char* Caption;
    } edits[] = {
        {edtFormatPriceFloat, "edtFormatPriceFloat", "*单价小数位数"},
        {edtFormatQtyFloat, "edtFormatQtyFloat", "*数量小数位数"},
        {edtFormatAmountFloat, "edtFormatAmountFloat", "*金额小数位数"},
        {edtFormatQTYDESCFloat, "edtFormatQTYDESCFloat", "*数量描述小数位数"},
        {edtFormatExchangeRateFloat, "edtFormatExchangeRateFloat", "*汇率小数位数"},
        {edtFormatSizeFloat, "edtFormatSizeFloat", "*体积小数位数"},
        {edtFormatWeightFloat, "edtFormatWeightFloat", "*重量小数位数"},
        {edtFormatDRFloat, "edtFormatDRFloat", "*折扣率小数位数"},
    };
    int row = 0;
    for (const auto& e : edits) {
        e.Edit = DecimalEdit(page, e.Name);
        // The label's name is the edit's with "edt" exchanged for "lb": "edtFormatQtyFloat" loses
        // three characters and becomes "lbFormatQtyFloat".
        const QString label = QStringLiteral("lb") + QString::fromLatin1(e.Name).mid(3);
        // Two pairs of label and edit share a grid row. The sixth entry, with row = 5, lands in
        // grid row 2 with its label in column 2 and its edit in column 3.
        decimals->addWidget(Label(page, label, e.Caption), row / 2, (row % 2) * 2);
        decimals->addWidget(e.Edit, row / 2, (row % 2) * 2 + 1);
        ++row;
    }
    decimals->setColumnStretch(1, 1);
    decimals->setColumnStretch(3, 1);
    system->addLayout(decimals);
    auto* qoh = new QHBoxLayout;
    cboQOH = new QComboBox(page);
    cboQOH->setObjectName(QStringLiteral("cboQOH"));
    // The position is what gets stored as ShowQOH: 0 hides the quantity, 1 takes it from the stock
    // ledger, 2 from the real-time stock. Reordering the entries would change the meaning of
    // values already saved.
    cboQOH->addItems({QStringLiteral("不显示"), QStringLiteral("按库存明细账显示"), QStringLiteral("按实时库存显示")});
    qoh->addWidget(Label(page, QStringLiteral("lbQOH"), "*单据上的结存数量"));
    qoh->addWidget(cboQOH, 1);
    system->addLayout(qoh);
    system->addStretch(1);
    columns->addLayout(system);
    return page;
}

QWidget* TFrmSetup::CreateBOMPage() {
    QWidget* page = Page(PageControl1, "TabSheet2", "*物料需购规则(BOM拆分)");
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Paragraph(page, "lbBOMRule",
                                "在采购订货单中可以根据销售订货的成品应用物料清单(BOM)规则进行物料需购分解，"
                                "需采购数量有以下几种计算方法可供选择："));
    // The index of the chosen line is stored as ProductPurQty, 0 to 3, so new choices belong at
    // the end.
    rbProductNeed = new TRadioGroup(page);
    rbProductNeed->setObjectName(QStringLiteral("rbProductNeed"));
    rbProductNeed->setTitle(QStringLiteral("需要的成品数量="));
    rbProductNeed->SetItems({QStringLiteral("未发货的销售订货数量"), QStringLiteral("未发货的销售订货数量 - 成品库存数量"),
                             QStringLiteral("未发货的销售订货数量 - 成品库存数量 + 成品最低库存(下限)"),
                             QStringLiteral("拟生产数量")});
    // Stored by index as well, as BOMPurQty from 0 to 2.
    rbPartNeed = new TRadioGroup(page);
    rbPartNeed->setObjectName(QStringLiteral("rbPartNeed"));
    rbPartNeed->setTitle(QStringLiteral("依据BOM所需要的配件数量="));
    rbPartNeed->SetItems({QStringLiteral("需要的成品数量 * BOM中各配件需用数量"),
                          QStringLiteral("需要的成品数量 * BOM中各配件需用数量 - 配件库存量 "),
                          QStringLiteral("需要的成品数量 * BOM中各配件需用数量 - 配件库存量 + 配件最低库存(下限)")});
    layout->addWidget(rbProductNeed);
    layout->addWidget(rbPartNeed);
    layout->addStretch(1);
    return page;
}

QWidget* TFrmSetup::CreateDiscountPage() {
    QWidget* page = Page(PageControl1, "TabSheet3", "*折扣计算");
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Paragraph(page, "lbDiscount", "单据上既有折扣率也有折扣额, 当数量、价格或税率发生变化时："));
    rbDR = new QRadioButton(QStringLiteral("按折扣率重新计算折扣额"), page);
    rbDR->setObjectName(QStringLiteral("rbDR"));
    rbDA = new QRadioButton(QStringLiteral("按折扣额重新计算折扣率"), page);
    rbDA->setObjectName(QStringLiteral("rbDA"));
    // A choice to start from: FormShow changes the pair for the stored values 0 and 1 and leaves
    // it alone for others. Both buttons have the page as parent, which makes them exclude each
    // other.
    rbDR->setChecked(true);
    layout->addWidget(rbDR);
    layout->addWidget(rbDA);
    layout->addWidget(
        Paragraph(page, "lbDiscountNote", "注：金额变化重新计算时折扣额不变重新计算折扣率，即：差额摊到价格中。"));
    layout->addStretch(1);
    return page;
}

QWidget* TFrmSetup::CreateSupplierPage() {
    QWidget* page = Page(PageControl1, "TabSheet4", "*物品与供应商的对应关系设置");
    auto* layout = new QVBoxLayout(page);
    rb_ItemsSuppliers11 = new QRadioButton(QStringLiteral("一个物品对应一个供应商。"), page);
    rb_ItemsSuppliers11->setObjectName(QStringLiteral("rb_ItemsSuppliers11"));
    rb_ItemsSuppliers1n = new QRadioButton(QStringLiteral("一个物品对应多个供应商"), page);
    rb_ItemsSuppliers1n->setObjectName(QStringLiteral("rb_ItemsSuppliers1n"));
    rb_ItemsSuppliers11->setChecked(true);
    CheckBoxSameVendor = CheckBox(page, "CheckBoxSameVendor",
                                  "强制校验单据上选择的供应商与单据中每行明细物品的供应商是否一致。");
    layout->addWidget(rb_ItemsSuppliers11);
    layout->addWidget(Paragraph(page, "lbItemsSuppliers11a", "物品信息中记录该物品的供应商，每个物品只有一个供应商。"));
    layout->addWidget(Paragraph(page, "lbItemsSuppliers11b", "采购单据可以校验明细物品的供应商与单据的供应商是否一致："));
    // The indent shows that the check belongs to the first choice; UpdateSameVendor enables it
    // together with that choice.
    auto* indent = new QHBoxLayout;
    indent->addSpacing(24);
    indent->addWidget(CheckBoxSameVendor, 1);
    layout->addLayout(indent);
    layout->addWidget(rb_ItemsSuppliers1n);
    layout->addWidget(Paragraph(page, "lbItemsSuppliers1na", "一个物品可以由多个供应商供应，物品与供应商的对应关系在供应商的物品清单中记录。"));
    layout->addWidget(Paragraph(page, "lbItemsSuppliers1nb", "采购单据不校验明细物品的供应商。"));
    layout->addStretch(1);
    return page;
}

QWidget* TFrmSetup::CreatePointsPage() {
    QWidget* page = Page(PageControl1, "TabSheet5", "*会员积分规则");
    auto* layout = new QVBoxLayout(page);
    // Builds one rule: a box with two numbers side by side. The edits are passed as references to
    // the member pointers, so the call itself fills the form's members. Label names are derived as
    // on the general page, "edtUseMoney" giving "lbUseMoney".
    const auto group = [page, layout](const char* name, const char* caption, QSpinBox*& first, const char* firstName,
                                      const char* firstCaption, QSpinBox*& second, const char* secondName,
                                      const char* secondCaption) {
        auto* box = new QGroupBox(QString::fromUtf8(caption), page);
        box->setObjectName(QLatin1String(name));
        auto* grid = new QGridLayout(box);
        first = NumberEdit(box, firstName, INT_MAX);
        second = NumberEdit(box, secondName, INT_MAX);
        grid->addWidget(Label(box, QStringLiteral("lb") + QString::fromLatin1(firstName).mid(3), firstCaption), 0, 0);
        grid->addWidget(first, 0, 1);
        grid->addWidget(Label(box, QStringLiteral("lb") + QString::fromLatin1(secondName).mid(3), secondCaption), 0, 2);
        grid->addWidget(second, 0, 3);
        grid->setColumnStretch(1, 1);
        grid->setColumnStretch(3, 1);
        layout->addWidget(box);
    };
    // A rule is a pair of numbers that belong together: the amount to spend and the points it
    // yields, then the points to use and the value of goods they buy.
    group("gbGetPoints", "积分产生规则", edtUseMoney, "edtUseMoney", "消费金额(元)", edtGetPoints, "edtGetPoints",
          "产生积分");
    group("gbUsePoints", "积分兑换规则", edtUsePoints, "edtUsePoints", "使用积分", edtGetGoods, "edtGetGoods",
          "兑换商品(元)");
    layout->addStretch(1);
    return page;
}

// The controls that FormShow locks for everybody but an administrator. A new option of the account
// set needs an entry here, a line in FormShow to load it and a key in SaveSystem; without the
// entry here other users could edit a value that is not saved for them.
std::vector<QWidget*> TFrmSetup::SystemControls() const {
    return {CheckBoxChangePrice, CheckBoxAutoCusPrice, CheckBoxReprint, CheckBoxCopyLastTaxRate, CheckBoxNoZeroQty,
            edtFormatPriceFloat, edtFormatQtyFloat, edtFormatAmountFloat, edtFormatQTYDESCFloat,
            edtFormatExchangeRateFloat, edtFormatSizeFloat, edtFormatWeightFloat, edtFormatDRFloat, cboQOH,
            rbProductNeed, rbPartNeed, rbDR, rbDA, rb_ItemsSuppliers11, rb_ItemsSuppliers1n, CheckBoxSameVendor,
            edtUseMoney, edtGetPoints, edtUsePoints, edtGetGoods};
}

void TFrmSetup::FormShow() {
    TBaseModalInputForm::FormShow();
    // Comes before the controls are filled, because the caption, the switches and the lock time
    // are read from globals that it loads.
    LoadLocalSettings();
    PageControl1->setCurrentIndex(0);
    lbedtWindowCaption->setText(windowcaption);
    // Box i belongs to row i of the table.
    for (std::size_t i = 0; i < Switches().size(); ++i) SwitchBoxes[i]->setChecked(*Switches()[i].Value);
    edtLockWait->setValue(LockWaitMinutes);
    // The account set's options as loaded at sign-in.
    CheckBoxChangePrice->setChecked(bchangeprice);
    CheckBoxAutoCusPrice->setChecked(bAutoCusPrice);
    CheckBoxReprint->setChecked(bReprint);
    CheckBoxCopyLastTaxRate->setChecked(bCopyLastTaxRate);
    CheckBoxNoZeroQty->setChecked(bNoZeroQty);
    CheckBoxSameVendor->setChecked(bsamevendor);
    edtFormatPriceFloat->setValue(FormatPriceFloat);
    edtFormatQtyFloat->setValue(FormatQtyFloat);
    edtFormatAmountFloat->setValue(FormatAmountFloat);
    edtFormatQTYDESCFloat->setValue(FormatQTYDESCFloat);
    edtFormatExchangeRateFloat->setValue(FormatExchangeRateFloat);
    edtFormatSizeFloat->setValue(FormatSizeFloat);
    edtFormatWeightFloat->setValue(FormatWeightFloat);
    edtFormatDRFloat->setValue(FormatDRFloat);
    // Positions 0 to 2 exist. Another stored value, 3 for example, shows an empty box instead of a
    // wrong choice.
    cboQOH->setCurrentIndex(ShowQOH >= 0 && ShowQOH < cboQOH->count() ? ShowQOH : -1);
    rbProductNeed->SetItemIndex(ProductPurQty);
    rbPartNeed->SetItemIndex(BOMPurQty);
    if (CalcDiscountBy == 0) rbDR->setChecked(true);
    else if (CalcDiscountBy == 1) rbDA->setChecked(true);
    // Just 0 means one supplier per item; other values are read as several.
    if (itemssuppliers == 0) rb_ItemsSuppliers11->setChecked(true);
    else rb_ItemsSuppliers1n->setChecked(true);
    edtUseMoney->setValue(UseMoney);
    edtGetPoints->setValue(GetPoints);
    edtUsePoints->setValue(UsePoints);
    edtGetGoods->setValue(GetGoods);
    const bool admin = CurrentUserIsAdministrator();
    // This also enables the supplier check for an administrator whatever the choice above it says,
    // so UpdateSameVendor has to follow and correct it.
    for (QWidget* w : SystemControls()) w->setEnabled(admin);
    UpdateSameVendor();
}

// The check makes sense with one supplier per item. Switching to several disables the box but
// keeps its tick, so switching back brings the earlier state again, and SaveSystem writes the tick
// as it stands. Runs after loading, on a change of the choice and on a change of tab.
void TFrmSetup::UpdateSameVendor() {
    CheckBoxSameVendor->setEnabled(CurrentUserIsAdministrator() && rb_ItemsSuppliers11->isChecked());
}

// Writes the workstation's part, for any user. The values are first set in memory and reach the
// disk with UpdateFile.
void TFrmSetup::SaveLocal() {
    TMemIniFile ini(StockIniFileName());
    ini.WriteString(QStringLiteral("style"), QStringLiteral("windowcaption"), lbedtWindowCaption->text());
    for (std::size_t i = 0; i < Switches().size(); ++i)
        ini.WriteBool(QStringLiteral("switch"), QLatin1String(Switches()[i].Key), SwitchBoxes[i]->isChecked());
    // The lock time shares the section "switch" with the boxes though it is a number; 0 turns the
    // lock off.
    ini.WriteInteger(QStringLiteral("switch"), QStringLiteral("LockWaitMinutes"), edtLockWait->value());
    // When the ini object reports no change the file is left alone.
    if (!ini.Modified()) return;
    // stock.ini holds the enciphered database password: only its owner may read it.
    ini.SetOwnerOnly(true);
    ini.UpdateFile();
}

// Writes the account set's part and needs a live data module. The caller checks for the
// administrator; there is no test in here. The key names are those under which the options are
// stored, so they must not be altered with the control names.
void TFrmSetup::SaveSystem() {
    // Values are passed as integers, so a tick becomes 1 and an empty box 0.
    const auto flag = [](const QCheckBox* box) { return box->isChecked() ? 1 : 0; };
    const std::vector<std::pair<const char*, int>> values = {
        {"CalcDiscountBy", rbDA->isChecked() ? 1 : 0},
        {"bReprint", flag(CheckBoxReprint)},
        {"bNoZeroQty", flag(CheckBoxNoZeroQty)},
        {"bchangeprice", flag(CheckBoxChangePrice)},
        {"itemssuppliers", rb_ItemsSuppliers1n->isChecked() ? 1 : 0},
        {"bsamevendor", flag(CheckBoxSameVendor)},
        {"bAutoCusPrice", flag(CheckBoxAutoCusPrice)},
        {"ProductPurQty", rbProductNeed->ItemIndex()},
        {"BOMPurQty", rbPartNeed->ItemIndex()},
        {"FormatPriceFloat", edtFormatPriceFloat->value()},
        {"FormatQtyFloat", edtFormatQtyFloat->value()},
        {"FormatQTYDESCFloat", edtFormatQTYDESCFloat->value()},
        {"FormatAmountFloat", edtFormatAmountFloat->value()},
        {"FormatExchangeRateFloat", edtFormatExchangeRateFloat->value()},
        {"FormatSizeFloat", edtFormatSizeFloat->value()},
        {"FormatWeightFloat", edtFormatWeightFloat->value()},
        {"FormatDRFloat", edtFormatDRFloat->value()},
        {"UseMoney", edtUseMoney->value()},
        {"GetPoints", edtGetPoints->value()},
        {"UsePoints", edtUsePoints->value()},
        {"GetGoods", edtGetGoods->value()},
        {"bCopyLastTaxRate", flag(CheckBoxCopyLastTaxRate)},
        {"ShowQOH", cboQOH->currentIndex()},
    };
    // Each key in a statement of its own: a failure is shown and the others are still written.
    for (const auto& [key, value] : values) DM->SaveSettings(QLatin1String(key), value);
}

// The order counts: save, read the local settings back, apply the caption, close. Users without
// administrator rights still save their workstation's part.
void TFrmSetup::BitBtn1Click() {
    SaveLocal();
    // Only the Administrator changes the account set's options.
    if (CurrentUserIsAdministrator()) SaveSystem();
    // Reads back what SaveLocal has just written, so the switches and the caption take effect
    // without a restart. Called earlier it would bring the old values.
    LoadLocalSettings();
    // An empty caption leaves the present window title and application name as they are; they are
    // not reset in this session.
    if (!windowcaption.isEmpty()) {
        if (FrmMain) FrmMain->setWindowTitle(windowcaption);
        QApplication::setApplicationName(windowcaption);
    }
    accept();
}
