/*
 * Lists goods (table wz) beside a category tree and handles their filtering, editing, import and
 * deletion. The grid runs either on the data module's shared goods set or on a set of its own, as
 * UsesCache decides; in the second case UpdateCacheRow copies saved rows into the shared set. A
 * save runs the dialog's steps and the row statement in one transaction, posts the row after the
 * commit, then renews the caches and runs the remaining steps. A deletion first looks for uses of
 * the item, then removes its dependent rows together with it. Values that the user's rights hide
 * are masked on display, and texts masked in encrypted items are also kept out of the keyword
 * search.
 */
#include "masterdata/TFrmwz.h"

#include "datamodule/DM.h"
#include "datamodule/DMErrors.h"
#include "datamodule/DMCategory.h"
#include "datamodule/DMValidators.h"
#include "datamodule/IsAdministrator.h"
#include "foundation/common/LangFormat.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/common/SqlText.h"
#include "foundation/common/SqlValue.h"
#include "foundation/common/WriteLog.h"
#include "foundation/controls/NamedAction.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/forms/CheckRight.h"
#include "foundation/forms/LangColumnTitles.h"
#include "foundation/language/Language.h"
#include "foundation/lists/CategoryTree.h"
#include "masterdata/CodeNumbering.h"
#include "masterdata/PartnerStore.h"
#include "masterdata/TFrameDepartmentFilter.h"
#include "masterdata/TFramePartnerFilter.h"
#include "masterdata/TFrmImportImages.h"
#include "masterdata/TFrmWzInput.h"
#include "platform/data/Field.h"
#include "platform/mysql/MyConnection.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QLabel>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

using tarvik::data::TDataSetState;
using tarvik::ui::MessageBox;
using tarvik::ui::TMsgCaption;
using tarvik::ui::TMsgIcon;

namespace tfrmwz {

const QString kSection = QStringLiteral("FrmWzInput");

// The refusal to delete goods in use, naming the kind of record that uses them.
// After a committed rename the unit lists and the bills of materials are read again: the
// number moved in both tables, as an item's own key and as a component of other bills. A
// read that fails drops the cache, so that its next use reads the tables.
void ReloadNumberCaches(TDM& ADM) {
    // Each cache is reloaded only if it is already in use, and each has its own try block, so a
    // failure with the units does not keep the bills from being read.
    if (ADM.UomTransCache) {
        try {
            LoadUomTrans(ADM, true);
        } catch (const std::exception& e) {
            WriteLog(QString::fromUtf8(e.what()));
            ADM.UomTransCache.reset();
        }
    }
    if (ADM.BomCache) {
        try {
            LoadBomCache(ADM, true);
        } catch (const std::exception& e) {
            WriteLog(QString::fromUtf8(e.what()));
            ADM.BomCache.reset();
        }
    }
}

// After a committed delete nothing cached under the number stays for a later item of it.
void ForgetNumber(TDM& ADM, const QString& APartNumber) {
    // WzCache is keyed by the upper-case number, while the other two take the number as it stands.
    // They may not exist, hence the tests.
    ADM.WzCache.Remove(APartNumber.toUpper());
    if (ADM.UomTransCache) ADM.UomTransCache->Remove(APartNumber);
    if (ADM.BomCache) ADM.BomCache->Remove(APartNumber);
}

// AKind is itself a language key, such as bomcomponent; it is translated before it is placed in
// the message.
QString InUseText(const QString& AKind) {
    return FormatLangText(GetLangString(QStringLiteral("DeleteTigerError")), {GetLangString(AKind)});
}

// The fields a new item copies from the current row.
const QStringList& CopiedFields() {
    // PartNumber is absent because a copy needs a number of its own. I_CATG_ID and step are
    // copied, but Action_NewExecute overwrites them with the chosen category and 0.
    static const QStringList fields{"Name",        "Specification", "description1", "description2", "description3",
                                    "Unit",        "UnitPrice",     "FCPrice",      "TaxRate",      "SellingPrice",
                                    "RoyaltyType", "RoyaltyBase",   "ProfitRate",   "ScrapRate",    "SOQuotaLimit",
                                    "UpperLimit",  "LowerLimit",    "ProdDept",     "ProcessingPrice", "PickMode",
                                    "step",        "SupplierNO",    "I_CATG_ID",    "Memo",         "PYCode"};
    return fields;
}

} // namespace tfrmwz

TFrmwz::TFrmwz(QWidget* parent)
    : TCategoryListForm({QStringLiteral("新同级类别"), QStringLiteral("新下级类别"), QStringLiteral("删除类别"),
                         QStringLiteral("删除此类别下的所有物品")},
                        parent) {
    setObjectName(QStringLiteral("Frmwz"));
    setWindowTitle(QStringLiteral("物品信息"));

    PanelTop = new QWidget(PanelClient);
    PanelTop->setObjectName(QStringLiteral("PanelTop"));
    auto* top = new QHBoxLayout(PanelTop);
    top->setContentsMargins(0, 0, 0, 0);
    lbStep = new QLabel(QStringLiteral("类型"), PanelTop);
    lbStep->setObjectName(QStringLiteral("lbStep"));
    cboFilterStep = new QComboBox(PanelTop);
    cboFilterStep->setObjectName(QStringLiteral("cboFilterStep"));
    // The blank entry at index 0 means no filter. The entries after it must keep their order,
    // because WayFilterRecord compares the index itself with the stored step: tool is 2 and
    // rawmaterial is 5.
    cboFilterStep->addItem(QString());
    for (const char* key : {"step", "tool", "finishedgood", "semipart", "rawmaterial"})
        cboFilterStep->addItem(ReadLangString(tfrmwz::kSection, QLatin1String(key), GetLangString(QLatin1String(key))));
    top->addWidget(lbStep);
    top->addWidget(cboFilterStep);
    FrameSupplierFilter1 = new TFrameSupplierFilter(this, PanelTop);
    FrameSupplierFilter1->setObjectName(QStringLiteral("FrameSupplierFilter1"));
    FrameDeptFilter1 = new TFrameDeptFilter(this, PanelTop);
    FrameDeptFilter1->setObjectName(QStringLiteral("FrameDeptFilter1"));
    top->addWidget(FrameSupplierFilter1);
    top->addWidget(FrameDeptFilter1);
    top->addStretch();
    // Puts the filter bar above everything else in the panel; the cast requires PanelClient to
    // have a QVBoxLayout.
    static_cast<QVBoxLayout*>(PanelClient->layout())->insertWidget(0, PanelTop);
    // Connected after the entries are added, because the first addItem changes the index and would
    // already run the filter.
    connect(cboFilterStep, &QComboBox::currentIndexChanged, this, [this] { DoFilter(); });

    // The current goods row is dragged onto a category to move it there.
    if (CurrentUser.GoodsInfo != 0) {
        // Rows can be dragged out, but the grid itself accepts no drop. Without the goods right
        // dragging is not enabled here.
        DBGrid1->setDragEnabled(true);
        DBGrid1->setDragDropMode(QAbstractItemView::DragOnly);
    }

    if (UsesCache() && DM) {
        DM->LoadWz(false);
        SetDataSource(&DM->WzCDataSet);
    }

    // The bulk picture import, for operators who may write goods.
    btnImportImages = new QPushButton(QStringLiteral("导入图片"), EditBtnsPanel);
    btnImportImages->setObjectName(QStringLiteral("btnImportImages"));
    btnImportImages->setFocusPolicy(Qt::NoFocus);
    // A fixed place in the button row; the cast requires a QHBoxLayout, and the index has to be
    // looked at again when buttons before it change.
    static_cast<QHBoxLayout*>(EditBtnsPanel->layout())->insertWidget(4, btnImportImages);
    btnImportImages->setVisible(CurrentUser.GoodsInfo != 0);
    connect(btnImportImages, &QPushButton::clicked, this, [this] {
        TFrmImportImages dialog(this);
        // Lets the dialog refresh this list. The optional hook below receives the dialog before it
        // runs, so it can still adjust it.
        dialog.OnSearchAgain = [this] { DoSearch(); };
        if (OnImportImagesDialog) OnImportImagesDialog(dialog);
        dialog.exec();
    });
    SetGridReadOnly(CurrentUser.GoodsInfo == 0);
}

// One setting decides for the whole form: whether the grid shares the data module's goods set,
// whether a search reloads that set, and how a locked item is treated on editing.
bool TFrmwz::UsesCache() const { return bAutoCompletePartNumber; }

QString TFrmwz::GetBaseSQLStr() {
    // The field list is loaded on first need and then reused. Without a data module every column
    // is selected.
    if (DM && DM->FWzFields.isEmpty()) DM->LoadWzField();
    // cropname and DepartmentName are selected as empty columns; FormatStringText supplies their
    // text from SupplierNO and ProdDept.
    return QStringLiteral("select ") + (DM ? DM->FWzFields : QStringLiteral("*")) +
           QStringLiteral(",\"\" cropname ,\"\" DepartmentName from wz");
}

std::vector<TListColumn> TFrmwz::ListColumns() const {
    static const QStringList fields{"PartNumber",   "Name",         "Specification", "description1", "description2",
                                    "description3", "Unit",         "UnitPrice",     "SellingPrice", "ProfitRate",
                                    "TaxRate",      "FCPrice",      "ProcessingPrice", "PickMode",   "step",
                                    "cropname",     "DepartmentName", "UpperLimit",  "LowerLimit",   "ShelfLife",
                                    "BOMCostPrice", "BOMProcessPrice", "ProducingArea", "Memo"};
    // Titles are matched by position: titles[i] belongs to fields[i]. Inserting or moving a field
    // here needs the same change in the wzcolumns texts, or later columns get the wrong heading.
    const QStringList titles = LangColumnTitles(QStringLiteral("wzcolumns"), int(fields.size()));
    std::vector<TListColumn> columns;
    for (int i = 0; i < fields.size(); ++i) columns.push_back({fields[i], titles[i], 0});
    return columns;
}

void TFrmwz::DoSearch() {
    if (UsesCache() && DM) {
        // Reloading builds the set's fields anew: the keyword filter, which holds the old
        // ones, is off until the search applies it again.
        DM->WzCDataSet.SetFiltered(false);
        // Only the shared set is read here; when the form has its own set, the base search does
        // all the work.
        DM->LoadWz(true);
    }
    TCategoryListForm::DoSearch();
}

// --- display --------------------------------------------------------------------------------

void TFrmwz::HookFieldEvents(TDataSet& ADataSet) {
    TBaseDataFLInputForm::HookFieldEvents(ADataSet);
    if (TField* f = ADataSet.FindField(QStringLiteral("PickMode"))) {
        f->OnGetText = [](TField& s, QString& t, bool) {
            static const char* keys[] = {"hrhc", "xjxc", "hjxc", "tpck"};
            // 0 to 3 pick hrhc, xjxc, hjxc and tpck. Null and numbers outside that range show
            // nothing, and the same test keeps the array index in bounds.
            const qint64 v = s.AsInteger();
            t = s.IsNull() || v < 0 || v > 3 ? QString() : GetLangString(QLatin1String(keys[v]));
        };
    }
}

// Decides by column alone, without regard to the row or to case. With only HideSellingPrice set,
// sellingprice, royaltyrate and profitrate are masked while unitprice stays readable; with only
// HidePrice set, the purchase and bill costs and profitrate are masked.
bool TFrmwz::MaskedByRight(const QString& AFieldName) {
    const QString n = AFieldName.toLower();
    const bool hidePrice = CurrentUser.HidePrice != 0, hideSelling = CurrentUser.HideSellingPrice != 0;
    return (hidePrice && (n == "unitprice" || n == "bomcostprice" || n == "bomprocessprice" || n == "fcprice")) ||
           (hideSelling && (n == "sellingprice" || n == "royaltyrate")) ||
           ((hidePrice || hideSelling) && n == "profitrate");
}

// Tells which columns may be masked for this user; both settings must be on. Whether a given row
// is masked depends on its encrypt field, which the caller has to test.
bool TFrmwz::MaskedWhenEncrypted(const QString& AFieldName) {
    static const QStringList texts{"name", "specification", "description1", "description2", "description3",
                                   "producingarea"};
    return CurrentUser.HideEncryptGoods && CurrentUser.GoodsInfoRead && texts.contains(AFieldName.toLower());
}

void TFrmwz::FormatFloatText(TField& Sender, QString& Text, bool DisplayText) {
    // Tested before the base formats anything, so the real figure never reaches Text, whatever
    // DisplayText says.
    if (MaskedByRight(Sender.FieldName())) {
        Text = MaskText;
        return;
    }
    TBaseDataFLInputForm::FormatFloatText(Sender, Text, DisplayText);
}

void TFrmwz::FormatStringText(TField& Sender, QString& Text, bool DisplayText) {
    const QString n = Sender.FieldName().toLower();
    TDataSet& ds = Sender.DataSet();
    // The row's encrypt value is read only for columns that can be masked; such an item shows
    // asterisks and goes no further.
    if (MaskedWhenEncrypted(n)) {
        const TField* enc = ds.FindField(QStringLiteral("encrypt"));
        if (enc && enc->AsInteger() != 0) {
            Text = QStringLiteral("***");
            return;
        }
    }
    // The column itself is always empty, so the supplier's name is looked up from SupplierNO for
    // each display. An item without a supplier shows an empty text.
    if (n == "cropname" && DM) {
        const TField* s = ds.FindField(QStringLiteral("SupplierNO"));
        Text = s && !s->AsString().isEmpty() ? GetSupplier(*DM, s->AsString()).CropName : QString();
        return;
    }
    // Resolved the same way from ProdDept. Without a data module both columns fall through to the
    // base formatting.
    if (n == "departmentname" && DM) {
        const TField* d = ds.FindField(QStringLiteral("ProdDept"));
        Text = d && !d->AsString().isEmpty() ? GetDept(*DM, d->AsString()).DepartmentName : QString();
        return;
    }
    TBaseDataFLInputForm::FormatStringText(Sender, Text, DisplayText);
}

// --- filters --------------------------------------------------------------------------------

// The keyword looks in what the operator sees: in an encrypted item whose texts show "***" it
// does not find them (nor their pinyin initials).
void TFrmwz::DoFilter() {
    std::vector<TField*> fields;
    TDataSet* ds = DataSource1();
    const bool masks = CurrentUser.HideEncryptGoods && CurrentUser.GoodsInfoRead;
    // Fields are gathered only when there is something to hide and a keyword is in use. Hidden and
    // masked columns are left out, so for encrypted items only columns the operator can read take
    // part.
    if (ds && ds->Active() && IsKeyWordActive() && masks)
        for (int i = 0; i < DBGrid1->ColumnCount(); ++i) {
            TDBGridColumn* column = DBGrid1->Columns(i);
            if (!column->Visible() || MaskedByRight(column->FieldName()) || MaskedWhenEncrypted(column->FieldName()))
                continue;
            if (TField* f = ds->FindField(column->FieldName())) fields.push_back(f);
        }
    // Set on every run, also with empty lists, so that fields and words of an earlier search do
    // not linger.
    FEncryptedKeyWord.SetFields(std::move(fields));
    FEncryptedKeyWord.SetWords(masks ? KeyWordWords(KeyWord()) : QStringList());
    // Must come last: the base filter calls FilterRecord, which already relies on the keyword
    // fields and words set above.
    TCategoryListForm::DoFilter();
}

void TFrmwz::FilterRecord(TDataSet& DataSet, bool& Accept) {
    // The base filters decide first, and this check can only refuse further rows. A word found
    // just in the Name of an encrypted item passes the base but is refused below, because Name is
    // not among the gathered fields.
    TCategoryListForm::FilterRecord(DataSet, Accept);
    if (!Accept || !FEncryptedKeyWord.Active()) return;
    const TField* enc = DataSet.FindField(QStringLiteral("encrypt"));
    if (enc && enc->AsInteger() != 0) Accept = FEncryptedKeyWord.Accept();
}

// Index 0 is the blank entry and -1 is no entry, so neither filters.
bool TFrmwz::IsWayFilterActive() { return cboFilterStep->currentIndex() > 0; }

bool TFrmwz::IsSupplierFilterActive() {
    // A hidden supplier filter does not count, even if a key is still in its box; otherwise rows
    // would vanish with no visible cause.
    return FrameSupplierFilter1->isVisible() && !FrameSupplierFilter1->edtGfdw->KeyText().isEmpty();
}

void TFrmwz::SupplierFilterRecord(TDataSet& DataSet, bool& Accept) {
    // The supplier number must match exactly, case included; a set without the field accepts no
    // row.
    const TField* f = DataSet.FindField(QStringLiteral("SupplierNO"));
    Accept = f && f->AsString() == FrameSupplierFilter1->edtGfdw->KeyText();
}

// Goes by the key alone and, unlike the supplier filter, does not look at whether the frame is
// visible.
bool TFrmwz::IsDeptFilterActive() { return !FrameDeptFilter1->cboDept->KeyText().isEmpty(); }

void TFrmwz::DeptFilterRecord(TDataSet& DataSet, bool& Accept) {
    const TField* f = DataSet.FindField(QStringLiteral("ProdDept"));
    Accept = f && f->AsString() == FrameDeptFilter1->cboDept->KeyText();
}

void TFrmwz::WayFilterRecord(TDataSet& DataSet, bool& Accept) {
    const TField* f = DataSet.FindField(QStringLiteral("step"));
    // Choosing tool, at index 2, keeps the rows whose step is 2. Items with step 0, as new ones
    // start, match none of the named entries.
    Accept = f && f->AsInteger() == cboFilterStep->currentIndex();
}

// --- goods ----------------------------------------------------------------------------------

bool TFrmwz::SelectedIsRoot() const {
    // The current item is tested first, because in an empty tree both sides are null and would
    // compare equal.
    return TreeView1->currentItem() && TreeView1->currentItem() == TreeView1->topLevelItem(0);
}

void TFrmwz::ShowError(const QString& AText) { MessageBox(this, AText, TMsgCaption::Error, TMsgIcon::Error); }

bool TFrmwz::Action_NewExecute() {
    if (!TBaseDataFLInputForm::Action_NewExecute()) return false;
    if (!CheckRight(CurrentUser.GoodsInfo != 0)) return false;
    // A new item takes the selected node's category, so the root or no selection is refused before
    // anything is appended.
    if (!TreeView1->currentItem() || SelectedIsRoot()) {
        MessageBox(this, GetLangString(QStringLiteral("PlsSelectClassBeforAddGoods")), TMsgCaption::Information,
                   TMsgIcon::Information);
        return false;
    }
    TDataSet& ds = *DataSource1();
    for (;;) {
        QVariantMap copy;
        QString copiedPart;
        // The copy is taken before Append, which makes the new row current, and before Last below,
        // which may move to another row. The copied item is therefore the one the operator stood
        // on.
        if (AutoCopyItem && !ds.IsEmpty()) {
            for (const QString& f : tfrmwz::CopiedFields())
                if (const TField* field = ds.FindField(f)) copy.insert(f, field->Value());
            copiedPart = ds.FieldByName("PartNumber").AsString();
        }
        QString seed;
        if (AutoPartNumberMode == 1 || AutoPartNumberMode == 2) {
            // With an increment basis of 0 the last row of the list supplies the number to count
            // on from; otherwise the current row does. An empty list gives no seed, and then no
            // number is proposed.
            if (AutoPartNumberIncBy == 0) ds.Last();
            if (!ds.IsEmpty()) seed = ds.FieldByName("PartNumber").AsString();
        }
        ds.Append();
        for (auto it = copy.cbegin(); it != copy.cend(); ++it) ds.FieldByName(it.key()).SetValue(it.value());
        // Comes after the copy on purpose of order: the selected category must win over the one
        // copied from the old item.
        ds.FieldByName("I_CATG_ID").SetValue(CatgNodeId(TreeView1->currentItem()));
        if (!seed.isEmpty()) {
            try {
                ds.FieldByName("PartNumber").SetValue(ProposePartNumber(seed, AutoPartNumberMode));
            } catch (const std::exception&) {
                // A seed beyond the counter's range proposes nothing: the operator types it.
            }
        }
        ds.FieldByName("QtyDescMode").SetAsInteger(0);
        // A copied royalty type is kept; only a missing one becomes 0.
        if (ds.FieldByName("RoyaltyType").IsNull()) ds.FieldByName("RoyaltyType").SetAsInteger(0);
        // Marks of the source item, such as locked or encrypt, do not pass to the new one. step is
        // reset here too, although it was among the copied fields.
        for (const char* f : {"UsePoints", "encrypt", "block", "locked", "step"})
            ds.FieldByName(QLatin1String(f)).SetAsInteger(0);
        TFrmWzInput dialog(this);
        // The copied item's units (and bill) are stored for the new item.
        dialog.FCopiedPartNumber = copiedPart;
        // The dialog edits the appended row directly, so cancelling has to drop that row. This is
        // also the usual way to leave the loop.
        if (!dialog.EditGoodsRow(ds, QString(), OnGoodsDialog)) {
            ds.Cancel();
            return true;
        }
        // A failed save ends the series. After a successful one the loop opens another new item,
        // copied from the current row if copying is on.
        if (!SaveGoods(dialog, true, QString())) return true;
        Tree->ShowCurrentRow(&ds);
    }
}

bool TFrmwz::Action_EditExecute() {
    if (!TBaseDataFLInputForm::Action_EditExecute()) return false;
    TDataSet& ds = *DataSource1();
    // A locked item is changed by the Administrator alone.
    if (ds.FieldByName("locked").AsInteger() == 1 && !CurrentUserIsAdministrator() && !UsesCache()) return false;
    // Kept before the dialog can change it: the update, the rename in other tables and the cache
    // all need the old number.
    const QString old = ds.FieldByName("PartNumber").AsString();
    ds.Edit();
    TFrmWzInput dialog(this);
    if (!dialog.EditGoodsRow(ds, old, OnGoodsDialog)) {
        ds.Cancel();
        return true;
    }
    SaveGoods(dialog, false, old);
    // The row is shown again whether or not the save succeeded, since a failed save has already
    // cancelled the edit.
    Tree->ShowCurrentRow(&ds);
    return true;
}

bool TFrmwz::Action_ImportExecute() {
    if (!TCategoryListForm::Action_ImportExecute()) return false;
    if (!CheckRight(CurrentUser.GoodsInfo != 0)) return false;
    if (!TreeView1->currentItem() || SelectedIsRoot()) {
        MessageBox(this, GetLangString(QStringLiteral("PlsSelectClassBeforImport")), TMsgCaption::Information,
                   TMsgIcon::Information);
        return false;
    }
    QStringList excluded{"I_CATG_ID", "SupplierNO", "cropname", "BOMCostPrice", "BOMProcessPrice", "departmentname"};
    // Once the books are opened, stock is kept by the pick mode it was taken in.
    if (DM->IsMakedBill()) excluded << QStringLiteral("PickMode");
    std::vector<QVariantMap> received;
    // Each imported row gets the selected category, and PartNumber is the key column. received
    // collects the rows for the merge below.
    ImportFromExcel(QStringLiteral("wz"), {{QStringLiteral("I_CATG_ID"), CatgNodeId(TreeView1->currentItem())}}, excluded,
                    {QStringLiteral("PartNumber")}, &received);
    // A form with its own set simply searches again; the shared set takes only the imported rows
    // instead of being loaded anew.
    if (DataSource1() != &DM->WzCDataSet) {
        DoSearch();
        return true;
    }
    // WzCache tells whether a number is already known, so it is asked with the upper-case number
    // it is keyed by. The second callback brings the cache up to date from the merged row.
    MergeImportedRows(
        DM->WzCDataSet, "select " + DM->FWzFields + ",\"\" cropname,\"\" DepartmentName,\"\" _name from wz", received,
        QStringLiteral("PartNumber"), [](const QString& APart) { return DM->WzCache.ContainsKey(APart.toUpper()); },
        [](TDM::TClientDataSet& ACached) { DM->OnParseWzRecord(ACached); });
    // Merged rows still have to pass the filters in force.
    DoFilter();
    return true;
}

// Moves the number in the tables that refer to it, both as an item's own key and as a component in
// PartNumberList. It commits nothing itself and must run inside the caller's transaction, or a
// failure halfway would leave the tables with two different numbers. A new table that stores part
// numbers belongs in this list.
void TFrmwz::RenamePartNumber(const QString& AOld, const QString& ANew) {
    auto& c = DM->dmglobal;
    const QString o = QuotedSQLStr(AOld), n = QuotedSQLStr(ANew);
    // arg with four texts fills all places in one pass, so a part number that itself contains
    // something like %2 is left as it is.
    for (const auto& [table, column] : std::initializer_list<std::pair<const char*, const char*>>{
             {"bom", "PartNumber"},     {"bom", "PartNumberList"},         {"uomtrans", "PartNumber"},
             {"cus_wz", "PartNumber"},  {"xsfs_wz", "PartNumber"},         {"promotion_wz", "PartNumber"},
             {"attachments", "PartNumber"}, {"mobomcost", "PartNumber"},   {"mobomcost", "PartNumberList"},
             {"wz", "ParentPartNumber"}})
        c.ExecSQL(QStringLiteral("update `%1` set `%2`=%3 where `%2`=%4").arg(QLatin1String(table),
                                                                          QLatin1String(column), n, o));
}

bool TFrmwz::SaveGoods(TFrmWzInput& ADialog, bool AInserting, const QString& AOldPartNumber) {
    TDataSet& ds = *DataSource1();
    auto& conn = DM->dmglobal;
    const QString newPart = ds.FieldByName("PartNumber").AsString();
    // The steps are collected once and run in three groups: BeforeRow ahead of the goods row, the
    // unmarked ones after it, and AfterCommit when the transaction is closed.
    const std::vector<TGoodsSaveStep> steps = ADialog.SaveSteps(AInserting);
    try {
        conn.StartTransaction();
        // Locks that rank before the goods row in the lock order are taken first.
        bool ok = true;
        for (const TGoodsSaveStep& s : steps)
            if (ok && s.BeforeRow) ok = s.Run();
        // Runs only if the earlier steps succeeded. From here on the first false stops all the
        // rest of the transaction.
        ok = ok && (AInserting ? InsertRecordSQL(ds, QStringLiteral("wz"), QString(), true)
                             : UpdateRecordSQL(ds, QStringLiteral("wz"), QStringLiteral("PartNumber"), QString(),
                                               FOldValue, true));
        // A change of case alone, such as ab1 to AB1, is not treated as a rename, so the other
        // tables are left alone.
        if (ok && !AInserting && AOldPartNumber.compare(newPart, Qt::CaseInsensitive) != 0)
            RenamePartNumber(AOldPartNumber, newPart);
        for (const TGoodsSaveStep& s : steps)
            if (ok && !s.AfterCommit && !s.BeforeRow) ok = s.Run();
        // A step that returns false undoes everything written so far and drops the edit. No
        // message is shown here.
        if (!ok) {
            conn.Rollback();
            ds.Cancel();
            return false;
        }
        conn.Commit();
    } catch (const std::exception& e) {
        // StartTransaction itself may have failed, so the rollback is made only if there is a
        // transaction to end.
        if (conn.InTransaction() || conn.Aborted()) conn.Rollback();
        ds.Cancel();
        ShowError(DM->ShowDbError(e));
        return false;
    }
    // Posted only after the commit, so the list never keeps a row the database does not have.
    ds.Post();
    // Needs the old number to drop its entry; for a new item it is empty.
    UpdateCacheRow(AOldPartNumber);
    if (!AInserting && AOldPartNumber.compare(newPart, Qt::CaseInsensitive) != 0) tfrmwz::ReloadNumberCaches(*DM);
    // The files go to the file service under the number just committed.
    for (const TGoodsSaveStep& s : steps)
        if (s.AfterCommit) s.Run();
    // Skipped when the dialog had no steps to run. The variable after the test keeps a set without
    // the field out as well.
    if (TField* f = ds.FindField(QStringLiteral("hasAtch")); f && !steps.empty()) {
        // Attachments that cannot be counted leave the mark as it is: a failed count is never
        // "no attachments". The goods are saved; the operator is told.
        int stored = 0;
        try {
            tarvik::mysql::TMyQuery count(DM->dmglobal);
            count.Open(QStringLiteral("select count(*) from attachments where PartNumber=%1").arg(QuotedSQLStr(newPart)));
            stored = int(count.Value(0, 0).AsInteger());
        } catch (const std::exception& e) {
            MessageBox(this, ReadFailedText(e, QStringLiteral("AttachMarkReadFailed")), TMsgCaption::Information,
                       TMsgIcon::Warning);
            return true;
        }
        // hasAtch holds the number of attachments, not just a yes or no. With 2 in the row and 3
        // counted, both the table and the row are set to 3; equal numbers cost no update.
        if (stored != f->AsInteger()) {
            DM->ExecSQL(QStringLiteral("update wz set hasAtch=%1 where PartNumber=%2")
                            .arg(QString::number(stored), QuotedSQLStr(newPart)),
                        false);
            ds.Edit();
            f->SetAsInteger(stored);
            ds.Post();
        }
    }
    return true;
}

// After a commit: the goods cache holds the row as written, under its new number.
void TFrmwz::UpdateCacheRow(const QString& AOldPartNumber) {
    if (!DM) return;
    TDataSet& ds = *DataSource1();
    // The old entry goes first, because parsing the row only adds entries under its present
    // number.
    if (!AOldPartNumber.isEmpty()) DM->WzCache.Remove(AOldPartNumber.toUpper());
    // When the grid shows the shared set, the row is already in place and only needs parsing.
    if (&ds == &DM->WzCDataSet) {
        DM->OnParseWzRecord(DM->WzCDataSet);
        return;
    }
    auto& cache = DM->WzCDataSet;
    if (!cache.Active()) return;
    // The shared row is found by its old number, since a rename has not reached it yet. A new
    // item, or one not found there, is appended.
    if (!AOldPartNumber.isEmpty() && cache.Locate(QStringLiteral("PartNumber"), {AOldPartNumber})) cache.Edit();
    else cache.Append();
    // Values are copied by field name, not position, because the two sets may differ; fields the
    // shared set lacks are skipped.
    for (int i = 0; i < ds.FieldCount(); ++i)
        if (TField* f = cache.FindField(ds.Fields(i).FieldName())) f->SetValue(ds.Fields(i).Value());
    // Emptied so the shared row does not keep the value that belonged to its former contents.
    if (TField* n = cache.FindField(QStringLiteral("_name"))) n->Clear();
    cache.Post();
    DM->OnParseWzRecord(cache);
}

// ACondition brings its own operator: ='A1' for one item, or in (select ...) with a leading space
// for a category. The goods table is left out, since the caller must delete it last: the category
// form finds the rows through it.
QStringList TFrmwz::CompanionsDeleteStatements(const QString& ACondition) {
    QStringList sql;
    for (const char* table : {"bom", "uomtrans", "cus_wz", "xsfs_wz", "promotion_wz", "attachments"})
        sql << QStringLiteral("delete from %1 where PartNumber%2").arg(QLatin1String(table), ACondition);
    return sql;
}

const std::vector<std::pair<QString, QString>>& TFrmwz::UsageTables() {
    // Each pair is a table and the language key that names it to the operator. Single and category
    // deletions share this list, so a table added here blocks both.
    static const std::vector<std::pair<QString, QString>> tables{
        {"qckc", "qckc"},     {"productionorder", "scdhd"}, {"rkd", "rkd"},   {"ckd", "ckd"},
        {"outreq", "cksqd"},  {"dhd", "dhd"},               {"kcmx", "kcmx"}, {"purchaseorder", "purchaseorder"},
        {"pur_in", "pur_in"}, {"pr", "pr"},                 {"order", "order"}, {"quotation", "quotation"},
        {"xsd", "xsd"}};
    return tables;
}

// Three results must be told apart: nullopt means a count failed and AError says why, an empty
// text means the item is unused, and anything else is the language key of the first use found.
std::optional<QString> TFrmwz::FirstUsage(const QString& APartNumber, QString& AError) {
    const QString cond = QStringLiteral("PartNumber=%1").arg(QuotedSQLStr(APartNumber));
    for (const auto& [table, kind] : UsageTables()) {
        const std::optional<quint32> count = DM->CheckedRecCount(table, cond, AError);
        // A failed count is passed on as such; taking it for zero would allow an item in use to be
        // deleted.
        if (!count) return std::nullopt;
        if (*count > 0) return kind;
    }
    // A component of other bills of materials: deleting it would drop it from them.
    const std::optional<quint32> components = DM->CheckedRecCount(
        QStringLiteral("bom"), QStringLiteral("PartNumberList=%1").arg(QuotedSQLStr(APartNumber)), AError);
    if (!components) return std::nullopt;
    if (*components > 0) return QStringLiteral("bomcomponent");
    return QString();
}

bool TFrmwz::Action_DeleteExecute() {
    if (!CheckRight(CurrentUser.GoodsInfo != 0)) return false;
    // Any pending change is written before the row is examined.
    PostRecord();
    TDataSet* ds = DataSource1();
    if (!ds || !ds->Active() || ds->IsEmpty()) return false;
    if (MessageBox(this, GetLangString(QStringLiteral("SureDelete")), TMsgCaption::Information, TMsgIcon::Question,
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return false;
    const QString part = ds->FieldByName("PartNumber").AsString().trimmed();
    // A blank number refers to nothing, so the usage checks are skipped for it.
    if (!part.isEmpty()) {
        QString error;
        const std::optional<QString> kind = FirstUsage(part, error);
        if (!kind) {
            MessageBox(this, error, TMsgCaption::Information, TMsgIcon::Warning);
            return false;
        }
        if (!kind->isEmpty()) {
            MessageBox(this, tfrmwz::InUseText(*kind), TMsgCaption::Information, TMsgIcon::Information);
            return false;
        }
    }
    const QString code = ds->FieldByName("PartNumber").AsString();
    auto& conn = DM->dmglobal;
    QStringList files;
    try {
        const QString k = QuotedSQLStr(code);
        // The file addresses are read before the transaction, because the attachment rows that
        // hold them are deleted in it.
        if (auto urls = DM->DataFrom(QStringLiteral("select FileURL from attachments where PartNumber=%1").arg(k)))
            for (urls->First(); !urls->Eof(); urls->Next()) files << urls->FieldByName("FileURL").AsString();
        files << ds->FieldByName("photograph_url").AsString();
        conn.StartTransaction();
        QStringList statements = CompanionsDeleteStatements("=" + k);
        // The goods row goes last, after the rows that depend on it, and one failing statement
        // undoes them all.
        statements << "delete from wz where PartNumber=" + k;
        for (const QString& sql : statements) conn.ExecSQL(sql);
        conn.Commit();
    } catch (const std::exception& e) {
        if (conn.InTransaction() || conn.Aborted()) conn.Rollback();
        ShowError(DM->ShowDbError(e));
        return false;
    }
    // The row leaves the grid only after the commit. If the shared goods set is a different one,
    // its copy of the item is removed as well.
    ds->Delete();
    if (ds != &DM->WzCDataSet && DM->WzCDataSet.Active() &&
        DM->WzCDataSet.Locate(QStringLiteral("PartNumber"), {code}))
        DM->WzCDataSet.Delete();
    tfrmwz::ForgetNumber(*DM, code);
    // The item is deleted: a file the service does not delete is said as such, and the other
    // files are still asked for.
    if (const int left = DeleteServiceFiles(files); left > 0)
        MessageBox(this, FormatLangText(GetLangString(QStringLiteral("FilesLeftOnService")), {code, left}),
                   TMsgCaption::Information, TMsgIcon::Warning);
    return true;
}

// --- categories -----------------------------------------------------------------------------

bool TFrmwz::CanChangeCategories(TCatgChange) { return CheckRight(CurrentUser.GoodsInfo != 0); }

void TFrmwz::RecordMovedToCategory() {
    TDataSet& ds = *DataSource1();
    // Moving an item changes its category but not its number, so the present number also serves as
    // the old one when the shared set has to be brought up to date.
    if (&ds == &DM->WzCDataSet) DM->OnParseWzRecord(DM->WzCDataSet);
    else UpdateCacheRow(ds.FieldByName(QStringLiteral("PartNumber")).AsString());
}

bool TFrmwz::DeleteCategoryRecords(const QString& AId, QStringList& AFiles, QString& AError) {
    // Used as a subquery in the checks, the file list and the deletion, so all of them cover the
    // same items.
    const QString ofCatg = QStringLiteral("select PartNumber from wz where I_CATG_ID=%1").arg(QuotedSQLStr(AId));
    QStringList parts;
    try {
        // Every goods item of the category passes the checks of a single deletion; the first
        // one in use is named.
        for (const auto& [table, kind] : UsageTables()) {
            // The table name is quoted because order is a reserved word in SQL. One row is enough
            // to refuse the category and to name the item.
            const auto used = DM->DataFrom(QStringLiteral("select PartNumber from `%1` where PartNumber in (%2) limit 1")
                                               .arg(table, ofCatg));
            if (!used->IsEmpty()) {
                AError = "'" + used->Fields(0).AsString() + "'" + tfrmwz::InUseText(kind);
                return false;
            }
        }
        // An item used as a component in any bill blocks the category, even if that bill belongs
        // to an item of the same category.
        const auto component = DM->DataFrom(
            QStringLiteral("select PartNumberList from bom where PartNumberList in (%1) limit 1").arg(ofCatg));
        if (!component->IsEmpty()) {
            AError = "'" + component->Fields(0).AsString() + "'" + tfrmwz::InUseText(QStringLiteral("bomcomponent"));
            return false;
        }
        // Pictures and attachments must be read before the rows are gone. An item with two
        // attachments comes back three times, so its number is in parts three times. AFiles is
        // already filled here, so the caller may act on it only when the result is true.
        const auto rows = DM->DataFrom(QStringLiteral("select PartNumber,photograph_url from wz where I_CATG_ID=%1 "
                                                      "union all select PartNumber,FileURL from attachments where "
                                                      "PartNumber in (%2)")
                                           .arg(QuotedSQLStr(AId), ofCatg));
        for (rows->First(); !rows->Eof(); rows->Next()) {
            parts << rows->Fields(0).AsString();
            if (!rows->Fields(1).AsString().isEmpty()) AFiles << rows->Fields(1).AsString();
        }
    } catch (const std::exception& e) {
        AError = DM->ShowDbError(e);
        return false;
    }
    // The companions first, while the goods still say which rows are theirs.
    if (!DM->ExecSQL(CompanionsDeleteStatements(" in (" + ofCatg + ")").join(';') +
                         QStringLiteral(";delete from wz where I_CATG_ID=%1").arg(QuotedSQLStr(AId)),
                     AError, false))
        return false;
    // Reached only when the deletion succeeded; after a failure the items still exist and their
    // cache entries stay.
    for (const QString& part : parts) tfrmwz::ForgetNumber(*DM, part);
    return true;
}
