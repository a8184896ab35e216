// Sales delivery: goods sold out of warehouse positions, with prices, tax and discount per
// line and optional references to sales order lines of the same customer.

#include "datamodule/storage/SharedChecks.h"
#include "datamodule/storage/VoucherRead.h"
#include "datamodule/storage/VoucherSave.h"

using R = TValueRule;
using U = TColumnUse;
using namespace checks;

namespace {

using TXSCKDKind = TVoucherKind<AXSCKD, RecXSDHZ, RecXSD>;

// Describes the sales delivery, built once on first use; the reference stays valid until the
// program ends. The save method and the three read methods below all work from it, so the column
// lists have to match the tables for either direction to work.
const TXSCKDKind& XSCKDKind() {
    static const TXSCKDKind kind = [] {
        using H = RecXSDHZ;
        using L = RecXSD;
        // The table names carry their own backquotes, as the sales order's do. Any code that puts
        // them into SQL must therefore not quote them a second time.
        auto k = MakeKind(vtXSCKD, "`xsdhz`", "`xsd`", &AXSCKD::XSDHZ, &AXSCKD::XSDS, &H::VoucherNo, &L::VoucherNO, &L::NO);
        k.HeaderColumns = {
            Col<H>("VoucherNo", R::Text, &H::VoucherNo),           Col<H>("SaleDate", R::Date, &H::SaleDate),
            Col<H>("OperatDate", R::Date, &H::OperatDate),         Col<H>("Currency", R::Text, &H::Currency),
            Col<H>("ExchangeRate", R::ExchangeRate, &H::ExchangeRate),
            Col<H>("TotalQuantity", R::Qty, &H::TotalQuantity),    Col<H>("TotalDA", R::Amount, &H::TotalDA),
            Col<H>("NoTaxTotalAmount", R::Amount, &H::NoTaxTotalAmount),
            Col<H>("TotalTax", R::Amount, &H::TotalTax),           Col<H>("TotalAmount", R::Amount, &H::TotalAmount),
            Col<H>("TotalPoints", &H::TotalPoints),                Col<H>("UsePoints", &H::UsePoints),
            Col<H>("InvoiceDate", R::OptionalDate, &H::InvoiceDate), Col<H>("InvoiceType", R::Text, &H::InvoiceType),
            Col<H>("InvoiceNO", R::Text, &H::InvoiceNO),           Col<H>("InvoiceAmount", R::Amount, &H::InvoiceAmount),
            Col<H>("InvoiceMemo", R::Text, &H::InvoiceMemo),       Col<H>("QuotationNo", R::Text, &H::QuotationNo),
            Col<H>("CustomerNo", R::OptionalCode, &H::CustomerNo), Col<H>("Saler", R::OptionalCode, &H::Saler),
            Col<H>("WayOfSale", R::Text, &H::WayOfSale),           Col<H>("Operator", R::Text, &H::_Operator),
            Col<H>("Memo", R::Text, &H::Memo),                     Col<H>("ShipType", R::Text, &H::ShipType),
            Col<H>("ArrivalsAddr", R::Text, &H::ArrivalsAddr),
            Col<H>("OffsetedVoucherNO", R::Text, &H::OffsetedVoucherNO),
        };
        k.OffsetedVoucherNO = &H::OffsetedVoucherNO;
        AddReserved(k.HeaderColumns, &H::Reserved);
        // The cost total is ReadOnly, in contrast to the totals in the list above. Moving it into
        // that list without the flag would give it the default use.
        k.HeaderColumns.push_back(Col<H>("TotalCostAmount", R::Amount, &H::TotalCostAmount, U::ReadOnly));
        AddPostingStamp(k.HeaderColumns);

        k.LineColumns = {
            Col<L>("VoucherNo", R::Text, &L::VoucherNO),           Col<L>("No", &L::NO),
            Col<L>("SO_VoucherNo", R::OptionalCode, &L::SO_VoucherNo), Col<L>("SO_No", &L::SO_NO),
            Col<L>("PartNumber", R::Text, &L::PartNumber),         Col<L>("TaxRate", R::TaxRate, &L::TaxRate),
            Col<L>("Quantity", R::Qty, &L::Quantity),              Col<L>("FCNoTaxSalePrice", R::Price, &L::FCNoTaxSalePrice),
            Col<L>("SalePrice", R::Price, &L::SalePrice),          Col<L>("NoTaxSalePrice", R::Price, &L::NoTaxSalePrice),
            Col<L>("DR", R::DiscountRate, &L::DR),                 Col<L>("DA", R::Amount, &L::DA),
            Col<L>("NoTaxAmount", R::Amount, &L::NoTaxAmount),     Col<L>("Tax", R::Amount, &L::Tax),
            Col<L>("ActualAmount", R::Amount, &L::ActualAmount),
            Col<L>("RemainingQuantity", R::Qty, &L::RemainingQuantity), Col<L>("Memo", R::Text, &L::Memo),
            Col<L>("WarehouseCode", R::Text, &L::WarehouseCode),   Col<L>("PositionCode", R::Text, &L::PositionCode),
            Col<L>("Promotioned", R::Text, &L::Promotioned),       Col<L>("DRDesc", R::Text, &L::DRDesc),
        };
        AddReserved(k.LineColumns, &L::Reserved);
        // The remaining price and amount are ReadOnly, while RemainingQuantity sits in the main
        // list with the default use, so the three are not handled alike.
        k.LineColumns.push_back(Col<L>("RemainingUnitPrice", R::Price, &L::RemainingUnitPrice, U::ReadOnly));
        k.LineColumns.push_back(Col<L>("RemainingAmount", R::Amount, &L::RemainingAmount, U::ReadOnly));

        k.bWarehouses = true;
        k.bReaderSwallowsErrors = true;
        // The header has no department column, so the department is found through the employee in
        // Saler. The same member is used again below to refuse blocked staff.
        k.DepartmentChecks = {EmployeeDepartmentWriteable(&H::Saler)};
        k.PartnerChecks = {CustomerValid(&H::CustomerNo), StaffNotBlocked(&H::Saler)};
        // Gathers the sales order numbers of all lines for one in (...) query, blanks and repeats
        // included: three lines with S1, S1 and no order give three entries. The query returns
        // voucher number and then customer, the same shape the purchase receipt uses for
        // suppliers. It names orderhz and its columns as plain text, so a rename in the sales
        // order's description has to be repeated here.
        k.BeforeLines = [](TSaveContext& ctx, const AXSCKD& d) {
            QStringList orders;
            for (const L& l : d.XSDS)
                orders << l.SO_VoucherNo;
            LoadOrderPartners(ctx, orders,
                              QStringLiteral("select VoucherNO,CustomerNO from orderhz where voucherno in (%1)"));
        };
        const TLineKeys<L> keys{&L::NO, &L::PartNumber, &L::Quantity};
        // Starts the list; the Append calls after it rely on that, as an assignment placed later
        // would throw their checks away.
        k.LineChecks = WarehouseChecks<H>(keys, &L::WarehouseCode, &L::PositionCode);
        k.Positions = {{&L::WarehouseCode, &L::PositionCode}};
        Append(k.LineChecks, GoodsChecks<H>(keys));
        // The amount check uses SalePrice together with the line discount DA, and the order check
        // compares against the header's CustomerNo, the partner that the query above selects. The
        // message key duetofifock is shared with transfer and stock-out, while documents that
        // bring goods in use duetofifo.
        Append(k.LineChecks,
               {QuantityNotZero<H>(keys),
                NegativeQuantity<H>(keys, "duetofifock", &H::OffsetedVoucherNO, &L::WarehouseCode, &L::PositionCode,
                                    false),
                NetAmountMatches<H>(keys, &L::SalePrice, &L::DA, &L::ActualAmount),
                SamePartnerAsOrder<H>(keys, &L::SO_VoucherNo, &H::CustomerNo, "notsamecustwithorder")});
        // Lots of a delivery are held in Batchs on the line, not in a column of the line table as
        // for receipts, so both settings are needed to describe them.
        k.LotsVoucherName = QStringLiteral("Sale");
        k.Batchs = &L::Batchs;
        return k;
    }();
    return kind;
}

} // namespace

bool TDMStorage::SaveXSCKD(const AXSCKD& AAXSCKD, bool bFailIfExists, QString& ErrorMessage, bool bTransactionOutSide) {
    // The caller's flag is passed on unchanged. With true the caller states that it has a
    // transaction open, and finishing that transaction stays its job.
    return SaveVoucher(*this, XSCKDKind(), AAXSCKD, bFailIfExists, ErrorMessage, bTransactionOutSide);
}
bool TDMStorage::GetAXSCKD(const QString& AVoucherNO, AXSCKD& AAXSCKD) {
    return ReadVoucher(*this, XSCKDKind(), AVoucherNO, AAXSCKD);
}
bool TDMStorage::GetAXSCKD(quint32 RecordNO, AXSCKD& AAXSCKD) {
    return ReadVoucherAt(*this, XSCKDKind(), RecordNO, AAXSCKD);
}
bool TDMStorage::GetAXSCKD(const QString& AVoucherNO, RecXSDHZ& ARecXSDHZ) {
    // Reads into a bare header record, for callers that have no use for the lines; the quantity
    // and price details are not available from the result.
    return storage_detail::ReadHeader(*this, XSCKDKind(), AVoucherNO, ARecXSDHZ);
}
