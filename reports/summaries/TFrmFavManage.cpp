/*
 * Edits the stored favourites of one search dialog in a two-column list, with the name in column 0
 * and the fields in column 1. The rows are read from the owner's section of the layout ini file,
 * changed in the list and written back when BitBtn1 is clicked. The list is the working copy, so
 * leaving the dialog another way writes nothing here. Selection changes, deletes and moves lead to
 * ActionsUpdate, and the buttons take their state from the actions.
 */
#include "reports/summaries/TFrmFavManage.h"

#include "foundation/controls/TListView.h"
#include "foundation/forms/InputQueryEx.h"
#include "foundation/forms/TBaseForm.h"
#include "foundation/forms/TImageList.h"
#include "foundation/language/Language.h"
#include "platform/ini/TMemIniFile.h"
#include "platform/ui/MessageBox.h"
#include "reports/summaries/TBaseFLSearchForm.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TFrmFavManage::TFrmFavManage(QWidget* AOwner) : TBaseModalInputForm(AOwner) {
    // An owner that is not a TBaseForm leaves FOwnerSection empty. Loading and saving both use
    // this section, so it is set before the constructor calls LoadFavList.
    if (const auto* owner = qobject_cast<const TBaseForm*>(AOwner)) FOwnerSection = owner->Section();
    setWindowTitle(QStringLiteral("收藏管理"));
    auto* client = new QHBoxLayout(PanelClient);
    client->setContentsMargins(0, 0, 0, 0);
    FavLV = new TListView(PanelClient);
    FavLV->setObjectName(QStringLiteral("FavLV"));
    FavLV->setColumnCount(2);
    FavLV->setHeaderLabels({QStringLiteral("收藏名称"), QStringLiteral("分类汇总表达式")});
    FavLV->setRootIsDecorated(false);
    FavLV->setSelectionBehavior(QAbstractItemView::SelectRows);
    FavLV->setSelectionMode(QAbstractItemView::SingleSelection);
    FavLV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FavLV->setMinimumSize(420, 220);
    FavLV->SetColumnWidth(0, 140);
    FavLV->SetColumnWidth(1, 260);
    client->addWidget(FavLV, 1);

    PanelRight = new QWidget(PanelClient);
    PanelRight->setObjectName(QStringLiteral("PanelRight"));
    auto* right = new QVBoxLayout(PanelRight);
    right->setContentsMargins(0, 0, 0, 0);
    const auto action = [this](const char* AName, const QString& ACaption) {
        auto* a = new QAction(ACaption, this);
        a->setObjectName(QLatin1String(AName));
        return a;
    };
    Action_Edit = action("Action_Edit", QStringLiteral("修改..."));
    Action_Up = action("Action_Up", QStringLiteral("上移"));
    Action_Delete = action("Action_Delete", QStringLiteral("删除"));
    Action_Down = action("Action_Down", QStringLiteral("下移"));
    const auto button = [&](const char* AName, QAction* AAction) {
        auto* b = new QPushButton(AAction->text(), PanelRight);
        b->setObjectName(QLatin1String(AName));
        b->setAutoDefault(false);
        // The click goes through the action, and a disabled action ignores a trigger, so the rule
        // for what is allowed stays in ActionsUpdate.
        connect(b, &QPushButton::clicked, AAction, &QAction::trigger);
        // The button follows its action's caption and state.
        connect(AAction, &QAction::changed, b, [b, AAction] {
            b->setText(AAction->text());
            b->setEnabled(AAction->isEnabled());
        });
        right->addWidget(b);
        return b;
    };
    btnEdit = button("btnEdit", Action_Edit);
    btnMoveUp = button("btnMoveUp", Action_Up);
    btnDel = button("btnDel", Action_Delete);
    btnMoveDown = button("btnMoveDown", Action_Down);
    right->addStretch();
    client->addWidget(PanelRight);

    connect(Action_Edit, &QAction::triggered, this, [this] { Action_EditExecute(); });
    connect(Action_Delete, &QAction::triggered, this, [this] { Action_DeleteExecute(); });
    connect(Action_Up, &QAction::triggered, this, [this] { Action_UpExecute(); });
    connect(Action_Down, &QAction::triggered, this, [this] { Action_DownExecute(); });
    connect(FavLV, &QTreeWidget::itemSelectionChanged, this, [this] { ActionsUpdate(); });
    connect(FavLV, &QTreeWidget::currentItemChanged, this, [this] { ActionsUpdate(); });
    // Qt calls slots in the order they were connected, so a plain accept left in place would close
    // the dialog before the handler below has saved.
    disconnect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        SaveFavList();
        accept();
    });
    for (const auto& [b, glyph] : {std::pair{btnEdit, "Edit"}, std::pair{btnDel, "Delete"}, std::pair{btnMoveUp, "Up"},
                                   std::pair{btnMoveDown, "Down"}})
        LoadGlyph(b, QLatin1String(glyph));
    FormCreate();
    LoadFavList();
    // A new action starts enabled and an empty list reports no selection change, so the starting
    // state is set by hand.
    ActionsUpdate();
}

void TFrmFavManage::LoadFavList() {
    FavLV->clear();
    const TMemIniFile ini(TBaseFLSearchForm::LayoutFile());
    const int n = ini.ReadInteger(FOwnerSection, QStringLiteral("Favs"), 0);
    for (int i = 0; i < n; ++i) {
        const QString value = ini.ReadString(FOwnerSection, QStringLiteral("Fav%1").arg(i), QString());
        // An empty entry is skipped and leaves no blank row. With Favs=3 and Fav1 empty the list
        // gets two rows, which a save writes as Fav0 and Fav1 with Favs=2.
        if (value.isEmpty()) continue;
        const TStoredFavourite f = ReadFavourite(value);
        new QTreeWidgetItem(FavLV, {f.Name, f.Fields});
    }
}

void TFrmFavManage::ActionsUpdate() {
    QTreeWidgetItem* item = FavLV->currentItem();
    // In Qt the current row can be unselected, so both are tested. With 3 rows, row 0 allows Down
    // (1 < 3) but not Up, and row 2 allows Up but not Down (3 < 3 fails).
    const bool selected = item && item->isSelected();
    const int at = selected ? FavLV->indexOfTopLevelItem(item) : -1;
    Action_Edit->setEnabled(selected);
    Action_Delete->setEnabled(selected);
    Action_Up->setEnabled(selected && at > 0);
    Action_Down->setEnabled(selected && at + 1 < FavLV->topLevelItemCount());
}

void TFrmFavManage::Action_EditExecute() {
    QTreeWidgetItem* item = FavLV->currentItem();
    if (!item) return;
    QString name = item->text(0);
    // A false answer leaves the row and FDirty as they were. An empty name is let through, and
    // SaveFavList then stores the fields alone.
    if (!InputQueryEx(GetLangString(QStringLiteral("inputfavname")), item->text(1), name)) return;
    // " - " separates a stored favourite's name from its fields: a name holding it would be
    // read back cut there, with the rest of the name as its fields.
    if (name.contains(QStringLiteral(" - "))) {
        tarvik::ui::MessageBox(this, GetLangString(QStringLiteral("favnamehasseparator")),
                               GetLangString(QStringLiteral("MTInformation")), tarvik::ui::TMsgIcon::Warning);
        return;
    }
    item->setText(0, name);
    FDirty = true;
}

void TFrmFavManage::Action_DeleteExecute() {
    QTreeWidgetItem* item = FavLV->currentItem();
    if (!item) return;
    // Deleting a QTreeWidgetItem also takes it out of its tree. ActionsUpdate comes after it so
    // that Down is judged by the new row count.
    delete item;
    FDirty = true;
    ActionsUpdate();
}

void TFrmFavManage::Exchange(int AFrom, int ATo) {
    QTreeWidgetItem* from = FavLV->topLevelItem(AFrom);
    QTreeWidgetItem* to = FavLV->topLevelItem(ATo);
    if (!from || !to) return;
    // The two rows swap their texts and keep their places. The selection then moves to the target
    // row, so repeated clicks carry the same favourite on.
    for (int c = 0; c < 2; ++c) {
        const QString t = from->text(c);
        from->setText(c, to->text(c));
        to->setText(c, t);
    }
    FavLV->setCurrentItem(to);
    to->setSelected(true);
    FDirty = true;
    ActionsUpdate();
}

void TFrmFavManage::Action_UpExecute() {
    const int at = FavLV->indexOfTopLevelItem(FavLV->currentItem());
    if (at > 0) Exchange(at, at - 1);
}

void TFrmFavManage::Action_DownExecute() {
    const int at = FavLV->indexOfTopLevelItem(FavLV->currentItem());
    if (at >= 0 && at + 1 < FavLV->topLevelItemCount()) Exchange(at, at + 1);
}

void TFrmFavManage::SaveFavList() {
    TMemIniFile ini(TBaseFLSearchForm::LayoutFile());
    const int n = FavLV->topLevelItemCount();
    // Entries past n from a longer earlier list are not removed here; LoadFavList stops at Favs
    // and does not read them. FDirty is neither asked nor cleared.
    ini.WriteInteger(FOwnerSection, QStringLiteral("Favs"), n);
    for (int i = 0; i < n; ++i) {
        const QTreeWidgetItem* item = FavLV->topLevelItem(i);
        const QString name = item->text(0);
        const QString fields = item->text(1);
        ini.WriteString(FOwnerSection, QStringLiteral("Fav%1").arg(i), name.isEmpty() ? fields : name + " - " + fields);
    }
    ini.UpdateFile();
}
