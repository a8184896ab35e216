#pragma once
// The base of every editable master-data list (goods, partners, staff, storage places, code
// tables, opening stock): a list window with the New, Edit, Delete and Import actions, a
// grid-edit lock, the snapshot of the row being edited (FOldValue) and PostRecord, which
// writes the current row of the list's data set to its table with generated statements and
// posts the cached row only when the database took the change.
//
// Subclasses follow one pattern: call the inherited action first (it answers false when the
// action is aborted), obtain the values, change the data set, then PostRecord with the table
// and key. A list that writes a row together with companion rows passes
// bTransactionOutSide and owns the transaction.

#include "foundation/common/THashMap.h"
#include "foundation/lists/DataExchange.h"
#include "foundation/lists/TBaseDataForm.h"
#include "platform/data/Bookmark.h"

class TBaseDataInputForm : public TBaseDataForm {
    Q_OBJECT
public:
    explicit TBaseDataInputForm(QWidget* parent = nullptr);
    ~TBaseDataInputForm() override;

    QPushButton *BtnAdd, *BtnEdit, *BtnDelete, *btnImport;
    QToolButton* btnLock;
    QAction *Action_New, *Action_Edit, *Action_Delete, *Action_Import;
    QAction *MenuItem_Edit, *MenuItem_Delete, *MenuItem_devider_Edit, *MenuItem_Import;

    // The row as the Edit action found it: field name -> value.
    THashMap FOldValue{256};

    // Posts pending edits; with a table it first writes the row: the delete the Delete action
    // confirmed (or, with a key value, the delete of that key), the update of an edited row or
    // the insert of an appended one. A failed statement cancels the pending change (a row
    // being deleted stays). False when a statement failed.
    bool PostRecord(const QString& ATable = {}, const QString& AKeyField = {}, const QString& AKeyValue = {},
                    const QString& AKeyField2 = {}, const QString& AKeyValue2 = {}, bool bTransactionOutSide = false);

    virtual bool InsertRecordSQL(TDataSet& ADataSet, const QString& ATable, const QString& AAutoKeyField,
                                 bool bTransactionOutSide = false);
    virtual bool UpdateRecordSQL(TDataSet& ADataSet, const QString& ATable, const QString& AKeyField,
                                 const QString& AKeyField2, const THashMap& AOldValues, bool bTransactionOutSide = false);
    virtual bool DeleteRecordSQL(const QString& ATable, const QString& AKeyField, const QString& AKeyValue,
                                 const QString& AKeyField2, const QString& AKeyValue2, bool bTransactionOutSide = false);

    void FormatStringText(TField& Sender, QString& Text, bool DisplayText) override;
    void FormShow() override;

    // The actions; false when aborted (the subclass's own steps then do not run).
    virtual bool Action_NewExecute();
    virtual bool Action_EditExecute();
    virtual bool Action_DeleteExecute();
    virtual bool Action_ImportExecute();
    virtual void Action_RefreshExecute();
    void btnLockClick();

    // The import wizard of the data-exchange module on the list's grid.
    void ImportFromExcel(const QString& ATable, const TFieldsEx& AExtra = {}, const QStringList& ANotImported = {},
                         const QStringList& AKeyFields = {}, std::vector<QVariantMap>* AReceived = nullptr);

    bool GridReadOnly() const;
    void SetGridReadOnly(bool AReadOnly);
    // The lock's group: 0 when the operator may not edit the grid, 2 when the lock toggles.
    int LockGroupIndex() const { return FLockGroupIndex; }

    // Aborts an insert that starts while a data grid has the focus: rows are added through
    // the New action only. Subclasses bind it to their further data sets.
    void Query1BeforeInsert(TDataSet& DataSet);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Forgets the delete the Delete action confirmed (a subclass's own check refused it).
    void CancelPendingDelete() { FDeletePending = false; }

private:
    void DBGrid1Enter();
    void DBGrid1Exit();
    void RemovePendingRow();

    bool FOldDBGridReadOnly = true;
    int FLockGroupIndex = 0;
    bool FDeletePending = false;
    tarvik::data::TBookmark FDeleteRow;  // the row the Delete action confirmed
};
