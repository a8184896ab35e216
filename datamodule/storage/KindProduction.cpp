// Production order (goods to be produced by a department) and job assignment (production
// lines assigned to employees with their hours and wages).

#include "datamodule/storage/SharedChecks.h"
#include "datamodule/storage/VoucherRead.h"
#include "datamodule/storage/VoucherSave.h"

using R = TValueRule;
using U = TColumnUse;
using namespace checks;

namespace {

using TSCDHDKind = TVoucherKind<ASCDHD, RecPRODHZ, RecPROD>;
using TSCPGDKind = TVoucherKind<ASCPGD, RecSCPGDHZ, RecSCPGD>;

// Describes the production order once, on first use, and hands out the same constant object
// afterwards. Saving and both ways of reading receive this one description, so a change to a
// column or check here concerns all three.
const TSCDHDKind& SCDHDKind() {
    // The lambda is called on the spot: the description can be filled step by step while the
    // static itself stays const.
    static const TSCDHDKind kind = [] {
        using H = RecPRODHZ;
        using L = RecPROD;
        // Binds the voucher type and its header and line tables to members of ASCDHD. The last
        // three member pointers name the voucher number in the header, the voucher number in the
        // line, and the line number.
        auto k = MakeKind(vtSCDHD, "productionorderhz", "productionorder", &ASCDHD::SCDHDHZ, &ASCDHD::SCDHDS, &H::VoucherNo, &L::VoucherNo, &L::No);
        // An entry pairs a column name with the member that holds its value and a value rule. The
        // two names need not agree: "Operator" belongs to _Operator.
        k.HeaderColumns = {
            Col<H>("VoucherNO", R::Text, &H::VoucherNo),        Col<H>("PVoucherNO", R::Text, &H::PVoucherNo),
            Col<H>("OrderDate", R::Date, &H::OrderDate),        Col<H>("PRODDept", R::OptionalCode, &H::PRODDept),
            Col<H>("WayOfProduction", R::Text, &H::WayOfProduction), Col<H>("TotalQuantity", R::Qty, &H::TotalQuantity),
            Col<H>("TotalAmount", R::Amount, &H::TotalAmount),
            Col<H>("TotalRemainingQty", R::Qty, &H::TotalRemainingQty), Col<H>("TotalInQty", R::Qty, &H::TotalInQty),
            Col<H>("Operator", R::Text, &H::_Operator),         Col<H>("OperatDate", R::Date, &H::OperatDate),
            Col<H>("Memo", R::Text, &H::Memo),
        };
        // Must follow the assignment above, which replaces the whole list and would discard
        // columns added earlier.
        AddReserved(k.HeaderColumns, &H::Reserved);
        // Marked ReadOnly, unlike the columns listed above, and given no value rule.
        k.HeaderColumns.push_back(Col<H>("offset", &H::offset, U::ReadOnly));
        AddPostingStamp(k.HeaderColumns);
        // ReadRemain in InOutRemain.cpp asks for "PartNumber", "InQuantity" and
        // "RemainingQuantity" by name for this voucher type, so renaming one of them has to be
        // done there too.
        k.LineColumns = {
            Col<L>("VoucherNo", R::Text, &L::VoucherNo),    Col<L>("No", &L::No),
            Col<L>("PartNumber", R::Text, &L::PartNumber),  Col<L>("UnitPrice", R::Price, &L::UnitPrice),
            Col<L>("Quantity", R::Qty, &L::Quantity),       Col<L>("Amount", R::Amount, &L::Amount),
            Col<L>("InQuantity", R::Qty, &L::InQuantity),   Col<L>("RemainingQuantity", R::Qty, &L::RemainingQuantity),
            Col<L>("TimeLimit", R::OptionalDate, &L::TimeLimit), Col<L>("StartDate", R::OptionalDate, &L::StartDate),
            Col<L>("Memo", R::Text, &L::Memo),
        };
        AddReserved(k.LineColumns, &L::Reserved);
        k.DepartmentChecks = {DepartmentWriteable(&H::PRODDept)};
        // The shared line checks are generic over the record type and find line number, goods code
        // and quantity through these pointers.
        const TLineKeys<L> keys{&L::No, &L::PartNumber, &L::Quantity};
        // Assigns the list, so extra checks have to be appended afterwards or they would be lost.
        k.LineChecks = GoodsChecks<H>(keys);
        k.LineChecks.push_back(QuantityNotZero<H>(keys));
        return k;
    }();
    return kind;
}

// The employee a job line is assigned to must exist and not be blocked.
TLineCheck<RecSCPGDHZ, RecSCPGD> AssignedEmployeeValid() {
    // An empty result means the line passes; otherwise the string is the message to report.
    // Nothing is captured, so the check can be kept in the static description, and i must be a
    // valid index into ls.
    return [](TSaveContext& ctx, const RecSCPGDHZ&, const std::vector<RecSCPGD>& ls, std::size_t i) {
        const RecSCPGD& l = ls[i];
        if (l.ProdEE.trimmed().isEmpty())  // no employee: stored as NULL
            return QString();
        // Existence is tested before blocking, so an unknown code is reported as such and its
        // blocked state is not looked up. The blank test above trims, but the lookups get the code
        // as it stands in the line.
        if (!ctx.lookups.IsValidEE(l.ProdEE))
            return MsgFormatted("EENotExists", {QString::number(l.No)});
        return ctx.lookups.IsStaffBlocked(l.ProdEE) ? MsgFormatted("staffblocked", {l.ProdEE}) + LineSuffix(l.No)
                                                    : QString();
    };
}

// Describes the job assignment in the same way, adding hours, wages, an employee per line and a
// reference to another voucher's line. Neither column list holds a remaining quantity: ReadRemain
// derives it from Quantity and InQuantity, so those two must stay in the line columns.
const TSCPGDKind& SCPGDKind() {
    static const TSCPGDKind kind = [] {
        using H = RecSCPGDHZ;
        using L = RecSCPGD;
        auto k = MakeKind(vtSCPGD, "scpgdhz", "scpgd", &ASCPGD::SCPGDHZ, &ASCPGD::SCPGDS, &H::VoucherNo, &L::VoucherNo, &L::No);
        // Hours and wages are kept with two decimals whatever the amount settings; the reader
        // returns the wages as stored, so an edited job assignment keeps them.
        k.HeaderColumns = {
            Col<H>("VoucherNO", R::Text, &H::VoucherNo),        Col<H>("AssignDate", R::Date, &H::AssignDate),
            Col<H>("PRODDept", R::OptionalCode, &H::PRODDept),  Col<H>("WayOfProduction", R::Text, &H::WayOfProduction),
            Col<H>("TotalQuantity", R::Qty, &H::TotalQuantity), Col<H>("TotalAmount", R::Amount, &H::TotalAmount),
            Col<H>("TotalInQty", R::Qty, &H::TotalInQty),       Col<H>("TotalInAmount", R::Amount, &H::TotalInAmount),
            Col<H>("TotalManHours", R::TwoDecimals, &H::TotalManHours),
            Col<H>("TotalRegularWage", R::TwoDecimals, &H::TotalRegularWage),
            Col<H>("TotalManExtraHours", R::TwoDecimals, &H::TotalManExtraHours),
            Col<H>("TotalOverTimeWage", R::TwoDecimals, &H::TotalOverTimeWage),
            Col<H>("Operator", R::Text, &H::_Operator),         Col<H>("OperatDate", R::Date, &H::OperatDate),
            Col<H>("Memo", R::Text, &H::Memo),
        };
        AddReserved(k.HeaderColumns, &H::Reserved);
        k.HeaderColumns.push_back(Col<H>("offset", &H::offset, U::ReadOnly));
        AddPostingStamp(k.HeaderColumns);
        // ProdEE takes OptionalCodeBlank where the other optional codes here take OptionalCode.
        // AssignedEmployeeValid lets a blank employee through, so this rule has to go on accepting
        // one.
        k.LineColumns = {
            Col<L>("VoucherNo", R::Text, &L::VoucherNo),       Col<L>("No", &L::No),
            Col<L>("MO_VoucherNO", R::OptionalCode, &L::MO_VoucherNo), Col<L>("MO_NO", &L::MO_NO),
            Col<L>("PartNumber", R::Text, &L::PartNumber),     Col<L>("UnitPrice", R::Price, &L::UnitPrice),
            Col<L>("Quantity", R::Qty, &L::Quantity),          Col<L>("Amount", R::Amount, &L::Amount),
            Col<L>("StartDate", R::OptionalDate, &L::StartDate), Col<L>("EndDate", R::OptionalDate, &L::EndDate),
            Col<L>("InQuantity", R::Qty, &L::InQuantity),      Col<L>("InAmount", R::Amount, &L::InAmount),
            Col<L>("ProdEE", R::OptionalCodeBlank, &L::ProdEE),
            Col<L>("ManHours", R::TwoDecimals, &L::ManHours),
            Col<L>("RegularHourWage", R::TwoDecimals, &L::RegularHourWage),
            Col<L>("RegularWage", R::TwoDecimals, &L::RegularWage),
            Col<L>("ManExtraHours", R::TwoDecimals, &L::ManExtraHours),
            Col<L>("OverTimeHourWage", R::TwoDecimals, &L::OverTimeHourWage),
            Col<L>("OverTimeWage", R::TwoDecimals, &L::OverTimeWage),
            Col<L>("Memo", R::Text, &L::Memo),
        };
        AddReserved(k.LineColumns, &L::Reserved);
        k.DepartmentChecks = {DepartmentWriteable(&H::PRODDept)};
        const TLineKeys<L> keys{&L::No, &L::PartNumber, &L::Quantity};
        k.LineChecks = GoodsChecks<H>(keys);
        // The employee check stands ahead of the quantity check, and both follow the goods checks;
        // keep this order if the first failing check is the one to be reported.
        Append(k.LineChecks, {AssignedEmployeeValid(), QuantityNotZero<H>(keys)});
        return k;
    }();
    return kind;
}

} // namespace

// The final false fills the parameter that SaveCGDHD exposes as bTransactionOutSide; callers of
// this method cannot change it.
bool TDMStorage::SaveSCDHD(const ASCDHD& AASCDHD, bool bFailIfExists, QString& ErrorMessage) {
    return SaveVoucher(*this, SCDHDKind(), AASCDHD, bFailIfExists, ErrorMessage, false);
}
bool TDMStorage::GetASCDHD(const QString& AVoucherNO, ASCDHD& AASCDHD) {
    return ReadVoucher(*this, SCDHDKind(), AVoucherNO, AASCDHD);
}
// The argument's type picks the overload: a QString "12" is taken as a voucher number, the integer
// 12 as a record number.
bool TDMStorage::GetASCDHD(quint32 RecordNO, ASCDHD& AASCDHD) {
    return ReadVoucherAt(*this, SCDHDKind(), RecordNO, AASCDHD);
}
// Takes the same path as SaveSCDHD; the differences between the two vouchers lie in the
// description passed along.
bool TDMStorage::SaveSCPGD(const ASCPGD& AASCPGD, bool bFailIfExists, QString& ErrorMessage) {
    return SaveVoucher(*this, SCPGDKind(), AASCPGD, bFailIfExists, ErrorMessage, false);
}
bool TDMStorage::GetASCPGD(const QString& AVoucherNO, ASCPGD& AASCPGD) {
    return ReadVoucher(*this, SCPGDKind(), AVoucherNO, AASCPGD);
}
// Shares its description with the overload above, so both fill an ASCPGD from the same columns.
bool TDMStorage::GetASCPGD(quint32 RecordNO, ASCPGD& AASCPGD) {
    return ReadVoucherAt(*this, SCPGDKind(), RecordNO, AASCPGD);
}
