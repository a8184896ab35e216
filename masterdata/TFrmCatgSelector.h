#pragma once
// The category picker ("请选择分类"): the category tree of goods, customers or suppliers from a
// category cache, loaded level by level, with the tree search under it. It opens on a given
// category's outermost loaded ancestor. The root of the goods categories cannot be chosen;
// the root of a customer or supplier region tree can.

#include "datamodule/DMCategory.h"
#include "foundation/forms/TBaseModalInputForm.h"
#include "foundation/forms/TImageList.h"

class QLineEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

class TFrmCatgSelector : public TBaseModalInputForm {
    Q_OBJECT
public:
    explicit TFrmCatgSelector(QWidget* parent = nullptr);

    QTreeWidget* TreeView1;
    QLineEdit* cboTreeSearchKeyWord;
    QToolButton* sbtnClearTreeSearchKeyWord;
    TImageList ImageList1;

    // The cache shown and the category to open on; set before showing.
    TCatgCache* FCache = nullptr;
    QString FInitCatg;

    void FormShow() override;
    // The chosen node's category id and caption.
    QString SelectedId() const;
    QString SelectedName() const;

protected:
    bool FormKeyDown(QWidget* AControl, QKeyEvent* e) override;

private:
    void LoadLevel(QTreeWidgetItem* ANode);
    void OpenOnInitCatg();
    void Search();
    void UpdateOk();
};

// Shows the picker on the cache with AInitCatg preselected; on OK true with the chosen
// category's id and caption.
bool SelectCategory(TCatgCache& ACache, const QString& AInitCatg, QString& ACatgCode, QString& ACatgName);
