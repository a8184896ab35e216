/*
 * Recomputes the cells of one trade line after an edit, with the row's own texts as working store.
 * LeaveCell reformats the typed cell, compares it with the old text and hands its field to
 * RunRule, whose branches read and write through TLine. A result read again later in a rule is
 * therefore the rounded one, and the order of steps matters. TRuleStop ends a rule midway and
 * leaves the cells already written. CalcFc and RecalcDrawnLine use TLine without LeaveCell, and
 * FillProductQty follows a finished quantity rule.
 */
#include "documents/trade/lines/TTradeLineEngine.h"

#include "foundation/common/DBSettings.h"
#include "foundation/common/FloatText.h"
#include "foundation/common/FormatFloatN.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/common/SplitStr.h"
#include "foundation/common/WriteLog.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

using F = TTradeField;

// Ends a rule where it stands: a divisor of 0, or a result that is no finite number.
struct TRuleStop {};

enum class TKind { Qty, Price, Amount, DR, Size, Weight };

} // namespace

// Takes a snapshot of the global settings; an engine built from it does not see later changes to
// them.
TTradeLineSettings TTradeLineSettings::Current() {
    TTradeLineSettings s;
    s.QtyDecimals = FormatQtyFloat;
    s.PriceDecimals = FormatPriceFloat;
    s.AmountDecimals = FormatAmountFloat;
    s.DRDecimals = FormatDRFloat;
    s.SizeDecimals = FormatSizeFloat;
    s.WeightDecimals = FormatWeightFloat;
    s.bdrat = ::bdrat;
    s.CalcDiscountBy = ::CalcDiscountBy;
    return s;
}

// One line under a rule: cells read as numbers (0 when nothing converts) and results written
// at once as rounded text of their kind.
class TTradeLineEngine::TLine {
public:
    // Works on the caller's row in place and lengthens it first, so that Text and SetText can
    // index it. Only fields up to Position in the enumeration are counted; FillProductQty
    // lengthens the row for itself.
    TLine(const TTradeLineEngine& AEngine, QStringList& ARow) : E(AEngine), Row(ARow) {
        int last = 0;
        for (int i = 0; i <= static_cast<int>(F::Position); ++i) last = std::max(last, E.Col(static_cast<F>(i)));
        while (Row.size() <= last) Row << QString();
    }

    // A field without a column reads as empty, hence as 0, and writes to it are dropped. This lets
    // one set of rules serve grids with different columns.
    QString Text(F f) const { return E.Col(f) < 0 ? QString() : Row[E.Col(f)]; }
    void SetText(F f, const QString& t) {
        if (E.Col(f) >= 0) Row[E.Col(f)] = t;
    }
    double Num(F f) const { return StringToFloatDefSkipping(Text(f), 0); }
    void Set(F f, double v, TKind k) {
        // Checked before the write, so the cell keeps its old text when the result is infinite or
        // not a number.
        if (!std::isfinite(v)) throw TRuleStop();
        SetText(f, FormatFloatN(v, Decimals(k)));
    }
    static double Div(double a, double b) {
        if (b == 0) throw TRuleStop();
        const double q = a / b;
        if (!std::isfinite(q)) throw TRuleStop();
        return q;
    }

    double Q() const { return Num(F::Quantity); }
    double r() const { return Num(F::TaxRate); }
    double P() const { return Num(F::Price); }
    double N() const { return Num(F::NoTaxPrice); }
    double A() const { return Num(F::DA); }
    double d() const { return Num(F::DR); }
    // The line's value with tax before discount, the base of both discount conversions. It reads
    // the price cell, so a new price must be written before either conversion runs.
    double G() const { return Q() * P(); }

    // With a discount of 50 on 200 the share is 0.25: the rate becomes 25 under bdrat (percent
    // taken off) and 75 otherwise (percent still paid). A line worth 0 stops the rule here.
    void DRFromDA() {
        const double share = Div(A(), G());
        Set(F::DR, E.FSettings.bdrat ? share * 100 : (1 - share) * 100, TKind::DR);
    }
    void DAFromDR() {
        const double g = G();
        Set(F::DA, E.FSettings.bdrat ? d() * g / 100 : (1 - d() / 100) * g, TKind::Amount);
    }
    // Decides which discount figure survives a change of price or quantity. For a discount of 10
    // on 100 when the quantity doubles, a nonzero CalcDiscountBy keeps the 10 and the part taken
    // off falls to 5 percent; 0 keeps the rate and the discount grows to 20.
    void DiscountStep() {
        if (E.FSettings.CalcDiscountBy != 0) DRFromDA();
        else DAFromDR();
    }
    // NA and T from the price without tax; AA as the rule gives it.
    template <typename AAFormula>
    void AmountsFromNoTaxPrice(AAFormula aa) {
        // The discount amount includes tax, so it is divided by 1 + rate before it is taken from
        // the untaxed value. Quantity 2, price 100, rate 0.13 and discount 22.6 give 200 - 20 =
        // 180 and tax 23.4.
        Set(F::NoTaxAmount, Q() * N() - Div(A(), 1 + r()), TKind::Amount);
        Set(F::Tax, r() * (Q() * N() - Div(A(), 1 + r())), TKind::Amount);
        Set(F::ActualAmount, aa(), TKind::Amount);
    }
    // Starts from the price with tax and does not read the price without tax. Quantity 2, price
    // 113, rate 0.13 and discount 22.6 give a total of 203.4, of which 180 is before tax and 23.4
    // is tax.
    void AmountsFromPrice() {
        Set(F::NoTaxAmount, Div(Q() * P() - A(), 1 + r()), TKind::Amount);
        Set(F::Tax, r() * Div(Q() * P() - A(), 1 + r()), TKind::Amount);
        Set(F::ActualAmount, Q() * P() - A(), TKind::Amount);
    }
    // AA := Q × (N × (1 + r)) − A, the price with tax computed afresh.
    double AAFromNoTaxPrice() const { return Q() * (N() * (1 + r())) - A(); }

    int Decimals(TKind k) const {
        const TTradeLineSettings& s = E.FSettings;
        switch (k) {
        case TKind::Qty: return s.QtyDecimals;
        case TKind::Price: return s.PriceDecimals;
        case TKind::Amount: return s.AmountDecimals;
        case TKind::DR: return s.DRDecimals;
        case TKind::Size: return s.SizeDecimals;
        case TKind::Weight: return s.WeightDecimals;
        }
        return 2;
    }

    const TTradeLineEngine& E;
    QStringList& Row;
};

TTradeLineEngine::TTradeLineEngine(const TTradeLineMember& AMember, const TTradeLineSettings& ASettings,
                                   ITradeLineLookups& ALookups)
    : FMember(AMember), FSettings(ASettings), FLookups(ALookups) {}

// The cells that Reformat rewrites as numbers. The discount rate is not among them, so an empty
// rate stays empty instead of turning into a 0.
bool TTradeLineEngine::IsNumberCell(int ACol) const {
    TTradeField f;
    if (!FMember.FieldAt(ACol, f)) return false;
    switch (f) {
    case F::Quantity: case F::FCPrice: case F::Price: case F::NoTaxPrice:
    case F::DA: case F::NoTaxAmount: case F::Tax: case F::ActualAmount: case F::ProductQty: return true;
    default: return false;
    }
}

QString TTradeLineEngine::Reformat(int ACol, const QString& AText) const {
    TTradeField f;
    if (!IsNumberCell(ACol) || !FMember.FieldAt(ACol, f)) return AText;
    // Text that holds no number becomes 0.
    const double v = StringToFloatDefSkipping(AText, 0);
    int decimals = FSettings.AmountDecimals;
    if (f == F::Quantity || f == F::ProductQty) decimals = FSettings.QtyDecimals;
    else if (f == F::FCPrice || f == F::Price || f == F::NoTaxPrice) decimals = FSettings.PriceDecimals;
    return FormatFloatN(v, decimals);
}

TCellLeft TTradeLineEngine::LeaveCell(QStringList& ARow, int ACol, const QString& AOldValue,
                                      const QString& APromotionType) const {
    TLine line(*this, ARow);
    if (ACol < 0 || ACol >= ARow.size()) return TCellLeft::Unchanged;
    ARow[ACol] = Reformat(ACol, ARow[ACol]);
    // Compared after reformatting, so retyping the same number in another spelling runs no rule
    // and leaves the other cells alone.
    if (ARow[ACol].trimmed() == AOldValue) return TCellLeft::Unchanged;
    TTradeField f;
    if (!FMember.FieldAt(ACol, f)) return TCellLeft::Recomputed;
    if (f == F::PartNumber) {
        // A part number cannot be erased by clearing its cell.
        if (ARow[ACol].trimmed().isEmpty()) {
            ARow[ACol] = AOldValue;
            return TCellLeft::Recomputed;
        }
        // No rule runs for a new part number; the result tells the caller that the line has to be
        // filled from the goods.
        return TCellLeft::PartNumberEntered;
    }
    try {
        RunRule(line, f, AOldValue, APromotionType);
    } catch (const TRuleStop&) {
        // The row is not rolled back: cells written before the stop keep their new texts, and the
        // quantity to produce is not refreshed.
        return TCellLeft::Stopped;
    } catch (const std::exception& e) {
        // A failed lookup ends the rule without a message; the log keeps why.
        WriteLog(QStringLiteral("Line rule ended: %1").arg(QString::fromUtf8(e.what())));
        return TCellLeft::Stopped;
    }
    // The quantity to produce is decided from the open orders: a failed read of them is no
    // quantity, it reaches the editor, which refuses with its error.
    if (f == F::Quantity) FillProductQty(line.Row);
    return TCellLeft::Recomputed;
}

void TTradeLineEngine::RunRule(TLine& L, TTradeField AField, const QString&, const QString& APromotionType) const {
    const bool order = FMember.IsPurchaseOrder;
    switch (AField) {
    case F::Quantity: {
        // In a purchase order the source column carries the ordered quantity, not a link to a
        // source document. IsRowEditable depends on this difference.
        if (order) L.SetText(F::Source, L.Text(F::Quantity));
        // The sales order's quantity still to deliver follows the quantity as typed.
        L.SetText(F::RemainingQty, L.Text(F::Quantity));
        const QString part = L.Text(F::PartNumber).trimmed();
        L.SetText(F::QtyDesc, FLookups.GetQtyDesc(part, L.Q()));
        double fc = 0, price = 0;
        if (FLookups.GetPromotionPrice(part, APromotionType, L.Q(), fc, price, static_cast<int>(FMember.Side))) {
            L.SetText(F::NO, QLatin1Char('*') + StringFloatSkipping(L.Text(F::NO)));
            L.Set(F::FCPrice, fc, TKind::Price);
            L.Set(F::Price, price, TKind::Price);
            L.Set(F::NoTaxPrice, TLine::Div(price, 1 + L.r()), TKind::Price);
        }
        // Runs after a promotion may have replaced the prices and before the amounts, which need
        // the discount it settles.
        L.DiscountStep();
        L.AmountsFromNoTaxPrice([&] { return L.Q() * L.P() - L.A(); });
        L.Set(F::TCSize, L.Num(F::CSize) * L.Q(), TKind::Size);
        L.Set(F::TBSize, L.Num(F::BSize) * L.Q(), TKind::Size);
        L.Set(F::TGrossWeight, L.Num(F::GrossWeight) * L.Q(), TKind::Weight);
        L.Set(F::TNetWeight, L.Num(F::NetWeight) * L.Q(), TKind::Weight);
        break;
    }
    case F::TaxRate:
    case F::NoTaxPrice:
        // The price without tax stays; the price with tax follows the rate.
        L.Set(F::Price, L.N() * (1 + L.r()), TKind::Price);
        L.DiscountStep();
        L.AmountsFromNoTaxPrice([&] { return L.AAFromNoTaxPrice(); });
        break;
    case F::Price:
        // The step's place shows only when it stops the rule, for instance at quantity 0 with the
        // discount kept by amount: a purchase order then keeps its old price without tax, while
        // other documents have already written the new one.
        if (order) L.DiscountStep();
        L.Set(F::NoTaxPrice, TLine::Div(L.P(), 1 + L.r()), TKind::Price);
        if (!order) L.DiscountStep();
        L.AmountsFromPrice();
        break;
    case F::DR:
        // The discount amount must be written first, since the amounts subtract it.
        L.DAFromDR();
        L.AmountsFromPrice();
        break;
    case F::DA:
        // With no price or no quantity there is no base for a rate; leaving here keeps the typed
        // discount and avoids a stop.
        if (L.P() == 0 || L.Q() == 0) break;
        L.DRFromDA();
        L.AmountsFromPrice();
        break;
    case F::NoTaxAmount: {
        // The discount amount stays; the prices are solved back from the amount.
        if (L.Q() != 0) {
            // For 180 before tax, rate 0.13, discount 22.6 and quantity 2 the price with tax is
            // (203.4 + 22.6) / 2 = 113 and the price without tax (20 + 180) / 2 = 100. The price
            // comes first because the discount rate is taken from it. At quantity 0 the prices
            // stay and only tax and total follow.
            L.Set(F::Price, TLine::Div((1 + L.r()) * L.Num(F::NoTaxAmount) + L.A(), L.Q()), TKind::Price);
            L.DRFromDA();
            L.Set(F::NoTaxPrice, TLine::Div(TLine::Div(L.A(), 1 + L.r()) + L.Num(F::NoTaxAmount), L.Q()),
                  TKind::Price);
        }
        const double na = L.Num(F::NoTaxAmount);
        L.Set(F::Tax, na * L.r(), TKind::Amount);
        L.Set(F::ActualAmount, (1 + L.r()) * na, TKind::Amount);
        break;
    }
    case F::ActualAmount: {
        if (L.Q() != 0) {
            // The discount is added back before dividing: a total of 203.4 with discount 22.6 and
            // quantity 2 gives 113 with tax and, at rate 0.13, 100 without.
            L.Set(F::Price, TLine::Div(L.Num(F::ActualAmount) + L.A(), L.Q()), TKind::Price);
            L.DRFromDA();
            L.Set(F::NoTaxPrice, TLine::Div(TLine::Div(L.Num(F::ActualAmount) + L.A(), L.Q()), 1 + L.r()),
                  TKind::Price);
        }
        const double aa = L.Num(F::ActualAmount);
        L.Set(F::Tax, L.r() * TLine::Div(aa, 1 + L.r()), TKind::Amount);
        L.Set(F::NoTaxAmount, TLine::Div(aa, 1 + L.r()), TKind::Amount);
        break;
    }
    case F::Warehouse: {
        // A position that belongs to the new warehouse (the one its only position filled in
        // when it was chosen) stays, with its stock; any other is emptied.
        const QString position = TitleCode(L.Text(F::Position));
        if (!position.isEmpty() && FLookups.IsPositionOfWarehouse(TitleCode(L.Text(F::Warehouse)), position)) {
            // The position's own rule is run to read the stock again for the new warehouse.
            RunRule(L, F::Position, QString(), APromotionType);
            break;
        }
        L.SetText(F::Position, QString());
        break;
    }
    case F::Position:
        L.Set(F::QOH,
              FLookups.GetDocQOH(L.Text(F::PartNumber).trimmed(), TitleCode(L.Text(F::Warehouse)),
                                 TitleCode(L.Text(F::Position))),
              TKind::Qty);
        break;
    // The remaining fields have no rule: a typed tax stays as entered without changing the total,
    // and a foreign-currency price waits for CalcFc.
    default: break;
    }
}

// A column that belongs to no field is not refused, and quantity and tax rate stay open whatever
// the rights.
bool TTradeLineEngine::IsRefused(int ACol, const TTradeLineRights& ARights) const {
    TTradeField f;
    if (!FMember.FieldAt(ACol, f)) return false;
    switch (f) {
    case F::FCPrice: case F::Price: case F::NoTaxPrice: case F::NoTaxAmount: case F::ActualAmount:
        return ARights.NoEditPrice;
    case F::DR: case F::DRDesc: case F::DA: return ARights.NoEditDR;
    default: return false;
    }
}

// Wider than IsNumberCell: the discount rate is filtered too, and in a purchase order the tax
// rate, though neither is reformatted on leaving.
bool TTradeLineEngine::FiltersKeys(int ACol) const {
    TTradeField f;
    if (!FMember.FieldAt(ACol, f)) return false;
    switch (f) {
    case F::Quantity: case F::FCPrice: case F::Price: case F::NoTaxPrice: case F::DR:
    case F::DA: case F::NoTaxAmount: case F::Tax: case F::ActualAmount: case F::ProductQty: return true;
    case F::TaxRate: return FMember.IsPurchaseOrder;
    default: return false;
    }
}

// Judges one character, not the whole text, so a malformed number can still be typed; Backspace,
// Enter and the exponent letter pass.
bool TTradeLineEngine::IsNumberKey(QChar AKey) {
    if (AKey.unicode() > 255) return false;
    const char16_t c = AKey.unicode();
    return c == u'\b' || c == u'\r' || c == u'+' || c == u'-' || (c >= u'0' && c <= u'9') || c == u'E' ||
           c == u'e' || QString(AKey) == QLocale().decimalPoint();
}

bool TTradeLineEngine::IsRowEditable(const QStringList& ARow) const {
    // A purchase order's source column is filled with the quantity, so a text there must not lock
    // the row as it does elsewhere.
    if (FMember.IsPurchaseOrder) return true;
    const int c = Col(F::Source);
    return c < 0 || ARow.value(c).trimmed().isEmpty();
}

bool TTradeLineEngine::CalcFc(QStringList& ARow, double AExchangeRate) const {
    TLine L(*this, ARow);
    const double fc = L.Num(F::FCPrice);
    if (fc == 0 || AExchangeRate == 0) return false;
    try {
        L.Set(F::NoTaxPrice, fc * AExchangeRate, TKind::Price);
        // From the unrounded product, not from the price just written.
        L.Set(F::Price, (1 + L.r()) * (fc * AExchangeRate), TKind::Price);
        L.AmountsFromNoTaxPrice([&] { return L.AAFromNoTaxPrice(); });
    } catch (const TRuleStop&) {
        return false;
    }
    return true;
}

void TTradeLineEngine::FillProductQty(QStringList& ARow) const {
    const int c = Col(F::ProductQty), qc = Col(F::Quantity), sc = Col(F::QOH);
    if (c < 0 || qc < 0 || sc < 0) return;
    while (ARow.size() <= std::max({c, qc, sc})) ARow << QString();
    const QString part = ARow.value(Col(F::PartNumber)).trimmed();
    const double q = StringToFloatDefSkipping(ARow[qc], 0);
    const double stock = StringToFloatDefSkipping(ARow[sc], 0);
    // Quantity 10 with stock 8, GetQOPD 5 and GetQOPA 2 leaves 10 - 5 = 5. The result is held
    // between 0 and the line's quantity: stock 20 would give -7 and is written as 0, stock 0
    // without the 2 would give 15 and takes the quantity's text.
    const double toProduce = q - (stock - FLookups.GetQOPD(part) + FLookups.GetQOPA(part));
    if (toProduce < 0) ARow[c] = QStringLiteral("0");
    else if (toProduce > q) ARow[c] = ARow[qc];
    else ARow[c] = FormatFloatN(toProduce, FSettings.QtyDecimals);
}

bool TTradeLineEngine::RecalcDrawnLine(QStringList& ARow) const {
    TLine L(*this, ARow);
    try {
        // Read once before anything is written, so tax and total come from unrounded
        // intermediates. Quantity 3, price 100, rate 0.13 and discount 11.3 give 290 before tax,
        // 37.7 tax and 327.7 in total. Prices and discount are left as drawn.
        const double q = L.Q(), p = L.N(), r = L.r(), d = L.A();
        const double noTax = q * p - TLine::Div(d, 1 + r);
        L.Set(F::NoTaxAmount, noTax, TKind::Amount);
        L.Set(F::Tax, r * noTax, TKind::Amount);
        L.Set(F::ActualAmount, q * p * (1 + r) - d, TKind::Amount);
        L.Set(F::TCSize, L.Num(F::CSize) * q, TKind::Size);
        L.Set(F::TBSize, L.Num(F::BSize) * q, TKind::Size);
        L.Set(F::TGrossWeight, L.Num(F::GrossWeight) * q, TKind::Weight);
        L.Set(F::TNetWeight, L.Num(F::NetWeight) * q, TKind::Weight);
    } catch (const TRuleStop&) {
        return false;
    }
    return true;
}

QString TTradeLineEngine::TaxRateText(double ARate) {
    if (ARate == 0) ARate = 0;  // no "-0"
    // The shortest form adds no trailing zeros and no group separators; only the decimal point is
    // then put in the user's form, so 0.13 shows as 0,13 where a comma is used.
    QString text = QLocale::c().toString(ARate, 'f', QLocale::FloatingPointShortest);
    text.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return text;
}

// Lookups take the code alone, so "W01 - Main" is cut to "W01".
QString TTradeLineEngine::TitleCode(const QString& ATitle) {
    return GetStrArrayItem(SplitStr(ATitle, QStringLiteral(" - ")), 0);
}
