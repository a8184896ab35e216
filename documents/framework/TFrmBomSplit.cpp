/*
 * Shows the bill of materials of one goods item for a quantity and lets the operator decide by
 * folding which level is taken. Typing, the arrows, the goods list and the completing selector all
 * end in EdtQuantityChange, which frees the tree and builds it anew from the two edits. LineParts
 * later reads the answer from the expansion state of the nodes: a folded branch stands for itself,
 * an open one is replaced by what lies below it. The constructor loads the BOM cache before a tree
 * can be built, and FormShow adds the images and the selector.
 */
#include "documents/framework/TFrmBomSplit.h"

#include "datamodule/DM.h"
#include "datamodule/DMCategory.h"
#include "datamodule/DMValidators.h"
#include "documents/framework/TBaseVoucherForm.h"
#include "documents/framework/TVoucherWzSelector.h"
#include "foundation/common/FixedFormatSettings.h"
#include "foundation/common/IniRoutines.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/forms/TImageList.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "masterdata/GoodsRoutines.h"
#include "masterdata/TBOMTreeWidget.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

QString LayoutFile() { return GetExePath() + QStringLiteral("ColWidth.ini"); }

// Positions in the image list; they must match the order of the names loaded in FormShow.
constexpr int kBranchImage = 0, kSelectedImage = 1, kLeafImage = 2;

// Takes no focus, so the cursor stays in the quantity edit, and repeats while held down.
QToolButton* ArrowButton(QWidget* parent, const char* name, Qt::ArrowType arrow) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setArrowType(arrow);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRepeat(true);
    return b;
}

// The quantity as the operator's number format writes it; false for a text that is no number.
bool ReadQuantity(const QString& AText, double& AValue) {
    // A copy of the fixed settings in which only the decimal separator follows the locale: where
    // that is a comma, "2,5" reads as 2.5. The key filter below admits the same separator.
    TFormatSettings fs = FixedFormatSettings;
    fs.DecimalSeparator = QLocale().decimalPoint();
    return TryStrToFloat(AText, AValue, fs);
}

} // namespace

TFrmBomSplit::TFrmBomSplit(QWidget* AOwner) : TBaseModalInputForm(AOwner) {
    setObjectName(QStringLiteral("FrmBomSplit"));
    setWindowTitle(QStringLiteral("生产组装(BOM拆分)"));
    auto* layout = new QVBoxLayout(PanelClient);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* head = new QGridLayout;
    auto* lbPartNumber = new QLabel(QStringLiteral("物品代码"), PanelClient);
    lbPartNumber->setObjectName(QStringLiteral("Label1"));
    EdtPartNumber = new TSelectorEdit(PanelClient);
    EdtPartNumber->setObjectName(QStringLiteral("EdtPartNumber"));
    lbPartNumber->setBuddy(EdtPartNumber);
    btnMoreGoods = new QToolButton(PanelClient);
    btnMoreGoods->setObjectName(QStringLiteral("btnMoreGoods"));
    btnMoreGoods->setText(QStringLiteral("..."));
    btnMoreGoods->setFocusPolicy(Qt::NoFocus);
    auto* lbQuantity = new QLabel(QStringLiteral("组装数量"), PanelClient);
    lbQuantity->setObjectName(QStringLiteral("Label2"));
    EdtQuantity = new QLineEdit(QStringLiteral("1"), PanelClient);
    EdtQuantity->setObjectName(QStringLiteral("EdtQuantity"));
    EdtQuantity->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbQuantity->setBuddy(EdtQuantity);
    UpDown1 = new QWidget(PanelClient);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    auto* steps = new QVBoxLayout(UpDown1);
    steps->setContentsMargins(0, 0, 0, 0);
    steps->setSpacing(0);
    QToolButton* up = ArrowButton(UpDown1, "UpDown1Up", Qt::UpArrow);
    QToolButton* down = ArrowButton(UpDown1, "UpDown1Down", Qt::DownArrow);
    // Two buttons share the height of the edit, each at least 8 pixels: a height of 24 gives 12, a
    // height of 14 gives 8 and not 7.
    const int half = std::max(8, EdtQuantity->sizeHint().height() / 2);
    for (QToolButton* b : {up, down}) {
        b->setMaximumHeight(half);
        steps->addWidget(b);
    }
    head->addWidget(lbPartNumber, 0, 0);
    head->addWidget(EdtPartNumber, 0, 1);
    head->addWidget(btnMoreGoods, 0, 2);
    head->addWidget(lbQuantity, 0, 3);
    head->addWidget(EdtQuantity, 0, 4);
    head->addWidget(UpDown1, 0, 5);
    head->setColumnStretch(1, 2);
    head->setColumnStretch(4, 1);
    layout->addLayout(head);

    TreeView1 = new TBOMTreeWidget(PanelClient);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setMinimumHeight(EdtQuantity->sizeHint().height() * 12);
    TreeView1->setMinimumWidth(EdtQuantity->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 60);
    layout->addWidget(TreeView1, 1);

    auto* foot = new QHBoxLayout;
    btnExpandALL = new QPushButton(QStringLiteral("全部展开"), PanelClient);
    btnExpandALL->setObjectName(QStringLiteral("btnExpandALL"));
    btnExpandALL->setAutoDefault(false);
    btnCollapseALL = new QPushButton(QStringLiteral("全部合上"), PanelClient);
    btnCollapseALL->setObjectName(QStringLiteral("btnCollapseALL"));
    btnCollapseALL->setAutoDefault(false);
    chkLinkMemo = new QCheckBox(QStringLiteral("链接到备注"), PanelClient);
    chkLinkMemo->setObjectName(QStringLiteral("chkLinkMemo"));
    foot->addWidget(btnExpandALL);
    foot->addWidget(btnCollapseALL);
    foot->addStretch(1);
    foot->addWidget(chkLinkMemo);
    layout->addLayout(foot);

    // textChanged also follows setText, so the arrow buttons rebuild the tree without a call of
    // their own.
    connect(EdtQuantity, &QLineEdit::textChanged, this, [this] { EdtQuantityChange(); });
    connect(up, &QToolButton::clicked, this, [this] { StepQuantity(1); });
    connect(down, &QToolButton::clicked, this, [this] { StepQuantity(-1); });
    connect(btnMoreGoods, &QToolButton::clicked, this, [this] { btnMoreGoodsClick(); });
    connect(btnExpandALL, &QPushButton::clicked, this, [this] { btnExpandALLClick(); });
    connect(btnCollapseALL, &QPushButton::clicked, this, [this] { btnCollapseALLClick(); });
    connect(chkLinkMemo, &QCheckBox::clicked, this, [this] { chkLinkMemoClick(); });
    // Without the completing selector a typed part number is taken when the edit is left.
    connect(EdtPartNumber, &QLineEdit::editingFinished, this, [this] {
        // Tested when the edit is left, not when connecting, because the selector is created
        // later, in FormShow.
        if (!FrameWzSelector) EdtPartNumberValidData();
    });
    // Lets eventFilter see the keys before the edit does.
    EdtQuantity->installEventFilter(this);

    if (DM) LoadBomCache(*DM, false);
    FormCreate();
}

// The tree widget is a child and is deleted only after this body, so its nodes can still be
// reached here.
TFrmBomSplit::~TFrmBomSplit() { FreeBOMTree(TreeView1); }

void TFrmBomSplit::FormShow() {
    TBaseModalInputForm::FormShow();
    // Loaded only into an empty list; showing the form again would otherwise append the images a
    // second time.
    if (TreeView1->Images.Count() == 0)
        LoadImageList(TreeView1->Images, {QStringLiteral("FolderClose"), QStringLiteral("FolderOpen"), QStringLiteral("jczl")});
    LoadGlyph(btnExpandALL, QStringLiteral("Expand"));
    LoadGlyph(btnCollapseALL, QStringLiteral("CollSpace"));
    // Reads the key that chkLinkMemoClick writes, unchecked if it is absent. setChecked raises no
    // clicked signal, so restoring the state does not write it back.
    chkLinkMemo->setChecked(
        IniReadBool(LayoutFile(), Section(), chkLinkMemo->objectName() + QStringLiteral(".Checked"), false));
    // Created at most once per form, and only if completing part numbers is switched on. Without
    // it the edit is checked when it is left.
    if (bAutoCompletePartNumber && !FrameWzSelector) {
        FrameWzSelector = new TVoucherWzSelector(this);
        // The goods list's own titles for the texts; no prices in a bill of materials.
        const QString section = QStringLiteral("Frmwz");
        // Column of the goods list for each of the first seven titles: the first six match by
        // position, the seventh comes from column 18.
        const int sourceColumn[] = {0, 1, 2, 3, 4, 5, 18};
        for (int i = 0; i < 7; ++i)
            FrameWzSelector->Titles[static_cast<std::size_t>(i)] = ReadLangString(
                section, QStringLiteral("DBGrid1.Columns[%1].Title.Caption").arg(sourceColumn[i]), QString());
        FrameWzSelector->Shown[7] = FrameWzSelector->Shown[8] = false;
        EdtPartNumber->OnPrepareLocate = [](QObject*, QString& fields, QVariant& values, std::vector<quint8>& match,
                                            std::vector<quint8>&) {
            fields = QStringLiteral("PartNumber");
            values = values.toString();
            match[0] = 0;
        };
        // A value set by the selector rebuilds the tree at once; the check of the part number has
        // its own handler below.
        EdtPartNumber->OnSetValue = [this](QObject*) { EdtQuantityChange(); };
        EdtPartNumber->OnValidData = [this](QObject*, bool&) { EdtPartNumberValidData(); };
        FrameWzSelector->Init(EdtPartNumber);
    }
    EdtPartNumber->setFocus();
}

void TFrmBomSplit::EdtQuantityChange() {
    FreeBOMTree(TreeView1);
    double quantity = 1;
    // A text that is no number, such as a lone minus sign, builds the tree for 1 and leaves the
    // edit as typed, so the operator can go on typing.
    if (!ReadQuantity(EdtQuantity->text(), quantity)) quantity = 1;
    BuildBOMTree(TreeView1, EdtPartNumber->text(), kBranchImage, quantity, kSelectedImage, kLeafImage);
}

void TFrmBomSplit::EdtPartNumberValidData() {
    if (EdtPartNumber->text().isEmpty()) return;
    RecWZ goods;
    // An unknown part number, or any number without a data module, clears the edit. The rebuild
    // still runs, so the tree of the previous item does not stay under an empty edit.
    if (!DM || !IsValidPartNumber(*DM, EdtPartNumber->text(), goods)) EdtPartNumber->clear();
    EdtQuantityChange();
}

void TFrmBomSplit::btnMoreGoodsClick() {
    QString chosen = SelectPartNumber(this, false, QString());
    // Drops one closing comma from the answer: "A1," becomes "A1". An empty answer keeps the
    // current item and its tree.
    if (chosen.endsWith(QLatin1Char(','))) chosen.chop(1);
    if (chosen.isEmpty()) return;
    EdtPartNumber->setText(chosen);
    // setText raises no editingFinished, so the rebuild has to be called here.
    EdtQuantityChange();
}

// The iterator also reaches nodes inside folded branches, so every level changes. The root is left
// as it is: if it is open, its direct children remain visible after folding everything.
void TFrmBomSplit::SetAllExpanded(bool AExpanded) {
    QTreeWidgetItem* first = TreeView1->topLevelItem(0);
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it)
        if (*it != first && (*it)->childCount() > 0) (*it)->setExpanded(AExpanded);
}

void TFrmBomSplit::btnExpandALLClick() { SetAllExpanded(true); }

void TFrmBomSplit::btnCollapseALLClick() { SetAllExpanded(false); }

void TFrmBomSplit::chkLinkMemoClick() {
    IniWriteBool(LayoutFile(), Section(), chkLinkMemo->objectName() + QStringLiteral(".Checked"),
                 chkLinkMemo->isChecked());
}

void TFrmBomSplit::StepQuantity(int ADelta) {
    double quantity = 1;
    if (!ReadQuantity(EdtQuantity->text(), quantity)) quantity = 1;
    // The fraction is cut off before the step and the result is at least 1: 2.7 goes up to 3 and
    // down to 1, and 1 stays 1 on the way down. An unreadable text counts as 1, so up gives 2.
    const qint64 position = std::max<qint64>(1, static_cast<qint64>(quantity) + ADelta);
    EdtQuantity->setText(QString::number(position));
}

// The quantity takes the characters of a number only; any other key beeps and is dropped.
bool TFrmBomSplit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == EdtQuantity && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        const QString text = k->text();
        // Backspace, Enter, arrows and shortcuts carry no single printable character and pass.
        // Pasted text therefore does not meet this check, and ReadQuantity has to cope with any
        // content.
        if (text.size() == 1 && text[0].isPrint()) {
            const QChar c = text[0];
            // Signs and E allow exponents such as 1E-3. Each character is judged alone, not the
            // text it leads to.
            const bool allowed = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') ||
                                 c == QLatin1Char('-') || c == QLatin1Char('E') || c == QLatin1Char('e') ||
                                 QString(c) == QLocale().decimalPoint();
            if (!allowed) {
                TBaseVoucherForm::MessageBeep();
                return true;
            }
        }
    }
    return TBaseModalInputForm::eventFilter(watched, event);
}

// The parts in tree order, with repeated part numbers kept as separate entries. With A open over
// A1 and A2, and B folded over B1, the answer is A1, A2, B. The root itself is never a part, so a
// root without children gives an empty list.
std::vector<std::pair<QString, double>> TFrmBomSplit::LineParts() const {
    std::vector<std::pair<QString, double>> parts;
    const QTreeWidgetItem* root = TreeView1->topLevelItem(0);
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it) {
        const QTreeWidgetItem* node = *it;
        if (node == root) continue;
        bool open = true;
        // Climbs to the root and stops at the first folded ancestor. The root's own state does not
        // count, so folding it does not empty the answer.
        for (const QTreeWidgetItem* up = node->parent(); up && up != root && open; up = up->parent())
            open = up->isExpanded();
        // A node under a folded branch is covered by that branch, and an open branch by its
        // children; taking either as well would count the material twice.
        if (!open || (node->childCount() > 0 && node->isExpanded())) continue;
        // The quantity comes from the node's goods as the tree was built, so it belongs to the
        // quantity used in the last rebuild.
        if (const Goods* goods = TreeView1->NodeGoods(node)) parts.emplace_back(goods->PartNumber, goods->Quantity);
    }
    return parts;
}

// Counts the root and the nodes inside folded branches too, so folding does not change the result;
// 0 means no tree.
int TFrmBomSplit::NodeCount() const {
    int nodes = 0;
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it) ++nodes;
    return nodes;
}
