/*
 * Puts the stock-take grid over one month table and carries typed counts from the cells to that
 * table. An edit becomes a pending change in Query1, AfterFieldSet derives the amount, and
 * SavePending posts the row and applies the changes through periods::ApplyStockTake. Timer, focus
 * loss, search, add button and destructor share SavePending, and FSaving keeps those calls from
 * nesting. FStockTable must be set before the query text is built, because the SQL, the year and
 * the month are taken from it.
 */
#include "documents/periods/TFrmpdblr.h"

#include "datamodule/DM.h"
#include "datamodule/RecUSER.h"
#include "documents/periods/PeriodRowWriters.h"
#include "documents/periods/TDataCellEditing.h"
#include "documents/periods/TFrmStockTakeTableInput.h"
#include "foundation/common/SqlText.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/controls/TFlowPanel.h"
#include "foundation/controls/TKeyComboBox.h"
#include "foundation/language/Language.h"
#include "foundation/lists/TFrameDateTimeSearch.h"
#include "masterdata/GoodsRoutines.h"
#include "masterdata/MasterTreeLists.h"
#include "masterdata/TFrameWarehouseFilter.h"
#include "platform/data/DataSetError.h"
#include "platform/data/Field.h"
#include "platform/mysql/MyQuery.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using tarvik::data::TDataSetState;
using tarvik::ui::MessageBox;
using tarvik::ui::TMsgCaption;
using tarvik::ui::TMsgIcon;

namespace tfrmpdblr {

const QString kSection = QStringLiteral("Frmpdblr");
const QColor kMoneyGreen(0xC0, 0xDC, 0xC0);

// The columns in their order; the first four come from the balance row's keys and the goods.
struct TColumnDesc {
    const char* Field;
    const char* Title;
    int Width;
};
// The place in this array is the number ListColumns hands to ListColumnTitle: PartNumber is 0,
// ActualQuantity 15, Memo 17. A column inserted in the middle shifts the number of those after it.
const TColumnDesc kColumns[] = {
    {"PartNumber", "物资代码", 100},   {"Unit", "单位", 50},           {"WarehouseCode", "库房代码", 110},
    {"PositionCode", "货位代码", 110}, {"SupplierNo", "供应商编号", 90}, {"CropName", "供应商", 140},
    {"Name", "名称", 140},            {"Specification", "规格", 100},   {"description1", "型号1", 80},
    {"description2", "型号2", 80},    {"description3", "型号3", 80},    {"producingarea", "产地", 80},
    {"UnitPrice", "单价", 80},        {"BillQuantity", "账面数量", 90}, {"BillAmount", "账面金额", 90},
    {"ActualQuantity", "实盘数量", 90}, {"ActualAmount", "实盘金额", 90}, {"Memo", "备注", 140},
};

// Case is ignored because spellings differ between the SQL and the checks below, as with
// "producingarea" and "ProducingArea".
bool Is(const QString& AName, const char* AField) { return AName.compare(QLatin1String(AField), Qt::CaseInsensitive) == 0; }

// A field the query does not have reads as empty text, so callers cannot tell it from an empty
// value.
QString FieldText(const tarvik::data::TDataSet& ADataSet, const char* AName) {
    const tarvik::data::TField* f = ADataSet.FindField(QLatin1String(AName));
    return f ? f->AsString() : QString();
}

} // namespace tfrmpdblr

TFrmpdblr::TFrmpdblr(QWidget* parent, bool AOpenQueryWhenShowForm) : TBaseDataFLViewForm(parent, AOpenQueryWhenShowForm) {
    setObjectName(QStringLiteral("Frmpdblr"));
    setWindowTitle(QStringLiteral("盘点表录入"));
    BtnAdd = new QPushButton(GetLangString(QStringLiteral("ListNew")), EditBtnsPanel);
    BtnAdd->setObjectName(QStringLiteral("BtnAdd"));
    // Without focus of its own the button leaves the grid focused when clicked, so BtnAddClick has
    // to save pending counts itself.
    BtnAdd->setFocusPolicy(Qt::NoFocus);
    static_cast<QHBoxLayout*>(EditBtnsPanel->layout())->insertWidget(0, BtnAdd);
    connect(BtnAdd, &QPushButton::clicked, this, &TFrmpdblr::BtnAddClick);

    FrameDateTimeSearch1->hide();
    FrameWarehouseFilter1 = new TFrameWarehouseFilter(this, PanelTop);
    FrameWarehouseFilter1->setObjectName(QStringLiteral("FrameWarehouseFilter1"));
    FrameWarehouseFilter1->lbPosition->show();
    PanelTop->AddControl(FrameWarehouseFilter1);

    TimerAutoSave = new QTimer(this);
    TimerAutoSave->setObjectName(QStringLiteral("TimerAutoSave"));
    // One minute in milliseconds. The timer is started by FormShow and stopped by SetPeriodClosed.
    TimerAutoSave->setInterval(60000);
    connect(TimerAutoSave, &QTimer::timeout, this, [this] { SavePending(); });

    CellEditing = new TDataCellEditing(DBGrid1);
    CellEditing->SetOnlyEditable({QStringLiteral("ActualQuantity"), QStringLiteral("ActualAmount"), QStringLiteral("Memo")});
    for (const char* f : {"PartNumber", "Unit", "WarehouseCode", "PositionCode"})
        CellEditing->SetReadOnly(QLatin1String(f), tfrmpdblr::kMoneyGreen);
    CellEditing->SetEllipsis(QStringLiteral("ActualQuantity"));
    CellEditing->AfterFieldSet = [this](TField& f) { AfterFieldSet(f); };
    CellEditing->OnEllipsis = [this](const QString& f) { EditButtonClick(f); };
    CellEditing->OnError = [this](const std::exception& e) {
        MessageBox(this, DM ? DM->ShowDbError(e) : QString::fromUtf8(e.what()), TMsgCaption::Error, TMsgIcon::Error);
    };
    DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    DBGrid1->installEventFilter(this);

    // Rows come from the add dialog only, and none leaves the month table from here.
    Query1.BeforeInsert = [this](TDataSet&) {
        // Throwing here stops the insert before a row exists. FAdding is true just while
        // BtnAddClick calls Append.
        if (!FAdding) throw tarvik::data::EAbort();
    };
    Query1.BeforeDelete = [](TDataSet&) { throw tarvik::data::EAbort(); };
    Query1.OnApplyUpdates = [this](TDataSet& ds, const std::vector<tarvik::data::TUpdateRecord>& changes) {
        // Throwing makes SavePending report a failure; a plain return would pass for a successful
        // write.
        if (!DM) throw tarvik::data::EDataSetError(QStringLiteral("No connection"));
        // A copy, so the list being worked through keeps its length whatever happens to the
        // dataset meanwhile.
        const std::vector<tarvik::data::TUpdateRecord> pending = changes;
        periods::ApplyStockTake(DM->dmglobal, ds, pending, FStockTable, Year(), Month(),
                                [](const QString& code) { return DM->IsWarehouseWriteable(code); });
    };
    // Comes last because overrides in this class read FrameWarehouseFilter1, which must exist
    // before they can be called.
    FormCreate();
}

TFrmpdblr::~TFrmpdblr() {
    // Taken off first, so focus changes during teardown no longer queue a save on a dying window.
    DBGrid1->removeEventFilter(this);
    // What was counted is not lost when the window closes.
    try {
        // SavePending already reports standard exceptions; the outer catch stops anything else,
        // since an exception leaving a destructor ends the program.
        SavePending();
    } catch (...) {
    }
}

// Both methods count characters from the start, so the name must begin with the digits: "202403"
// gives year 2024 and month 3. Text that is not a number gives 0.
int TFrmpdblr::Year() const { return FStockTable.left(4).toInt(); }
int TFrmpdblr::Month() const { return FStockTable.mid(4, 2).toInt(); }

void TFrmpdblr::FormShow() {
    TBaseDataFLViewForm::FormShow();
    if (!FbOpenQueryWhenShowForm) {
        // Opened from the menu: the first warehouse of the filter that the operator may write
        // into is chosen and its rows read.
        TKeyComboBox* kf = FrameWarehouseFilter1->cboKF;
        // Item text has the form "code - name", and the part before the first separator is the
        // code: "01 - Main" is checked as "01". The last item is not tried.
        for (int i = 0; i + 1 < kf->count(); ++i)
            if (DM && DM->IsWarehouseWriteable(kf->itemText(i).section(QStringLiteral(" - "), 0, 0))) {
                kf->setCurrentIndex(i);
                FrameWarehouseFilter1->cboKFChange(nullptr);
                break;
            }
        // Runs even if no writable warehouse was found; the filter then stays as it was.
        DoSearch();
    }
    TimerAutoSave->start();
}

void TFrmpdblr::LanguageChanged(QObject* Sender) {
    TBaseDataFLViewForm::LanguageChanged(Sender);
    BtnAdd->setText(GetLangString(QStringLiteral("ListNew")));
}

std::vector<TListColumn> TFrmpdblr::ListColumns() const {
    std::vector<TListColumn> columns;
    int i = 0;
    for (const tfrmpdblr::TColumnDesc& c : tfrmpdblr::kColumns)
        columns.push_back({QLatin1String(c.Field), ListColumnTitle(tfrmpdblr::kSection, i++, QString::fromUtf8(c.Title)), c.Width});
    return columns;
}

QString TFrmpdblr::GetBaseSQLStr() {
    // Backquotes are removed because the statement puts its own pair around the name.
    const QString table = QString(FStockTable).remove(u'`');
    // The inner join leaves out balance rows whose part number is not in wz, while the left join
    // keeps goods without a matching supplier. The encrypt and owner columns are not shown in the
    // grid but are needed by FormatStringText for masking, so they must stay in the list.
    return QStringLiteral(
               "SELECT stable.PartNumber, wz.Name, wz.Specification,wz.description1,wz.description2,wz.description3,"
               "wz.producingarea,wz.encrypt,wz.csize,wz.bsize,wz.GrossWeight,wz.NetWeight,wz.SupplierNo,gfdw.CropName,"
               "gfdw.owner, wz.Unit, stable.UnitPrice,stable.BillQuantity, stable.BillAmount,stable.ActualQuantity, "
               "stable.ActualAmount,stable.Memo, stable.WarehouseCode,stable.PositionCode,wz.hasAtch,"
               "wz.photograph_md5,wz.photograph_url,wz.I_CATG_ID FROM (`") +
           table +
           QStringLiteral("` stable INNER JOIN wz ON stable.PartNumber=wz.PartNumber) left join gfdw on wz.SupplierNo = "
                          "gfdw.SupplierNo where stable.WarehouseCode in (") +
           (DM ? DM->GetWriteableWarehouseList(false) : QStringLiteral("\"\"")) + QStringLiteral(")");
}

void TFrmpdblr::DoSearch() {
    // A new search reads the rows again: what is pending is written first, and stays on
    // screen when it could not be.
    if (!SavePending() && Query1.Active() && Query1.UpdatesPending()) return;
    // Also reached after a closed period refused the save: SavePending has then cancelled the
    // changes, so nothing is pending and the reread may go ahead.
    TBaseDataFLViewForm::DoSearch();
}

void TFrmpdblr::HookFieldEvents(TDataSet& ADataSet) {
    TBaseDataFLViewForm::HookFieldEvents(ADataSet);
    // Typed numbers go through the grid's cell editing, which drops grouping characters.
}

void TFrmpdblr::FormatFloatText(TField& Sender, QString& Text, bool DisplayText) {
    // The mask applies whatever DisplayText says, so the text for editing is hidden too. Other
    // fields are left to the base class.
    if (CurrentUser.HidePrice && tfrmpdblr::Is(Sender.FieldName(), "ActualAmount")) {
        Text = MaskText;
        return;
    }
    TBaseDataFLViewForm::FormatFloatText(Sender, Text, DisplayText);
}

void TFrmpdblr::FormatStringText(TField& Sender, QString& Text, bool DisplayText) {
    const QString name = Sender.FieldName();
    TDataSet& ds = Sender.DataSet();
    if (CurrentUser.HideEncryptGoods) {
        // Both conditions must hold: the user's flag and a non-zero encrypt value in the row.
        // Ordinary goods stay readable for the same user.
        for (const char* f : {"Name", "Specification", "description1", "description2", "description3", "ProducingArea"})
            if (tfrmpdblr::Is(name, f)) {
                const TField* encrypt = ds.FindField(QStringLiteral("encrypt"));
                if (encrypt && encrypt->AsInteger() != 0) {
                    Text = QStringLiteral("***");
                    return;
                }
            }
    }
    // The supplier's name is masked when its owner is somebody other than the current user. Goods
    // with an empty supplier number have no name to hide and pass on to the base class.
    if (CurrentUser.ViewSelfSupplier && tfrmpdblr::Is(name, "cropname") && !tfrmpdblr::FieldText(ds, "SupplierNo").isEmpty() &&
        tfrmpdblr::FieldText(ds, "owner") != CurrentUser.UserName) {
        Text = QStringLiteral("***");
        return;
    }
    TBaseDataFLViewForm::FormatStringText(Sender, Text, DisplayText);
}

// Index -1 means nothing is chosen, which turns the filter off.
bool TFrmpdblr::IsWarehouseFilterActive() { return FrameWarehouseFilter1->cboKF->currentIndex() >= 0; }

void TFrmpdblr::WarehouseFilterRecord(TDataSet& DataSet, bool& Accept) {
    Accept = tfrmpdblr::FieldText(DataSet, "WarehouseCode") == FrameWarehouseFilter1->cboKF->KeyText();
}

bool TFrmpdblr::IsPositionFilterActive() { return FrameWarehouseFilter1->cboHw->currentIndex() >= 0; }

void TFrmpdblr::PositionFilterRecord(TDataSet& DataSet, bool& Accept) {
    // Compares the position code alone; the same code in another warehouse is kept out only by the
    // warehouse filter.
    Accept = tfrmpdblr::FieldText(DataSet, "PositionCode") == FrameWarehouseFilter1->cboHw->KeyText();
}

void TFrmpdblr::DefineReportFields(QStringList& AList) {
    TBaseDataFLViewForm::DefineReportFields(AList);
    // Each entry is "name=caption". The names must match those answered in frxReport1GetValue, or
    // the report would offer a field without a value from here.
    AList << QStringLiteral("%1=%2").arg(QStringLiteral("StockTakeDate"), GetLangString(QStringLiteral("YearMonth")))
          << QStringLiteral("%1=%2").arg(QStringLiteral("WarehouseCode"), FrameWarehouseFilter1->lbWarehouse->text())
          << QStringLiteral("%1=%2").arg(QStringLiteral("PositionCode"), FrameWarehouseFilter1->lbPosition->text());
}

bool TFrmpdblr::frxReport1GetValue(const QString& VarName, const QStringList& AAliases, QVariant& Value) {
    // The base class is asked first, so its answer wins over the three names below; false at the
    // end means the name is unknown here too.
    if (TBaseDataFLViewForm::frxReport1GetValue(VarName, AAliases, Value)) return true;
    if (ReportVarNames(VarName, QStringLiteral("WarehouseCode"), AAliases)) {
        Value = FrameWarehouseFilter1->cboKF->currentText();
        return true;
    }
    if (ReportVarNames(VarName, QStringLiteral("PositionCode"), AAliases)) {
        Value = FrameWarehouseFilter1->cboHw->currentText();
        return true;
    }
    if (ReportVarNames(VarName, QStringLiteral("StockTakeDate"), AAliases)) {
        Value = FStockTakeDate;
        return true;
    }
    return false;
}

// The counted amount follows the counted quantity at the row's unit cost; an amount typed
// itself leaves the quantity alone.
void TFrmpdblr::AfterFieldSet(TField& AField) {
    // ActualAmount itself leaves here, which is why a typed amount survives until the quantity is
    // next set.
    if (!tfrmpdblr::Is(AField.FieldName(), "ActualQuantity") && !tfrmpdblr::Is(AField.FieldName(), "UnitPrice")) return;
    TDataSet& ds = AField.DataSet();
    // A quantity of 12 at a unit price of 2.5 gives 30, replacing any amount typed before. No
    // rounding is done here.
    ds.FieldByName(QStringLiteral("ActualAmount"))
        .SetAsFloat(ds.FieldByName(QStringLiteral("ActualQuantity")).AsFloat() *
                    ds.FieldByName(QStringLiteral("UnitPrice")).AsFloat());
}

void TFrmpdblr::EditButtonClick(const QString& AFieldName) {
    if (FPeriodClosed || !Query1.Active() || Query1.IsEmpty() || !tfrmpdblr::Is(AFieldName, "ActualQuantity")) return;
    double qty = 0;
    QString desc;
    // False leaves the row as it was, before any edit has begun.
    if (!InputQtyByUOM(tfrmpdblr::FieldText(Query1, "PartNumber"), qty, desc)) return;
    try {
        // A row already being edited is kept in that state, so its other typed values are posted
        // along with the quantity.
        if (Query1.State() == TDataSetState::Browse) Query1.Edit();
        TField& f = Query1.FieldByName(QStringLiteral("ActualQuantity"));
        f.SetAsFloat(qty);
        // Called by hand because the value is set in code and does not pass through CellEditing.
        AfterFieldSet(f);
        // Post only makes the change pending; the table is written by the next SavePending.
        Query1.Post();
    } catch (const std::exception& e) {
        if (Query1.State() != TDataSetState::Browse) Query1.Cancel();
        MessageBox(this, DM ? DM->ShowDbError(e) : QString::fromUtf8(e.what()), TMsgCaption::Error, TMsgIcon::Error);
    }
}

bool TFrmpdblr::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the grid writes what was typed; the grid's own cell editors are part of it.
    if (watched == DBGrid1 && event->type() == QEvent::FocusOut) {
        QWidget* to = QApplication::focusWidget();
        // No focus widget at all, as when another program is activated, counts as leaving. The
        // save waits for the event loop so that a message box does not open inside the focus
        // change, and the call is dropped if the window is gone by then.
        if (!to || !DBGrid1->isAncestorOf(to)) QTimer::singleShot(0, this, [this] { SavePending(); });
    }
    return TBaseDataFLViewForm::eventFilter(watched, event);
}

void TFrmpdblr::SetPeriodClosed() {
    // The flag is never set back, so the window stays read-only. BtnAddClick and EditButtonClick
    // test it themselves, since the edit triggers do not govern them.
    FPeriodClosed = true;
    TimerAutoSave->stop();
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    BtnAdd->setEnabled(false);
}

bool TFrmpdblr::SavePending() {
    // True here means there was nothing for this call to do; during a running save it does not
    // mean that the counts are written.
    if (FSaving || !Query1.Active()) return true;
    FSaving = true;
    // Clears the flag on every way out. It lives until the function ends, so it still holds while
    // a message box below is open and the timer can fire.
    struct TDone {
        bool& flag;
        ~TDone() { flag = false; }
    } done{FSaving};
    try {
        // Changes still in the edited row have to be posted first to be among the updates applied
        // below.
        if (Query1.State() == TDataSetState::Edit || Query1.State() == TDataSetState::Insert) Query1.Post();
        if (!Query1.UpdatesPending()) return true;
        Query1.ApplyUpdates();
        return true;
    } catch (const periods::EPeriodRefused& r) {
        // A refusal for another reason skips this block, so the counts are not cancelled and can
        // be corrected and saved again.
        if (r.PeriodClosed) {
            // The month is no longer being counted: the counts typed here are not booked.
            Query1.CancelUpdates();
            SetPeriodClosed();
        }
        MessageBox(this, r.Text, TMsgCaption::Error, TMsgIcon::Error);
    } catch (const std::exception& e) {
        MessageBox(this, DM ? DM->ShowDbError(e) : QString::fromUtf8(e.what()), TMsgCaption::Error, TMsgIcon::Error);
    }
    return false;
}

void TFrmpdblr::BtnAddClick() {
    if (FPeriodClosed || !Query1.Active() || !DM) return;
    // Stops only while changes are still pending. If the period has just closed, they were
    // cancelled and the Append below is attempted.
    if (!SavePending() && Query1.UpdatesPending()) return;
    try {
        // Open just for this one call and closed on both paths, so that the grid cannot insert
        // rows while the dialog is up.
        FAdding = true;
        Query1.Append();
        FAdding = false;
    } catch (const std::exception& e) {
        FAdding = false;
        MessageBox(this, DM->ShowDbError(e), TMsgCaption::Error, TMsgIcon::Error);
        return;
    }
    TFrmStockTakeTableInput dialog(this, Query1);
    dialog.RowExists = [this](const QString& part, const QString& wh, const QString& pos) {
        const QString where = "PartNumber=\"" + EscapeSQLStr(part) + "\" and WarehouseCode=\"" + EscapeSQLStr(wh) +
                              "\" and PositionCode=\"" + EscapeSQLStr(pos) + "\"";
        // A failed read is an error, not "no such row".
        tarvik::mysql::TMyQuery q(DM->dmglobal);
        // The table is asked, not the grid, so rows hidden by a filter or added by another
        // workstation are found as well.
        q.Open("select count(*) from `" + QString(FStockTable).remove(u'`') + "` where " + where);
        return q.Value(0, 0).AsInteger() > 0;
    };
    if (FrameWarehouseFilter1->cboKF->currentIndex() >= 0) {
        // The warehouse comes first because choosing it loads the positions that SelectPosition
        // picks from.
        dialog.SelectWarehouse(FrameWarehouseFilter1->cboKF->KeyText());
        if (FrameWarehouseFilter1->cboHw->currentIndex() >= 0) dialog.SelectPosition(FrameWarehouseFilter1->cboHw->KeyText());
    }
    if (dialog.exec() == QDialog::Accepted) {
        try {
            // Both codes are taken from the dialog's boxes once it is accepted, before Post closes
            // the row.
            Query1.FieldByName(QStringLiteral("WarehouseCode")).SetAsString(dialog.cboKF->KeyText());
            Query1.FieldByName(QStringLiteral("PositionCode")).SetAsString(dialog.cboHw->KeyText());
            Query1.Post();
        } catch (const std::exception& e) {
            // If Post fails the new row is still in insert state; cancelling removes it.
            if (Query1.State() != TDataSetState::Browse) Query1.Cancel();
            MessageBox(this, DM->ShowDbError(e), TMsgCaption::Error, TMsgIcon::Error);
            return;
        }
        SavePending();
    } else if (Query1.State() != TDataSetState::Browse) {
        // A dismissed dialog must not leave its half-filled row behind, or the next SavePending
        // would post it.
        Query1.Cancel();
    }
}
