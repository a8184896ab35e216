/*
 * Builds sample stock and trade documents and turns each kind's sample, writer and readers into
 * one TKindCase. A sample function gives the document as a caller would save it. Save passes it to
 * the writer; Check builds the same sample again, adds what the reader fills in and compares that
 * with the document read back, so both must be given the same number, memo and reserved text.
 * KindCases() hands out one shared list, made on the first call. Other tests start from these
 * samples and edit them, so a value changed here can change what they prove.
 */
#include "tests/datamodule/storage/KindCases.h"

namespace storagetest {

namespace {

const QString Today = QStringLiteral("2024-03-05");
const QString Now = QStringLiteral("2024-03-05 9:07:08");

// What the reader adds to a stored line: the goods fields, the quantity in the goods' units
// (P1 is counted in 个 and packed 2 to a 包) and the sizes.
void AddGoods(TVoucherLineGoods& l, const QString& part, double qty) {
    // Only P1 is known here: a line of other goods would keep its default texts and sizes in the
    // expected document, so samples with new goods need a branch of their own.
    if (part == "P1") {
        l.Name = "螺丝";
        l.Specification = "M3";
        l.sUnit = "个";
        l.CSize = 2;
        l.GrossWeight = 0.5;
        // With 2 to a pack, quantity 1 reads as one 个 and quantity 2 as one 包. Another quantity
        // gets a marker text, so a changed sample shows up as a difference until its text is added
        // here.
        l.QtyDesc = qty == 1 ? "1.00个" : qty == 2 ? "1.00包" : "<no sample quantity text>";
    }
    // Needs the per-unit values set above. For P1 with quantity 2, CSize 2 and GrossWeight 0.5
    // give TCSize 4 and TGrossWeight 1. BSize and NetWeight are not set here and keep what the
    // line came with.
    l.TCSize = l.CSize * qty;
    l.TBSize = l.BSize * qty;
    l.TGrossWeight = l.GrossWeight * qty;
    l.TNetWeight = l.NetWeight * qty;
}

// Needs the line sizes from AddGoods. It adds to what the header already holds, so a second call
// would count the lines twice. P1 lines of quantity 1 and 2 add 2 + 4 = 6 to TotalCSize and 0.5 +
// 1 = 1.5 to TotalGrossWeight.
template <class Hdr, class Line>
void AddSizes(Hdr& h, const std::vector<Line>& lines) {
    for (const auto& l : lines) {
        h.TotalCSize += l.TCSize;
        h.TotalBSize += l.TBSize;
        h.TotalGrossWeight += l.TGrossWeight;
        h.TotalNetWeight += l.TNetWeight;
    }
}

template <class Doc>
std::string Compare(const Doc& expected, const Doc& got, bool read) {
    // A failed read is answered first, because got may then be empty or half filled.
    if (!read)
        return "not read";
    return expected == got ? "equal" : "differs";
}

// What the reader adds to a stored document: the goods fields and sizes of every line (the
// requisition also names each line's supplier) and the header's size totals.
template <class Doc, class Hdr, class Line>
void AddReaderFields(Doc& d, Hdr Doc::*header, std::vector<Line> Doc::*lines) {
    // The lines come first: the header totals below are sums of the sizes that AddGoods puts into
    // them. The member pointers say where a kind keeps its header and lines, so one template
    // serves them all.
    for (auto& l : d.*lines) {
        AddGoods(l, l.PartNumber, l.Quantity);
        if constexpr (std::is_same_v<Line, RecPR>)
            l.SupplierName = l.SupplierNO == "S1" ? "供应商一" : "";
    }
    AddSizes(d.*header, d.*lines);
}

} // namespace

// Two lines; line 2 carries a text with quotes, a backslash and ";" in its memo.
ARKD SampleRKD(const QString& no, const QString& memo, const QString& reserved) {
    // The header totals follow from the lines: quantities 1 + 2 = 3 and amounts 2.5 + 5 = 7.5.
    // Keep them in step when a line changes.
    ARKD d;
    auto& h = d.RKDHZ;
    h.VoucherNO = no;
    h.WarehouseInDate = Today;
    h.OperatDate = Now;
    h.TotalQuantity = 3;
    h.TotalAmount = 7.5;
    h.SupplierNO = "S1";
    h.StockerNO = "E1";
    h.WayOfStock = "采购入库";
    h._Operator = "tester";
    h.Memo = memo;
    h.InvoiceType = "VAT";
    h.InvoiceNO = "INV-1";
    h.InvoiceAmount = 7.5;
    h.Reserved = {reserved, "甲", "", "x", "4"};
    for (int i = 1; i <= 2; ++i) {
        RecRKD l;
        l.VoucherNO = no;
        l.NO = i;
        l.PartNumber = "P1";
        l.UnitPrice = 2.5;
        l.Quantity = i;
        l.Amount = 2.5 * i;
        l.RemainingQuantity = i;
        l.WarehouseCode = "01";
        l.PositionCode = "001";
        l.LotNo = i == 1 ? "" : "L2";
        l.ProductionDate = i == 1 ? "" : Today;
        l.Memo = i == 1 ? memo : R"(a "b" 'c' \d; e)";
        l.Reserved = {i == 1 ? reserved : "", "r1", "", "", "r4"};
        d.RKDS.push_back(l);
    }
    return d;
}

ACKD SampleCKD(const QString& no, const QString& memo, const QString& reserved) {
    ACKD d;
    auto& h = d.CKDHZ;
    h.VoucherNO = no;
    h.WarehouseOutDate = Today;
    h.CustomerNO = "C1";
    h.OperatDate = Now;
    h.TotalQuantity = 3;
    h.TotalAmount = 7.5;
    h.ArrivalsAddr = "上海市 \"南京路\" 1号";
    h._Operator = "tester";
    h.DrawerNO = "E1";
    h.WayOfWarehouseOut = "领料";
    h.Memo = memo;
    h.InvoiceDate = Today;
    h.Reserved = {reserved, "", "", "", ""};
    for (int i = 1; i <= 2; ++i) {
        RecCKD l;
        l.VoucherNO = no;
        l.No = i;
        l.PartNumber = "P1";
        l.UnitPrice = 2.5;
        l.Quantity = i;
        l.Amount = 2.5 * i;
        l.RemainingQuantity = i;
        l.WarehouseCode = "01";
        l.PositionCode = "001";
        l.Memo = i == 1 ? memo : R"(a "b" 'c' \d; e)";
        l.Reserved = {i == 1 ? reserved : "", "", "", "", "尾"};
        d.CKDS.push_back(l);
    }
    return d;
}

// Tax rates are fractions as the tax-rate list holds them; 0.065 must come back as 0.065.
AXSCKD SampleXSCKD(const QString& no, const QString& memo, const QString& reserved) {
    AXSCKD d;
    auto& h = d.XSDHZ;
    h.VoucherNo = no;
    h.ArrivalsAddr = "北京";
    h.QuotationNo = "Q-9";
    h.SaleDate = Today;
    h.OperatDate = Now;
    h.ShipType = "快递";
    h.ExchangeRate = 6.8512;
    h.Currency = "USD";
    h.TotalQuantity = 3;
    h.TotalAmount = 30;
    h.CustomerNo = "C1";
    h.Saler = "E1";
    h.WayOfSale = "零售";
    h._Operator = "tester";
    h.Memo = memo;
    h.TotalPoints = 12;
    h.UsePoints = true;
    h.Reserved = {reserved, "", "", "", ""};
    for (int i = 1; i <= 2; ++i) {
        RecXSD l;
        l.VoucherNO = no;
        l.NO = i;
        l.PartNumber = "P1";
        l.TaxRate = 0.065;
        l.Quantity = i;
        l.SalePrice = 10.5;
        l.NoTaxSalePrice = 9.86;
        l.FCNoTaxSalePrice = 1.44;
        // DR does not enter the amount below. With the bdrat option on, the writer stores 95 as
        // 100 - 95 = 5 and the reader turns it back, so the document still holds 95.
        l.DR = 95;
        l.DRDesc = "-5";
        l.DA = 0.5;
        // Quantity × SalePrice less DA: 1 × 10.5 - 0.5 = 10 and 2 × 10.5 - 0.5 = 20.5. The writer
        // refuses a line whose amount is too far from this, so change these values together.
        l.ActualAmount = 10.5 * i - 0.5;
        l.NoTaxAmount = 9.25;
        l.Tax = 0.75;
        l.RemainingQuantity = i;
        l.WarehouseCode = "01";
        l.PositionCode = "001";
        l.Promotioned = i == 1 ? "*" : "";
        l.Memo = i == 1 ? memo : R"(a "b" 'c' \d; e)";
        l.Reserved = {i == 1 ? reserved : "", "", "三", "", ""};
        d.XSDS.push_back(l);
    }
    return d;
}

ACGRKD SampleCGRKD(const QString& no, const QString& memo, const QString& reserved) {
    ACGRKD d;
    auto& h = d.CGRKDHZ;
    h.VoucherNo = no;
    h.PODepartment = "D1";
    h.SupplierNo = "S1";
    h.REPS = "E1";
    h.POType = "常规";
    h.ExchangeRate = 1;
    h.Currency = "RMB";
    h.TotalQuantity = 3;
    h.TotalAmount = 30;
    h.WarehouseInDate = Today;
    h.OperatDate = Now;
    h._Operator = "tester";
    h.Memo = memo;
    h.InvoiceType = "VAT";
    h.Reserved = {reserved, "", "", "", ""};
    for (int i = 1; i <= 2; ++i) {
        RecPUR_IN l;
        l.VoucherNO = no;
        l.NO = i;
        l.PartNumber = "P1";
        l.TaxRate = 0.13;
        l.Quantity = i;
        l.TaxCostPrice = 10;
        l.NoTaxCostPrice = 8.85;
        l.DR = 100;
        l.DA = 0;
        // The lines give 10 + 20 = 30, the header's TotalAmount.
        l.ActualAmount = 10 * i;
        l.WarehouseCode = "01";
        l.PositionCode = "001";
        l.RemainingQuantity = i;
        l.LotNo = i == 1 ? "" : "L-2";
        l.ProductionDate = i == 1 ? "" : Today;
        l.Memo = i == 1 ? memo : R"(a "b" 'c' \d; e)";
        l.Reserved = {i == 1 ? reserved : "", "", "", "", "4"};
        d.CGRKDS.push_back(l);
    }
    return d;
}

namespace {

// Fills what every sample line shares and lets the kind add its own fields.
template <class Line>
Line SampleLine(const QString& no, int i, const QString& memo, const QString& reserved, QString Line::*lineNO_,
                int Line::*number) {
    // The kinds spell the number members differently (VoucherNO or VoucherNo, NO or No), so the
    // caller passes them as member pointers. Quantity equals the line number, which keeps it to 1
    // and 2, the quantities AddGoods has texts for.
    Line l;
    l.*lineNO_ = no;
    l.*number = i;
    l.PartNumber = "P1";
    l.Quantity = i;
    l.Memo = i == 1 ? memo : R"(a "b" 'c' \\d; e)";
    l.Reserved[0] = i == 1 ? reserved : "";
    // Marks the last entry whatever the length of Reserved, so a lost tail is noticed. With a
    // single entry this would overwrite the caller's text in entry 0.
    l.Reserved[l.Reserved.size() - 1] = "末";
    return l;
}

// The caller still has to set the voucher number, whose member name differs by kind. TotalQuantity
// 3 is fixed and fits just two SampleLine lines, of quantity 1 and 2.
template <class Hdr>
void SampleHeader(Hdr& h, const QString& memo, const QString& reserved) {
    h._Operator = "tester";
    h.OperatDate = Now;
    h.Memo = memo;
    h.TotalQuantity = 3;
    h.Reserved = {reserved, "", "二", "", ""};
}

} // namespace

ACKSQD SampleCKSQD(const QString& no, const QString& memo, const QString& reserved) {
    ACKSQD d;
    auto& h = d.CKSQDHZ;
    SampleHeader(h, memo, reserved);
    h.VoucherNo = no;
    h.OutReqDate = Today;
    h.OutReqDept = "D1";
    // Sum of the lines' RemainingQuantity, 1 + 2.
    h.TotalRemainingQty = 3;
    h.CustomerNO = "C1";
    h.lockQOH = 1;
    for (int i = 1; i <= 2; ++i) {
        auto l = SampleLine(no, i, memo, reserved, &RecOutReq::VoucherNo, &RecOutReq::No);
        l.UnitPrice = 2;
        l.Amount = 2 * i;
        l.RemainingQuantity = i;
        l.TimeLimit = i == 1 ? "" : Today;
        l.MOVoucherNO = i == 1 ? "" : "MO-1";
        d.CKSQDS.push_back(l);
    }
    return d;
}

ADHD SampleDHD(const QString& no, const QString& memo, const QString& reserved) {
    ADHD d;
    auto& h = d.DHDHZ;
    SampleHeader(h, memo, reserved);
    h.VoucherNO = no;
    h.TransferDate = Today;
    h.TransferistNO = "E1";
    h.WayOfTransfer = "调拨";
    for (int i = 1; i <= 2; ++i) {
        auto l = SampleLine(no, i, memo, reserved, &RecDHD::VoucherNO, &RecDHD::NO);
        l.UnitPrice = 2;
        l.Amount = 2 * i;
        l.SourceWarehouse = "01";
        l.SourcePosition = "001";
        l.TargetWarehouse = "03";  // moving in needs no write right
        l.TargetPosition = "001";
        l.SourceRemainingQuantity = 5;
        d.DHDS.push_back(l);
    }
    return d;
}

ASCDHD SampleSCDHD(const QString& no, const QString& memo, const QString& reserved) {
    ASCDHD d;
    auto& h = d.SCDHDHZ;
    SampleHeader(h, memo, reserved);
    h.VoucherNo = no;
    h.PVoucherNo = "";
    h.OrderDate = Today;
    h.PRODDept = "D1";
    h.WayOfProduction = "自制";
    h.TotalRemainingQty = 3;
    for (int i = 1; i <= 2; ++i) {
        auto l = SampleLine(no, i, memo, reserved, &RecPROD::VoucherNo, &RecPROD::No);
        l.UnitPrice = 2;
        l.Amount = 2 * i;
        l.RemainingQuantity = i;
        l.TimeLimit = Today;
        // Fills entries 1, 18, 35 and 52 with their own index (备1, 备18 and so on); the next step,
        // 69, ends the loop. A text that comes back under another index therefore differs.
        // Reserved must have at least 53 entries.
        for (int r = 1; r < 69; r += 17)
            l.Reserved[r] = QString("备%1").arg(r);
        d.SCDHDS.push_back(l);
    }
    return d;
}

ASCPGD SampleSCPGD(const QString& no, const QString& memo, const QString& reserved) {
    ASCPGD d;
    auto& h = d.SCPGDHZ;
    SampleHeader(h, memo, reserved);
    h.VoucherNo = no;
    h.AssignDate = Today;
    h.PRODDept = "D1";
    // Totals of the two lines below, which have equal hours and wages: 2 × 3.73 = 7.46, 2 × 37.3 =
    // 74.6, 2 × 0.75 = 1.5 and 2 × 15 = 30. On a line, a wage is hours times the hourly wage, as
    // in 3.73 × 10 = 37.3.
    h.TotalManHours = 7.46;
    h.TotalRegularWage = 74.6;
    h.TotalManExtraHours = 1.5;
    h.TotalOverTimeWage = 30;
    for (int i = 1; i <= 2; ++i) {
        auto l = SampleLine(no, i, memo, reserved, &RecSCPGD::VoucherNo, &RecSCPGD::No);
        l.MO_VoucherNo = i == 1 ? "" : "MO-1";
        l.MO_NO = i;
        l.UnitPrice = 2;
        l.Amount = 2 * i;
        l.StartDate = Today;
        l.ProdEE = i == 1 ? "E1" : "";
        l.ManHours = 3.73;
        l.RegularHourWage = 10;
        l.RegularWage = 37.3;
        l.ManExtraHours = 0.75;
        l.OverTimeHourWage = 20;
        l.OverTimeWage = 15;
        l.Reserved[15] = "中";
        d.SCPGDS.push_back(l);
    }
    return d;
}

ACGSQD SampleCGSQD(const QString& no, const QString& memo, const QString& reserved) {
    ACGSQD d;
    auto& h = d.CGSQDHZ;
    SampleHeader(h, memo, reserved);
    h.VoucherNo = no;
    h.PRDate = Today;
    h.Applicant = "E1";
    for (int i = 1; i <= 2; ++i) {
        auto l = SampleLine(no, i, memo, reserved, &RecPR::VoucherNo, &RecPR::No);
        l.InCharge = i == 1 ? "" : "E1";
        l.TimeLimit = i == 1 ? "" : Today;
        l.SupplierNO = i == 1 ? "" : "S1";
        // SampleLine fills the first and last entries; this one catches a loss in between.
        l.Reserved[20] = "二十";
        d.CGSQDS.push_back(l);
    }
    return d;
}

ACGDHD SampleCGDHD(const QString& no, const QString& memo, const QString& reserved) {
    ACGDHD d;
    auto& h = d.CGDHDHZ;
    SampleHeader(h, memo, reserved);
    h.VoucherNo = no;
    h.ContractNo = "HT-1";
    h.PODate = Today;
    h.ArrivalsDate = Today;
    h.PODepartment = "D1";
    h.SupplierNo = "S1";
    h.REPS = "E1";
    h.ExchangeRate = 1;
    h.Currency = "RMB";
    // The lines' ActualAmount adds up to this: 10.5 + 21 = 31.5.
    h.TotalAmount = 31.5;
    h.TotalRemainingQty = 3;
    for (int i = 1; i <= 2; ++i) {
        auto l = SampleLine(no, i, memo, reserved, &RecPURCHASEORDER::VoucherNo, &RecPURCHASEORDER::No);
        l.TaxRate = 0.065;
        l.TaxCostPrice = 10.5;
        l.NoTaxCostPrice = 9.86;
        l.DR = 100;
        l.ActualAmount = 10.5 * i;
        l.RemainingQuantity = i;
        l.Promotioned = "*";
        d.CGDHDS.push_back(l);
    }
    return d;
}

AQUOTATION SampleQUOTATION(const QString& no, const QString& memo, const QString& reserved) {
    AQUOTATION d;
    auto& h = d.QUOTATIONHZ;
    SampleHeader(h, memo, reserved);
    h.VoucherNo = no;
    // Takes date and time, where the other samples give their document date as a bare date, so the
    // time part has to survive as well.
    h.QuotationDate = Now;
    h.OfferNO = "E1";
    h.CustomerNo = "C1";
    h.QuotationContact = "王经理";
    h.ExchangeRate = 1;
    for (int i = 1; i <= 2; ++i) {
        auto l = SampleLine(no, i, memo, reserved, &RecQUOTATION::VoucherNO, &RecQUOTATION::NO);
        l.TaxRate = 0.13;
        l.SalePrice = 2.5;
        l.DR = 90;
        l.DA = 0.25;
        l.ActualAmount = 2.5 * i - 0.25;
        d.QUOTATIONS.push_back(l);
    }
    return d;
}

AXSDHD SampleXSDHD(const QString& no, const QString& memo, const QString& reserved) {
    AXSDHD d;
    auto& h = d.XSDHDHZ;
    SampleHeader(h, memo, reserved);
    h.VoucherNo = no;
    h.CustomerNo = "C1";
    h.REPS = "E1";
    h.OrderDate = Today;
    h.DeliveryDate = Today;
    h.ExchangeRate = 1;
    h.lockQOH = 1;
    for (int i = 1; i <= 2; ++i) {
        auto l = SampleLine(no, i, memo, reserved, &RecORDER::VoucherNO, &RecORDER::NO);
        l.TaxRate = 0.17;
        l.SaleUnitPrice = 9.99;
        l.ActualAmount = 9.99 * i;
        l.ProductQty = i;
        l.RemainingQuantity = i;
        d.XSDHDS.push_back(l);
    }
    return d;
}

namespace {

// A kind's sample, writer (`save` takes the document, bFailIfExists and the message), readers
// and where its header and lines live in the document record.
template <class Doc, class Hdr, class Line, class SaveFn>
void AddCase(std::vector<TKindCase>& v, std::string name, TVoucherType type, TSample<Doc> make, SaveFn save,
             bool (TDMStorage::*read)(const QString&, Doc&), bool (TDMStorage::*readAt)(quint32, Doc&),
             Hdr Doc::*header, std::vector<Line> Doc::*lines, const char* lineMemoSql) {
    // The functions stored in c hide the document type, so kinds with unrelated records fit into
    // one vector. They capture function and member pointers by value and stay usable after AddCase
    // returns.
    TKindCase c;
    c.Name = std::move(name);
    c.Type = type;
    c.LineMemoSql = lineMemoSql;
    c.Save = [make, save](TDMStorage& st, const QString& no, const QString& oldNo, bool fail, const QString& memo,
                          const QString& reserved, QString& error) {
        Doc d = make(no, memo, reserved);
        // Names the stored document that this one replaces; it may differ from the new number.
        d.OldVoucherNO = oldNo;
        return save(st, d, fail, error);
    };
    c.Check = [=](TDMStorage& st, const QString& no, const QString& memo, const QString& reserved) {
        Doc expected = make(no, memo, reserved);
        // The reader is expected to set OldVoucherNO to the number it read, whatever oldNo was at
        // Save.
        expected.OldVoucherNO = no;
        AddReaderFields(expected, header, lines);
        Doc got;
        const bool ok = (st.*read)(no, got);
        return Compare(expected, got, ok);
    };
    c.CheckHeaderOnly = [=](TDMStorage& st, const QString& no, const QString& memo, const QString& reserved) {
        Doc got;
        // With the lines gone the reader has to give false, so success is ruled out first.
        // OldVoucherNO then shows whether the header was reached, and only after that is the
        // header compared, without AddReaderFields because no lines are left to add sizes.
        if ((st.*read)(no, got))
            return std::string("read");
        if (got.OldVoucherNO != no)
            return std::string("header not read");
        return make(no, memo, reserved).*header == got.*header ? std::string("header filled")
                                                                 : std::string("header differs");
    };
    c.NumberAt = [readAt](TDMStorage& st, quint32 recordNO) {
        Doc got;
        return (st.*readAt)(recordNO, got) ? got.OldVoucherNO : QStringLiteral("<none>");
    };
    v.push_back(std::move(c));
}

// The writers that can run inside the caller's transaction, here owning their own.
template <class Doc>
auto OwnTransaction(bool (TDMStorage::*save)(const Doc&, bool, QString&, bool)) {
    // The last argument says whether the caller owns the transaction; false leaves it to the
    // writer. The overload below takes writers without that parameter, and the pointer's type
    // picks between the two.
    return [save](TDMStorage& st, const Doc& d, bool f, QString& e) { return (st.*save)(d, f, e, false); };
}
template <class Doc>
auto OwnTransaction(bool (TDMStorage::*save)(const Doc&, bool, QString&)) {
    return [save](TDMStorage& st, const Doc& d, bool f, QString& e) { return (st.*save)(d, f, e); };
}

} // namespace

const std::vector<TKindCase>& KindCases() {
    // Built once, at the first call, and the returned reference stays valid until the program
    // ends. Building it calls no sample function; those run when a test calls Save, Check or
    // CheckHeaderOnly.
    static const std::vector<TKindCase> cases = [] {
        using S = TDMStorage;
        std::vector<TKindCase> v;
        // The reader's name is passed twice on purpose: AddCase's parameter types pick the
        // overload by number the first time and the one by record number the second.
        AddCase(v, "StockIn", vtRKD, SampleRKD, OwnTransaction(&S::SaveRKD), &S::GetARKD, &S::GetARKD, &ARKD::RKDHZ,
                &ARKD::RKDS, "select Memo from rkd where VoucherNO='%1' and NO=1");
        AddCase(v, "StockOut", vtCKD, SampleCKD, OwnTransaction(&S::SaveCKD), &S::GetACKD, &S::GetACKD, &ACKD::CKDHZ,
                &ACKD::CKDS, "select Memo from ckd where VoucherNO='%1' and NO=1");
        AddCase(v, "SalesDelivery", vtXSCKD, SampleXSCKD, OwnTransaction(&S::SaveXSCKD), &S::GetAXSCKD, &S::GetAXSCKD,
                &AXSCKD::XSDHZ, &AXSCKD::XSDS, "select Memo from xsd where VoucherNO='%1' and No=1");
        AddCase(v, "PurchaseReceipt", vtCGRKD, SampleCGRKD, OwnTransaction(&S::SaveCGRKD), &S::GetACGRKD,
                &S::GetACGRKD, &ACGRKD::CGRKDHZ, &ACGRKD::CGRKDS, "select Memo from pur_in where VoucherNO='%1' and No=1");
        AddCase(v, "OutRequest", vtCKSQD, SampleCKSQD, OwnTransaction(&S::SaveCKSQD), &S::GetACKSQD, &S::GetACKSQD,
                &ACKSQD::CKSQDHZ, &ACKSQD::CKSQDS, "select Memo from outreq where VoucherNo='%1' and No=1");
        AddCase(v, "Transfer", vtDHD, SampleDHD, OwnTransaction(&S::SaveDHD), &S::GetADHD, &S::GetADHD, &ADHD::DHDHZ,
                &ADHD::DHDS, "select Memo from dhd where VoucherNO='%1' and NO=1");
        AddCase(v, "ProductionOrder", vtSCDHD, SampleSCDHD, OwnTransaction(&S::SaveSCDHD), &S::GetASCDHD,
                &S::GetASCDHD, &ASCDHD::SCDHDHZ, &ASCDHD::SCDHDS,
                "select Memo from productionorder where VoucherNo='%1' and No=1");
        AddCase(v, "JobAssignment", vtSCPGD, SampleSCPGD, OwnTransaction(&S::SaveSCPGD), &S::GetASCPGD, &S::GetASCPGD,
                &ASCPGD::SCPGDHZ, &ASCPGD::SCPGDS, "select Memo from scpgd where VoucherNo='%1' and No=1");
        AddCase(v, "PurchaseRequisition", vtCGSQD, SampleCGSQD, OwnTransaction(&S::SaveCGSQD), &S::GetACGSQD,
                &S::GetACGSQD, &ACGSQD::CGSQDHZ, &ACGSQD::CGSQDS, "select Memo from pr where VoucherNo='%1' and No=1");
        AddCase(v, "PurchaseOrder", vtCGDHD, SampleCGDHD, OwnTransaction(&S::SaveCGDHD), &S::GetACGDHD,
                &S::GetACGDHD, &ACGDHD::CGDHDHZ, &ACGDHD::CGDHDS,
                "select Memo from purchaseorder where VoucherNo='%1' and No=1");
        // Changes the case added last, so it has to stay directly behind the purchase order.
        v.back().bLineNullWord = false;
        AddCase(v, "Quotation", vtQUOTATION, SampleQUOTATION, OwnTransaction(&S::SaveQUOTATION), &S::GetAQUOTATION,
                &S::GetAQUOTATION, &AQUOTATION::QUOTATIONHZ, &AQUOTATION::QUOTATIONS,
                "select Memo from quotation where VoucherNo='%1' and No=1");
        // The table name order is a reserved word in SQL, hence the backquotes.
        AddCase(v, "SalesOrder", vtXSDHD, SampleXSDHD, OwnTransaction(&S::SaveXSDHD), &S::GetAXSDHD, &S::GetAXSDHD,
                &AXSDHD::XSDHDHZ, &AXSDHD::XSDHDS, "select Memo from `order` where VoucherNo='%1' and No=1");
        return v;
    }();
    return cases;
}

} // namespace storagetest
