/*
 * Lets the operator tick group and sum fields, and stores combinations of them for reuse as
 * history entries and favourites. A combination is saved as its captions joined by "+", and
 * choosing a menu entry cuts that text up again and ticks the items with those captions. FormShow
 * loads both menus from the dialog's section of the ini file; after that, new entries go to the
 * menu and the file together, so the menus can serve for the duplicate checks. Each kind of entry
 * has a counter key and numbered value keys, the counter being the next number to use.
 */
#include "reports/summaries/TBaseFLSearchForm.h"

#include "foundation/forms/LangControls.h"
#include "foundation/forms/TImageList.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/ini/TMemIniFile.h"
#include "platform/ui/MessageBox.h"
#include "reports/summaries/TFrmFavManage.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Object names, not captions, identify the two command items in FavMenuItemClick, because the
// captions come from the language texts.
const QString kAddToFav = QStringLiteral("MenuItemAddToFav");
const QString kEditFav = QStringLiteral("MenuItemEditFav");
const QString kDivider = QStringLiteral("devider");
const QString kFavSeparator = QStringLiteral(" - ");

// The trailing stretch keeps the label at the left and pushes whatever is added later, such as the
// speed buttons, to the right edge.
QWidget* TitlePanel(QWidget* AParent, const char* AName, QLabel*& ALabel, const char* ALabelName,
                    const QString& ACaption) {
    auto* panel = new QWidget(AParent);
    panel->setObjectName(QLatin1String(AName));
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    ALabel = new QLabel(ACaption, panel);
    ALabel->setObjectName(QLatin1String(ALabelName));
    layout->addWidget(ALabel);
    layout->addStretch();
    return panel;
}

// AParent must already have a layout, as TitlePanel's result does; the button is appended to it.
QToolButton* SpeedButton(QWidget* AParent, const char* AName, const QString& AText) {
    auto* b = new QToolButton(AParent);
    b->setObjectName(QLatin1String(AName));
    b->setText(AText);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    AParent->layout()->addWidget(b);
    return b;
}

}  // namespace

// "Stock - GoodsName+Amount" gives the name Stock and the fields GoodsName+Amount.
// "GoodsName+Amount" has no separator and serves as both, which is the form FavMenuItemClick
// stores.
TStoredFavourite ReadFavourite(const QString& AValue) {
    QStringList parts = AValue.split(kFavSeparator);
    if (!parts.isEmpty() && parts.last().isEmpty()) parts.removeLast();
    if (parts.size() >= 2) return {parts[0], parts[1]};
    return {AValue, AValue};
}

TBaseFLSearchForm::TBaseFLSearchForm(QWidget* parent) : TBaseModalInputForm(parent) {
    setWindowTitle(QStringLiteral("分类查询"));
    auto* client = new QHBoxLayout(PanelClient);
    client->setContentsMargins(0, 0, 0, 0);

    auto* left = new QVBoxLayout;
    PanelLeftTitle = TitlePanel(PanelClient, "PanelLeftTitle", Label4, "Label4", QStringLiteral("分类字段"));
    sbtnHis = SpeedButton(PanelLeftTitle, "sbtnHis", QStringLiteral("历史"));
    sbtnFav = SpeedButton(PanelLeftTitle, "sbtnFav", QStringLiteral("收藏"));
    left->addWidget(PanelLeftTitle);
    chklstGroupFields = new QListWidget(PanelClient);
    chklstGroupFields->setObjectName(QStringLiteral("chklstGroupFields"));
    // Two columns: the items run down the first column and wrap into the second.
    chklstGroupFields->setFlow(QListView::TopToBottom);
    chklstGroupFields->setWrapping(true);
    chklstGroupFields->setResizeMode(QListView::Adjust);
    chklstGroupFields->setUniformItemSizes(true);
    left->addWidget(chklstGroupFields, 1);
    client->addLayout(left, 2);

    Panel1 = new QWidget(PanelClient);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* right = new QVBoxLayout(Panel1);
    right->setContentsMargins(0, 0, 0, 0);
    PanelRightTitle = TitlePanel(Panel1, "PanelRightTitle", Label5, "Label5", QStringLiteral("汇总(求和)字段"));
    right->addWidget(PanelRightTitle);
    chklstSumFields = new QListWidget(Panel1);
    chklstSumFields->setObjectName(QStringLiteral("chklstSumFields"));
    right->addWidget(chklstSumFields, 1);
    client->addWidget(Panel1, 1);

    PopupMenuHis = new QMenu(this);
    PopupMenuHis->setObjectName(QStringLiteral("PopupMenuHis"));
    PopupMenuFav = new QMenu(this);
    PopupMenuFav->setObjectName(QStringLiteral("PopupMenuFav"));
    connect(sbtnHis, &QToolButton::clicked, this, [this] { sbtnHisClick(); });
    connect(sbtnFav, &QToolButton::clicked, this, [this] { sbtnFavClick(); });
    // Connecting to the menu rather than to its items covers entries added later, so the menus can
    // be cleared and refilled without reconnecting.
    connect(PopupMenuHis, &QMenu::triggered, this, [this](QAction* a) { HistoryMenuItemClick(a); });
    connect(PopupMenuFav, &QMenu::triggered, this, [this](QAction* a) { FavMenuItemClick(a); });
    // OK must not close the dialog by itself, as the ticks are checked first. The lambda calls the
    // virtual BitBtn1Click, so a member dialog's override runs and decides about closing.
    disconnect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

// WriteSummaryPresets writes its column widths to the same file, so section and key names must not
// collide with those used there.
QString TBaseFLSearchForm::LayoutFile() { return GetExePath() + QStringLiteral("ColWidth.ini"); }

void TBaseFLSearchForm::FillList(QListWidget* AList, const QString& AKey) {
    AList->clear();
    for (const QString& caption : FromCommaText(GetLangString(AKey))) {
        auto* item = new QListWidgetItem(caption, AList);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        // Qt draws a check box only for an item that has a check state, so the user-checkable flag
        // alone would not show one.
        item->setCheckState(Qt::Unchecked);
    }
    // Room for every item without scrolling: the group list in two columns of half the items,
    // each cell as wide as the widest caption with its check box.
    const int columns = AList == chklstGroupFields ? 2 : 1;
    // Rounds up so that an odd item gets a row: 7 items in two columns give (7 + 1) / 2 = 4 rows,
    // and in one column 7.
    const int rows = (AList->count() + columns - 1) / columns;
    const QFontMetrics fm(AList->font());
    int text = 0;
    for (int i = 0; i < AList->count(); ++i) text = std::max(text, fm.horizontalAdvance(AList->item(i)->text()));
    const int indicator = AList->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, AList);
    const QSize cell(text + indicator + 16, std::max(fm.height(), indicator) + 4);
    // The fixed grid makes both columns equally wide. A horizontal scroll bar would take height
    // from the rows and change where the items wrap.
    if (columns > 1) {
        AList->setGridSize(cell);
        AList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    const int frame = 2 * AList->frameWidth() + 6;
    // With 7 group items, cells of 100 by 20 and a frame width of 1, frame is 8 and the minimum is
    // 208 by 88. FormShow's resize picks this up through the layout's minimum size.
    AList->setMinimumSize(columns * cell.width() + frame, rows * cell.height() + frame);
}

void TBaseFLSearchForm::FormShow() {
    // The glyphs first: the title panel's height is part of what the layout restores.
    LoadGlyph(sbtnHis, QStringLiteral("his"));
    LoadGlyph(sbtnFav, QStringLiteral("fav"));
    TBaseModalInputForm::FormShow();
    // The check lists settle their item sizes once polished: the dialog grows to what its
    // layout then needs.
    QTimer::singleShot(0, this, [this] { resize(size().expandedTo(minimumSizeHint())); });
    LoadFavMenu();
    LoadHistoryMenu();
}

// QMenu::popup takes screen coordinates, here the button's lower left corner, and returns at once;
// the choice arrives later through the menu's triggered signal.
void TBaseFLSearchForm::PopUp(QMenu* AMenu, QToolButton* AButton) {
    AMenu->popup(AButton->mapToGlobal(QPoint(0, AButton->height())));
}

void TBaseFLSearchForm::sbtnHisClick() { PopUp(PopupMenuHis, sbtnHis); }
void TBaseFLSearchForm::sbtnFavClick() { PopUp(PopupMenuFav, sbtnFav); }

// The positions index a member's Groups and Sums, so the captions in the language list must stand
// in the same order as those vectors.
QList<int> TBaseFLSearchForm::Ticked(const QListWidget* AList) {
    QList<int> ticked;
    for (int i = 0; i < AList->count(); ++i)
        if (AList->item(i)->checkState() == Qt::Checked) ticked << i;
    return ticked;
}

// List order, not click order, decides the text, so equal ticks give equal strings and the
// duplicate checks can compare them directly.
QString TBaseFLSearchForm::FieldList() const {
    QStringList captions;
    for (const QListWidget* list : {chklstGroupFields, chklstSumFields})
        for (const int i : Ticked(list)) captions << list->item(i)->text();
    return captions.join(QLatin1Char('+'));
}

bool TBaseFLSearchForm::CheckTicked(const QListWidget* AList, const QString& AMessageKey) {
    if (!Ticked(AList).isEmpty()) return true;
    tarvik::ui::MessageBox(this, GetLangString(AMessageKey), GetLangString(QStringLiteral("MTInformation")),
                           tarvik::ui::TMsgIcon::Warning);
    return false;
}

// True means the ticks are valid, whether or not the combination was new to the history. It does
// not close the dialog; that is left to the caller or override.
bool TBaseFLSearchForm::BitBtn1Click() {
    if (!CheckTicked(chklstGroupFields, QStringLiteral("plsselgroupfields")) ||
        !CheckTicked(chklstSumFields, QStringLiteral("plsselsumfields"))) {
        // setResult only records the code and does not hide the dialog, so the operator can go on
        // ticking.
        setResult(QDialog::Rejected);
        return false;
    }
    const QString list = FieldList();
    for (const QAction* a : PopupMenuHis->actions())
        if (a->text().compare(list, Qt::CaseInsensitive) == 0) return true;
    TMemIniFile ini(LayoutFile());
    // With Hiss at 3, slots 0 to 2 are taken: the new entry becomes His3 and Hiss goes to 4.
    const int n = ini.ReadInteger(Section(), QStringLiteral("Hiss"), 0);
    auto* item = PopupMenuHis->addAction(list);
    item->setObjectName(QStringLiteral("MenuItemFav%1").arg(n));
    ini.WriteInteger(Section(), QStringLiteral("Hiss"), n + 1);
    ini.WriteString(Section(), QStringLiteral("His%1").arg(n), list);
    ini.UpdateFile();
    return true;
}

void TBaseFLSearchForm::LoadHistoryMenu() {
    PopupMenuHis->clear();
    const TMemIniFile ini(LayoutFile());
    const int n = ini.ReadInteger(Section(), QStringLiteral("Hiss"), 0);
    for (int i = 0; i < n; ++i) {
        const QString entry = ini.ReadString(Section(), QStringLiteral("His%1").arg(i), QString());
        // An empty or absent slot is skipped without renumbering, so the number in an item's
        // object name still matches its key.
        if (entry.isEmpty()) continue;
        QAction* item = PopupMenuHis->addAction(entry);
        item->setObjectName(QStringLiteral("MenuItemFav%1").arg(i));
    }
}

void TBaseFLSearchForm::UntickAll() {
    for (QListWidget* list : {chklstGroupFields, chklstSumFields})
        for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(Qt::Unchecked);
}

// Clears the old ticks first, so the result is the stored combination and not a mix. The added "+"
// closes the last part: "A+B" becomes "A+B+", which yields A, then B, and leaves nothing. Captions
// must therefore not contain "+" themselves.
void TBaseFLSearchForm::TickParts(const QString& AList) {
    UntickAll();
    QString s = AList + QLatin1Char('+');
    for (qsizetype at = s.indexOf(QLatin1Char('+')); at >= 0; at = s.indexOf(QLatin1Char('+'))) {
        CheckFieldByCaption(s.left(at));
        s.remove(0, at + 1);
    }
}

void TBaseFLSearchForm::HistoryMenuItemClick(QAction* Sender) { TickParts(Sender->text()); }

// A caption found in neither list is passed over silently, so an entry stored under captions that
// have since changed ticks only the parts that still match.
void TBaseFLSearchForm::CheckFieldByCaption(const QString& ACaption) {
    for (QListWidget* list : {chklstGroupFields, chklstSumFields})
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().compare(ACaption, Qt::CaseInsensitive) == 0)
                list->item(i)->setCheckState(Qt::Checked);
}

// The status tip carries the field list that FavMenuItemClick ticks, while the visible text is
// only the name. The command items pass an empty hint.
QAction* TBaseFLSearchForm::AddFavItem(const QString& AName, const QString& ACaption, const QString& AHint) {
    QAction* item = PopupMenuFav->addAction(ACaption);
    item->setObjectName(AName);
    item->setStatusTip(AHint);
    return item;
}

// Clearing removes the two command items as well, so they are added again ahead of the stored
// favourites.
void TBaseFLSearchForm::LoadFavMenu() {
    PopupMenuFav->clear();
    AddFavItem(kAddToFav, GetLangString(QStringLiteral("addtofav")), {});
    AddFavItem(kEditFav, GetLangString(QStringLiteral("editfav")), {});
    const TMemIniFile ini(LayoutFile());
    const int n = ini.ReadInteger(Section(), QStringLiteral("Favs"), 0);
    if (n > 0) PopupMenuFav->addSeparator()->setObjectName(kDivider);
    for (int i = 0; i < n; ++i) {
        const QString value = ini.ReadString(Section(), QStringLiteral("Fav%1").arg(i), QString());
        if (value.isEmpty()) continue;
        const TStoredFavourite f = ReadFavourite(value);
        AddFavItem(QStringLiteral("MenuItemFav%1").arg(i), f.Name, f.Fields);
    }
}

void TBaseFLSearchForm::FavMenuItemClick(QAction* Sender) {
    const QString name = Sender->objectName();
    if (name == kAddToFav) {
        if (!CheckTicked(chklstGroupFields, QStringLiteral("plsselgroupfields")) ||
            !CheckTicked(chklstSumFields, QStringLiteral("plsselsumfields")))
            return;
        const QString list = FieldList();
        bool divider = false;
        // Looks for the divider and for a duplicate in one pass. Name and field list are both
        // compared, so a favourite that was given a name of its own is still recognised by its
        // fields.
        for (const QAction* a : PopupMenuFav->actions()) {
            if (a->isSeparator()) {
                divider = true;
                continue;
            }
            if (a->text().compare(list, Qt::CaseInsensitive) == 0 ||
                a->statusTip().compare(list, Qt::CaseInsensitive) == 0)
                return;
        }
        // LoadFavMenu adds no divider while Favs is 0, so the first favourite has to bring it.
        if (!divider) PopupMenuFav->addSeparator()->setObjectName(kDivider);
        TMemIniFile ini(LayoutFile());
        const int n = ini.ReadInteger(Section(), QStringLiteral("Favs"), 0);
        // The list doubles as the name here, matching what ReadFavourite returns for the stored
        // value on the next load.
        AddFavItem(QStringLiteral("MenuItemFav%1").arg(n), list, list);
        ini.WriteInteger(Section(), QStringLiteral("Favs"), n + 1);
        ini.WriteString(Section(), QStringLiteral("Fav%1").arg(n), list);
        ini.UpdateFile();
        return;
    }
    if (name == kEditFav) {
        const auto manager = std::make_unique<TFrmFavManage>(this);
        // Reloading clears the menu, which deletes the items it owns, Sender among them. Sender
        // must not be used after this point; name is a copy.
        if (manager->exec() == QDialog::Accepted && manager->Dirty()) LoadFavMenu();
        return;
    }
    // Without this guard an item with no field list would reach TickParts and merely wipe the
    // current ticks.
    if (Sender->isSeparator() || Sender->statusTip().isEmpty()) return;
    TickParts(Sender->statusTip());
}
