/*
 * Builds the purchase order's window and moves an order between the record in Records.cgdhd, the
 * controls and the storage. The constructor creates the head, sets up the line grid from a column
 * table and leaves the form out of editing. ShowVoucher writes the record into the window, and
 * FormToRecord reads the window into a separate record. SaveVoucher stores that record and
 * replaces Records.cgdhd only when the storage accepts it. Columns are addressed by position
 * throughout, so the column table, the pocol indexes and the cell list in ShowVoucher must keep
 * one order.
 */
#include "documents/purchase/TFrmPurchaseOrder_multtaxrate.h"

#include "datamodule/DM.h"
#include "datamodule/DMTitles.h"
#include "datamodule/DMValueLists.h"
#include "datamodule/RecUSER.h"
#include "datamodule/storage/TDMStorage.h"
#include "documents/inventory/StockColumns.h"
#include "documents/inventory/StockEditing.h"
#include "documents/purchase/PurchaseHead.h"
#include "documents/trade/PurchasePartNumberEntry.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/FloatText.h"
#include "foundation/common/FormatFloatN.h"
#include "foundation/common/SqlText.h"
#include "foundation/controls/TFlowPanel.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/ini/TMemIniFile.h"
#include "platform/mysql/MyQuery.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>
#include <QToolButton>

namespace tfrm_purchase_order_multtaxrate {

using P = TColPrecision;
using B = TColButton;
constexpr TAlignment L = taLeftJustify, R = taRightJustify, C = taCenter;

// The 38 line columns: field, read-only, price or amount (masked under HidePrice), button,
// alignment, precision.
const std::vector<TStockColumn>& OrderColumns() {
    // A row's position here is its column number in the grid, counted from 0: NO is 0, Quantity
    // 13, QOH 27 and Additional1 to Additional5 are 33 to 37. A column inserted in the middle
    // shifts all later ones. The table is built on the first call and lives until the program
    // ends, so the returned reference stays valid.
    static const std::vector<TStockColumn> columns = {
        {"NO", false, false, B::Ellipsis, C, P::None},
        {"PartNumber", false, false, B::Ellipsis, L, P::None},
        {"Name", true, false, B::None, L, P::None},
        {"Specification", true, false, B::None, L, P::None},
        {"Description1", true, false, B::None, L, P::None},
        {"Description2", true, false, B::None, L, P::None},
        {"Description3", true, false, B::None, L, P::None},
        {"CSize", true, false, B::None, R, P::Size},
        {"BSize", true, false, B::None, R, P::Size},
        {"GrossWeight", true, false, B::None, R, P::Weight},
        {"NetWeight", true, false, B::None, R, P::Weight},
        {"ProducingArea", true, false, B::None, L, P::None},
        {"Unit", true, false, B::None, L, P::None},
        {"Quantity", false, false, B::Ellipsis, R, P::Qty},
        {"QtyDesc", true, false, B::None, R, P::None},
        {"TaxRate", false, false, B::PickList, R, P::None},
        {"FCNoTaxCostPrice", false, true, B::None, R, P::Price},
        {"TaxCostPrice", false, true, B::None, R, P::Price},
        {"NoTaxCostPrice", false, true, B::None, R, P::Price},
        {"DR", false, false, B::Ellipsis, R, P::None},
        {"DRDesc", true, false, B::None, L, P::None},
        {"DA", false, false, B::None, R, P::Amount},
        {"NoTaxAmount", false, true, B::None, R, P::Amount},
        {"Tax", true, true, B::None, R, P::Amount},
        {"ActualAmount", false, true, B::None, R, P::Amount},
        {"InQuantity", true, false, B::None, R, P::Qty},
        {"RemainingQuantity", true, false, B::None, R, P::Qty},
        {"QOH", true, false, B::None, R, P::Qty},
        {"Memo", false, false, B::PickList, L, P::None},
        {"TCSize", true, false, B::None, R, P::Size},
        {"TBSize", true, false, B::None, R, P::Size},
        {"TGrossWeight", true, false, B::None, R, P::Weight},
        {"TNetWeight", true, false, B::None, R, P::Weight},
        {"Additional1", false, false, B::None, L, P::None},
        {"Additional2", false, false, B::None, L, P::None},
        {"Additional3", false, false, B::None, L, P::None},
        {"Additional4", false, false, B::None, L, P::None},
        {"Additional5", false, false, B::None, L, P::None},
    };
    return columns;
}

} // namespace tfrm_purchase_order_multtaxrate

TFrmPurchaseOrder_multtaxrate::TFrmPurchaseOrder_multtaxrate(CMD ACMD, const QString& AVoucherNO, QWidget* parent)
    : TTradeVoucherForm(*TradeLineMemberOf(QStringLiteral("TFrmPurchaseOrder_multtaxrate")), vtCGDHD, ACMD,
                        AVoucherNO, parent) {
    setWindowTitle(QStringLiteral("采购订货单编制"));
    PanelTitle->setText(QStringLiteral("采购订货单"));
    // Comes before the layout check and the address list below, which use PanelFC and EdtDhdz;
    // both pointers are set in this call.
    CreateHeadPanels();

    // Set before the titles are fetched, since ColumnTitles is asked for them by this identifier.
    sgVoucherDetail->SGColumnCommaTextIdent = QStringLiteral("cgdhdcolumn_multtaxrate");
    const std::vector<TStockColumn>& columns = tfrm_purchase_order_multtaxrate::OrderColumns();
    ApplyStockColumns(*sgVoucherDetail, columns,
                      ColumnTitles(sgVoucherDetail->SGColumnCommaTextIdent, static_cast<int>(columns.size())), false,
                      CurrentUser.HidePrice != 0);
    // Fills in field names only where a column has none yet, so a name already set is kept. The
    // loop runs to pocol::Count but indexes the column table, so the table must have at least that
    // many rows.
    for (int i = 0; i < pocol::Count; ++i)
        if (sgVoucherDetail->Columns()->Items(i)->FieldName().isEmpty())
            sgVoucherDetail->Columns()->Items(i)->SetFieldName(QLatin1String(columns[static_cast<std::size_t>(i)].Field));
    sgVoucherDetail->SetRowCount(2);
    FillTaxRatePickList();

    // The currency panel and the foreign-currency price show only when the layout holds the
    // key (its value is not read here; the layout restore applies it).
    const TMemIniFile layout(GetExePath() + QStringLiteral("ColWidth.ini"));
    if (!layout.ValueExists(Section(), QStringLiteral("PanelFC.Visible"))) {
        PanelFC->setVisible(false);
        // The column is looked up by field name, which is why the names are completed first. A
        // negative index means there is no such column, and the width is then left alone.
        const int fc = sgVoucherDetail->ToColIndex(QStringLiteral("FCNoTaxCostPrice"));
        if (fc >= 0) sgVoucherDetail->SetColWidths(fc, -1);
    }
    // Every arrival address of a stored order (read through the key on ArrivalsAddr).
    QStringList addresses;
    // The list is filled once, while the form is being built; an address saved by another user
    // later appears only in a form opened after that.
    GetFieldValueList(*DM, addresses, QStringLiteral("purchaseorderhz"), QStringLiteral("distinct ArrivalsAddr"),
                      QString(), QString(), false);
    // Qt treats a null and an empty string as equal, so this drops both kinds of blank address.
    addresses.removeAll(QString());
    EdtDhdz->addItems(addresses);
    // Adding items to an empty combo box selects the first one. Without this reset a new order
    // would start with some other order's address.
    EdtDhdz->setCurrentIndex(-1);
    bIsMultiWP = false;
    bIsMultBatch = false;
    InitTotalGrid();

    CreateTitleButtons();
    btnBOMSplit->show();
    // Comes after CreateTitleButtons, whose actions start disabled. UpdateEditorActions enables
    // them only in the desEdit and desAdd states.
    SetEditing(false);
}

// Creates the head's input controls and places each in a captioned panel of the flow. It must run
// once, before anything reads or fills the head, because ShowVoucher and FormToRecord use these
// pointers without a null check.
void TFrmPurchaseOrder_multtaxrate::CreateHeadPanels() {
    EdtHtbh = new QLineEdit;
    EdtHtbh->setObjectName(QStringLiteral("EdtHtbh"));
    AddHeadPanel(QStringLiteral("PanelHtbh"), QStringLiteral("Label19"), QStringLiteral("合同编号"), EdtHtbh);
    edtGfdw = NewHeadSelector("edtGfdw");
    AddHeadPanel(QStringLiteral("PanelGfdw"), QStringLiteral("Label3"), QStringLiteral("供应商"), edtGfdw);
    AddHeadPanel(QStringLiteral("PanelOrderDate"), QStringLiteral("Label12"), QStringLiteral("订货日期"),
                 NewDateTimeBox(dtpOrderDate, dtpOrderTime));
    AddHeadPanel(QStringLiteral("PanelArriveDate"), QStringLiteral("Label8"), QStringLiteral("预计到货日期"),
                 NewDateTimeBox(dtpArriveDate, dtpArriveTime));
    // NewDateTimeBox supplies the date and time editors, so their object names can only be set
    // after the boxes above have been made.
    dtpOrderDate->setObjectName(QStringLiteral("dtpOrderDate"));
    dtpOrderTime->setObjectName(QStringLiteral("dtpOrderTime"));
    dtpArriveDate->setObjectName(QStringLiteral("dtpArriveDate"));
    dtpArriveTime->setObjectName(QStringLiteral("dtpArriveTime"));
    edtDept = NewHeadSelector("edtDept");
    AddHeadPanel(QStringLiteral("PanelDept"), QStringLiteral("Label10"), QStringLiteral("采购部门"), edtDept);
    edtEE = NewHeadSelector("edtEE");
    AddHeadPanel(QStringLiteral("PanelEE"), QStringLiteral("Label4"), QStringLiteral("业务员"), edtEE);
    edtCglx = NewHeadSelector("edtCglx");
    AddHeadPanel(QStringLiteral("PanelCglx"), QStringLiteral("Label11"), QStringLiteral("采购类型"), edtCglx);
    edtFyfs = NewHeadSelector("edtFyfs");
    AddHeadPanel(QStringLiteral("PanelFyfs"), QStringLiteral("Label6"), QStringLiteral("发运方式"), edtFyfs);
    EdtDhdz = new QComboBox;
    EdtDhdz->setObjectName(QStringLiteral("EdtDhdz"));
    EdtDhdz->setEditable(true);
    // A typed address stays in the edit line without joining the list when Enter is pressed.
    // FormToRecord reads the current text, not the selected item, so an address outside the list
    // is stored as well.
    EdtDhdz->setInsertPolicy(QComboBox::NoInsert);
    KeepEnteredItems(EdtDhdz);
    AddHeadPanel(QStringLiteral("PanelDhdz"), QStringLiteral("Label13"), QStringLiteral("到货地址"), EdtDhdz);
    edtZffs = NewHeadSelector("edtZffs");
    AddHeadPanel(QStringLiteral("PanelZffs"), QStringLiteral("Label7"), QStringLiteral("支付方式"), edtZffs);

    // The currency panel: currency, exchange rate and the "fx" button.
    PanelFC = AddCurrencyPanel(edtCurrency);
    AcceptNumberKeysOnly(edtExchangeRate);

    // The head panels follow the number and memo panels of the base in the flow.
    PanelHead->SetControlIndex(Panel2, PanelHead->ControlCount());
    // Each move puts a panel behind all the others. Going through them in turn therefore leaves
    // Panel2 first and the reserved panels after it in their own order.
    for (QWidget* p : PanelReserved) PanelHead->SetControlIndex(p, PanelHead->ControlCount());
}

void TFrmPurchaseOrder_multtaxrate::PartNumberEntered() { PurchasePartNumberEntered(*this, nullptr, nullptr); }

// Fills the window from Records.cgdhd, which must hold the order already: first the head, then the
// totals, then the lines. The base's part runs last, when all of these are in place.
void TFrmPurchaseOrder_multtaxrate::ShowVoucher() {
    const ACGDHD& doc = Records.cgdhd;
    const RecPURCHASEORDERHZ& h = doc.CGDHDHZ;
    EdtDjbh->setText(h.VoucherNo);
    EdtHtbh->setText(h.ContractNo);
    // Supplier, department and employee are stored as codes but shown as titles looked up in the
    // database. FormToRecord gets the code back with KeyOf. Purchase type, dispatch type and
    // payment type are plain texts and go both ways unchanged.
    edtGfdw->setText(GetSupplierTitl(*DM, h.SupplierNo));
    ShowDateTime(dtpOrderDate, dtpOrderTime, h.PODate);
    ShowDateTime(dtpArriveDate, dtpArriveTime, h.ArrivalsDate);
    edtDept->setText(GetDeptTitl(*DM, h.PODepartment));
    edtEE->setText(GetEmployeeTitl(*DM, h.REPS));
    edtCglx->setText(h.POType);
    edtFyfs->setText(h.DispatchType);
    EdtDhdz->setCurrentText(h.ArrivalsAddr);
    edtZffs->setText(h.PayType);
    edtCurrency->setText(h.Currency);
    edtExchangeRate->setText(FormatFloatN(h.ExchangeRate, FormatExchangeRateFloat));
    ShowBaseHead(*this, h);

    // The totals shown are those stored in the head, not sums of the lines loaded below.
    sgTotal->SetCells(pocol::Quantity, 0, FormatQty(h.TotalQuantity));
    sgTotal->SetCells(pocol::InQuantity, 0, FormatQty(h.TotalInQty));
    sgTotal->SetCells(pocol::RemainingQuantity, 0, FormatQty(h.TotalRemainingQty));
    sgTotal->SetCells(pocol::DA, 0, FormatAmount(h.TotalDA));
    sgTotal->SetCells(pocol::NoTaxAmount, 0, FormatAmount(h.NoTaxTotalAmount));
    sgTotal->SetCells(pocol::Tax, 0, FormatAmount(h.TotalTax));
    sgTotal->SetCells(pocol::ActualAmount, 0, FormatAmount(h.TotalAmount));
    sgTotal->SetCells(pocol::TCSize, 0, FormatSize(h.TotalCSize));
    sgTotal->SetCells(pocol::TBSize, 0, FormatSize(h.TotalBSize));
    sgTotal->SetCells(pocol::TGrossWeight, 0, FormatWeight(h.TotalGrossWeight));
    sgTotal->SetCells(pocol::TNetWeight, 0, FormatWeight(h.TotalNetWeight));

    // The callback gets two numbers: r is the row in the grid and i the index of the line in the
    // record. They must not be swapped.
    ShowStockRows(*this, static_cast<int>(doc.CGDHDS.size()), [this, &doc](int r, int i) {
        const RecPURCHASEORDER& l = doc.CGDHDS[static_cast<std::size_t>(i)];
        QStringList c;
        c.reserve(pocol::Count);
        c << l.Promotioned + QString::number(l.No) << l.PartNumber << l.Name << l.Specification << l.description1
          << l.description2 << l.description3 << FormatSize(l.CSize) << FormatSize(l.BSize)
          << FormatWeight(l.GrossWeight) << FormatWeight(l.NetWeight) << l.producingarea << l.sUnit
          << FormatQty(l.Quantity) << l.QtyDesc << TTradeLineEngine::TaxRateText(l.TaxRate)
          << FormatPrice(l.FCNoTaxCostPrice) << FormatPrice(l.TaxCostPrice) << FormatPrice(l.NoTaxCostPrice)
          << FormatFloatN(l.DR, FormatDRFloat) << l.DRDesc << FormatAmount(l.DA) << FormatAmount(l.NoTaxAmount)
          << FormatAmount(l.Tax) << FormatAmount(l.ActualAmount) << FormatQty(l.InQuantity)
          << FormatQty(l.RemainingQuantity) << QString() << l.Memo << FormatSize(l.TCSize) << FormatSize(l.TBSize)
          << FormatWeight(l.TGrossWeight) << FormatWeight(l.TNetWeight);
        // The reserved texts follow the 33 texts above and so land in columns 33 to 37.
        for (const QString& s : l.Reserved) c << s;
        // An empty text is not written, so the cell keeps what it held before; for QOH this is the
        // case on every line. The double bound keeps both the list and the grid's columns within
        // range.
        for (int k = 0; k < pocol::Count && k < c.size(); ++k)
            if (!c[k].isEmpty()) sgVoucherDetail->SetCells(k, r, c[k]);
    });
    TTradeVoucherForm::ShowVoucher();
}

// Reads the whole window into A, the head first because each line copies its order number.
// A.OldVoucherNO is not touched; the callers set it themselves. ALineSuppliers decides whether the
// goods' suppliers are looked up, and the split by supplier depends on them because it groups the
// lines that way.
void TFrmPurchaseOrder_multtaxrate::FormToRecord(ACGDHD& A, bool ALineSuppliers) {
    RecPURCHASEORDERHZ& h = A.CGDHDHZ;
    const TBaseHeadFields base = BaseHeadFromForm(*this);
    h.VoucherNo = base.VoucherNO;
    h.ContractNo = EdtHtbh->text().trimmed();
    h.PODate = StoredDateTime(dtpOrderDate, dtpOrderTime);
    h.ArrivalsDate = StoredDateTime(dtpArriveDate, dtpArriveTime);
    h.PODepartment = KeyOf(edtDept);
    h.SupplierNo = KeyOf(edtGfdw);
    h.REPS = KeyOf(edtEE);
    h.POType = edtCglx->text();
    h.DispatchType = edtFyfs->text();
    h.ArrivalsAddr = EdtDhdz->currentText();
    h.PayType = edtZffs->text();
    h.Currency = edtCurrency->text();
    // A text that cannot be read as a number, such as an emptied box, gives the default 0.
    h.ExchangeRate = StringToFloatDefSkipping(edtExchangeRate->text(), 0);
    // The totals are taken from the total row and not summed again here, so that row must be up to
    // date before this call. The split computes its own totals for each supplier's order.
    h.TotalQuantity = sgTotal->GetFloatValue(pocol::Quantity, 0);
    h.TotalDA = sgTotal->GetFloatValue(pocol::DA, 0);
    h.NoTaxTotalAmount = sgTotal->GetFloatValue(pocol::NoTaxAmount, 0);
    h.TotalTax = sgTotal->GetFloatValue(pocol::Tax, 0);
    h.TotalAmount = sgTotal->GetFloatValue(pocol::ActualAmount, 0);
    h.TotalRemainingQty = sgTotal->GetFloatValue(pocol::RemainingQuantity, 0);
    h.TotalInQty = sgTotal->GetFloatValue(pocol::InQuantity, 0);
    h._Operator = base.Operator;
    h.KAName = base.KAName;
    h.OperatDate = base.OperatDate;
    h.Memo = base.Memo;
    h.Reserved = base.Reserved;

    const TImpStringgrid& g = *sgVoucherDetail;
    // The goods' own suppliers, read for all lines at once (the writer's same-supplier rule
    // compares them with the head's, the split groups the lines by them).
    QStringList quoted;
    // The flag stands in the loop condition: when it is false no part is collected, the query
    // below is skipped and each line's supplier stays empty. Rows without a part number are passed
    // over.
    for (int r = g.FixedRows(); ALineSuppliers && r < g.RowCount(); ++r) {
        const QString part = g.Cells(pocol::PartNumber, r).trimmed();
        if (!part.isEmpty()) quoted << QLatin1Char('"') + EscapeSQLStr(part) + QLatin1Char('"');
    }
    QHash<QString, QString> suppliers;
    if (!quoted.isEmpty()) {
        // A part used on several lines is asked for once. The comparison is by exact case, so
        // "ab1" and "AB1" both stay in the list, but they end up under one key in the map.
        quoted.removeDuplicates();
        // The "set statement ... for" prefix is MariaDB syntax that changes the setting for this
        // one query and leaves the session as it was.
        tarvik::mysql::TMyQuery q(DM->Connection());
        // The list kept as a list of keys, however long.
        q.Open(QStringLiteral("set statement in_predicate_conversion_threshold=0 for select partnumber,supplierno from wz "
                              "where partnumber in (") +
               quoted.join(QLatin1Char(',')) + QLatin1Char(')'));
        // Keys are put in upper case here and again at the lookup below. A part typed as "ab1"
        // then finds its supplier even when the table spells it "AB1".
        for (int r = 0; r < q.RecordCount(); ++r)
            suppliers.insert(q.Value(r, 0).AsString().toUpper(), q.Value(r, 1).AsString());
    }

    // Old lines are removed first, so a record that already holds lines does not get them twice.
    A.CGDHDS.clear();
    A.CGDHDS.reserve(static_cast<std::size_t>(g.RowCount() - g.FixedRows()));
    // Each row becomes a line, also one without a part number. The split by supplier deletes such
    // rows beforehand for this reason; otherwise they would count as lines of the empty supplier.
    for (int r = g.FixedRows(); r < g.RowCount(); ++r) {
        RecPURCHASEORDER l;
        l.VoucherNo = h.VoucherNo;
        l.No = StockRowNO(g, r);
        // Undoes the star that ShowVoucher puts in front of the number: "*3" marks the line as
        // promoted, while a plain "3" leaves Promotioned empty.
        if (g.Cells(pocol::NO, r).startsWith(QLatin1Char('*'))) l.Promotioned = QStringLiteral("*");
        l.PartNumber = g.Cells(pocol::PartNumber, r).trimmed();
        l.TaxRate = g.GetFloatValue(pocol::TaxRate, r);
        l.Quantity = g.GetFloatValue(pocol::Quantity, r);
        l.FCNoTaxCostPrice = g.GetFloatValue(pocol::FCNoTaxCostPrice, r);
        l.TaxCostPrice = g.GetFloatValue(pocol::TaxCostPrice, r);
        l.NoTaxCostPrice = g.GetFloatValue(pocol::NoTaxCostPrice, r);
        l.DR = g.GetFloatValue(pocol::DR, r);
        l.DA = g.GetFloatValue(pocol::DA, r);
        l.NoTaxAmount = g.GetFloatValue(pocol::NoTaxAmount, r);
        l.Tax = g.GetFloatValue(pocol::Tax, r);
        l.ActualAmount = g.GetFloatValue(pocol::ActualAmount, r);
        l.RemainingQuantity = g.GetFloatValue(pocol::RemainingQuantity, r);
        l.InQuantity = 0;
        l.QtyDesc = g.Cells(pocol::QtyDesc, r);
        l.DRDesc = g.Cells(pocol::DRDesc, r);
        l.Memo = g.Cells(pocol::Memo, r);
        // Needs the five reserved columns to stand side by side, starting at pocol::Reserved0.
        for (int k = 0; k < 5; ++k) l.Reserved[static_cast<std::size_t>(k)] = g.Cells(pocol::Reserved0 + k, r);
        // A part missing from the map gets an empty supplier. The split treats that as a supplier
        // of its own, so such lines go together into one order.
        l.SupplierNo = suppliers.value(l.PartNumber.toUpper());
        A.CGDHDS.push_back(std::move(l));
    }
}

// Works on a fresh record, so a refused save leaves Records.cgdhd and the window as they were. The
// user has then seen the reason, and false tells the caller that nothing was taken over.
bool TFrmPurchaseOrder_multtaxrate::SaveVoucher() {
    ACGDHD doc;
    // The old number comes from the record last loaded or saved, not from the number box. It is
    // still known after the user has typed a different number.
    doc.OldVoucherNO = Records.cgdhd.CGDHDHZ.VoucherNo;
    // The lines' suppliers serve the writer's same-supplier rule only: read while it applies.
    FormToRecord(doc, itemssuppliers == 0 && bsamevendor && !KeyOf(edtGfdw).isEmpty());
    QString error;
    if (!Storage().SaveCGDHD(doc, nowStatus == TEditStatus::desAdd, error)) {
        ShowSaveRefusal(this, error);
        return false;
    }
    Records.cgdhd = doc;
    // The number just stored becomes the old one. An order loaded as A and saved as B is sent with
    // old number A, and from here on its old number is B.
    Records.cgdhd.OldVoucherNO = Records.cgdhd.CGDHDHZ.VoucherNo;
    return true;
}

// The purchase order has no action behind this command: nothing changes, and the caller is told it
// was aborted.
TCommandResult TFrmPurchaseOrder_multtaxrate::Action_redExecute() { return TCommandResult::Aborted; }
