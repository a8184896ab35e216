/*
 * Edits a stock-in document in four variants, set by a style pair: warehouse and position either
 * per line or in the head, and lot and production date likewise. The constructor builds the
 * columns and head controls that fit the style, and later code tells the variants apart by
 * FPlaces, edtKF, EdtPc and column numbers below 0. ShowVoucher spreads Records.rkd over the form,
 * FormToRecord gathers the form into a separate record, and SaveVoucher puts that in place once
 * storage has accepted it. The cell handlers call shared stock routines through ColMap, which
 * turns stock-in column numbers into those of this grid.
 */
#include "documents/inventory/TFrmIN.h"

#include "datamodule/DM.h"
#include "datamodule/DMStockFigures.h"
#include "datamodule/DMTitles.h"
#include "datamodule/DMValidators.h"
#include "datamodule/storage/TDMStorage.h"
#include "documents/framework/TLineWarehouseCells.h"
#include "documents/inventory/StockColumns.h"
#include "documents/inventory/StockEditing.h"
#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/FixedFormatSettings.h"
#include "foundation/common/FloatText.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/controls/TFlowPanel.h"
#include "foundation/controls/TGridDateEditor.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/language/Language.h"
#include "masterdata/GoodsRoutines.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimeEdit>
#include <QToolButton>

using tarvik::ui::MessageBox;
using tarvik::ui::TMsgIcon;

namespace {

TSelectorEdit* NewSelector(const char* name) { return NewHeadSelector(name); }

} // namespace

TFrmIN::TFrmIN(CMD ACMD, const QString& AVoucherNO, QWidget* parent) : TFrmIN(ACMD, AVoucherNO, {}, parent) {}

// FShift is the number of columns the style adds: 0 for the plain editor, 2 with either option
// alone, 4 with both.
TFrmIN::TFrmIN(CMD ACMD, const QString& AVoucherNO, TStockInStyle AStyle, QWidget* parent)
    : TBaseVoucherForm(vtRKD, ACMD, AVoucherNO, parent), FStyle(AStyle),
      FShift((AStyle.MultiWP ? 2 : 0) + (AStyle.MultBatch ? 2 : 0)) {
    setWindowTitle(QStringLiteral("入库单编制"));
    PanelTitle->setText(FStyle.MultBatch ? QStringLiteral("物品(商品)入库单 ") : QStringLiteral("物资(商品)入库单 "));
    CreateHeadPanels();
    // The title panel carries the bill-of-materials explosion.
    btnBOMSplit->show();

    static const char* const keys[2][2] = {{"rkdcolumn", "rkdcolumn_multbatch"},
                                          {"multrkdcolumn", "multrkdcolumn_multbatch"}};
    // The two style flags serve as 0 or 1 to pick the key, so MultiWP without MultBatch gives
    // "multrkdcolumn". The key must be set before the column titles are read, since they are
    // looked up by it.
    sgVoucherDetail->SGColumnCommaTextIdent = QLatin1String(keys[FStyle.MultiWP][FStyle.MultBatch]);
    const std::vector<TStockColumn> columns = StockInColumns(FStyle.MultiWP, FStyle.MultBatch);
    ApplyStockColumns(*sgVoucherDetail, columns,
                      ColumnTitles(sgVoucherDetail->SGColumnCommaTextIdent, static_cast<int>(columns.size())),
                      CurrentUser.NoEditCostPrice != 0, CurrentUser.HidePrice != 0);
    sgVoucherDetail->SetRowCount(2);
    bIsMultiWP = FStyle.MultiWP;
    bIsMultBatch = FStyle.MultBatch;
    InitTotalGrid();

    if (FStyle.MultiWP) {
        // FPlaces exists only in the MultiWP styles, and the rest of the class tests it to decide
        // whether a place belongs to the line or to the head.
        FPlaces = std::make_unique<TLineWarehouseCells>(
            sgVoucherDetail, TLineWarehouseCells::TColumns{WarehouseCol(), PositionCol(), Col(rkdcol::PartNumber),
                                                           Col(rkdcol::Quantity)});
        FPlaces->FillWarehouseList();
        // The stock on hand depends on the place, so a new position looks it up again for that
        // row. A row without a part number gets an empty cell and no lookup.
        FPlaces->OnPositionChanged = [this](int row) {
            const QString part = sgVoucherDetail->Cells(Col(rkdcol::PartNumber), row).trimmed();
            sgVoucherDetail->SetCells(
                Col(rkdcol::QOH), row,
                part.isEmpty() ? QString() : FormatQty(GetDocQOH(*DM, part, RowWarehouse(row), RowPosition(row), QString())));
        };
        sgVoucherDetail->OnPicklistDropdown = [this](QObject*, int c, int r, QStringList& list) {
            FPlaces->PicklistDropdown(c, r, list);
        };
        sgVoucherDetail->OnPickListSelect = [this](QObject*) { FPlaces->PickListSelect(); };
    }
    if (FStyle.MultBatch) {
        // The production date is chosen in a date control over its cell; the cell keeps what
        // it holds until a date is chosen.
        FDateEditor = new TGridDateEditor(
            sgVoucherDetail, [this](int column) { return column == DateCol(); }, [this] { return GridEditing(); },
            [this](int row) {
                // The date control counts data rows from 0 while the grid counts its fixed rows
                // too. With one fixed row, its row 0 is grid row 1. The same offset applies when
                // the date is written back.
                return QDate::fromString(sgVoucherDetail->Cells(DateCol(), row + sgVoucherDetail->FixedRows()).trimmed(),
                                         QStringLiteral("yyyy-MM-dd"));
            },
            [this](int row, const QDate& date) {
                sgVoucherDetail->SetCells(DateCol(), row + sgVoucherDetail->FixedRows(),
                                          date.toString(QStringLiteral("yyyy-MM-dd")));
                return true;
            });
        // Focus going into the date control must not commit the cell and move the cursor on.
        auto exit = std::move(sgVoucherDetail->OnExit);
        // The handler already installed is taken over and wrapped, so leaving from another column
        // still runs it. It is captured by value because the local variable ends with the
        // constructor.
        sgVoucherDetail->OnExit = [this, exit](QObject* sender) {
            if (sgVoucherDetail->Col() != DateCol() && exit) exit(sender);
        };
    }

    CreateDrawButtons();
    // Barcode labels per unit; the base editor binds the button by its name.
    btnBarcode = AddBarcodeButton(*this);
    // Comes last because SetEditing also places the date control, which must have been created by
    // then.
    SetEditing(false);
}

TFrmIN::~TFrmIN() = default;

// The derived editors add only their style, given in the order MultiWP, MultBatch; the behaviour
// that goes with it lives in TFrmIN.
TFrmIN_multbatch::TFrmIN_multbatch(CMD ACMD, const QString& AVoucherNO, QWidget* parent)
    : TFrmIN(ACMD, AVoucherNO, TStockInStyle{false, true}, parent) {}

TFrmMultIN::TFrmMultIN(CMD ACMD, const QString& AVoucherNO, QWidget* parent)
    : TFrmIN(ACMD, AVoucherNO, TStockInStyle{true, false}, parent) {}

TFrmMultIN_multbatch::TFrmMultIN_multbatch(CMD ACMD, const QString& AVoucherNO, QWidget* parent)
    : TFrmIN(ACMD, AVoucherNO, TStockInStyle{true, true}, parent) {}

// Creates just the controls the style needs. Warehouse and position selectors are left out under
// MultiWP, and the lot and production date controls under MultBatch, so each use of them elsewhere
// has to be guarded by a test or by the style.
void TFrmIN::CreateHeadPanels() {
    AddHeadPanel(QStringLiteral("PanelDate"), QStringLiteral("lbDate"), QStringLiteral("入库日期"),
                 NewDateTimeBox(dtpDate, dtpTime));
    edtGfdw = NewSelector("edtGfdw");
    AddHeadPanel(QStringLiteral("PanelGfdw"), QStringLiteral("lbGfdw"), QStringLiteral("供应商"), edtGfdw);
    if (!FStyle.MultiWP) {
        edtKF = NewSelector("edtKF");
        AddHeadPanel(QStringLiteral("PanelKF"), QStringLiteral("lbKF"), QStringLiteral("*库房"), edtKF);
        edtHw = NewSelector("edtHw");
        AddHeadPanel(QStringLiteral("PanelHw"), QStringLiteral("lbHw"), QStringLiteral("*货位"), edtHw);
    }
    edtEE = NewSelector("edtEE");
    AddHeadPanel(QStringLiteral("PanelEE"), QStringLiteral("lbEE"), QStringLiteral("入库人"), edtEE);
    edtRkfs = NewSelector("edtRkfs");
    AddHeadPanel(QStringLiteral("PanelRkfs"), QStringLiteral("lbRkfs"), QStringLiteral("入库方式"), edtRkfs);
    if (!FStyle.MultBatch) {
        EdtPc = new QLineEdit;
        EdtPc->setObjectName(QStringLiteral("EdtPc"));
        AddHeadPanel(QStringLiteral("PanelPc"), QStringLiteral("lbPc"), QStringLiteral("批次"), EdtPc);
        QWidget* proBox = NewProductionDateBox(chkProDate, dtpProDate);
        AddHeadPanel(QStringLiteral("PanelProDate"), QStringLiteral("lbProDate"), QStringLiteral("生产日期"), proBox);
    }
    // The head panels follow the number and memo panels of the base in the flow.
    PanelHead->SetControlIndex(Panel2, PanelHead->ControlCount());
    for (QWidget* p : PanelReserved) PanelHead->SetControlIndex(p, PanelHead->ControlCount());

    // Without a head warehouse there is no selector to react to and no position list to narrow
    // down.
    if (!edtKF) return;
    edtKF->OnSetValue = [this](QObject*) { edtKFSetValue(); };
    // The position list offers the head warehouse's positions only.
    FilterPositionsByWarehouse(edtHw, edtKF);
}

// Setting a warehouse replaces the position by one found for that warehouse, so the head does not
// keep a position that belongs to the warehouse chosen before.
void TFrmIN::edtKFSetValue() { edtHw->setText(GetOnePositionTitlByWarehouse(*DM, KeyOf(edtKF))); }

// A line that carries a text in its MO column is closed to editing; a cell of blanks counts as
// empty.
bool TFrmIN::IsRowEditable(int ARow) { return sgVoucherDetail->Cells(Col(rkdcol::MO), ARow).trimmed().isEmpty(); }

// The date control is placed after the base call because whether it may show depends on
// GridEditing, which is asked anew.
void TFrmIN::SetEditing(bool AEditing) {
    TBaseVoucherForm::SetEditing(AEditing);
    if (FDateEditor) FDateEditor->Place();
}

// With the place in the head each row gets the same code and ARow plays no part. Callers can
// therefore ask per row without knowing the style.
QString TFrmIN::RowWarehouse(int ARow) const { return FPlaces ? FPlaces->WarehouseCode(ARow) : KeyOf(edtKF); }

QString TFrmIN::RowPosition(int ARow) const { return FPlaces ? FPlaces->PositionCode(ARow) : KeyOf(edtHw); }

// The returned function holds a pointer to this form, so it must not be kept longer than the form
// lives.
TStockColMap TFrmIN::ColMap() const {
    return [this](int ABaseCol) { return Col(ABaseCol); };
}

void TFrmIN::sgVoucherDetailSelectCell(int ACol, int ARow, bool& CanSelect) {
    if (!GridEditing()) return;
    // Runs before anything rewrites the cell being left. ReformatStockCell turns text that is no
    // number into 0, so a later check would no longer see what was typed. On refusal neither the
    // place logic nor the base handler runs, and the cursor stays.
    if (RefuseStockNumber(*this, ColMap())) {
        CanSelect = false;
        return;
    }
    // A changed place cell of the line keeps its pair consistent.
    if (StockCellLeft(*this, ColMap()) && FPlaces) FPlaces->CellLeft(iCol, iRow, OldCellValue);
    TBaseVoucherForm::sgVoucherDetailSelectCell(ACol, ARow, CanSelect);
    StripEnteredStockNumber(*this, ColMap(), CanSelect);
}

void TFrmIN::sgVoucherDetailKeyPress(QChar& Key) {
    // The base handler goes first and may change Key; the number filter then judges what is left
    // of it.
    TBaseVoucherForm::sgVoucherDetailKeyPress(Key);
    FilterStockNumberKey(*this, ColMap(), Key);
}

void TFrmIN::PartNumberEntered() {
    // The row is noted before the goods are taken, so that the steps below all work on the line in
    // which the number was entered, whatever iRow says afterwards.
    const int row = iRow;
    RecWZ goods;
    if (!TakeEnteredGoods(*this, goods)) return;
    const QString entered = sgVoucherDetail->Cells(iCol, row).trimmed();
    // The place is settled before the row is completed, because the stock lookup passed to
    // CompleteGoodsRow asks RowWarehouse and RowPosition for this row. In the other order it would
    // look up the stock at the previous place.
    if (FPlaces) {
        FPlaces->GoodsEntered(row, entered, &TBaseVoucherForm::FormatQty);
    } else {
        TakeHeadPlaceForGoods(*this, edtKF, edtHw, Col(rkdcol::Quantity), row, entered, goods.PartNumber);
    }
    // The next line is most often of the same lot.
    CompleteGoodsRow(*this, ColMap(), row, goods, {LotCol(), DateCol()}, [this](int ARow, const QString& APart) {
        return GetDocQOH(*DM, APart, RowWarehouse(ARow), RowPosition(ARow), QString());
    });
}

// Fills the form from Records.rkd. Place and lot are stored with each line, so an editor that
// keeps them in the head shows those of the first line; ConfirmHeadOverwritesLines deals with the
// lines that differ when an edited document is saved.
void TFrmIN::ShowVoucher() {
    const ARKD& doc = Records.rkd;
    const RecRKDHZ& h = doc.RKDHZ;
    EdtDjbh->setText(h.VoucherNO);
    // Cleared first because a document without lines would otherwise go on showing the lot of the
    // one shown before.
    if (EdtPc) {
        EdtPc->clear();
        chkProDate->setChecked(false);
    }
    if (!doc.RKDS.empty()) {
        const RecRKD& first = doc.RKDS.front();
        if (EdtPc) {
            ShowLotHead(EdtPc, chkProDate, dtpProDate, first.LotNo, first.ProductionDate);
        }
        if (edtKF) {
            edtKF->setText(GetWarehouseTitl(*DM, first.WarehouseCode));
            edtHw->setText(GetPositionTitl(*DM, first.WarehouseCode, first.PositionCode));
        }
    }
    edtEE->setText(GetEmployeeTitl(*DM, h.StockerNO));
    edtRkfs->setText(h.WayOfStock);
    ShowDateTime(dtpDate, dtpTime, h.WarehouseInDate);
    ShowBaseHead(*this, h);
    edtGfdw->setText(GetSupplierTitl(*DM, h.SupplierNO));
    ShowStockTotals(*sgTotal, ColMap(), h, h.TotalQuantity, h.TotalAmount);
    ShowInvoiceHead(*this, h);

    ShowStockRows(*this, static_cast<int>(doc.RKDS.size()), [this, &doc](int r, int i) {
        const RecRKD& l = doc.RKDS[static_cast<std::size_t>(i)];
        // The cells are put together in the stock-in's own column order and reach the shifted grid
        // only through ColMap. Lot, date and place are not part of that order and are written to
        // their columns directly below.
        QStringList c = StoredStockLineCells(
            {l, l.NO, l.PartNumber, l.Quantity, l.UnitPrice, l.Amount, l.RemainingQuantity, l.Memo, l.Reserved});
        c[rkdcol::MO] = l.MO_VoucherNo;
        // The line number is shown only beside a document number; otherwise an unlinked line with
        // MO_NO 0 would display "0". The JA pair follows the same rule.
        c[rkdcol::MO_NO] = l.MO_VoucherNo.isEmpty() ? QString() : QString::number(l.MO_NO);
        c[rkdcol::JA] = l.JA_VoucherNo;
        c[rkdcol::JA_NO] = l.JA_VoucherNo.isEmpty() ? QString() : QString::number(l.JA_NO);
        SetStockRowCells(*sgVoucherDetail, ColMap(), r, c);
        if (LotCol() >= 0) {
            sgVoucherDetail->SetCells(LotCol(), r, l.LotNo);
            sgVoucherDetail->SetCells(DateCol(), r, l.ProductionDate);
        }
        if (WarehouseCol() >= 0) {
            // The cells hold titles, not codes. RowWarehouse and RowPosition lead back to the
            // codes when the document is saved.
            sgVoucherDetail->SetCells(WarehouseCol(), r, GetWarehouseTitl(*DM, l.WarehouseCode));
            sgVoucherDetail->SetCells(PositionCol(), r, GetPositionTitl(*DM, l.WarehouseCode, l.PositionCode));
        }
    });
    TBaseVoucherForm::ShowVoucher();
}

// Builds the complete record from the form without touching Records.rkd. OldVoucherNO is not set
// here; the caller sets it.
void TFrmIN::FormToRecord(ARKD& AARKD) {
    RecRKDHZ& h = AARKD.RKDHZ;
    BaseHeadToRecord(*this, h);
    // Taken once the base head has been filled in, then copied into each line so that head and
    // lines carry the same number.
    const QString no = h.VoucherNO;
    h.StockerNO = KeyOf(edtEE);
    h.WayOfStock = edtRkfs->text();
    h.WarehouseInDate = StoredDateTime(dtpDate, dtpTime);
    h.SupplierNO = KeyOf(edtGfdw);
    // The totals are taken from row 0 of the totals grid and not added up here, so that grid must
    // be current when the record is built.
    h.TotalQuantity = sgTotal->GetFloatValue(Col(rkdcol::Quantity), 0);
    h.TotalAmount = sgTotal->GetFloatValue(Col(rkdcol::Amount), 0);
    h.InvoiceDate = edtInvoiceDate->text();
    h.InvoiceType = edtInvoiceType->text();
    h.InvoiceNO = edtInvoiceNO->text();
    h.InvoiceMemo = edtInvoiceMemo->text();
    h.InvoiceAmount = StringToFloatDefSkipping(edtInvoiceAmount->text(), 0);

    AARKD.RKDS.clear();
    // chkProDate is missing when each line has its own date, hence the test before isChecked. An
    // unticked box gives an empty date for all lines.
    const QString production = chkProDate && chkProDate->isChecked()
                                   ? DateToStr(dtpProDate->date(), FixedFormatSettings)
                                   : QString();
    const auto cell = [this](int ABaseCol, int ARow) { return sgVoucherDetail->Cells(Col(ABaseCol), ARow); };
    const auto number = [this](int ABaseCol, int ARow) { return sgVoucherDetail->GetFloatValue(Col(ABaseCol), ARow); };
    // Each data row becomes one line, in grid order; a row without a part number is not left out
    // here.
    for (int r = sgVoucherDetail->FixedRows(); r < sgVoucherDetail->RowCount(); ++r) {
        RecRKD l;
        l.VoucherNO = no;
        l.NO = StockRowNO(*sgVoucherDetail, r);
        l.MO_VoucherNo = cell(rkdcol::MO, r).trimmed();
        l.MO_NO = static_cast<int>(number(rkdcol::MO_NO, r));
        l.JA_VoucherNo = cell(rkdcol::JA, r).trimmed();
        l.JA_NO = static_cast<int>(number(rkdcol::JA_NO, r));
        l.PartNumber = cell(rkdcol::PartNumber, r).trimmed();
        l.Quantity = number(rkdcol::Quantity, r);
        l.QtyDesc = cell(rkdcol::QtyDesc, r);
        l.UnitPrice = number(rkdcol::UnitPrice, r);
        l.Amount = number(rkdcol::Amount, r);
        l.RemainingQuantity = number(rkdcol::QOH, r);
        // Under a head place this writes the same warehouse and position into every line, and the
        // next statements do so for lot and date when those are in the head.
        l.WarehouseCode = RowWarehouse(r);
        l.PositionCode = RowPosition(r);
        // A lot typed with leading blanks is kept as typed.
        l.LotNo = LotCol() >= 0 ? sgVoucherDetail->Cells(LotCol(), r) : EdtPc->text().trimmed();
        l.ProductionDate = DateCol() >= 0 ? sgVoucherDetail->Cells(DateCol(), r) : production;
        l.Memo = cell(rkdcol::Memo, r);
        // Relies on the five reserved columns standing side by side from Reserved0 on.
        for (int k = 0; k < 5; ++k) l.Reserved[static_cast<std::size_t>(k)] = cell(rkdcol::Reserved0 + k, r);
        AARKD.RKDS.push_back(std::move(l));
    }
}

bool TFrmIN::SaveVoucher() {
    // The form is gathered into a separate record, so a refused save leaves Records.rkd as it was
    // loaded. OldVoucherNO takes the number the document had on loading, which still identifies it
    // if the user has changed the number.
    ARKD doc;
    doc.OldVoucherNO = Records.rkd.RKDHZ.VoucherNO;
    FormToRecord(doc);
    QString error;
    if (!Storage().SaveRKD(doc, nowStatus == TEditStatus::desAdd, error, false)) {
        ShowSaveRefusal(this, error);
        return false;
    }
    Records.rkd = doc;
    // The next save starts from the number just stored: a document loaded as "A1" and saved as
    // "A2" is known as "A2" from here on.
    Records.rkd.OldVoucherNO = Records.rkd.RKDHZ.VoucherNO;
    return true;
}

TCommandResult TFrmIN::Action_SaveExecute() {
    // The place is checked where the style keeps it, by line or in the head. edtKF and edtHw are
    // touched only when FPlaces is missing, which is exactly when they exist.
    if (FPlaces) {
        if (!FPlaces->CheckRows(this)) return TCommandResult::Aborted;
    } else if (edtKF->text().trimmed().isEmpty()) {
        RefuseHead(this, edtKF, GetLangString(QStringLiteral("WarehouseNameEmpty")));
        return TCommandResult::Aborted;
    } else if (edtHw->text().trimmed().isEmpty()) {
        RefuseHead(this, edtHw, PositionEmptyText(KeyOf(edtKF)));
        return TCommandResult::Aborted;
    }
    // The dates are checked before the question is put, so the user is not asked to confirm a save
    // that would then be refused for a date.
    if (!CheckLineDates() || !ConfirmHeadOverwritesLines()) return TCommandResult::Aborted;
    return TBaseVoucherForm::Action_SaveExecute();
}

// Stops at the first line whose date text is no calendar date, such as 30 February. Lines with an
// empty date or no part number pass, and editors without a date column have nothing to check.
bool TFrmIN::CheckLineDates() {
    if (DateCol() < 0) return true;
    for (int r = sgVoucherDetail->FixedRows(); r < sgVoucherDetail->RowCount(); ++r) {
        const QString text = sgVoucherDetail->Cells(DateCol(), r).trimmed();
        if (text.isEmpty() || sgVoucherDetail->Cells(Col(rkdcol::PartNumber), r).trimmed().isEmpty()) continue;
        if (QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid()) continue;
        sgVoucherDetail->setFocus();
        MessageBox(this, GetLangString(QStringLiteral("ProductionDateInvalid")) + QStringLiteral(" Line NO: ") +
                             QString::number(r),
                   GetLangString(QStringLiteral("MTInformation")), TMsgIcon::Information);
        return false;
    }
    return true;
}

// FormToRecord gives the head's place and lot to all lines, so saving a document whose lines
// differ would level them. With lots "A" and "B", the head shows "A" and both lines would be saved
// with "A"; the user has to agree to that first. Only a change to an existing document can meet
// this case.
bool TFrmIN::ConfirmHeadOverwritesLines() {
    if (nowStatus != TEditStatus::desEdit) return true;
    const std::vector<RecRKD>& lines = Records.rkd.RKDS;
    // The line break between the codes keeps different pairs apart: "A" with "BC" and "AB" with
    // "C" would otherwise join to the same text.
    const bool places =
        !FStyle.MultiWP && LinesDiffer(lines, [](const RecRKD& l) { return l.WarehouseCode + '\n' + l.PositionCode; });
    const bool lots =
        !FStyle.MultBatch && LinesDiffer(lines, [](const RecRKD& l) { return l.LotNo + '\n' + l.ProductionDate; });
    if (!places && !lots) return true;
    return AskYes(this, places ? QStringLiteral("SaveHeadPlaceToLines") : QStringLiteral("SaveHeadLotToLines"));
}

TCommandResult TFrmIN::Action_NewExecute() {
    const TCommandResult r = TBaseVoucherForm::Action_NewExecute();
    // Any other result is handed back as it is, before the defaults below could overwrite the
    // fields of the document still on screen.
    if (r != TCommandResult::Done) return r;
    // The lot number defaults to the document number (of the first line only, when each line
    // has its own); no production date.
    if (EdtPc) {
        EdtPc->setText(EdtDjbh->text());
        chkProDate->setChecked(false);
    } else {
        // Without EdtPc the style is MultBatch, so the lot column is there to take the default.
        sgVoucherDetail->SetCells(LotCol(), sgVoucherDetail->FixedRows(), EdtDjbh->text());
    }
    return r;
}

// Continues only when the base action is done, and reports any other outcome as Aborted. Date and
// time are then set to the business time, the rows are reversed with the stock looked up at each
// row's own place, and the result is saved at once. Saving must stay last, because it has to take
// in the new date and the reversed rows.
TCommandResult TFrmIN::Action_redExecute() {
    if (TBaseVoucherForm::Action_redExecute() != TCommandResult::Done) return TCommandResult::Aborted;
    dtpDate->setDate(BusinessDateTime.date());
    dtpTime->setTime(BusinessDateTime.time());
    ReverseStockRows(*this, ColMap(), [this](int ARow, const QString& APart) {
        return GetDocQOH(*DM, APart, RowWarehouse(ARow), RowPosition(ARow), QString());
    });
    return SaveReversal(*this);
}

