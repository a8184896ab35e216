/*
 * Adds a goods category tree to the left of a list window and filters its rows by the chosen node.
 * The tree is filled level by level from the category cache of the data module, and the chosen id
 * is turned into a path, FCatgKey, against which FilterRecord tests each record after the base
 * class has accepted it. The side panel Panelleft owns the tree's controls and state; this class
 * supplies the cache, the loading and the filter.
 */
#include "foundation/lists/TBaseDataFLViewForm.h"

#include "datamodule/DMCategory.h"
#include "foundation/controls/TDBGridH.h"
#include "platform/data/Field.h"

#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const QString kGoodsCatg = QStringLiteral("wz_catg");
}

TBaseDataFLViewForm::TBaseDataFLViewForm(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TBaseDataViewForm(parent, AOpenQueryWhenShowForm) {
    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);
    Panelleft = new TCategorySidePanel(*this, PanelGridBand, QStringLiteral("Panelleft.Width"),
                                       TCategorySidePanel::TRowKinds::GoodsOnly, Splitter1);
    Panelleft->setObjectName(QStringLiteral("Panelleft"));
    Panelleft->btnTreeOP->hide();
    // replaceWidget hands back the old layout item, which the caller must delete; PanelClient
    // itself lives on and moves into the splitter below.
    delete layout()->replaceWidget(PanelClient, Splitter1);
    static_cast<QBoxLayout*>(layout())->setStretchFactor(Splitter1, 1);
    Splitter1->addWidget(PanelClient);
    // Index 1 has to be PanelClient, so the side panel must be in the splitter before it; extra
    // width then goes to the grid side.
    Splitter1->setStretchFactor(1, 1);
    TreeView1 = Panelleft->TreeView1;
    cboTreeSearchKeyWord = Panelleft->cboTreeSearchKeyWord;
    btnContainChild = Panelleft->btnContainChild;
    RefreshTreeList = Panelleft->RefreshTreeList;
}

TBaseDataFLViewForm::~TBaseDataFLViewForm() { Panelleft->FormDestroy(); }

void TBaseDataFLViewForm::RefreshTreeCache() {
    if (DM) LoadCatg(*DM, kGoodsCatg, true);
}

// Null without a data module; the path lookup and the record test both receive this pointer
// unchecked.
TCatgCache* TBaseDataFLViewForm::SearchCache() { return DM ? CatgCacheOf(*DM, kGoodsCatg) : nullptr; }

void TBaseDataFLViewForm::LoadTreeLevel(QTreeWidgetItem* ANode) {
    if (!DM) return;
    // Must come before the cache is fetched, so that the level is filled from loaded categories.
    LoadCatg(*DM, kGoodsCatg, false);
    if (const TCatgCache* cache = SearchCache())
        LoadCatgTreeLevel(TreeView1, ANode, *cache, Panelleft->FolderClose, Panelleft->FolderOpen);
}

void TBaseDataFLViewForm::RefreshTree() {
    // A null node means the top level: the tree is cleared and refilled before its first node is
    // selected.
    LoadTreeLevel(nullptr);
    Panelleft->SelectFirstNode();
}

bool TBaseDataFLViewForm::IsCategoryFilterActive() { return CatgFilterActive(TreeView1, Panelleft->ContainChild()); }

// Stores the path, not the id, so that sub-categories can be matched by prefix. An id missing from
// the cache leaves it empty.
void TBaseDataFLViewForm::SetCategoryFilter(const QString& AId) { FCatgKey = CatgPathOf(SearchCache(), AId); }

void TBaseDataFLViewForm::CategoryAcceptRecord(TDataSet& DataSet, bool& Accept) {
    const TField* catg = DataSet.FindField(QStringLiteral("I_CATG_ID"));
    // A data set without the category field yields an empty id, which passes as a record without a
    // category.
    Accept = CatgAccepts(SearchCache(), catg ? catg->AsString() : QString(), FCatgKey, Panelleft->ContainChild());
}

bool TBaseDataFLViewForm::IsFiltered() { return IsCategoryFilterActive() || TBaseDataViewForm::IsFiltered(); }

void TBaseDataFLViewForm::FilterRecord(TDataSet& DataSet, bool& Accept) {
    TBaseDataViewForm::FilterRecord(DataSet, Accept);
    // The category test only narrows: a record the base class refused is never let back in.
    if (Accept && IsCategoryFilterActive()) CategoryAcceptRecord(DataSet, Accept);
}

void TBaseDataFLViewForm::LanguageChanged(QObject* Sender) {
    TBaseDataViewForm::LanguageChanged(Sender);
    Panelleft->ShowSearchHint();
}

void TBaseDataFLViewForm::DoSearch() {
    // The base search runs first, as the panel is then to follow the rows in the grid.
    TBaseDataViewForm::DoSearch();
    Panelleft->FollowRows(DBGrid1);
}

void TBaseDataFLViewForm::FormShow() {
    // The tree is built at the first show. The main window's area shows a window again when
    // the operator comes back to it from another (a detail it opened): its tree keeps the
    // node the operator chose, and the rows stay those of that node.
    if (TreeView1->topLevelItemCount() == 0) RefreshTree();
    TBaseDataViewForm::FormShow();
    Panelleft->RestoreLayout(Section(), Splitter1);
}
