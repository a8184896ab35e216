/*
 * Sets a category tree beside the list and narrows the rows to the chosen category.
 * SetCategoryFilter turns the chosen id into a path kept in FCatgKey, and FilterRecord tests a
 * row's I_CATG_ID against it with the help of the category cache. The tree's levels are filled
 * from the same cache, which is reloaded before each of them.
 */
#include "masterdata/TBaseDataFLInputForm.h"

#include "datamodule/DMCategory.h"
#include "foundation/controls/TDBGridH.h"
#include "platform/data/Field.h"

#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

TBaseDataFLInputForm::TBaseDataFLInputForm(QWidget* parent) : TBaseDataInputForm(parent) {
    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);
    Tree = new TCategorySidePanel(*this, PanelGridBand, QStringLiteral("Tree.Width"),
                                  TCategorySidePanel::TRowKinds::AllMasterData, Splitter1);
    Tree->setObjectName(QStringLiteral("Tree"));
    // replaceWidget puts the splitter in the panel's place and hands back the old layout item,
    // which the caller has to delete. The panel itself lives on and is moved into the splitter
    // below.
    delete layout()->replaceWidget(PanelClient, Splitter1);
    static_cast<QBoxLayout*>(layout())->setStretchFactor(Splitter1, 1);
    Splitter1->addWidget(PanelClient);
    Splitter1->setStretchFactor(1, 1);
    TreeView1 = Tree->TreeView1;
    cboTreeSearchKeyWord = Tree->cboTreeSearchKeyWord;
    btnContainChild = Tree->btnContainChild;
    btnTreeOP = Tree->btnTreeOP;
    RefreshTreeList = Tree->RefreshTreeList;
}

TBaseDataFLInputForm::~TBaseDataFLInputForm() {
    // Done here because this class's members and overrides still exist; in the base destructors
    // virtual calls no longer reach them.
    Tree->FormDestroy();
}

void TBaseDataFLInputForm::RefreshTreeCache() {
    if (DM && !CatgTable().isEmpty()) LoadCatg(*DM, CatgTable(), true);
}

TCatgCache* TBaseDataFLInputForm::SearchCache() {
    return DM && !CatgTable().isEmpty() ? CatgCacheOf(*DM, CatgTable()) : nullptr;
}

void TBaseDataFLInputForm::LoadTreeLevel(QTreeWidgetItem* ANode) {
    // Each level is loaded from the cache as the database holds it now.
    RefreshTreeCache();
    const TCatgCache* cache = SearchCache();
    // There is no cache without the data module or for a window whose CatgTable() is empty; the
    // tree is then left alone.
    if (!cache) return;
    LoadCatgTreeLevel(TreeView1, ANode, *cache, Tree->FolderClose, Tree->FolderOpen);
}

void TBaseDataFLInputForm::RefreshTree() {
    // A null node stands for the top level.
    LoadTreeLevel(nullptr);
    Tree->SelectFirstNode();
}

void TBaseDataFLInputForm::expandALL(QTreeWidgetItem* ANode) {
    ExpandAllLevels(ANode, [this](QTreeWidgetItem* n) { LoadTreeLevel(n); });
}

void TBaseDataFLInputForm::SetCategoryFilter(const QString& AId) {
    // The plain id is the fallback key while there is no cache to look up its path. An empty id
    // clears the key.
    FCatgKey = AId;
    if (!AId.isEmpty() && SearchCache()) FCatgKey = CatgPathOf(SearchCache(), AId);
}

bool TBaseDataFLInputForm::IsCategoryFilterActive() { return CatgFilterActive(TreeView1, Tree->ContainChild()); }

void TBaseDataFLInputForm::CategoryAcceptRecord(TDataSet& DataSet, bool& Accept) {
    const TField* catg = DataSet.FindField(QStringLiteral("I_CATG_ID"));
    // A data set without the I_CATG_ID column is judged as if the row's category were empty.
    Accept = CatgAccepts(SearchCache(), catg ? catg->AsString() : QString(), FCatgKey, Tree->ContainChild());
}

bool TBaseDataFLInputForm::IsFiltered() { return TBaseDataInputForm::IsFiltered() || IsCategoryFilterActive(); }

void TBaseDataFLInputForm::FilterRecord(TDataSet& DataSet, bool& Accept) {
    TBaseDataInputForm::FilterRecord(DataSet, Accept);
    // The category can narrow the base filter but not widen it: a row already refused is not
    // tested again.
    if (Accept && IsCategoryFilterActive()) CategoryAcceptRecord(DataSet, Accept);
}

void TBaseDataFLInputForm::LanguageChanged(QObject* Sender) {
    TBaseDataInputForm::LanguageChanged(Sender);
    Tree->ShowSearchHint();
}

void TBaseDataFLInputForm::DoSearch() {
    TBaseDataInputForm::DoSearch();
    Tree->FollowRows(DBGrid1);
}

void TBaseDataFLInputForm::FormShow() {
    TBaseDataInputForm::FormShow();
    Tree->RestoreLayout(Section(), Splitter1);
    RefreshTree();
}
