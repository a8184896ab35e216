/*
 * Builds the side panel beside a grid and keeps its two halves in step: the category tree drives
 * the owner's filter, and the grid's current row drives the photo and attachments below the tree.
 * Tree levels, filter and search cache are reached through FOwner, so expanding, selecting,
 * searching and refreshing all end in calls to the owner. FollowRows attaches an observer to the
 * grid's data set, and ShowCurrentRow then rebuilds the lower parts on its events. RestoreLayout
 * must run before FormDestroy if the layout is to be saved, because it supplies the section and
 * the outer splitter.
 */
#include "foundation/lists/TCategorySidePanel.h"

#include "datamodule/files/Photograph.h"
#include "datamodule/files/ShellRoutines.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/controls/TKeyComboBox.h"
#include "foundation/controls/TListView.h"
#include "foundation/forms/LangControls.h"
#include "foundation/forms/TImageList.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "foundation/lists/AttachmentItems.h"
#include "foundation/lists/TBaseDataForm.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/ini/TMemIniFile.h"

#include <QAction>
#include <QApplication>
#include <QDragMoveEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollArea>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The tree loads a dragged node's whole subtree before the drag starts, so that the rules
// see every descendant.
class TCategoryTreeView : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;
    // Called before the base class starts the drag. The panel sets it, since the tree itself does
    // not know the owner that loads its levels.
    std::function<void()> OnStartDrag;

protected:
    void startDrag(Qt::DropActions actions) override {
        if (OnStartDrag) OnStartDrag();
        QTreeWidget::startDrag(actions);
    }
};

QToolButton* SmallButton(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setAutoRaise(true);
    return b;
}

// A missing resource gives a null icon instead of an error.
QIcon ResourceIcon(const char* name) {
    const std::optional<QPixmap> bitmap = LoadResourceBitmap(QLatin1String(name));
    return bitmap ? QIcon(*bitmap) : QIcon();
}

// The file name is appended without a separator, so GetExePath has to end with one.
QString LayoutFile() { return GetExePath() + QStringLiteral("ColWidth.ini"); }

} // namespace

// The owner is kept as a reference and has to outlive the panel. It is not called during
// construction, so a window may build the panel before its own tree data is ready and fill the
// tree afterwards. AGridBand must not be null, as its layout is read here.
TCategorySidePanel::TCategorySidePanel(TCategoryTreeOwner& AOwner, QWidget* AGridBand, const QString& AWidthKey,
                                       TRowKinds AKinds, QWidget* parent)
    : QWidget(parent), FOwner(AOwner), FWidthKey(AWidthKey), FKinds(AKinds) {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    PanelTreeSearch = new QWidget(this);
    PanelTreeSearch->setObjectName(QStringLiteral("PanelTreeSearch"));
    auto* search = new QHBoxLayout(PanelTreeSearch);
    search->setContentsMargins(2, 2, 2, 2);
    search->setSpacing(2);
    cboTreeSearchKeyWord = new TKeyComboBox(PanelTreeSearch);
    cboTreeSearchKeyWord->setObjectName(QStringLiteral("cboTreeSearchKeyWord"));
    cboTreeSearchKeyWord->setEditable(true);
    cboTreeSearchKeyWord->setInsertPolicy(QComboBox::NoInsert);
    SetLangString(cboTreeSearchKeyWord, QStringLiteral("TreeSearchHint"), TLangRole::Hint);
    cboTreeSearchKeyWord->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    search->addWidget(cboTreeSearchKeyWord, 1);
    PanelTreeSearchR = new QWidget(PanelTreeSearch);
    PanelTreeSearchR->setObjectName(QStringLiteral("PanelTreeSearchR"));
    auto* right = new QHBoxLayout(PanelTreeSearchR);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    sbtnClearTreeSearchKeyWord = SmallButton(PanelTreeSearchR, "sbtnClearTreeSearchKeyWord", QStringLiteral("x"));
    btnTreeOP = SmallButton(PanelTreeSearchR, "btnTreeOP", QStringLiteral("≡"));
    right->addWidget(sbtnClearTreeSearchKeyWord);
    right->addWidget(btnTreeOP);
    search->addWidget(PanelTreeSearchR);
    root->addWidget(PanelTreeSearch);

    // The order in which the children are created fixes their splitter indexes: 0 tree, 1
    // attachments, 2 photo. GiveRoom, RestoreLayout and FormDestroy address the parts by these
    // numbers, so a new part in between would shift them.
    SplitterSide = new QSplitter(Qt::Vertical, this);
    SplitterSide->setObjectName(QStringLiteral("SplitterSide"));
    SplitterSide->setChildrenCollapsible(false);
    // The derived type is kept in a local variable because TreeView1 is a plain QTreeWidget and
    // has no OnStartDrag.
    auto* tree = new TCategoryTreeView(SplitterSide);
    TreeView1 = tree;
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setDragEnabled(true);
    TreeView1->setAcceptDrops(true);
    TreeView1->setDragDropMode(QAbstractItemView::DragDrop);
    TreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
    tree->OnStartDrag = [this] {
        ExpandAllLevels(TreeView1->currentItem(), [this](QTreeWidgetItem* n) { FOwner.LoadTreeLevel(n); });
    };

    PanelAttachments = new QWidget(SplitterSide);
    PanelAttachments->setObjectName(QStringLiteral("PanelAttachments"));
    auto* attach = new QVBoxLayout(PanelAttachments);
    attach->setContentsMargins(0, 0, 0, 0);
    attach->setSpacing(0);
    PanelAttachHeader = new QLabel(PanelAttachments);
    SetLangString(PanelAttachHeader, QStringLiteral("AttachHeader"));
    PanelAttachHeader->setObjectName(QStringLiteral("PanelAttachHeader"));
    attach->addWidget(PanelAttachHeader);
    lvAttachments = new TListView(PanelAttachments);
    lvAttachments->setObjectName(QStringLiteral("lvAttachments"));
    SetupAttachmentList(lvAttachments);
    attach->addWidget(lvAttachments, 1);
    // Hidden until ShowAttachments finds rows; the photo's scroll box below likewise waits for
    // ShowPhoto.
    PanelAttachments->hide();

    ScrollBox1 = new QScrollArea(SplitterSide);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setAlignment(Qt::AlignCenter);
    Image1 = new QLabel;
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setCursor(Qt::PointingHandCursor);
    Image1->setAlignment(Qt::AlignCenter);
    ScrollBox1->setWidget(Image1);
    ScrollBox1->setWidgetResizable(true);
    ScrollBox1->hide();
    // A QLabel has no click signal, so the click that opens the photo full screen is caught in
    // eventFilter.
    Image1->installEventFilter(this);
    // With the other parts left at stretch factor 0, the tree takes the extra height when the
    // panel grows.
    SplitterSide->setStretchFactor(0, 1);
    root->addWidget(SplitterSide, 1);

    // The button is a child of the grid band, not of this panel, so ContainChild may only be
    // called while the band exists. It joins the band's layout only if that is a box layout.
    btnContainChild = new QToolButton(AGridBand);
    btnContainChild->setObjectName(QStringLiteral("btnContainChild"));
    btnContainChild->setAutoRaise(true);
    btnContainChild->setCheckable(true);
    btnContainChild->setChecked(true);
    SetLangString(btnContainChild, QStringLiteral("ContainChild"));
    SetLangString(btnContainChild, QStringLiteral("ContainChild"), TLangRole::Hint);
    if (auto* band = qobject_cast<QBoxLayout*>(AGridBand->layout())) band->insertWidget(0, btnContainChild);

    RefreshTreeList = new QAction(this);
    RefreshTreeList->setObjectName(QStringLiteral("RefreshTreeList"));
    SetLangString(RefreshTreeList, QStringLiteral("RefreshTree"));
    SetLangString(RefreshTreeList, QStringLiteral("RefreshTreeHint"), TLangRole::Hint);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(RefreshTreeList);

    FolderClose = ResourceIcon("FolderClose");
    FolderOpen = ResourceIcon("FolderOpen");
    LoadGlyph(btnTreeOP, QStringLiteral("PopupMenu"));
    LoadGlyph(btnContainChild, QStringLiteral("ContainChild"));

    // Levels are loaded on demand, when their node is expanded.
    connect(TreeView1, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* n) { FOwner.LoadTreeLevel(n); });
    // Selecting another node and clicking the contain-child button run the same filter. The
    // category is set first because DoFilter takes no argument and relies on what the owner was
    // given.
    const auto filter = [this] {
        FOwner.SetCategoryFilter(CatgNodeId(TreeView1->currentItem()));
        FOwner.DoFilter();
    };
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, filter);
    // clicked comes from the user's click and not from setChecked, so changing the button in code
    // does not filter.
    connect(btnContainChild, &QToolButton::clicked, this, filter);
    connect(sbtnClearTreeSearchKeyWord, &QToolButton::clicked, this, [this] {
        cboTreeSearchKeyWord->setEditText(QString());
        TreeView1->setFocus();
    });
    connect(btnTreeOP, &QToolButton::clicked, this,
            [this] { PopupMenu1->popup(btnTreeOP->mapToGlobal(QPoint(0, btnTreeOP->height()))); });
    connect(TreeView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(TreeView1->viewport()->mapToGlobal(p)); });
    connect(RefreshTreeList, &QAction::triggered, this, [this] {
        FOwner.RefreshTreeCache();
        FOwner.RefreshTree();
    });
    connect(lvAttachments, &QTreeWidget::itemClicked, this, &TCategorySidePanel::OpenSelectedAttachment);
    // Mouse and drag events of a scrolling view arrive at its viewport, so the filter has to sit
    // there and not on the tree.
    TreeView1->viewport()->installEventFilter(this);
    // The edit inside the box receives the keys, and focus can leave from either widget, so both
    // are watched.
    cboTreeSearchKeyWord->lineEdit()->installEventFilter(this);
    cboTreeSearchKeyWord->installEventFilter(this);
}

TCategorySidePanel::~TCategorySidePanel() {
    // FormDestroy clears FWatched, so the observer is not removed twice. Without that call the
    // data set still has to be alive here.
    if (FWatched) FWatched->RemoveObserver(FObserver);
}

void TCategorySidePanel::FollowRows(TDBGridH* AGrid) {
    FGrid = AGrid;
    tarvik::data::TDataSet* ds = AGrid->DataSet();
    // Calling this again with the same data set keeps the existing observer, which reads FGrid at
    // each event and so follows the new grid. Another data set first loses the old observer, so
    // that only one is registered at a time.
    if (FWatched != ds) {
        if (FWatched) FWatched->RemoveObserver(FObserver);
        FWatched = ds;
        if (FWatched)
            FObserver = FWatched->AddObserver([this](tarvik::data::TDataEvent, int) {
                // Events sent while the controls are disabled are skipped, so a loop over the rows
                // does not load a photo and attachments for each of them.
                if (!FWatched->ControlsDisabled()) ShowCurrentRow(FWatched, FGrid->SelectedRows().size() > 1);
            });
    }
    ShowCurrentRow(ds, AGrid->SelectedRows().size() > 1);
}

void TCategorySidePanel::SelectFirstNode() {
    // Making the node current runs the filter and expanding it loads its level, both through the
    // signals connected in the constructor. An empty tree is left alone.
    if (QTreeWidgetItem* first = TreeView1->topLevelItem(0)) {
        TreeView1->setCurrentItem(first);
        first->setExpanded(true);
    }
}

bool TCategorySidePanel::ContainChild() const { return btnContainChild->isChecked(); }

void TCategorySidePanel::SelectNode(QTreeWidgetItem* ANode) {
    // This fires currentItemChanged, so a search hit also filters the grid by its category.
    TreeView1->setCurrentItem(ANode);
    TreeView1->scrollToItem(ANode);
}

void TCategorySidePanel::SearchTree() {
    TCatgCache* cache = FOwner.SearchCache();
    const QString key = cboTreeSearchKeyWord->currentText();
    if (!cache || key.isEmpty()) return;
    // The search runs on the cache and not on the tree's nodes, because levels that were never
    // expanded may not be loaded yet.
    RevealCatgMatches(TreeView1, *cache, FindCatgIds(*cache, key), [this](QTreeWidgetItem* n) { SelectNode(n); });
}

void TCategorySidePanel::ShowSearchHint() {
    // The box's hint doubles as its placeholder text. It is left unchanged while the user is in
    // the edit.
    if (!cboTreeSearchKeyWord->lineEdit()->hasFocus())
        cboTreeSearchKeyWord->lineEdit()->setPlaceholderText(cboTreeSearchKeyWord->toolTip());
}

bool TCategorySidePanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease) {
        // The tooltip holds the hint passed along with the photo and serves as the argument for
        // the full-screen view; when it is empty, a click does nothing.
        if (!Image1->toolTip().isEmpty()) ShowImageFullScreen(Image1->toolTip());
    } else if (watched == TreeView1->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* e = static_cast<QMouseEvent*>(event);
            // A right click first makes the node under the pointer current, so the grid is
            // filtered by it as well. On empty space the selection stays as it was.
            if (e->button() == Qt::RightButton)
                if (QTreeWidgetItem* n = TreeView1->itemAt(e->position().toPoint())) TreeView1->setCurrentItem(n);
        } else if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            // Records dropped from a grid go onto a category; a category may not go onto
            // itself, its parent or one of its descendants.
            auto* e = static_cast<QDragMoveEvent*>(event);
            const QObject* source = e->source();
            bool accept = qobject_cast<const TDBGridH*>(source) != nullptr;
            // A drag from the tree itself needs a target node that passes CatgDropAllowed, so
            // empty space refuses it. A drag from a grid is accepted here over any spot, and
            // OnDrop may then receive a null target.
            if (source == TreeView1) {
                QTreeWidgetItem* target = TreeView1->itemAt(e->position().toPoint());
                accept = target && CatgDropAllowed(TreeView1->currentItem(), target);
            }
            if (accept) e->acceptProposedAction();
            else e->ignore();
            // Returning true keeps the tree's own drag handling from overruling the decision made
            // here.
            return true;
        } else if (event->type() == QEvent::Drop) {
            // The window decides what a drop does (moving categories or records).
            auto* e = static_cast<QDropEvent*>(event);
            if (OnDrop) OnDrop(TreeView1->itemAt(e->position().toPoint()), e);
            // The event ends here even without an OnDrop handler, so the tree never moves nodes by
            // itself.
            return true;
        }
    } else if (watched == cboTreeSearchKeyWord->lineEdit() && event->type() == QEvent::KeyPress) {
        // Enter searches once; the box would otherwise hand the key back to its edit.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            SearchTree();
            return true;
        }
    } else if ((watched == cboTreeSearchKeyWord || watched == cboTreeSearchKeyWord->lineEdit()) &&
               event->type() == QEvent::FocusOut && !cboTreeSearchKeyWord->isAncestorOf(QApplication::focusWidget()) &&
               QApplication::focusWidget() != cboTreeSearchKeyWord) {
        // Reached only when the focus has left the box as a whole; a move between the box and its
        // inner edit does not count. The event then goes on to the widget, which still needs it.
        TBaseDataForm::KeyWordHistoryExit(cboTreeSearchKeyWord);
    }
    return QWidget::eventFilter(watched, event);
}

// --- photo and attachments of the current row --------------------------------------------

void TCategorySidePanel::ShowCurrentRow(tarvik::data::TDataSet* ADataSet, bool AMultiSelecting) {
    // While several rows are selected, the photo and attachments already on display stay, which
    // avoids reloading them as the selection grows.
    if (AMultiSelecting) return;
    // The old list goes before any check, so attachments of the previous row cannot remain beside
    // a row that has none.
    PanelAttachments->hide();
    lvAttachments->clear();
    if (!ADataSet || !ADataSet->Active() || ADataSet->IsEmpty()) {
        ScrollBox1->hide();
        return;
    }
    ShowPhoto(*ADataSet);
    // Attachments come after the photo because both write FAtTable: when a row has both, the
    // attachment table must remain, as OpenSelectedAttachment uses it.
    ShowAttachments(*ADataSet);
}

void TCategorySidePanel::ShowPhoto(tarvik::data::TDataSet& ds) {
    ScrollBox1->hide();
    QString keyField = QStringLiteral("PartNumber");
    QString table = QStringLiteral("wz");
    // The goods key takes precedence. Only a master-data list whose rows lack PartNumber falls
    // back to staff.
    if (!ds.FindField(keyField) && FKinds == TRowKinds::AllMasterData) {
        keyField = QStringLiteral("WorkingNO");
        table = QStringLiteral("person");
    }
    const tarvik::data::TField* key = ds.FindField(keyField);
    const tarvik::data::TField* md5 = ds.FindField(QStringLiteral("Photograph_md5"));
    const tarvik::data::TField* url = ds.FindField(QStringLiteral("Photograph_url"));
    const QString md5Text = md5 ? md5->AsString() : QString();
    const QString urlText = url ? url->AsString() : QString();
    // A row without a key, or with neither a checksum nor an address of a photo, leaves the box
    // hidden and FAtTable unchanged.
    if (!key || (md5Text.isEmpty() && urlText.isEmpty())) return;
    FAtTable = table;
    TPictureTarget target;
    target.Control = Image1;
    QLabel* image = Image1;
    QScrollArea* box = ScrollBox1;
    // The callback captures the two widgets instead of the panel, and both must exist whenever it
    // runs.
    target.Show = [image, box](const QImage& picture, const QString& hint) {
        image->setToolTip(hint);
        if (picture.isNull()) {
            image->clear();
            return;
        }
        const QSize fitted = FitImageToParent(picture.size(), box->viewport()->size());
        // If the fitted size is empty, the picture is shown unscaled, since scaling to an empty
        // size would give a null image.
        image->setPixmap(QPixmap::fromImage(
            fitted.isEmpty() ? picture : picture.scaled(fitted, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    };
    QString fileName;
    LoadPhotograph(table, keyField, key->AsString(), md5Text, urlText, &target, fileName);
    // Only a file name filled in by the load brings the box back; otherwise it stays hidden from
    // the start of this method.
    if (!fileName.isEmpty()) {
        ScrollBox1->show();
        GiveRoom(2);
    }
}

void TCategorySidePanel::ShowAttachments(tarvik::data::TDataSet& ds) {
    static const std::pair<const char*, const char*> kinds[] = {{"PartNumber", "attachments"},
                                                                {"SupplierNO", "attachments_supplier"},
                                                                {"CustomerNO", "attachments_customer"},
                                                                {"WorkingNO", "attachments_person"}};
    // GoodsOnly tries just the first entry, so a report row with a SupplierNO but no PartNumber
    // shows no attachments.
    const int count = FKinds == TRowKinds::GoodsOnly ? 1 : 4;
    const tarvik::data::TField* key = nullptr;
    QString table;
    // The first key field present wins, and the loop stops with its table. A row with SupplierNO
    // but no PartNumber passes i = 0, matches at i = 1 and ends with "attachments_supplier"; a row
    // with both counts as goods.
    for (int i = 0; i < count && !key; ++i) {
        key = ds.FindField(QLatin1String(kinds[i].first));
        table = QLatin1String(kinds[i].second);
    }
    const tarvik::data::TField* has = ds.FindField(QStringLiteral("hasAtch"));
    // hasAtch lets rows without attachments skip the load altogether.
    if (!key || !has || key->AsString().isEmpty() || has->AsFloat() <= 0) return;
    FAtTable = table;
    try {
        const int rows = LoadAttachmentItems(lvAttachments, table, key->FieldName(), key->AsString());
        if (rows == 0) return;
        QString header = GetLangString(QStringLiteral("attach"));
        header.replace(QLatin1String("%d"), QString::number(rows));
        PanelAttachHeader->setText(header);
        PanelAttachments->show();
        GiveRoom(1);
    } catch (const std::exception&) {
        // A failed load is not reported: the panel is still hidden at this point, and the list is
        // emptied so that no partial result remains.
        lvAttachments->clear();
    }
}

// A part of the side splitter that was hidden has no height when it shows again: it takes a
// share of the tree's.
void TCategorySidePanel::GiveRoom(int AIndex) {
    QList<int> sizes = SplitterSide->sizes();
    // A part that already has height keeps it, so a size the user dragged survives the change of
    // rows.
    if (sizes.value(AIndex) > 0) return;
    // The share is a third of the tree's height, but at least the part's minimum. With sizes 300,
    // 0, 0, index 2 and a minimum of 70, the share is 100 and the result 200, 0, 100. With a tree
    // of 90 the minimum wins: 70 for the part and 20 for the tree.
    const int share = std::max(sizes.value(0) / 3, SplitterSide->widget(AIndex)->minimumSizeHint().height());
    sizes[AIndex] = share;
    sizes[0] = std::max(sizes[0] - share, 1);
    SplitterSide->setSizes(sizes);
}

void TCategorySidePanel::OpenSelectedAttachment() { OpenAttachmentItem(lvAttachments->currentItem(), FAtTable); }

// --- layout ---------------------------------------------------------------------------------

void TCategorySidePanel::RestoreLayout(const QString& ASection, QSplitter* AOuter) {
    // Both are kept for FormDestroy, which writes to the same section and measures the same
    // splitter.
    FSection = ASection;
    FOuter = AOuter;
    const TMemIniFile ini(LayoutFile());
    const int width = ini.ReadInteger(ASection, FWidthKey, -1);
    if (width >= 0 && AOuter) {
        const QList<int> sizes = AOuter->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        // The total of the two parts is preserved: sizes 200 and 800 with a stored width of 250
        // become 250 and 750. Neither part goes below 1, because a splitter hides a part given
        // size 0.
        AOuter->setSizes({std::max(width, 1), std::max(total - std::max(width, 1), 1)});
    }
    const int height = ini.ReadInteger(ASection, QStringLiteral("ScrollBox1.Height"), -1);
    if (height >= 0) {
        QList<int> sizes = SplitterSide->sizes();
        sizes[2] = std::max(height, 1);
        SplitterSide->setSizes(sizes);
    }
    const QString history = ini.ReadString(ASection, QStringLiteral("TreeSearch"), QString());
    if (!history.isEmpty()) {
        // Filling an empty combo box makes its first entry current, so the index and text are
        // reset afterwards. The blocker keeps these steps from signalling a change the user did
        // not make.
        const QSignalBlocker block(cboTreeSearchKeyWord);
        cboTreeSearchKeyWord->addItems(FromCommaText(history));
        cboTreeSearchKeyWord->setCurrentIndex(-1);
        cboTreeSearchKeyWord->setEditText(QString());
    }
    lvAttachments->setContextMenuPolicy(Qt::NoContextMenu);
    ShowSearchHint();
}

void TCategorySidePanel::FormDestroy() {
    // Events sent while the window is being torn down, such as a loss of focus, must no longer
    // reach eventFilter.
    for (QObject* watched : {static_cast<QObject*>(Image1), static_cast<QObject*>(TreeView1->viewport()),
                             static_cast<QObject*>(cboTreeSearchKeyWord->lineEdit()),
                             static_cast<QObject*>(cboTreeSearchKeyWord)})
        watched->removeEventFilter(this);
    // Detaching comes before the section check, so it happens even if no layout was ever restored.
    if (FWatched) FWatched->RemoveObserver(FObserver);
    FWatched = nullptr;
    if (FSection.isEmpty()) return;
    TMemIniFile ini(LayoutFile());
    bool changed = false;
    const auto put = [&](const QString& key, int value) {
        // A key not yet in the file reads as -1, which no splitter size equals, so it is written
        // the first time.
        if (ini.ReadInteger(FSection, key, -1) == value) return;
        ini.WriteInteger(FSection, key, value);
        changed = true;
    };
    if (FOuter) put(FWidthKey, FOuter->sizes().value(0));
    // A hidden photo has no height worth keeping, so the stored one stays. isHidden looks at the
    // box's own state, whereas isVisible would also be false once the window itself is hidden.
    if (!ScrollBox1->isHidden()) put(QStringLiteral("ScrollBox1.Height"), SplitterSide->sizes().value(2));
    QStringList history;
    for (int i = 0; i < cboTreeSearchKeyWord->count(); ++i) history << cboTreeSearchKeyWord->itemText(i);
    const QString text = ToCommaText(history);
    if (ini.ReadString(FSection, QStringLiteral("TreeSearch"), QString()) != text) {
        ini.WriteString(FSection, QStringLiteral("TreeSearch"), text);
        changed = true;
    }
    // The values so far exist only in memory; the file is written once, and only if something
    // differed.
    if (changed) ini.UpdateFile();
}
