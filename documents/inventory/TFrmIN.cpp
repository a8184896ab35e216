#include "documents/inventory/TFrmIN.h"

#include "datamodule/DM.h"
#include "datamodule/DMQtyDesc.h"
#include "datamodule/DMStockFigures.h"
#include "datamodule/DMTitles.h"
#include "datamodule/DMValidators.h"
#include "datamodule/storage/TDMStorage.h"
#include "documents/inventory/StockColumns.h"
#include "documents/inventory/StockLine.h"
#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/FixedFormatSettings.h"
#include "foundation/common/FloatText.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/controls/TFlowPanel.h"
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

TFrmIN::TFrmIN(CMD ACMD, const QString& AVoucherNO, QWidget* parent) : TBaseVoucherForm(vtRKD, ACMD, AVoucherNO, parent) {
    setWindowTitle(QStringLiteral("入库单编制"));
    PanelTitle->setText(QStringLiteral("物资(商品)入库单 "));

    auto* dateBox = new QWidget;
    dateBox->setObjectName(QStringLiteral("PanelDateTime"));
    auto* dl = new QHBoxLayout(dateBox);
    dl->setContentsMargins(0, 0, 0, 0);
    dtpDate = new QDateEdit(dateBox);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    dtpDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtpDate->setCalendarPopup(true);
    dtpTime = new QTimeEdit(dateBox);
    dtpTime->setObjectName(QStringLiteral("dtpTime"));
    dtpTime->setDisplayFormat(QStringLiteral("H:mm:ss"));
    dl->addWidget(dtpDate, 1);
    dl->addWidget(dtpTime, 1);
    AddHeadPanel(QStringLiteral("PanelDate"), QStringLiteral("lbDate"), QStringLiteral("入库日期"), dateBox);
    edtGfdw = NewSelector("edtGfdw");
    AddHeadPanel(QStringLiteral("PanelGfdw"), QStringLiteral("lbGfdw"), QStringLiteral("供应商"), edtGfdw);
    edtKF = NewSelector("edtKF");
    AddHeadPanel(QStringLiteral("PanelKF"), QStringLiteral("lbKF"), QStringLiteral("*库房"), edtKF);
    edtHw = NewSelector("edtHw");
    AddHeadPanel(QStringLiteral("PanelHw"), QStringLiteral("lbHw"), QStringLiteral("*货位"), edtHw);
    edtEE = NewSelector("edtEE");
    AddHeadPanel(QStringLiteral("PanelEE"), QStringLiteral("lbEE"), QStringLiteral("入库人"), edtEE);
    edtRkfs = NewSelector("edtRkfs");
    AddHeadPanel(QStringLiteral("PanelRkfs"), QStringLiteral("lbRkfs"), QStringLiteral("入库方式"), edtRkfs);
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
    // The head panels follow the number and memo panels of the base in the flow.
    PanelHead->SetControlIndex(Panel2, PanelHead->ControlCount());
    for (QWidget* p : PanelReserved) PanelHead->SetControlIndex(p, PanelHead->ControlCount());

    sgVoucherDetail->SGColumnCommaTextIdent = QStringLiteral("rkdcolumn");
    ApplyStockColumns(*sgVoucherDetail, RKDColumns(),
                      ColumnTitles(sgVoucherDetail->SGColumnCommaTextIdent, static_cast<int>(RKDColumns().size())),
                      CurrentUser.NoEditCostPrice != 0, CurrentUser.HidePrice != 0);
    sgVoucherDetail->SetRowCount(2);
    bIsMultiWP = false;
    bIsMultBatch = false;
    InitTotalGrid();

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
    SetEditing(false);
}

void TFrmIN::edtKFSetValue() { edtHw->setText(GetOnePositionTitlByWarehouse(*DM, KeyOf(edtKF))); }

bool TFrmIN::IsRowEditable(int ARow) { return sgVoucherDetail->Cells(rkdcol::MO, ARow).trimmed().isEmpty(); }

QStringList TFrmIN::RowCells(int ARow) const {
    QStringList cells;
    for (int c = 0; c < sgVoucherDetail->ColCount(); ++c) cells << sgVoucherDetail->Cells(c, ARow);
    return cells;
}

void TFrmIN::SetRowCells(int ARow, const QStringList& ACells) {
    for (int c = 0; c < sgVoucherDetail->ColCount() && c < ACells.size(); ++c)
        if (sgVoucherDetail->Cells(c, ARow) != ACells[c]) sgVoucherDetail->SetCells(c, ARow, ACells[c]);
}

void TFrmIN::sgVoucherDetailSelectCell(int ACol, int ARow, bool& CanSelect) {
    if (!GridEditing()) return;
    const int col = iCol, row = iRow;
    if (row >= sgVoucherDetail->FixedRows() && row < sgVoucherDetail->RowCount()) {
        const QString text = sgVoucherDetail->Cells(col, row);
        const QString formatted = ReformatStockCell(col, text);
        if (formatted != text) sgVoucherDetail->SetCells(col, row, formatted);
        if (formatted.trimmed() != OldCellValue) {
            if (col == rkdcol::PartNumber) {
                // A part number cannot be blanked by typing.
                if (formatted.trimmed().isEmpty()) sgVoucherDetail->SetCells(col, row, OldCellValue);
                else PartNumberEntered();
            } else if (col == rkdcol::Quantity || col == rkdcol::UnitPrice || col == rkdcol::Amount) {
                QStringList cells = RowCells(row);
                StockLineCellChanged(cells, col, QtyDesc);
                SetRowCells(row, cells);
            }
        }
    }
    TBaseVoucherForm::sgVoucherDetailSelectCell(ACol, ARow, CanSelect);
    if (CanSelect && (iCol == rkdcol::Quantity || iCol == rkdcol::UnitPrice || iCol == rkdcol::Amount))
        sgVoucherDetail->SetCells(iCol, iRow, StringFloatSkipping(sgVoucherDetail->Cells(iCol, iRow)));
}

void TFrmIN::sgVoucherDetailKeyPress(QChar& Key) {
    TBaseVoucherForm::sgVoucherDetailKeyPress(Key);
    if (Key.isNull() || nowStatus == TEditStatus::desBrow) return;
    const int col = sgVoucherDetail->Col();
    if (col != rkdcol::Quantity && col != rkdcol::UnitPrice && col != rkdcol::Amount) return;
    const QString decimal = QLocale().decimalPoint();
    const bool allowed = Key.unicode() <= 255 &&
                         (Key == QLatin1Char('\b') || Key == QLatin1Char('\r') || Key == QLatin1Char('+') ||
                          Key == QLatin1Char('-') || Key.isDigit() || Key == QLatin1Char('E') ||
                          Key == QLatin1Char('e') || QString(Key) == decimal);
    if (!allowed) {
        Key = QChar();
        MessageBeep();
    }
}

void TFrmIN::PartNumberEntered() {
    const int row = iRow;
    QString part = sgVoucherDetail->Cells(iCol, row).trimmed();
    RecWZ goods;
    bool valid = IsValidPartNumber(*DM, part, goods);
    if (!valid) {
        part = SelectPartNumber(this, false, part).trimmed();
        sgVoucherDetail->SetCells(iCol, row, part);
        valid = IsValidPartNumber(*DM, part, goods);
    }
    if (!valid || sgVoucherDetail->Cells(iCol, row).trimmed().isEmpty()) {
        sgVoucherDetail->SetCells(iCol, row, QString());
        MessageBeep();
        TBaseVoucherForm::PartNumberEntered();
        return;
    }
    OldCellValue = goods.PartNumber;
    if (!PickedPartNumber.isEmpty() && sgVoucherDetail->Cells(iCol, row).trimmed() == PickedPartNumber) {
        // A stock row double-clicked in the goods picker gives the head its place and the quantity.
        edtKF->setText(GetWarehouseTitl(*DM, PickedWarehouseCode));
        edtHw->setText(GetPositionTitl(*DM, PickedWarehouseCode, PickedPositionCode));
        sgVoucherDetail->SetCells(rkdcol::Quantity, row, FormatQty(PickedQuantity));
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
    if (row == sgVoucherDetail->RowCount() - 1) sgVoucherDetail->AppendRow();
    RenumberRows();
    sgVoucherDetail->SetCells(rkdcol::QOH, row,
                              FormatQty(GetDocQOH(*DM, goods.PartNumber, KeyOf(edtKF), KeyOf(edtHw), QString())));
    CalcTotals();
    TBaseVoucherForm::PartNumberEntered();
}

void TFrmIN::ShowVoucher() {
    const ARKD& doc = Records.rkd;
    const RecRKDHZ& h = doc.RKDHZ;
    EdtDjbh->setText(h.VoucherNO);
    if (!doc.RKDS.empty()) {
        const RecRKD& first = doc.RKDS.front();
        EdtPc->setText(first.LotNo);
        QDateTime pro;
        const bool hasPro = !first.ProductionDate.trimmed().isEmpty() &&
                            TryStrToDateTime(first.ProductionDate, pro, FixedFormatSettings);
        if (hasPro) dtpProDate->setDate(pro.date());
        chkProDate->setChecked(hasPro);
        edtKF->setText(GetWarehouseTitl(*DM, first.WarehouseCode));
        edtHw->setText(GetPositionTitl(*DM, first.WarehouseCode, first.PositionCode));
    }
    edtEE->setText(GetEmployeeTitl(*DM, h.StockerNO));
    edtRkfs->setText(h.WayOfStock);
    QDateTime in;
    if (!h.WarehouseInDate.isEmpty() && TryStrToDateTime(h.WarehouseInDate, in, FixedFormatSettings)) {
        dtpDate->setDate(in.date());
        dtpTime->setTime(in.time());
    }
    LbOperator->setText(h._Operator);
    LbOpDate->setText(h.OperatDate);
    EdtBZ->setPlainText(h.Memo);
    for (int i = 0; i < 5; ++i) edtReserved[i]->setText(h.Reserved[static_cast<std::size_t>(i)]);
    edtGfdw->setText(GetSupplierTitl(*DM, h.SupplierNO));
    sgTotal->SetCells(rkdcol::Quantity, 0, FormatQty(h.TotalQuantity));
    sgTotal->SetCells(rkdcol::Amount, 0, FormatAmount(h.TotalAmount));
    sgTotal->SetCells(rkdcol::TCSize, 0, FormatSize(h.TotalCSize));
    sgTotal->SetCells(rkdcol::TBSize, 0, FormatSize(h.TotalBSize));
    sgTotal->SetCells(rkdcol::TGrossWeight, 0, FormatWeight(h.TotalGrossWeight));
    sgTotal->SetCells(rkdcol::TNetWeight, 0, FormatWeight(h.TotalNetWeight));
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
        c[rkdcol::Name] = l.Name;
        c[rkdcol::Specification] = l.Specification;
        c[rkdcol::Desc1] = l.description1;
        c[rkdcol::Desc2] = l.description2;
        c[rkdcol::Desc3] = l.description3;
        c[rkdcol::ProducingArea] = l.producingarea;
        c[rkdcol::Unit] = l.sUnit;
        c[rkdcol::Quantity] = FormatQty(l.Quantity);
        c[rkdcol::QtyDesc] = l.QtyDesc;
        c[rkdcol::UnitPrice] = FormatPrice(l.UnitPrice);
        c[rkdcol::Amount] = FormatAmount(l.Amount);
        c[rkdcol::QOH] = FormatQty(l.RemainingQuantity);
        c[rkdcol::Memo] = l.Memo;
        c[rkdcol::CSize] = FormatSize(l.CSize);
        c[rkdcol::BSize] = FormatSize(l.BSize);
        c[rkdcol::GrossWeight] = FormatWeight(l.GrossWeight);
        c[rkdcol::NetWeight] = FormatWeight(l.NetWeight);
        c[rkdcol::TCSize] = FormatSize(l.TCSize);
        c[rkdcol::TBSize] = FormatSize(l.TBSize);
        c[rkdcol::TGrossWeight] = FormatWeight(l.TGrossWeight);
        c[rkdcol::TNetWeight] = FormatWeight(l.TNetWeight);
        for (int k = 0; k < 5; ++k) c[rkdcol::Reserved0 + k] = l.Reserved[static_cast<std::size_t>(k)];
        SetRowCells(r, c);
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
    h.TotalQuantity = sgTotal->GetFloatValue(rkdcol::Quantity, 0);
    h.TotalAmount = sgTotal->GetFloatValue(rkdcol::Amount, 0);
    h.InvoiceDate = edtInvoiceDate->text();
    h.InvoiceType = edtInvoiceType->text();
    h.InvoiceNO = edtInvoiceNO->text();
    h.InvoiceMemo = edtInvoiceMemo->text();
    h.InvoiceAmount = StringToFloatDefSkipping(edtInvoiceAmount->text(), 0);

    AARKD.RKDS.clear();
    const QString production = chkProDate->isChecked() ? DateToStr(dtpProDate->date(), FixedFormatSettings) : QString();
    for (int r = sgVoucherDetail->FixedRows(); r < sgVoucherDetail->RowCount(); ++r) {
        RecRKD l;
        l.VoucherNO = no;
        QString noText = sgVoucherDetail->Cells(rkdcol::NO, r);
        if (noText.startsWith(QLatin1Char('*'))) noText.remove(0, 1);
        l.NO = noText.trimmed().toInt();
        l.MO_VoucherNo = sgVoucherDetail->Cells(rkdcol::MO, r).trimmed();
        l.MO_NO = static_cast<int>(sgVoucherDetail->GetFloatValue(rkdcol::MO_NO, r));
        l.JA_VoucherNo = sgVoucherDetail->Cells(rkdcol::JA, r).trimmed();
        l.JA_NO = static_cast<int>(sgVoucherDetail->GetFloatValue(rkdcol::JA_NO, r));
        l.PartNumber = sgVoucherDetail->Cells(rkdcol::PartNumber, r).trimmed();
        l.Quantity = sgVoucherDetail->GetFloatValue(rkdcol::Quantity, r);
        l.QtyDesc = sgVoucherDetail->Cells(rkdcol::QtyDesc, r);
        l.UnitPrice = sgVoucherDetail->GetFloatValue(rkdcol::UnitPrice, r);
        l.Amount = sgVoucherDetail->GetFloatValue(rkdcol::Amount, r);
        l.RemainingQuantity = sgVoucherDetail->GetFloatValue(rkdcol::QOH, r);
        l.WarehouseCode = KeyOf(edtKF);
        l.PositionCode = KeyOf(edtHw);
        l.LotNo = EdtPc->text().trimmed();
        l.ProductionDate = production;
        l.Memo = sgVoucherDetail->Cells(rkdcol::Memo, r);
        for (int k = 0; k < 5; ++k)
            l.Reserved[static_cast<std::size_t>(k)] = sgVoucherDetail->Cells(rkdcol::Reserved0 + k, r);
        AARKD.RKDS.push_back(std::move(l));
    }
}

bool TFrmIN::SaveVoucher() {
    ARKD doc;
    doc.OldVoucherNO = Records.rkd.RKDHZ.VoucherNO;
    FormToRecord(doc);
    QString error;
    if (!Storage().SaveRKD(doc, nowStatus == TEditStatus::desAdd, error, false)) {
        MessageBox(this, error, GetLangString(QStringLiteral("MTInformation")), TMsgIcon::Warning);
        return false;
    }
    Records.rkd = doc;
    Records.rkd.OldVoucherNO = Records.rkd.RKDHZ.VoucherNO;
    return true;
}

TCommandResult TFrmIN::Action_SaveExecute() {
    if (edtKF->text().trimmed().isEmpty()) {
        MessageBox(this, GetLangString(QStringLiteral("WarehouseNameEmpty")),
                   GetLangString(QStringLiteral("MTInformation")), TMsgIcon::Information);
        edtKF->setFocus();
        return TCommandResult::Aborted;
    }
    if (edtHw->text().trimmed().isEmpty()) {
        MessageBox(this, GetLangString(QStringLiteral("PositionNameEmpty")),
                   GetLangString(QStringLiteral("MTInformation")), TMsgIcon::Information);
        edtHw->setFocus();
        return TCommandResult::Aborted;
    }
    return TBaseVoucherForm::Action_SaveExecute();
}

TCommandResult TFrmIN::Action_NewExecute() {
    const TCommandResult r = TBaseVoucherForm::Action_NewExecute();
    if (r != TCommandResult::Done) return r;
    // The lot number defaults to the document number; no production date.
    EdtPc->setText(EdtDjbh->text());
    chkProDate->setChecked(false);
    return r;
}

TCommandResult TFrmIN::Action_redExecute() {
    if (TBaseVoucherForm::Action_redExecute() != TCommandResult::Done) return TCommandResult::Aborted;
    dtpDate->setDate(BusinessDateTime.date());
    dtpTime->setTime(BusinessDateTime.time());
    for (int r = sgVoucherDetail->FixedRows(); r < sgVoucherDetail->RowCount(); ++r) {
        const double qty = sgVoucherDetail->GetFloatValue(rkdcol::Quantity, r);
        if (qty != 0) sgVoucherDetail->SetCells(rkdcol::Quantity, r, FormatQty(-qty));
        const double amount = sgVoucherDetail->GetFloatValue(rkdcol::Amount, r);
        if (amount != 0) sgVoucherDetail->SetCells(rkdcol::Amount, r, FormatAmount(-amount));
        const QString part = sgVoucherDetail->Cells(rkdcol::PartNumber, r).trimmed();
        if (!part.isEmpty())
            sgVoucherDetail->SetCells(rkdcol::QOH, r, FormatQty(GetDocQOH(*DM, part, KeyOf(edtKF), KeyOf(edtHw), QString())));
    }
    CalcTotals();
    ClickButton(ToolBtnSave);
    if (nowStatus == TEditStatus::desAdd) {
        Action_UndoExecute();
        return TCommandResult::Aborted;
    }
    return TCommandResult::Done;
}

