/*
 * Shows one goods row in a tabbed dialog, checks the entries on OK and writes them back to the
 * row. EditGoodsRow runs the course: Bind fills the controls, exec shows them, CheckOK keeps the
 * dialog open while an entry is refused, and WriteBack changes the row after acceptance. Two
 * tables made in the constructor drive this: FBound ties controls to columns, FNumberEdits ties
 * number edits to their rules. Values hidden by the user's rights sit in FMaskedValues, which the
 * price arithmetic uses in place of the edit text. SaveSteps gives the ordered writes of the
 * dependent records, which call back into the dialog.
 */
#include "masterdata/TFrmWzInput.h"
#include "masterdata/ColumnLimits.h"

#include "datamodule/DM.h"
#include "datamodule/DMCategory.h"
#include "datamodule/DMStockFigures.h"
#include "datamodule/DMTitles.h"
#include "datamodule/DMValidators.h"
#include "datamodule/IsAdministrator.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/FloatText.h"
#include "foundation/common/FormatFloatN.h"
#include "foundation/common/LangFormat.h"
#include "foundation/common/Rounding.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/common/ProfitRate.h"
#include "foundation/common/SqlText.h"
#include "foundation/controls/TRadioGroup.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/forms/ShowBalloonTip.h"
#include "foundation/language/Language.h"
#include "foundation/lists/TFrameAttachs.h"
#include "masterdata/GoodsRoutines.h"
#include "masterdata/SelectorMembers.h"
#include "masterdata/TFrmAutoCodeNumber.h"
#include "masterdata/TFrmwz.h"
#include "masterdata/TGoodsCompanionPage.h"
#include "foundation/controls/TImpStringgrid.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/ini/TMemIniFile.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using tarvik::data::TDataSet;
using tarvik::data::TDataSetState;
using tarvik::data::TField;
using tarvik::ui::MessageBox;
using tarvik::ui::TMsgCaption;
using tarvik::ui::TMsgIcon;

namespace {

const QString kSection = QStringLiteral("FrmWzInput");

// Returns the pointer it was given with its own type kept, so a widget can be created, named and
// assigned in one expression.
template <typename T>
T* Named(T* AWidget, const char* AName) {
    AWidget->setObjectName(QLatin1String(AName));
    return AWidget;
}

QComboBox* NewCombo(QWidget* parent, const char* AName) {
    auto* c = Named(new QComboBox(parent), AName);
    c->setEditable(true);
    // Qt would otherwise add typed text to the list by itself; the constructor connects a handler
    // that adds it trimmed and without duplicates.
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

// A label named "<control>Label" beside the control in the next cell pair of the grid.
void AddRow(QGridLayout* AGrid, int ARow, int ACol, const QString& ACaption, QWidget* AControl, QWidget* AExtra = nullptr) {
    auto* label = new QLabel(ACaption, AControl->parentWidget());
    // The label's name is built from the control's, so a control has to be named before it is
    // passed here.
    label->setObjectName(AControl->objectName() + QStringLiteral("Label"));
    label->setBuddy(AControl);
    // A logical column takes two grid columns: ACol 0 uses cells 0 and 1, ACol 1 puts its label in
    // cell 2 and its control in cell 3.
    AGrid->addWidget(label, ARow, ACol * 2);
    if (AExtra) {
        auto* box = new QHBoxLayout;
        box->setContentsMargins(0, 0, 0, 0);
        // The control takes the spare width and the extra widget keeps its own size; both share
        // the one cell, so the grid stays four columns wide.
        box->addWidget(AControl, 1);
        box->addWidget(AExtra);
        AGrid->addLayout(box, ARow, ACol * 2 + 1);
    } else {
        AGrid->addWidget(AControl, ARow, ACol * 2 + 1);
    }
}

// The number of a number edit as the grids read theirs; 0 for blank (OK refuses text that is
// no number before anything is read for storing).
double NumberIn(const QString& AText) { return StringToFloatDefSkipping(AText, 0); }

// Prints six decimals and strips the trailing zeros together with a point left bare: 12.5 becomes
// "12.500000" and then "12.5". The zeros of 100 survive, because in "100.000000" the match begins
// at the point.
QString FloatToEdit(double AValue) {
    if (AValue == 0) return QStringLiteral("0");
    return QString::number(AValue, 'f', 6).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

} // namespace

// The order matters: the controls must exist before FBound and FNumberEdits are filled with their
// pointers, and those tables must be filled before the loop that connects the number edits. Values
// of a row come later, through Bind.
TFrmWzInput::TFrmWzInput(QWidget* parent) : TBaseModalInputForm(parent) {
    setObjectName(QStringLiteral("FrmWzInput"));
    setWindowTitle(QStringLiteral("物品信息"));

    PageControl1 = Named(new QTabWidget(PanelClient), "PageControl1");
    PanelClient->setLayout(new QVBoxLayout);
    PanelClient->layout()->setContentsMargins(0, 0, 0, 0);
    PanelClient->layout()->addWidget(PageControl1);

    // --- common page
    TabSheetCommon = Named(new QWidget, "TabSheetCommon");
    PageControl1->addTab(TabSheetCommon, QStringLiteral("基本信息"));
    auto* grid = new QGridLayout(TabSheetCommon);
    QWidget* p = TabSheetCommon;
    DBEdit1 = Named(new QLineEdit(p), "DBEdit1");
    btnMoreAutoPartNumber = Named(new QToolButton(p), "btnMoreAutoPartNumber");
    btnMoreAutoPartNumber->setText(QStringLiteral("..."));
    cboName = NewCombo(p, "cboName");
    cboSpecification = NewCombo(p, "cboSpecification");
    cboDescription1 = NewCombo(p, "cboDescription1");
    cboDescription2 = NewCombo(p, "cboDescription2");
    cboDescription3 = NewCombo(p, "cboDescription3");
    cboProducingArea = NewCombo(p, "cboProducingArea");
    edtUnit = Named(new TSelectorEdit(p), "edtUnit");
    edtGfdw = Named(new TSelectorEdit(p), "edtGfdw");
    edtDept = Named(new TSelectorEdit(p), "edtDept");
    edtTaxRate = Named(new TSelectorEdit(p), "edtTaxRate");
    DBEdit13 = Named(new QLineEdit(p), "DBEdit13");
    DBEdit5 = Named(new QLineEdit(p), "DBEdit5");
    DBEdit4 = Named(new QLineEdit(p), "DBEdit4");
    dbedtProfitRate = Named(new QLineEdit(p), "dbedtProfitRate");
    dbedtFCPrice = Named(new QLineEdit(p), "dbedtFCPrice");
    dbedtProcessingPrice = Named(new QLineEdit(p), "dbedtProcessingPrice");
    DBEdit6 = Named(new QLineEdit(p), "DBEdit6");
    DBEdit7 = Named(new QLineEdit(p), "DBEdit7");
    DBEdit2 = Named(new QLineEdit(p), "DBEdit2");
    dbeScrapRate = Named(new QLineEdit(p), "dbeScrapRate");
    cboPickMode = Named(new QComboBox(p), "cboPickMode");
    DBEdit11 = Named(new QLineEdit(p), "DBEdit11");
    dbedtRoyaltyBase = Named(new QLineEdit(p), "dbedtRoyaltyBase");
    DBRadioGroup2 = Named(new TRadioGroup(p), "DBRadioGroup2");
    DBRadioGroup2->setTitle(QStringLiteral("销售提成"));
    DBRadioGroup2->SetItems({QStringLiteral("销售金额"), QStringLiteral("销售数量"), QStringLiteral("销售利润"),
                             QStringLiteral("(售价-基数)*数量")});
    DBRadioGroup1 = Named(new TRadioGroup(p), "DBRadioGroup1");
    DBRadioGroup1->setTitle(QStringLiteral("数量描述"));
    DBRadioGroup1->SetItems({QStringLiteral("组合显示，如：1箱2条3包（烟）"),
                             QStringLiteral("换算成指定的计量单位显示，如1.23箱（烟）")});
    DBMemo1 = Named(new QPlainTextEdit(p), "DBMemo1");
    // Tab moves on to the next control instead of putting a tab character into the memo.
    DBMemo1->setTabChangesFocus(true);

    AddRow(grid, 0, 0, QStringLiteral("*物品代码"), DBEdit1, btnMoreAutoPartNumber);
    AddRow(grid, 0, 1, QStringLiteral("*名称"), cboName);
    AddRow(grid, 1, 0, QStringLiteral("规格"), cboSpecification);
    AddRow(grid, 1, 1, QStringLiteral("主计量单位"), edtUnit);
    AddRow(grid, 2, 0, QStringLiteral("型号1"), cboDescription1);
    AddRow(grid, 2, 1, QStringLiteral("型号2"), cboDescription2);
    AddRow(grid, 3, 0, QStringLiteral("型号3"), cboDescription3);
    AddRow(grid, 3, 1, QStringLiteral("产地"), cboProducingArea);
    AddRow(grid, 4, 0, QStringLiteral("供应商"), edtGfdw);
    AddRow(grid, 4, 1, QStringLiteral("生产部门"), edtDept);
    AddRow(grid, 5, 0, QStringLiteral("进价"), DBEdit5);
    AddRow(grid, 5, 1, QStringLiteral("税率"), edtTaxRate);
    AddRow(grid, 6, 0, QStringLiteral("利润率%"), dbedtProfitRate);
    AddRow(grid, 6, 1, QStringLiteral("销售价"), DBEdit4);
    AddRow(grid, 7, 0, QStringLiteral("外币销售价"), dbedtFCPrice);
    AddRow(grid, 7, 1, QStringLiteral("加工单价"), dbedtProcessingPrice);
    AddRow(grid, 8, 0, QStringLiteral("库存上限"), DBEdit6);
    AddRow(grid, 8, 1, QStringLiteral("库存下限"), DBEdit7);
    AddRow(grid, 9, 0, QStringLiteral("保质期(天)"), DBEdit2);
    AddRow(grid, 9, 1, QStringLiteral("损耗率"), dbeScrapRate);
    AddRow(grid, 10, 0, QStringLiteral("挑库方式"), cboPickMode);
    AddRow(grid, 10, 1, QStringLiteral("拼音码"), DBEdit13);
    auto* royalty = new QHBoxLayout;
    auto* royaltyLabel = Named(new QLabel(QStringLiteral("销售提成 = "), p), "lbRoyaltyRate");
    auto* percent = Named(new QLabel(QStringLiteral("%"), p), "lbRoyaltyPercent");
    lbRoyaltyBase = Named(new QLabel(QStringLiteral("提成基数"), p), "lbRoyaltyBase");
    royalty->addWidget(royaltyLabel);
    royalty->addWidget(DBEdit11);
    royalty->addWidget(percent);
    royalty->addWidget(lbRoyaltyBase);
    royalty->addWidget(dbedtRoyaltyBase);
    royalty->addStretch();
    grid->addWidget(DBRadioGroup2, 11, 0, 1, 4);
    grid->addLayout(royalty, 12, 0, 1, 4);
    grid->addWidget(DBRadioGroup1, 13, 0, 1, 4);
    // The ten reserved edits fill rows 14 to 18 in pairs. The caption counts from 1 and the column
    // from 0: i = 7 lands in row 17, right-hand pair, with caption number 8 and column Reserved7.
    for (int i = 0; i < 10; ++i) {
        auto* e = new QLineEdit(p);
        e->setObjectName(QStringLiteral("edtReserved%1").arg(i));
        edtReserved.push_back(e);
        AddRow(grid, 14 + i / 2, i % 2, QStringLiteral("附加%1").arg(i + 1), e);
    }
    AddRow(grid, 19, 0, QStringLiteral("备注"), DBMemo1);
    DBMemo1->setMaximumHeight(DBMemo1->fontMetrics().height() * 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    CreatePhotoArea(grid);

    // --- package page
    TabSheetBox = Named(new QWidget, "TabSheetBox");
    PageControl1->addTab(TabSheetBox, QStringLiteral("包装信息"));
    auto* box = new QGridLayout(TabSheetBox);
    p = TabSheetBox;
    // Captures p by value, so it has to stand after p was pointed at the package page; made
    // earlier, it would put the edits on the common page.
    const auto edit = [p](const char* AName) { return Named(new QLineEdit(p), AName); };
    DBEdit3 = edit("DBEdit3"), DBEdit8 = edit("DBEdit8"), DBEdit9 = edit("DBEdit9"), DBEdit17 = edit("DBEdit17");
    DBEdit10 = edit("DBEdit10"), DBEdit12 = edit("DBEdit12"), DBEdit14 = edit("DBEdit14"), DBEdit18 = edit("DBEdit18");
    DBEdit15 = edit("DBEdit15"), DBEdit16 = edit("DBEdit16");
    EdtParentPartNumber = edit("EdtParentPartNumber");
    edtPackageQty = edit("edtPackageQty");
    EdtParentName = edit("EdtParentName"), EdtParentSpec = edit("EdtParentSpec");
    edtParentDesc1 = edit("edtParentDesc1"), edtParentDesc2 = edit("edtParentDesc2");
    edtParentDesc3 = edit("edtParentDesc3"), edtParentUnit = edit("edtParentUnit");
    // These show data of the parent package found by ShowGoodsInfo. They are not in FBound, so
    // nothing typed here could reach the row.
    for (QLineEdit* e : {EdtParentName, EdtParentSpec, edtParentDesc1, edtParentDesc2, edtParentDesc3, edtParentUnit})
        e->setReadOnly(true);
    btnMoreItems = Named(new QToolButton(p), "btnMoreItems");
    btnMoreItems->setText(QStringLiteral("..."));
    // The parent package is chosen in the goods picker, where one is registered.
    btnMoreItems->setVisible(HasSelectPartNumber());
    btnClearItems = Named(new QToolButton(p), "btnClearItems");
    btnClearItems->setText(QStringLiteral("x"));
    // AddRow takes a single extra widget, so the two buttons are wrapped in one.
    auto* parentButtons = new QWidget(p);
    auto* pb = new QHBoxLayout(parentButtons);
    pb->setContentsMargins(0, 0, 0, 0);
    pb->addWidget(btnMoreItems);
    pb->addWidget(btnClearItems);
    AddRow(box, 0, 0, QStringLiteral("长度"), DBEdit3);
    AddRow(box, 0, 1, QStringLiteral("宽度"), DBEdit8);
    AddRow(box, 1, 0, QStringLiteral("高度"), DBEdit9);
    AddRow(box, 1, 1, QStringLiteral("体积"), DBEdit17);
    AddRow(box, 2, 0, QStringLiteral("运输长度"), DBEdit10);
    AddRow(box, 2, 1, QStringLiteral("运输宽度"), DBEdit12);
    AddRow(box, 3, 0, QStringLiteral("运输高度"), DBEdit14);
    AddRow(box, 3, 1, QStringLiteral("运输体积"), DBEdit18);
    AddRow(box, 4, 0, QStringLiteral("毛重"), DBEdit15);
    AddRow(box, 4, 1, QStringLiteral("净重"), DBEdit16);
    AddRow(box, 5, 0, QStringLiteral("上级包装"), EdtParentPartNumber, parentButtons);
    AddRow(box, 5, 1, QStringLiteral("*包装个数"), edtPackageQty);
    AddRow(box, 6, 0, QStringLiteral("名称"), EdtParentName);
    AddRow(box, 6, 1, QStringLiteral("规格"), EdtParentSpec);
    AddRow(box, 7, 0, QStringLiteral("型号1"), edtParentDesc1);
    AddRow(box, 7, 1, QStringLiteral("型号2"), edtParentDesc2);
    AddRow(box, 8, 0, QStringLiteral("型号3"), edtParentDesc3);
    AddRow(box, 8, 1, QStringLiteral("主计量单位"), edtParentUnit);
    auto* note = Named(new QLabel(QStringLiteral("销售时库存不足，系统会自动拆开上级包装。"), p), "lbNoteParent");
    note->setWordWrap(true);
    box->addWidget(note, 9, 0, 1, 4);
    box->setRowStretch(10, 1);
    box->setColumnStretch(1, 1);
    box->setColumnStretch(3, 1);

    // --- attachments page
    TabSheetAttach = Named(new QWidget, "TabSheetAttach");
    PageControl1->addTab(TabSheetAttach, QStringLiteral("附件"));
    FrameAttachs1 = Named(new TFrameAttachs(TabSheetAttach), "FrameAttachs1");
    auto* al = new QVBoxLayout(TabSheetAttach);
    al->addWidget(FrameAttachs1);

    // --- bottom panel
    chkAutoCopy = Named(new QCheckBox(QStringLiteral("增加时自动复制当前行数据"), PanelBottom), "chkAutoCopy");
    edtCatg = Named(new QLineEdit(PanelBottom), "edtCatg");
    // Shows the title of the category; its key is kept in the tooltip, where Bind puts it and
    // WriteBack reads it.
    edtCatg->setReadOnly(true);
    btnMoreCatg = Named(new QToolButton(PanelBottom), "btnMoreCatg");
    btnMoreCatg->setText(QStringLiteral("..."));
    // Choosing another category comes with the category picker.
    btnMoreCatg->hide();
    cboStep = Named(new QComboBox(PanelBottom), "cboStep");
    dbchkBlock = Named(new QCheckBox(QStringLiteral("冻结"), PanelBottom), "dbchkBlock");
    dbchkEncrypt = Named(new QCheckBox(QStringLiteral("加密"), PanelBottom), "dbchkEncrypt");
    cbchkSOQuotaLimit = Named(new QCheckBox(QStringLiteral("按订单限额领料"), PanelBottom), "cbchkSOQuotaLimit");
    DBCheckBoxUsePoints = Named(new QCheckBox(QStringLiteral("积分兑换"), PanelBottom), "DBCheckBoxUsePoints");
    dbchkLocked = Named(new QCheckBox(QStringLiteral("锁定"), PanelBottom), "dbchkLocked");
    // The bottom panel: category, type and copying above the flags, the buttons at the right.
    auto* bottomLeft = Named(new QWidget(PanelBottom), "PanelBottomLeft");
    auto* bottom = new QVBoxLayout(bottomLeft);
    bottom->setContentsMargins(0, 0, 0, 0);
    auto* catgLabel = Named(new QLabel(QStringLiteral("类别"), bottomLeft), "lbCatg");
    auto* stepLabel = Named(new QLabel(QStringLiteral("类型"), bottomLeft), "lbStep");
    auto* line1 = new QHBoxLayout;
    line1->addWidget(catgLabel);
    line1->addWidget(edtCatg, 1);
    line1->addWidget(btnMoreCatg);
    line1->addWidget(stepLabel);
    line1->addWidget(cboStep);
    line1->addWidget(chkAutoCopy);
    auto* line2 = new QHBoxLayout;
    for (QCheckBox* c : {dbchkBlock, dbchkEncrypt, cbchkSOQuotaLimit, DBCheckBoxUsePoints, dbchkLocked})
        line2->addWidget(c);
    line2->addStretch();
    bottom->addLayout(line1);
    bottom->addLayout(line2);
    // The cast is unchecked: the layout of PanelBottom must be a box layout. Position 0 with
    // stretch 1 puts the new part to the left of what the panel already holds and gives it the
    // spare width.
    static_cast<QBoxLayout*>(PanelBottom->layout())->insertWidget(0, bottomLeft, 1);

    // Bound fields: control -> column of wz.
    FBound = {{DBEdit13, "PYCode"},       {DBEdit5, "UnitPrice"},     {DBEdit4, "SellingPrice"},
              {dbedtFCPrice, "FCPrice"},  {dbedtProcessingPrice, "ProcessingPrice"},
              {dbedtProfitRate, "ProfitRate"}, {DBEdit6, "UpperLimit"}, {DBEdit7, "LowerLimit"},
              {DBEdit2, "ShelfLife"},     {dbeScrapRate, "ScrapRate"}, {DBEdit11, "RoyaltyRate"},
              {dbedtRoyaltyBase, "RoyaltyBase"}, {DBMemo1, "Memo"},   {DBEdit3, "L"},
              {DBEdit8, "W"},             {DBEdit9, "H"},             {DBEdit17, "CSize"},
              {DBEdit10, "BL"},           {DBEdit12, "BW"},           {DBEdit14, "BH"},
              {DBEdit18, "BSize"},        {DBEdit15, "GrossWeight"},  {DBEdit16, "NetWeight"},
              {dbchkBlock, "block"},      {dbchkEncrypt, "encrypt"},  {cbchkSOQuotaLimit, "SOQuotaLimit"},
              {DBCheckBoxUsePoints, "UsePoints"}, {dbchkLocked, "locked"}, {DBRadioGroup2, "RoyaltyType"},
              {DBRadioGroup1, "QtyDescMode"}};
    // Relies on edtReserved holding exactly ten edits in the order of their column numbers.
    for (int i = 0; i < 10; ++i) FBound.push_back({edtReserved[i], QStringLiteral("Reserved%1").arg(i)});
    // Number edits: prices, limits, shelf life, rates, sizes and weights are never below 0; the
    // profit rate may be (a price under cost); a package holds more than 0 of the item.
    using R = TNumberRule;
    // CheckNumbers goes through this list from the start, so its order decides which of several
    // refused edits is reported. edtPackageQty is the one entry without a partner in FBound,
    // because its value depends on the parent package; TypedScale therefore handles it by name.
    FNumberEdits = {{DBEdit5, R::NotNegative},     {dbedtProfitRate, R::Any},       {DBEdit4, R::NotNegative},
                    {dbedtFCPrice, R::NotNegative}, {dbedtProcessingPrice, R::NotNegative},
                    {DBEdit6, R::NotNegative},      {DBEdit7, R::NotNegative},       {DBEdit2, R::NotNegative},
                    {dbeScrapRate, R::NotNegative}, {DBEdit11, R::NotNegative},      {dbedtRoyaltyBase, R::NotNegative},
                    {DBEdit3, R::NotNegative},      {DBEdit8, R::NotNegative},       {DBEdit9, R::NotNegative},
                    {DBEdit17, R::NotNegative},     {DBEdit10, R::NotNegative},      {DBEdit12, R::NotNegative},
                    {DBEdit14, R::NotNegative},     {DBEdit18, R::NotNegative},      {DBEdit15, R::NotNegative},
                    {DBEdit16, R::NotNegative},     {edtPackageQty, R::Positive}};
    for (const TNumberEdit& n : FNumberEdits) {
        BindNumberEdit(n.Edit);
        // Leaving an edit with text its field does not take says so; the text stays to be mended.
        connect(n.Edit, &QLineEdit::editingFinished, this, [this, n] {
            // A masked edit holds mask text, which would be refused as no number. Qt calls slots
            // in the order they were connected, so this check runs before the price handlers
            // connected below, and before dbedtProfitRateExit resets the modified flag that
            // TypedScale looks at.
            if (!IsMasked(n.Edit)) RefuseEditNumber(n.Edit, n.Rule, false, TypedScale(n.Edit));
        });
    }

    // --- creation rules
    dbchkLocked->setEnabled(CurrentUserIsAdministrator());
    BitBtn1->setEnabled(CurrentUser.GoodsInfo != 0);
    DBEdit5->setReadOnly(CurrentUser.HidePrice != 0);
    DBEdit4->setReadOnly(CurrentUser.HideSellingPrice != 0);
    dbedtFCPrice->setReadOnly(CurrentUser.HideSellingPrice != 0);
    // The profit rate ties cost and selling price together, so hiding either of the two makes it
    // read-only.
    dbedtProfitRate->setReadOnly(CurrentUser.HidePrice != 0 || CurrentUser.HideSellingPrice != 0);
    // The leading number is the stored value and is parsed back out of the text by CheckOK and
    // WriteBack. Bind uses the stored value as the list index, so the items must stay in the order
    // 0 to 3.
    cboPickMode->addItems({QStringLiteral("0 - ") + GetLangString(QStringLiteral("hrhc")),
                           QStringLiteral("1 - ") + GetLangString(QStringLiteral("xjxc")),
                           QStringLiteral("2 - ") + GetLangString(QStringLiteral("hjxc")),
                           QStringLiteral("3 - ") + GetLangString(QStringLiteral("tpck"))});
    // The list index is what the step column stores: 0 is this blank entry, 1 is "step" and 5 is
    // "rawmaterial". Reordering the keys would change the meaning of stored rows.
    cboStep->addItem(QString());
    for (const char* key : {"step", "tool", "finishedgood", "semipart", "rawmaterial"})
        cboStep->addItem(ReadLangString(kSection, QLatin1String(key), GetLangString(QLatin1String(key))));
    // Read once when the dialog is made and false without a data module; CheckOK skips the
    // CanSaveInvList check when it is true.
    FIsMakedBill = DM && DM->IsMakedBill();

    // Connections already made from this button to the dialog are dropped, so a click runs
    // BitBtn1Click and cannot close the dialog past CheckOK.
    QObject::disconnect(BitBtn1, &QPushButton::clicked, this, nullptr);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(DBEdit1, &QLineEdit::editingFinished, this, [this] { DBEdit1Exit(); });
    connect(DBEdit5, &QLineEdit::editingFinished, this, [this] { DBEdit5Exit(); });
    connect(DBEdit4, &QLineEdit::editingFinished, this, [this] { DBEdit4Exit(); });
    connect(dbedtProfitRate, &QLineEdit::editingFinished, this, [this] { dbedtProfitRateExit(); });
    for (QLineEdit* e : {DBEdit3, DBEdit8, DBEdit9})
        connect(e, &QLineEdit::editingFinished, this, [this] { SizeExit(); });
    for (QLineEdit* e : {DBEdit10, DBEdit12, DBEdit14})
        connect(e, &QLineEdit::editingFinished, this, [this] { BoxSizeExit(); });
    connect(EdtParentPartNumber, &QLineEdit::editingFinished, this, [this] { ShowGoodsInfo(); });
    connect(btnClearItems, &QToolButton::clicked, this, [this] { btnClearItemsClick(); });
    connect(btnMoreItems, &QToolButton::clicked, this, [this] { btnMoreItemsClick(); });
    connect(btnMoreAutoPartNumber, &QToolButton::clicked, this, [this] { btnMoreAutoPartNumberClick(); });
    connect(chkAutoCopy, &QCheckBox::clicked, this, [this] { chkAutoCopyClick(); });
    connect(DBRadioGroup2, &TRadioGroup::Click, this, [this] { RoyaltyTypeChanged(); });
    // Text typed into one of these boxes joins its list once the edit is left, so it can be picked
    // again while the dialog lives. findText compares exactly and with case, so "m6" and "M6"
    // become two entries, while a repeated "M6" is not added twice.
    for (QComboBox* c : {cboName, cboSpecification, cboDescription1, cboDescription2, cboDescription3, cboProducingArea})
        connect(c->lineEdit(), &QLineEdit::editingFinished, c, [c] {
            const QString t = c->currentText().trimmed();
            if (!t.isEmpty() && c->findText(t) < 0) c->addItem(t);
        });

    // Selectors of supplier, department, unit and tax rate.
    CreateSelector(TSelectorMember::Supplier, this)->Init(edtGfdw);
    CreateSelector(TSelectorMember::Dept, this)->Init(edtDept);
    CreateSelector(TSelectorMember::Unit, this)->Init(edtUnit);
    CreateSelector(TSelectorMember::TaxRate, this)->Init(edtTaxRate);
    // A tax rate set through the selector recomputes the selling price at once.
    edtTaxRate->OnSetValue = [this](QObject*) { edtTaxRateSetValue(); };

    CreateCompanionPages();
    CreateBomPages();
    FormCreate();
}

TFrmWzInput::~TFrmWzInput() = default;

// The order of the dependent writes for new goods. The strings must equal the Name of the steps,
// since SaveSteps matches by them.
const QStringList& TFrmWzInput::NewSaveOrder() {
    static const QStringList order{"SaveBomList",      "SaveInvList",           "SaveUOMList",
                                   "SavePicToTable",   "SaveCus_wzList",        "SaveWayOfSalePriceList",
                                   "SaveSalePromotionList", "SavePurPromotionList", "SaveAttachmentList"};
    return order;
}

// Differs from the order for new goods in one place: SaveInvList comes last here instead of
// second.
const QStringList& TFrmWzInput::EditSaveOrder() {
    static const QStringList order{"SaveBomList",           "SaveUOMList",           "SavePicToTable",
                                   "SaveCus_wzList",        "SaveWayOfSalePriceList", "SaveSalePromotionList",
                                   "SavePurPromotionList",  "SaveAttachmentList",    "SaveInvList"};
    return order;
}

// Gathers the steps in FExtraSteps and the attachment step, then sorts them by the order for new
// or edited goods. A listed name without a step is passed over. The attachment step captures this
// dialog, so it must be run while the dialog exists.
std::vector<TGoodsSaveStep> TFrmWzInput::SaveSteps(bool AInserting) {
    std::vector<TGoodsSaveStep> all = FExtraSteps;
    // The attachments talk to the file service: stored under the committed number.
    all.push_back({QStringLiteral("SaveAttachmentList"), [this] { return SaveAttachmentList(); }, true});
    std::vector<TGoodsSaveStep> ordered;
    for (const QString& name : AInserting ? NewSaveOrder() : EditSaveOrder())
        for (const TGoodsSaveStep& s : all)
            if (s.Name == name) ordered.push_back(s);
    // A step whose name is in neither position of the chosen order is still returned, after the
    // listed ones and in its original sequence, so it is not lost.
    for (const TGoodsSaveStep& s : all)
        if (!(AInserting ? NewSaveOrder() : EditSaveOrder()).contains(s.Name)) ordered.push_back(s);
    return ordered;
}

// --- binding protocol -----------------------------------------------------------------------

void TFrmWzInput::Bind(TDataSet& ADataSet) {
    // Kept as a plain pointer for FormShow, CheckOK and WriteBack, so the dataset must live at
    // least as long as the dialog is in use.
    FDataSet = &ADataSet;
    // Reads a column as text and gives an empty string where the dataset has no such column.
    const auto S = [&](const char* f) {
        const TField* field = ADataSet.FindField(QLatin1String(f));
        return field ? field->AsString() : QString();
    };
    // The edits take the widths of the goods columns as the database has them now.
    FLimits = TColumnLimits(QStringLiteral("wz"));
    const TColumnLimits& limits = FLimits;
    limits.Limit(DBEdit1, QStringLiteral("PartNumber"));
    limits.Limit(edtUnit, QStringLiteral("Unit"));
    const std::pair<QComboBox*, const char*> combos[] = {
        {cboName, "Name"}, {cboSpecification, "Specification"}, {cboDescription1, "Description1"},
        {cboDescription2, "Description2"}, {cboDescription3, "Description3"}, {cboProducingArea, "ProducingArea"}};
    for (const auto& [combo, field] : combos) limits.Limit(combo->lineEdit(), QLatin1String(field));
    // This covers the line edits alone. A plain text edit has no maximum length, which is why
    // CheckOK measures the memo itself.
    for (const TBound& b : FBound)
        if (auto* e = qobject_cast<QLineEdit*>(b.Control)) limits.Limit(e, b.Field);
    // Comes from FNewPartNumber and not from the row, so EditGoodsRow has to set that member
    // before it calls Bind.
    DBEdit1->setText(FNewPartNumber);
    if (DM) edtDept->setText(GetDeptTitl(*DM, S("ProdDept")));
    const int pick = ADataSet.FieldByName("PickMode").AsInteger();
    // A stored value outside 0 to 3 selects nothing; unless the user then picks an entry,
    // WriteBack stores 0.
    cboPickMode->setCurrentIndex(pick >= 0 && pick <= 3 ? pick : -1);
    cboStep->setCurrentIndex(int(ADataSet.FieldByName("step").AsInteger()));
    // The number goes in first because ShowGoodsInfo looks up what the edit holds. It fills in the
    // names of the parent package, or empties the number again if it is not valid.
    if (!S("ParentPartNumber").isEmpty()) {
        EdtParentPartNumber->setText(S("ParentPartNumber"));
        ShowGoodsInfo();
        edtPackageQty->setText(S("PackageQty"));
    }
    if (DM) edtGfdw->setText(GetSupplierTitl(*DM, S("SupplierNo")));
    edtUnit->setText(S("Unit"));
    // The tax rate is a fraction, as the price formula shows by using 1 + tax: 0.13 stands for 13
    // percent.
    edtTaxRate->setText(FloatToEdit(ADataSet.FieldByName("TaxRate").AsFloat()));
    cboName->setEditText(S("name"));
    cboSpecification->setEditText(S("Specification"));
    cboDescription1->setEditText(S("Description1"));
    cboDescription2->setEditText(S("Description2"));
    cboDescription3->setEditText(S("Description3"));
    cboProducingArea->setEditText(S("ProducingArea"));
    // The tooltip is the store of the category key, not just a hint: WriteBack saves whatever
    // stands here. Another tooltip text on this edit would end up in I_CATG_ID.
    edtCatg->setToolTip(S("I_CATG_ID"));
    if (DM) {
        // The cache is filled before it is looked up. Without a cache the title stays blank, but
        // the key in the tooltip is kept and saved.
        LoadCatg(*DM, QStringLiteral("wz_catg"), false);
        if (const TCatgCache* cache = CatgCacheOf(*DM, QStringLiteral("wz_catg")))
            edtCatg->setText(getCatgTitl(*cache, S("I_CATG_ID")));
    }
    // Emptied first, so values masked for an earlier row cannot be written into this one.
    FMaskedValues.clear();
    for (const TBound& b : FBound) {
        const TField* f = ADataSet.FindField(b.Field);
        if (!f) continue;
        if (auto* e = qobject_cast<QLineEdit*>(b.Control)) {
            const bool number = f->DataType() == tarvik::data::TFieldType::Float ||
                                f->DataType() == tarvik::data::TFieldType::Integer;
            // The real number goes into the map and the edit shows the mask. From here on
            // FieldValue, SetFieldValue and WriteBack use the map for this column; parsing the
            // edit would turn the mask into a wrong number.
            if (number && TFrmwz::MaskedByRight(b.Field)) {
                FMaskedValues.insert(b.Field, f->AsFloat());
                e->setText(FormatItemFloatText(b.Field, f->AsFloat()));
                e->setReadOnly(true);
                continue;
            }
            // Null shows as a blank edit and zero as "0". WriteBack keeps the two apart in the
            // same way, so an untouched null stays null.
            e->setText(number ? (f->IsNull() ? QString() : FloatToEdit(f->AsFloat())) : f->AsString());
        } else if (auto* c = qobject_cast<QCheckBox*>(b.Control)) {
            c->setChecked(f->AsInteger() != 0);
        } else if (auto* m = qobject_cast<QPlainTextEdit*>(b.Control)) {
            m->setPlainText(f->AsString());
        } else if (auto* r = qobject_cast<TRadioGroup*>(b.Control)) {
            // A QtyDescMode of -1 (no further units) shows as the first choice.
            r->SetItemIndex(std::max<int>(0, int(f->AsInteger())));
        }
    }
    // Brings the visibility of the royalty base in line with the type just loaded.
    RoyaltyTypeChanged();
}

// Runs after CheckOK has accepted the entries; NumberIn turns blank text into 0, and text that is
// no number has been refused by then. The row must already be in insert or edit state, since the
// fields are set directly.
void TFrmWzInput::WriteBack() {
    TDataSet& ds = *FDataSet;
    // Stores the key behind a selector and not its shown text. Both must be present: if the user
    // empties the text while the selector still has a key, the column is cleared.
    const auto keyOrNull = [&](const char* f, const TSelectorEdit* e) {
        const QString key = e->KeyText();
        if (e->text().trimmed().isEmpty() || key.isEmpty()) ds.FieldByName(QLatin1String(f)).Clear();
        else ds.FieldByName(QLatin1String(f)).SetValue(key);
    };
    ds.FieldByName("PartNumber").SetValue(FNewPartNumber);
    keyOrNull("SupplierNO", edtGfdw);
    keyOrNull("ProdDept", edtDept);
    bool ok = false;
    // Takes the digits before the first blank, so an entry starting with "2 - " gives 2. With
    // nothing selected the text is empty, the conversion fails and 0 is stored.
    const int pick = cboPickMode->currentText().section(u' ', 0, 0).toInt(&ok);
    ds.FieldByName("PickMode").SetAsInteger(ok ? pick : 0);
    // An index of -1, meaning no selection, is stored as 0, the same as the blank entry.
    ds.FieldByName("step").SetAsInteger(std::max(0, cboStep->currentIndex()));
    // Parent and quantity go together: without a parent package the number is cleared and the
    // quantity set to 0, even if a quantity is still in its edit.
    if (!EdtParentPartNumber->text().trimmed().isEmpty()) {
        ds.FieldByName("ParentPartNumber").SetValue(EdtParentPartNumber->text().trimmed());
        ds.FieldByName("PackageQty").SetAsFloat(NumberIn(edtPackageQty->text()));
    } else {
        ds.FieldByName("ParentPartNumber").Clear();
        ds.FieldByName("PackageQty").SetAsFloat(0);
    }
    ds.FieldByName("unit").SetValue(edtUnit->text());
    ds.FieldByName("TaxRate").SetAsFloat(TaxValue());
    ds.FieldByName("name").SetValue(cboName->currentText());
    ds.FieldByName("Specification").SetValue(cboSpecification->currentText());
    ds.FieldByName("Description1").SetValue(cboDescription1->currentText());
    ds.FieldByName("Description2").SetValue(cboDescription2->currentText());
    ds.FieldByName("Description3").SetValue(cboDescription3->currentText());
    ds.FieldByName("ProducingArea").SetValue(cboProducingArea->currentText());
    const QString catg = edtCatg->toolTip();
    if (catg.isEmpty()) ds.FieldByName("I_CATG_ID").Clear();
    else ds.FieldByName("I_CATG_ID").SetValue(catg);
    for (const TBound& b : FBound) {
        TField* f = ds.FindField(b.Field);
        // A column the dataset lacks is skipped here just as in Bind, so its control has no
        // effect.
        if (!f) continue;
        if (auto* e = qobject_cast<QLineEdit*>(b.Control)) {
            const bool number = f->DataType() == tarvik::data::TFieldType::Float ||
                                f->DataType() == tarvik::data::TFieldType::Integer;
            // Must come before the text is read, because a masked edit holds no number to parse.
            if (const auto masked = FMaskedValues.constFind(b.Field); masked != FMaskedValues.constEnd()) {
                // The edit shows the mask: the stored value stays unless the arithmetic changed it.
                if (*masked != f->AsFloat()) f->SetAsFloat(*masked);
                continue;
            }
            if (!number) f->SetValue(e->text());
            else if (e->text().trimmed().isEmpty()) f->Clear();
            else if (f->DataType() == tarvik::data::TFieldType::Integer) f->SetAsInteger(qint64(NumberIn(e->text())));
            else f->SetAsFloat(NumberIn(e->text()));
        } else if (auto* c = qobject_cast<QCheckBox*>(b.Control)) {
            f->SetAsInteger(c->isChecked() ? 1 : 0);
        } else if (auto* m = qobject_cast<QPlainTextEdit*>(b.Control)) {
            f->SetValue(m->toPlainText());
        } else if (auto* r = qobject_cast<TRadioGroup*>(b.Control)) {
            f->SetAsInteger(std::max(0, r->ItemIndex()));
        }
    }
    // Records how many attachments the frame holds. The files themselves are stored later by
    // SaveAttachmentList.
    if (TField* f = ds.FindField(QStringLiteral("hasAtch"))) f->SetAsInteger(FrameAttachs1->Count());
}

bool TFrmWzInput::EditGoodsRow(TDataSet& ADataSet, const QString& ASavePartNumber,
                               const std::function<void(TFrmWzInput&)>& ABeforeShow) {
    // An empty ASavePartNumber means new goods. FSavePartNumber stays the number under which
    // existing data is found, while FNewPartNumber follows the edit; they differ when existing
    // goods are renumbered.
    FSavePartNumber = ASavePartNumber;
    FNewPartNumber = ADataSet.FieldByName("PartNumber").AsString().trimmed();
    // The pick mode before editing, which CheckOK needs to tell a change away from 0. For new
    // goods the member is not set, and CheckOK looks at it in edit state alone.
    if (!ASavePartNumber.isEmpty()) FSavePickMode = int(ADataSet.FieldByName("PickMode").AsInteger());
    Bind(ADataSet);
    // Runs after Bind, so what the caller puts into the controls is not overwritten by the row's
    // values.
    if (ABeforeShow) ABeforeShow(*this);
    // On cancel the row is left as the caller prepared it, because nothing was written into it
    // before this point. Posting or cancelling the row is up to the caller.
    if (exec() != QDialog::Accepted) return false;
    WriteBack();
    return true;
}

void TFrmWzInput::FormShow() {
    TBaseModalInputForm::FormShow();
    MenuItem_ItemProperty->setText(GetLangString(QStringLiteral("ItemProperty")));
    // Taken from the dataset state and not from FSavePartNumber, so the row must already be in
    // insert or edit state when the dialog is shown.
    const bool inserting = FDataSet && FDataSet->State() == TDataSetState::Insert;
    setWindowTitle(ReadLangString(kSection, QStringLiteral("Caption"), QStringLiteral("物品信息")) + QStringLiteral(" - ") +
                   GetLangString(inserting ? QStringLiteral("zj") : QStringLiteral("xg")));
    chkAutoCopy->setChecked(AutoCopyItem);
    // The copy switch concerns adding goods, so it is hidden while editing.
    chkAutoCopy->setVisible(inserting);
    LoadCompanionPages();
    btnBomPriceHis->setVisible(!FSavePartNumber.isEmpty());
    // Uses the old number, under which the stored attachments are found.
    GetAttachmentList(FSavePartNumber);
    LoadPhoto();
    PageControl1->setCurrentIndex(0);
}

// --- OK -------------------------------------------------------------------------------------

void TFrmWzInput::BitBtn1Click() {
    if (CheckOK()) accept();
}

// Runs the checks one after another and stops at the first refusal, so the user sees one message
// at a time. Most of the numbers are only known to be readable once CheckNumbers has passed; after
// it come the memo, the lists, the name, the pick mode and the units.
bool TFrmWzInput::CheckOK() {
    // Takes the number from the edit again, so the checks and WriteBack use its present text even
    // if the edit did not lose the focus.
    DBEdit1Exit();
    if (FNewPartNumber.isEmpty()) {
        DBEdit1->setFocus();
        ShowBalloonTip(DBEdit1, GetLangString(QStringLiteral("PartNumberEmpty")), QStringLiteral("MTInformation"),
                       TBalloonIcon::Info);
        return false;
    }
    // The box is enabled for administrators alone, so they can save locked goods or unlock them;
    // for others a locked item is refused here.
    if (dbchkLocked->isChecked() && !dbchkLocked->isEnabled()) {
        MessageBox(this, GetLangString(QStringLiteral("itemlocked")), TMsgCaption::Information, TMsgIcon::Information);
        return false;
    }
    // Editing without a change of number skips the lookup, which would find the goods' own row.
    // For new goods FSavePartNumber is empty, so the number is looked up.
    if (FNewPartNumber != FSavePartNumber && DM) {
        // A count that cannot be read is no answer: the dialog stays open with the error.
        QString error;
        // The number is escaped because it goes into the condition as a quoted literal, where a
        // quote in it would end the text early.
        const std::optional<quint32> same = DM->CheckedRecCount(
            QStringLiteral("wz"), QStringLiteral("partnumber=\"%1\"").arg(EscapeSQLStr(FNewPartNumber)), error);
        // No value means the count failed and the error text is shown; a value above 0 means the
        // number is taken. Both keep the dialog open.
        if (!same || *same > 0) {
            DBEdit1->setFocus();
            ShowBalloonTip(DBEdit1,
                           same ? FormatLangText(GetLangString(QStringLiteral("GoodsExists")), {FNewPartNumber}) : error,
                           QStringLiteral("MTInformation"), TBalloonIcon::Info);
            return false;
        }
    }
    if (!CheckNumbers()) return false;
    // The memo has no length limit of its own: a text its column cannot hold is refused here.
    if (const QString tooLong = FLimits.TooLong(DBMemo1->toPlainText(), QStringLiteral("Memo")); !tooLong.isEmpty()) {
        DBMemo1->setFocus();
        ShowBalloonTip(DBMemo1, tooLong, QStringLiteral("MTInformation"), TBalloonIcon::Info);
        return false;
    }
    if (!CheckBomList()) return false;
    if (cboName->currentText().trimmed().isEmpty()) {
        cboName->setFocus();
        ShowBalloonTip(cboName, GetLangString(QStringLiteral("GoodsNameEmpty")), QStringLiteral("MTInformation"),
                       TBalloonIcon::Info);
        return false;
    }
    bool ok = false;
    const int pick = cboPickMode->currentText().section(u' ', 0, 0).toInt(&ok);
    // Guards one direction: existing goods leaving pick mode 0 for another. A change from 0 to 2
    // is refused while stock remains; from 2 to 0 or from 1 to 3 no stock is read. A box without a
    // selection gives ok = false and is not checked.
    if (FDataSet && FDataSet->State() == TDataSetState::Edit && FSavePickMode == 0 && ok && pick != 0 && DM) {
        // A stock that cannot be read is no answer: the pick mode stays.
        RecRemain remain;
        try {
            // Asks by the old number, since the stock is still kept under it when the goods are
            // being renumbered.
            GetQOHOrRaise(DM->dmglobal, remain, FSavePartNumber, QString(), QString(), QString());
        } catch (const std::exception& e) {
            MessageBox(this, DM->CheckReadFailedText(e), TMsgCaption::Information, TMsgIcon::Warning);
            cboPickMode->setFocus();
            return false;
        }
        if (remain.RemainingQuantity != 0) {
            MessageBox(this, GetLangString(QStringLiteral("PickModeCannotBeChangedAfterHappen")),
                       TMsgCaption::Information, TMsgIcon::Information);
            cboPickMode->setFocus();
            return false;
        }
    }
    // The conditions are tested from left to right, so Changed is asked after Loaded, and
    // CanSaveInvList runs when the others hold.
    if (CurrentUser.FirstStock && TabSheetInv->Loaded && TabSheetInv->Changed() && !FIsMakedBill && !CanSaveInvList())
        return false;
    if (!TabSheetMUOM->AllRowsEmpty()) {
        // Empty rows are removed before the rates are tested, so a row left blank is not refused
        // for lacking a rate, and the row number in the message counts without the gaps.
        sgUOMTrans->DeleteEmptyRow({1});
        RenumberUOMRows();
        for (int r = TabSheetMUOM->FirstRow(); r <= TabSheetMUOM->LastRow(); ++r)
            if (CellNumber(sgUOMTrans, 2, r) == 0) {
                // The page is brought to the front before the message, so the user can see the row
                // it speaks of.
                PageControl1->setCurrentWidget(TabSheetMUOM);
                MessageBox(this, FormatLangText(GetLangString(QStringLiteral("needtransrate")), {r}),
                           TMsgCaption::Information, TMsgIcon::Information);
                return false;
            }
    }
    return true;
}

// Goes from the edit to its column in FBound and looks that column up among the masked values. An
// edit that is not in FBound, such as edtPackageQty, counts as not masked.
bool TFrmWzInput::IsMasked(const QLineEdit* AEdit) const {
    for (const TBound& b : FBound)
        if (b.Control == AEdit) return FMaskedValues.contains(b.Field);
    return false;
}

// Tests without telling the user, so the price and size handlers can use it to hold back a
// computation. An edit missing from FNumberEdits is never refused.
bool TFrmWzInput::NumberEditRefused(const QLineEdit* AEdit) const {
    for (const TNumberEdit& n : FNumberEdits)
        if (n.Edit == AEdit)
            return !IsMasked(AEdit) && !NumberRefusal(AEdit->text(), n.Rule, TypedScale(AEdit)).isEmpty();
    return false;
}

// The number of decimals applies to what the user typed. QLineEdit clears its modified flag in
// setText, so a loaded or computed value, such as a selling price with six decimals, gets -1 and
// is not measured against the column's scale.
int TFrmWzInput::TypedScale(const QLineEdit* AEdit) const {
    if (!AEdit->isModified()) return -1;
    if (AEdit == edtPackageQty) return FLimits.Scale(QStringLiteral("PackageQty"));
    for (const TBound& b : FBound)
        if (b.Control == AEdit) return FLimits.Scale(b.Field);
    return -1;
}

// Looks at the edits first, then the tax rate, then the cells of the companion pages, and shows
// the first refusal on its own page.
bool TFrmWzInput::CheckNumbers() {
    for (const TNumberEdit& n : FNumberEdits) {
        if (!NumberEditRefused(n.Edit)) continue;
        // The cast gives the list one element type, which the loop needs because TabSheetBOM has a
        // type of its own. The page is found by asking which of them contains the edit, so an edit
        // placed on another page would be refused without a page change.
        for (QWidget* page : {TabSheetCommon, TabSheetBox, static_cast<QWidget*>(TabSheetBOM)})
            if (page->isAncestorOf(n.Edit)) PageControl1->setCurrentWidget(page);
        RefuseEditNumber(n.Edit, n.Rule, true, TypedScale(n.Edit));
        return false;
    }
    // The tax rate is chosen or typed in its selector: a number not below 0.
    if (!NumberRefusal(edtTaxRate->text(), TNumberRule::NotNegative).isEmpty()) {
        PageControl1->setCurrentWidget(TabSheetCommon);
        RefuseEditNumber(edtTaxRate, TNumberRule::NotNegative, true);
        return false;
    }
    // The cells of the pages that will be written.
    for (TGoodsCompanionPage* p : {TabSheetBOM, TabSheetMUOM, TabSheetCusPrice, TabSheetSaleTypePrice, TabSheetInv,
                                   TabSheetPromotion, TabSheetPurPromotion}) {
        // Pages that were not loaded or not changed are passed over, so old cell contents nobody
        // touched do not block OK.
        if (!p->Loaded || !p->Changed() || !p->NumberCellsRefused()) continue;
        PageControl1->setCurrentWidget(p);
        p->TellRefusedNumberCell();
        return false;
    }
    return true;
}

void TFrmWzInput::DBEdit1Exit() {
    FNewPartNumber = DBEdit1->text().trimmed();
    // The text is replaced just when trimming changed it, since setText moves the cursor and
    // clears the undo history.
    if (DBEdit1->text() != FNewPartNumber) DBEdit1->setText(FNewPartNumber);
}

// --- prices ---------------------------------------------------------------------------------

double TFrmWzInput::TaxValue() const { return NumberIn(edtTaxRate->text()); }

// Reads the real value of a masked column from the map and otherwise parses the edit bound to it.
// Blank text gives 0, and so does a name that belongs to no line edit in FBound.
double TFrmWzInput::FieldValue(const char* AName) const {
    if (const auto masked = FMaskedValues.constFind(QLatin1String(AName)); masked != FMaskedValues.constEnd())
        return *masked;
    for (const TBound& b : FBound)
        if (b.Field == QLatin1String(AName))
            if (auto* e = qobject_cast<QLineEdit*>(b.Control)) return NumberIn(e->text());
    return 0;
}

// For a masked column the value changes out of sight and the edit keeps its mask; WriteBack
// notices the difference and stores it. Otherwise setText also clears the modified flag, so a
// computed value does not count as typed.
void TFrmWzInput::SetFieldValue(const char* AName, double AValue) {
    if (const auto masked = FMaskedValues.find(QLatin1String(AName)); masked != FMaskedValues.end()) {
        *masked = AValue;
        return;
    }
    for (const TBound& b : FBound)
        if (b.Field == QLatin1String(AName))
            if (auto* e = qobject_cast<QLineEdit*>(b.Control)) e->setText(FloatToEdit(AValue));
}

QString TFrmWzInput::FormatItemFloatText(const QString& AFieldName, double AValue) {
    return TFrmwz::MaskedByRight(AFieldName) ? TBaseDataForm::MaskText : FormatFloatN(AValue, FormatPriceFloat);
}

bool TFrmWzInput::SellingPriceHidden() const { return CurrentUser.HideSellingPrice != 0; }

// A profit rate of 100 leaves no selling price (the cost would be divided by zero): the
// selling price then stays as it is.
void TFrmWzInput::SetSellingPriceFromRate() {
    // Waits until cost, rate and tax are all readable; blank or broken text would otherwise enter
    // the formula as 0.
    if (NumberEditRefused(DBEdit5) || NumberEditRefused(dbedtProfitRate) || !NumberRefusal(edtTaxRate->text()).isEmpty())
        return;
    const double rate = FieldValue("ProfitRate");
    if (rate == 100) return;
    // The rate is a share of the price before tax, not a markup on the cost. Cost 80, rate 20 and
    // tax 0.13 give 80 / 0.8 = 100, then 100 * 1.13 = 113; a markup would have given 96 before
    // tax.
    const double price = FieldValue("UnitPrice") / (1 - rate / 100) * (1 + TaxValue());
    // An extreme cost or a rate very close to 100 can overflow; the old selling price then stays.
    if (!std::isfinite(price)) return;
    // Six places is also what FloatToEdit shows, so the edit and the stored number agree.
    SetFieldValue("SellingPrice", RoundHalfAway(price, 6));
}

// Nothing is computed from an edit that holds no number: its balloon asks for one.
void TFrmWzInput::DBEdit5Exit() {
    // A cost of 0 would compute a selling price of 0 and wipe out one that was typed, so it is
    // left alone. The rates per sale type are recomputed last, after the new selling price is in
    // place.
    if (SellingPriceHidden() || NumberEditRefused(DBEdit5) || FieldValue("UnitPrice") == 0) return;
    SetSellingPriceFromRate();
    RecalcSaleTypeProfitRates();
}

// The way back: a typed selling price gives the profit rate. Where GoodsProfitRate returns no
// value the old rate stays. SetFieldValue leaves the rate unmodified, so passing through the rate
// edit afterwards does not recompute the price.
void TFrmWzInput::DBEdit4Exit() {
    if (SellingPriceHidden() || NumberEditRefused(DBEdit4) || NumberEditRefused(DBEdit5) ||
        !NumberRefusal(edtTaxRate->text()).isEmpty() || FieldValue("UnitPrice") == 0)
        return;
    if (const auto rate = GoodsProfitRate(FieldValue("UnitPrice"), FieldValue("SellingPrice"), TaxValue()))
        SetFieldValue("ProfitRate", *rate);
}

// Only a rate the operator typed gives the selling price: a rate derived from a typed price
// (rounded to hundredths) would give that price back changed when the edit is passed through.
void TFrmWzInput::dbedtProfitRateExit() {
    // With cost 3, price 7 and no tax the derived rate is 57.14; computing back gives 3 / 0.4286 =
    // 6.999533 instead of 7.
    if (!dbedtProfitRate->isModified()) return;
    // Reset so that a second pass through the edit without typing does nothing.
    dbedtProfitRate->setModified(false);
    if (!SellingPriceHidden()) SetSellingPriceFromRate();
}

// Cost and profit rate stay and the selling price moves: with cost 80 and rate 20, going from tax
// 0.13 to 0.06 changes 113 to 106.
void TFrmWzInput::edtTaxRateSetValue() { SetSellingPriceFromRate(); }

// Volume is the product of the three edits: 2, 3 and 0.5 give 3. A blank size counts as 0, so the
// volume is 0 until the three are filled. Leaving one of them also replaces a volume typed by
// hand.
void TFrmWzInput::SizeExit() {
    if (NumberEditRefused(DBEdit3) || NumberEditRefused(DBEdit8) || NumberEditRefused(DBEdit9)) return;
    DBEdit17->setText(FloatToEdit(NumberIn(DBEdit3->text()) * NumberIn(DBEdit8->text()) * NumberIn(DBEdit9->text())));
}

// The same product for the transport sizes, written to the transport volume.
void TFrmWzInput::BoxSizeExit() {
    if (NumberEditRefused(DBEdit10) || NumberEditRefused(DBEdit12) || NumberEditRefused(DBEdit14)) return;
    DBEdit18->setText(
        FloatToEdit(NumberIn(DBEdit10->text()) * NumberIn(DBEdit12->text()) * NumberIn(DBEdit14->text())));
}

void TFrmWzInput::RoyaltyTypeChanged() {
    // Index 3 is the one royalty type whose formula subtracts a base. For the others the base is
    // hidden but keeps its value, and WriteBack still stores it.
    const bool base = DBRadioGroup2->ItemIndex() == 3;
    lbRoyaltyBase->setVisible(base);
    dbedtRoyaltyBase->setVisible(base);
}

// --- package --------------------------------------------------------------------------------

void TFrmWzInput::ShowGoodsInfo() {
    // After this call the parent number is either valid or blank, since a number that cannot be
    // found is cleared together with its descriptions. Without a data module it is cleared too.
    // The package quantity is left as it was, unlike in btnClearItemsClick.
    const QString code = EdtParentPartNumber->text().trimmed();
    RecWZ goods;
    if (!code.isEmpty() && DM && IsValidPartNumber(*DM, code, goods)) {
        EdtParentName->setText(goods.Name);
        EdtParentSpec->setText(goods.Specification);
        edtParentDesc1->setText(goods.description1);
        edtParentDesc2->setText(goods.description2);
        edtParentDesc3->setText(goods.description3);
        edtParentUnit->setText(goods.sUnit);
    } else {
        for (QLineEdit* e : {EdtParentPartNumber, EdtParentName, EdtParentSpec, edtParentDesc1, edtParentDesc2,
                             edtParentDesc3, edtParentUnit})
            e->clear();
    }
}

void TFrmWzInput::btnMoreItemsClick() {
    const QString chosen = SelectPartNumber(this, false, QString());
    // Cancelling the picker leaves the parent package as it was.
    if (chosen.isEmpty()) return;
    EdtParentPartNumber->setText(chosen);
    // setText does not emit editingFinished, so the lookup has to be called here.
    ShowGoodsInfo();
}

void TFrmWzInput::btnClearItemsClick() {
    // Also empties the quantity, which ShowGoodsInfo leaves alone. With the parent blank,
    // WriteBack clears the parent column and stores a quantity of 0.
    for (QLineEdit* e : {EdtParentPartNumber, EdtParentName, EdtParentSpec, edtParentDesc1, edtParentDesc2,
                         edtParentDesc3, edtParentUnit, edtPackageQty})
        e->clear();
}

// --- numbering and copying -----------------------------------------------------------------

void TFrmWzInput::btnMoreAutoPartNumberClick() {
    TFrmAutoPartNumber dialog(this);
    dialog.exec();
}

void TFrmWzInput::chkAutoCopyClick() {
    // The switch is kept in memory for the next dialog and in the settings file for the next
    // start. The handler hangs on clicked, which setChecked does not emit, so FormShow can set the
    // box without writing the file.
    AutoCopyItem = chkAutoCopy->isChecked();
    TMemIniFile ini(StockIniFileName());
    ini.WriteBool(QStringLiteral("switch"), QStringLiteral("AutoCopyItem"), AutoCopyItem);
    // The file is written when the value really changed, and the owner-only setting is made before
    // the write so that it applies to it.
    if (ini.Modified()) {
        ini.SetOwnerOnly(true);
        ini.UpdateFile();
    }
}

// --- attachments ----------------------------------------------------------------------------

void TFrmWzInput::GetAttachmentList(const QString& APartNumber) {
    // Loads once per dialog. A second FormShow would otherwise read the stored list again over
    // attachments the user has changed meanwhile.
    if (FAttachLoaded) return;
    FAttachLoaded = true;
    // New goods have no stored attachments; the page stays empty and keeps its plain title without
    // a count.
    if (FDataSet && FDataSet->State() == TDataSetState::Insert) return;
    FrameAttachs1->GetAttachmentList(QStringLiteral("attachments"), QStringLiteral("partnumber"),
                                     vtNoType, APartNumber);
    // The language text carries a %d, which is replaced by the number of attachments just loaded.
    PageControl1->setTabText(PageControl1->indexOf(TabSheetAttach),
                             GetLangString(QStringLiteral("attach")).replace(QStringLiteral("%d"),
                                                                             QString::number(FrameAttachs1->Count())));
}

// Stores under the new number, while loading used the old one, so it belongs after the row has
// been saved with that number. The result is passed on to the caller of the save step.
bool TFrmWzInput::SaveAttachmentList() {
    return FrameAttachs1->SaveAttachmentList(QStringLiteral("attachments"), QStringLiteral("partnumber"),
                                             vtNoType, FNewPartNumber);
}
