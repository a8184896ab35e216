#pragma once
// The favourites manager of a classified summary's dialog: renames, deletes and reorders the
// favourites of the dialog's section (its owner's) and writes them back on OK.

#include "foundation/forms/TBaseModalInputForm.h"

class QAction;
class QPushButton;
class TListView;

class TFrmFavManage : public TBaseModalInputForm {
    Q_OBJECT
public:
    // AOwner: the search dialog whose section holds the favourites.
    explicit TFrmFavManage(QWidget* AOwner);

    TListView* FavLV;
    QWidget* PanelRight;
    QPushButton *btnEdit, *btnMoveUp, *btnDel, *btnMoveDown;
    QAction *Action_Edit, *Action_Up, *Action_Delete, *Action_Down;

    bool Dirty() const { return FDirty; }
    void LoadFavList();
    void SaveFavList();
    void Action_EditExecute();
    void Action_DeleteExecute();
    void Action_UpExecute();
    void Action_DownExecute();
    // The actions' enabled state from the selection.
    void ActionsUpdate();

private:
    void Exchange(int AFrom, int ATo);
    QString FOwnerSection;
    bool FDirty = false;
};
