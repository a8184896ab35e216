/*
 * Edits the look of one grid, the fields of one head panel and the form's shortcuts on copies,
 * which reach the real controls only on OK. SetDBGrid or SetImpStringGrid fills FSaveColumns and
 * SetFlowPanel fills FSavePanels; row n of a list box stands for entry n of its list, so the two
 * must change together. FormShow then selects the first rows and fills the shortcut table, so the
 * setters come before it. FLoading keeps the handlers quiet while code fills the controls.
 * BitBtn1Click writes panels and grid only when FDirty is set, and shortcuts wherever their text
 * differs.
 */
#include "foundation/forms/TFrmColumnProperty.h"

#include "foundation/controls/ComponentTag.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/controls/TFlowPanel.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TRadioGroup.h"
#include "foundation/forms/LangColumnTitles.h"
#include "foundation/forms/LangControls.h"
#include "foundation/forms/TImageList.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/ini/TMemIniFile.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tfrm_column_property {

// The colour the line grid gives columns that are read-only by design.
const QColor kReadOnlyHighlight(192, 220, 192);

// The file in which TFormLayout records each column's ".OriginalIndex"; this dialog only reads
// that number from it.
QString LayoutFileName() { return GetExePath() + QStringLiteral("ColWidth.ini"); }

// Grid "sgMain" and position 2 give "sgMain.Columns[2].Title.Caption". For a data grid the
// position is the recorded one, not the present place, so a moved column keeps its caption.
QString TitleCaptionKey(const QString& AGrid, int APosition) {
    return QStringLiteral("%1.Columns[%2].Title.Caption").arg(AGrid, QString::number(APosition));
}

// The caption list of a line grid as the language files keep it: every caption in quotes,
// quotes inside a caption doubled, so that any caption reads back as it was.
QString QuotedCommaText(const QStringList& ACaptions) {
    QStringList quoted;
    // The captions Name and 5" pipe become "Name","5"" pipe". The copy is needed because replace
    // changes the string it is called on.
    for (const QString& c : ACaptions) quoted << QLatin1Char('"') + QString(c).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
    return quoted.join(QLatin1Char(','));
}

QLabel* Label(QWidget* AParent, const char* AName, const QString& ACaption) {
    auto* l = new QLabel(ACaption, AParent);
    l->setObjectName(QLatin1String(AName));
    return l;
}

QPushButton* Button(QWidget* AParent, const char* AName, const QString& ACaption) {
    auto* b = new QPushButton(ACaption, AParent);
    b->setObjectName(QLatin1String(AName));
    // Push buttons in a QDialog are auto-default from the start, so Enter could press one of these
    // instead of moving on.
    b->setAutoDefault(false);
    return b;
}

QToolButton* ToolButton(QWidget* AParent, const char* AName) {
    auto* b = new QToolButton(AParent);
    b->setObjectName(QLatin1String(AName));
    return b;
}

// The item joins the list in its constructor, so setting its flags and check state already fires
// itemChanged. Callers therefore set FLoading around this call.
QListWidgetItem* CheckItem(QListWidget* AList, const TCol& ACol) {
    auto* item = new QListWidgetItem(ACol.Caption, AList);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(ACol.Visible ? Qt::Checked : Qt::Unchecked);
    return item;
}

// One row serves both directions: ShortCutToText looks up the text by key, TextToShortCut the key
// by text.
struct TKeyName {
    int Key;
    const char* Text;
};
// Key names of the shortcut texts that differ from the desktop's.
constexpr TKeyName kKeyNames[] = {{Qt::Key_Insert, "Ins"}, {Qt::Key_Delete, "Del"}, {Qt::Key_Backspace, "BkSp"}};

} // namespace tfrm_column_property

TFrmColumnProperty::TFrmColumnProperty(TBaseForm* AOwner) : TBaseModalInputForm(AOwner), FOwner(AOwner) {
    setObjectName(QStringLiteral("FrmColumnProperty"));
    setWindowTitle(QStringLiteral("界面设置"));
    auto* client = new QVBoxLayout(PanelClient);
    client->setContentsMargins(0, 0, 0, 0);
    PageControl1 = new QTabWidget(PanelClient);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    client->addWidget(PageControl1);
    BuildLayoutPage();
    BuildHotKeyPage();
    // A replaceable hook: it returns true when a font was chosen and leaves AFont untouched on
    // cancel. The system dialog changes only the Font part, so colour and charset stay as they
    // were.
    OnChooseFont = [this](TGridFont& AFont) {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, AFont.Font, this);
        if (ok) AFont.Font = chosen;
        return ok;
    };
    // The base connects OK straight to accept. Left connected, it would close the dialog ahead of
    // BitBtn1Click, which calls accept itself once everything is applied.
    disconnect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmColumnProperty::BitBtn1Click);
    FormCreate();
}

// Creates all controls first and connects their signals last, so that setting them up does not
// reach the handlers. For example, setRange(10, 100) lifts the row height from 0 to 10 and fires
// valueChanged.
void TFrmColumnProperty::BuildLayoutPage() {
    TabSheetLayout = new QWidget(PageControl1);
    TabSheetLayout->setObjectName(QStringLiteral("TabSheetLayout"));
    PageControl1->addTab(TabSheetLayout, QStringLiteral("布局"));
    auto* page = new QHBoxLayout(TabSheetLayout);
    Splitter1 = new QSplitter(Qt::Horizontal, TabSheetLayout);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);
    page->addWidget(Splitter1);

    GroupBoxUI = new QGroupBox(QStringLiteral("界面布局"), Splitter1);
    GroupBoxUI->setObjectName(QStringLiteral("GroupBoxUI"));
    auto* ui = new QVBoxLayout(GroupBoxUI);
    CheckListBoxUI = new QListWidget(GroupBoxUI);
    CheckListBoxUI->setObjectName(QStringLiteral("CheckListBoxUI"));
    ui->addWidget(CheckListBoxUI, 1);
    auto* uiMoves = new QHBoxLayout;
    sbtnUpUI = tfrm_column_property::ToolButton(GroupBoxUI, "sbtnUpUI");
    sbtnDownUI = tfrm_column_property::ToolButton(GroupBoxUI, "sbtnDownUI");
    uiMoves->addWidget(sbtnUpUI);
    uiMoves->addWidget(sbtnDownUI);
    uiMoves->addStretch();
    ui->addLayout(uiMoves);

    GroupBoxColumns = new QGroupBox(QStringLiteral("表格布局"), Splitter1);
    GroupBoxColumns->setObjectName(QStringLiteral("GroupBoxColumns"));
    auto* columns = new QHBoxLayout(GroupBoxColumns);
    auto* left = new QVBoxLayout;
    CheckListBoxColumns = new QListWidget(GroupBoxColumns);
    CheckListBoxColumns->setObjectName(QStringLiteral("CheckListBoxColumns"));
    left->addWidget(CheckListBoxColumns, 1);
    auto* moves = new QHBoxLayout;
    Action_MoveUp = new QAction(QStringLiteral("上移行"), this);
    Action_MoveUp->setObjectName(QStringLiteral("Action_MoveUp"));
    Action_MoveDown = new QAction(QStringLiteral("下移行"), this);
    Action_MoveDown->setObjectName(QStringLiteral("Action_MoveDown"));
    sbtnUp = tfrm_column_property::ToolButton(GroupBoxColumns, "sbtnUp");
    // The button takes its text and enabled state from the action, so disabling Action_MoveUp in
    // SetImpStringGrid disables the button with it. The panel buttons have no action and are
    // connected by their clicks.
    sbtnUp->setDefaultAction(Action_MoveUp);
    sbtnDown = tfrm_column_property::ToolButton(GroupBoxColumns, "sbtnDown");
    sbtnDown->setDefaultAction(Action_MoveDown);
    moves->addWidget(sbtnUp);
    moves->addWidget(sbtnDown);
    moves->addStretch();
    left->addLayout(moves);
    columns->addLayout(left, 1);

    auto* settings = new QGridLayout;
    lbRowHeight = tfrm_column_property::Label(GroupBoxColumns, "lbRowHeight", QStringLiteral("行高"));
    lbeRowHeight = new QSpinBox(GroupBoxColumns);
    lbeRowHeight->setObjectName(QStringLiteral("lbeRowHeight"));
    lbeRowHeight->setRange(10, 100);
    settings->addWidget(lbRowHeight, 0, 0);
    settings->addWidget(lbeRowHeight, 0, 1);
    lbColumnTitle = tfrm_column_property::Label(GroupBoxColumns, "lbColumnTitle", QStringLiteral("栏位标题"));
    lbeColumnTitle = new QLineEdit(GroupBoxColumns);
    lbeColumnTitle->setObjectName(QStringLiteral("lbeColumnTitle"));
    btnDefaultColumnTitle = tfrm_column_property::Button(GroupBoxColumns, "btnDefaultColumnTitle", QStringLiteral("恢复默认"));
    settings->addWidget(lbColumnTitle, 1, 0);
    settings->addWidget(lbeColumnTitle, 1, 1);
    settings->addWidget(btnDefaultColumnTitle, 1, 2);
    lbColumnWidth = tfrm_column_property::Label(GroupBoxColumns, "lbColumnWidth", QStringLiteral("栏位宽度"));
    lbeColumnWidth = new QSpinBox(GroupBoxColumns);
    lbeColumnWidth->setObjectName(QStringLiteral("lbeColumnWidth"));
    // The -1 of a hidden column does not fit this range; ColumnSelected replaces it before the box
    // is filled. A 0 can be entered, and a visible column then gets 100 when the dialog is
    // applied.
    lbeColumnWidth->setRange(0, 1000);
    btnAutoWidth = new QCheckBox(QStringLiteral("自适应宽度"), GroupBoxColumns);
    btnAutoWidth->setObjectName(QStringLiteral("btnAutoWidth"));
    settings->addWidget(lbColumnWidth, 2, 0);
    settings->addWidget(lbeColumnWidth, 2, 1);
    settings->addWidget(btnAutoWidth, 2, 2);
    // The order matters: the chosen index is cast straight to TAlignment, and a TAlignment value
    // is passed back as the index. Both groups share this list.
    const QStringList alignments{QStringLiteral("左对齐"), QStringLiteral("右对齐"), QStringLiteral("居中对齐")};
    RBColumnTitleAlign = new TRadioGroup(GroupBoxColumns);
    RBColumnTitleAlign->setObjectName(QStringLiteral("RBColumnTitleAlign"));
    RBColumnTitleAlign->setTitle(QStringLiteral("栏位标题对齐"));
    RBColumnTitleAlign->SetItems(alignments);
    RBColumnDataAlign = new TRadioGroup(GroupBoxColumns);
    RBColumnDataAlign->setObjectName(QStringLiteral("RBColumnDataAlign"));
    RBColumnDataAlign->setTitle(QStringLiteral("数据对齐"));
    RBColumnDataAlign->SetItems(alignments);
    settings->addWidget(RBColumnTitleAlign, 3, 0, 1, 2);
    settings->addWidget(RBColumnDataAlign, 3, 2);
    btnTitleFont = tfrm_column_property::Button(GroupBoxColumns, "btnTitleFont", QStringLiteral("当前列标题字体"));
    btnTitleFontALL = tfrm_column_property::Button(GroupBoxColumns, "btnTitleFontALL", QStringLiteral("全部列标题字体"));
    btnDataFont = tfrm_column_property::Button(GroupBoxColumns, "btnDataFont", QStringLiteral("当前列数据字体"));
    btnDataFontALL = tfrm_column_property::Button(GroupBoxColumns, "btnDataFontALL", QStringLiteral("全部数据字体"));
    settings->addWidget(btnTitleFont, 4, 0, 1, 2);
    settings->addWidget(btnTitleFontALL, 4, 2);
    settings->addWidget(btnDataFont, 5, 0, 1, 2);
    settings->addWidget(btnDataFontALL, 5, 2);
    settings->setRowStretch(6, 1);
    columns->addLayout(settings);

    // Both groups show only once something was given to them.
    GroupBoxUI->hide();
    GroupBoxColumns->hide();
    // Handle 1 lies between the two groups. SetFlowPanel shows it again, since only then are there
    // two sides to divide.
    Splitter1->handle(1)->hide();

    // Going to another column leaves the title edit: its text belongs to the column before.
    connect(CheckListBoxColumns, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* ACurrent, QListWidgetItem* APrevious) {
                // Has to run before ColumnSelected, which puts the next column's caption into the
                // edit. The row of APrevious is passed on because the current row is already the
                // new one.
                if (!FLoading && APrevious) ApplyTitle(CheckListBoxColumns->row(APrevious));
                if (ACurrent) ColumnSelected(CheckListBoxColumns->row(ACurrent));
            });
    // Also fires when ApplyTitle changes the text of an item; ColumnChecked then finds the check
    // state unchanged and does nothing.
    connect(CheckListBoxColumns, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* AItem) { ColumnChecked(CheckListBoxColumns->row(AItem)); });
    connect(CheckListBoxUI, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* AItem) { PanelChecked(CheckListBoxUI->row(AItem)); });
    connect(Action_MoveUp, &QAction::triggered, this, [this] { MoveColumn(-1); });
    connect(Action_MoveDown, &QAction::triggered, this, [this] { MoveColumn(1); });
    connect(sbtnUpUI, &QToolButton::clicked, this, [this] { MovePanel(-1); });
    connect(sbtnDownUI, &QToolButton::clicked, this, [this] { MovePanel(1); });
    connect(lbeColumnTitle, &QLineEdit::editingFinished, this, &TFrmColumnProperty::ColumnTitleExit);
    connect(lbeColumnWidth, &QSpinBox::valueChanged, this, &TFrmColumnProperty::ColumnWidthChanged);
    connect(btnAutoWidth, &QCheckBox::toggled, this, [this](bool AChecked) {
        // Done while loading too, so the width box is already locked when the grid's stored
        // setting is automatic width.
        lbeColumnWidth->setEnabled(!AChecked);
        if (!FLoading) SetDirty();
    });
    connect(lbeRowHeight, &QSpinBox::valueChanged, this, [this] {
        if (!FLoading) SetDirty();
    });
    // Connects either radio group to its field of the current column, with ATitle choosing between
    // TitleAlign and DataAlign. Choosing the alignment the column already has does not count as a
    // change.
    const auto alignment = [this](TRadioGroup* AGroup, bool ATitle) {
        connect(AGroup, &TRadioGroup::Click, this, [this, ATitle](int AIndex) {
            TCol* col = CurrentColumn();
            if (FLoading || !col || AIndex < 0) return;
            TAlignment& a = ATitle ? col->TitleAlign : col->DataAlign;
            if (a == static_cast<TAlignment>(AIndex)) return;
            a = static_cast<TAlignment>(AIndex);
            SetDirty();
        });
    };
    alignment(RBColumnTitleAlign, true);
    alignment(RBColumnDataAlign, false);
    connect(btnTitleFont, &QPushButton::clicked, this, [this] { ChooseColumnFont(true); });
    connect(btnDataFont, &QPushButton::clicked, this, [this] { ChooseColumnFont(false); });
    connect(btnTitleFontALL, &QPushButton::clicked, this, [this] { ChooseAllFonts(true); });
    connect(btnDataFontALL, &QPushButton::clicked, this, [this] { ChooseAllFonts(false); });
    connect(btnDefaultColumnTitle, &QPushButton::clicked, this, &TFrmColumnProperty::btnDefaultColumnTitleClick);
}

// Makes only an empty table with one title row. FillHotKeys puts in the titles and the form's
// actions when the dialog is shown.
void TFrmColumnProperty::BuildHotKeyPage() {
    TabSheetHotKeys = new QWidget(PageControl1);
    TabSheetHotKeys->setObjectName(QStringLiteral("TabSheetHotKeys"));
    PageControl1->addTab(TabSheetHotKeys, QStringLiteral("快捷键"));
    auto* page = new QVBoxLayout(TabSheetHotKeys);
    sgHotKeys = new TImpStringgrid(TabSheetHotKeys);
    sgHotKeys->setObjectName(QStringLiteral("sgHotKeys"));
    sgHotKeys->SetColCount(2);
    sgHotKeys->SetFixedCols(0);
    sgHotKeys->SetFixedRows(1);
    sgHotKeys->SetRowCount(2);
    sgHotKeys->SetOptions(TImpStringgrid::goEditing | TImpStringgrid::goTabs);
    page->addWidget(sgHotKeys);
}

// --- loading -----------------------------------------------------------------------------

void TFrmColumnProperty::SetDBGrid(TDBGridH* AGrid) {
    // The grid is kept as a plain pointer and not owned, so it must outlive the dialog. Each of
    // the two grid setters clears the other's pointer, so at most one is set and the Apply methods
    // can go by it.
    FDBGrid = AGrid;
    FImpStringGrid = nullptr;
    FSaveColumns.clear();
    CheckListBoxColumns->clear();
    // Without a grid the column group stays hidden and its list empty.
    if (!AGrid) return;
    GroupBoxColumns->show();
    const TGridFont gridFont{AGrid->font(), AGrid->palette().color(QPalette::Text), 1};
    // FDTitle and FDData are the fonts the buttons for all columns start from. A grid without
    // columns has no title font to offer, so its own font serves for both.
    FDTitle = AGrid->ColumnCount() > 0 ? AGrid->Columns(0)->TitleFont() : gridFont;
    FDData = gridFont;
    FLoading = true;
    btnAutoWidth->setChecked(AGrid->AutoColumnWidth());
    for (int i = 0; i < AGrid->ColumnCount(); ++i) {
        const TDBGridColumn* c = AGrid->Columns(i);
        // The values follow the field order of TCol. The closing 0 is the TabOrder, which only
        // panels use.
        TCol col{c->FieldName(), c->TitleCaption(), c->Width(), c->TitleAlignment(), c->TitleFont(), c->Alignment(),
                 c->Font(), c->Visible(), 0};
        FSaveColumns << col;
        tfrm_column_property::CheckItem(CheckListBoxColumns, col);
    }
    FLoading = false;
}

void TFrmColumnProperty::SetImpStringGrid(TImpStringgrid* AGrid) {
    FImpStringGrid = AGrid;
    FDBGrid = nullptr;
    FSaveColumns.clear();
    CheckListBoxColumns->clear();
    if (!AGrid) return;
    GroupBoxColumns->show();
    // No line grid lets the operator move its columns: they keep their order.
    Action_MoveUp->setEnabled(false);
    Action_MoveDown->setEnabled(false);
    // The identifier is the key under which the captions of a line grid are saved. Without one an
    // edited title could not be kept, so the edit and its default button are locked, and
    // ApplyTitle goes by the locked edit.
    lbeColumnTitle->setEnabled(!AGrid->SGColumnCommaTextIdent.isEmpty());
    btnDefaultColumnTitle->setEnabled(!AGrid->SGColumnCommaTextIdent.isEmpty());
    FLoading = true;
    btnAutoWidth->setChecked(AGrid->AutoColumnWidth());
    FDTitle = AGrid->ColCount() > 0 ? AGrid->Columns()->Items(0)->Font() : AGrid->GridFont();
    FDData = AGrid->GridFont();
    for (int i = 0; i < AGrid->ColCount(); ++i) {
        const TImpColumn* c = AGrid->Columns()->Items(i);
        const int width = AGrid->ColWidths(i);
        // The field name stays empty, because a line-grid column is known by its number alone. A
        // width of 0 or -1 counts as hidden.
        TCol col{QString(), c->Title()->Caption(), width, c->Title()->Alignment(), c->Title()->Font(), c->Alignment(),
                 c->Font(), width > 0, 0};
        FSaveColumns << col;
        tfrm_column_property::CheckItem(CheckListBoxColumns, col);
    }
    FLoading = false;
}

// Every panel of the head that holds a label is a head field.
void TFrmColumnProperty::SetFlowPanel(TFlowPanel* APanel) {
    FFlowPanel = APanel;
    FSavePanels.clear();
    CheckListBoxUI->clear();
    if (!APanel) return;
    GroupBoxUI->show();
    Splitter1->handle(1)->show();
    for (int i = 0; i < APanel->ControlCount(); ++i) {
        QWidget* panel = APanel->Controls(i);
        const QList<QLabel*> labels = panel ? panel->findChildren<QLabel*>() : QList<QLabel*>();
        // ApplyPanels finds the panel again by its object name, so a panel without one cannot be
        // offered. The first label found supplies the text shown in the list.
        if (!panel || panel->objectName().isEmpty() || labels.isEmpty()) continue;
        TCol col;
        col.FieldName = panel->objectName();
        col.Caption = labels.first()->text();
        col.Visible = !panel->isHidden();
        col.TabOrder = APanel->ControlIndex(panel);
        FSavePanels << col;
    }
    // The list box shows the panels in their present order, and MovePanel relies on neighbouring
    // rows being neighbours on the form.
    std::stable_sort(FSavePanels.begin(), FSavePanels.end(),
                     [](const TCol& a, const TCol& b) { return a.TabOrder < b.TabOrder; });
    FLoading = true;
    for (const TCol& col : FSavePanels) tfrm_column_property::CheckItem(CheckListBoxUI, col);
    FLoading = false;
}

void TFrmColumnProperty::FormShow() {
    // The glyphs first: they widen the buttons, and the dialog is measured with them.
    LoadGlyph(sbtnUp, QStringLiteral("Up"));
    LoadGlyph(sbtnUpUI, QStringLiteral("Up"));
    LoadGlyph(sbtnDown, QStringLiteral("Down"));
    LoadGlyph(sbtnDownUI, QStringLiteral("Down"));
    for (QPushButton* b : {btnTitleFont, btnTitleFontALL, btnDataFont, btnDataFontALL}) LoadGlyph(b, QStringLiteral("Font"));
    TBaseModalInputForm::FormShow();
    PageControl1->setCurrentIndex(0);
    if (CheckListBoxUI->count() > 0) CheckListBoxUI->setCurrentRow(0);
    lbRowHeight->setVisible(FImpStringGrid != nullptr);
    lbeRowHeight->setVisible(FImpStringGrid != nullptr);
    if (FImpStringGrid) {
        // Without FLoading, showing the present height would already mark the dialog as changed.
        FLoading = true;
        lbeRowHeight->setValue(FImpStringGrid->DefaultRowHeight());
        FLoading = false;
    }
    if (CheckListBoxColumns->count() > 0) {
        // Choosing the row that is already current sends no signal, so the settings of row 0 are
        // then loaded by a direct call.
        if (CheckListBoxColumns->currentRow() == 0) ColumnSelected(0);
        else CheckListBoxColumns->setCurrentRow(0);
    }
    FillHotKeys();
}

// Enter leaves the title edit for the next control: the title is taken first, even where the
// window does not have the focus to lose.
bool TFrmColumnProperty::FormKeyDown(QWidget* AControl, QKeyEvent* e) {
    // If the focus then really moves, editingFinished calls ColumnTitleExit a second time; the
    // caption matches by then and nothing happens.
    if (AControl == lbeColumnTitle && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
        e->modifiers() == Qt::NoModifier)
        ColumnTitleExit();
    return TBaseModalInputForm::FormKeyDown(AControl, e);
}

void TFrmColumnProperty::FillHotKeys() {
    const QStringList titles = LangColumnTitles(QStringLiteral("hotkeycolumn"), 2);
    sgHotKeys->InitGrid(titles, {0, 2}, {taLeftJustify, taLeftJustify});
    sgHotKeys->Columns()->Items(1)->SetPickList(HotKeyTexts());
    sgHotKeys->SetColumnReadOnly({0}, false);
    FSaveActions.clear();
    // Only actions owned by the form itself are taken. This dialog is a child of the form as well,
    // and a deeper search would list its own move actions among the shortcuts.
    if (FOwner)
        for (QAction* a : FOwner->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly))
            if (!a->objectName().isEmpty()) FSaveActions << a;
    // One title row and at least one line below it, even for a form without actions. Five actions
    // give six rows, with action i in row i + 1; ApplyHotKeys counts the same way.
    sgHotKeys->SetRowCount(std::max(2, int(FSaveActions.size()) + 1));
    for (int i = 0; i < FSaveActions.size(); ++i) {
        QAction* a = FSaveActions[i];
        const QString caption = a->text().trimmed();
        // A button showing nothing, "..." or "x" would not tell the operator what the shortcut
        // does, so its hint stands in for the caption.
        const bool bare = caption.isEmpty() || caption == QLatin1String("...") || caption == QLatin1String("x");
        sgHotKeys->SetCells(0, i + 1, bare ? LangHint(a) : a->text());
        sgHotKeys->SetCells(1, i + 1, ShortCutToText(a->shortcut()));
    }
    sgHotKeys->SetColWidths(0, 240);
    sgHotKeys->SetColWidths(1, 160);
}

// --- editing -----------------------------------------------------------------------------

TCol* TFrmColumnProperty::CurrentColumn() {
    const int row = CheckListBoxColumns->currentRow();
    return row >= 0 && row < FSaveColumns.size() ? &FSaveColumns[row] : nullptr;
}

void TFrmColumnProperty::ColumnSelected(int ARow) {
    if (ARow < 0 || ARow >= FSaveColumns.size()) return;
    // Takes over the item's check state before the settings are loaded; while FLoading is set this
    // does nothing.
    ColumnChecked(ARow);
    TCol& col = FSaveColumns[ARow];
    // The spin box and radio groups report a value set by code like one set by hand, so their
    // handlers are held off until all of them show this column.
    FLoading = true;
    lbeColumnTitle->setText(col.Caption);
    // A hidden column shown again starts at a width the operator can see.
    if (col.Width <= 0) {
        col.Width = 100;
        SetDirty();
    }
    // The box shows at most 1000. A wider column keeps its real width in FSaveColumns, since
    // ColumnWidthChanged ignores the signal during loading.
    lbeColumnWidth->setValue(col.Width);
    RBColumnTitleAlign->SetItemIndex(col.TitleAlign);
    RBColumnDataAlign->SetItemIndex(col.DataAlign);
    FLoading = false;
}

void TFrmColumnProperty::ColumnChecked(int ARow) {
    if (FLoading || ARow < 0 || ARow >= FSaveColumns.size()) return;
    const bool checked = CheckListBoxColumns->item(ARow)->checkState() == Qt::Checked;
    // itemChanged covers more than the check box, so only a real difference counts as a change.
    if (FSaveColumns[ARow].Visible == checked) return;
    FSaveColumns[ARow].Visible = checked;
    SetDirty();
}

void TFrmColumnProperty::PanelChecked(int ARow) {
    if (FLoading || ARow < 0 || ARow >= FSavePanels.size()) return;
    const bool checked = CheckListBoxUI->item(ARow)->checkState() == Qt::Checked;
    if (FSavePanels[ARow].Visible == checked) return;
    FSavePanels[ARow].Visible = checked;
    SetDirty();
}

void TFrmColumnProperty::MoveColumn(int ADelta) {
    const int row = CheckListBoxColumns->currentRow();
    const int to = row + ADelta;
    // Stops at both ends of the list: from row 0, up would lead to -1. Only a data grid gets past
    // this test, as line grids keep their column order.
    if (!FDBGrid || row < 0 || to < 0 || to >= FSaveColumns.size()) return;
    // The place in FSaveColumns is the order itself: ApplyDBGrid passes it to SetIndex.
    FSaveColumns.swapItemsAt(row, to);
    FLoading = true;
    QListWidgetItem* item = CheckListBoxColumns->takeItem(row);
    CheckListBoxColumns->insertItem(to, item);
    CheckListBoxColumns->setCurrentRow(to);
    FLoading = false;
    SetDirty();
}

void TFrmColumnProperty::MovePanel(int ADelta) {
    const int row = CheckListBoxUI->currentRow();
    const int to = row + ADelta;
    if (row < 0 || to < 0 || to >= FSavePanels.size()) return;
    FSavePanels.swapItemsAt(row, to);
    // ApplyPanels places the panels by TabOrder, not by their place in the list, so both entries
    // take their new rows. Moving row 3 up leaves 3 with the entry pushed down and 2 with the one
    // moved.
    FSavePanels[row].TabOrder = row;
    FSavePanels[to].TabOrder = to;
    FLoading = true;
    // takeItem hands the item over without deleting it, and insertItem gives it back to the list
    // with its text and check state.
    QListWidgetItem* item = CheckListBoxUI->takeItem(row);
    CheckListBoxUI->insertItem(to, item);
    CheckListBoxUI->setCurrentRow(to);
    FLoading = false;
    SetDirty();
}

void TFrmColumnProperty::ColumnTitleExit() { ApplyTitle(CheckListBoxColumns->currentRow()); }

void TFrmColumnProperty::ApplyTitle(int ARow) {
    // A locked title edit belongs to a line grid whose captions cannot be saved, so its text is
    // not taken.
    if (ARow < 0 || ARow >= FSaveColumns.size() || !lbeColumnTitle->isEnabled()) return;
    TCol& col = FSaveColumns[ARow];
    // Several paths lead here for one edit (Enter, loss of focus, another row, OK). This test lets
    // only the first of them count as a change.
    if (lbeColumnTitle->text() == col.Caption) return;
    col.Caption = lbeColumnTitle->text();
    CheckListBoxColumns->item(ARow)->setText(col.Caption);
    SetDirty();
}

void TFrmColumnProperty::ColumnWidthChanged(int AValue) {
    TCol* col = CurrentColumn();
    // Returns while ColumnSelected fills the box; otherwise merely looking at a column wider than
    // 1000 would cut it to 1000.
    if (FLoading || !col || AValue == col->Width) return;
    col->Width = AValue;
    SetDirty();
}

void TFrmColumnProperty::ChooseColumnFont(bool ATitle) {
    TCol* col = CurrentColumn();
    if (!col || !OnChooseFont) return;
    // Works on a copy, so a cancelled choice leaves the column as it was.
    TGridFont font = ATitle ? col->TitleFont : col->DataFont;
    if (!OnChooseFont(font)) return;
    (ATitle ? col->TitleFont : col->DataFont) = font;
    SetDirty();
}

void TFrmColumnProperty::ChooseAllFonts(bool ATitle) {
    // A reference, unlike in ChooseColumnFont: the accepted font stays in FDTitle or FDData, and
    // the next choice for all columns starts from it.
    TGridFont& font = ATitle ? FDTitle : FDData;
    if (!OnChooseFont || !OnChooseFont(font)) return;
    for (TCol& col : FSaveColumns) (ATitle ? col.TitleFont : col.DataFont) = font;
    SetDirty();
}

// Gives the position TFormLayout recorded for the field when the form was shown. The result is -1
// without a data grid or owner or when nothing was recorded, so callers must test for a negative
// number.
int TFrmColumnProperty::OriginalIndex(const QString& AFieldName) const {
    if (!FDBGrid || !FOwner) return -1;
    return TMemIniFile(tfrm_column_property::LayoutFileName())
        .ReadInteger(FOwner->Section(), FDBGrid->objectName() + QLatin1Char('.') + AFieldName + QStringLiteral(".OriginalIndex"), -1);
}

// The caption the language file gives the column (the operator's own texts left out); it
// takes effect when the title edit is left.
void TFrmColumnProperty::btnDefaultColumnTitleClick() {
    const int row = CheckListBoxColumns->currentRow();
    if (row < 0 || row >= FSaveColumns.size()) return;
    if (FDBGrid) {
        // The row in the list will not do, since the operator may have moved the column: one
        // recorded at 4 and now in row 0 still has its caption under Columns[4].
        const int position = OriginalIndex(FSaveColumns[row].FieldName);
        if (position < 0) return;
        lbeColumnTitle->setText(TMemIniFile(GetLanguageFileName())
                                    .ReadString(FOwner->Section(), tfrm_column_property::TitleCaptionKey(FDBGrid->objectName(), position), QString()));
    } else if (FImpStringGrid) {
        // Line-grid columns do not move, so the row is also the place in the caption list.
        const QStringList titles = FromCommaText(GetLangFileString(FImpStringGrid->SGColumnCommaTextIdent));
        // A list shorter than the grid has no default for this column: the title stays.
        if (row >= titles.size()) return;
        lbeColumnTitle->setText(titles[row]);
    }
    // Only the edit has changed so far; with the focus in it, leaving it brings the text to the
    // column through ColumnTitleExit.
    lbeColumnTitle->setFocus();
}

// --- applying ----------------------------------------------------------------------------

void TFrmColumnProperty::BitBtn1Click() {
    // Comes before the test of FDirty, because a title still being edited may be the only change.
    ColumnTitleExit();
    if (FDirty) {
        // The two grid methods save changed captions in this file, so it has to be there before
        // they run.
        EnsureCustomTextFile();
        ApplyPanels();
        ApplyDBGrid();
        ApplyStringGrid();
    }
    // Outside the test, because editing the shortcut table does not set FDirty. ApplyHotKeys finds
    // the changes by comparing texts.
    ApplyHotKeys();
    accept();
}

void TFrmColumnProperty::EnsureCustomTextFile() const {
    const QString name = GetCustomLanguageFileName();
    // Opening for writing empties a file, so one that already holds the operator's texts must not
    // get past this line.
    if (QFileInfo::exists(name)) return;
    QFile file(name);
    // The first three bytes are the UTF-8 byte order mark. The section is the one ApplyStringGrid
    // writes its caption lists to.
    if (file.open(QIODevice::WriteOnly)) file.write("\xEF\xBB\xBF[strings]\r\n");
}

// A panel the form shows and hides itself (tag not zero) keeps its visibility.
void TFrmColumnProperty::ApplyPanels() {
    if (!FFlowPanel) return;
    for (const TCol& col : FSavePanels) {
        auto* panel = FFlowPanel->findChild<QWidget*>(col.FieldName);
        if (!panel) continue;
        // A hidden panel is still given its position below, so it stands in the right place when
        // it is shown again.
        if (GetTag(panel) == 0) panel->setHidden(!col.Visible);
        FFlowPanel->SetControlIndex(panel, col.TabOrder);
    }
}

void TFrmColumnProperty::ApplyDBGrid() {
    if (!FDBGrid) return;
    FDBGrid->SetAutoColumnWidth(btnAutoWidth->isChecked());
    TMemIniFile custom(GetCustomLanguageFileName());
    bool captions = false;
    for (int i = 0; i < FSaveColumns.size(); ++i) {
        const TCol& col = FSaveColumns[i];
        // Looks the column up by field name, because SetIndex at the end of each turn changes the
        // numbers. A field the grid no longer has is passed over.
        TDBGridColumn* c = FDBGrid->ToColumn(col.FieldName);
        if (!c) continue;
        if (col.Caption != c->TitleCaption()) {
            c->SetTitleCaption(col.Caption);
            // Without its design position the caption lasts as long as the window.
            if (const int position = OriginalIndex(col.FieldName); position >= 0 && FOwner) {
                const QString key = tfrm_column_property::TitleCaptionKey(FDBGrid->objectName(), position);
                // Compares with the operator's file as well as with the grid, so the file is
                // rewritten only when its text really differs.
                if (custom.ReadString(FOwner->Section(), key, QString()) != col.Caption) {
                    custom.WriteString(FOwner->Section(), key, col.Caption);
                    captions = true;
                }
            }
        }
        // A hidden column gets -1, a visible one its width, or 100 where that is 0 or less.
        // TFormLayout stores the -1 like any other width, so the column stays hidden the next time
        // the form opens.
        c->SetWidth(col.Visible ? (col.Width > 0 ? col.Width : 100) : -1);
        c->SetTitleAlignment(col.TitleAlign);
        c->SetTitleFont(col.TitleFont);
        c->SetAlignment(col.DataAlign);
        c->SetFont(col.DataFont);
        // The columns are placed from left to right, so those before i already stand where they
        // belong. To get C, A, B from A, B, C, C goes to 0 first, and A and B then follow at 1 and
        // 2.
        c->SetIndex(i);
    }
    if (captions) custom.UpdateFile();
    FDBGrid->viewport()->update();
}

// Line-grid columns keep their places. A masked money column stays masked: read-only and in
// its own colours, whatever the dialog sets.
void TFrmColumnProperty::ApplyStringGrid() {
    if (!FImpStringGrid) return;
    TImpStringgrid* g = FImpStringGrid;
    g->SetDefaultRowHeight(lbeRowHeight->value());
    g->SetAutoColumnWidth(btnAutoWidth->isChecked());
    bool captions = false;
    // The smaller count keeps both lists within range if the grid's column count has changed since
    // SetImpStringGrid.
    const int count = std::min<int>(g->ColCount(), FSaveColumns.size());
    for (int i = 0; i < count; ++i) {
        const TCol& col = FSaveColumns[i];
        TImpColumn* c = g->Columns()->Items(i);
        if (c->Title()->Caption() != col.Caption) {
            c->Title()->SetCaption(col.Caption);
            captions = true;
        }
        // Must be read before SetColWidths below, which replaces the -1 that tells a hidden
        // column.
        const bool wasHidden = g->ColWidths(i) < 0;
        if (col.Visible) {
            g->SetColWidths(i, col.Width > 0 ? col.Width : 100);
            // A column read-only because it was hidden becomes editable again; one read-only
            // by design (highlighted, or visible and read-only already) stays so.
            if (wasHidden && c->Color() != tfrm_column_property::kReadOnlyHighlight) c->SetReadOnly(false);
        } else {
            g->SetColWidths(i, -1);
            // RestoreStringGrid does the same for a stored width of -1, so a hidden column is
            // read-only after the next start as well.
            c->SetReadOnly(true);
        }
        c->Title()->SetAlignment(col.TitleAlign);
        c->Title()->SetFont(col.TitleFont);
        c->SetAlignment(col.DataAlign);
        // Starts from the column's own font and copies part by part, so that the colour can be
        // left out for a masked column. Assigning DataFont whole would replace it.
        TGridFont font = c->Font();
        font.Charset = col.DataFont.Charset;
        if (!c->Masked()) font.Color = col.DataFont.Color;
        font.Font.setPointSize(col.DataFont.Font.pointSize());
        font.Font.setFamily(col.DataFont.Font.family());
        IntToFontStyle(FontStyleToInt(col.DataFont.Font), font.Font);
        c->SetFont(font);
    }
    // All captions are stored as one text under one key, so a single change writes the whole list,
    // unchanged and hidden columns included. A list with gaps would shift the later captions to
    // the wrong columns.
    if (captions && !g->SGColumnCommaTextIdent.isEmpty()) {
        QStringList all;
        for (int i = 0; i < g->ColCount(); ++i) all << g->Columns()->Items(i)->Title()->Caption();
        TMemIniFile custom(GetCustomLanguageFileName());
        custom.WriteString(QStringLiteral("strings"), g->SGColumnCommaTextIdent, tfrm_column_property::QuotedCommaText(all));
        // Comes before the language strings are loaded again, so that the file already holds the
        // new captions by then.
        custom.UpdateFile();
        LoadLanguageStrings();
    }
    g->viewport()->update();
    g->horizontalHeader()->viewport()->update();
}

// A changed shortcut marks its action, so that the window keeps it in its layout.
void TFrmColumnProperty::ApplyHotKeys() {
    for (int i = 0; i < FSaveActions.size(); ++i) {
        QAction* a = FSaveActions[i];
        const QString text = sgHotKeys->Cells(1, i + 1).trimmed();
        // Compares texts in the form FillHotKeys wrote them. An untouched cell therefore does not
        // mark its action, and TFormLayout::Store leaves that shortcut out of the file.
        if (text == ShortCutToText(a->shortcut())) continue;
        QKeySequence shortcut;
        // A text that names no key is passed over and the action keeps its shortcut. An empty cell
        // does count: it reads as an empty sequence and removes the shortcut.
        if (!TextToShortCut(text, shortcut)) continue;
        a->setShortcut(shortcut);
        SetTag(a, 1);
    }
}

// --- shortcut texts ----------------------------------------------------------------------

QStringList TFrmColumnProperty::HotKeyTexts() {
    QStringList texts{QString()};
    for (const char* prefix : {"Ctrl+", "Ctrl+Alt+"})
        for (char c = 'A'; c <= 'Z'; ++c) texts << QLatin1String(prefix) + QLatin1Char(c);
    for (const char* prefix : {"", "Ctrl+", "Shift+", "Shift+Ctrl+"})
        for (int f = 1; f <= 12; ++f) texts << QStringLiteral("%1F%2").arg(QLatin1String(prefix), QString::number(f));
    texts << QStringLiteral("Ins") << QStringLiteral("Shift+Ins") << QStringLiteral("Ctrl+Ins") << QStringLiteral("Del")
          << QStringLiteral("Shift+Del") << QStringLiteral("Ctrl+Del") << QStringLiteral("Alt+BkSp")
          << QStringLiteral("Shift+Alt+BkSp");
    return texts;
}

QString TFrmColumnProperty::ShortCutToText(const QKeySequence& AShortCut) {
    if (AShortCut.isEmpty()) return {};
    // Only the first key combination of a sequence is turned into text.
    const QKeyCombination combination = AShortCut[0];
    const Qt::KeyboardModifiers mods = combination.keyboardModifiers();
    QString text;
    if (mods & Qt::ShiftModifier) text += QStringLiteral("Shift+");
    if (mods & Qt::ControlModifier) text += QStringLiteral("Ctrl+");
    if (mods & Qt::AltModifier) text += QStringLiteral("Alt+");
    const int key = combination.key();
    // The short names come first, so Ctrl+Shift+Delete gives "Shift+Ctrl+Del"; other keys take
    // Qt's portable name, such as F5 or A.
    for (const tfrm_column_property::TKeyName& k : tfrm_column_property::kKeyNames)
        if (k.Key == key) return text + QLatin1String(k.Text);
    return text + QKeySequence(key).toString(QKeySequence::PortableText);
}

bool TFrmColumnProperty::TextToShortCut(const QString& AText, QKeySequence& AShortCut) {
    // Cleared before anything is read, so on a false result the caller holds an empty sequence and
    // must not use it. An empty text is valid and means no shortcut.
    AShortCut = QKeySequence();
    if (AText.isEmpty()) return true;
    QStringList parts = AText.split(QLatin1Char('+'));
    QString name = parts.takeLast();
    // "Ctrl++" names the plus key.
    if (name.isEmpty() && !parts.isEmpty() && parts.last().isEmpty()) {
        parts.removeLast();
        name = QStringLiteral("+");
    }
    Qt::KeyboardModifiers mods;
    // Modifiers may come in any order and in upper or lower case. An unknown word makes the whole
    // text invalid.
    for (const QString& p : parts) {
        if (p.compare(QLatin1String("Shift"), Qt::CaseInsensitive) == 0) mods |= Qt::ShiftModifier;
        else if (p.compare(QLatin1String("Ctrl"), Qt::CaseInsensitive) == 0) mods |= Qt::ControlModifier;
        else if (p.compare(QLatin1String("Alt"), Qt::CaseInsensitive) == 0) mods |= Qt::AltModifier;
        else return false;
    }
    int key = 0;
    for (const tfrm_column_property::TKeyName& k : tfrm_column_property::kKeyNames)
        if (name.compare(QLatin1String(k.Text), Qt::CaseInsensitive) == 0) key = k.Key;
    if (key == 0) {
        const QKeySequence single = QKeySequence::fromString(name, QKeySequence::PortableText);
        // The name must stand for exactly one key without modifiers, since those were split off
        // above. An empty name gives a count of 0 and is refused here.
        if (single.count() != 1 || single[0].keyboardModifiers() != Qt::NoModifier) return false;
        key = single[0].key();
        if (key == Qt::Key_unknown || key == 0) return false;
    }
    AShortCut = QKeySequence(QKeyCombination(mods, static_cast<Qt::Key>(key)));
    return true;
}

// --- opening -----------------------------------------------------------------------------

void ShowColumnPropertyDialog(QWidget* AGrid, TFlowPanel* AFlowPanel) {
    TBaseForm* owner = nullptr;
    // Climbs from the grid to the nearest form around it, which supplies the ini section and the
    // actions. Without a grid or such a form no dialog opens.
    for (QWidget* w = AGrid ? AGrid->parentWidget() : nullptr; w && !owner; w = w->parentWidget())
        owner = qobject_cast<TBaseForm*>(w);
    if (!owner) return;
    TFrmColumnProperty dialog(owner);
    // A widget of another kind sets no grid, which leaves only the head fields and the shortcuts
    // to edit.
    if (auto* g = qobject_cast<TDBGridH*>(AGrid)) dialog.SetDBGrid(g);
    else if (auto* sg = qobject_cast<TImpStringgrid*>(AGrid)) dialog.SetImpStringGrid(sg);
    dialog.SetFlowPanel(AFlowPanel);
    // Returns only when the dialog is closed, so the dialog can live on the stack and its plain
    // pointers to grid and panel are needed no longer than this call.
    dialog.exec();
}
