/*
 * Adds editing to a master-data list: actions with their buttons and popup items, a lock for
 * editing in the grid, and the statements that store a row. PostRecord is the centre: it runs the
 * SQL first and changes the data set after the database has accepted it. A delete takes two steps,
 * as Action_DeleteExecute marks the row in FDeletePending and FDeleteRow and a later PostRecord
 * removes it. An edit likewise leaves the former values in FOldValue for the update statement.
 */
#include "masterdata/TBaseDataInputForm.h"

#include "datamodule/DM.h"
#include "foundation/controls/NamedAction.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/forms/LangControls.h"
#include "foundation/forms/TImageList.h"
#include "foundation/language/Language.h"
#include "masterdata/RecordSQL.h"
#include "platform/data/DataSetError.h"
#include "platform/data/Field.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

using tarvik::data::TDataSetState;
using tarvik::data::TFieldType;
using tarvik::ui::MessageBox;
using tarvik::ui::TMsgCaption;
using tarvik::ui::TMsgIcon;

namespace tbase_data_input_form {

// An action and its button take their caption and hint from the language strings, following
// the language.
QAction* NewAction(QObject* parent, const char* name, const char* text, const char* hint) {
    QAction* a = NamedAction(parent, name, QString());
    SetLangString(a, QLatin1String(text));
    SetLangString(a, QLatin1String(hint), TLangRole::Hint);
    // The shortcut works while the focus is inside the form that owns the action, so two open
    // lists using the same key do not compete for it.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    return a;
}

QPushButton* NewButton(QWidget* panel, int at, const char* name, QAction* action, const char* text, const char* hint) {
    auto* b = new QPushButton(panel);
    b->setObjectName(QLatin1String(name));
    SetLangString(b, QLatin1String(text));
    SetLangString(b, QLatin1String(hint), TLangRole::Hint);
    // A click leaves the focus where it was, so pressing a button does not by itself send the grid
    // through DBGrid1Exit.
    b->setFocusPolicy(Qt::NoFocus);
    // Inserting by position puts these buttons ahead of what the panel already holds.
    static_cast<QHBoxLayout*>(panel->layout())->insertWidget(at, b);
    QObject::connect(b, &QPushButton::clicked, action, &QAction::trigger);
    return b;
}

// A statement's failure other than the one ExecSQL reports (reading the table's columns).
void ShowFailure(const std::exception& e) {
    if (DM) DM->ShowMessage(GetLangString(QStringLiteral("MTInformation")), DM->ShowDbError(e), TDMMsgIcon::Warning);
}

} // namespace tbase_data_input_form

TBaseDataInputForm::TBaseDataInputForm(QWidget* parent) : TBaseDataForm(parent) {
    Action_New = tbase_data_input_form::NewAction(this, "Action_New", "ListNew", "ListNew");
    Action_Edit = tbase_data_input_form::NewAction(this, "Action_Edit", "ListEdit", "ListEdit");
    Action_Delete = tbase_data_input_form::NewAction(this, "Action_Delete", "ListDelete", "ListDelete");
    Action_Import = tbase_data_input_form::NewAction(this, "Action_Import", "ListImport", "ListImportHint");
    addActions({Action_New, Action_Edit, Action_Delete, Action_Import});
    connect(Action_New, &QAction::triggered, this, [this] { Action_NewExecute(); });
    connect(Action_Edit, &QAction::triggered, this, [this] { Action_EditExecute(); });
    connect(Action_Delete, &QAction::triggered, this, [this] { Action_DeleteExecute(); });
    connect(Action_Import, &QAction::triggered, this, [this] { Action_ImportExecute(); });
    // Refresh first posts what is pending.
    disconnect(Action_Refresh, &QAction::triggered, this, nullptr);
    // The earlier connections to this form were dropped just above; one left in place would run
    // its own refresh on the same trigger.
    connect(Action_Refresh, &QAction::triggered, this, [this] { Action_RefreshExecute(); });

    BtnAdd = tbase_data_input_form::NewButton(EditBtnsPanel, 0, "BtnAdd", Action_New, "ListNew", "ListNew");
    BtnEdit = tbase_data_input_form::NewButton(EditBtnsPanel, 1, "BtnEdit", Action_Edit, "ListEdit", "ListEdit");
    BtnDelete = tbase_data_input_form::NewButton(EditBtnsPanel, 2, "BtnDelete", Action_Delete, "ListDelete", "ListDelete");
    btnImport = tbase_data_input_form::NewButton(EditBtnsPanel, 3, "btnImport", Action_Import, "ListImport", "ListImportHint");
    // The import wizard belongs to the data-exchange module; without it there is no import.
    if (!DataExchange().ImportFromExcel) btnImport->hide();

    btnLock = new QToolButton(PanelGridBand);
    btnLock->setObjectName(QStringLiteral("btnLock"));
    btnLock->setAutoRaise(true);
    SetLangString(btnLock, QStringLiteral("ListGridEdit"));
    SetLangString(btnLock, QStringLiteral("ListGridEdit"), TLangRole::Hint);
    static_cast<QHBoxLayout*>(PanelGridBand->layout())->insertWidget(0, btnLock);
    connect(btnLock, &QToolButton::clicked, this, &TBaseDataInputForm::btnLockClick);

    MenuItem_Edit = Action_Edit;
    MenuItem_Delete = Action_Delete;
    MenuItem_Import = Action_Import;
    // Null for an empty popup, in which case the inserts below append. Either way the order is
    // edit, delete, separator, import, then the items that were there before.
    QAction* first = PopupMenuEdit->actions().value(0);
    PopupMenuEdit->insertAction(first, Action_Edit);
    PopupMenuEdit->insertAction(first, Action_Delete);
    MenuItem_devider_Edit = PopupMenuEdit->insertSeparator(first);
    MenuItem_devider_Edit->setObjectName(QStringLiteral("MenuItem_devider_Edit"));
    PopupMenuEdit->insertAction(first, Action_Import);

    // Going through the action means that a disabled Action_Edit also stops the double click.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { Action_Edit->trigger(); });
    DBGrid1->installEventFilter(this);
    Query1.BeforeInsert = [this](TDataSet& ds) { Query1BeforeInsert(ds); };
}

TBaseDataInputForm::~TBaseDataInputForm() {
    // Pending edits are not lost when the window closes.
    try {
        PostRecord();
    } catch (const std::exception& e) {
        // An exception leaving a destructor would end the program, so the failure is shown and
        // goes no further.
        tbase_data_input_form::ShowFailure(e);
    }
    // The grid can still receive focus events while the base classes are torn down, and they must
    // not reach this class's handlers by then.
    DBGrid1->removeEventFilter(this);
}

void TBaseDataInputForm::FormatStringText(TField& Sender, QString& Text, bool) { Text = Sender.AsString(); }

// The edit triggers themselves are the state: having none counts as read only. Code that sets
// triggers directly therefore changes the answer here too.
bool TBaseDataInputForm::GridReadOnly() const { return DBGrid1->editTriggers() == QAbstractItemView::NoEditTriggers; }

void TBaseDataInputForm::SetGridReadOnly(bool AReadOnly) {
    DBGrid1->setEditTriggers(AReadOnly ? QAbstractItemView::NoEditTriggers
                                       : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                             QAbstractItemView::AnyKeyPressed);
}

void TBaseDataInputForm::FormShow() {
    DoSearch();
    // The popup items follow their buttons: a list without deleting has no delete item.
    MenuItem_Edit->setVisible(!BtnEdit->isHidden());
    // isHidden() is true for a button that was hidden on purpose. isVisible() would not do, as it
    // is also false while the window itself is not yet on screen.
    MenuItem_Delete->setVisible(!BtnDelete->isHidden());
    MenuItem_Import->setVisible(!btnImport->isHidden());
    LoadGlyph(btnLock, QStringLiteral("Lock"));
    // A subclass that lets the operator edit in place leaves the grid editable at creation:
    // the lock then starts locked and toggles; otherwise the operator has no right to it.
    if (GridReadOnly()) {
        // Zero marks the missing right: btnLockClick then answers with a message and leaves the
        // grid alone.
        FLockGroupIndex = 0;
        btnLock->setCheckable(false);
    } else {
        FLockGroupIndex = 2;
        btnLock->setCheckable(true);
        btnLock->setChecked(false);
        SetGridReadOnly(true);
    }
    btnLock->hide();
    TBaseDataForm::FormShow();
}

void TBaseDataInputForm::btnLockClick() {
    if (FLockGroupIndex == 0) {
        MessageBox(this, GetLangString(QStringLiteral("NoRightPlsContactAdmin")), TMsgCaption::Information,
                   TMsgIcon::Information);
        return;
    }
    // A checked lock is an open one: checked makes the grid editable and shows the Unlock glyph,
    // unchecked makes it read only and shows Lock.
    SetGridReadOnly(!btnLock->isChecked());
    // The operator's choice is what leaving the grid restores: the lock opened while the grid
    // has the focus stays open when the focus moves on.
    FOldDBGridReadOnly = GridReadOnly();
    LoadGlyph(btnLock, btnLock->isChecked() ? QStringLiteral("Unlock") : QStringLiteral("Lock"));
}

// The focus events are watched, not consumed: they go on to the base class and the grid.
bool TBaseDataInputForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DBGrid1) {
        if (event->type() == QEvent::FocusIn) DBGrid1Enter();
        else if (event->type() == QEvent::FocusOut) DBGrid1Exit();
    }
    return TBaseDataForm::eventFilter(watched, event);
}

// Remembers the current setting, then bars editing while there is no row to edit. For example, an
// unlocked grid on an empty set turns read only on entry, and DBGrid1Exit makes it editable again.
void TBaseDataInputForm::DBGrid1Enter() {
    FOldDBGridReadOnly = GridReadOnly();
    TDataSet* ds = DataSource1();
    if (!ds || !ds->Active() || ds->IsEmpty()) SetGridReadOnly(true);
}

void TBaseDataInputForm::DBGrid1Exit() { SetGridReadOnly(FOldDBGridReadOnly); }

void TBaseDataInputForm::Query1BeforeInsert(TDataSet&) {
    // Keeps the grid from adding rows by itself: an insert begun while a grid has the focus is
    // aborted, one begun with the focus elsewhere goes through. The test matches a focused
    // TDBGridH of any window, not just DBGrid1.
    if (qobject_cast<TDBGridH*>(QApplication::focusWidget())) throw tarvik::data::EAbort();
}

// --- actions ------------------------------------------------------------------------------

bool TBaseDataInputForm::Action_NewExecute() {
    TDataSet* ds = DataSource1();
    // False tells the caller that there is no open list to add to.
    if (!ds || !ds->Active()) return false;
    PostRecord();
    return true;
}

bool TBaseDataInputForm::Action_EditExecute() {
    TDataSet* ds = DataSource1();
    if (!ds || !ds->Active() || ds->IsEmpty()) return false;
    // The row's values go into FOldValue, which PostRecord later passes to UpdateRecordSQL as the
    // old values.
    if (DM) DM->DataSetToHasMap(*ds, FOldValue);
    PostRecord();
    return true;
}

bool TBaseDataInputForm::Action_DeleteExecute() {
    TDataSet* ds = DataSource1();
    if (!ds || !ds->Active() || ds->IsEmpty()) return false;
    // Has to run before the row is marked: PostRecord acts on FDeletePending, so with the mark
    // already set it would take the row out before the operator has answered. No is the default
    // answer, so pressing Enter deletes nothing.
    PostRecord();
    if (MessageBox(this, GetLangString(QStringLiteral("SureDelete")), TMsgCaption::Information, TMsgIcon::Question,
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return false;
    // The row leaves the data set only once the database has let it go (PostRecord): a row
    // another table still names stays, also in the data module's shared lookup sets.
    FDeletePending = true;
    // The bookmark lets RemovePendingRow find the row again even if the cursor has moved by then.
    FDeleteRow = ds->GetBookmark();
    return true;
}

bool TBaseDataInputForm::Action_ImportExecute() {
    TDataSet* ds = DataSource1();
    return ds && ds->Active();
}

void TBaseDataInputForm::Action_RefreshExecute() {
    PostRecord();
    DoSearch();
}

void TBaseDataInputForm::ImportFromExcel(const QString& ATable, const TFieldsEx& AExtra, const QStringList& ANotImported,
                                         const QStringList& AKeyFields, std::vector<QVariantMap>* AReceived) {
    // ImportFromExcel is an optional hook; while it is not set the call does nothing and AReceived
    // stays as it was.
    if (DataExchange().ImportFromExcel)
        DataExchange().ImportFromExcel(ATable, DBGrid1, AExtra, ANotImported, AKeyFields, AReceived);
}

// --- writing ------------------------------------------------------------------------------

void TBaseDataInputForm::RemovePendingRow() {
    // Cleared before anything can fail, so the mark is used once and a later PostRecord does not
    // try the same row again.
    FDeletePending = false;
    TDataSet* ds = DataSource1();
    // If the bookmark no longer leads to a row, nothing is deleted; deleting at the current
    // position would hit another one.
    if (!ds || !ds->Active() || !ds->GotoBookmark(FDeleteRow)) return;
    try {
        ds->Delete();
    } catch (const std::exception& e) {
        MessageBox(this, DM ? DM->ShowDbError(e) : QString::fromUtf8(e.what()), TMsgCaption::Error, TMsgIcon::Error);
    }
}

// Works in three steps: the delete statement if a key value is given, the removal of a marked row
// from the data set, then the insert or update of a row being edited. False means that a statement
// failed and the pending change was cancelled; true also covers a closed data set and having
// nothing to write. Without a table name no statement is run and the row is posted to the data set
// alone.
bool TBaseDataInputForm::PostRecord(const QString& ATable, const QString& AKeyField, const QString& AKeyValue,
                                    const QString& AKeyField2, const QString& AKeyValue2, bool bTransactionOutSide) {
    TDataSet* ds = DataSource1();
    if (!ds || !ds->Active()) return true;
    // A key value is what asks for a delete. A call that just stores an edited row passes the
    // table and key field and leaves AKeyValue empty.
    if (!ATable.isEmpty() && !AKeyField.isEmpty() && !AKeyValue.isEmpty()) {
        if (!DeleteRecordSQL(ATable, AKeyField, AKeyValue, AKeyField2, AKeyValue2, bTransactionOutSide)) {
            // The database kept the row, so the mark is dropped and the row stays in the list.
            FDeletePending = false;
            if (ds->State() != TDataSetState::Browse) ds->Cancel();
            return false;
        }
    }
    if (FDeletePending) RemovePendingRow();
    // The state is read here rather than at the start, since the removal above may have changed
    // it.
    if (ds->State() == TDataSetState::Edit || ds->State() == TDataSetState::Insert) {
        bool ok = true;
        if (ds->State() == TDataSetState::Edit && !ATable.isEmpty() && !AKeyField.isEmpty())
            ok = UpdateRecordSQL(*ds, ATable, AKeyField, AKeyField2, FOldValue, bTransactionOutSide);
        else if (ds->State() == TDataSetState::Insert && !ATable.isEmpty())
            ok = InsertRecordSQL(*ds, ATable, AKeyField, bTransactionOutSide);
        if (!ok) {
            // Nothing was stored, so the list must not show the change: an edited row gets its
            // former values back and a new row disappears.
            ds->Cancel();
            return false;
        }
        // Posted after the statement, because the statement's kind follows from the Edit or Insert
        // state and a generated key is still written into the row before this.
        ds->Post();
    }
    return true;
}

bool TBaseDataInputForm::InsertRecordSQL(TDataSet& ADataSet, const QString& ATable, const QString& AAutoKeyField,
                                         bool bTransactionOutSide) {
    if (ADataSet.FieldCount() == 0 || !DM) return false;
    try {
        if (!DM->ExecSQL(InsertRecordStatement(ADataSet, ATable, TableColumns(*DM, ATable)), bTransactionOutSide))
            return false;
        // The key the server generated, as LAST_INSERT_ID() gives it, without asking again.
        TField* key = AAutoKeyField.isEmpty() ? nullptr : ADataSet.FindField(AAutoKeyField);
        // Just an integer key that is still empty is filled, so a key entered beforehand is kept.
        // The field can be set here because the row has not been posted yet.
        if (key && key->DataType() == TFieldType::Integer && key->IsNull()) {
            const quint64 value = DM->dmglobal.LastInsertId();
            // Zero means the server generated no key; the field then stays null.
            if (value > 0) key->SetAsInteger(qint64(value));
        }
        return true;
    } catch (const std::exception& e) {
        tbase_data_input_form::ShowFailure(e);
        return false;
    }
}

bool TBaseDataInputForm::UpdateRecordSQL(TDataSet& ADataSet, const QString& ATable, const QString& AKeyField,
                                         const QString& AKeyField2, const THashMap& AOldValues,
                                         bool bTransactionOutSide) {
    if (ADataSet.FieldCount() == 0 || !DM) return false;
    try {
        const QString sql =
            UpdateRecordStatement(ADataSet, ATable, AKeyField, AKeyField2, AOldValues, TableColumns(*DM, ATable));
        // An empty statement means there is nothing to write. It counts as success, so PostRecord
        // still posts the row.
        if (sql.isEmpty()) return true;
        if (!DM->ExecSQL(sql, bTransactionOutSide)) return false;
        // Another workstation deleted or re-keyed the row since it was read: nothing was
        // written, and the cached change must not pretend otherwise.
        if (DM->dmglobal.MatchedRows() == 0) {
            // The test goes by rows matched, not rows altered: storing values equal to those in
            // the table matches 1 row and alters 0, and that is no conflict. Returning false makes
            // PostRecord cancel the edit.
            DM->ShowMessage(GetLangString(QStringLiteral("MTInformation")),
                            GetLangString(QStringLiteral("RecordChangedElsewhere")), TDMMsgIcon::Warning);
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        tbase_data_input_form::ShowFailure(e);
        return false;
    }
}

bool TBaseDataInputForm::DeleteRecordSQL(const QString& ATable, const QString& AKeyField, const QString& AKeyValue,
                                         const QString& AKeyField2, const QString& AKeyValue2,
                                         bool bTransactionOutSide) {
    if (!DM) return false;
    // The number of rows matched is not checked, unlike in UpdateRecordSQL. The result is
    // ExecSQL's own, and PostRecord keeps the row in the list when it is false.
    return DM->ExecSQL(DeleteRecordStatement(ATable, AKeyField, AKeyValue, AKeyField2, AKeyValue2), bTransactionOutSide);
}
