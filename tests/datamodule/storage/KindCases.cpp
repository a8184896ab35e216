#include "tests/datamodule/storage/KindCases.h"

namespace storagetest {

namespace {

const QString Today = QStringLiteral("2024-03-05");
const QString Now = QStringLiteral("2024-03-05 9:07:08");

// What the reader adds to a stored line: the goods fields and the sizes.
void AddGoods(TVoucherLineGoods& l, const QString& part, double qty) {
    if (part == "P1") {
        l.Name = "螺丝";
        l.Specification = "M3";
        l.sUnit = "个";
        l.CSize = 2;
        l.GrossWeight = 0.5;
    }
    l.TCSize = l.CSize * qty;
    l.TBSize = l.BSize * qty;
    l.TGrossWeight = l.GrossWeight * qty;
    l.TNetWeight = l.NetWeight * qty;
}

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
    if (!read)
        return "not read";
    return expected == got ? "equal" : "differs";
}

// The shape shared by every case: make the sample, then save or compare it.
template <class Doc, class MakeFn, class SaveFn, class ReadFn, class ReadAtFn, class ExpectFn>
TKindCase Case(std::string name, TVoucherType type, MakeFn make, SaveFn save, ReadFn read, ReadAtFn readAt,
               ExpectFn expect) {
    TKindCase c;
    c.Name = std::move(name);
    c.Type = type;
    c.Save = [make, save](TDMStorage& st, const QString& no, const QString& oldNo, bool fail, const QString& memo,
                          const QString& reserved, QString& error) {
        Doc d = make(no, memo, reserved);
        d.OldVoucherNO = oldNo;
        return save(st, d, fail, error);
    };
    c.Check = [make, read, expect](TDMStorage& st, const QString& no, const QString& memo, const QString& reserved) {
        Doc expected = make(no, memo, reserved);
        expected.OldVoucherNO = no;
        expect(expected);
        Doc got;
        const bool ok = read(st, no, got);
        return Compare(expected, got, ok);
    };
    c.NumberAt = [readAt](TDMStorage& st, quint32 recordNO) {
        Doc got;
        return readAt(st, recordNO, got) ? got.OldVoucherNO : QStringLiteral("<none>");
    };
    return c;
}

} // namespace

// Two lines; line 2 carries a text with quotes, a backslash and ";" in its memo.
ARKD SampleRKD(const QString& no, const QString& memo, const QString& reserved) {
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
        l.DR = 95;
        l.DRDesc = "-5";
        l.DA = 0.5;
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

const std::vector<TKindCase>& KindCases() {
    static const std::vector<TKindCase> cases = [] {
        std::vector<TKindCase> v;
        v.push_back(Case<ARKD>(
            "StockIn", vtRKD, SampleRKD,
            [](TDMStorage& st, const ARKD& d, bool f, QString& e) { return st.SaveRKD(d, f, e, false); },
            [](TDMStorage& st, const QString& no, ARKD& d) { return st.GetARKD(no, d); },
            [](TDMStorage& st, quint32 r, ARKD& d) { return st.GetARKD(r, d); },
            [](ARKD& d) {
                for (auto& l : d.RKDS)
                    AddGoods(l, l.PartNumber, l.Quantity);
                AddSizes(d.RKDHZ, d.RKDS);
            }));
        v.back().LineMemoSql = "select Memo from rkd where VoucherNO='%1' and NO=1";
        v.push_back(Case<ACKD>(
            "StockOut", vtCKD, SampleCKD,
            [](TDMStorage& st, const ACKD& d, bool f, QString& e) { return st.SaveCKD(d, f, e, false); },
            [](TDMStorage& st, const QString& no, ACKD& d) { return st.GetACKD(no, d); },
            [](TDMStorage& st, quint32 r, ACKD& d) { return st.GetACKD(r, d); },
            [](ACKD& d) {
                for (auto& l : d.CKDS)
                    AddGoods(l, l.PartNumber, l.Quantity);
                AddSizes(d.CKDHZ, d.CKDS);
            }));
        v.back().LineMemoSql = "select Memo from ckd where VoucherNO='%1' and NO=1";
        v.push_back(Case<AXSCKD>(
            "SalesDelivery", vtXSCKD, SampleXSCKD,
            [](TDMStorage& st, const AXSCKD& d, bool f, QString& e) { return st.SaveXSCKD(d, f, e, false); },
            [](TDMStorage& st, const QString& no, AXSCKD& d) { return st.GetAXSCKD(no, d); },
            [](TDMStorage& st, quint32 r, AXSCKD& d) { return st.GetAXSCKD(r, d); },
            [](AXSCKD& d) {
                for (auto& l : d.XSDS)
                    AddGoods(l, l.PartNumber, l.Quantity);
                AddSizes(d.XSDHZ, d.XSDS);
            }));
        v.back().LineMemoSql = "select Memo from xsd where VoucherNO='%1' and No=1";
        v.push_back(Case<ACGRKD>(
            "PurchaseReceipt", vtCGRKD, SampleCGRKD,
            [](TDMStorage& st, const ACGRKD& d, bool f, QString& e) { return st.SaveCGRKD(d, f, e); },
            [](TDMStorage& st, const QString& no, ACGRKD& d) { return st.GetACGRKD(no, d); },
            [](TDMStorage& st, quint32 r, ACGRKD& d) { return st.GetACGRKD(r, d); },
            [](ACGRKD& d) {
                for (auto& l : d.CGRKDS)
                    AddGoods(l, l.PartNumber, l.Quantity);
                AddSizes(d.CGRKDHZ, d.CGRKDS);
            }));
        v.back().LineMemoSql = "select Memo from pur_in where VoucherNO='%1' and No=1";
        return v;
    }();
    return cases;
}

} // namespace storagetest
