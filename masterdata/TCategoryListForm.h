#pragma once
// The category-tree list whose categories its operators keep (goods, suppliers, customers): a
// new category beside or below the chosen one, named in place; renaming; deleting an empty
// category; deleting every record of a category (the Administrator alone); a category dragged
// under another, the current record dragged onto a category. The tree and the category cache
// follow only what the database took; a moved category and everything below it take their
// paths in the form the cache builds ("/1/3/7/"), written with the move in one transaction.

#include "datamodule/DM.h"
#include "masterdata/TBaseDataFLInputForm.h"

#include <functional>

class QAction;
class QDropEvent;

// What an operator is about to change: a category's name, new or deleted categories, a
// category's place in the tree, or the category of a record.
enum class TCatgChange { Rename, Structure, MoveCategory, MoveRecord };

struct TCatgActionCaptions {
    QString NewNode, NewSubNode, DeleteNode, DeleteAll;
};

class TCategoryListForm : public TBaseDataFLInputForm {
    Q_OBJECT
public:
    TCategoryListForm(const TCatgActionCaptions& ACaptions, QWidget* parent);

    QAction *ActionNewNode, *ActionNewSubNode, *ActionDeleteNode, *ActionDeleteAll, *M1;

    void ActionNewNodeExecute();
    void ActionNewSubNodeExecute();
    void ActionDeleteNodeExecute();
    void ActionDeleteAllExecute();
    void M1Click();
    void TreeView1Edited(QTreeWidgetItem* ANode);
    // A category dropped onto ATarget moves under it; records dropped from the grid move the
    // current record into ATarget's category.
    void TreeView1DragDrop(QTreeWidgetItem* ATarget, bool ARecords);
    void UpdateNodeActions();
    // A tree without even its root leaves nothing to choose and nothing to add under: the
    // root is added as the program adds it on connecting, and a root that cannot be added is
    // said with the reason.
    void RefreshTree() override;

protected:
    // The table of the records the categories hold and its key ("wz", "PartNumber").
    virtual QString CatgItemTable() const = 0;
    virtual QString CatgItemKeyField() const = 0;
    // The language key of the refusal to delete a category that still holds records.
    virtual QString CatgInUseKey() const = 0;
    // Whether the operator may make the change; the refusal is shown when not.
    virtual bool CanChangeCategories(TCatgChange AChange) = 0;
    // Deletes every record of the category (not of its sub-categories) with their companion
    // rows in one transaction, refusing when one of them is in use; AFiles receives the
    // addresses of their files on the file service, deleted after the commit. False with the
    // text to show.
    virtual bool DeleteCategoryRecords(const QString& AId, QStringList& AFiles, QString& AError) = 0;
    // The current record has been written under its new category.
    virtual void RecordMovedToCategory() {}
    void ShowCatgError(const QString& AText);
    // Brings the rows just imported into the list's table (their field maps, AReceived) into
    // the cached set it shows, in place (its order, filter and hooks stay): ASelect reads the
    // table's rows ("select * from gfdw"); a row whose key the record cache knows (AKnown)
    // replaces the cached one, any other is appended; AReparse renews the record cache entry
    // of the cached set's current row. A database error is shown.
    void MergeImportedRows(TDM::TClientDataSet& ACached, const QString& ASelect,
                           const std::vector<QVariantMap>& AReceived, const QString& AKeyField,
                           const std::function<bool(const QString&)>& AKnown,
                           const std::function<void(TDM::TClientDataSet&)>& AReparse);
    // Copies every field of the current record that the target has.
    static void CopyFields(const TDataSet& AFrom, TDataSet& ATo);
    // Seeks a key in a cached set whatever its filter: false when it has no such row.
    static bool LocateCached(TDataSet& ASet, const QString& AKeyField, const QString& AKey);

private:
    QString NodePath(const QString& AId);
    void OnDrop(QTreeWidgetItem* ATarget, QDropEvent* AEvent);

    bool FEditingNewNode = false;
};
