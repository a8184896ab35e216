/*
 * Shows a category tree from a cache the caller supplies and hands back the id and caption of the
 * chosen node. SelectCategory sets the cache and the starting category before exec, because
 * FormShow reads both when it fills the first level and moves to the start. Deeper levels are
 * filled as nodes are expanded, through the itemExpanded signal. Each change of the current node,
 * whether by click, search or start position, runs UpdateOk, which decides whether OK can be
 * pressed.
 */
#include "masterdata/TFrmCatgSelector.h"

#include "foundation/lists/CategoryTree.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Positions in ImageList1. They must follow the order of the names that FormShow passes to
// LoadImageList.
enum { kImgFile, kImgClose, kImgOpen };
}

TFrmCatgSelector::TFrmCatgSelector(QWidget* parent) : TBaseModalInputForm(parent) {
    setObjectName(QStringLiteral("FrmCatgSelector"));
    setWindowTitle(QStringLiteral("请选择分类"));
    auto* client = new QVBoxLayout(PanelClient);
    client->setContentsMargins(0, 0, 0, 0);
    TreeView1 = new QTreeWidget(PanelClient);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setIndentation(19);
    // The selection stays visible while the search box has the focus.
    TreeView1->setStyleSheet(QStringLiteral("QTreeWidget::item:selected:!active { background: palette(highlight); "
                                            "color: palette(highlighted-text); }"));
    client->addWidget(TreeView1, 1);
    auto* search = new QHBoxLayout;
    cboTreeSearchKeyWord = new QLineEdit(PanelClient);
    cboTreeSearchKeyWord->setObjectName(QStringLiteral("cboTreeSearchKeyWord"));
    cboTreeSearchKeyWord->setToolTip(QStringLiteral("输入类别名"));
    sbtnClearTreeSearchKeyWord = new QToolButton(PanelClient);
    sbtnClearTreeSearchKeyWord->setObjectName(QStringLiteral("sbtnClearTreeSearchKeyWord"));
    sbtnClearTreeSearchKeyWord->setText(QStringLiteral("x"));
    sbtnClearTreeSearchKeyWord->setAutoRaise(true);
    search->addWidget(cboTreeSearchKeyWord, 1);
    search->addWidget(sbtnClearTreeSearchKeyWord);
    client->addLayout(search);

    // Expanding by code raises this signal too, so FormShow and OpenOnInitCatg load children
    // simply by expanding a node.
    connect(TreeView1, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* n) { LoadLevel(n); });
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this] { UpdateOk(); });
    connect(sbtnClearTreeSearchKeyWord, &QToolButton::clicked, this, [this] {
        cboTreeSearchKeyWord->clear();
        TreeView1->setFocus();
    });
    btnHelp->hide();
    resize(320, 440);
}

void TFrmCatgSelector::FormShow() {
    TBaseModalInputForm::FormShow();
    // The hint is the box's cue while it is empty.
    cboTreeSearchKeyWord->setPlaceholderText(cboTreeSearchKeyWord->toolTip());
    // The images are loaded once; a second showing of the same dialog finds them in place.
    if (ImageList1.Count() == 0)
        LoadImageList(ImageList1, {QStringLiteral("FolderFile"), QStringLiteral("FolderClose"), QStringLiteral("FolderOpen")});
    LoadLevel(nullptr);
    if (QTreeWidgetItem* first = TreeView1->topLevelItem(0)) {
        TreeView1->setCurrentItem(first);
        first->setExpanded(true);
    }
    OpenOnInitCatg();
    UpdateOk();
}

// A null node asks for the top level. If an image is missing, its icon stays empty and the tree
// still loads.
void TFrmCatgSelector::LoadLevel(QTreeWidgetItem* ANode) {
    if (!FCache) return;
    const QIcon closed = ImageList1.Count() > kImgClose ? ImageList1.Icon(kImgClose) : QIcon();
    const QIcon open = ImageList1.Count() > kImgOpen ? ImageList1.Icon(kImgOpen) : QIcon();
    LoadCatgTreeLevel(TreeView1, ANode, *FCache, closed, open);
}

void TFrmCatgSelector::OpenOnInitCatg() {
    if (!FCache || FInitCatg.isEmpty()) return;
    // The chain is walked from its end. With "1,5,9" the order is 9, 5, 1: if just the node of 1
    // is loaded, the first two passes find nothing and the last selects and expands it.
    const QStringList chain = getCatgParents(*FCache, FInitCatg).split(QLatin1Char(','), Qt::SkipEmptyParts);
    QTreeWidgetItem* first = TreeView1->topLevelItem(0);
    // From the category up to the top: each loaded node of the chain is selected and opened,
    // so the selection ends on the outermost one that was loaded.
    // A category has one node; expanding it replaces its placeholder, so the nodes are
    // collected again for every element.
    for (auto id = chain.crbegin(); id != chain.crend(); ++id)
        for (QTreeWidgetItem* node : AllTreeNodes(TreeView1)) {
            // The first top-level node is passed over. Otherwise a chain that contains its id
            // could end with that node selected instead of the category's own branch.
            if (node == first || CatgNodeId(node) != *id) continue;
            TreeView1->setCurrentItem(node);
            if (node->childCount() > 0) node->setExpanded(true);
            break;
        }
}

// Hands the ids found for the trimmed keyword to RevealCatgMatches, whose callback makes a node
// current and so also refreshes the OK button.
void TFrmCatgSelector::Search() {
    if (!FCache) return;
    const QStringList ids = FindCatgIds(*FCache, cboTreeSearchKeyWord->text().trimmed());
    RevealCatgMatches(TreeView1, *FCache, ids, [this](QTreeWidgetItem* n) { TreeView1->setCurrentItem(n); });
}

void TFrmCatgSelector::UpdateOk() {
    // The root of the goods categories is no category an item can be given.
    const bool goodsRoot = DM && FCache && FCache == CatgCacheOf(*DM, QStringLiteral("wz_catg")) &&
                           TreeView1->currentItem() && TreeView1->currentItem() == TreeView1->topLevelItem(0);
    // With no current node the button stays enabled, which is why SelectCategory tests for one
    // after OK.
    BitBtn1->setEnabled(!goodsRoot);
}

bool TFrmCatgSelector::FormKeyDown(QWidget* AControl, QKeyEvent* e) {
    if (AControl == cboTreeSearchKeyWord && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        Search();
        return true;
    }
    return TBaseModalInputForm::FormKeyDown(AControl, e);
}

QString TFrmCatgSelector::SelectedId() const { return CatgNodeId(TreeView1->currentItem()); }

QString TFrmCatgSelector::SelectedName() const {
    const QTreeWidgetItem* n = TreeView1->currentItem();
    return n ? n->text(0) : QString();
}

// The dialog keeps a pointer to ACache, so the cache must live until the call returns. On Cancel,
// or on OK without a current node, both output strings keep their former values.
bool SelectCategory(TCatgCache& ACache, const QString& AInitCatg, QString& ACatgCode, QString& ACatgName) {
    TFrmCatgSelector dialog;
    dialog.FCache = &ACache;
    dialog.FInitCatg = AInitCatg;
    if (dialog.exec() != QDialog::Accepted || !dialog.TreeView1->currentItem()) return false;
    ACatgCode = dialog.SelectedId();
    ACatgName = dialog.SelectedName();
    return true;
}
