#pragma once
// The attachments of one owner record (a document, a goods item, a customer, a supplier, a
// staff member): the files listed with their type icons; files added from disk are kept only
// in the list until it is saved, deletions take effect at once; a file opens with the
// desktop's application or is copied elsewhere, fetched from the cache, the file service or
// the database on the way.
//
// Saving stores each new file on the file service when the account set names one (up to its
// size limit), else (or when the service gives no address) in the database, refused from
// 50 KB on there. Each stored item takes its row's ID at once, so a list saved again stores
// only what is still new. The frame saves in transactions of its own: a caller saves it after
// its own record is committed.

#include "foundation/common/VoucherType.h"

#include <QWidget>

#include <functional>

class QPushButton;
class QTreeWidgetItem;
class TListView;

class TFrameAttachs : public QWidget {
    Q_OBJECT
public:
    explicit TFrameAttachs(QWidget* AOwner = nullptr);

    TListView* lvAttachments;
    QPushButton *btnAtAdd, *btnAtDelete, *btnAtOpen, *btnAtSaveAs;

    // The captions of the four buttons from the language texts.
    void RestLanguage();

    // Remembers the owner (the attachment table, its key column, the document kind or
    // vtNoType for master data, whose tables have no TableName, and the key value) and lists
    // its attachments. A database error is shown; the list then keeps what was read.
    void GetAttachmentList(const QString& ATable, const QString& AKeyField, TVoucherType AVoucherType,
                           const QString& AKeyValue);
    // Stores every item without an ID for the remembered owner, in list order; true when each
    // of them was stored. A refused or failed item is reported and stays new; an upload that
    // fails ends the saving (the items after it stay new).
    bool SaveAttachmentList();
    // The same for another owner (a record saved under a new number): remembered from now on.
    bool SaveAttachmentList(const QString& ATable, const QString& AKeyField, TVoucherType AVoucherType,
                            const QString& AKeyValue);
    // The local file of the current item: a new item's own file, else the cached copy, fetched
    // when needed (a file still held in the database moves to the file service then). Empty
    // when nothing is selected or the file cannot be found.
    QString GetLocalFile();
    // The number of items (what a master-data record keeps in hasAtch).
    int Count() const;
    // The number of items stored (those added and not saved left out).
    int StoredCount() const;

    void btnAtAddClick();
    void btnAtDeleteClick();
    void btnAtOpenClick();
    void btnAtSaveAsClick();

    // The file dialogs of adding and of saving a copy (tests answer them): the chosen files,
    // and the chosen name for the proposed one (empty: cancelled).
    std::function<QStringList()> OnChooseFiles;
    std::function<QString(const QString& AProposed)> OnChooseSaveName;

private:
    QTreeWidgetItem* SelectedItem() const;
    QTreeWidgetItem* AddItem(const QString& AName, const QString& AID, const QString& AMd5OrPath, const QString& AUrl);
    bool Remember(const QString& ATable, const QString& AKeyField, TVoucherType AVoucherType, const QString& AKeyValue);
    // The insert of a new row: the owner's columns and the file's, with their values.
    QString InsertSQL(const QString& AColumns, const QString& AValues) const;
    bool StoreOnService(QTreeWidgetItem* AItem, bool& AStop);
    bool StoreInDatabase(QTreeWidgetItem* AItem, bool ALimited);
    void ShowError(const QString& AText);

    QString FTable, FKeyField, FKeyValue;
    TVoucherType FVoucherType = vtNoType;
};
