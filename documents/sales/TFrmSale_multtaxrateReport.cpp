// The sales delivery's own report fields and values: its head fields under their labels'
// captions, the linked sales orders, the customer's and the delivery's points, the salesperson's
// name and department, the delivery contact split into its parts, the totals in Chinese capital
// figures, the lots each line drew and the discount, amounts and tax of each lot.

#include "documents/sales/TFrmSale_multtaxrate.h"

#include "datamodule/DM.h"
#include "datamodule/DMStockFigures.h"
#include "datamodule/RecUSER.h"
#include "documents/framework/ReportFields.h"
#include "documents/framework/VoucherPrinting.h"
#include "documents/inventory/StockEditing.h"
#include "documents/inventory/StockReport.h"
#include "documents/sales/SalesEditing.h"
#include "documents/trade/TradeReportValues.h"
#include "foundation/common/FormatFloatN.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/common/SqlText.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TKeyComboBox.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/language/Language.h"
#include "foundation/language/LanguageFiles.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ini/TMemIniFile.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QLocale>
#include <QTimeEdit>

namespace {

// Replaces the amounts of a lot when the current user has HideSellingPrice set; the totals in
// capitals are handed that flag instead.
const QString kMask = QStringLiteral("***");

} // namespace

// The values are positional, so their order must follow the fields of TReportColumns: HeadPlace,
// SO, NoTaxAmount, ActualAmount. A member whose lines carry their own places gets HeadPlace false,
// which drops the warehouse and position fields both from the field list and from the values.
TFrmSale_multtaxrate::TReportColumns TFrmSale_multtaxrate::ReportColumns(const TTradeLineMember& AMember) {
    return {!AMember.HasPlaces(), AMember.Col(TTradeField::Source), AMember.Col(TTradeField::NoTaxAmount),
            AMember.Col(TTradeField::ActualAmount)};
}

// The list is recognised by its address, not its content, so a caller must pass the alias list of
// PrintState() itself; a copy would get only the inherited fields. The inherited fields come first
// in each case.
void TFrmSale_multtaxrate::DefineReportFields(QStringList& AList) {
    TTradeVoucherForm::DefineReportFields(AList);
    if (&AList == &PrintState().frxUserDataSetByBatchs.Aliases) {
        DefineStockBatchFields(*this, AList);
        return;
    }
    if (&AList == &PrintState().frxUserDataSet1.Aliases) AddDeliveryReportFields(AList, ReportColumns(Member));
}

// Each entry has the form name=caption. DeliveryReportValue later matches a report variable
// against these aliases by name or caption, so a field added here also needs a rule there, under
// the same name.
void TFrmSale_multtaxrate::AddDeliveryReportFields(QStringList& AList, const TReportColumns& AColumns) {
    const auto add = [&AList](const char* AName, const QString& ACaption) {
        AList << QStringLiteral("%1=%2").arg(QLatin1String(AName), ACaption);
    };
    const auto label = [this](const char* AName) { return LabelCaption(this, AName); };
    // Reads the caption from the grid as it stands now. A column of -1, which a member uses for a
    // field it lacks, or one beyond the grid gives an empty caption instead of an invalid access.
    const auto title = [this](int ACol) {
        return ACol >= 0 && ACol < sgVoucherDetail->ColCount()
                   ? sgVoucherDetail->Columns()->Items(ACol)->Title()->Caption()
                   : QString();
    };
    add("SaleDate", label("Label12"));
    add("AccountDate", label("lbAccountDate"));
    add("Currency", label("lbCurrency"));
    add("ExchangeRate", label("lbExchangeRate"));
    add("WayOfSale", label("lbWayOfSale"));
    add("Saler", label("Label4"));
    add("EmployeeName", GetLangString(QStringLiteral("yg")));
    // The spelling is the one templates use.
    add("DeaprtmentName", GetLangString(QStringLiteral("bm")));
    add("CheckedOutAmount", label("Label10"));
    add("RemainAmount", label("Label19"));
    add("DiscountAmount", label("Label14"));
    add("CustomerPoints", GetLangString(QStringLiteral("CustomerPoints")));
    add("TotalPoints", GetLangString(QStringLiteral("TotalPoints")));
    add("ShipType", label("lbShipType"));
    const QString address = label("lbArrivalsAddr");
    add("ArrivalsAddr", address);
    // The titles of the customer list's columns as the language file has them, whatever the
    // operator renamed.
    const auto lang = ParsedLanguageFile(GetLanguageFileName());
    // The numbers are column positions in the customer list's grid and don't follow the order of
    // the parts in the contact text: the address is column 6 here but item 1 when its value is
    // split off. A key missing from the language file leaves a caption that ends in the slash.
    const std::pair<const char*, int> parts[] = {{"A_Contact", 2}, {"A_Address", 6}, {"A_Mobile", 3}, {"A_Tel", 4}};
    for (const auto& [name, column] : parts)
        add(name, address + QLatin1Char('/') +
                      lang->ReadString(QStringLiteral("FrmCustomer"),
                                      QStringLiteral("DBGrid1.Columns[%1].Title.Caption").arg(column), QString()));
    // The same condition makes DeliveryReportValue skip these two names; both places have to
    // change together.
    if (AColumns.HeadPlace) {
        add("WarehouseCode", label("Label7"));
        add("PositionCode", label("Label8"));
    }
    // The column title after the slash keeps the two capital amounts apart, which matters because
    // a variable can also be matched by its caption.
    const QString words = GetLangString(QStringLiteral("DXJE")) + QLatin1Char('/');
    add("RMBDX", words + title(AColumns.ActualAmount));
    add("NoTaxRMBDX", words + title(AColumns.NoTaxAmount));
    add("Batchs", GetLangString(QStringLiteral("Batchs")));
}

// The inherited handler runs first and the delivery's rules may then overwrite its answer. The
// result of DeliveryReportValue can be ignored, because a variable it doesn't know leaves Value as
// the inherited handler set it.
void TFrmSale_multtaxrate::frxReport1GetValue(const QString& VarName, QVariant& Value) {
    TTradeVoucherForm::frxReport1GetValue(VarName, Value);
    DeliveryReportValue(VarName, Value, ReportColumns(Member));
}

// Looks for the first matching name, then computes only that value. Returns false, with Value
// untouched, when no name matches. Most values come from the controls on screen, while the points
// total and the preloaded lots come from Records.xsckd.
bool TFrmSale_multtaxrate::DeliveryReportValue(const QString& VarName, QVariant& Value,
                                               const TReportColumns& AColumns) {
    // The rules in the order they are tried; the first whose name or caption the variable is
    // answers it.
    enum TName {
        // The enumerators index the names array below, so both lists must keep the same order.
        // A_Contact to A_EMail must also stay consecutive, as their distance from A_Contact
        // selects the part of the contact text.
        OrderNo, SaleDate, AccountDate, Currency, ExchangeRate, CheckedOutAmount, RemainAmount, DiscountAmount,
        CustomerPoints, TotalPoints, Saler, EmployeeName, DeaprtmentName, WayOfSale, ShipType, ArrivalsAddr,
        A_Contact, A_Address, A_Mobile, A_Tel, A_EMail, WarehouseCode, PositionCode, RMBDX, NoTaxRMBDX, Batchs, Count
    };
    static const char* const names[Count] = {
        "OrderNo", "SaleDate", "AccountDate", "Currency", "ExchangeRate", "CheckedOutAmount", "RemainAmount",
        "DiscountAmount", "CustomerPoints", "TotalPoints", "Saler", "EmployeeName", "DeaprtmentName", "WayOfSale",
        "ShipType", "ArrivalsAddr", "A_Contact", "A_Address", "A_Mobile", "A_Tel", "A_EMail", "WarehouseCode",
        "PositionCode", "RMBDX", "NoTaxRMBDX", "Batchs"};
    // Asked for every value of every line: each name's caption is looked up once per list.
    static TReportNameMatch match;
    const QStringList& aliases = PrintState().frxUserDataSet1.Aliases;
    int name = 0;
    for (; name < Count; ++name) {
        // Skipping the names here also keeps the switch from reaching edtKF and edtHw when the
        // head has no place.
        if (!AColumns.HeadPlace && (name == WarehouseCode || name == PositionCode)) continue;
        if (match.Is(aliases, VarName, QLatin1String(names[name]))) break;
    }
    // Passed on to CapitalAmount, so the totals in capitals follow the same setting as the lot
    // amounts.
    const bool hidden = CurrentUser.HideSellingPrice != 0;
    const auto points = [](qint64 APoints) { return FormatFloatN(static_cast<double>(APoints), 0); };
    switch (name) {
    case OrderNo: Value = LinkedSourceNumbers(*sgVoucherDetail, AColumns.SO); break;
    case SaleDate: Value = PickerDateTime(dtpDate, dtpTime); break;
    case AccountDate: Value = QLocale().toString(dtpAccountDate->date(), QLocale::ShortFormat); break;
    case Currency: Value = edtCurrency->text(); break;
    case ExchangeRate: Value = edtExchangeRate->text(); break;
    case CheckedOutAmount: Value = lbCheckedOutAmount->text(); break;
    case RemainAmount: Value = lbRemainAmount->text(); break;
    case DiscountAmount: Value = lbDiscountAmount->text(); break;
    // The balance is read from the customer table at the moment the value is asked for, not from
    // the delivery. The key taken from the customer text is escaped because it stands inside a
    // quoted SQL literal. A customer without a row counts as 0 points.
    case CustomerPoints: {
        const auto rows = DM->DataFrom(QStringLiteral("select UsePoints,PointsOnHand from customer where customerno=\"%1\"")
                                           .arg(EscapeSQLStr(KeyOf(edtCustomer))));
        Value = points(rows->IsEmpty() ? 0 : rows->FieldByName(QStringLiteral("PointsOnHand")).AsInteger());
        break;
    }
    // Taken from the loaded delivery record, so it doesn't follow changes on screen that haven't
    // reached Records.xsckd.
    case TotalPoints: Value = points(Records.xsckd.XSDHZ.TotalPoints); break;
    case Saler: Value = edtEE->text(); break;
    // The salesperson's text is a title of several items: item 1 is the name and item 2 the
    // department.
    case EmployeeName: Value = TitleItem(edtEE->text(), 1); break;
    case DeaprtmentName: Value = TitleItem(edtEE->text(), 2); break;
    case WayOfSale: Value = edtXsfs->text(); break;
    case ShipType: Value = edtFyfs->text(); break;
    case ArrivalsAddr: Value = EdtDhdz->currentText(); break;
    case A_Contact:
    case A_Address:
    case A_Mobile:
    case A_Tel:
    // One expression serves all five parts: A_Contact gives item 0, A_Mobile item 2 and A_EMail
    // item 4.
    case A_EMail: Value = TitleItem(EdtDhdz->currentText(), name - A_Contact); break;
    case WarehouseCode: Value = edtKF->text(); break;
    case PositionCode: Value = edtHw->text(); break;
    case RMBDX: Value = CapitalAmount(*sgTotal, AColumns.ActualAmount, hidden); break;
    case NoTaxRMBDX: Value = CapitalAmount(*sgTotal, AColumns.NoTaxAmount, hidden); break;
    case Batchs: {
        // The line's number without the mark of a promotion price.
        const int row = PrintState().fRow;
        // The row check comes first because the print position may lie past the last grid row; the
        // number is then empty and becomes 0 below.
        const QString no =
            row < sgVoucherDetail->RowCount() ? sgVoucherDetail->Cells(xsdcol::NO, row).remove(QLatin1Char('*')) : QString();
        const int lineNo = no.trimmed().toInt();
        // The lots the reader loaded with the document; a line not loaded so (the grid changed
        // since) asks the server.
        const std::vector<RecXSD>& lines = Records.xsckd.XSDS;
        // Grid row 1 belongs to the first loaded line, so row 3 looks at index 2.
        const int i = row - 1;
        const RecXSD* line = i >= 0 && i < static_cast<int>(lines.size()) ? &lines[static_cast<std::size_t>(i)] : nullptr;
        Value = line && line->NO == lineNo && line->VoucherNO == EdtDjbh->text().trimmed()
                    ? BatchsText(*DM, line->PartNumber, line->sUnit, line->Batchs, FQtyDescModes)
                    : GetBatchs(*DM, EdtDjbh->text(), QStringLiteral("Sale"), lineNo);
        break;
    }
    default: return false;
    }
    return true;
}

// Works out the share of one lot in its line from the lot's quantity and the line's loaded prices
// and rates. Without a current lot or a loaded line for the row, no amounts are computed and the
// variable goes on to the general rules.
void TFrmSale_multtaxrate::frxUserDataSetByBatchsGetValue(const QString& VarName, QVariant& Value) {
    TTradeVoucherForm::frxUserDataSetByBatchsGetValue(VarName, Value);
    TVoucherPrint& p = PrintState();
    const TRecBatch* b = p.Batchs.Current();
    const int i = p.fRow - 1;
    const std::vector<RecXSD>& lines = Records.xsckd.XSDS;
    if (b && i >= 0 && i < static_cast<int>(lines.size())) {
        const RecXSD& l = lines[static_cast<std::size_t>(i)];
        // The tax rate is a fraction here, 0.13 for 13 %, while DR is a percentage.
        const double q = b->Quantity, r = l.TaxRate;
        // The discount rate is the percentage paid, or with bdrat the percentage taken off.
        const double da = bdrat ? l.SalePrice * q * l.DR / 100 : l.SalePrice * q * (1 - l.DR / 100);
        // The discount includes tax and is brought to its net value before it is subtracted. With
        // a sale price of 11.30, a net price of 10, a quantity of 10, tax of 0.13 and DR 90
        // without bdrat, da is 11.30, the net amount 100 - 10 = 90, the tax 11.70 and the actual
        // amount 113 - 11.30 = 101.70.
        const double noTax = l.NoTaxSalePrice * q - da / (1 + r);
        const std::pair<const char*, double> amounts[] = {
            {"DA", da}, {"NoTaxAmount", noTax}, {"Tax", r * noTax}, {"ActualAmount", (1 + r) * l.NoTaxSalePrice * q - da}};
        static TReportNameMatch match;
        for (const auto& [name, amount] : amounts)
            if (match.Is(p.frxUserDataSetByBatchs.Aliases, VarName, QLatin1String(name))) {
                // The mask is a value too, so the null test below doesn't pass a hidden amount on
                // to the general rules.
                Value = CurrentUser.HideSellingPrice ? QVariant(kMask) : QVariant(amount);
                break;
            }
    }
    // Only a variable still unanswered falls back to the document's values, which lets the lot
    // section print head fields without overwriting lot values.
    if (Value.isNull()) frxReport1GetValue(VarName, Value);
}
