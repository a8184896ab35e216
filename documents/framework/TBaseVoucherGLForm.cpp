/*
 * Lists the documents of one voucher kind as header rows above the lines of the current row, with
 * nearly everything that differs between kinds read from Desc: statement, columns, filter frames,
 * rights slot and masking. The constructor builds the line panel, buttons and filter frames;
 * FormShow then restores the stored layout and settles which commands are visible. GetBaseSQLStr
 * fills the Conditions slots and returns the header statement. An observer on Query1 calls
 * DataSource1DataChange on row moves, which reads the attachment count and the lines into
 * QueryDetail. Commands work on the current or marked rows, and those that change many fields or
 * rows end in DoSearch. MakePicker, called before the window is shown, turns the same list into a
 * dialog for choosing documents.
 */
#include "documents/framework/TBaseVoucherGLForm.h"

#include "datamodule/DM.h"
#include "datamodule/DMCategory.h"
#include "datamodule/DMErrors.h"
#include "datamodule/DMInvoice.h"
#include "datamodule/DMTitles.h"
#include "datamodule/PositionWarehouse.h"
#include "datamodule/RecUSER.h"
#include "datamodule/VoucherReadRights.h"
#include "datamodule/storage/TDMStorage.h"
#include "documents/framework/TfrmAttachment_Voucher.h"
#include "documents/framework/VoucherKinds.h"
#include "documents/framework/VoucherOpener.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/DiscountRate.h"
#include "foundation/common/FloatText.h"
#include "foundation/common/FormatFloatN.h"
#include "foundation/common/IniRoutines.h"
#include "foundation/common/LangFormat.h"
#include "foundation/common/SqlText.h"
#include "foundation/common/WriteLog.h"
#include "foundation/controls/NamedAction.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/controls/TFlowPanel.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/forms/CheckRight.h"
#include "foundation/forms/InputQueryEx.h"
#include "foundation/forms/TImageList.h"
#include "foundation/language/Language.h"
#include "foundation/language/LanguageFiles.h"
#include "foundation/language/ProgramFolder.h"
#include "foundation/lists/DataExchange.h"
#include "foundation/lists/TFrameDateTimeSearch.h"
#include "masterdata/TFrameCodeFilter.h"
#include "masterdata/TFrameDepartmentFilter.h"
#include "masterdata/TFramePartnerFilter.h"
#include "platform/data/Field.h"
#include "platform/ini/TMemIniFile.h"
#include "platform/ui/MessageBox.h"
#include "posting/Posting.h"
#include "posting/PostingLookups.h"
#include "posting/forms/WindowPostingContext.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using tarvik::data::TDataEvent;
using tarvik::data::TDataSet;
using tarvik::data::TFieldType;
using tarvik::data::TUpdateKind;
using tarvik::ui::MessageBox;
using tarvik::ui::TMsgIcon;

namespace {

QString Lang(const char* AKey) { return GetLangString(QLatin1String(AKey)); }

// A column the statement does not select and a null value both come back as an empty string.
// Callers rely on this to ask for columns such as OffsetedVoucherNO or owner without knowing
// whether the current kind's statement has them.
QString FieldText(const tarvik::data::TDataSet& ADataSet, const char* AName) {
    const tarvik::data::TField* f = ADataSet.FindField(QLatin1String(AName));
    return f && !f->IsNull() ? f->AsString() : QString();
}

// Compares whole names without regard to case: "tax" matches "Tax", but "TotalTax" does not.
bool NameIn(const QString& AName, std::initializer_list<const char*> ANames) {
    for (const char* n : ANames)
        if (AName.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Looks for each part anywhere in the name and is case-sensitive, so the caller passes the name in
// upper case and the parts are written in upper case too.
bool NameHasAny(const QString& AUpperName, std::initializer_list<const char*> AParts) {
    for (const char* part : AParts)
        if (AUpperName.contains(QLatin1String(part))) return true;
    return false;
}

// Puts a button at a fixed place in the bar and ties it to its action: a click triggers the
// action, and the action's enabled state drives the button. The cast is unchecked, so ABar must
// have a QHBoxLayout. With a null action the caller connects the click itself, as btnInvoice does.
QPushButton* BarButton(QWidget* ABar, int AIndex, const char* AName, const QString& AText, QAction* AAction) {
    auto* b = new QPushButton(AText, ABar);
    b->setObjectName(QLatin1String(AName));
    // Without a focus policy a click leaves the keyboard in the grid, so the operator can go on
    // moving through the rows afterwards.
    b->setFocusPolicy(Qt::NoFocus);
    static_cast<QHBoxLayout*>(ABar->layout())->insertWidget(AIndex, b);
    if (AAction) {
        b->setToolTip(AAction->toolTip());
        QObject::connect(b, &QPushButton::clicked, AAction, &QAction::trigger);
        QObject::connect(AAction, &QAction::enabledChanged, b, &QWidget::setEnabled);
        // enabledChanged reports later changes only, so the state the action has now is copied
        // once by hand.
        b->setEnabled(AAction->isEnabled());
    }
    return b;
}

// A shortcut works only once its action is added to a widget, hence addAction on the owner. The
// context limits it to the time when the owner or one of its children has the focus, so Ctrl+N in
// one open list does not compete with the same key in another.
QAction* GLAction(QWidget* AOwner, const char* AName, const QString& AText, const QString& AHint,
                  const QKeySequence& AKey = {}) {
    QAction* a = NamedAction(AOwner, AName, AText);
    a->setToolTip(AHint);
    a->setShortcut(AKey);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    AOwner->addAction(a);
    return a;
}

// The entry right of a kind: deleting a document needs it.
bool HasEntryRight(TVoucherType AType) {
    // Each table row names its right as a pointer to a member of CurrentUser, which is read here
    // for the logged-in operator. A kind that the table does not list gets false, so deleting is
    // refused for it.
    for (const TVoucherClassRow& row : VoucherClassTable())
        if (row.Type == AType) return CurrentUser.*row.Right != 0;
    return false;
}

// Columns of a grid as a window names them: titled, in order; the other fields hidden.
void ArrangeColumns(TDBGridH* AGrid, const QStringList& AFields, const QStringList& ATitles) {
    // The position advances only for columns that were found. With fields A, B and C where B is
    // missing from the grid, A gets place 0 and C place 1, without a gap.
    int position = 0;
    QStringList named;
    for (int i = 0; i < AFields.size(); ++i) {
        named << AFields[i].toLower();
        TDBGridColumn* column = AGrid->ToColumn(AFields[i]);
        if (!column) continue;
        column->SetTitleCaption(ATitles.value(i));
        column->SetIndex(position++);
    }
    for (int i = 0; i < AGrid->ColumnCount(); ++i)
        if (TDBGridColumn* c = AGrid->Columns(i); !named.contains(c->FieldName().toLower())) c->SetWidth(-1);
}

// The titles of a grid's columns from the window's language section (the operator's own texts
// first), read with one pass over each language file; a column without a title keeps its field.
QStringList SectionTitles(const QString& ASection, const char* AGrid, const QStringList& AFields) {
    // Titles are keyed by the position in AFields, not by the field name: the third field reads
    // "DBGrid1.Columns[2].Title.Caption". Inserting or moving a field in the descriptor therefore
    // shifts which title each later field gets, and the language files must be changed along with
    // it.
    const auto custom = ParsedLanguageFile(GetCustomLanguageFileName());
    const auto language = ParsedLanguageFile(GetLanguageFileName());
    QStringList titles;
    for (int i = 0; i < AFields.size(); ++i) {
        const QString key =
            QStringLiteral("%1.Columns[%2].Title.Caption").arg(QLatin1String(AGrid), QString::number(i));
        QString title = custom->ReadString(ASection, key, QString());
        if (title.isEmpty()) title = language->ReadString(ASection, key, QString());
        titles << (title.isEmpty() ? AFields[i] : title);
    }
    return titles;
}

// Keeps the controls of a data set switched off for the life of the guard.
struct TControlsOff {
    explicit TControlsOff(tarvik::data::TDataSet& ADataSet) : FDataSet(ADataSet) { FDataSet.DisableControls(); }
    ~TControlsOff() { FDataSet.EnableControls(); }
    // A copy would call EnableControls a second time for one DisableControls, so copying is
    // forbidden. The guard holds a reference, and the data set has to outlive it.
    TControlsOff(const TControlsOff&) = delete;
    TControlsOff& operator=(const TControlsOff&) = delete;
    tarvik::data::TDataSet& FDataSet;
};

} // namespace

// The order matters: the detail panel, buttons and frames are built first, then the memo button,
// and the observer on Query1 comes last. DataSource1DataChange, which the observer calls, writes
// to lblDetailError, btnAttachment and btnMemoEllipsis without testing them, so they must exist
// before the first event arrives.
TBaseVoucherGLForm::TBaseVoucherGLForm(const TVoucherGLDesc& ADesc, QWidget* parent, bool AOpenQueryWhenShowForm)
    : TBaseDataViewForm(parent, AOpenQueryWhenShowForm), Desc(ADesc), nowVoucherType(ADesc.Type) {
    setWindowTitle(QString::fromUtf8(Desc.Caption));
    // The settings section is the class name without its first letter: "TAbc" gives "Abc".
    FrameDateTimeSearch1->SetSection(QString::fromLatin1(Desc.ClassName).mid(1));
    DBGrid1->SetMultiSelect(true);
    chkHideOffset->setVisible(Desc.Reversals);
    CreateDetail();
    CreateButtons();
    CreateFrames();

    // RowFontColor returns an invalid colour for an ordinary row, and then the colour handed in by
    // the grid stays. DBGridLeft gets a copy of the same handler, so a row has one colour in both
    // grids.
    DBGrid1->OnDrawColumnCell = [this](int ARow, TDBGridColumn*, QColor& AColor) {
        const QColor c = RowFontColor(ARow);
        if (c.isValid()) AColor = c;
    };
    DBGridLeft->OnDrawColumnCell = DBGrid1->OnDrawColumnCell;
    // Dropping the connections from this signal to this window first makes a double click run just
    // the handler below. In a picker it chooses the row; elsewhere it opens the document.
    disconnect(DBGrid1, &QAbstractItemView::doubleClicked, this, nullptr);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] {
        if (IsPicker()) BtnSelect->click();
        else Action_EditExecute();
    });
    disconnect(Action_SaveAs, &QAction::triggered, this, nullptr);
    connect(Action_SaveAs, &QAction::triggered, this, &TBaseVoucherGLForm::Action_SaveAsExecute);
    AttachMemoButton();
    // The returned handle is kept because the destructor needs it to take the observer off again.
    FDataObserver = Query1.AddObserver([this](TDataEvent AEvent, int) {
        if (AEvent == TDataEvent::Scroll || AEvent == TDataEvent::DataSetChange || AEvent == TDataEvent::RecordChange)
            DataSource1DataChange();
    });
}

TBaseVoucherGLForm::~TBaseVoucherGLForm() {
    // The base classes unbind the grids after this part of the window is gone.
    Query1.RemoveObserver(FDataObserver);
    // Both handlers capture this object and call RowFontColor. They are cleared while that method
    // can still be called, since a repaint during the base destructors would otherwise run into a
    // half-destroyed window.
    DBGrid1->OnDrawColumnCell = nullptr;
    DBGridLeft->OnDrawColumnCell = nullptr;
    // The scroll bars, the header and the viewport are child widgets that live longer than this
    // class. They can still scroll or resize during teardown, and each such signal or event would
    // lead to PlaceMemoButton.
    DBGrid1->horizontalScrollBar()->disconnect(this);
    DBGrid1->verticalScrollBar()->disconnect(this);
    DBGrid1->horizontalHeader()->disconnect(this);
    DBGrid1->viewport()->removeEventFilter(this);
    TMemIniFile ini(LayoutFile());
    const int height = PanelDetail->height();
    // A missing entry reads as -1, which no panel height equals, so the first close always writes.
    // Later closes write the file only if the operator moved the splitter. FormShow reads the same
    // key back.
    if (ini.ReadInteger(Section(), QStringLiteral("PanelDetail.Height"), -1) != height) {
        ini.WriteInteger(Section(), QStringLiteral("PanelDetail.Height"), height);
        ini.UpdateFile();
    }
    // The grid is deleted with the other child widgets in QWidget's destructor, after the data
    // members of the derived classes are gone. It has to let go of QueryDetail before that.
    DBGridDetail->SetDataSet(nullptr);
}

// One file holds the layout of the lists, and each window keeps its entries under its own
// Section(). The ShowDetail and PanelDetail.Height entries are both found here.
QString TBaseVoucherGLForm::LayoutFile() const { return GetExePath() + QStringLiteral("ColWidth.ini"); }

// Rebuilds the client area so that PanelData sits in the upper pane of a splitter and the new
// PanelDetail in the lower one. The panel holds an error label, hidden until a read fails, above
// the line grid. It runs once, from the constructor, and expects PanelClient and PanelGridBand to
// have their layouts already.
void TBaseVoucherGLForm::CreateDetail() {
    // The header rows and the line panel share the height through Splitter1.
    auto* client = static_cast<QVBoxLayout*>(PanelClient->layout());
    Splitter1 = new QSplitter(Qt::Vertical, PanelClient);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    // Neither pane can be dragged down to nothing. The line panel disappears only through
    // sbtnShowDetail, which keeps the button's checked state and what is on screen in step.
    Splitter1->setChildrenCollapsible(false);
    // replaceWidget hands back the layout item that held PanelData, and the caller owns it. The
    // delete frees that item, not the panel, which moves into the splitter on the next line.
    delete client->replaceWidget(PanelData, Splitter1);
    Splitter1->addWidget(PanelData);
    PanelDetail = new QWidget(Splitter1);
    PanelDetail->setObjectName(QStringLiteral("PanelDetail"));
    auto* detail = new QVBoxLayout(PanelDetail);
    detail->setContentsMargins(0, 0, 0, 0);
    lblDetailError = new QLabel(PanelDetail);
    lblDetailError->setObjectName(QStringLiteral("lblDetailError"));
    lblDetailError->setWordWrap(true);
    lblDetailError->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblDetailError->setStyleSheet(QStringLiteral("color: #b00000;"));
    lblDetailError->hide();
    detail->addWidget(lblDetailError);
    DBGridDetail = new TDBGridH(PanelDetail);
    DBGridDetail->setObjectName(QStringLiteral("DBGridDetail"));
    DBGridDetail->setEditTriggers(QAbstractItemView::NoEditTriggers);
    detail->addWidget(DBGridDetail);
    Splitter1->addWidget(PanelDetail);
    Splitter1->setStretchFactor(0, 3);
    Splitter1->setStretchFactor(1, 1);
    client->setStretchFactor(Splitter1, 1);

    PopupMenuVoucherDetail = new QMenu(this);
    PopupMenuVoucherDetail->setObjectName(QStringLiteral("PopupMenuVoucherDetail"));
    Menu_ItemProperties = PopupMenuVoucherDetail->addAction(QStringLiteral("物品属性"));
    Menu_ItemProperties->setObjectName(QStringLiteral("Menu_ItemProperties"));
    connect(Menu_ItemProperties, &QAction::triggered, this, &TBaseVoucherGLForm::Menu_ItemPropertiesClick);
    DBGridDetail->setProperty("PopupMenu", QVariant::fromValue(PopupMenuVoucherDetail));
    DBGridDetail->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area the signal's point is in viewport coordinates, so it is mapped through the
    // viewport. Mapping it through the grid would shift the menu by the height of the header.
    connect(DBGridDetail, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        PopupMenuVoucherDetail->popup(DBGridDetail->viewport()->mapToGlobal(p));
    });

    sbtnShowDetail = new QToolButton(PanelGridBand);
    sbtnShowDetail->setObjectName(QStringLiteral("sbtnShowDetail"));
    sbtnShowDetail->setAutoRaise(true);
    sbtnShowDetail->setCheckable(true);
    sbtnShowDetail->setChecked(true);
    sbtnShowDetail->setToolButtonStyle(Qt::ToolButtonIconOnly);
    static_cast<QHBoxLayout*>(PanelGridBand->layout())->insertWidget(1, sbtnShowDetail);
    // The connection is to clicked rather than toggled, because setChecked does not emit clicked.
    // FormShow can then restore the stored state without sbtnShowDetailClick writing it straight
    // back to the file.
    connect(sbtnShowDetail, &QToolButton::clicked, this, &TBaseVoucherGLForm::sbtnShowDetailClick);
}

// The actions carry text, hint, shortcut and enabled state; the bar buttons and the context menu
// entries are only ways to trigger them. To enable or disable a command, change its action and the
// button and menu entry follow. Visibility is not linked this way and is settled in FormShow.
void TBaseVoucherGLForm::CreateButtons() {
    Action_New = GLAction(this, "Action_New", QStringLiteral("增加"), QStringLiteral("填写新单据"),
                          QKeySequence(Qt::CTRL | Qt::Key_N));
    Action_Edit = GLAction(this, "Action_Edit", QStringLiteral("修改"), QStringLiteral("修改当前单据"),
                           QKeySequence(Qt::CTRL | Qt::Key_E));
    Action_Delete = GLAction(this, "Action_Delete", QStringLiteral("删除"), QStringLiteral("删除选中单据"));
    Action_KeepAccount = GLAction(this, "Action_KeepAccount", QStringLiteral("记账"), QStringLiteral("将选中单据登账"));
    Action_Attachment = GLAction(this, "Action_Attachment", QStringLiteral("附件"), QStringLiteral("单据附件"));
    Action_Import = GLAction(this, "Action_Import", QStringLiteral("导入"), QStringLiteral("从外部文件导入"));
    connect(Action_New, &QAction::triggered, this, &TBaseVoucherGLForm::Action_NewExecute);
    connect(Action_Edit, &QAction::triggered, this, &TBaseVoucherGLForm::Action_EditExecute);
    connect(Action_Delete, &QAction::triggered, this, &TBaseVoucherGLForm::Action_DeleteExecute);
    connect(Action_KeepAccount, &QAction::triggered, this, &TBaseVoucherGLForm::Action_KeepAccountExecute);
    connect(Action_Attachment, &QAction::triggered, this, &TBaseVoucherGLForm::Action_AttachmentExecute);

    // The counter places the buttons one after another from the left, ahead of what the bar
    // already holds. The optional buttons below take the next free place, so leaving one out makes
    // no gap.
    int at = 0;
    BtnNew = BarButton(EditBtnsPanel, at++, "BtnNew", Action_New->text(), Action_New);
    BtnEdit = BarButton(EditBtnsPanel, at++, "BtnEdit", Action_Edit->text(), Action_Edit);
    BtnDelete = BarButton(EditBtnsPanel, at++, "BtnDelete", Action_Delete->text(), Action_Delete);
    BtnKeepAccount = BarButton(EditBtnsPanel, at++, "BtnKeepAccount", Action_KeepAccount->text(), Action_KeepAccount);
    btnAttachment = BarButton(EditBtnsPanel, at++, "btnAttachment", Action_Attachment->text(), Action_Attachment);
    // This button has no action, so its click is connected directly and nothing else switches it
    // on or off. It starts hidden, and FormShow shows it for the kinds that can be invoiced.
    btnInvoice = BarButton(EditBtnsPanel, at++, "btnInvoice", QStringLiteral("开票(&M)"), nullptr);
    btnInvoice->hide();
    connect(btnInvoice, &QPushButton::clicked, this, &TBaseVoucherGLForm::btnInvoiceClick);
    if (Desc.ImportHidden) {
        // The out-request list carries an import button that it does not offer.
        btnImport = BarButton(EditBtnsPanel, at++, "btnImport", Action_Import->text(), Action_Import);
        btnImport->hide();
        Action_Import->setVisible(false);
    }
    if (Desc.ManHoursButton) {
        // Collecting working hours has no command behind it yet: the button stays disabled.
        Action_ManHours = GLAction(this, "Action_ManHours", QStringLiteral("工时采集"), QString());
        Action_ManHours->setEnabled(false);
        btnManHours = BarButton(EditBtnsPanel, at++, "btnManHours", Action_ManHours->text(), Action_ManHours);
    }

    // The new entries go in front of the entry that is first at this moment. For an empty menu
    // this is null, and insertAction then appends, so the order of the entries comes out the same.
    QAction* first = PopupMenuEdit->actions().value(0);
    // Makes a menu entry of its own that triggers the action, instead of adding the action itself.
    // The entry has its own object name, by which FormShow finds it to show or hide it. The
    // changed signal copies text and enabled state only, so the visibility set there is not
    // overwritten. The entry is also the context of that connection, which ends when the entry is
    // deleted.
    const auto item = [this, first](QAction* AAction, const char* AName) {
        auto* a = new QAction(AAction->text(), PopupMenuEdit);
        a->setObjectName(QLatin1String(AName));
        connect(a, &QAction::triggered, AAction, &QAction::trigger);
        connect(AAction, &QAction::changed, a, [a, AAction] {
            a->setText(AAction->text());
            a->setEnabled(AAction->isEnabled());
        });
        PopupMenuEdit->insertAction(first, a);
        return a;
    };
    item(Action_New, "MenuItem_New");
    QAction* edit = item(Action_Edit, "MenuItem_Edit");
    // The default entry is drawn with emphasis and tells the operator what a double click on a row
    // does.
    PopupMenuEdit->setDefaultAction(edit);
    item(Action_Delete, "MenuItem_Delete");
    PopupMenuEdit->insertSeparator(first);
    item(Action_KeepAccount, "MenuItem_KeepAccount");
    PopupMenuEdit->insertSeparator(first);
}

// Creates the filter frames in the order Desc.Frames lists them, which is also their order in
// PanelTop. A frame that is not listed is not created, which is why the filter tests and
// SourceText check each frame pointer before they use it.
void TBaseVoucherGLForm::CreateFrames() {
    const auto add = [this](TFrameListFilter* AFrame, const char* AName) {
        AFrame->setObjectName(QLatin1String(AName));
        PanelTop->AddControl(AFrame);
    };
    // Builds the code filter for one of the coded frames. A value without a case of its own ends
    // in the default and gets the Sclx frame, so a new coded frame needs a case here.
    const auto code = [this](TGLFrame AFrame) -> TFrameCodeFilter* {
        switch (AFrame) {
        case TGLFrame::Rkfs: return new TFrameRkfsFilter(this, PanelTop);
        case TGLFrame::Ckfs: return new TFrameCkfsFilter(this, PanelTop);
        case TGLFrame::Dhfs: return new TFrameDhfsFilter(this, PanelTop);
        case TGLFrame::Cglx: return new TFrameCglxFilter(this, PanelTop);
        case TGLFrame::Xsfs: return new TFrameXsfsFilter(this, PanelTop);
        case TGLFrame::Fyfs: return new TFrameFyfsFilter(this, PanelTop);
        case TGLFrame::Sqlx: return new TFrameSqlxFilter(this, PanelTop);
        default: return new TFrameSclxFilter(this, PanelTop);
        }
    };
    for (TGLFrame f : Desc.Frames) {
        switch (f) {
        case TGLFrame::Supplier:
            FrameSupplierFilter1 = new TFrameSupplierFilter(this, PanelTop);
            add(FrameSupplierFilter1, "FrameSupplierFilter1");
            break;
        case TGLFrame::Customer:
            FrameCustomerFilter1 = new TFrameCustomerFilter(this, PanelTop);
            add(FrameCustomerFilter1, "FrameCustomerFilter1");
            break;
        case TGLFrame::DepartmentEmployee:
        case TGLFrame::DepartmentOnly:
            FrameDepartmentFilter1 = new TFrameDepartmentFilter(this, PanelTop);
            add(FrameDepartmentFilter1, "FrameDepartmentFilter1");
            // Both values use the same frame. The variant without employees only hides the label
            // and the selector, and the department part works unchanged.
            if (f == TGLFrame::DepartmentOnly) {
                FrameDepartmentFilter1->lbEmployee->hide();
                FrameDepartmentFilter1->cboEmployee->hide();
            }
            break;
        case TGLFrame::Dept:
            FrameDeptFilter1 = new TFrameDeptFilter(this, PanelTop);
            add(FrameDeptFilter1, "FrameDeptFilter1");
            break;
        default:
            // A list can have two code filters. With frames Cglx and Rkfs, ExtraFrame set to Rkfs
            // and a non-empty ExtraField, Cglx becomes the way filter and Rkfs the extra one. Each
            // role has its own field in the descriptor and its own pair of filter methods.
            if (f == Desc.ExtraFrame && !Desc.ExtraField.isEmpty()) {
                FrameExtraFilter1 = code(f);
                add(FrameExtraFilter1, "FrameExtraFilter1");
            } else {
                FrameWayFilter1 = code(f);
                add(FrameWayFilter1, "FrameWayFilter1");
            }
            break;
        }
    }
}

// --- life -------------------------------------------------------------------------------

void TBaseVoucherGLForm::FormCreate() {
    TBaseDataViewForm::FormCreate();
    ApplyPickerButtons();
}

// The report engine and the export service show their buttons on every list; a picker keeps
// them hidden.
void TBaseVoucherGLForm::ApplyPickerButtons() {
    // Runs after each step that can bring buttons back: FormCreate, FormShow and LanguageChanged.
    // Hiding a hidden button does nothing, so repeated calls do no harm. An ordinary list leaves
    // here at once.
    if (!FHidePickerButtons) return;
    for (QPushButton* b : {BtnPrint, BtnNew, BtnEdit, BtnDelete, BtnKeepAccount, btnRepSetup, BtnPreview,
                           BtnReportDesign, BtnSaveAs})
        b->hide();
}

// The steps build on each other. The reversal pairs are loaded before the base FormShow so that
// rows drawn from then on have their colours and paired numbers. The buttons are hidden first, for
// a picker or a kind without an editor, and then the actions and menu entries are set from the
// buttons. A new reason to hide a command belongs before that point.
void TBaseVoucherGLForm::FormShow() {
    LoadOffsetMap();
    ApplyPickerButtons();
    TMemIniFile ini(LayoutFile());
    if (!sbtnShowDetail->isHidden()) {
        LoadGlyph(sbtnShowDetail, QStringLiteral("ContainChild"));
        sbtnShowDetail->setText(sbtnShowDetail->toolTip());
        // Without a stored entry the panel starts open. ApplyShowDetail has to follow, because
        // setting the check mark alone does not move the panel.
        sbtnShowDetail->setChecked(ini.ReadInteger(Section(), QStringLiteral("ShowDetail"), 1) != 0);
        ApplyShowDetail();
    }
    FPanelDetailHeight = ini.ReadInteger(Section(), QStringLiteral("PanelDetail.Height"), -1);
    // The splitter has its final height only after the window is laid out, so the sizes are set
    // from the event loop. With a height of 605, a handle of 5 and a stored 200, the panes get 400
    // and 200. A stored height that would leave nothing for the header rows is ignored, and the
    // default split stays.
    if (FPanelDetailHeight > 0)
        QTimer::singleShot(0, this, [this] {
            const int total = Splitter1->height() - Splitter1->handleWidth();
            if (total > FPanelDetailHeight) Splitter1->setSizes({total - FPanelDetailHeight, FPanelDetailHeight});
        });
    Menu_ItemProperties->setText(Lang("ItemProperty"));
    // A kind without an editor offers no new document and no opening.
    if (!HasVoucherEditor(nowVoucherType)) {
        BtnNew->hide();
        BtnEdit->hide();
    }
    const std::pair<QPushButton*, QAction*> items[] = {
        {BtnNew, Action_New}, {BtnEdit, Action_Edit}, {BtnDelete, Action_Delete}, {BtnKeepAccount, Action_KeepAccount}};
    // The buttons decide, and the actions and menu entries copy them. isHidden is asked rather
    // than isVisible, because isVisible is false for every child until the window itself is on
    // screen.
    for (const auto& [button, action] : items) action->setVisible(!button->isHidden());
    for (QAction* a : PopupMenuEdit->actions()) {
        if (a->objectName() == QLatin1String("MenuItem_New")) a->setVisible(!BtnNew->isHidden());
        if (a->objectName() == QLatin1String("MenuItem_Edit")) a->setVisible(!BtnEdit->isHidden());
        if (a->objectName() == QLatin1String("MenuItem_Delete")) a->setVisible(!BtnDelete->isHidden());
        if (a->objectName() == QLatin1String("MenuItem_KeepAccount")) a->setVisible(!BtnKeepAccount->isHidden());
    }
    // Whether the button appears depends on the kind alone. The operator's right to invoice is
    // checked in btnInvoiceClick at the moment of use.
    btnInvoice->setVisible(VoucherKindIn(nowVoucherType, {vtCGRKD, vtRKD, vtCKD, vtXSCKD}));
    TBaseDataViewForm::FormShow();
    ApplyPartnerMenu();
    // A picker takes the keyboard as soon as it is on screen: Escape and Enter belong to it, not
    // to the editor behind it (whose Escape would close that editor under the open dialog).
    if (IsPicker())
        QTimer::singleShot(0, this, [this] {
            activateWindow();
            DBGrid1->setFocus(Qt::ActiveWindowFocusReason);
        });
}

// The base class puts in the translated texts first; what this window derives from them comes
// after. The attachment caption contains a number, so DataSource1DataChange has to build it anew,
// which also reads the lines of the current row again.
void TBaseVoucherGLForm::LanguageChanged(QObject* Sender) {
    TBaseDataViewForm::LanguageChanged(Sender);
    sbtnShowDetail->setText(sbtnShowDetail->toolTip());
    ApplyPickerButtons();
    Menu_ItemProperties->setText(Lang("ItemProperty"));
    ApplyPartnerMenu();
    DataSource1DataChange();
}

// The card of the row's partner is offered by the lists whose kind names one.
void TBaseVoucherGLForm::ApplyPartnerMenu() {
    // Only the two partner entries are touched, found by object name without regard to case. If
    // the descriptor names no partner, both are hidden.
    for (QAction* a : PopupMenuEdit->actions()) {
        const QString name = a->objectName();
        const bool supplier = name.compare(QLatin1String("MenuItem_SupplierNO"), Qt::CaseInsensitive) == 0;
        const bool customer = name.compare(QLatin1String("MenuItem_CustomerNO"), Qt::CaseInsensitive) == 0;
        if (supplier) a->setVisible(Desc.PartnerMenu == TGLPartner::Supplier);
        if (customer) a->setVisible(Desc.PartnerMenu == TGLPartner::Customer);
    }
}

// Fills VoucherNO_NEGNO, which leads from a reversed document's number to the number of the
// document that reversed it. FormatStringText and RowFontColor read it for each row. For kinds
// without reversals the map is emptied, so neither method finds a pair in it.
void TBaseVoucherGLForm::LoadOffsetMap() {
    if (!HasReversalDocuments(nowVoucherType)) {
        VoucherNO_NEGNO.Clear();
        return;
    }
    TBaseDataViewForm::LoadOffsetMap(QLatin1String(Desc.HeaderTable));
}

// --- statement ----------------------------------------------------------------------------

QString TBaseVoucherGLForm::GetBaseSQLStr() {
    if (!Desc.States.isEmpty()) {
        // Cleared first so that the state chosen for an earlier search does not stay in force.
        // Indexes 0 to 2 add nothing here; the descriptor's own states begin at 3. Index 4 with
        // three states takes States[1], while index 6 is past the end and leaves the slot empty.
        Conditions[1].clear();
        const int state = FrameDateTimeSearch1->StatIndex();
        if (state >= 3 && state - 3 < Desc.States.size()) Conditions[1] = Desc.States[state - 3];
    }
    Conditions[Desc.DateSlot] = FrameDateTimeSearch1->GetDateBetween(Desc.DateColumns);
    // Only the documents the operator may read (warehouses of the lines, departments named);
    // rights that cannot be read raise their refusal here, so the search shows nothing.
    Conditions[Desc.RightsSlot] =
        DM ? VoucherReadCondition(*DM, nowVoucherType,
                                  QLatin1String(Desc.HeaderName ? Desc.HeaderName : Desc.HeaderTable))
           : QString();
    return Desc.HeaderSQL;
}

// The production orders show the hours and wages of the job assignments that name them. The
// sums group only the lines of the orders listed, through the key on scpgd.MO_VoucherNO.
void TBaseVoucherGLForm::WrappedSQL(QString& ASQL) {
    if (!Desc.WrapJobHours) return;
    // The list statement goes in twice, once as the rows shown and once to name the orders whose
    // assignments are summed, so it must deliver a VoucherNO column. The left join keeps orders
    // without assignments, with null sums. For 8 regular and 2 extra hours SubTotalHours is 10. A
    // single arg call fills both places and does not look for markers inside the inserted
    // statement.
    ASQL = QStringLiteral(
               "SELECT v.*,w.* from (%1) v left join (select MO_VoucherNo,sum(ManHours) TotalManHours,"
               "sum(RegularWage) TotalRegularWage,sum(ManExtraHours) TotalManExtraHours,"
               "sum(OverTimeWage) TotalOverTimeWage,sum(ManHours)+sum(ManExtraHours) SubTotalHours,"
               "sum(RegularWage)+sum(OverTimeWage) SubTotalWage from scpgd where MO_VoucherNo in "
               "(select VoucherNO from (%1) o) group by MO_VoucherNo) w on v.VoucherNo = w.MO_VoucherNo")
               .arg(ASQL);
}

void TBaseVoucherGLForm::RefreshTotals() { ShowTotals({QStringLiteral("VoucherNO")}, Desc.SumFields); }

std::vector<TListColumn> TBaseVoucherGLForm::ListColumns() const {
    // SectionTitles returns one title per field, falling back to the field name, so titles[i]
    // below is valid for every column.
    const QStringList titles = SectionTitles(Section(), "DBGrid1", Desc.Columns);
    std::vector<TListColumn> columns;
    for (int i = 0; i < Desc.Columns.size(); ++i) columns.push_back({Desc.Columns[i], titles[i], 0});
    return columns;
}

// --- display -------------------------------------------------------------------------------

void TBaseVoucherGLForm::FormatFloatText(TField& Sender, QString& Text, bool DisplayText) {
    const QString name = Sender.FieldName();
    const TVoucherType t = nowVoucherType;
    if (VoucherKindIn(t, {vtCGDHD, vtCGRKD, vtRKD, vtCKD, vtDHD}) && CurrentUser.HidePrice &&
        NameIn(name, {"NoTaxTotalAmount", "TotalTax", "TotalAmount", "TaxCostPrice", "NoTaxCostPrice", "NoTaxAmount",
                      "Tax", "ActualAmount", "RemainAmount", "CheckedOutAmount", "DiscountAmount",
                      "FormerPurchasingPrice", "NewPurchasingPrice", "UnitPrice", "Amount"})) {
        Text = MaskText;
        return;
    }
    // For this kind the two rights cover different things: HidePrice hides costs and profit here,
    // while the selling prices depend on HideSellingPrice below. Profit is on this list because
    // together with the selling price it would give the cost away.
    if (t == vtXSCKD && CurrentUser.HidePrice &&
        NameIn(name, {"TotalCostAmount", "CostPrice", "CostAmount", "profit", "ProfitRate"})) {
        Text = MaskText;
        return;
    }
    if (VoucherKindIn(t, {vtXSCKD, vtXSDHD, vtQUOTATION}) && CurrentUser.HideSellingPrice &&
        NameIn(name, {"NoTaxTotalAmount", "TotalTax", "TotalAmount", "SaleUnitPrice", "SalePrice", "NoTaxSalePrice",
                      "NoTaxAmount", "Tax", "RemainAmount", "CheckedOutAmount", "DiscountAmount", "ActualAmount"})) {
        Text = MaskText;
        return;
    }
    if (VoucherKindIn(t, {vtCGDHD, vtCGRKD}) && NameIn(name, {"DR"})) {
        Text = QString::number(ConvertDiscountRate(Sender.AsFloat()), 'f', FormatDRFloat);
        return;
    }
    TBaseDataViewForm::FormatFloatText(Sender, Text, DisplayText);
}

// Decides whether a row's partner is shown as asterisks. With ARight zero nothing is masked.
// Otherwise a row is masked when it names a partner and its owner is not the current operator. An
// owner that is empty, or missing from the statement, also counts as somebody else: for operator
// U1 a row with partner P and no owner is masked.
bool TBaseVoucherGLForm::MaskedPartner(TDataSet& ADataSet, const char* APartnerField, quint8 ARight) const {
    if (!ARight) return false;
    return FieldText(ADataSet, "owner").compare(CurrentUser.UserName, Qt::CaseInsensitive) != 0 &&
           !FieldText(ADataSet, APartnerField).isEmpty();
}

void TBaseVoucherGLForm::FormatStringText(TField& Sender, QString& Text, bool) {
    const QString name = Sender.FieldName();
    TDataSet& ds = Sender.DataSet();
    // A partner another operator looks after stays anonymous under the "own partners" rights.
    if (Desc.Masking != TGLPartner::None) {
        // The descriptor says which partner is protected, and that picks both the number column to
        // test and the operator's right that applies. The delivery address is masked along with
        // the name only where MaskAddress asks for it, as it can identify the partner just as
        // well.
        const bool supplier = Desc.Masking == TGLPartner::Supplier;
        const bool field = NameIn(name, {"cropname"}) || (Desc.MaskAddress && NameIn(name, {"ArrivalsAddr"}));
        if (field && MaskedPartner(ds, supplier ? "SupplierNO" : "CustomerNO",
                                   supplier ? CurrentUser.ViewSelfSupplier : CurrentUser.ViewSelfCustomer)) {
            Text = QStringLiteral("***");
            return;
        }
    }
    Text = Sender.IsNull() ? QString() : Sender.AsString();
    if (!HasReversalDocuments(nowVoucherType) || !NameIn(name, {"voucherno"}) || Text.isEmpty()) return;
    // Each half of a reversal pair finds the other in its own way. If A2 reverses A1, the row of
    // A2 has A1 in OffsetedVoucherNO and shows "A2(A1)". The row of A1 has nothing there, finds A2
    // through the map and shows "A1(A2)".
    QString partner = FieldText(ds, "OffsetedVoucherNO");
    if (partner.isEmpty() && VoucherNO_NEGNO.ContainsKey(Text)) partner = VoucherNO_NEGNO.Get(Text).toString();
    // A document that neither reverses nor was reversed shows its number alone.
    if (!partner.isEmpty()) Text = QStringLiteral("%1(%2)").arg(Text, partner);
}

// Red marks a document that reverses another, green one that was reversed. Grey is tested last and
// replaces either, so a reversing row whose offset is 1 comes out grey. An invalid colour means
// the row has no mark of its own, and the same is returned for a row number outside the data.
QColor TBaseVoucherGLForm::RowFontColor(int ARecord) const {
    const TDataSet* ds = DataSource1();
    if (!ds || !ds->Active() || ARecord < 0 || ARecord >= ds->RecordCount()) return {};
    // FieldText takes no row number. The scope directs the field reads to the row being painted,
    // which is usually not the current one, and ends when the method returns.
    const TDataSet::TRecordScope scope(*ds, ARecord);
    QColor color;
    if (HasReversalDocuments(nowVoucherType)) {
        if (!FieldText(*ds, "OffsetedVoucherNO").isEmpty()) color = Qt::red;
        else if (VoucherNO_NEGNO.ContainsKey(FieldText(*ds, "VoucherNO"))) color = QColor(0, 128, 0);
    }
    // An order closed by hand.
    if (const TField* offset = ds->FindField(QStringLiteral("offset")); offset && offset->AsInteger() == 1)
        color = Qt::gray;
    return color;
}

// Turns the text fields of a line into what the operator reads: warehouse and position codes
// become their titles, names of encrypted goods become asterisks, and the rest stays as stored.
// Codes are recognised by parts of the field name, so a new line column containing, say,
// WarehouseCode is translated without further work. A null code skips both look-ups and ends as
// empty text.
void TBaseVoucherGLForm::DetailFieldGetText(TField& Sender, QString& Text, bool) {
    const QString upper = Sender.FieldName().toUpper();
    TDataSet& ds = Sender.DataSet();
    if (!Sender.IsNull() && DM && NameHasAny(upper, {"WAREHOUSECODE", "SOURCEWAREHOUSE", "TARGETWAREHOUSE"})) {
        Text = GetWarehouseTitl(*DM, Sender.AsString());
        return;
    }
    if (!Sender.IsNull() && DM && NameHasAny(upper, {"POSITIONCODE", "SOURCEPOSITION", "TARGETPOSITION"})) {
        // Each position under its own warehouse: a transfer's target position is not one of
        // the source warehouse's.
        Text = GetPositionTitl(*DM, PositionWarehouseCode(ds, Sender.FieldName()), Sender.AsString());
        return;
    }
    // Encrypted goods keep their names from operators who may not see them; an out request
    // names its goods to whoever reads it.
    if (nowVoucherType != vtCKSQD && CurrentUser.HideEncryptGoods &&
        NameIn(Sender.FieldName(),
               {"Name", "Specification", "description1", "description2", "description3", "ProducingArea"})) {
        // The mask depends on the line statement delivering an encrypt column. Without it, or with
        // a zero in it, the names are shown as they are.
        const TField* encrypt = ds.FindField(QStringLiteral("encrypt"));
        if (encrypt && encrypt->AsInteger() != 0) {
            Text = QStringLiteral("***");
            return;
        }
    }
    Text = Sender.IsNull() ? QString() : Sender.AsString();
}

// --- reversal pairs and filters -----------------------------------------------------------

bool TBaseVoucherGLForm::IsHideOffsetActive() { return !chkHideOffset->isChecked(); }

// A window has its department selector in one of two frames, or none at all. The callers of this
// method need not know which frame it is, but they must expect null.
TSelectorEdit* TBaseVoucherGLForm::DeptSelector() const {
    if (FrameDepartmentFilter1) return FrameDepartmentFilter1->cboDepartment;
    if (FrameDeptFilter1) return FrameDeptFilter1->cboDept;
    return nullptr;
}

// The tests from here on go in pairs with the FilterRecord methods further down. The FilterRecord
// methods use their frame without a null check, so each one may be called only while its active
// test returns true. An empty selection means no filter, not a search for records with an empty
// field.
bool TBaseVoucherGLForm::IsDeptFilterActive() {
    return !Desc.DeptField.isEmpty() && DeptSelector() && !DeptSelector()->KeyText().isEmpty();
}
bool TBaseVoucherGLForm::IsEmployeeFilterActive() {
    return !Desc.EmployeeField.isEmpty() && FrameDepartmentFilter1 &&
           !FrameDepartmentFilter1->cboEmployee->KeyText().isEmpty();
}
bool TBaseVoucherGLForm::IsWayFilterActive() {
    return !Desc.WayField.isEmpty() && FrameWayFilter1 && !FrameWayFilter1->edtCode->KeyText().isEmpty();
}
bool TBaseVoucherGLForm::IsExtra1FilterActive() {
    return !Desc.ExtraField.isEmpty() && FrameExtraFilter1 && !FrameExtraFilter1->edtCode->KeyText().isEmpty();
}
// A supplier frame that is hidden takes no part, even if a supplier is still chosen in it.
bool TBaseVoucherGLForm::IsSupplierFilterActive() {
    return Desc.Partner == TGLPartner::Supplier && FrameSupplierFilter1 && !FrameSupplierFilter1->isHidden() &&
           !FrameSupplierFilter1->edtGfdw->KeyText().isEmpty();
}
// The category counts only as long as no single supplier is chosen. As soon as one is, the test
// above takes over, so at most one of the two supplier filters is active. The customer filters
// share the work in the same way.
bool TBaseVoucherGLForm::IsSupplierCatgFilterActive() {
    return Desc.Partner == TGLPartner::Supplier && FrameSupplierFilter1 && !FrameSupplierFilter1->isHidden() &&
           !FrameSupplierFilter1->CatgID().isEmpty() && FrameSupplierFilter1->edtGfdw->KeyText().isEmpty();
}
bool TBaseVoucherGLForm::IsCustomerFilterActive() {
    return Desc.Partner == TGLPartner::Customer && FrameCustomerFilter1 &&
           !FrameCustomerFilter1->edtCustomer->KeyText().isEmpty();
}
bool TBaseVoucherGLForm::IsCustomerCatgFilterActive() {
    return Desc.Partner == TGLPartner::Customer && FrameCustomerFilter1 && !FrameCustomerFilter1->CatgID().isEmpty() &&
           FrameCustomerFilter1->edtCustomer->KeyText().isEmpty();
}

namespace {

// The comparison is exact, including case. A record whose field is null, or a statement without
// the field, is rejected. Accept is written on both outcomes, so its value on entry does not
// matter.
void KeyTest(TDataSet& ADataSet, const QString& AField, const QString& AKey, bool& Accept) {
    const tarvik::data::TField* f = ADataSet.FindField(AField);
    Accept = f && !f->IsNull() && f->AsString() == AKey;
}

// The record's category lies in the chosen one: its path begins with the chosen path. A record
// without a category, or with one the cache does not know, fails.
void CatgTest(TDataSet& ADataSet, const char* AField, const char* ATable, const QString& AChosen, bool& Accept) {
    Accept = false;
    // Without a data module or a cache for this table no record is accepted. The list then comes
    // out empty rather than showing rows outside the chosen category.
    TCatgCache* cache = DM ? CatgCacheOf(*DM, QLatin1String(ATable)) : nullptr;
    if (!cache) return;
    const TCatg* chosen = getCatg(*cache, AChosen);
    const TCatg* own = getCatg(*cache, FieldText(ADataSet, AField));
    // The prefix test takes in the whole branch: a record filed under the chosen category itself
    // passes, and so does one whose path continues from it.
    Accept = chosen && own && own->FPath.startsWith(chosen->FPath);
}

} // namespace

void TBaseVoucherGLForm::DeptFilterRecord(TDataSet& DataSet, bool& Accept) {
    KeyTest(DataSet, Desc.DeptField, DeptSelector()->KeyText(), Accept);
}
void TBaseVoucherGLForm::EmployeeFilterRecord(TDataSet& DataSet, bool& Accept) {
    KeyTest(DataSet, Desc.EmployeeField, FrameDepartmentFilter1->cboEmployee->KeyText(), Accept);
}
void TBaseVoucherGLForm::WayFilterRecord(TDataSet& DataSet, bool& Accept) {
    KeyTest(DataSet, Desc.WayField, FrameWayFilter1->edtCode->KeyText(), Accept);
}
void TBaseVoucherGLForm::Extra1FilterRecord(TDataSet& DataSet, bool& Accept) {
    KeyTest(DataSet, Desc.ExtraField, FrameExtraFilter1->edtCode->KeyText(), Accept);
}
void TBaseVoucherGLForm::SupplierFilterRecord(TDataSet& DataSet, bool& Accept) {
    KeyTest(DataSet, QStringLiteral("SupplierNO"), FrameSupplierFilter1->edtGfdw->KeyText(), Accept);
}
// The filter works on the rows already read, so the header statement has to select I_SUP_CATG. The
// customer counterpart needs I_CUST_CATG in the same way.
void TBaseVoucherGLForm::SupplierCatgFilterRecord(TDataSet& DataSet, bool& Accept) {
    CatgTest(DataSet, "I_SUP_CATG", "gfdw_catg", FrameSupplierFilter1->CatgID(), Accept);
}
void TBaseVoucherGLForm::CustomerFilterRecord(TDataSet& DataSet, bool& Accept) {
    KeyTest(DataSet, QStringLiteral("CustomerNO"), FrameCustomerFilter1->edtCustomer->KeyText(), Accept);
}
void TBaseVoucherGLForm::CustomerCatgFilterRecord(TDataSet& DataSet, bool& Accept) {
    CatgTest(DataSet, "I_CUST_CATG", "cust_catg", FrameCustomerFilter1->CatgID(), Accept);
}

// --- report values -------------------------------------------------------------------------

QString TBaseVoucherGLForm::SourceText(TGLSource ASource, bool ALabel) const {
    switch (ASource) {
    case TGLSource::Department:
        if (FrameDepartmentFilter1)
            return ALabel ? FrameDepartmentFilter1->lbDepartment->text() : FrameDepartmentFilter1->cboDepartment->text();
        if (FrameDeptFilter1) return ALabel ? FrameDeptFilter1->lbDept->text() : FrameDeptFilter1->cboDept->text();
        return {};
    case TGLSource::Employee:
        if (!FrameDepartmentFilter1) return {};
        return ALabel ? FrameDepartmentFilter1->lbEmployee->text() : FrameDepartmentFilter1->cboEmployee->text();
    case TGLSource::Supplier:
        if (!FrameSupplierFilter1) return {};
        return ALabel ? FrameSupplierFilter1->lbSupplier->text() : FrameSupplierFilter1->edtGfdw->text();
    case TGLSource::PurchaseType:
        if (!FrameWayFilter1) return {};
        return ALabel ? FrameWayFilter1->Label1->text() : FrameWayFilter1->edtCode->text();
    }
    return {};
}

void TBaseVoucherGLForm::DefineReportFields(QStringList& AList) {
    TBaseDataViewForm::DefineReportFields(AList);
    // Each entry has the form name=caption. A field N whose filter label reads L is added as
    // "N=L", behind the entries of the base class.
    for (const TGLReportField& f : Desc.ReportFields) AList << QStringLiteral("%1=%2").arg(f.Name, SourceText(f.Source, true));
}

bool TBaseVoucherGLForm::frxReport1GetValue(const QString& VarName, const QStringList& AAliases, QVariant& Value) {
    // The base class answers first, so a descriptor field cannot replace one of its values. A
    // field with HasValue unset is declared to the report above but is passed over here, and the
    // result is false if no other field matches.
    if (TBaseDataViewForm::frxReport1GetValue(VarName, AAliases, Value)) return true;
    for (const TGLReportField& f : Desc.ReportFields) {
        if (!f.HasValue || !ReportVarNames(VarName, f.Name, AAliases)) continue;
        Value = SourceText(f.Source, false);
        return true;
    }
    return false;
}

// --- current row ---------------------------------------------------------------------------

QString TBaseVoucherGLForm::CurrentVoucherNO() const {
    const TDataSet* ds = DataSource1();
    if (!ds || !ds->Active() || ds->IsEmpty()) return {};
    return FieldText(*ds, "VoucherNO");
}

// The total row is recognised by a VoucherNO that begins with the translated word for total. An
// empty translation has to be excluded, because every string starts with an empty one and each row
// would then pass for the total.
bool TBaseVoucherGLForm::IsTotalRow() const {
    const QString total = Lang("Total");
    return !total.isEmpty() && CurrentVoucherNO().startsWith(total);
}

// Returns the marked rows from top to bottom, whatever order they were clicked in, so that posting
// follows the order on screen. The total row and empty numbers are still in the result, and
// callers that cannot use them filter them out. Row numbers outside the current data are skipped.
QStringList TBaseVoucherGLForm::SelectedVoucherNOs() const {
    QList<int> rows = DBGrid1->SelectedRows();
    std::sort(rows.begin(), rows.end());
    QStringList numbers;
    const TDataSet* ds = DataSource1();
    if (!ds || !ds->Active()) return numbers;
    for (int row : rows) {
        if (row < 0 || row >= ds->RecordCount()) continue;
        const TDataSet::TRecordScope scope(*ds, row);
        numbers << FieldText(*ds, "VoucherNO");
    }
    return numbers;
}

// Takes the marked documents without the total row and empty numbers. If A1 and the total row are
// marked, the result is A1 alone. If only the total row is marked, nothing is left and the row
// under the cursor counts, unless it is the total row as well.
QStringList TBaseVoucherGLForm::PickedVoucherNOs() const {
    const QString total = Lang("Total");
    QStringList numbers;
    for (const QString& no : SelectedVoucherNOs())
        if (!no.trimmed().isEmpty() && (total.isEmpty() || !no.startsWith(total))) numbers << no;
    // Nothing marked: the row the cursor stands on is the choice, as the operator sees it
    // highlighted, whether it was clicked or only reached with the keys.
    if (numbers.isEmpty() && !IsTotalRow()) {
        const QString no = CurrentVoucherNO();
        if (!no.trimmed().isEmpty()) numbers << no;
    }
    return numbers;
}

void TBaseVoucherGLForm::PickerSelect() {
    if (PickedVoucherNOs().isEmpty()) {
        // A choice of nothing is said, and the picker closes as cancelled: the command that
        // opened it takes nothing.
        tarvik::ui::MessageBox(this, Lang("NoVoucherPicked"), Lang("MTInformation"), tarvik::ui::TMsgIcon::Information);
        reject();
        return;
    }
    // The choice is not stored anywhere. PickedVoucherNOs reads it from the grid afterwards, which
    // works because MakePicker keeps the closed window from being deleted.
    done(QDialog::Accepted);
}

// The caption is set on the button as well as on the action, because BarButton links only the
// trigger and the enabled state, not the text.
void TBaseVoucherGLForm::ShowAttachmentCount(quint32 ACount) {
    const QString text = FormatLangText(Lang("attach"), {static_cast<int>(ACount)});
    Action_Attachment->setText(text);
    btnAttachment->setText(text);
}

// Brings everything below and around the current row up to date: memo button, attachment count and
// lines. It runs on each move in the list and makes up to two database reads, so work added here
// slows down scrolling. The reads have separate error handling, and one that fails does not stop
// the other. With no current row both still run with an empty number, which replaces what the
// previous row left behind.
void TBaseVoucherGLForm::DataSource1DataChange() {
    if (!DM) return;
    const QString no = CurrentVoucherNO();
    PlaceMemoButton();
    // A read that fails is said, in the line panel and once in a box: the count is not shown
    // as 0 nor the lines as none.
    QStringList errors;
    try {
        // The number goes into the condition escaped: a quote or backslash in it cannot change
        // the statement.
        const auto count = DM->DataFrom(QStringLiteral("select count(*) from `attachments_voucher`\n"
                                                       "where TableName=\"%1\" and VoucherNO=\"%2\"")
                                            .arg(EscapeSQLStr(QLatin1String(Desc.HeaderTable)), EscapeSQLStr(no)));
        ShowAttachmentCount(quint32(count->Fields(0).AsInteger()));
    } catch (const std::exception& e) {
        // The caption text contains %d for the count. When the count is not known the marker
        // becomes a question mark, so "X(%d)" reads "X(?)".
        QString text = Lang("attach");
        text.replace(QStringLiteral("%d"), QStringLiteral("?"));
        Action_Attachment->setText(text);
        btnAttachment->setText(text);
        errors << ReadFailedText(e, QStringLiteral("AttachCountReadFailed"));
    }
    // Lines nobody sees are not read. ApplyShowDetail makes up for it by calling this method when
    // the panel opens.
    if (!PanelDetail->isHidden()) {
        try {
            QueryDetail.Close();
            // The condition is simply appended, so Desc.LineSQL must end where a where clause can
            // follow: it may have joins, but no where, group or order clause of its own.
            // Desc.LineTable has to be the name or alias used inside it.
            QueryDetail.SQL = Desc.LineSQL + QStringLiteral("\nwhere %1.VoucherNO=\"%2\"")
                                                 .arg(QLatin1String(Desc.LineTable), EscapeSQLStr(no));
            QueryDetail.Open(DM->dmglobal);
            // QueryDetailAfterOpen: the line fields show their texts through the list.
            for (int i = 0; i < QueryDetail.FieldCount(); ++i) {
                TField& f = QueryDetail.Fields(i);
                // The handlers are assigned after each opening and by data type. Numbers go
                // through the price masks, strings through the code titles and the encrypted
                // names, and memos through FormatMemoText. Other types keep their default text.
                switch (f.DataType()) {
                case TFieldType::Float:
                    f.OnGetText = [this](TField& s, QString& t, bool d) { FormatFloatText(s, t, d); };
                    break;
                case TFieldType::String:
                    f.OnGetText = [this](TField& s, QString& t, bool d) { DetailFieldGetText(s, t, d); };
                    break;
                case TFieldType::Blob:
                    f.OnGetText = [this](TField& s, QString& t, bool d) { FormatMemoText(s, t, d); };
                    break;
                default:
                    break;
                }
            }
            // Binding and arranging happen the first time and when the number of columns has
            // changed. On an ordinary row change the grid keeps its columns, and the language
            // files are not read again.
            if (DBGridDetail->DataSet() != &QueryDetail || DBGridDetail->ColumnCount() != QueryDetail.FieldCount()) {
                DBGridDetail->SetDataSet(&QueryDetail);
                ArrangeColumns(DBGridDetail, Desc.LineColumns,
                               SectionTitles(Section(), "DBGridDetail", Desc.LineColumns));
            }
        } catch (const std::exception& e) {
            // The lines of the document before are not left under this one.
            QueryDetail.Close();
            errors << ReadFailedText(e, QStringLiteral("VoucherLinesReadFailed"));
        }
    }
    ShowDetailReadErrors(errors);
}

// The label always shows the current state, while the box appears only when the text changes.
// Failures E, E, a success and then E again give two boxes, because the success resets the
// remembered text. The text is remembered before the box opens, since the box runs its own event
// loop and DataSource1DataChange can come back here meanwhile. FShowingReadError then prevents a
// second box on top of the first.
void TBaseVoucherGLForm::ShowDetailReadErrors(const QStringList& AErrors) {
    const QString text = AErrors.join(QLatin1Char('\n'));
    lblDetailError->setText(text);
    lblDetailError->setVisible(!text.isEmpty());
    if (text == FShownReadError) return;
    FShownReadError = text;
    if (text.isEmpty() || FShowingReadError) return;
    FShowingReadError = true;
    const auto done = qScopeGuard([this] { FShowingReadError = false; });
    MessageBox(this, text, Lang("MTInformation"), TMsgIcon::Warning);
}

// Makes the panel follow the button. Lines are not read while the panel is hidden, so on opening
// they are fetched for the row that is current now. If the window hides the button itself, the
// panel is left as it is.
void TBaseVoucherGLForm::ApplyShowDetail() {
    if (sbtnShowDetail->isHidden()) return;
    const bool down = sbtnShowDetail->isChecked();
    PanelDetail->setVisible(down);
    if (down && Query1.Active()) DataSource1DataChange();
}

void TBaseVoucherGLForm::sbtnShowDetailClick() {
    IniWriteBool(LayoutFile(), Section(), QStringLiteral("ShowDetail"), sbtnShowDetail->isChecked());
    ApplyShowDetail();
}

// --- commands ------------------------------------------------------------------------------

void TBaseVoucherGLForm::Action_NewExecute() { OpenVoucherForm(nowVoucherType, CMD::cmdADD, QString(), true); }

void TBaseVoucherGLForm::Action_EditExecute() {
    if (CurrentVoucherNO().isEmpty() || IsTotalRow()) return;
    // Always a new editor showing the document; editing starts there.
    OpenVoucherForm(nowVoucherType, CMD::cmdVIEW, CurrentVoucherNO(), false);
}

// Deletes the document under the cursor only, even when several rows are marked. The tests run
// from cheap to final: a real row, the operator's ban on deleting, the entry right for the kind,
// and then the question. The list is searched again only after a deletion that went through.
void TBaseVoucherGLForm::Action_DeleteExecute() {
    const QString no = CurrentVoucherNO();
    if (no.isEmpty() || IsTotalRow()) return;
    if (CurrentUser.NoDelVoucher) {
        MessageBox(this, Lang("NoRightPlsContactAdmin"), Lang("MTInformation"), TMsgIcon::Information);
        return;
    }
    if (!CheckRight(HasEntryRight(nowVoucherType))) return;
    // No is the preselected answer, so pressing Enter without reading keeps the document.
    if (MessageBox(this, Lang("SureDelete"), Lang("MTInformation"), TMsgIcon::Question,
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    TDMStorage storage(*DM);
    QString error;
    if (!storage.DeleteVoucher(nowVoucherType, no, QString(), false, error)) {
        MessageBox(this, error, Lang("MTInformation"), TMsgIcon::Warning);
        return;
    }
    DoSearch();
    // Deleted, though its commit's answer was lost: the operator reads that it is deleted.
    if (!error.isEmpty()) MessageBox(this, error, Lang("MTInformation"), TMsgIcon::Information);
}

// Posts the marked documents one by one, or the current one if none is marked. Each has its own
// posting context and its own message, and a failure does not stop the loop: if the second of
// three is refused, the first and third are still posted. If only the total row is marked, nothing
// is posted, because the current row counts only with no marks at all.
void TBaseVoucherGLForm::Action_KeepAccountExecute() {
    if (!Query1.Active() || Query1.IsEmpty()) return;
    // The number is noted before anything is posted, because DoSearch reads the rows anew and the
    // position in the list is lost.
    QString current = CurrentVoucherNO();
    {
        // Both guards live in this inner block so that the controls are switched on again before
        // DoSearch, also when a posting throws.
        TControlsOff headers(Query1);
        TControlsOff lines(QueryDetail);
        const auto post = [this](const QString& ANo) {
            TWindowPostingContext context(DM->Connection(), this);
            TPosting posting(context.Context());
            QString error;
            // A posting that went through may still have something to say (its commit's answer
            // was lost and the program found it posted).
            const bool posted = posting.KeepingAccount(nowVoucherType, ANo, error);
            if (!error.isEmpty())
                MessageBox(this, error, Lang("MTInformation"), posted ? TMsgIcon::Information : TMsgIcon::Warning);
        };
        QList<int> rows = DBGrid1->SelectedRows();
        if (rows.isEmpty()) {
            post(current);
        } else {
            const QString total = Lang("Total");
            for (const QString& no : SelectedVoucherNOs()) {
                if (!total.isEmpty() && no.startsWith(total)) continue;
                post(no);
            }
        }
    }
    DoSearch();
    // Back to the row the operator was on; a row that went away is not looked for.
    if (!current.isEmpty()) Query1.Locate(QStringLiteral("VoucherNO"), {current});
}

// The list may be older than the database, so the document is looked up before its attachments are
// opened. The attachment window returns the new count, and the caption is updated from it without
// another query.
void TBaseVoucherGLForm::Action_AttachmentExecute() {
    const QString no = CurrentVoucherNO();
    if (no.isEmpty() || !posting::IsVoucherExist(DM->Connection(), nowVoucherType, no)) return;
    ShowAttachmentCount(static_cast<quint32>(ShowVoucherAttachments(this, nowVoucherType, no)));
}

// The export routine is registered from elsewhere, and without one the command does nothing. The
// line grid goes along only while it is visible, because a hidden panel is not refreshed and may
// still hold the lines of an earlier row.
void TBaseVoucherGLForm::Action_SaveAsExecute() {
    if (!DataExchange().ExportGridsToFile) return;
    if (PanelDetail->isHidden()) DataExchange().ExportGridsToFile({DBGrid1}, sgTotal);
    else DataExchange().ExportGridsToFile({DBGrid1, DBGridDetail}, sgTotal);
}

void TBaseVoucherGLForm::Menu_ItemPropertiesClick() {
    // The card routine is optional as well, so the menu entry has no effect until one is
    // registered. The card opened belongs to the current line in the line grid, not to the header
    // row.
    if (!QueryDetail.Active() || QueryDetail.IsEmpty() || !RowCardRoutines().EditGoods) return;
    RowCardRoutines().EditGoods(FieldText(QueryDetail, "partnumber"));
}

// The ellipsis at the right end of the current row's Memo cell edits the header memo.
void TBaseVoucherGLForm::AttachMemoButton() {
    // The button is a child of the viewport, so the cell rectangle from visualRect can be used
    // directly as its geometry, and it is clipped together with the cells.
    btnMemoEllipsis = new QToolButton(DBGrid1->viewport());
    btnMemoEllipsis->setObjectName(QStringLiteral("btnMemoEllipsis"));
    btnMemoEllipsis->setText(QStringLiteral("..."));
    btnMemoEllipsis->hide();
    connect(btnMemoEllipsis, &QToolButton::clicked, this, &TBaseVoucherGLForm::DBGrid1EditButtonClick);
    // The button floats above the cell and does not move with it, so each event that shifts the
    // cell has to place it again: scrolling, and resizing or moving columns. Changes of row arrive
    // through DataSource1DataChange and changes of the viewport size through eventFilter.
    const auto place = [this] { PlaceMemoButton(); };
    connect(DBGrid1->horizontalScrollBar(), &QScrollBar::valueChanged, this, place);
    connect(DBGrid1->verticalScrollBar(), &QScrollBar::valueChanged, this, place);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionResized, this, place);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionMoved, this, place);
    DBGrid1->viewport()->installEventFilter(this);
}

void TBaseVoucherGLForm::PlaceMemoButton() {
    const QRect cell = MemoButtonRect();
    if (!cell.isValid() || !DBGrid1->viewport()->rect().intersects(cell)) {
        btnMemoEllipsis->hide();
        return;
    }
    // The button is a square at the right edge, or narrower if the column is. For a cell 120 wide
    // and 20 high starting at 100, right() is 219 and the button begins at 200. The added 1 is
    // there because right() names the last pixel inside the cell.
    const int w = std::min(cell.height(), cell.width());
    btnMemoEllipsis->setGeometry(cell.right() - w + 1, cell.top(), w, cell.height());
    btnMemoEllipsis->show();
}

// The resize is only observed. The event goes on to the base class in every case, which may filter
// the same viewport.
bool TBaseVoucherGLForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DBGrid1->viewport() && event->type() == QEvent::Resize) PlaceMemoButton();
    return TBaseDataViewForm::eventFilter(watched, event);
}

// Returns an invalid rectangle if there is no current row or no Memo column, and PlaceMemoButton
// takes that as the sign to hide the button.
QRect TBaseVoucherGLForm::MemoButtonRect() const {
    const TDataSet* ds = DataSource1();
    if (!ds || !ds->Active() || ds->IsEmpty()) return {};
    TDBGridColumn* c = DBGrid1->ToColumn(QStringLiteral("Memo"));
    if (!c || !DBGrid1->model()) return {};
    // RecNo counts from 1 and model rows from 0, so record 5 is row 4.
    return DBGrid1->visualRect(DBGrid1->model()->index(ds->RecNo() - 1, c->Logical()));
}

void TBaseVoucherGLForm::DBGrid1EditButtonClick() {
    const QString no = CurrentVoucherNO();
    if (no.isEmpty()) return;
    QString memo = FieldText(Query1, "Memo");
    if (!InputQueryEx(Lang("edit"), Lang("inputvouchermemo"), memo)) return;
    QString error;
    // All three values are filled in by one arg call. A memo containing "%3" therefore stays as
    // typed, where chained calls would put the number into it.
    if (!DM->ExecSQL(QStringLiteral("update %1 set memo=\"%2\" where voucherno=\"%3\"")
                         .arg(QLatin1String(Desc.HeaderTable), EscapeSQLStr(memo), EscapeSQLStr(no)),
                     error, false)) {
        MessageBox(this, error, Lang("MTInformation"), TMsgIcon::Warning);
        return;
    }
    // The stored memo is shown; nothing more is written.
    Query1.Edit();
    Query1.FieldByName(QStringLiteral("Memo")).SetAsString(memo);
    Query1.Post();
    // The row was changed only to show what the database already has. Merging the change log
    // removes it from the pending updates, so a later invoice edit does not send this row again.
    Query1.MergeChangeLog();
}

// --- invoices ------------------------------------------------------------------------------

void TBaseVoucherGLForm::btnInvoiceClick() {
    // Every path that registers an invoice needs the right, the lists' own handlers included.
    if (!CheckRight(CurrentUser.Invoice)) return;
    if (!Query1.Active() || Query1.IsEmpty()) return;
    // With two or more rows marked they are all registered together in one statement. With one or
    // none, or for a kind with OwnInvoiceHandler, the dialog works on the row under the cursor and
    // starts from its stored values.
    const QStringList selected = SelectedVoucherNOs();
    if (Desc.OwnInvoiceHandler || selected.size() < 2) InvoiceOneRow();
    else InvoiceRows(selected);
}

// Fills the dialog from the current row and puts the answer back as a cached edit, which
// ApplyUpdates hands to WriteInvoiceEdit. The dialog is registered from elsewhere, and without it
// nothing happens. If it is cancelled, the row has not been touched yet.
void TBaseVoucherGLForm::InvoiceOneRow() {
    if (!InvoiceDialog()) return;
    TInvoiceInput input;
    input.InvoiceType = FieldText(Query1, "invoicetype");
    const TField& date = Query1.FieldByName(QStringLiteral("InvoiceDate"));
    input.InvoiceDate = date.IsNull() ? QDate::currentDate() : date.AsDateTime().date();
    input.InvoiceNO = FieldText(Query1, "InvoiceNO");
    // A row that has no invoice amount yet proposes its total: an amount of 0 with a TotalAmount
    // of 150 offers 150. A stored amount other than 0 is offered unchanged.
    const double amount = Query1.FieldByName(QStringLiteral("InvoiceAmount")).AsFloat();
    input.AmountText =
        FormatFloatN(amount != 0 ? amount : Query1.FieldByName(QStringLiteral("TotalAmount")).AsFloat(), FormatAmountFloat);
    input.InvoiceMemo = FieldText(Query1, "InvoiceMemo");
    // Which right hides the amount depends on the kind, as in FormatFloatText: the sales kind
    // follows HideSellingPrice and the others follow HidePrice.
    input.bMaskAmount = nowVoucherType == vtXSCKD ? CurrentUser.HideSellingPrice != 0 : CurrentUser.HidePrice != 0;
    if (!InvoiceDialog()(input)) return;

    Query1.Edit();
    TField& invoiceDate = Query1.FieldByName(QStringLiteral("InvoiceDate"));
    // An empty QTime makes the value midnight of the chosen day. Without a date the field becomes
    // null, and the other invoice fields are still written as entered.
    if (input.bDated) invoiceDate.SetValue(QDateTime(input.InvoiceDate, QTime()));
    else invoiceDate.Clear();
    Query1.FieldByName(QStringLiteral("invoicetype")).SetAsString(input.InvoiceType);
    Query1.FieldByName(QStringLiteral("InvoiceNO")).SetAsString(input.InvoiceNO);
    // Text that cannot be read as a number is stored as 0.
    Query1.FieldByName(QStringLiteral("InvoiceAmount")).SetAsFloat(StringToFloatDefSkipping(input.AmountText, 0));
    Query1.FieldByName(QStringLiteral("InvoiceMemo")).SetAsString(input.InvoiceMemo);
    Query1.Post();
    // The handler has to be in place before ApplyUpdates, which passes it the pending changes.
    Query1.OnApplyUpdates = [this](TDataSet& ADataSet, const std::vector<tarvik::data::TUpdateRecord>& AChanges) {
        WriteInvoiceEdit(ADataSet, AChanges);
    };
    try {
        Query1.ApplyUpdates();
    } catch (const std::exception& e) {
        // If the write failed, the cached edit is dropped, so the list goes back to the values it
        // had before the dialog.
        Query1.CancelUpdates();
        MessageBox(this, DM->ShowDbError(e), Lang("MTInformation"), TMsgIcon::Warning);
    }
}

// The kind's header update of a cached invoice edit: one statement per edited row, keyed by
// the row's number as it was read.
void TBaseVoucherGLForm::WriteInvoiceEdit(TDataSet& ADataSet, const std::vector<tarvik::data::TUpdateRecord>& AChanges) {
    if (!Desc.InvoiceUpdate) return;
    // NewValues and OldValues are ordered like the fields, so a name is first turned into the
    // field's position. The result is -1 for an unknown column, which is no valid position. The
    // header statement of a kind with InvoiceUpdate must therefore select every column used below.
    const auto index = [&ADataSet](const char* AName) {
        const TField* f = ADataSet.FindField(QLatin1String(AName));
        for (int i = 0; f && i < ADataSet.FieldCount(); ++i)
            if (&ADataSet.Fields(i) == f) return i;
        return -1;
    };
    // Null is written as the bare word NULL; everything else is quoted and escaped. An empty
    // string stays an empty string and does not become null.
    const auto text = [](const QVariant& v) {
        return v.isNull() ? QStringLiteral("NULL") : QStringLiteral("\"%1\"").arg(EscapeSQLStr(v.toString()));
    };
    for (const tarvik::data::TUpdateRecord& change : AChanges) {
        if (change.Kind != TUpdateKind::Modify) continue;
        const QVariant date = change.NewValues[index("InvoiceDate")];
        const QString dateText = date.isNull() ? QStringLiteral("NULL")
                                               : QStringLiteral("\"%1\"").arg(date.toDateTime().toString(
                                                     QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        // The amount is written with a decimal point and eight places whatever the system's number
        // format is, so 1234.5 becomes 1234.50000000. Formatting it for the operator's locale
        // could put a comma into the statement.
        const QVariant amount = change.NewValues[index("InvoiceAmount")];
        DM->dmglobal.ExecSQL(
            QStringLiteral("UPDATE %1\nSET\n  InvoiceType = %2, InvoiceDate = %3, InvoiceNO = %4, InvoiceAmount = %5, "
                           "InvoiceMemo = %6\nWHERE\n  VoucherNO = %7")
                .arg(QLatin1String(Desc.HeaderTable), text(change.NewValues[index("invoicetype")]), dateText,
                     text(change.NewValues[index("InvoiceNO")]),
                     amount.isNull() ? QStringLiteral("NULL") : QString::number(amount.toDouble(), 'f', 8),
                     text(change.NewValues[index("InvoiceMemo")]), text(change.OldValues[index("VoucherNO")])));
    }
}

// Writes one set of invoice data to all the given documents in a single statement. The dialog
// starts blank apart from today's date, because the rows may differ. The list is read again only
// if the statement succeeded.
void TBaseVoucherGLForm::InvoiceRows(const QStringList& ANumbers) {
    if (!InvoiceDialog()) return;
    TInvoiceInput input;
    input.InvoiceDate = QDate::currentDate();
    input.bMaskAmount = nowVoucherType == vtXSCKD ? CurrentUser.HideSellingPrice != 0 : CurrentUser.HidePrice != 0;
    if (!InvoiceDialog()(input)) return;
    QStringList quoted;
    // Each number is escaped and quoted by itself, then joined for the in clause: A1 and A2 become
    // "A1","A2".
    for (const QString& no : ANumbers) quoted << QStringLiteral("\"%1\"").arg(EscapeSQLStr(no));
    const QString table = QLatin1String(Desc.HeaderTable);
    QString sql;
    // A date in the dialog means registering, no date means taking the registration back. In the
    // first case both forms of the amount end with a blank, because the text after %6 in the
    // statement follows without one.
    if (input.bDated) {
        // A blank amount registers each document's own total.
        const QString amount = input.AmountText.trimmed().isEmpty()
                                   ? QStringLiteral("TotalAmount ")
                                   : QString::number(StringToFloatDefSkipping(input.AmountText, 0), 'f',
                                                     FormatAmountFloat) + QLatin1Char(' ');
        // The invoice type comes from a table operators edit: it is escaped as every value.
        sql = QStringLiteral("update %1 set InvoiceDate=\"%2\",invoicetype=\"%3\",InvoiceNO=\"%4\",InvoiceMemo=\"%5\","
                             "InvoiceAmount=%6where voucherno in (%7)")
                  .arg(table, input.InvoiceDate.toString(QStringLiteral("yyyy-MM-dd")), EscapeSQLStr(input.InvoiceType),
                       EscapeSQLStr(input.InvoiceNO), EscapeSQLStr(input.InvoiceMemo), amount, quoted.join(u','));
    } else {
        // Taking a registration back clears all five invoice columns, so nothing of it remains on
        // the documents.
        sql = QStringLiteral("update %1 set InvoiceDate=null,invoicetype=null,InvoiceNO=null,InvoiceMemo=null,"
                             "InvoiceAmount=null where voucherno in (%2)")
                  .arg(table, quoted.join(u','));
    }
    if (DM->ExecSQL(sql, false)) DoSearch();
}

// --- picker --------------------------------------------------------------------------------

void TBaseVoucherGLForm::MakePicker(bool AHideButtons) {
    setWindowFlags(Qt::Dialog);
    // The window must survive being closed, because the caller asks it for the chosen numbers
    // after that.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(QString::fromUtf8(Desc.PickerCaption));
    // The picker uses a section of its own for the date and state search, so it does not share one
    // with the full list of the same kind.
    FrameDateTimeSearch1->SetSection(QString::fromLatin1(Desc.PickerClassName).mid(1));
    BtnSelect = new QPushButton(QStringLiteral("选择(&S)"), EditBtnsPanel);
    BtnSelect->setObjectName(QStringLiteral("BtnSelect"));
    BtnSelect->setDefault(true);
    EditBtnsPanel->layout()->addWidget(BtnSelect);
    connect(BtnSelect, &QPushButton::clicked, this, &TBaseVoucherGLForm::PickerSelect);
    FHidePickerButtons = AHideButtons;
    ApplyPickerButtons();
}

bool TBaseVoucherGLForm::event(QEvent* e) {
    // A picker is a dialog of its own: it takes no tab on the main window's strip.
    if (IsPicker() && e->type() == QEvent::WindowActivate) return TBaseForm::event(e);
    return TBaseDataViewForm::event(e);
}

void TBaseVoucherGLForm::keyPressEvent(QKeyEvent* e) {
    // Handled before the base class sees the key, so Escape always ends the picker as cancelled.
    // In an ordinary list both tests fail and the key goes to the base class.
    if (IsPicker() && e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    // Enter on the list chooses, as the Select button does.
    if (IsPicker() && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
        BtnSelect->click();
        return;
    }
    TBaseDataViewForm::keyPressEvent(e);
}
