// The line commands of the base editor: add, delete, copy, move, sort and merge rows of the
// line grid. They know no document kind: a row is filled, priced and totalled by the
// editor's cell handler, which they reach by moving the grid cursor as an operator would.

#include "documents/framework/TBaseVoucherForm.h"

#include "documents/framework/TFrmBomSplit.h"
#include "foundation/common/MasterRecords.h"
#include "foundation/controls/TImpGridInplaceEdit.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/forms/TImageList.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/language/Language.h"
#include "foundation/lists/TfrmSort.h"
#include "masterdata/GoodsRoutines.h"
#include "masterdata/TBOMTreeWidget.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QMenu>
#include <QRadioButton>
#include <QCheckBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

struct TLineAction {
    QAction* TBaseVoucherForm::*Action;
    const char* Name;
    const char* Caption;
    const char* Hint;
};

// Letters a to z compare as their capitals, every other character by its code; no number is
// read from the text, so 10 sorts before 9 and an empty text before every other.
int CompareLineText(const QString& A, const QString& B) {
    const auto upper = [](QChar c) {
        const char16_t u = c.unicode();
        return u >= u'a' && u <= u'z' ? static_cast<char16_t>(u - u'a' + u'A') : u;
    };
    const qsizetype n = std::min(A.size(), B.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t a = upper(A[i]), b = upper(B[i]);
        if (a != b) return a < b ? -1 : 1;
    }
    return A.size() == B.size() ? 0 : (A.size() < B.size() ? -1 : 1);
}

struct TSortKey {
    int Col;
    bool Ascending;
};

} // namespace

void TBaseVoucherForm::CreateLineOperations() {
    const TLineAction actions[] = {
        {&TBaseVoucherForm::Action_AddLine, "Action_AddLine", "增加行", ""},
        {&TBaseVoucherForm::Action_DelLine, "Action_DelLine", "删除行", ""},
        {&TBaseVoucherForm::Action_CopyRow, "Action_CopyRow", "复制行", ""},
        {&TBaseVoucherForm::Action_MoveUp, "Action_MoveUp", "上移行", "上移行"},
        {&TBaseVoucherForm::Action_MoveDown, "Action_MoveDown", "下移行", "下移行"},
        {&TBaseVoucherForm::Action_Sort, "Action_Sort", "排序", ""},
        {&TBaseVoucherForm::Action_MergeDuplicateItem, "Action_MergeDuplicateItem", "合并同号物品", ""},
        {&TBaseVoucherForm::Action_BOMSplit, "Action_BOMSplit", "b.o.m.", ""},
        {&TBaseVoucherForm::Action_Search, "Action_Search", "查找表格", ""},
    };
    for (const TLineAction& d : actions) {
        auto* a = new QAction(QString::fromUtf8(d.Caption), this);
        a->setObjectName(QLatin1String(d.Name));
        a->setToolTip(QString::fromUtf8(*d.Hint ? d.Hint : d.Caption));
        a->setProperty("Category", QStringLiteral("operat"));
        addAction(a);
        this->*d.Action = a;
    }
    Action_Search->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    Action_Search->setShortcutContext(Qt::WidgetWithChildrenShortcut);

    // The speed buttons of the title strip, in their order before the interface settings.
    const auto button = [this](const char* name, QAction* action, const char* glyph) {
        auto* b = new QToolButton(PanelHelp);
        b->setObjectName(QLatin1String(name));
        b->setDefaultAction(action);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        if (*glyph) {
            LoadGlyph(b, QLatin1String(glyph));
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        }
        return b;
    };
    btnSearch = button("btnSearch", Action_Search, "");
    btnAddLine = button("btnAddLine", Action_AddLine, "");
    btnDelLine = button("btnDelLine", Action_DelLine, "");
    btnSort = button("btnSort", Action_Sort, "");
    sbtnUp = button("sbtnUp", Action_MoveUp, "Up");
    sbtnDown = button("sbtnDown", Action_MoveDown, "Down");
    btnBOMSplit = button("btnBOMSplit", Action_BOMSplit, "");
    btnBOMSplit->hide();
    if (auto* strip = qobject_cast<QBoxLayout*>(PanelHelp->layout())) {
        QWidget* const order[] = {btnBOMSplit, btnSearch, btnAddLine, btnDelLine, btnAttachment, btnImport,
                                  btnSort,     btnOutport, sbtnUp,    sbtnDown,   sbtnColumnProperty};
        for (QWidget* w : order) strip->removeWidget(w);
        for (QWidget* w : order) strip->addWidget(w);
    }

    // A click on the strip's buttons keeps the grid's cursor where it is: the click hands the
    // focus to the grid instead of letting it fall to the window (leaving the grid would move
    // the cursor on before the command acts on its row).
    PanelHelp->setFocusPolicy(Qt::ClickFocus);
    PanelHelp->setFocusProxy(sgVoucherDetail);

    PopupMenuEdit = new QMenu(sgVoucherDetail);
    PopupMenuEdit->setObjectName(QStringLiteral("PopupMenuEdit"));
    PopupMenuEdit->addActions({Action_AddLine, Action_DelLine, Action_CopyRow, Action_MoveUp, Action_MoveDown,
                               Action_Sort, Action_MergeDuplicateItem});
    PopupMenuEdit->addSeparator();
    PopupMenuEdit->addAction(Action_Search);
    MenuItem_ItemProperty = PopupMenuEdit->addAction(GetLangString(QStringLiteral("ItemProperty")));
    MenuItem_ItemProperty->setObjectName(QStringLiteral("MenuItem_ItemProperty"));
    connect(MenuItem_ItemProperty, &QAction::triggered, this, [this] { MenuItem_ItemPropertyClick(); });
    // The form's standard grid items (column settings, edit) follow these.
    sgVoucherDetail->setProperty("PopupMenu", QVariant::fromValue(PopupMenuEdit));
    sgVoucherDetail->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(sgVoucherDetail, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenuEdit->popup(sgVoucherDetail->viewport()->mapToGlobal(p)); });
    connect(PopupMenuEdit, &QMenu::aboutToShow, this, [this] { UpdateLineActions(); });

    const auto run = [this](QAction* a, void (TBaseVoucherForm::*execute)()) {
        connect(a, &QAction::triggered, this, [this, execute] { RunCommand([this, execute] { (this->*execute)(); }); });
    };
    run(Action_AddLine, &TBaseVoucherForm::Action_AddLineExecute);
    run(Action_DelLine, &TBaseVoucherForm::Action_DelLineExecute);
    run(Action_CopyRow, &TBaseVoucherForm::Action_CopyRowExecute);
    run(Action_MoveUp, &TBaseVoucherForm::Action_MoveUpExecute);
    run(Action_MoveDown, &TBaseVoucherForm::Action_MoveDownExecute);
    run(Action_Sort, &TBaseVoucherForm::Action_SortExecute);
    run(Action_MergeDuplicateItem, &TBaseVoucherForm::Action_MergeDuplicateItemExecute);
    run(Action_BOMSplit, &TBaseVoucherForm::Action_BOMSplitExecute);

    CreateSearchBar();
    ConnectPartNumberEdit();
    connect(btnMoreAutoVoucherNO, &QToolButton::clicked, this,
            [this] { RunCommand([this] { btnMoreAutoVoucherNOClick(); }); });

    // Moving up and down depend on the row under the cursor and the number of rows.
    connect(sgVoucherDetail->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { UpdateLineActions(); });
    connect(sgVoucherDetail->model(), &QAbstractItemModel::rowsInserted, this, [this] { UpdateLineActions(); });
    connect(sgVoucherDetail->model(), &QAbstractItemModel::rowsRemoved, this, [this] { UpdateLineActions(); });
}

void TBaseVoucherForm::HookCellEditorMenu(QWidget* AEditor) {
    AEditor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(AEditor, &QWidget::customContextMenuRequested, this,
            [this, AEditor](const QPoint& p) { PopupMenuEdit->popup(AEditor->mapToGlobal(p)); });
}

void TBaseVoucherForm::UpdateLineActions() {
    if (!Action_AddLine) return;
    const bool editing = nowStatus == TEditStatus::desEdit || nowStatus == TEditStatus::desAdd;
    const int row = sgVoucherDetail->Row();
    for (QAction* a :
         {Action_AddLine, Action_DelLine, Action_CopyRow, Action_Sort, Action_MergeDuplicateItem, Action_BOMSplit})
        a->setEnabled(editing);
    Action_MoveUp->setEnabled(editing && row > sgVoucherDetail->FixedRows());
    Action_MoveDown->setEnabled(editing && row < sgVoucherDetail->RowCount() - 1);
    Action_MergeDuplicateItem->setVisible(FPartNumberColIndex >= 0 && FQtyColIndex >= 0);
    Action_Search->setEnabled(true);
    if (MenuItem_ItemProperty) {
        MenuItem_ItemProperty->setText(GetLangString(QStringLiteral("ItemProperty")));
        MenuItem_ItemProperty->setVisible(FPartNumberColIndex >= 0);
    }
}

void TBaseVoucherForm::MenuItem_ItemPropertyClick() {
    if (FPartNumberColIndex < 0) return;
    const int row = sgVoucherDetail->Row();
    if (row < sgVoucherDetail->FixedRows() || row >= sgVoucherDetail->RowCount()) return;
    const QString part = sgVoucherDetail->Cells(FPartNumberColIndex, row).trimmed();
    if (!part.isEmpty()) EditGoods(part);
}

bool TBaseVoucherForm::LineCommandAllowed() const {
    return nowStatus == TEditStatus::desEdit || nowStatus == TEditStatus::desAdd;
}

void TBaseVoucherForm::NoteCursorCell() {
    iCol = sgVoucherDetail->Col();
    iRow = sgVoucherDetail->Row();
    OldCellValue = sgVoucherDetail->Cells(iCol, iRow);
    // The cell editor shows what the cell now holds (a removed last row leaves the cursor on
    // the row above).
    if (sgVoucherDetail->EditorMode() && sgVoucherDetail->InplaceEditor()->text() != OldCellValue)
        sgVoucherDetail->InplaceEditor()->setText(OldCellValue);
}

void TBaseVoucherForm::ExchangeRows(int ARow1, int ARow2) {
    for (int c = 0; c < sgVoucherDetail->ColCount(); ++c) {
        const QString a = sgVoucherDetail->Cells(c, ARow1), b = sgVoucherDetail->Cells(c, ARow2);
        if (a == b) continue;
        sgVoucherDetail->SetCells(c, ARow1, b);
        sgVoucherDetail->SetCells(c, ARow2, a);
    }
}

void TBaseVoucherForm::Action_AddLineExecute() {
    if (!LineCommandAllowed()) return;
    sgVoucherDetail->InsertRow();
    NoteCursorCell();
    RenumberRows();
}

// No question is asked, and a row drawn from a source document goes like any other; the last
// data row is only emptied.
void TBaseVoucherForm::Action_DelLineExecute() {
    if (!LineCommandAllowed()) return;
    sgVoucherDetail->DeleteCurrentRow();
    NoteCursorCell();
    RenumberRows();
    CalcTotals();
}

// The copy keeps the source's row number until the next renumbering, and the cell under the
// cursor keeps the text remembered before the copy: leaving it, the editor's cell handler
// takes the copied cell as typed (the part number is entered again, the quantity recomputed).
void TBaseVoucherForm::Action_CopyRowExecute() {
    if (!LineCommandAllowed()) return;
    const int row = sgVoucherDetail->Row();
    if (sgVoucherDetail->Cells(FPartNumberColIndex, row).trimmed().isEmpty()) return;
    QStringList texts;
    for (int c = 0; c < sgVoucherDetail->ColCount(); ++c) texts << sgVoucherDetail->Cells(c, row);
    if (!sgVoucherDetail->Cells(FPartNumberColIndex, sgVoucherDetail->RowCount() - 1).trimmed().isEmpty())
        sgVoucherDetail->AppendRow();
    const int target = sgVoucherDetail->RowCount() - 1;
    sgVoucherDetail->MoveTo(sgVoucherDetail->Col(), target);
    for (int c = 0; c < sgVoucherDetail->ColCount(); ++c) sgVoucherDetail->SetCells(c, target, texts[c]);
    sgVoucherDetail->AppendRow();
}

void TBaseVoucherForm::Action_MoveUpExecute() {
    if (!LineCommandAllowed()) return;
    const int row = sgVoucherDetail->Row();
    if (row <= sgVoucherDetail->FixedRows()) return;
    ExchangeRows(row, row - 1);
    NoteCursorCell();
    RenumberRows();
    sgVoucherDetail->MoveTo(sgVoucherDetail->Col(), row - 1);
}

void TBaseVoucherForm::Action_MoveDownExecute() {
    if (!LineCommandAllowed()) return;
    const int row = sgVoucherDetail->Row();
    if (row >= sgVoucherDetail->RowCount() - 1) return;
    ExchangeRows(row, row + 1);
    NoteCursorCell();
    RenumberRows();
    sgVoucherDetail->MoveTo(sgVoucherDetail->Col(), row + 1);
}

// Up to three keys chosen by column title; every data row takes part, the empty ones too.
// Totals do not change with the order and are not recomputed.
void TBaseVoucherForm::Action_SortExecute() {
    if (!LineCommandAllowed()) return;
    std::vector<TSortKey> keys;
    {
        TfrmSort dialog(this);
        QStringList titles;
        for (int c = 1; c < sgVoucherDetail->ColCount(); ++c)
            titles << sgVoucherDetail->Columns()->Items(c)->Title()->Caption();
        for (int k = 0; k < 3; ++k) {
            dialog.cboFields(k)->addItems(titles);
            dialog.cboFields(k)->setCurrentIndex(-1);
        }
        if (dialog.exec() != QDialog::Accepted || dialog.cboFields(0)->currentIndex() < 0) return;
        for (int k = 0; k < 3; ++k)
            if (const int i = dialog.cboFields(k)->currentIndex(); i >= 0)
                keys.push_back({i + 1, !dialog.rbDesc(k)->isChecked()});
    }
    const auto before = [&](int ACandidate, int ABest) {
        for (const TSortKey& k : keys) {
            const int c = CompareLineText(sgVoucherDetail->Cells(k.Col, ACandidate), sgVoucherDetail->Cells(k.Col, ABest));
            if (c != 0) return k.Ascending ? c < 0 : c > 0;
        }
        return false;
    };
    const int last = sgVoucherDetail->RowCount() - 1;
    for (int i = sgVoucherDetail->FixedRows(); i < last; ++i) {
        int best = i;
        for (int j = i + 1; j <= last; ++j)
            if (before(j, best)) best = j;
        if (best != i) ExchangeRows(i, best);
    }
    NoteCursorCell();
    RenumberRows();
}

// Every later editable row whose part number is the keeper's, character for character, gives
// the keeper its quantity and is deleted; its other texts (price, memo, source link) go. The
// quantity is written while the cursor stands on it, and the cursor then leaves it, so the
// editor's cell handler recomputes the keeper's amount as after typing.
void TBaseVoucherForm::Action_MergeDuplicateItemExecute() {
    if (!LineCommandAllowed() || FPartNumberColIndex < 0 || FQtyColIndex < 0) return;
    for (int keeper = sgVoucherDetail->FixedRows(); keeper < sgVoucherDetail->RowCount(); ++keeper) {
        if (!IsRowEditable(keeper)) continue;
        int row = keeper + 1;
        while (row < sgVoucherDetail->RowCount()) {
            if (!IsRowEditable(row) ||
                sgVoucherDetail->Cells(FPartNumberColIndex, row) != sgVoucherDetail->Cells(FPartNumberColIndex, keeper)) {
                ++row;
                continue;
            }
            const double sum =
                sgVoucherDetail->GetFloatValue(FQtyColIndex, keeper) + sgVoucherDetail->GetFloatValue(FQtyColIndex, row);
            sgVoucherDetail->MoveTo(FQtyColIndex, keeper);
            sgVoucherDetail->SetCells(FQtyColIndex, keeper, FormatQty(sum));
            sgVoucherDetail->MoveTo(FPartNumberColIndex, row);
            Action_DelLineExecute();
        }
    }
}

// Each component becomes a line the way an operator enters one: the part number is written
// into the row and the cursor goes on to the quantity, so the editor's cell handler fills the
// line from the goods item; a part already in the grid gets the quantity added to its last row.
void TBaseVoucherForm::Action_BOMSplitExecute() {
    if (!LineCommandAllowed()) return;
    std::vector<std::pair<QString, double>> lines;
    QString assembly;
    bool linkMemo = false;
    {
        TFrmBomSplit dialog(this);
        if (dialog.exec() != QDialog::Accepted) return;
        if (dialog.NodeCount() <= 1) return;
        lines = dialog.LineParts();
        assembly = dialog.EdtPartNumber->text();
        linkMemo = dialog.chkLinkMemo->isChecked();
    }
    sgVoucherDetail->setFocus();
    const int first = sgVoucherDetail->FixedRows();
    for (const auto& [part, quantity] : lines) {
        int target = -1;
        for (int r = first; r < sgVoucherDetail->RowCount(); ++r)
            if (sgVoucherDetail->Cells(FPartNumberColIndex, r) == part) target = r;
        const bool found = target >= 0;
        if (!found) {
            target = sgVoucherDetail->RowCount() - 1;
            if (!sgVoucherDetail->Cells(FPartNumberColIndex, target).trimmed().isEmpty()) {
                sgVoucherDetail->AppendRow();
                target = sgVoucherDetail->RowCount() - 1;
            }
            sgVoucherDetail->MoveTo(FPartNumberColIndex, target);
            sgVoucherDetail->SetCells(FPartNumberColIndex, target, part);
        }
        sgVoucherDetail->MoveTo(FQtyColIndex, target);
        const double before = found ? sgVoucherDetail->GetFloatValue(FQtyColIndex, target) : 0;
        sgVoucherDetail->SetCells(FQtyColIndex, target, FormatQty(before + quantity));
        if (linkMemo && FMemoColIndex >= 0 && !sgVoucherDetail->Cells(FMemoColIndex, target).contains(assembly))
            sgVoucherDetail->SetCells(FMemoColIndex, target,
                                      (sgVoucherDetail->Cells(FMemoColIndex, target).trimmed() + QLatin1Char(' ') + assembly)
                                          .trimmed());
        if (target == sgVoucherDetail->RowCount() - 1) sgVoucherDetail->AppendRow();
    }
    AutoShowHideColumns();
    sgVoucherDetail->setFocus();
}
