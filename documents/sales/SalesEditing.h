#pragma once
// What the sales editors on the sales line grid (the quotation and the sales order) do alike:
// the grid's set-up with the currency panel's rule, the fill of a part number entered, the
// customer's contact lines in a combo box, the goods and price cells of a stored line shown
// and read back, and the report values of the contact line, the employee and the totals in
// words.

#include "documents/framework/TBaseVoucherForm.h"
#include "documents/inventory/StockColumns.h"
#include "documents/trade/TradeReportValues.h"
#include "documents/trade/lines/TTradeLineEngine.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/FloatText.h"
#include "foundation/common/FormatFloatN.h"
#include "foundation/controls/TImpStringgrid.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QTimeEdit;
class QWidget;
class TTradeVoucherForm;

// The customer's contact lines as the combo box's items; the first one selected, or else the
// text shown kept.
void LoadCustomerContacts(QComboBox* ABox, const QString& ACustomerNO, bool ASelectFirst);

// Columns 0 to 24 of a stored sales line (the price with tax being APrice of the line).
template <class TLine>
QStringList SalesLineHeadCells(const TLine& l, double TLine::*APrice) {
    using B = TBaseVoucherForm;
    QStringList c;
    c << l.Promotioned + QString::number(l.NO) << l.PartNumber << l.Name << l.Specification << l.description1
      << l.description2 << l.description3 << B::FormatSize(l.CSize) << B::FormatSize(l.BSize)
      << B::FormatWeight(l.GrossWeight) << B::FormatWeight(l.NetWeight) << l.producingarea << l.sUnit
      << B::FormatQty(l.Quantity) << l.QtyDesc << TTradeLineEngine::TaxRateText(l.TaxRate)
      << B::FormatPrice(l.FCNoTaxSalePrice) << B::FormatPrice(l.*APrice) << B::FormatPrice(l.NoTaxSalePrice)
      << FormatFloatN(l.DR, FormatDRFloat) << l.DRDesc << B::FormatAmount(l.DA) << B::FormatAmount(l.NoTaxAmount)
      << B::FormatAmount(l.Tax) << B::FormatAmount(l.ActualAmount);
    return c;
}

// Writes the texts of a new, empty row (empty texts are passed by).
void SetNewRowCells(TImpStringgrid& AGrid, int ARow, const QStringList& ACells);

// A sales line read back from row ARow: number, promotion mark, part number, columns 13 to 24,
// the memo (AMemoCol) and the five spare fields from AReserved0Col on.
template <class TLine>
void ReadSalesLine(const TImpStringgrid& g, int r, const QString& AVoucherNO, TLine& l, double TLine::*APrice,
                   int AMemoCol, int AReserved0Col) {
    l.VoucherNO = AVoucherNO;
    l.NO = static_cast<int>(StringToFloatDefSkipping(g.Cells(0, r), 0));
    if (g.Cells(0, r).startsWith(QLatin1Char('*'))) l.Promotioned = QStringLiteral("*");
    l.PartNumber = g.Cells(1, r).trimmed();
    l.Quantity = g.GetFloatValue(13, r);
    l.QtyDesc = g.Cells(14, r);
    l.TaxRate = g.GetFloatValue(15, r);
    l.FCNoTaxSalePrice = g.GetFloatValue(16, r);
    l.*APrice = g.GetFloatValue(17, r);
    l.NoTaxSalePrice = g.GetFloatValue(18, r);
    l.DR = g.GetFloatValue(19, r);
    l.DRDesc = g.Cells(20, r);
    l.DA = g.GetFloatValue(21, r);
    l.NoTaxAmount = g.GetFloatValue(22, r);
    l.Tax = g.GetFloatValue(23, r);
    l.ActualAmount = g.GetFloatValue(24, r);
    l.Memo = g.Cells(AMemoCol, r);
    for (int k = 0; k < 5; ++k) l.Reserved[static_cast<std::size_t>(k)] = g.Cells(AReserved0Col + k, r);
}

// --- report values

// The date of the date picker joined with the time of the time picker, as a date-time value.
QVariant PickerDateTime(const QDateEdit* ADate, const QTimeEdit* ATime);

// The aliases "A_Contact", "A_Address", "A_Mobile" and "A_Tel": ACaption, "/" and the customer
// list's column title of that part.
void AddContactPartAliases(QStringList& AList, const QString& ACaption);
// "RMBDX" and "NoTaxRMBDX": the key "DXJE", "/" and the titles of columns 24 and 22.
void AddAmountInWordsAliases(QStringList& AList, const TImpStringgrid& AGrid);
// The totals in words are selling amounts: hidden from an operator who may see neither purchase
// nor selling prices.
bool SalesAmountsInWordsHidden();
// The parts of a contact line ("A_Contact" to "A_EMail"), the employee's name and department
// ("EmployeeName", "DeaprtmentName") and the totals in words ("RMBDX", "NoTaxRMBDX"), appended
// to ARules.
void AppendSalesReportRules(std::vector<TTradeReportRule>& ARules, std::function<QString()> AContact,
                            std::function<QString()> AEmployee, const TImpStringgrid& ATotals);
