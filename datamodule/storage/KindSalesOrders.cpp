// Quotation (a price offer to a customer) and sales order.

#include "datamodule/storage/SharedChecks.h"
#include "datamodule/storage/VoucherRead.h"
#include "datamodule/storage/VoucherSave.h"

using R = TValueRule;
using U = TColumnUse;
using namespace checks;

namespace {

using TQUOTATIONKind = TVoucherKind<AQUOTATION, RecQUOTATIONHZ, RecQUOTATION>;
using TXSDHDKind = TVoucherKind<AXSDHD, RecORDERHZ, RecORDER>;

// Describes the quotation, built once on first use. It moves no goods: there are no warehouse
// columns, no Positions, no lots and no OffsetedVoucherNO, and so no NegativeQuantity check that
// would need them. What remains is checking the customer, the goods and the arithmetic of each
// line.
const TQUOTATIONKind& QUOTATIONKind() {
    static const TQUOTATIONKind kind = [] {
        using H = RecQUOTATIONHZ;
        using L = RecQUOTATION;
        auto k = MakeKind(vtQUOTATION, "quotationhz", "quotation", &AQUOTATION::QUOTATIONHZ, &AQUOTATION::QUOTATIONS, &H::VoucherNo, &L::VoucherNO, &L::NO);
        // OfferNO and CustomerNo are codes that refer to other records and use OptionalCode, while
        // free text such as DeliveryTerm uses Text. Choose the rule by what the value is, since
        // both kinds are QString-like codes in appearance.
        k.HeaderColumns = {
            Col<H>("VoucherNo", R::Text, &H::VoucherNo),          Col<H>("QuotationDate", R::Date, &H::QuotationDate),
            Col<H>("OperatDate", R::Date, &H::OperatDate),        Col<H>("WayOfSale", R::Text, &H::WayOfSale),
            Col<H>("ShipType", R::Text, &H::ShipType),            Col<H>("PayType", R::Text, &H::PayType),
            Col<H>("DeliveryTerm", R::Text, &H::DeliveryTerm),    Col<H>("OfferNO", R::OptionalCode, &H::OfferNO),
            Col<H>("TotalQuantity", R::Qty, &H::TotalQuantity),   Col<H>("TotalDA", R::Amount, &H::TotalDA),
            Col<H>("NoTaxTotalAmount", R::Amount, &H::NoTaxTotalAmount),
            Col<H>("TotalTax", R::Amount, &H::TotalTax),          Col<H>("TotalAmount", R::Amount, &H::TotalAmount),
            Col<H>("CustomerNo", R::OptionalCode, &H::CustomerNo), Col<H>("Operator", R::Text, &H::_Operator),
            Col<H>("Memo", R::Text, &H::Memo),                    Col<H>("Currency", R::Text, &H::Currency),
            Col<H>("ExchangeRate", R::ExchangeRate, &H::ExchangeRate),
            Col<H>("QuotationContact", R::Text, &H::QuotationContact),
        };
        AddReserved(k.HeaderColumns, &H::Reserved);
        AddPostingStamp(k.HeaderColumns);
        // No is bound without a value rule, through the shorter form of Col; the text, quantity,
        // price and amount columns each name one.
        k.LineColumns = {
            Col<L>("VoucherNo", R::Text, &L::VoucherNO),          Col<L>("No", &L::NO),
            Col<L>("PartNumber", R::Text, &L::PartNumber),        Col<L>("TaxRate", R::TaxRate, &L::TaxRate),
            Col<L>("Quantity", R::Qty, &L::Quantity),             Col<L>("FCNoTaxSalePrice", R::Price, &L::FCNoTaxSalePrice),
            Col<L>("SalePrice", R::Price, &L::SalePrice),         Col<L>("NoTaxSalePrice", R::Price, &L::NoTaxSalePrice),
            Col<L>("DR", R::DiscountRate, &L::DR),                Col<L>("DA", R::Amount, &L::DA),
            Col<L>("NoTaxAmount", R::Amount, &L::NoTaxAmount),    Col<L>("Tax", R::Amount, &L::Tax),
            Col<L>("ActualAmount", R::Amount, &L::ActualAmount),  Col<L>("Memo", R::Text, &L::Memo),
            Col<L>("Promotioned", R::Text, &L::Promotioned),      Col<L>("DRDesc", R::Text, &L::DRDesc),
        };
        AddReserved(k.LineColumns, &L::Reserved);
        // The employee in OfferNO stands in for a department, which the header does not hold.
        // Unlike REPS in the sales order, this member is not passed to StaffNotBlocked.
        k.DepartmentChecks = {EmployeeDepartmentWriteable(&H::OfferNO)};
        k.PartnerChecks = {CustomerValid(&H::CustomerNo)};
        const TLineKeys<L> keys{&L::NO, &L::PartNumber, &L::Quantity};
        k.LineChecks = GoodsChecks<H>(keys);
        // The price compared is SalePrice, with DA as the discount amount and ActualAmount as the
        // stored result. The other two prices on the line take no part in this check.
        Append(k.LineChecks,
               {QuantityNotZero<H>(keys), NetAmountMatches<H>(keys, &L::SalePrice, &L::DA, &L::ActualAmount)});
        return k;
    }();
    return kind;
}

// Describes the sales order, again built once. It has the quotation's price and discount columns
// and adds progress figures: totals in the header and OutQuantity and RemainingQuantity in the
// line. Deliveries refer back to this document by its number and read its customer from orderhz
// with their own SQL text, so the table and the columns VoucherNo and CustomerNo are used outside
// this description too.
const TXSDHDKind& XSDHDKind() {
    static const TXSDHDKind kind = [] {
        using H = RecORDERHZ;
        using L = RecORDER;
        // The backquotes are required: order is a reserved word in MySQL, and a statement that
        // used it bare as a table name would fail to parse. They are part of the name, so code
        // that builds SQL must insert it as it stands.
        auto k = MakeKind(vtXSDHD, "`orderhz`", "`order`", &AXSDHD::XSDHDHZ, &AXSDHD::XSDHDS, &H::VoucherNo, &L::VoucherNO, &L::NO);
        k.HeaderColumns = {
            Col<H>("VoucherNo", R::Text, &H::VoucherNo),          Col<H>("ContractNo", R::Text, &H::ContractNo),
            Col<H>("CustomerNo", R::OptionalCode, &H::CustomerNo), Col<H>("REPS", R::OptionalCode, &H::REPS),
            Col<H>("SaleType", R::Text, &H::SaleType),            Col<H>("DeliveryType", R::Text, &H::DeliveryType),
            Col<H>("PayType", R::Text, &H::PayType),              Col<H>("ShipType", R::Text, &H::ShipType),
            Col<H>("ArrivalsAddr", R::Text, &H::ArrivalsAddr),    Col<H>("OrderDate", R::Date, &H::OrderDate),
            Col<H>("DeliveryDate", R::Date, &H::DeliveryDate),    Col<H>("Currency", R::Text, &H::Currency),
            Col<H>("ExchangeRate", R::ExchangeRate, &H::ExchangeRate),
            Col<H>("TotalQuantity", R::Qty, &H::TotalQuantity),   Col<H>("TotalDA", R::Amount, &H::TotalDA),
            Col<H>("NoTaxTotalAmount", R::Amount, &H::NoTaxTotalAmount),
            Col<H>("TotalTax", R::Amount, &H::TotalTax),          Col<H>("TotalAmount", R::Amount, &H::TotalAmount),
            Col<H>("TotalRemainingQty", R::Qty, &H::TotalRemainingQty), Col<H>("TotalOutQty", R::Qty, &H::TotalOutQty),
            Col<H>("Operator", R::Text, &H::_Operator),           Col<H>("OperatDate", R::Date, &H::OperatDate),
            Col<H>("Memo", R::Text, &H::Memo),                    Col<H>("lockQOH", &H::lockQOH),
        };
        AddReserved(k.HeaderColumns, &H::Reserved);
        // ReadOnly sets this column apart from lockQOH and the others in the list above. It is
        // added after the assignment, which would otherwise wipe it out.
        k.HeaderColumns.push_back(Col<H>("offset", &H::offset, U::ReadOnly));
        AddPostingStamp(k.HeaderColumns);
        // The price column is SaleUnitPrice here, where the quotation and the delivery have
        // SalePrice. Column text and member both follow that name, so lines cannot be copied
        // between the three lists unchanged.
        k.LineColumns = {
            Col<L>("VoucherNo", R::Text, &L::VoucherNO),          Col<L>("No", &L::NO),
            Col<L>("PartNumber", R::Text, &L::PartNumber),        Col<L>("TaxRate", R::TaxRate, &L::TaxRate),
            Col<L>("Quantity", R::Qty, &L::Quantity),             Col<L>("FCNoTaxSalePrice", R::Price, &L::FCNoTaxSalePrice),
            Col<L>("SaleUnitPrice", R::Price, &L::SaleUnitPrice), Col<L>("NoTaxSalePrice", R::Price, &L::NoTaxSalePrice),
            Col<L>("DR", R::DiscountRate, &L::DR),                Col<L>("DA", R::Amount, &L::DA),
            Col<L>("NoTaxAmount", R::Amount, &L::NoTaxAmount),    Col<L>("Tax", R::Amount, &L::Tax),
            Col<L>("ActualAmount", R::Amount, &L::ActualAmount),  Col<L>("OutQuantity", R::Qty, &L::OutQuantity),
            Col<L>("RemainingQuantity", R::Qty, &L::RemainingQuantity), Col<L>("Memo", R::Text, &L::Memo),
            Col<L>("Promotioned", R::Text, &L::Promotioned),      Col<L>("DRDesc", R::Text, &L::DRDesc),
            Col<L>("ProductQty", R::Qty, &L::ProductQty),
        };
        AddReserved(k.LineColumns, &L::Reserved);
        k.DepartmentChecks = {EmployeeDepartmentWriteable(&H::REPS)};
        // REPS serves twice: its department decides the check above, and the person must not be
        // blocked here.
        k.PartnerChecks = {CustomerValid(&H::CustomerNo), StaffNotBlocked(&H::REPS)};
        // Number, part and quantity are bundled once because the check factories below all need
        // them; pointing one at another member would change each of those checks together.
        const TLineKeys<L> keys{&L::NO, &L::PartNumber, &L::Quantity};
        k.LineChecks = GoodsChecks<H>(keys);
        // As for the quotation, only zero quantity and the net amount are tested on top of the
        // goods checks. There is no warehouse on the line to examine.
        Append(k.LineChecks,
               {QuantityNotZero<H>(keys), NetAmountMatches<H>(keys, &L::SaleUnitPrice, &L::DA, &L::ActualAmount)});
        return k;
    }();
    return kind;
}

} // namespace

bool TDMStorage::SaveQUOTATION(const AQUOTATION& AAQUOTATION, bool bFailIfExists, QString& ErrorMessage) {
    // Neither save method in this file offers an outside transaction; the last argument is fixed
    // at false.
    return SaveVoucher(*this, QUOTATIONKind(), AAQUOTATION, bFailIfExists, ErrorMessage, false);
}
bool TDMStorage::GetAQUOTATION(const QString& AVoucherNO, AQUOTATION& AAQUOTATION) {
    return ReadVoucher(*this, QUOTATIONKind(), AVoucherNO, AAQUOTATION);
}
bool TDMStorage::GetAQUOTATION(quint32 RecordNO, AQUOTATION& AAQUOTATION) {
    return ReadVoucherAt(*this, QUOTATIONKind(), RecordNO, AAQUOTATION);
}
bool TDMStorage::SaveXSDHD(const AXSDHD& AAXSDHD, bool bFailIfExists, QString& ErrorMessage) {
    return SaveVoucher(*this, XSDHDKind(), AAXSDHD, bFailIfExists, ErrorMessage, false);
}
bool TDMStorage::GetAXSDHD(const QString& AVoucherNO, AXSDHD& AAXSDHD) {
    return ReadVoucher(*this, XSDHDKind(), AVoucherNO, AAXSDHD);
}
bool TDMStorage::GetAXSDHD(quint32 RecordNO, AXSDHD& AAXSDHD) {
    return ReadVoucherAt(*this, XSDHDKind(), RecordNO, AAXSDHD);
}
bool TDMStorage::GetAXSDHD(const QString& AVoucherNO, RecORDERHZ& ARecORDERHZ) {
    // The header-only read exists for the order but not for the quotation. It uses the same
    // description as the full read, so both see the same header columns.
    return storage_detail::ReadHeader(*this, XSDHDKind(), AVoucherNO, ARecORDERHZ);
}
