/*
 * The common editor window of the voucher kinds. The constructor builds the tool bar, head, line
 * grid, foot and style strip and binds the actions; FormShow then does what needs the finished
 * controls and starts the opening command through InitVoucher. A document reaches the screen
 * through ShowStoredVoucher, which checks the read right, fills Records and has the controls
 * redrawn from it. Navigation keeps its position in FPlace, with FPlaceFirst and FPlaceLast
 * telling whether it stands at an end. Commands run inside RunCommand, which reports errors and
 * refreshes the actions, and nowStatus decides whether closing has to ask about saving.
 */
#include "documents/framework/TBaseVoucherForm.h"

#include "datamodule/DM.h"
#include "datamodule/DMErrors.h"
#include "datamodule/VoucherReadRights.h"
#include "datamodule/storage/TDMStorage.h"
#include "documents/framework/TVoucherWzSelector.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/FixedFormatSettings.h"
#include "foundation/common/FormatFloatN.h"
#include "foundation/common/LangFormat.h"
#include "foundation/common/SqlText.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/controls/TFlowPanel.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/forms/LangControls.h"
#include "foundation/forms/TImageList.h"
#include "foundation/forms/ThemeIcons.h"
#include "documents/framework/ReportMenu.h"
#include "documents/framework/VoucherPrinting.h"
#include "foundation/forms/TMainFormLink.h"
#include "foundation/language/Language.h"
#include "foundation/lists/DataExchange.h"
#include "foundation/language/ProgramFolder.h"
#include "masterdata/SelectorMembers.h"
#include "platform/ini/TMemIniFile.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdlib>

using tarvik::ui::MessageBox;
using tarvik::ui::TMsgIcon;

namespace {

// An empty hint puts the caption into the tool tip but leaves the status tip empty. The shortcut
// works only while the focus is inside a widget the action was added to, so several open editors
// can each own Ctrl+S without the key becoming ambiguous.
QAction* NewAction(QObject* parent, const char* name, const QString& caption, const QString& hint,
                   const QKeySequence& key = QKeySequence()) {
    auto* a = new QAction(caption, parent);
    a->setObjectName(QLatin1String(name));
    a->setToolTip(hint.isEmpty() ? caption : hint);
    a->setStatusTip(hint);
    a->setProperty("Category", QStringLiteral("operat"));
    if (!key.isEmpty()) {
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    return a;
}

// The field takes no focus, so Tab passes over it. Code can still set its text, and setText emits
// textChanged, which the constructor relies on for LbOperator and LbKADate.
QLineEdit* ReadOnlyEdit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, QColor(192, 220, 192));  // money green
    e->setPalette(p);
    return e;
}

// A button running an action, never taking the focus from the document.
QToolButton* ActionButton(QWidget* parent, const char* name, QAction* action) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setDefaultAction(action);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QLabel* NewLabel(QWidget* parent, const QString& name, const QString& caption) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    return l;
}

bool OneOf(TVoucherType t, std::initializer_list<TVoucherType> list) {
    for (TVoucherType v : list)
        if (v == t) return true;
    return false;
}

} // namespace

// The build order matters. CreateToolBar comes first because it creates the actions that the help
// row, the memo button and the two foot buttons take as their default action. The visibility rules
// need the foot and the reserved panels, and the signals are connected last, so that building the
// controls runs no command.
TBaseVoucherForm::TBaseVoucherForm(TVoucherType AVoucherType, CMD ACMD, const QString& AVoucherNO, QWidget* parent)
    : TBaseMDIChildForm(parent), nowVoucherType(AVoucherType), FCommand(ACMD), FVoucherNO(AVoucherNO) {
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    CreateToolBar();
    main->addWidget(CoolBarTools);

    PanelVoucher = new QWidget(this);
    PanelVoucher->setObjectName(QStringLiteral("PanelVoucher"));
    auto* v = new QVBoxLayout(PanelVoucher);
    v->setContentsMargins(8, 4, 8, 4);
    main->addWidget(PanelVoucher, 1);

    auto* titleRow = new QHBoxLayout;
    PanelTitle = new QLabel(QStringLiteral("单据名"), PanelVoucher);
    PanelTitle->setObjectName(QStringLiteral("PanelTitle"));
    QFont tf = PanelTitle->font();
    tf.setPointSizeF(tf.pointSizeF() * 1.6);
    tf.setBold(true);
    PanelTitle->setFont(tf);
    PanelTitle->setAlignment(Qt::AlignCenter);
    PanelHelp = new QWidget(PanelVoucher);
    PanelHelp->setObjectName(QStringLiteral("PanelHelp"));
    auto* help = new QHBoxLayout(PanelHelp);
    help->setContentsMargins(0, 0, 0, 0);
    sbtnColumnProperty = new QToolButton(PanelHelp);
    sbtnColumnProperty->setObjectName(QStringLiteral("sbtnColumnProperty"));
    sbtnColumnProperty->setText(QStringLiteral("界面设置"));
    sbtnColumnProperty->setToolTip(QStringLiteral("界面/表格/快捷键设置"));
    sbtnColumnProperty->setAutoRaise(true);
    btnAttachment = new QToolButton(PanelHelp);
    btnAttachment->setObjectName(QStringLiteral("btnAttachment"));
    btnAttachment->setDefaultAction(Action_Attachment);
    btnAttachment->setAutoRaise(true);
    btnImport = new QToolButton(PanelHelp);
    btnImport->setObjectName(QStringLiteral("btnImport"));
    btnImport->setDefaultAction(Action_Import);
    btnImport->setAutoRaise(true);
    btnImport->setFocusPolicy(Qt::NoFocus);
    btnOutport = new QToolButton(PanelHelp);
    btnOutport->setObjectName(QStringLiteral("btnOutport"));
    btnOutport->setDefaultAction(Action_Outport);
    btnOutport->setAutoRaise(true);
    btnOutport->setFocusPolicy(Qt::NoFocus);
    help->addWidget(btnImport);
    help->addWidget(btnOutport);
    help->addWidget(btnAttachment);
    help->addWidget(sbtnColumnProperty);
    titleRow->addStretch(1);
    titleRow->addWidget(PanelTitle, 0);
    titleRow->addStretch(1);
    titleRow->addWidget(PanelHelp, 0, Qt::AlignBottom);
    v->addLayout(titleRow);
    connect(sbtnColumnProperty, &QToolButton::clicked, this, [this] { sbtnColumnPropertyClick(); });

    CreateHead();
    v->addWidget(PanelHead);
    CreateGrid();
    v->addWidget(PanelDataGrid, 1);
    CreateFoot();
    v->addWidget(PanelFoot);

    CreateStyleStrip();
    main->addWidget(PanelVoucherStyle);

    // Form creation of the base: actions by kind, masking of the invoice amount, spare head
    // panels off until the operator switches them on.
    Action_Exit->setVisible(QGuiApplication::primaryScreen() &&
                            QGuiApplication::primaryScreen()->geometry().width() > 1024);
    // The two lists differ in vtQUOTATION alone: a quotation can be neither reversed nor closed,
    // while the other kinds listed can be closed but not reversed. A new kind missing from both
    // lists gets the reversal command and no closing command.
    Action_red->setVisible(!OneOf(nowVoucherType, {vtCGDHD, vtXSDHD, vtQUOTATION, vtCKSQD, vtCGSQD, vtSCDHD, vtSCPGD}));
    Action_CloseOrder->setVisible(OneOf(nowVoucherType, {vtCGDHD, vtXSDHD, vtCKSQD, vtCGSQD, vtSCDHD, vtSCPGD}));
    // Two separate user settings apply: HideSellingPrice masks the amount for vtXSCKD, HidePrice
    // for the other four kinds. The password echo changes only what is drawn, so text() still
    // returns the real amount to the code.
    if ((nowVoucherType == vtXSCKD && CurrentUser.HideSellingPrice) ||
        (OneOf(nowVoucherType, {vtCGRKD, vtRKD, vtCKD, vtDHD}) && CurrentUser.HidePrice))
        edtInvoiceAmount->setEchoMode(QLineEdit::Password);
    // Only these four kinds keep the invoice fields. Their labels are held in no member, so they
    // are found by the "lbInvoice" prefix of the names CreateFoot gave them; a label named
    // otherwise would stay behind without its field.
    if (!OneOf(nowVoucherType, {vtCGRKD, vtRKD, vtCKD, vtXSCKD})) {
        for (QWidget* w : {static_cast<QWidget*>(edtInvoiceNO), static_cast<QWidget*>(edtInvoiceDate),
                           static_cast<QWidget*>(edtInvoiceAmount), static_cast<QWidget*>(edtInvoiceType),
                           static_cast<QWidget*>(edtInvoiceMemo), static_cast<QWidget*>(btnInvoce)})
            w->setVisible(false);
        for (QLabel* l : PanelFoot->findChildren<QLabel*>())
            if (l->objectName().startsWith(QLatin1String("lbInvoice"))) l->setVisible(false);
    }
    // The presence of the key shows the panel, whatever value is stored under it. To hide a panel
    // again the key has to be removed from the section, not set to 0.
    const TMemIniFile layout(GetExePath() + QStringLiteral("ColWidth.ini"));
    for (int i = 0; i < 5; ++i)
        PanelReserved[i]->setVisible(layout.ValueExists(Section(), QStringLiteral("PanelReserved%1.Visible").arg(i)));
    nowStatus = TEditStatus::desBrow;

    // Esc anywhere in the window closes it.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    // Escape is used up by the innermost thing that is open: first a dialog, then a dropped-down
    // selector, and only then the window. With a selector list open it therefore takes two presses
    // to leave the editor.
    connect(esc, &QShortcut::activated, this, [this] {
        // A dialog over the editor (a picker, a question) owns Escape; the editor stays.
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window()) return;
        for (TFrameSelector* f : findChildren<TFrameSelector*>())
            if (f->DroppedDown()) {
                f->CloseUp(false);
                return;
            }
        Action_Exit->trigger();
    });
    // Each command goes through RunCommand so that no exception escapes into Qt's signal delivery,
    // which is not made to carry one. Action_Exit is the one action connected without it, so no
    // UpdateActions follows its close().
    connect(Action_New, &QAction::triggered, this, [this] { RunCommand([this] { Action_NewExecute(); }); });
    connect(Action_Edit, &QAction::triggered, this, [this] { RunCommand([this] { Action_EditExecute(); }); });
    connect(Action_Save, &QAction::triggered, this, [this] { RunCommand([this] { Action_SaveExecute(); }); });
    connect(Action_Undo, &QAction::triggered, this, [this] { RunCommand([this] { Action_UndoExecute(); }); });
    connect(Action_Copy, &QAction::triggered, this, [this] { RunCommand([this] { Action_CopyExecute(); }); });
    connect(Action_Top, &QAction::triggered, this, [this] { RunCommand([this] { Action_TopExecute(); }); });
    connect(Action_Prior, &QAction::triggered, this, [this] { RunCommand([this] { Action_PriorExecute(); }); });
    connect(Action_Next, &QAction::triggered, this, [this] { RunCommand([this] { Action_NextExecute(); }); });
    connect(Action_Bottom, &QAction::triggered, this, [this] { RunCommand([this] { Action_BottomExecute(); }); });
    connect(Action_Exit, &QAction::triggered, this, [this] { Action_ExitExecute(); });
    connect(Action_Del, &QAction::triggered, this, [this] { RunCommand([this] { Action_DelExecute(); }); });
    connect(Action_KeepAccount, &QAction::triggered, this,
            [this] { RunCommand([this] { Action_KeepAccountExecute(); }); });
    connect(Action_red, &QAction::triggered, this, [this] { RunCommand([this] { Action_redExecute(); }); });
    connect(Action_Invoice, &QAction::triggered, this, [this] { RunCommand([this] { Action_InvoiceExecute(); }); });
    connect(Action_Print, &QAction::triggered, this, [this] { RunCommand([this] { Action_PrintExecute(); }); });
    connect(Action_Preview, &QAction::triggered, this, [this] { RunCommand([this] { Action_PreviewExecute(); }); });
    connect(Action_Design, &QAction::triggered, this, [this] { RunCommand([this] { Action_DesignExecute(); }); });
    connect(Action_memo, &QAction::triggered, this, [this] { RunCommand([this] { Action_memoExecute(); }); });
    connect(Action_CloseOrder, &QAction::triggered, this,
            [this] { RunCommand([this] { Action_CloseOrderExecute(); }); });
    connect(Action_Attachment, &QAction::triggered, this,
            [this] { RunCommand([this] { Action_AttachmentExecute(); }); });
    connect(Action_Import, &QAction::triggered, this, [this] { RunCommand([this] { Action_ImportExecute(); }); });
    connect(Action_Outport, &QAction::triggered, this, [this] { RunCommand([this] { Action_OutportExecute(); }); });
    connect(Action_Find, &QAction::triggered, this, [this] { RunCommand([this] { Action_FindExecute(); }); });
    // The line exchange is offered while the data-exchange module provides it.
    Action_Import->setVisible(static_cast<bool>(DataExchange().ImportToGrid));
    Action_Outport->setVisible(static_cast<bool>(DataExchange().ExportGridsToFile));
    CreateLineOperations();
    // These two fields are written when a document is shown or marked as not posted, so their
    // change refreshes the actions without a separate call. The call below covers the start, when
    // neither text has changed yet.
    connect(LbOperator, &QLineEdit::textChanged, this, [this] { UpdateActions(); });
    connect(LbKADate, &QLineEdit::textChanged, this, [this] { UpdateActions(); });
    UpdateActions();
}

// Defined here, where TDMStorage is a complete type: the unique_ptr member needs that to delete
// its object.
TBaseVoucherForm::~TBaseVoucherForm() = default;

// Creates the storage module at the first use and keeps it for this editor, which owns it. DM is
// dereferenced, so the data module must exist by then.
TDMStorage& TBaseVoucherForm::Storage() {
    if (!FStorage) FStorage = std::make_unique<TDMStorage>(*DM);
    return *FStorage;
}

void TBaseVoucherForm::CreateToolBar() {
    CoolBarTools = new QWidget(this);
    CoolBarTools->setObjectName(QStringLiteral("CoolBarTools"));
    auto* l = new QHBoxLayout(CoolBarTools);
    l->setContentsMargins(0, 0, 0, 0);
    ToolBar1 = new QToolBar(CoolBarTools);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    l->addWidget(ToolBar1);

    Action_New = NewAction(this, "Action_New", QStringLiteral("新单"), QStringLiteral("开始录入新的单据"),
                           QKeySequence(Qt::CTRL | Qt::Key_N));
    Action_Edit = NewAction(this, "Action_Edit", QStringLiteral("修改"), QStringLiteral("修改当前单据"),
                            QKeySequence(Qt::CTRL | Qt::Key_E));
    // An editable text field that has the focus claims plain Delete for its own editing, so the
    // key deletes characters there and does not start this command.
    Action_Del = NewAction(this, "Action_Del", QStringLiteral("删除"), QStringLiteral("删除"), QKeySequence(Qt::Key_Delete));
    Action_Save = NewAction(this, "Action_Save", QStringLiteral("保存"), QStringLiteral("保存当前单据"),
                            QKeySequence(Qt::CTRL | Qt::Key_S));
    Action_Undo = NewAction(this, "Action_Undo", QStringLiteral("撤消"), QStringLiteral("撤消当前修改"));
    Action_Copy = NewAction(this, "Action_Copy", QStringLiteral("复制"), QStringLiteral("复制当前单据"));
    Action_red = NewAction(this, "Action_red", QStringLiteral("红冲"), QStringLiteral("生成红冲单"));
    Action_CloseOrder = NewAction(this, "Action_CloseOrder", QStringLiteral("关闭"), QStringLiteral("关闭订单"));
    // Qt flips a checkable action before it emits triggered, so Action_CloseOrderExecute already
    // sees the new checked state when it runs.
    Action_CloseOrder->setCheckable(true);
    Action_Print = NewAction(this, "Action_Print", QStringLiteral("打印"), QString(), QKeySequence(Qt::CTRL | Qt::Key_P));
    Action_Preview = NewAction(this, "Action_Preview", QStringLiteral("预览"), QString());
    Action_Design = NewAction(this, "Action_Design", QStringLiteral("设计"), QString());
    Action_Top = NewAction(this, "Action_Top", QStringLiteral("最前"), QStringLiteral("第一张单据"));
    Action_Prior = NewAction(this, "Action_Prior", QStringLiteral("前一"), QStringLiteral("前一张单据"));
    Action_Find = NewAction(this, "Action_Find", QStringLiteral("查询"), QStringLiteral("查询单据"));
    Action_Next = NewAction(this, "Action_Next", QStringLiteral("后一"), QStringLiteral("后一张单据"));
    Action_Bottom = NewAction(this, "Action_Bottom", QStringLiteral("最后"), QStringLiteral("最后一张单据"));
    Action_Exit = NewAction(this, "Action_Exit", QStringLiteral("退出"), QStringLiteral("退出"));
    Action_KeepAccount = NewAction(this, "Action_KeepAccount", QStringLiteral("记账"), QString());
    Action_Invoice = NewAction(this, "Action_Invoice", QStringLiteral("登记发票"), QString());
    Action_memo = NewAction(this, "Action_memo", QStringLiteral("..."), QStringLiteral("修改备注"));
    Action_Attachment = NewAction(this, "Action_Attachment", QStringLiteral("附件(0)"), QString());
    Action_Import = NewAction(this, "Action_Import", QStringLiteral("导入"), QString(), QKeySequence(Qt::CTRL | Qt::Key_I));
    Action_Outport = NewAction(this, "Action_Outport", QStringLiteral("导出"), QString(), QKeySequence(Qt::CTRL | Qt::Key_O));
    addActions({Action_New, Action_Edit, Action_Del, Action_Save, Action_Undo, Action_Copy, Action_red,
                Action_CloseOrder, Action_Print, Action_Preview, Action_Design, Action_Top, Action_Prior, Action_Find,
                Action_Next, Action_Bottom, Action_Exit, Action_KeepAccount, Action_Invoice, Action_memo,
                Action_Attachment, Action_Import, Action_Outport});

    const auto button = [this](const char* name, QAction* action) {
        QToolButton* b = ActionButton(ToolBar1, name, action);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        // A command the kind does not have leaves neither a grey button nor a gap: the
        // button's place on the tool bar follows its action's visibility.
        QAction* place = ToolBar1->addWidget(b);
        // The action returned by addWidget has to be hidden, since a tool bar does not let go of
        // the place when the widget itself is hidden. The signal is needed because visibility
        // changes later: the constructor hides Action_red and Action_CloseOrder by kind only after
        // this bar is built.
        place->setVisible(action->isVisible());
        connect(action, &QAction::visibleChanged, place, [place, action] { place->setVisible(action->isVisible()); });
        return b;
    };
    ToolBtnNew = button("ToolBtnNew", Action_New);
    ToolBtnEdit = button("ToolBtnEdit", Action_Edit);
    ToolBtnDelete = button("ToolBtnDelete", Action_Del);
    ToolBtnSave = button("ToolBtnSave", Action_Save);
    ToolBtnUndo = button("ToolBtnUndo", Action_Undo);
    ToolBtnCopy = button("ToolBtnCopy", Action_Copy);
    ToolButtonRed = button("ToolButtonRed", Action_red);
    ToolBtnCloseOrder = button("ToolBtnCloseOrder", Action_CloseOrder);
    ToolBtnPrint = button("ToolBtnPrint", Action_Print);
    ToolBtnPreview = button("ToolBtnPreview", Action_Preview);
    ToolBtnReportDesign = button("ToolBtnReportDesign", Action_Design);
    PopupMenuReport = new QMenu(this);
    PopupMenuReport->setObjectName(QStringLiteral("PopupMenuReport"));
    ToolBtnReportDesign->setMenu(PopupMenuReport);
    // In this mode a click on the button runs Action_Design, and only the arrow beside it opens
    // the template menu. The menu is still empty here; RebuildReportMenu fills it.
    ToolBtnReportDesign->setPopupMode(QToolButton::MenuButtonPopup);
    ToolBar1->addSeparator();
    ToolBtnTop = button("ToolBtnTop", Action_Top);
    ToolBtnPrior = button("ToolBtnPrior", Action_Prior);
    ToolBtnSearch = button("ToolBtnSearch", Action_Find);
    ToolBtnNext = button("ToolBtnNext", Action_Next);
    ToolBtnBottom = button("ToolBtnBottom", Action_Bottom);
    ToolBar1->addSeparator();
    ToolBtnExit = button("ToolBtnExit", Action_Exit);
    LoadToolBarImages();
}

// Returns a reference to the pointer, so a caller can assign the list through it. All editors
// share that list and none owns it. It must be set before an editor is built, because
// CreateToolBar reads it once through LoadToolBarImages; an editor built earlier keeps its buttons
// without pictures.
const TImageList*& TBaseVoucherForm::ToolBarImages() {
    static const TImageList* images = nullptr;
    return images;
}

// The commands' places in the document image list: "New", "Edit", "Delete", "Save", "Undo",
// "Copy", "Print", "Preview", "ReportDesign", "Top", "Back", "Find", "Next", "Bottom", "Close",
// "Help", "Dollor", "Red", "OrderClose".
void TBaseVoucherForm::LoadToolBarImages() {
    const TImageList* images = ToolBarImages();
    if (!images) return;
    // The numbers are positions in the shared image list, so reordering that list changes the
    // pictures. The step from 14 to 17 passes over "Help" and "Dollor", which no action here uses.
    // An index beyond the end of a shorter list leaves that action without an icon.
    const std::pair<QAction*, int> pictures[] = {
        {Action_New, 0},    {Action_Edit, 1},     {Action_Del, 2},    {Action_Save, 3},    {Action_Undo, 4},
        {Action_Copy, 5},   {Action_Print, 6},    {Action_Preview, 7}, {Action_Design, 8}, {Action_Top, 9},
        {Action_Prior, 10}, {Action_Find, 11},    {Action_Next, 12},  {Action_Bottom, 13}, {Action_Exit, 14},
        {Action_red, 17},   {Action_CloseOrder, 18},
    };
    for (const auto& [action, index] : pictures)
        if (index < images->Count()) action->setIcon(images->Icon(index));
}

// Builds one head field as label, input and optional button in a panel of its own and hands the
// panel to PanelHead, which must exist already. The input and button are created without a parent,
// and this call gives them one, so the panel deletes them. LayoutHeadPanels expects the label and
// the input to be direct children of the panel.
QWidget* TBaseVoucherForm::AddHeadPanel(const QString& AName, const QString& ALabelName, const QString& ACaption,
                                        QWidget* AInput, QWidget* AButton) {
    auto* panel = new QWidget(PanelHead);
    panel->setObjectName(AName);
    panel->setProperty("langClass", QStringLiteral("Panel"));
    auto* l = new QHBoxLayout(panel);
    l->setContentsMargins(2, 2, 2, 2);
    l->setSpacing(4);
    QLabel* label = NewLabel(panel, ALabelName, ACaption);
    label->setBuddy(AInput);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->addWidget(label);
    AInput->setParent(panel);
    l->addWidget(AInput, 1);
    if (AButton) {
        AButton->setParent(panel);
        l->addWidget(AButton);
    }
    PanelHead->AddControl(panel);
    return panel;
}

void TBaseVoucherForm::CreateHead() {
    PanelHead = new TFlowPanel(PanelVoucher);
    PanelHead->setObjectName(QStringLiteral("PanelHead"));
    EdtDjbh = new QLineEdit;
    EdtDjbh->setObjectName(QStringLiteral("EdtDjbh"));
    btnMoreAutoVoucherNO = new QToolButton;
    btnMoreAutoVoucherNO->setObjectName(QStringLiteral("btnMoreAutoVoucherNO"));
    btnMoreAutoVoucherNO->setText(QStringLiteral("..."));
    btnMoreAutoVoucherNO->setFocusPolicy(Qt::NoFocus);
    Panel1 = AddHeadPanel(QStringLiteral("Panel1"), QStringLiteral("Label1"), QStringLiteral("*单据编号"), EdtDjbh,
                          btnMoreAutoVoucherNO);
    EdtBZ = new QPlainTextEdit;
    EdtBZ->setObjectName(QStringLiteral("EdtBZ"));
    // Without this Tab would be typed into the memo as a character instead of moving to the next
    // field.
    EdtBZ->setTabChangesFocus(true);
    EdtBZ->setFixedHeight(EdtDjbh->sizeHint().height() * 2);
    EdtBZ->installEventFilter(this);
    btnMemo = new QToolButton;
    btnMemo->setObjectName(QStringLiteral("btnMemo"));
    btnMemo->setDefaultAction(Action_memo);
    Action_memo->setIcon(ThemeIcon(QStringLiteral("edit")));
    btnMemo->setFocusPolicy(Qt::NoFocus);
    Panel2 = AddHeadPanel(QStringLiteral("Panel2"), QStringLiteral("Label2"), QStringLiteral("备注"), EdtBZ, btnMemo);
    for (int i = 0; i < 5; ++i) {
        edtReserved[i] = new QLineEdit;
        edtReserved[i]->setObjectName(QStringLiteral("edtReserved%1").arg(i));
        // Object names count from 0 and captions from 1: PanelReserved0 holds edtReserved0 and
        // reads "附加1". Layout keys in ColWidth.ini use the number that counts from 0.
        PanelReserved[i] = AddHeadPanel(QStringLiteral("PanelReserved%1").arg(i), QStringLiteral("lbReserved%1").arg(i),
                                        QStringLiteral("附加%1").arg(i + 1), edtReserved[i]);
    }
}

void TBaseVoucherForm::CreateGrid() {
    PanelDataGrid = new QWidget(PanelVoucher);
    PanelDataGrid->setObjectName(QStringLiteral("PanelDataGrid"));
    auto* l = new QVBoxLayout(PanelDataGrid);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    sgVoucherDetail = new TImpStringgrid(PanelDataGrid);
    sgVoucherDetail->setObjectName(QStringLiteral("sgVoucherDetail"));
    sgVoucherDetail->SetDefaultColWidth(40);
    sgVoucherDetail->SetOptions(TImpStringgrid::goTabs);
    l->addWidget(sgVoucherDetail, 1);
    sgTotal = new TImpStringgrid(PanelDataGrid);
    sgTotal->setObjectName(QStringLiteral("sgTotal"));
    sgTotal->SetFixedRows(0);
    sgTotal->SetFixedCols(1);
    sgTotal->SetRowCount(1);
    sgTotal->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sgTotal->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sgTotal->setFocusPolicy(Qt::NoFocus);
    // The height fits exactly one row plus both frame edges and two spare pixels: a row of 20 with
    // a frame of 1 gives 20 + 2 + 2 = 24. With the scroll bars switched off, anything lower would
    // cut the row.
    sgTotal->setFixedHeight(sgTotal->DefaultRowHeight() + 2 * sgTotal->frameWidth() + 2);
    l->addWidget(sgTotal);
    edtPartNumber = new TSelectorEdit(PanelDataGrid);
    edtPartNumber->setObjectName(QStringLiteral("edtPartNumber"));
    edtPartNumber->hide();

    // The grid reads can after the call to learn whether the cell may be entered. RunCommand runs
    // its function before it returns, so capturing the reference is sound; the key in OnKeyPress
    // is passed back in the same way.
    sgVoucherDetail->OnSelectCell = [this](QObject*, int c, int r, bool& can) {
        RunCommand([&] { sgVoucherDetailSelectCell(c, r, can); });
    };
    sgVoucherDetail->OnEnter = [this](QObject*) { sgVoucherDetailEnter(); };
    sgVoucherDetail->OnExit = [this](QObject*) { sgVoucherDetailExit(); };
    sgVoucherDetail->OnKeyPress = [this](QObject*, QChar& k) { RunCommand([&] { sgVoucherDetailKeyPress(k); }); };
    sgVoucherDetail->OnEditButtonClick = [this](QObject*) {
        RunCommand([this] { sgVoucherDetailEditButtonClick(); });
    };
    sgVoucherDetail->OnCellGotFocus = [this](QObject* sender, int c, int r) {
        // The grid reports the cell editor on each entry, so a property on the widget marks it as
        // prepared. Without the mark HookCellEditorMenu would run again for the same widget at
        // every cell. A newly created editor widget carries no mark and is hooked at its first
        // focus.
        if (auto* w = qobject_cast<QWidget*>(sender); w && !w->property("DblClickHooked").toBool()) {
            w->setProperty("DblClickHooked", true);
            w->installEventFilter(this);
            HookCellEditorMenu(w);
        }
        sgVoucherDetailCellGotFocus(c, r);
    };
    sgVoucherDetail->OnDrawCell = [this](QObject*, QPainter*, int, int, const QRect&) { sgVoucherDetailDrawCell(); };
    // Mouse events of a scroll area arrive at its viewport, so a filter on the grid itself would
    // not see the double clicks that eventFilter looks for.
    sgVoucherDetail->viewport()->installEventFilter(this);
}

void TBaseVoucherForm::CreateFoot() {
    PanelFoot = new QWidget(PanelVoucher);
    PanelFoot->setObjectName(QStringLiteral("PanelFoot"));
    auto* g = new QGridLayout(PanelFoot);
    g->setContentsMargins(0, 4, 0, 0);
    LbOperator = ReadOnlyEdit(PanelFoot, "LbOperator");
    LbOpDate = ReadOnlyEdit(PanelFoot, "LbOpDate");
    lbKAName = ReadOnlyEdit(PanelFoot, "lbKAName");
    LbKADate = ReadOnlyEdit(PanelFoot, "LbKADate");
    btnKeepAccount = ActionButton(PanelFoot, "btnKeepAccount", Action_KeepAccount);
    edtInvoiceNO = ReadOnlyEdit(PanelFoot, "edtInvoiceNO");
    edtInvoiceDate = ReadOnlyEdit(PanelFoot, "edtInvoiceDate");
    edtInvoiceAmount = ReadOnlyEdit(PanelFoot, "edtInvoiceAmount");
    edtInvoiceType = ReadOnlyEdit(PanelFoot, "edtInvoiceType");
    edtInvoiceMemo = ReadOnlyEdit(PanelFoot, "edtInvoiceMemo");
    btnInvoce = ActionButton(PanelFoot, "btnInvoce", Action_Invoice);
    // Places a label in the given column and its field in the next one. Labels therefore stand in
    // columns 0, 2, 4 and 6, fields in 1, 3, 5 and 7, and column 8 is left for the two buttons.
    // Only the field columns stretch when the window gets wider.
    const auto put = [&](int row, int col, const char* label, const QString& caption, QWidget* field) {
        g->addWidget(NewLabel(PanelFoot, QLatin1String(label), caption), row, col);
        g->addWidget(field, row, col + 1);
    };
    put(0, 0, "lbOperatorCaption", QStringLiteral("操作员:"), LbOperator);
    put(0, 2, "lbOpDateCaption", QStringLiteral("操作日期:"), LbOpDate);
    put(0, 4, "lbKANameCaption", QStringLiteral("记账人:"), lbKAName);
    put(0, 6, "lbKADateCaption", QStringLiteral("记账日期:"), LbKADate);
    g->addWidget(btnKeepAccount, 0, 8);
    put(1, 0, "lbInvoiceNO", QStringLiteral("票号"), edtInvoiceNO);
    put(1, 2, "lbInvoiceDate", QStringLiteral("开票日期"), edtInvoiceDate);
    put(1, 4, "lbInvoiceAmount", QStringLiteral("发票金额"), edtInvoiceAmount);
    put(1, 6, "lbInvoiceType", QStringLiteral("发票类型"), edtInvoiceType);
    g->addWidget(btnInvoce, 1, 8);
    put(2, 0, "lbInvoiceMemo", QStringLiteral("发票备注"), edtInvoiceMemo);
    g->addWidget(edtInvoiceMemo, 2, 1, 1, 7);
    for (int c : {1, 3, 5, 7}) g->setColumnStretch(c, 1);
}

// --- show and close -------------------------------------------------------------------------

void TBaseVoucherForm::LayoutHeadPanels() {
    // The inputs of all head panels start at one edge: every label takes the widest label's width.
    int widest = 0;
    // Two passes are needed: the widest label is known only after all panels have been seen. A
    // panel without a label as its direct child is passed over. Only size hints are measured, so
    // running this again at a later show gives the same widths for the same texts.
    QList<QLabel*> labels;
    for (int i = 0; i < PanelHead->ControlCount(); ++i)
        if (auto* l = PanelHead->Controls(i)->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
            labels << l;
            widest = std::max(widest, l->sizeHint().width());
        }
    for (QLabel* l : labels) l->setMinimumWidth(widest);
    // The width of 22 zeros in the number field's font: at 8 pixels a digit that is 176 pixels for
    // each input and 352 for the memo, which gets twice as much below. Its panel is therefore left
    // out of the loop, and buttons keep their own size.
    const int inputWidth = EdtDjbh->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 22;
    for (int i = 0; i < PanelHead->ControlCount(); ++i) {
        QWidget* panel = PanelHead->Controls(i);
        if (panel->objectName().contains(QLatin1String("Panel2"))) continue;
        for (QWidget* w : panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (!qobject_cast<QLabel*>(w) && !qobject_cast<QToolButton*>(w)) w->setMinimumWidth(inputWidth);
    }
    EdtBZ->setMinimumWidth(inputWidth * 2);
}

// Finds each known column by name, so that other code can address cells by index although the
// grids of the kinds hold different columns. A negative index means that the grid lacks the
// column, and users of these fields must test for it. The indexes are taken once per show; columns
// inserted or moved afterwards would make them wrong.
void TBaseVoucherForm::LookupColumnIndexes() {
    const auto at = [this](const char* name) { return sgVoucherDetail->ToColIndex(QLatin1String(name)); };
    FPartNumberColIndex = at("PartNumber");
    FQtyColIndex = at("Quantity");
    FWarehouseCodeColIndex = at("WarehouseCode");
    FSrcWarehouseCodeColIndex = at("SourceWarehouse");
    FLotNOColIndex = at("LotNO");
    FTaxRateColIndex = at("TaxRate");
    FTaxColIndex = at("Tax");
    FNameColIndex = at("Name");
    FSpecColIndex = at("Specification");
    FDesc1ColIndex = at("Description1");
    FDesc2ColIndex = at("Description2");
    FDesc3ColIndex = at("Description3");
    FCSizeColIndex = at("CSize");
    FBSizeColIndex = at("BSize");
    FGrossWeightColIndex = at("GrossWeight");
    FNetWeightColIndex = at("NetWeight");
    FProducingAreaColIndex = at("ProducingArea");
    FUnitColIndex = at("Unit");
    FTCSizeColIndex = at("TCSize");
    FTBSizeColIndex = at("TBSize");
    FTGrossWeightColIndex = at("TGrossWeight");
    FTNetWeightColIndex = at("TNetWeight");
    FMemoColIndex = at("Memo");
    FDRColIndex = at("DR");
    FDRDescColIndex = at("DRDesc");
    FOUTMONOColIndex = at("OUTMONO");
    // The temporary byte array lives until the whole statement ends, so the pointer stays valid
    // throughout the lookup. Index 0 belongs to "Additional1" and index 4 to "Additional5".
    for (int i = 0; i < 5; ++i) FReservedColIndex[i] = at(QStringLiteral("Additional%1").arg(i + 1).toLatin1().constData());
}

// The spare line columns from "Additional1" on stay hidden until the operator gives them a width
// in the interface settings. A grid without "Additional1" has no spare columns: nothing hides.
void TBaseVoucherForm::HideSpareColumns() {
    if (FReservedColIndex[0] < 0) return;
    const TMemIniFile layout(GetExePath() + QStringLiteral("ColWidth.ini"));
    // The loop runs to the last column, not just over the five spare ones: with "Additional1" at
    // 20 in a grid of 25 columns it tests 20 to 24. Any column placed after the spare ones is
    // therefore hidden too until a width is stored for it.
    for (int c = FReservedColIndex[0]; c < sgVoucherDetail->ColCount(); ++c)
        if (!layout.ValueExists(Section(), QStringLiteral("sgVoucherDetail.ColWidths[%1]").arg(c)))
            sgVoucherDetail->SetColWidths(c, -1);
}

// Gives each selector edit the picker that belongs to its object name. Comparison ignores case,
// and an edit whose name is not in the table stays without a picker. The pickers are created on
// the form, where the Escape handler finds them among its children. A new kind of edit needs only
// a new row here.
void TBaseVoucherForm::AttachSelectors() {
    struct Binding {
        const char* Name;
        std::function<TFrameSelector*(QWidget*)> Create;
    };
    const Binding bindings[] = {
        {"edtPartNumber", [](QWidget* o) { return new TVoucherWzSelector(o); }},
        {"edtGfdw", [](QWidget* o) { return new TFrameSupplierSelector(o); }},
        {"edtCustomer", [](QWidget* o) { return new TFrameCustomerSelector(o); }},
        {"edtXsfs", [](QWidget* o) { return new TFrameXsfsSelector(o); }},
        {"edtFyfs", [](QWidget* o) { return new TFrameFyfsSelector(o); }},
        {"edtTaxRate", [](QWidget* o) { return new TFrameTaxRateSelector(o); }},
        {"edtCurrency", [](QWidget* o) { return new TFrameCurrencySelector(o); }},
        {"edtCglx", [](QWidget* o) { return new TFrameCglxSelector(o); }},
        {"edtEE", [](QWidget* o) { return new TFrameEESelector(o); }},
        {"edtDept", [](QWidget* o) { return new TFrameDeptSelector(o); }},
        {"edtsclx", [](QWidget* o) { return new TFrameSclxSelector(o); }},
        {"edtRkfs", [](QWidget* o) { return new TFrameRkfsSelector(o); }},
        {"edtCkfs", [](QWidget* o) { return new TFrameCkfsSelector(o); }},
        {"edtDhfs", [](QWidget* o) { return new TFrameDhfsSelector(o); }},
        {"edtKF", [](QWidget* o) { return new TFrameWarehouseSelector(o); }},
        {"edtSrcKF", [](QWidget* o) { return new TFrameWarehouseSelector(o); }},
        {"edtHW", [](QWidget* o) { return new TFramePositionSelector(o); }},
        {"edtSrcHW", [](QWidget* o) { return new TFramePositionSelector(o); }},
        {"edtTgtKF", [](QWidget* o) { return new TFrameTgtWarehouseSelector(o); }},
        {"edtTgtHW", [](QWidget* o) { return new TFrameTgtPositionSelector(o); }},
        {"edtsqlx", [](QWidget* o) { return new TFrameSqlxSelector(o); }},
        {"edtZffs", [](QWidget* o) { return new TFrameZffsSelector(o); }},
        {"edtThfs", [](QWidget* o) { return new TFrameThfsSelector(o); }},
    };
    for (TSelectorEdit* edit : findChildren<TSelectorEdit*>()) {
        // FormShow can run more than once; the mark keeps an edit from getting a second picker.
        if (edit->property("SelectorAttached").toBool()) continue;
        for (const Binding& b : bindings) {
            if (edit->objectName().compare(QLatin1String(b.Name), Qt::CaseInsensitive) != 0) continue;
            edit->setProperty("SelectorAttached", true);
            TFrameSelector* frame = b.Create(this);
            frame->Init(edit);
            const QString name = edit->objectName().toLower();
            if (name == QLatin1String("edtkf") || name == QLatin1String("edtsrckf")) {
                // A warehouse edit offers only the warehouses the operator may change: the save
                // refuses any other.
                const auto filter = [edit](std::vector<quint8> types) {
                    return [edit, types](QObject*, QString& fields, QVariant& values, std::vector<quint8>& match,
                                         std::vector<quint8>& logic) {
                        fields = QStringLiteral("_name;WarehouseCode");
                        values = QVariantList{edit->KeyText(), DM ? DM->GetWriteableWarehouseList(false) : QString()};
                        match = types;
                        logic = {0, 0};
                    };
                };
                edit->OnPrepareFilter = filter({1, 8});
                edit->OnPrepareLocate = filter({4, 8});
            }
            break;
        }
    }
}

// The order counts: HideSpareColumns uses the index that LookupColumnIndexes has just found, and
// the document is loaded last, when columns, selectors and style are ready for it.
void TBaseVoucherForm::FormShow() {
    TBaseMDIChildForm::FormShow();
    LayoutHeadPanels();
    LookupColumnIndexes();
    HideSpareColumns();
    AttachSelectors();
    HideOptionalColumns();
    PrepareVoucherStyle();
    // The template menu is the editor class's (its section and remembered choice).
    if (PopupMenuReport->isEmpty()) RebuildReportMenu();
    if (auto* b = findChild<QAbstractButton*>(QStringLiteral("btnBarcode")))
        connect(b, &QAbstractButton::clicked, this, &TBaseVoucherForm::btnBarcodeClick, Qt::UniqueConnection);
    // With FOpenedByOpener set, the opening command is not started from here. InitVoucher then has
    // to be called from outside, and its result tells that caller the command was carried out.
    if (!FOpenedByOpener) InitVoucher();
}

TCommandResult TBaseVoucherForm::InitVoucher() {
    if (FInitDone) return TCommandResult::Done;
    // Set before the command runs, so a second call, even one made while the command is still
    // busy, returns at once and cannot load or create a document again.
    FInitDone = true;
    switch (FCommand) {
    case CMD::cmdNONE: ClickButton(ToolBtnBottom); break;
    case CMD::cmdADD: ClickButton(ToolBtnNew); break;
    case CMD::cmdEDIT:
        LoadVoucher(FVoucherNO);
        // A document refused or gone is not edited: nothing of it was read.
        if (FVchrFetched && LbKADate->text() == GetLangString(QStringLiteral("notka"))) ClickButton(ToolBtnEdit);
        break;
    case CMD::cmdVIEW: LoadVoucher(FVoucherNO); break;
    }
    return TCommandResult::Done;
}

// Closes without the question about saving. Both settings come before close(), because
// FormCloseQuery reads them.
void TBaseVoucherForm::Discard() {
    FDiscarding = true;
    nowStatus = TEditStatus::desBrow;
    close();
}

void TBaseVoucherForm::FormCloseQuery(bool& CanClose) {
    CanClose = true;
    // A window that is merely browsing closes without a question. Otherwise it is brought to the
    // front first, so that the operator sees which document the question is about. The answer No
    // goes straight on to the base class and the entered changes are dropped.
    if (!FDiscarding && nowStatus != TEditStatus::desBrow) {
        if (auto* sub = qobject_cast<QWidget*>(parentWidget())) sub->raise();
        raise();
        const auto answer = MessageBox(this, GetLangString(QStringLiteral("AskSave")),
                                       GetLangString(QStringLiteral("MTInformation")), TMsgIcon::Question,
                                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel);
        // A question dismissed without a choice counts as Cancel, so the changes cannot be lost by
        // closing the box.
        if (answer == QMessageBox::Cancel || answer == QMessageBox::Escape || answer == QMessageBox::NoButton) {
            CanClose = false;
            return;
        }
        if (answer == QMessageBox::Yes) {
            ClickButton(ToolBtnSave);
            // The click returns no result, so the status tells how the save went: a successful one
            // goes back to desBrow. Any other status means that the document is not stored, and
            // the window stays open with its contents.
            if (nowStatus != TEditStatus::desBrow) {
                CanClose = false;
                return;
            }
        }
    }
    TBaseMDIChildForm::FormCloseQuery(CanClose);
}

void TBaseVoucherForm::Action_ExitExecute() { close(); }

// Runs a command and turns its failure into a message. ShowDbError gets the first chance to word
// the error; when it gives an empty text, or there is no DM, the exception's own text is shown.
// UpdateActions follows on both paths, so the buttons match the state even after a command that
// stopped halfway. Exceptions not derived from std::exception are not caught.
void TBaseVoucherForm::RunCommand(const std::function<void()>& ACommand) {
    try {
        ACommand();
    } catch (const std::exception& e) {
        QString text = DM ? DM->ShowDbError(e) : QString();
        if (text.isEmpty()) text = QString::fromUtf8(e.what());
        MessageBox(this, text, GetLangString(QStringLiteral("MTInformation")), TMsgIcon::Warning);
    }
    UpdateActions();
}

void TBaseVoucherForm::keyPressEvent(QKeyEvent* e) { TBaseMDIChildForm::keyPressEvent(e); }

void TBaseVoucherForm::resizeEvent(QResizeEvent* e) { TBaseMDIChildForm::resizeEvent(e); }

bool TBaseVoucherForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick &&
        (watched == sgVoucherDetail->viewport() || watched == reinterpret_cast<QObject*>(sgVoucherDetail->InplaceEditor()))) {
        if (watched == sgVoucherDetail->viewport()) {
            // The press before the double click moved the cursor to the cell.
            const auto* me = static_cast<QMouseEvent*>(event);
            const QModelIndex i = sgVoucherDetail->indexAt(me->position().toPoint());
            // The model counts rows without the fixed ones: with one fixed row, model row 0 is
            // grid row 1. A double click below the last line gives an invalid index and leaves the
            // cursor where it is, but the command still runs.
            if (i.isValid()) sgVoucherDetail->MoveTo(i.column(), i.row() + sgVoucherDetail->FixedRows());
        }
        RunCommand([this] { sgVoucherDetailDblClick(); });
        // Reporting the event as handled keeps the grid or the cell editor from acting on the same
        // double click.
        return true;
    }
    // The focus event is only observed and goes on to the edit, which still needs it to take the
    // focus.
    if (watched == edtPartNumber && event->type() == QEvent::FocusIn) edtPartNumberEnter();
    if (watched == edtSearchText && event->type() == QEvent::KeyPress &&
        edtSearchTextKeyPress(static_cast<QKeyEvent*>(event)))
        return true;
    if (watched == EdtBZ && event->type() == QEvent::KeyPress) {
        // Enter in the memo goes on to the lines.
        const auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (sgVoucherDetail->isEnabled() && sgVoucherDetail->isVisible()) sgVoucherDetail->setFocus();
            // Enter is consumed even when the grid cannot take the focus, so the key never adds a
            // line to the memo.
            return true;
        }
    }
    return TBaseMDIChildForm::eventFilter(watched, event);
}

// --- loading ------------------------------------------------------------------------------

QString TBaseVoucherForm::GetVoucherNO() const { return VoucherNOOf(Records, nowVoucherType); }

QString TBaseVoucherForm::GetOffsetedVoucherNO() const { return OffsetedVoucherNOOf(Records, nowVoucherType); }

// A given number is shown directly and leaves FPlace as it was. An empty number reloads from the
// navigation's place, which is how the editor finds a document to show after the current one has
// been deleted.
void TBaseVoucherForm::LoadVoucher(const QString& AVoucherNO) {
    if (!AVoucherNO.isEmpty()) {
        ShowStoredVoucher(AVoucherNO);
        return;
    }
    // The document at the navigation's place; when that one is gone (deleted here or elsewhere),
    // the one that took its place. The place stays first when it was.
    const TVoucherPlaceRead at =
        ReadVoucherPlace(*DM, nowVoucherType, TPlaceDirection::Forward, FPlace, 0, FPlace.has_value());
    if (!at.Found) return;
    // Has to be worked out before FPlace is assigned, since it asks whether there was a place at
    // all. Without one the read began at the front, so the document found is the first.
    FPlaceFirst = !FPlace || FPlaceFirst;
    FPlace = at.Found;
    FPlaceLast = !at.More;
    ShowStoredVoucher(FPlace->VoucherNO);
}

void TBaseVoucherForm::ShowStoredVoucher(const QString& AVoucherNO) {
    // A document that is no longer there (deleted meanwhile elsewhere) leaves the record of the
    // document on screen untouched, so that edit, delete and post still act on what is shown.
    // One of a warehouse or department the operator may not read is refused, and nothing of it
    // is read.
    const TVoucherAccess access = VoucherAccess(*DM, nowVoucherType, AVoucherNO);
    if (access == TVoucherAccess::Refused)
        MessageBox(this, FormatLangText(GetLangString(QStringLiteral("novoucherreadright")), {AVoucherNO}),
                   GetLangString(QStringLiteral("MTInformation")), TMsgIcon::Warning);
    // Every value but Readable ends here. Only a refusal was reported above; otherwise the editor
    // returns silently with the old document still shown.
    if (access != TVoucherAccess::Readable) return;
    if (!ReadVoucherRecord(Storage(), nowVoucherType, AVoucherNO, 0, Records)) return;
    FVchrFetched = true;
    // These three kinds also keep their batch list, whose rows are offset by the grid's fixed
    // rows. The list is built from Records and so must follow the read.
    if (OneOf(nowVoucherType, {vtCKD, vtXSCKD, vtDHD}))
        fAllBaths = AllBatchsOf(Records, nowVoucherType, sgVoucherDetail->FixedRows());
    // The title colour and the attachment count both take the document number from Records, so
    // neither may be called before the record is read.
    SetTitleColor();
    ShowVoucher();
    ShowAttachmentCount();
    UpdateActions();
}

void TBaseVoucherForm::SetTitleFontColor(const QColor& AColor) {
    FTitleColor = AColor;
    QPalette p = PanelTitle->palette();
    p.setColor(QPalette::WindowText, AColor);
    PanelTitle->setPalette(p);
}

// Until a colour has been set the stored one is invalid, and black is returned in its place.
QColor TBaseVoucherForm::TitleFontColor() const { return FTitleColor.isValid() ? FTitleColor : QColor(Qt::black); }

// Red marks a document that itself reverses another, dark green one that a later document has
// reversed. The green test comes second, so it wins where both hold. Black is set first because
// the colour of the document shown before would otherwise remain.
void TBaseVoucherForm::SetTitleColor() {
    SetTitleFontColor(Qt::black);
    if (!GetOffsetedVoucherNO().isEmpty()) SetTitleFontColor(Qt::red);
    const QString no = GetVoucherNO();
    // A document without a number cannot have been reversed, and only these five kinds are looked
    // up, so for all others the query is saved.
    if (no.isEmpty() || !OneOf(nowVoucherType, {vtCGRKD, vtRKD, vtCKD, vtXSCKD, vtDHD})) return;
    // A reversal that cannot be looked up is said, never shown as "not reversed" in silence.
    try {
        const auto count = DM->DataFrom(QStringLiteral("select count(*) from `%1` where OffsetedVoucherNO=\"%2\"")
                                            .arg(GetVoucherHzTable(nowVoucherType), EscapeSQLStr(no)));
        if (count->Fields(0).AsInteger() > 0) SetTitleFontColor(QColor(0, 128, 0));
    } catch (const std::exception& e) {
        MessageBox(this, ReadFailedText(e, QStringLiteral("ReversalReadFailed")),
                   GetLangString(QStringLiteral("MTInformation")), TMsgIcon::Warning);
    }
}

void TBaseVoucherForm::ShowAttachmentCount() {
    // The number is escaped: a quote in a document number cannot break the statement. A count
    // that cannot be read shows "?" and is said, never shown as 0.
    try {
        // The table name is part of the condition because documents of two kinds may bear the same
        // number; their attachments are counted apart.
        const auto count = DM->DataFrom(
            QStringLiteral("select count(*) from `attachments_voucher` where TableName=\"%1\" and VoucherNO=\"%2\"")
                .arg(EscapeSQLStr(GetVoucherHzTable(nowVoucherType)), EscapeSQLStr(GetVoucherNO())));
        Action_Attachment->setText(
            FormatLangText(GetLangString(QStringLiteral("attach")), {static_cast<int>(count->Fields(0).AsInteger())}));
    } catch (const std::exception& e) {
        // The language text is used unformatted here: a text like "附件(%d)" becomes "附件(?)".
        // Formatting it would need a number, which is just what is missing.
        Action_Attachment->setText(GetLangString(QStringLiteral("attach")).replace(QStringLiteral("%d"), QStringLiteral("?")));
        MessageBox(this, ReadFailedText(e, QStringLiteral("AttachCountReadFailed")),
                   GetLangString(QStringLiteral("MTInformation")), TMsgIcon::Warning);
    }
}

// --- navigation ---------------------------------------------------------------------------

void TBaseVoucherForm::ShowPlace(const TVoucherPlaceRead& ARead, bool AFirst, bool ALast) {
    if (!ARead.Found) {
        // Nothing stored: the screen keeps what it shows.
        FPlace.reset();
        FPlaceFirst = true;
        FPlaceLast = false;
        return;
    }
    // The place is stored before the document is shown. When ShowStoredVoucher refuses the
    // document or no longer finds it, the navigation has still moved, so the next step goes on
    // beyond it instead of meeting the same document again.
    FPlace = ARead.Found;
    FPlaceFirst = AFirst;
    FPlaceLast = ALast;
    ShowStoredVoucher(FPlace->VoucherNO);
}

void TBaseVoucherForm::MoveRecord(int AStep) {
    if (AStep == 0) return;
    const bool forward = AStep > 0;
    // Before the first move the place is the first document's: a step back stays on it, a step
    // forward goes that many documents on from it.
    TVoucherPlaceRead read;
    // The number passed is how many documents to skip. From a known place a step of 1 skips none
    // and gives the neighbour, a step of 3 skips two. Without a place the count starts on the
    // first document itself, so a step of 1 skips that one and gives the second. A step back
    // without a place reads nothing and ends in LoadFirstRecord.
    if (FPlace || forward)
        read = ReadVoucherPlace(*DM, nowVoucherType, forward ? TPlaceDirection::Forward : TPlaceDirection::Backward,
                                FPlace, FPlace ? std::abs(AStep) - 1 : AStep);
    if (!read.Found) {
        // Fewer documents that way than the step: the move stops on the one at the end.
        if (forward) LoadLastRecord();
        else LoadFirstRecord();
        return;
    }
    // More tells whether further documents lie in the direction of reading, so it can prove only
    // the end being moved towards. The other end is ruled out, because the move has just come from
    // a document on that side.
    ShowPlace(read, !forward && !read.More, forward && !read.More);
}

void TBaseVoucherForm::LoadFirstRecord() {
    const TVoucherPlaceRead read = ReadVoucherPlace(*DM, nowVoucherType, TPlaceDirection::Forward);
    // Reading from the front makes the document found the first by definition; it is also the last
    // when nothing follows, as with a single stored document. LoadLastRecord does the same from
    // the other end.
    ShowPlace(read, true, !read.More);
}

void TBaseVoucherForm::LoadLastRecord() {
    const TVoucherPlaceRead read = ReadVoucherPlace(*DM, nowVoucherType, TPlaceDirection::Backward);
    ShowPlace(read, !read.More, true);
}

bool TBaseVoucherForm::IsFirstRecord() const { return !FPlace || FPlaceFirst; }

// Without a place the editor is taken to stand on the first document, which is the last one only
// if no second exists. That has to be read from the database, so this call can fail where
// IsFirstRecord cannot.
bool TBaseVoucherForm::IsLastRecord() {
    if (!FPlace) return !ReadVoucherPlace(*DM, nowVoucherType, TPlaceDirection::Forward).More;
    return FPlaceLast;
}

void TBaseVoucherForm::SetNavigationEnabled(bool AEnabled) {
    for (QAction* a : {Action_Top, Action_Prior, Action_Next, Action_Bottom}) a->setEnabled(AEnabled);
}

// After a move: Top and Prior follow whether there is a document before the shown one, Next
// and Bottom whether there is one after it; then the shown document's entry style is checked.
void TBaseVoucherForm::AfterMove(bool AEarlierOpen, bool ALaterOpen) {
    Action_Top->setEnabled(AEarlierOpen);
    Action_Prior->setEnabled(AEarlierOpen);
    Action_Next->setEnabled(ALaterOpen);
    Action_Bottom->setEnabled(ALaterOpen);
    // The batch style is checked only when the first check returns true.
    if (CheckMultWPStyle(CMD::cmdVIEW)) CheckMultBatchStyle(CMD::cmdVIEW);
}

void TBaseVoucherForm::Action_TopExecute() {
    if (!IsFirstRecord()) LoadFirstRecord();
    // Next and Bottom are offered without asking whether a later document exists. If there is
    // none, MoveRecord ends on the last document, and Action_NextExecute then switches both off.
    AfterMove(!IsFirstRecord(), true);
}

void TBaseVoucherForm::Action_PriorExecute() {
    MoveRecord(-1);
    AfterMove(!IsFirstRecord(), true);
}

void TBaseVoucherForm::Action_NextExecute() {
    MoveRecord(1);
    // After a step forward Top and Prior are opened without a test; only the far end is checked,
    // here through the flag that the move has just stored.
    AfterMove(true, !IsLastRecord());
}

void TBaseVoucherForm::Action_BottomExecute() {
    LoadLastRecord();
    AfterMove(true, false);
}

// --- language -------------------------------------------------------------------------------

QStringList TBaseVoucherForm::ColumnTitles(const QString& AKey, int ACount) const {
    // The grid's titles are one comma text. When its number of entries does not fit the grid, the
    // text is taken from GetLangFileString instead, and missing entries are filled with empty
    // ones. LanguageChanged indexes the result up to the column count, so it must never be shorter
    // than that.
    QStringList titles = FromCommaText(GetLangString(AKey));
    if (titles.size() != ACount) titles = FromCommaText(GetLangFileString(AKey));
    while (titles.size() < ACount) titles << QString();
    return titles;
}

void TBaseVoucherForm::LanguageChanged(QObject* Sender) {
    TBaseMDIChildForm::LanguageChanged(Sender);
    if (!sgVoucherDetail->SGColumnCommaTextIdent.isEmpty()) {
        const QStringList titles = ColumnTitles(sgVoucherDetail->SGColumnCommaTextIdent, sgVoucherDetail->ColCount());
        for (int i = 0; i < sgVoucherDetail->ColCount(); ++i)
            sgVoucherDetail->Columns()->Items(i)->Title()->SetCaption(titles[i]);
        // With automatic widths a column grows to its new title as it grows to its texts.
        sgVoucherDetail->SetAutoColumnWidth(sgVoucherDetail->AutoColumnWidth());
        sgVoucherDetail->viewport()->update();
    }
    QDateTime posted;
    // The posting date field holds either a date or the "not posted" text. Whatever does not parse
    // as a date is the text of the former language and is written anew. InitVoucher compares the
    // field with the current language's text, so a stale one would make an open document look
    // posted.
    if (!TryStrToDateTime(LbKADate->text(), posted, FixedFormatSettings)) SetNotKA();
    CalcTotals();
    ShowAttachmentCount();
    SizeStyleBoxes();
    // The templates of the new language's folder, with the choice remembered there.
    RebuildReportMenu();
    // InitUserDataSetFields leaves a filled alias list alone, so captions of the former language
    // would stay in use if the lists were kept.
    ClearReportFields();
    // The goods selector's hint, button and column titles in the new language.
    if (edtPartNumber->FDBGrid)
        if (auto* goods = qobject_cast<TVoucherWzSelector*>(edtPartNumber->FDBGrid->parentWidget()))
            goods->Init(edtPartNumber);
}

// Fills the template menu; choosing an entry calls PrintVoucher with the mode and template file of
// that entry. The callback holds this editor's pointer, and the menu is a child of the editor, so
// it does not outlive it.
void TBaseVoucherForm::RebuildReportMenu() {
    BuildReportMenu(*PopupMenuReport, *this, [this](int AMode, const QString& AFile) { PrintVoucher(AMode, AFile); });
}

// Both fields get the same text, and LbKADate is the one other code tests. Writing it also
// triggers UpdateActions through the connection made in the constructor.
void TBaseVoucherForm::SetNotKA() {
    lbKAName->setText(GetLangString(QStringLiteral("notka")));
    LbKADate->setText(GetLangString(QStringLiteral("notka")));
}

// Shared by all editors: a function set here replaces the system beep for each of them, and
// clearing it brings the beep back.
std::function<void()> TBaseVoucherForm::OnBeep;

void TBaseVoucherForm::MessageBeep() {
    if (OnBeep) OnBeep();
    else QApplication::beep();
}

// --- number texts ---------------------------------------------------------------------------

QString TBaseVoucherForm::FormatQty(double v) { return FormatFloatN(v, FormatQtyFloat); }
// Each of these helpers reads its own format setting at every call, so a changed setting applies
// to the next text written, while texts already in the grid keep their old form.
QString TBaseVoucherForm::FormatPrice(double v) { return FormatFloatN(v, FormatPriceFloat); }
QString TBaseVoucherForm::FormatAmount(double v) { return FormatFloatN(v, FormatAmountFloat); }
QString TBaseVoucherForm::FormatSize(double v) { return FormatFloatN(v, FormatSizeFloat); }
QString TBaseVoucherForm::FormatWeight(double v) { return FormatFloatN(v, FormatWeightFloat); }
