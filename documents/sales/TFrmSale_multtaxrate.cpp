/*
 * Edits a sales delivery by moving one AXSCKD record between Records.xsckd and the controls. The
 * constructor builds the head panels, the line grid and the totals; ShowVoucher copies the record
 * into them, and FormToRecord reads them back into a fresh record that SaveVoucher hands to the
 * storage. Action_SaveExecute checks the customer and the place before the base's save runs, while
 * SaveVoucher settles the question of loyalty points before it reads the form. Action_redExecute
 * prepares a reversal and lends its points to PointsNeeded through FReversalPoints until that save
 * has ended. Grid columns are addressed through Col(), so the same code serves a layout with extra
 * place columns.
 */
#include "documents/sales/TFrmSale_multtaxrate.h"

#include "datamodule/DM.h"
#include "datamodule/DMTitles.h"
#include "datamodule/RecUSER.h"
#include "datamodule/storage/TDMStorage.h"
#include "documents/framework/TLineWarehouseCells.h"
#include "documents/inventory/StockEditing.h"
#include "documents/sales/SalesColumns.h"
#include "documents/sales/SalesEditing.h"
#include "documents/sales/SalesPartNumberEntry.h"
#include "documents/sales/lines/LoyaltyPoints.h"
#include "documents/sales/lines/SalesLineGrid.h"
#include "documents/trade/NumberTexts.h"
#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/FloatText.h"
#include "foundation/common/FormatFloatN.h"
#include "foundation/common/LangFormat.h"
#include "foundation/common/SqlText.h"
#include "foundation/controls/TFlowPanel.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TKeyComboBox.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/forms/ShowBalloonTip.h"
#include "foundation/language/Language.h"
#include "platform/mysql/MyQuery.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>
#include <QToolButton>

using tarvik::ui::MessageBox;
using tarvik::ui::TMsgIcon;

namespace tfrm_sale_multtaxrate {

QString Num(double v, int decimals) { return FormatFloatN(v, decimals); }

// Separates the goods names in the refusal of CheckUsePoints and fills the second and fourth
// argument of its points messages.
const QString CR = QStringLiteral("\r");

} // namespace tfrm_sale_multtaxrate

TFrmSale_multtaxrate::TFrmSale_multtaxrate(CMD ACMD, const QString& AVoucherNO, QWidget* parent)
    : TFrmSale_multtaxrate("TFrmSale_multtaxrate", ACMD, AVoucherNO, parent) {}

// The class name selects the line member, and the result of the lookup is dereferenced at once, so
// a derived editor must pass a name that TradeLineMemberOf knows.
TFrmSale_multtaxrate::TFrmSale_multtaxrate(const char* AClassName, CMD ACMD, const QString& AVoucherNO,
                                           QWidget* parent)
    : TTradeVoucherForm(*TradeLineMemberOf(QLatin1String(AClassName)), vtXSCKD, ACMD, AVoucherNO, parent) {
    setWindowTitle(QStringLiteral("销售出库单编制"));
    PanelTitle->setText(QStringLiteral("销售出库单"));
    CreateHeadPanels();
    // One flag from the user's rights goes to both the settlement amounts and the line grid, so
    // the two follow the same rule on hidden selling prices.
    const bool mask = CurrentUser.HideSellingPrice != 0;
    AddSettlementAmounts("Label10", lbCheckedOutAmount, lbDiscountAmount, mask);

    const bool perLine = Member.HasPlaces();
    InitTradeGrid(perLine ? QStringLiteral("multxsdcolumn_multtaxrate") : QStringLiteral("xsdcolumn_multtaxrate"),
                  DeliveryColumns(perLine), mask);
    // mid(1) drops the leading T: "TFrmSale_multtaxrate" becomes "FrmSale_multtaxrate", the name
    // under which the layout is looked up.
    HideCurrencyUnlessLaidOut(PanelFC, QString::fromLatin1(AClassName).mid(1));
    bIsMultiWP = perLine;
    bIsMultBatch = false;
    InitTotalGrid();

    CreateDrawActions();
    btnBOMSplit->show();
    SetEditing(false);
}

void TFrmSale_multtaxrate::CreateHeadPanels() {
    edtCustomer = NewHeadSelector("edtCustomer");
    AddHeadPanel(QStringLiteral("Panel3"), QStringLiteral("Label3"), QStringLiteral("客户"), edtCustomer);
    // With a place on each line these two edits are not created and stay nullptr, so code that can
    // also run for that layout must test them before use.
    if (!Member.HasPlaces()) {
        edtKF = NewHeadSelector("edtKF");
        AddHeadPanel(QStringLiteral("PanelKF"), QStringLiteral("Label7"), QStringLiteral("*库房"), edtKF);
        edtHw = NewHeadSelector("edtHw");
        AddHeadPanel(QStringLiteral("PanelHw"), QStringLiteral("Label8"), QStringLiteral("*货位"), edtHw);
    }
    edtEE = NewHeadSelector("edtEE");
    AddHeadPanel(QStringLiteral("Panel12"), QStringLiteral("Label4"), QStringLiteral("销售人"), edtEE);
    edtFyfs = NewHeadSelector("edtFyfs");
    AddHeadPanel(QStringLiteral("Panel6"), QStringLiteral("lbShipType"), QStringLiteral("运输方式"), edtFyfs);
    EdtDhdz = new TKeyComboBox;
    EdtDhdz->setObjectName(QStringLiteral("EdtDhdz"));
    // The operator may type an address that is not in the list. NoInsert keeps such a text from
    // being added to the list when Enter is pressed; it is still read through currentText().
    EdtDhdz->setEditable(true);
    EdtDhdz->setInsertPolicy(QComboBox::NoInsert);
    AddHeadPanel(QStringLiteral("Panel11"), QStringLiteral("lbArrivalsAddr"), QStringLiteral("到货地址"), EdtDhdz);
    edtXsfs = NewHeadSelector("edtXsfs");
    AddHeadPanel(QStringLiteral("Panel9"), QStringLiteral("lbWayOfSale"), QStringLiteral("销售方式"), edtXsfs);
    AddHeadPanel(QStringLiteral("PanelDate"), QStringLiteral("Label12"), QStringLiteral("出库日期"),
                 NewDateTimeBox(dtpDate, dtpTime));
    dtpAccountDate = new QDateEdit;
    dtpAccountDate->setObjectName(QStringLiteral("dtpAccountDate"));
    dtpAccountDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    AddHeadPanel(QStringLiteral("PanelAccountDate"), QStringLiteral("lbAccountDate"), QStringLiteral("账期到期收款日"),
                 dtpAccountDate);

    // The currency panel: currency, exchange rate and the "fx" button.
    PanelFC = AddCurrencyPanel(edtCurrency);
    BindNumberEdit(edtExchangeRate);

    // The customer's points on hand beside the redemption box.
    auto* points = new QWidget;
    points->setObjectName(QStringLiteral("PanelPointsBox"));
    auto* pl = new QHBoxLayout(points);
    pl->setContentsMargins(0, 0, 0, 0);
    chkUsePoints = new QCheckBox(QStringLiteral("积分兑换"), points);
    chkUsePoints->setObjectName(QStringLiteral("chkUsePoints"));
    lbPointsOnHand = new QLabel(points);
    lbPointsOnHand->setObjectName(QStringLiteral("lbPointsOnHand"));
    pl->addWidget(chkUsePoints);
    pl->addWidget(lbPointsOnHand, 1);
    PanelPoints = AddHeadPanel(QStringLiteral("PanelPoints"), QStringLiteral("lbPoints"), QString(), points);

    // The head panels follow the number and memo panels of the base in the flow.
    PanelHead->SetControlIndex(Panel2, PanelHead->ControlCount());
    for (QWidget* p : PanelReserved) PanelHead->SetControlIndex(p, PanelHead->ControlCount());

    // The list gives the order in which the controls are bound. The two place edits can be nullptr
    // here, hence the test.
    for (QWidget* w : std::initializer_list<QWidget*>{edtCustomer, edtKF, edtHw, edtEE, edtFyfs, EdtDhdz, edtXsfs,
                                                      dtpDate, dtpTime, edtCurrency, edtExchangeRate})
        if (w) BindToNext(w);
    edtCustomer->OnSetValue = [this](QObject*) { edtCustomerSetValue(); };
    // Everything below concerns the head warehouse. A new handler for another control belongs
    // above this return, or it is never set where the lines keep their own places.
    if (!edtKF) return;
    edtKF->OnSetValue = [this](QObject*) { edtKFSetValue(); };
    // The position list offers the head warehouse's positions only.
    FilterPositionsByWarehouse(edtHw, edtKF);
}

void TFrmSale_multtaxrate::FormShow() {
    TTradeVoucherForm::FormShow();
    // Settlement amounts and the collection due date are never shown in this editor.
    for (const char* name : {"Label14", "Label10", "Label19"})
        if (auto* l = PanelFoot->findChild<QLabel*>(QLatin1String(name))) l->hide();
    for (QWidget* w : {static_cast<QWidget*>(lbDiscountAmount), static_cast<QWidget*>(lbCheckedOutAmount),
                       static_cast<QWidget*>(lbRemainAmount)})
        w->hide();
    if (auto* p = findChild<QWidget*>(QStringLiteral("PanelAccountDate"))) p->hide();
}

// The balance is read from the customer table on each call and serves for display. CheckUsePoints
// does not rely on this label but queries the balance again before a save.
void TFrmSale_multtaxrate::ShowPointsOnHand() {
    const QVariant v = DM->GetFieldValue(QStringLiteral("customer"), QStringLiteral("PointsOnHand"),
                                         QStringLiteral("customerno=\"%1\"").arg(EscapeSQLStr(KeyOf(edtCustomer))));
    lbPointsOnHand->setText(FormatLangText(GetLangString(QStringLiteral("PointsOnHand")), {VarToInt(v)}));
}

void TFrmSale_multtaxrate::edtCustomerSetValue() {
    LoadCustomerContacts(EdtDhdz, KeyOf(edtCustomer), true);
    ShowPointsOnHand();
}

// The position text is replaced on each choice of a warehouse, so a position of the previous
// warehouse does not stay behind.
void TFrmSale_multtaxrate::edtKFSetValue() { edtHw->setText(GetOnePositionTitlByWarehouse(*DM, KeyOf(edtKF))); }

// edtKF and edtHw are passed as they are, which means nullptr where the lines keep their own
// places.
void TFrmSale_multtaxrate::PartNumberEntered() {
    SalesPartNumberEntered(*this, edtKF, edtHw, edtXsfs->text(), KeyOf(edtCustomer));
}

// Codes of customer, employee, warehouse and position are turned into titles for display; way of
// sale, ship type and currency are stored as texts and shown unchanged.
void TFrmSale_multtaxrate::ShowVoucher() {
    const AXSCKD& doc = Records.xsckd;
    const RecXSDHZ& h = doc.XSDHZ;
    EdtDjbh->setText(h.VoucherNo);
    edtCustomer->setText(GetCustomerTitl(*DM, h.CustomerNo));
    QStringList addresses;
    GetAddressList(*DM, addresses, h.CustomerNo);
    // Filling the empty box makes the first address current. The delivery's own address is
    // therefore written further down, after the fill, and shows even when it is no longer among
    // the customer's addresses.
    EdtDhdz->clear();
    EdtDhdz->addItems(addresses);
    chkUsePoints->setChecked(h.UsePoints);
    ShowPointsOnHand();
    // The head place is taken from the first line alone. If other lines lie elsewhere the head
    // does not show it, which is why ConfirmHeadPlaceToLines asks before such a delivery is saved.
    // Without lines both edits keep their text.
    if (edtKF && !doc.XSDS.empty()) {
        const RecXSD& first = doc.XSDS.front();
        edtKF->setText(GetWarehouseTitl(*DM, first.WarehouseCode));
        edtHw->setText(GetPositionTitl(*DM, first.WarehouseCode, first.PositionCode));
    }
    edtEE->setText(GetEmployeeTitl(*DM, h.Saler));
    edtXsfs->setText(h.WayOfSale);
    edtCurrency->setText(h.Currency);
    edtExchangeRate->setText(tfrm_sale_multtaxrate::Num(h.ExchangeRate, FormatExchangeRateFloat));
    ShowDateTime(dtpDate, dtpTime, h.SaleDate);
    ShowBaseHead(*this, h);
    edtFyfs->setText(h.ShipType);
    EdtDhdz->setEditText(h.ArrivalsAddr);

    // The totals shown are those stored in the head; nothing is added up from the lines here.
    sgTotal->SetCells(Col(xsdcol::Quantity), 0, FormatQty(h.TotalQuantity));
    sgTotal->SetCells(Col(xsdcol::DA), 0, FormatAmount(h.TotalDA));
    sgTotal->SetCells(Col(xsdcol::NoTaxAmount), 0, FormatAmount(h.NoTaxTotalAmount));
    sgTotal->SetCells(Col(xsdcol::Tax), 0, FormatAmount(h.TotalTax));
    sgTotal->SetCells(Col(xsdcol::ActualAmount), 0, FormatAmount(h.TotalAmount));
    sgTotal->SetCells(Col(xsdcol::TCSize), 0, FormatSize(h.TotalCSize));
    sgTotal->SetCells(Col(xsdcol::TBSize), 0, FormatSize(h.TotalBSize));
    sgTotal->SetCells(Col(xsdcol::TGrossWeight), 0, FormatWeight(h.TotalGrossWeight));
    sgTotal->SetCells(Col(xsdcol::TNetWeight), 0, FormatWeight(h.TotalNetWeight));

    ShowInvoiceHead(*this, h);

    // The numbers' texts are formatted once per load.
    TNumberTexts texts;
    ShowStockRows(*this, static_cast<int>(doc.XSDS.size()), [this, &doc, &texts](int r, int i) {
        const RecXSD& l = doc.XSDS[static_cast<std::size_t>(i)];
        // The texts must be appended in the order of xsdcol, because the position in the list is
        // the column number. The fixed texts fill 0 to 32 and the five reserved ones 33 to 37; a
        // text inserted in between would move all that follow it.
        QStringList c;
        c.reserve(xsdcol::Count);
        c << l.Promotioned + QString::number(l.NO) << l.PartNumber << l.Name << l.Specification << l.description1
          << l.description2 << l.description3 << texts.Size(l.CSize) << texts.Size(l.BSize)
          << texts.Weight(l.GrossWeight) << texts.Weight(l.NetWeight) << l.producingarea << l.sUnit
          << texts.Qty(l.Quantity) << l.QtyDesc << TTradeLineEngine::TaxRateText(l.TaxRate)
          << texts.Price(l.FCNoTaxSalePrice) << texts.Price(l.SalePrice) << texts.Price(l.NoTaxSalePrice)
          << texts.DR(l.DR) << l.DRDesc << texts.Amount(l.DA) << texts.Amount(l.NoTaxAmount)
          << texts.Amount(l.Tax) << texts.Amount(l.ActualAmount) << texts.Qty(l.RemainingQuantity)
          << l.SO_VoucherNo << (l.SO_VoucherNo.isEmpty() ? QString() : QString::number(l.SO_NO)) << l.Memo
          << texts.Size(l.TCSize) << texts.Size(l.TBSize) << texts.Weight(l.TGrossWeight)
          << texts.Weight(l.TNetWeight);
        for (const QString& s : l.Reserved) c << s;
        // The rows are new and empty: only texts are written.
        for (int k = 0; k < xsdcol::Count && k < c.size(); ++k)
            if (!c[k].isEmpty()) sgVoucherDetail->SetCells(Col(k), r, c[k]);
        // The place columns exist only in the layout with a place per line. A position is looked
        // up together with its warehouse code.
        if (Member.HasPlaces()) {
            sgVoucherDetail->SetCells(Col(TTradeField::Warehouse), r, GetWarehouseTitl(*DM, l.WarehouseCode));
            sgVoucherDetail->SetCells(Col(TTradeField::Position), r,
                                      GetPositionTitl(*DM, l.WarehouseCode, l.PositionCode));
        }
    });
    // This calls the TBaseVoucherForm version directly, past TTradeVoucherForm, once the head,
    // totals and rows are filled.
    TBaseVoucherForm::ShowVoucher();
}

// FReversalPoints takes precedence while a reversal is being saved. Otherwise the points follow
// from the total amount and the two settings, so the total grid must be up to date.
qint64 TFrmSale_multtaxrate::PointsNeeded() const {
    if (FReversalPoints) return *FReversalPoints;
    return DeliveryPointsNeeded(sgTotal->GetFloatValue(Col(xsdcol::ActualAmount), 0), GetGoods, UsePoints);
}

// Customer and salesperson are stored as keys, the other choices as texts. Names, units, sizes and
// weights shown in the grid are not copied into the record.
void TFrmSale_multtaxrate::FormToRecord(AXSCKD& A) {
    RecXSDHZ& h = A.XSDHZ;
    const TBaseHeadFields base = BaseHeadFromForm(*this);
    // An empty number on the form does not erase an OffsetedVoucherNO the record already has.
    if (!base.OffsetedVoucherNO.isEmpty()) h.OffsetedVoucherNO = base.OffsetedVoucherNO;
    h.VoucherNo = base.VoucherNO;
    h.CustomerNo = KeyOf(edtCustomer);
    h.Saler = KeyOf(edtEE);
    h.WayOfSale = edtXsfs->text();
    h.SaleDate = StoredDateTime(dtpDate, dtpTime);
    h.ShipType = edtFyfs->text();
    h.ArrivalsAddr = EdtDhdz->currentText();
    h.Currency = edtCurrency->text();
    h.ExchangeRate = StringToFloatDefSkipping(edtExchangeRate->text(), 0);
    // The head totals are read from the total grid as it stands, so it has to be recalculated
    // before this method is called.
    h.TotalQuantity = sgTotal->GetFloatValue(Col(xsdcol::Quantity), 0);
    h.TotalDA = sgTotal->GetFloatValue(Col(xsdcol::DA), 0);
    h.NoTaxTotalAmount = sgTotal->GetFloatValue(Col(xsdcol::NoTaxAmount), 0);
    h.TotalTax = sgTotal->GetFloatValue(Col(xsdcol::Tax), 0);
    h.TotalAmount = sgTotal->GetFloatValue(Col(xsdcol::ActualAmount), 0);
    h.UsePoints = chkUsePoints->isChecked();
    // An unticked box stores 0 points. For a reversal the stored number is negative.
    h.TotalPoints = h.UsePoints ? static_cast<int>(PointsNeeded()) : 0;
    h._Operator = base.Operator;
    h.KAName = base.KAName;
    h.OperatDate = base.OperatDate;
    h.Memo = base.Memo;
    h.Reserved = base.Reserved;
    h.InvoiceDate = edtInvoiceDate->text();
    h.InvoiceType = edtInvoiceType->text();
    h.InvoiceNO = edtInvoiceNO->text();
    h.InvoiceAmount = StringToFloatDefSkipping(edtInvoiceAmount->text(), 0);
    h.InvoiceMemo = edtInvoiceMemo->text();

    // The old lines are dropped first, so the same record can be filled twice. Each row below the
    // fixed ones becomes a line, and a row with an empty part number is not skipped here.
    A.XSDS.clear();
    const TImpStringgrid& g = *sgVoucherDetail;
    // Both helpers take a column of xsdcol and shift it to the grid's own. With a shift of 2 the
    // order number moves from column 26 to 28, while the row number stays in column 0.
    const auto number = [this, &g](int c, int r) { return g.GetFloatValue(Col(c), r); };
    const auto cell = [this, &g](int c, int r) { return g.Cells(Col(c), r); };
    for (int r = g.FixedRows(); r < g.RowCount(); ++r) {
        RecXSD l;
        l.VoucherNO = h.VoucherNo;
        l.NO = static_cast<int>(StringToFloatDefSkipping(cell(xsdcol::NO, r), 0));
        if (cell(xsdcol::NO, r).startsWith(QLatin1Char('*'))) l.Promotioned = QStringLiteral("*");
        l.SO_VoucherNo = cell(xsdcol::SO, r).trimmed();
        l.SO_NO = static_cast<int>(number(xsdcol::SO_NO, r));
        l.PartNumber = cell(xsdcol::PartNumber, r).trimmed();
        l.TaxRate = number(xsdcol::TaxRate, r);
        l.Quantity = number(xsdcol::Quantity, r);
        l.QtyDesc = cell(xsdcol::QtyDesc, r);
        l.FCNoTaxSalePrice = number(xsdcol::FCNoTaxSalePrice, r);
        l.SalePrice = number(xsdcol::SalePrice, r);
        l.NoTaxSalePrice = number(xsdcol::NoTaxSalePrice, r);
        l.DR = number(xsdcol::DR, r);
        l.DA = number(xsdcol::DA, r);
        l.NoTaxAmount = number(xsdcol::NoTaxAmount, r);
        l.Tax = number(xsdcol::Tax, r);
        l.ActualAmount = number(xsdcol::ActualAmount, r);
        // These are virtual calls: here each row gets the head's codes, while a derived editor can
        // answer per row.
        l.WarehouseCode = RowWarehouse(r);
        l.PositionCode = RowPosition(r);
        l.RemainingQuantity = number(xsdcol::QOH, r);
        l.Memo = cell(xsdcol::Memo, r);
        l.DRDesc = cell(xsdcol::DRDesc, r);
        for (int k = 0; k < 5; ++k) l.Reserved[static_cast<std::size_t>(k)] = cell(xsdcol::Reserved0 + k, r);
        A.XSDS.push_back(std::move(l));
    }
}

// The tests run in the order settings, goods, customer, balance, operator, and the first that
// fails unticks the box. There is no return value: the result is the state of the box, which
// FormToRecord reads afterwards.
void TFrmSale_multtaxrate::CheckUsePoints() {
    const auto refuse = [this](const QString& AText) {
        MessageBox(this, AText, GetLangString(QStringLiteral("MTInformation")), TMsgIcon::Warning);
        chkUsePoints->setChecked(false);
    };
    if (!chkUsePoints->isChecked()) return;
    // A zero in either setting means there is no redemption rule. This is tested before
    // PointsNeeded, which calculates with both.
    if (GetGoods == 0 || UsePoints == 0) {
        refuse(GetLangString(QStringLiteral("NoPointsRule")));
        return;
    }
    const TImpStringgrid& g = *sgVoucherDetail;
    QStringList parts;
    for (int r = g.FixedRows(); r < g.RowCount(); ++r) {
        const QString part = g.Cells(Col(xsdcol::PartNumber), r).trimmed();
        if (!part.isEmpty()) parts << QLatin1Char('"') + EscapeSQLStr(part) + QLatin1Char('"');
    }
    tarvik::mysql::TMyQuery q(DM->dmglobal);
    // Without part numbers the query is left out, because "in ()" is not valid SQL. A part number
    // that occurs on several rows does no harm in the list.
    if (!parts.isEmpty()) {
        q.Open(QStringLiteral("select name from wz where UsePoints=0 and partnumber in (%1)").arg(parts.join(u',')));
        if (q.RecordCount() > 0) {
            // The message names each of the goods that bar the redemption, one to a line, so the
            // operator sees them all at once.
            QString text = GetLangString(QStringLiteral("GoodsNotUsePoints")) + tfrm_sale_multtaxrate::CR;
            for (int i = 0; i < q.RecordCount(); ++i) text += q.Value(i, 0).AsString() + tfrm_sale_multtaxrate::CR;
            refuse(text);
            return;
        }
    }
    q.Open(QStringLiteral("select ifnull(UsePoints,0) as UsePoints,ifnull(PointsOnHand,0) as PointsOnHand from "
                          "customer where customerno=\"%1\"")
               .arg(EscapeSQLStr(KeyOf(edtCustomer))));
    // A customer that is not found counts as one who may not redeem and has no points, the same as
    // NULL fields, which the query turns into 0.
    const qint64 redeems = q.RecordCount() > 0 ? q.Value(0, 0).AsInteger() : 0;
    const qint64 onHand = q.RecordCount() > 0 ? q.Value(0, 1).AsInteger() : 0;
    if (redeems == 0) {
        refuse(GetLangString(QStringLiteral("NoUsePoints")));
        return;
    }
    const qint64 needed = PointsNeeded();
    // Both language texts below take these four arguments in this order: points needed, line
    // break, points on hand, line break.
    const QVariantList args{needed, tfrm_sale_multtaxrate::CR, onHand, tfrm_sale_multtaxrate::CR};
    // A balance equal to the need is enough: with 300 needed, 299 is refused and 300 goes on to
    // the question. The negated points of a reversal, say -200, pass with a balance of 0.
    if (onHand < needed) {
        refuse(FormatLangText(GetLangString(QStringLiteral("NotEnoughPoints")), args));
        return;
    }
    // No is preselected, and any answer but Yes, closing the box included, unticks the redemption.
    if (MessageBox(this, FormatLangText(GetLangString(QStringLiteral("SureUsePoints")), args),
                   GetLangString(QStringLiteral("MTInformation")), TMsgIcon::Question,
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        chkUsePoints->setChecked(false);
}

// CheckUsePoints has to run before FormToRecord, which stores both the box and the points. The
// form is read into a local record, so a refused save leaves Records.xsckd unchanged.
bool TFrmSale_multtaxrate::SaveVoucher() {
    CheckUsePoints();
    AXSCKD doc;
    // This is the number the delivery was loaded with; it differs from the new VoucherNo when the
    // operator has changed the number.
    doc.OldVoucherNO = Records.xsckd.XSDHZ.VoucherNo;
    FormToRecord(doc);
    QString error;
    if (!Storage().SaveXSCKD(doc, nowStatus == TEditStatus::desAdd, error, false)) {
        ShowSaveRefusal(this, error);
        return false;
    }
    Records.xsckd = doc;
    // After the save the number just stored counts as the old one.
    Records.xsckd.OldVoucherNO = Records.xsckd.XSDHZ.VoucherNo;
    return true;
}

// Only the edit of a stored delivery can ask. The lines compared are the loaded ones in Records,
// not the rows now in the grid.
bool TFrmSale_multtaxrate::ConfirmHeadPlaceToLines() {
    if (nowStatus != TEditStatus::desEdit) return true;
    const std::vector<RecXSD>& lines = Records.xsckd.XSDS;
    // The line feed keeps the two codes apart: warehouse "1" with position "23" and warehouse "12"
    // with position "3" would otherwise both read "123" and pass as one place.
    if (!LinesDiffer(lines, [](const RecXSD& l) { return l.WarehouseCode + '\n' + l.PositionCode; })) return true;
    return AskYes(this, QStringLiteral("SaveHeadPlaceToLines"));
}

TCommandResult TFrmSale_multtaxrate::Action_SaveExecute() {
    // Moving the focus to the number edit takes it away from the control in use, so an edit that
    // is completed on losing the focus is completed before the checks read the form.
    if (EdtDjbh->isEnabled() && EdtDjbh->isVisible()) EdtDjbh->setFocus();
    if (edtCustomer->text().trimmed().isEmpty()) {
        ShowBalloonTip(edtCustomer, GetLangString(QStringLiteral("CustomerCodeEmpty")),
                       GetLangString(QStringLiteral("MTInformation")), TBalloonIcon::Info);
        edtCustomer->setFocus();
        return TCommandResult::Aborted;
    }
    // The place check comes after the customer check because it may end in a question to the
    // operator, which would be pointless while the customer is still missing.
    if (!CheckPlaces()) return TCommandResult::Aborted;
    return TTradeVoucherForm::Action_SaveExecute();
}

// Both head edits are used without a test for nullptr, so an editor that keeps the place on each
// line must override this method, and RowWarehouse and RowPosition as well.
bool TFrmSale_multtaxrate::CheckPlaces() {
    if (edtKF->text().trimmed().isEmpty()) {
        RefuseHead(this, edtKF, GetLangString(QStringLiteral("WarehouseNameEmpty")));
        return false;
    }
    if (edtHw->text().trimmed().isEmpty()) {
        // The text of this message depends on the chosen warehouse, so the warehouse is tested
        // first.
        RefuseHead(this, edtHw, PositionEmptyText(KeyOf(edtKF)));
        return false;
    }
    return ConfirmHeadPlaceToLines();
}

QString TFrmSale_multtaxrate::RowWarehouse(int) const { return KeyOf(edtKF); }

QString TFrmSale_multtaxrate::RowPosition(int) const { return KeyOf(edtHw); }

TCommandResult TFrmSale_multtaxrate::Action_redExecute() {
    // A delivery its posting let the customer pay with points is stored free: its reversal
    // gives back the points it took, not the points of its (zero) total.
    const RecXSDHZ& original = Records.xsckd.XSDHZ;
    // The points are worked out before the base's action runs, because original is a reference
    // into Records and would show whatever that action leaves there. A delivery paid with 200
    // points gives -200; one without redemption gives no value, and PointsNeeded then uses its
    // rule.
    const std::optional<qint64> points =
        original.UsePoints ? std::optional<qint64>(-static_cast<qint64>(original.TotalPoints)) : std::nullopt;
    // Any result but Done ends here as Aborted, before FReversalPoints is set, so nothing has to
    // be undone.
    if (TTradeVoucherForm::Action_redExecute() != TCommandResult::Done) return TCommandResult::Aborted;
    FReversalPoints = points;
    // The reversal carries the current business date and time, not those of the delivery it
    // reverses.
    dtpDate->setDate(BusinessDateTime.date());
    dtpTime->setTime(BusinessDateTime.time());
    for (QLineEdit* e : {lbCheckedOutAmount, lbRemainAmount, lbDiscountAmount}) e->setText(QStringLiteral("0"));
    // The places are passed as functions that call the virtual methods, so a derived editor's
    // places per row are used too.
    ReverseTradeRows([this](int r) { return RowWarehouse(r); }, [this](int r) { return RowPosition(r); });
    const TCommandResult r = SaveReversal(*this);
    // The points are cleared whether or not the save succeeded; left in place, they would override
    // the rule in the next call of PointsNeeded.
    FReversalPoints.reset();
    return r;
}
