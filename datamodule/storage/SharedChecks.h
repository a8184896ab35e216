#pragma once
// The checks the kinds share, made for a kind's record fields. Each returns the composed
// message of its failure, or an empty text when the document passes it.

#include "datamodule/DM.h"
#include "datamodule/storage/StorageMessages.h"
#include "datamodule/storage/VoucherKind.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/FloatCompare.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/common/Rounding.h"

#include <cmath>

namespace checks {

// ---- header: department rights (inside the transaction) and partners

template <class Hdr>
THeaderCheck<Hdr> DepartmentWriteable(QString Hdr::*dept) {
    return [dept](TSaveContext& ctx, const Hdr& h) {
        const QString code = h.*dept;
        return !code.isEmpty() && !ctx.dm.IsDeptWriteable(code) ? MsgFormatted("nodepartmentright", {code}) : QString();
    };
}

// The employee's department, tested whenever an employee is named, also when he has none.
template <class Hdr>
THeaderCheck<Hdr> EmployeeDepartmentWriteable(QString Hdr::*employee) {
    return [employee](TSaveContext& ctx, const Hdr& h) {
        if ((h.*employee).isEmpty())
            return QString();
        ctx.HeaderDept = ctx.lookups.GetDepartmentNOByWorkingNO(h.*employee);
        return !ctx.dm.IsDeptWriteable(ctx.HeaderDept) ? MsgFormatted("nodepartmentright", {ctx.HeaderDept})
                                                       : QString();
    };
}

template <class Hdr>
THeaderCheck<Hdr> SupplierValid(QString Hdr::*supplier) {
    return [supplier](TSaveContext& ctx, const Hdr& h) {
        const QString code = h.*supplier;
        if (!ctx.lookups.IsSupplierExists(code))
            return MsgFormatted("suppliernotexists", {code});
        return ctx.lookups.IsSupplierBlocked(code) ? MsgFormatted("supplierblocked", {code}) : QString();
    };
}

template <class Hdr>
THeaderCheck<Hdr> CustomerValid(QString Hdr::*customer) {
    return [customer](TSaveContext& ctx, const Hdr& h) {
        const QString code = h.*customer;
        if (!ctx.lookups.IsCustomerExists(code))
            return MsgFormatted("customernotexists", {code});
        return ctx.lookups.IsCustomerBlocked(code) ? MsgFormatted("customerblocked", {code}) : QString();
    };
}

template <class Hdr>
THeaderCheck<Hdr> StaffNotBlocked(QString Hdr::*employee) {
    return [employee](TSaveContext& ctx, const Hdr& h) {
        return ctx.lookups.IsStaffBlocked(h.*employee) ? MsgFormatted("staffblocked", {h.*employee}) : QString();
    };
}

// ---- lines

// The fields every line check may name.
template <class Line>
struct TLineKeys {
    int Line::*NO;
    QString Line::*PartNumber;
    double Line::*Quantity;
};

template <class Hdr, class Line>
TLineCheck<Hdr, Line> CodeNotEmpty(TLineKeys<Line> k, QString Line::*code, const char* key) {
    return [k, code, key](TSaveContext&, const Hdr&, const std::vector<Line>& ls, std::size_t i) {
        return (ls[i].*code).trimmed().isEmpty() ? MsgSuffixed(key, ls[i].*k.NO) : QString();
    };
}

template <class Hdr, class Line>
TLineCheck<Hdr, Line> PositionExists(TLineKeys<Line> k, QString Line::*w, QString Line::*p) {
    return [k, w, p](TSaveContext& ctx, const Hdr&, const std::vector<Line>& ls, std::size_t i) {
        const Line& l = ls[i];
        return !ctx.lookups.IsPositionExists(l.*w, l.*p)
                   ? MsgFormatted("WarehouseNotExists", {QString::number(l.*k.NO)})
                   : QString();
    };
}

template <class Hdr, class Line>
TLineCheck<Hdr, Line> WarehouseWriteable(QString Line::*w) {
    return [w](TSaveContext& ctx, const Hdr&, const std::vector<Line>& ls, std::size_t i) {
        return !ctx.IsWarehouseWriteable(ls[i].*w) ? MsgFormatted("nowarehouseright", {ls[i].*w}) : QString();
    };
}

template <class Hdr, class Line>
TLineCheck<Hdr, Line> WarehouseNotBlocked(QString Line::*w) {
    return [w](TSaveContext& ctx, const Hdr&, const std::vector<Line>& ls, std::size_t i) {
        return ctx.lookups.IsWarehouseBlocked(ls[i].*w) ? MsgFormatted("warehouseblocked", {ls[i].*w}) : QString();
    };
}

template <class Hdr, class Line>
TLineCheck<Hdr, Line> PositionNotBlocked(QString Line::*w, QString Line::*p) {
    return [w, p](TSaveContext& ctx, const Hdr&, const std::vector<Line>& ls, std::size_t i) {
        const Line& l = ls[i];
        return ctx.lookups.IsPositionBlocked(l.*w, l.*p) ? MsgFormatted("positionblocked", {l.*w, l.*p}) : QString();
    };
}

template <class Hdr, class Line>
TLineCheck<Hdr, Line> GoodsExists(TLineKeys<Line> k) {
    return [k](TSaveContext& ctx, const Hdr&, const std::vector<Line>& ls, std::size_t i) {
        return !ctx.lookups.Goods(ls[i].*k.PartNumber) ? MsgSuffixed("fkPartnumberError", ls[i].*k.NO) : QString();
    };
}

template <class Hdr, class Line>
TLineCheck<Hdr, Line> GoodsNotBlocked(TLineKeys<Line> k) {
    return [k](TSaveContext& ctx, const Hdr&, const std::vector<Line>& ls, std::size_t i) {
        const TStorageGoods* g = ctx.lookups.Goods(ls[i].*k.PartNumber);
        return g && g->Wz.Block ? MsgFormatted("itemblocked", {QString::number(ls[i].*k.NO), ls[i].*k.PartNumber})
                                : QString();
    };
}

template <class Hdr, class Line>
TLineCheck<Hdr, Line> QuantityNotZero(TLineKeys<Line> k) {
    return [k](TSaveContext&, const Hdr&, const std::vector<Line>& ls, std::size_t i) {
        return bNoZeroQty && ls[i].*k.Quantity == 0 ? MsgSuffixed("plsinputqty", ls[i].*k.NO) : QString();
    };
}

QString PickModeText(int pickMode);

// A negative quantity: refused in a position costed first in, first out (`fifoKey`) while the
// header reverses no document, and for goods picked by lot (always when `pickModeAlways`,
// otherwise only while the header reverses none).
template <class Hdr, class Line>
TLineCheck<Hdr, Line> NegativeQuantity(TLineKeys<Line> k, const char* fifoKey, QString Hdr::*offseted,
                                       QString Line::*w, QString Line::*p, bool pickModeAlways) {
    return [=](TSaveContext& ctx, const Hdr& h, const std::vector<Line>& ls, std::size_t i) {
        const Line& l = ls[i];
        if (!IsNegativeFloat(FormatQtyFloat, l.*k.Quantity))
            return QString();
        const bool ordinary = (h.*offseted).isEmpty();
        if (ordinary && ctx.dm.GetPriceMode(l.*w, l.*p) == TPriceMode::pmFIFO)
            return MsgFormatted(fifoKey, {QString::number(l.*k.NO), l.*w, l.*p});
        const TStorageGoods* g = ctx.lookups.Goods(l.*k.PartNumber);
        if ((ordinary || pickModeAlways) && g && g->Wz.PickMode != 0)
            return MsgFormatted("duetopickmode",
                                {QString::number(l.*k.NO), l.*k.PartNumber, PickModeText(g->Wz.PickMode)});
        return QString();
    };
}

// Goods kept by lot: no later line may repeat the lot in the same position.
template <class Hdr, class Line>
TLineCheck<Hdr, Line> LotNotRepeated(TLineKeys<Line> k, QString Line::*lot, QString Line::*w, QString Line::*p) {
    return [=](TSaveContext& ctx, const Hdr&, const std::vector<Line>& ls, std::size_t i) {
        const Line& l = ls[i];
        const TStorageGoods* g = ctx.lookups.Goods(l.*k.PartNumber);
        if (!g || g->Wz.PickMode == 0)
            return QString();
        for (std::size_t j = i + 1; j < ls.size(); ++j) {
            const Line& o = ls[j];
            if (o.*lot == l.*lot && o.*w == l.*w && o.*p == l.*p && o.*k.PartNumber == l.*k.PartNumber)
                return MsgFormatted("samebatch", {QString::number(l.*k.NO), QString::number(o.*k.NO)});
        }
        return QString();
    };
}

QString NoEqualMessage(int lineNO, const QString& equation);

// Stock kinds: quantity x unit price against the amount, skipped for a zero quantity.
template <class Hdr, class Line>
TLineCheck<Hdr, Line> AmountMatches(TLineKeys<Line> k, double Line::*price, double Line::*amount) {
    return [=](TSaveContext&, const Hdr&, const std::vector<Line>& ls, std::size_t i) {
        const Line& l = ls[i];
        const double q = l.*k.Quantity;
        if (std::fabs(q) <= 1e-12)
            return QString();
        const long double product = static_cast<long double>(q) * (l.*price);
        if (std::fabs(static_cast<double>(product - (l.*amount))) <= Deviation)
            return QString();
        return NoEqualMessage(l.*k.NO, QStringLiteral("%1 * %2 = %3 <> %4")
                                           .arg(FormatFloatFixed(q, FormatQtyFloat),
                                                FormatFloatFixed(l.*price, FormatPriceFloat),
                                                FormatFloatFixed(static_cast<double>(product), FormatAmountFloat),
                                                FormatFloatFixed(l.*amount, FormatAmountFloat)));
    };
}

// Trade kinds: quantity x price - discount against the amount with tax; only a difference
// greater than Deviation fails.
template <class Hdr, class Line>
TLineCheck<Hdr, Line> NetAmountMatches(TLineKeys<Line> k, double Line::*price, double Line::*da,
                                       double Line::*actual) {
    return [=](TSaveContext&, const Hdr&, const std::vector<Line>& ls, std::size_t i) {
        const Line& l = ls[i];
        const long double net = static_cast<long double>(l.*k.Quantity) * (l.*price) - (l.*da);
        if (std::fabs(static_cast<double>(net - (l.*actual))) <= Deviation)
            return QString();
        return NoEqualMessage(l.*k.NO, QStringLiteral("%1 * %2 - %3 = %4 <> %5")
                                           .arg(FormatFloatFixed(l.*k.Quantity, FormatQtyFloat),
                                                FormatFloatFixed(l.*price, FormatPriceFloat),
                                                FormatFloatFixed(l.*da, FormatAmountFloat),
                                                FormatFloatFixed(static_cast<double>(net), FormatAmountFloat),
                                                FormatFloatFixed(l.*actual, FormatAmountFloat)));
    };
}

// With one supplier per goods item and "same vendor" on, every line's goods belong to the
// header's supplier (letter case ignored). `lineSupplier` null: the goods record's supplier.
template <class Hdr, class Line>
TLineCheck<Hdr, Line> SameSupplier(TLineKeys<Line> k, QString Hdr::*supplier, QString Line::*lineSupplier) {
    return [=](TSaveContext& ctx, const Hdr& h, const std::vector<Line>& ls, std::size_t i) {
        if (itemssuppliers != 0 || !bsamevendor || (h.*supplier).isEmpty())
            return QString();
        const Line& l = ls[i];
        QString goodsSupplier;
        if (lineSupplier) {
            goodsSupplier = l.*lineSupplier;
        } else if (const TStorageGoods* g = ctx.lookups.Goods(l.*k.PartNumber)) {
            goodsSupplier = g->Wz.SupplierNO;
        }
        if (goodsSupplier.compare(h.*supplier, Qt::CaseInsensitive) == 0)
            return QString();
        return MsgFormatted("NotSameSupplierNO",
                            {QString::number(l.*k.NO), l.*k.PartNumber, goodsSupplier, h.*supplier});
    };
}

// A line drawn from an order: the order's partner must be the header's (exact comparison).
template <class Hdr, class Line>
TLineCheck<Hdr, Line> SamePartnerAsOrder(TLineKeys<Line> k, QString Line::*order, QString Hdr::*partner,
                                         const char* key) {
    return [=](TSaveContext& ctx, const Hdr& h, const std::vector<Line>& ls, std::size_t i) {
        const Line& l = ls[i];
        if ((l.*order).isEmpty() || ctx.OrderPartner.value(l.*order) == h.*partner)
            return QString();
        return MsgSuffixed(key, l.*k.NO);
    };
}

// Fills the order -> partner map from the orders the lines refer to, with one query.
void LoadOrderPartners(TSaveContext& ctx, const QStringList& orders, const QString& sqlFormat);

} // namespace checks

namespace checks {

// The warehouse checks of a line in their fixed order: code and position present, position
// known, warehouse writeable, warehouse and position not blocked.
template <class Hdr, class Line>
std::vector<TLineCheck<Hdr, Line>> WarehouseChecks(TLineKeys<Line> k, QString Line::*w, QString Line::*p) {
    return {CodeNotEmpty<Hdr>(k, w, "WarehouseCodeEmpty"), CodeNotEmpty<Hdr>(k, p, "PositionCodeEmpty"),
            PositionExists<Hdr>(k, w, p),                  WarehouseWriteable<Hdr, Line>(w),
            WarehouseNotBlocked<Hdr, Line>(w),             PositionNotBlocked<Hdr, Line>(w, p)};
}

// Goods known and not blocked.
template <class Hdr, class Line>
std::vector<TLineCheck<Hdr, Line>> GoodsChecks(TLineKeys<Line> k) {
    return {GoodsExists<Hdr>(k), GoodsNotBlocked<Hdr>(k)};
}

template <class T>
void Append(std::vector<T>& to, std::vector<T> more) {
    for (auto& m : more)
        to.push_back(std::move(m));
}

} // namespace checks
