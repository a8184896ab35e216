#pragma once
// The left panel of the list and report windows over goods, customers and suppliers: the
// category tree with its search box, and under it the attachments and the photo of the
// current row. The owning window supplies the tree's levels, the category filter and the
// cache through TCategoryTreeOwner, so that windows with trees of their own (warehouses,
// staff) replace only those. The window keeps the panel's width, the photo's height and the
// search history in its layout section, written back only when they changed.

#include "foundation/lists/CategoryTree.h"

#include <QIcon>
#include <QWidget>
#include <functional>

class QAction;
class QDropEvent;
class QLabel;
class QMenu;
class QScrollArea;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDBGridH;
class TKeyComboBox;
class TListView;
namespace tarvik::data {
class TDataSet;
}

class TCategoryTreeOwner {
public:
    virtual ~TCategoryTreeOwner() = default;
    virtual void LoadTreeLevel(QTreeWidgetItem* ANode) = 0;
    virtual void RefreshTree() = 0;
    virtual void SetCategoryFilter(const QString& AId) = 0;
    virtual void DoFilter() = 0;
    // Reloads the cache of the window's category table (with refresh), before RefreshTree.
    virtual void RefreshTreeCache() = 0;
    // The cache the search runs on; nullptr for a window without categories.
    virtual TCatgCache* SearchCache() = 0;
};

class TCategorySidePanel : public QWidget {
    Q_OBJECT
public:
    // What the photo and the attachment list look for in the current row: the goods alone
    // (report windows) or the goods, suppliers, customers and staff (master-data lists).
    enum class TRowKinds { GoodsOnly, AllMasterData };

    // AGridBand receives the contain-child button; AWidthKey names the panel's width in the
    // layout ("Tree.Width" or "Panelleft.Width").
    TCategorySidePanel(TCategoryTreeOwner& AOwner, QWidget* AGridBand, const QString& AWidthKey, TRowKinds AKinds,
                       QWidget* parent);
    ~TCategorySidePanel() override;

    QWidget* PanelTreeSearch;
    TKeyComboBox* cboTreeSearchKeyWord;
    QWidget* PanelTreeSearchR;
    QToolButton* sbtnClearTreeSearchKeyWord;
    QToolButton* btnTreeOP;
    QTreeWidget* TreeView1;
    QMenu* PopupMenu1;
    QAction* RefreshTreeList;
    QSplitter* SplitterSide;  // tree, attachments and photo
    QWidget* PanelAttachments;
    QLabel* PanelAttachHeader;
    TListView* lvAttachments;
    QScrollArea* ScrollBox1;
    QLabel* Image1;
    QToolButton* btnContainChild;
    QIcon FolderClose, FolderOpen;

    // A drop onto the tree (a node, records of a grid); the window moves what was dropped.
    std::function<void(QTreeWidgetItem* ATarget, QDropEvent* AEvent)> OnDrop;

    bool ContainChild() const;
    // The table of the current row's photo or attachments ("wz", "person", "attachments", ...).
    const QString& atTable() const { return FAtTable; }

    // Reads the panel's width, the photo's height and the search history of the section.
    void RestoreLayout(const QString& ASection, QSplitter* AOuter);
    // When the window closes: writes them back where they differ from the file and stops
    // following the rows (the window's own query goes before the panel does).
    void FormDestroy();
    // Searches the tree with the box's text.
    void SearchTree();
    // The photo and attachments of the data set's current row.
    void ShowCurrentRow(tarvik::data::TDataSet* ADataSet, bool AMultiSelecting = false);
    // Shows the current row of the grid's data set now and on every change of it.
    void FollowRows(TDBGridH* AGrid);
    // Selects and expands the tree's first node.
    void SelectFirstNode();
    void OpenSelectedAttachment();
    void ShowSearchHint();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowPhoto(tarvik::data::TDataSet& ADataSet);
    void ShowAttachments(tarvik::data::TDataSet& ADataSet);
    void SelectNode(QTreeWidgetItem* ANode);
    void GiveRoom(int AIndex);

    TCategoryTreeOwner& FOwner;
    QString FWidthKey;
    TRowKinds FKinds;
    QString FAtTable;
    QString FSection;
    QSplitter* FOuter = nullptr;
    TDBGridH* FGrid = nullptr;
    tarvik::data::TDataSet* FWatched = nullptr;
    int FObserver = 0;
};
