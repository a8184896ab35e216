#include "documents/inventory/TFrmIN.h"

#include "datamodule/DM.h"
#include "datamodule/DMQtyDesc.h"
#include "datamodule/DMStockFigures.h"
#include "datamodule/DMTitles.h"
#include "datamodule/DMValidators.h"
#include "datamodule/storage/TDMStorage.h"
#include "documents/framework/TLineWarehouseCells.h"
#include "documents/inventory/StockColumns.h"
#include "documents/inventory/StockEditorParts.h"
#include "documents/inventory/StockLine.h"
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
#include <QLocale>
#include <QPlainTextEdit>
#include <QTimeEdit>
#include <QToolButton>

using tarvik::ui::MessageBox;
using tarvik::ui::TMsgIcon;

namespace {

TSelectorEdit* NewSelector(const char* name) {
    auto* e = new TSelectorEdit;
    e->setObjectName(QLatin1String(name));
    return e;
}

// The code part of a "code - name" text.
QString KeyOf(const QLineEdit* AEdit) {
    const QString t = AEdit->text();
    const int dash = t.indexOf(QLatin1String(" - "));
    return (dash < 0 ? t : t.left(dash)).trimmed();
}

QString QtyDesc(const QString& APartNumber, double AQty) {
    return APartNumber.isEmpty() || !DM ? QString() : GetQtyDesc(*DM, APartNumber, AQty);
}

} // namespace

TFrmIN::TFrmIN(CMD ACMD, const QString& AVoucherNO, QWidget* parent) : TFrmIN(ACMD, AVoucherNO, {}, parent) {}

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
        FPlaces = std::make_unique<TLineWarehouseCells>(
            sgVoucherDetail, TLineWarehouseCells::TColumns{WarehouseCol(), PositionCol(), Col(rkdcol::PartNumber),
                                                           Col(rkdcol::Quantity)});
        FPlaces->FillWarehouseList();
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
        // The production date is chosen in a date control over its cell.
        FDateEditor = NewGridDateColumn(sgVoucherDetail, DateCol(), [this] { return GridEditing(); });
    }

    CreateDrawButtons();
    // Barcode labels per unit; the base editor binds the button by its name.
    btnBarcode = new QToolButton(PanelHelp);
    btnBarcode->setObjectName(QStringLiteral("btnBarcode"));
    btnBarcode->setText(QStringLiteral("条码标签打印"));
    btnBarcode->setToolTip(QStringLiteral("条码标签打印"));
    btnBarcode->setAutoRaise(true);
    btnBarcode->setFocusPolicy(Qt::NoFocus);
    static_cast<QHBoxLayout*>(PanelHelp->layout())->insertWidget(0, btnBarcode);
    SetEditing(false);
}

TFrmIN::~TFrmIN() = default;

TFrmIN_multbatch::TFrmIN_multbatch(CMD ACMD, const QString& AVoucherNO, QWidget* parent)
    : TFrmIN(ACMD, AVoucherNO, TStockInStyle{false, true}, parent) {}

TFrmMultIN::TFrmMultIN(CMD ACMD, const QString& AVoucherNO, QWidget* parent)
    : TFrmIN(ACMD, AVoucherNO, TStockInStyle{true, false}, parent) {}

TFrmMultIN_multbatch::TFrmMultIN_multbatch(CMD ACMD, const QString& AVoucherNO, QWidget* parent)
    : TFrmIN(ACMD, AVoucherNO, TStockInStyle{true, true}, parent) {}

void TFrmIN::CreateHeadPanels() {
    QWidget* dateBox = NewDateTimeBox(dtpDate, dtpTime, QStringLiteral("dtpDate"), QStringLiteral("dtpTime"));
    AddHeadPanel(QStringLiteral("PanelDate"), QStringLiteral("lbDate"), QStringLiteral("入库日期"), dateBox);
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
        auto* proBox = new QWidget;
        proBox->setObjectName(QStringLiteral("PanelProDateBox"));
        auto* pl = new QHBoxLayout(proBox);
        pl->setContentsMargins(0, 0, 0, 0);
        chkProDate = new QCheckBox(proBox);
        chkProDate->setObjectName(QStringLiteral("chkProDate"));
        dtpProDate = new QDateEdit(proBox);
        dtpProDate->setObjectName(QStringLiteral("dtpProDate"));
        dtpProDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        dtpProDate->setCalendarPopup(true);
        pl->addWidget(chkProDate);
        pl->addWidget(dtpProDate, 1);
        AddHeadPanel(QStringLiteral("PanelProDate"), QStringLiteral("lbProDate"), QStringLiteral("生产日期"), proBox);
    }
    // The head panels follow the number and memo panels of the base in the flow.
    PanelHead->SetControlIndex(Panel2, PanelHead->ControlCount());
    for (QWidget* p : PanelReserved) PanelHead->SetControlIndex(p, PanelHead->ControlCount());

    if (!edtKF) return;
    edtKF->OnSetValue = [this](QObject*) { edtKFSetValue(); };
    // The position list offers the head warehouse's positions only.
    const auto positions = [this](std::vector<quint8> types) {
        return [this, types](QObject*, QString& fields, QVariant& values, std::vector<quint8>& match,
                             std::vector<quint8>& logic) {
            fields = QStringLiteral("_name;WarehouseCode");
            values = QVariantList{edtHw->text(), KeyOf(edtKF)};
            match = types;
            logic = {0, 0};
        };
    };
    edtHw->OnPrepareFilter = positions({1, 0});
    edtHw->OnPrepareLocate = positions({4, 0});
}

void TFrmIN::edtKFSetValue() { edtHw->setText(GetOnePositionTitlByWarehouse(*DM, KeyOf(edtKF))); }

bool TFrmIN::IsRowEditable(int ARow) { return sgVoucherDetail->Cells(Col(rkdcol::MO), ARow).trimmed().isEmpty(); }

void TFrmIN::SetEditing(bool AEditing) {
    TBaseVoucherForm::SetEditing(AEditing);
    if (FDateEditor) FDateEditor->Place();
}

QString TFrmIN::RowWarehouse(int ARow) const { return FPlaces ? FPlaces->WarehouseCode(ARow) : KeyOf(edtKF); }

QString TFrmIN::RowPosition(int ARow) const { return FPlaces ? FPlaces->PositionCode(ARow) : KeyOf(edtHw); }

// The row as the plain stock-in's columns: the line number, then the part number on.
QStringList TFrmIN::RowCells(int ARow) const { return StockRowCells(*sgVoucherDetail, ARow, FShift); }

void TFrmIN::SetRowCells(int ARow, const QStringList& ACells) { SetStockRowCells(*sgVoucherDetail, ARow, FShift, ACells); }

void TFrmIN::sgVoucherDetailSelectCell(int ACol, int ARow, bool& CanSelect) {
    if (!GridEditing()) return;
    const int col = iCol, row = iRow;
    // The column of the plain stock-in; -1 for a lot, date or place column of the line.
    const int base = col == 0 ? 0 : (col > FShift ? col - FShift : -1);
    if (LeaveStockCell(*this, base)) {
        if (base == rkdcol::Quantity || base == rkdcol::UnitPrice || base == rkdcol::Amount) {
            QStringList cells = RowCells(row);
            StockLineCellChanged(cells, base, QtyDesc);
            SetRowCells(row, cells);
        } else if (FPlaces && base < 0) {
            FPlaces->CellLeft(col, row, OldCellValue);
        }
    }
    TBaseVoucherForm::sgVoucherDetailSelectCell(ACol, ARow, CanSelect);
    if (CanSelect && (iCol == Col(rkdcol::Quantity) || iCol == Col(rkdcol::UnitPrice) || iCol == Col(rkdcol::Amount)))
        sgVoucherDetail->SetCells(iCol, iRow, StringFloatSkipping(sgVoucherDetail->Cells(iCol, iRow)));
}

void TFrmIN::sgVoucherDetailKeyPress(QChar& Key) {
    TBaseVoucherForm::sgVoucherDetailKeyPress(Key);
    FilterNumberKey(*this, Key, {Col(rkdcol::Quantity), Col(rkdcol::UnitPrice), Col(rkdcol::Amount)});
}

void TFrmIN::PartNumberEntered() {
    const int row = iRow;
    RecWZ goods;
    if (!EnteredGoods(*this, goods)) return;
    const QString entered = sgVoucherDetail->Cells(iCol, row).trimmed();
    if (FPlaces) {
        FPlaces->GoodsEntered(row, entered, &TBaseVoucherForm::FormatQty);
    } else if (!PickedPartNumber.isEmpty() && entered == PickedPartNumber) {
        // A stock row double-clicked in the goods picker gives the head its place and the quantity.
        edtKF->setText(GetWarehouseTitl(*DM, PickedWarehouseCode));
        edtHw->setText(GetPositionTitl(*DM, PickedWarehouseCode, PickedPositionCode));
        sgVoucherDetail->SetCells(Col(rkdcol::Quantity), row, FormatQty(PickedQuantity));
        ClearPickedGoods();
    } else if (bAutoMatchWhse) {
        QString warehouse = KeyOf(edtKF), position = KeyOf(edtHw);
        if (MatchWarehousePosition(*DM, goods.PartNumber, warehouse, position)) {
            edtKF->setText(GetWarehouseTitl(*DM, warehouse));
            edtHw->setText(GetPositionTitl(*DM, warehouse, position));
        }
    }
    QStringList cells = RowCells(row);
    FillStockLineFromGoods(cells, goods, QtyDesc);
    SetRowCells(row, cells);
    if (row == sgVoucherDetail->RowCount() - 1) {
        sgVoucherDetail->AppendRow();
        // The next line is most often of the same lot.
        for (const int c : {LotCol(), DateCol()})
            if (c >= 0) sgVoucherDetail->SetCells(c, row + 1, sgVoucherDetail->Cells(c, row));
    }
    RenumberRows();
    sgVoucherDetail->SetCells(Col(rkdcol::QOH), row,
                              FormatQty(GetDocQOH(*DM, goods.PartNumber, RowWarehouse(row), RowPosition(row), QString())));
    CalcTotals();
    TBaseVoucherForm::PartNumberEntered();
}

void TFrmIN::ShowVoucher() {
    const ARKD& doc = Records.rkd;
    const RecRKDHZ& h = doc.RKDHZ;
    EdtDjbh->setText(h.VoucherNO);
    if (EdtPc) {
        EdtPc->clear();
        chkProDate->setChecked(false);
    }
    if (!doc.RKDS.empty()) {
        const RecRKD& first = doc.RKDS.front();
        if (EdtPc) {
            EdtPc->setText(first.LotNo);
            QDateTime pro;
            const bool hasPro = !first.ProductionDate.trimmed().isEmpty() &&
                                TryStrToDateTime(first.ProductionDate, pro, FixedFormatSettings);
            if (hasPro) dtpProDate->setDate(pro.date());
            chkProDate->setChecked(hasPro);
        }
        if (edtKF) {
            edtKF->setText(GetWarehouseTitl(*DM, first.WarehouseCode));
            edtHw->setText(GetPositionTitl(*DM, first.WarehouseCode, first.PositionCode));
        }
    }
    edtEE->setText(GetEmployeeTitl(*DM, h.StockerNO));
    edtRkfs->setText(h.WayOfStock);
    ShowDateTime(h.WarehouseInDate, dtpDate, dtpTime);
    LbOperator->setText(h._Operator);
    LbOpDate->setText(h.OperatDate);
    EdtBZ->setPlainText(h.Memo);
    for (int i = 0; i < 5; ++i) edtReserved[i]->setText(h.Reserved[static_cast<std::size_t>(i)]);
    edtGfdw->setText(GetSupplierTitl(*DM, h.SupplierNO));
    sgTotal->SetCells(Col(rkdcol::Quantity), 0, FormatQty(h.TotalQuantity));
    sgTotal->SetCells(Col(rkdcol::Amount), 0, FormatAmount(h.TotalAmount));
    sgTotal->SetCells(Col(rkdcol::TCSize), 0, FormatSize(h.TotalCSize));
    sgTotal->SetCells(Col(rkdcol::TBSize), 0, FormatSize(h.TotalBSize));
    sgTotal->SetCells(Col(rkdcol::TGrossWeight), 0, FormatWeight(h.TotalGrossWeight));
    sgTotal->SetCells(Col(rkdcol::TNetWeight), 0, FormatWeight(h.TotalNetWeight));
    const QString notka = GetLangString(QStringLiteral("notka"));
    lbKAName->setText(h.KAName.trimmed().isEmpty() ? notka : h.KAName);
    LbKADate->setText(h.KeepingAccountDate.trimmed().isEmpty() ? notka : h.KeepingAccountDate);
    edtInvoiceDate->setText(h.InvoiceDate);
    edtInvoiceType->setText(h.InvoiceType);
    edtInvoiceNO->setText(h.InvoiceNO);
    edtInvoiceAmount->setText(FormatAmount(h.InvoiceAmount));
    edtInvoiceMemo->setText(h.InvoiceMemo);

    ClearGrid();
    const int fixed = sgVoucherDetail->FixedRows();
    sgVoucherDetail->setUpdatesEnabled(false);
    sgVoucherDetail->SetRowCount(static_cast<int>(doc.RKDS.size()) + fixed + 1);
    for (std::size_t i = 0; i < doc.RKDS.size(); ++i) {
        const RecRKD& l = doc.RKDS[i];
        const int r = fixed + static_cast<int>(i);
        QStringList c;
        for (int k = 0; k < rkdcol::Count; ++k) c << QString();
        c[rkdcol::NO] = QString::number(l.NO);
        c[rkdcol::MO] = l.MO_VoucherNo;
        c[rkdcol::MO_NO] = l.MO_VoucherNo.isEmpty() ? QString() : QString::number(l.MO_NO);
        c[rkdcol::JA] = l.JA_VoucherNo;
        c[rkdcol::JA_NO] = l.JA_VoucherNo.isEmpty() ? QString() : QString::number(l.JA_NO);
        c[rkdcol::PartNumber] = l.PartNumber;
        SetStoredGoodsCells(c, l);
        c[rkdcol::Quantity] = FormatQty(l.Quantity);
        c[rkdcol::UnitPrice] = FormatPrice(l.UnitPrice);
        c[rkdcol::Amount] = FormatAmount(l.Amount);
        c[rkdcol::QOH] = FormatQty(l.RemainingQuantity);
        c[rkdcol::Memo] = l.Memo;
        for (int k = 0; k < 5; ++k) c[rkdcol::Reserved0 + k] = l.Reserved[static_cast<std::size_t>(k)];
        SetRowCells(r, c);
        if (LotCol() >= 0) {
            sgVoucherDetail->SetCells(LotCol(), r, l.LotNo);
            sgVoucherDetail->SetCells(DateCol(), r, l.ProductionDate);
        }
        if (WarehouseCol() >= 0) {
            sgVoucherDetail->SetCells(WarehouseCol(), r, GetWarehouseTitl(*DM, l.WarehouseCode));
            sgVoucherDetail->SetCells(PositionCol(), r, GetPositionTitl(*DM, l.WarehouseCode, l.PositionCode));
        }
    }
    // A document with lines shows no trailing empty row.
    if (sgVoucherDetail->RowCount() > fixed + 1) sgVoucherDetail->SetRowCount(sgVoucherDetail->RowCount() - 1);
    sgVoucherDetail->setUpdatesEnabled(true);
    TBaseVoucherForm::ShowVoucher();
}

void TFrmIN::FormToRecord(ARKD& AARKD) {
    RecRKDHZ& h = AARKD.RKDHZ;
    if (TitleFontColor() == QColor(Qt::red)) h.OffsetedVoucherNO = EdtBZ->toPlainText();
    const QString no = EdtDjbh->text().trimmed();
    h.VoucherNO = no;
    h.StockerNO = KeyOf(edtEE);
    h.WayOfStock = edtRkfs->text();
    h.WarehouseInDate = DateTimeToStr(QDateTime(dtpDate->date(), dtpTime->time()), FixedFormatSettings);
    h._Operator = LbOperator->text();
    h.KAName = lbKAName->text();
    h.OperatDate = LbOpDate->text();
    h.Memo = EdtBZ->toPlainText();
    for (int i = 0; i < 5; ++i) h.Reserved[static_cast<std::size_t>(i)] = edtReserved[i]->text();
    h.SupplierNO = KeyOf(edtGfdw);
    h.TotalQuantity = sgTotal->GetFloatValue(Col(rkdcol::Quantity), 0);
    h.TotalAmount = sgTotal->GetFloatValue(Col(rkdcol::Amount), 0);
    h.InvoiceDate = edtInvoiceDate->text();
    h.InvoiceType = edtInvoiceType->text();
    h.InvoiceNO = edtInvoiceNO->text();
    h.InvoiceMemo = edtInvoiceMemo->text();
    h.InvoiceAmount = StringToFloatDefSkipping(edtInvoiceAmount->text(), 0);

    AARKD.RKDS.clear();
    const QString production = chkProDate && chkProDate->isChecked()
                                   ? DateToStr(dtpProDate->date(), FixedFormatSettings)
                                   : QString();
    const auto cell = [this](int ABaseCol, int ARow) { return sgVoucherDetail->Cells(Col(ABaseCol), ARow); };
    const auto number = [this](int ABaseCol, int ARow) { return sgVoucherDetail->GetFloatValue(Col(ABaseCol), ARow); };
    for (int r = sgVoucherDetail->FixedRows(); r < sgVoucherDetail->RowCount(); ++r) {
        RecRKD l;
        l.VoucherNO = no;
        QString noText = sgVoucherDetail->Cells(rkdcol::NO, r);
        if (noText.startsWith(QLatin1Char('*'))) noText.remove(0, 1);
        l.NO = noText.trimmed().toInt();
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
        l.WarehouseCode = RowWarehouse(r);
        l.PositionCode = RowPosition(r);
        // A lot typed with leading blanks is kept as typed.
        l.LotNo = LotCol() >= 0 ? sgVoucherDetail->Cells(LotCol(), r) : EdtPc->text().trimmed();
        l.ProductionDate = DateCol() >= 0 ? sgVoucherDetail->Cells(DateCol(), r) : production;
        l.Memo = cell(rkdcol::Memo, r);
        for (int k = 0; k < 5; ++k) l.Reserved[static_cast<std::size_t>(k)] = cell(rkdcol::Reserved0 + k, r);
        AARKD.RKDS.push_back(std::move(l));
    }
}

bool TFrmIN::SaveVoucher() {
    return SaveVoucherRecord(
        *this, Records.rkd, [this](ARKD& ADoc) { FormToRecord(ADoc); },
        [this](const ARKD& ADoc, bool AFailIfExists, QString& AError) {
            return Storage().SaveRKD(ADoc, AFailIfExists, AError, false);
        },
        [](const ARKD& ADoc) { return ADoc.RKDHZ.VoucherNO; });
}

TCommandResult TFrmIN::Action_SaveExecute() {
    if (FPlaces) {
        if (!FPlaces->CheckRows(this)) return TCommandResult::Aborted;
    } else if (edtKF->text().trimmed().isEmpty()) {
        MessageBox(this, GetLangString(QStringLiteral("WarehouseNameEmpty")),
                   GetLangString(QStringLiteral("MTInformation")), TMsgIcon::Information);
        edtKF->setFocus();
        return TCommandResult::Aborted;
    } else if (edtHw->text().trimmed().isEmpty()) {
        MessageBox(this, GetLangString(QStringLiteral("PositionNameEmpty")),
                   GetLangString(QStringLiteral("MTInformation")), TMsgIcon::Information);
        edtHw->setFocus();
        return TCommandResult::Aborted;
    }
    if (!CheckLineDates() || !ConfirmHeadOverwritesLines()) return TCommandResult::Aborted;
    return TBaseVoucherForm::Action_SaveExecute();
}

bool TFrmIN::CheckLineDates() {
    if (DateCol() < 0) return true;
    const int row = FirstInvalidDateRow(*sgVoucherDetail, DateCol(), Col(rkdcol::PartNumber));
    if (row < 0) return true;
    RefuseDateRow(*this, QStringLiteral("ProductionDateInvalid"), row);
    return false;
}

bool TFrmIN::ConfirmHeadOverwritesLines() {
    if (nowStatus != TEditStatus::desEdit) return true;
    const std::vector<RecRKD>& lines = Records.rkd.RKDS;
    const auto differs = [&lines](auto AKey) {
        for (const RecRKD& l : lines)
            if (AKey(l) != AKey(lines.front())) return true;
        return false;
    };
    const bool places = !FStyle.MultiWP && differs([](const RecRKD& l) { return l.WarehouseCode + '\n' + l.PositionCode; });
    const bool lots = !FStyle.MultBatch && differs([](const RecRKD& l) { return l.LotNo + '\n' + l.ProductionDate; });
    if (!places && !lots) return true;
    return MessageBox(this, GetLangString(places ? QStringLiteral("SaveHeadPlaceToLines") : QStringLiteral("SaveHeadLotToLines")),
                      GetLangString(QStringLiteral("MTWarn")), TMsgIcon::Question, QMessageBox::Yes | QMessageBox::No,
                      QMessageBox::No) == QMessageBox::Yes;
}

TCommandResult TFrmIN::Action_NewExecute() {
    const TCommandResult r = TBaseVoucherForm::Action_NewExecute();
    if (r != TCommandResult::Done) return r;
    // The lot number defaults to the document number (of the first line only, when each line
    // has its own); no production date.
    if (EdtPc) {
        EdtPc->setText(EdtDjbh->text());
        chkProDate->setChecked(false);
    } else {
        sgVoucherDetail->SetCells(LotCol(), sgVoucherDetail->FixedRows(), EdtDjbh->text());
    }
    return r;
}

TCommandResult TFrmIN::Action_redExecute() {
    if (TBaseVoucherForm::Action_redExecute() != TCommandResult::Done) return TCommandResult::Aborted;
    dtpDate->setDate(BusinessDateTime.date());
    dtpTime->setTime(BusinessDateTime.time());
    for (int r = sgVoucherDetail->FixedRows(); r < sgVoucherDetail->RowCount(); ++r) {
        const double qty = sgVoucherDetail->GetFloatValue(Col(rkdcol::Quantity), r);
        if (qty != 0) sgVoucherDetail->SetCells(Col(rkdcol::Quantity), r, FormatQty(-qty));
        const double amount = sgVoucherDetail->GetFloatValue(Col(rkdcol::Amount), r);
        if (amount != 0) sgVoucherDetail->SetCells(Col(rkdcol::Amount), r, FormatAmount(-amount));
        const QString part = sgVoucherDetail->Cells(Col(rkdcol::PartNumber), r).trimmed();
        if (!part.isEmpty())
            sgVoucherDetail->SetCells(Col(rkdcol::QOH), r,
                                      FormatQty(GetDocQOH(*DM, part, RowWarehouse(r), RowPosition(r), QString())));
    }
    CalcTotals();
    ClickButton(ToolBtnSave);
    if (nowStatus == TEditStatus::desAdd) {
        Action_UndoExecute();
        return TCommandResult::Aborted;
    }
    return TCommandResult::Done;
}

