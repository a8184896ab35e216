/*
 * Fills an empty account set with sample bookkeeping. Each document takes the same path: its lines
 * become records, the storage saves them, and the posting then books the document by its type and
 * number. FillDemoSet checks for emptiness, runs the master-data script, signs in, loads the
 * settings and sets the business date before it starts TFiller, because TFiller works with the
 * user, settings and date those steps leave behind. TFiller::Run opens the month and enters orders
 * ahead of the documents that refer to them. The first step that fails ends the run, and its
 * message goes back through the error string.
 */
#include "demo/DemoSet.h"

#include "datamodule/DM.h"
#include "datamodule/LoadDBSettings.h"
#include "datamodule/storage/TDMStorage.h"
#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/Rounding.h"
#include "foundation/language/Language.h"
#include "posting/AccountOpening.h"
#include "posting/CurrentPostingContext.h"
#include "posting/Posting.h"
#include "posting/PostingText.h"

#include <QFile>
#include <memory>
#include <optional>
#include <vector>

namespace demo {

namespace {

// A fraction, not a percentage: it goes into the TaxRate fields as it stands, and a price with tax
// is divided by 1.13 to take the tax out.
constexpr double kTaxRate = 0.13;

// Line amounts and taxes pass through here before they are stored or summed, so the header totals
// add up the very figures the lines show. Unit prices are not rounded.
double Round2(double v) { return RoundHalfAway(v, 2); }

// One goods line as the demo describes it; the kinds take what they need.
struct TLine {
    QString Part;
    // Qty and Price have no defaults, so a kind that stores no price, such as a requisition, still
    // has to be given one; the lists pass 0 there.
    double Qty;
    double Price;            // cost or sales price; with tax where the kind has a tax rate
    QString Wh = {}, Pos = {};
    QString ToWh = {}, ToPos = {};  // the target of a transfer line
    // Counts from 1, as the builders number their lines with ++n in list order. Reordering the
    // lines of an order therefore means changing FromLine in the documents that draw from it. 0
    // stands for no source line.
    int FromLine = 0;        // the line of the order or request the line draws from
};

// Price without tax and the amounts of a taxed line: the operator enters the price with tax.
struct TTaxed {
    double NoTaxPrice, NoTaxAmount, Tax, Amount;
};
// Works back from the price with tax. For 2 pieces at 260 the amount is 520.00, the amount without
// tax 520 / 1.13 = 460.18 and the tax 59.82, while the price without tax stays unrounded at about
// 230.0885.
TTaxed Taxed(const TLine& l) {
    const double amount = Round2(l.Qty * l.Price);
    const double noTax = Round2(amount / (1 + kTaxRate));
    // The tax is the difference of the two rounded amounts and not amount times rate, so that
    // NoTaxAmount + Tax gives exactly Amount to the cent, as in 460.18 + 59.82 = 520.00.
    return {l.Price / (1 + kTaxRate), noTax, Round2(amount - noTax), amount};
}

// Holds what all documents share: the connection, the storage on it, the posting context, the date
// texts and the ways. The builder methods below differ in the record types they fill but follow
// one pattern: header, numbered lines, totals, save, post.
class TFiller {
public:
    // Both texts come from the one business date: m_day without a time for the document dates,
    // m_now with it for the operator stamp. The hour has no leading zero, so five past nine gives
    // 9:05:00.
    TFiller(TDM& dm, const QDateTime& businessDate)
        : m_dm(dm), m_st(dm), m_day(businessDate.date().toString(QStringLiteral("yyyy-MM-dd"))),
          m_now(businessDate.toString(QStringLiteral("yyyy-MM-dd H:mm:ss"))) {}

    // Must run before any builder is used, since Post dereferences m_ctx and the headers take
    // their ways from the members set here. The calls are joined with &&, so the first false skips
    // all later documents and err keeps the message of the one that failed.
    bool Run(QString& err) {
        m_ctx = std::make_unique<TPostingContext>(PostingContextFromCurrentSettings(m_dm.Connection()));
        // The context holds a plain pointer to the data module and does not own it; the data
        // module has to outlive this object.
        m_ctx->DataModule = &m_dm;
        // This global was set by FillDemoSet from the same date that m_day was made of, so the
        // month opened here is the month the documents are dated in.
        const QDate day = BusinessDateTime.date();
        // The month has to be open before the first document is posted, so a failure here ends the
        // run with no document entered.
        if (!posting::MakeBill(*m_ctx, day.year(), day.month(), err)) return false;
        // The ways are looked up once and kept, as several documents use the same one. The
        // master-data script must have run by now, because the code tables are read from the
        // database.
        m_wayIn = Text("rkfs", "WayOfWarehouseIn");
        m_wayOut = Text("ckfs", "WayOfWarehouseOut");
        m_wayMove = Text("dhfs", "WayOfWarehouseTransfer");
        m_waySale = Text("xsfs", "WayOfSale");
        using S = std::vector<TLine>;
        // Orders and requests come before the documents drawn from them.
        return Requisition("PR-0001", {{"M004", 20, 0}, {"M006", 50, 0}}, err) &&
               Requisition("PR-0002", {{"P007", 40, 0}}, err) &&
               PurchaseOrder("PO-0001", "S001", {{"M001", 20, 45.2}, {"M004", 10, 62.15}}, err) &&
               PurchaseOrder("PO-0002", "S003", {{"P004", 100, 3.955}, {"P007", 50, 10.17}}, err) &&
               Receipt("PI-0001", "S001", "PO-0001",
                       S{{"M001", 20, 45.2, "01", "001", {}, {}, 1}, {"M004", 10, 62.15, "01", "001", {}, {}, 2}}, err) &&
               Receipt("PI-0002", "S003", "PO-0002", S{{"P004", 60, 3.955, "01", "002", {}, {}, 1}}, err) &&
               ProductionOrder("MO-0001", {{"F001", 10, 160}}, err) &&
               ProductionOrder("MO-0002", {{"F004", 5, 95}, {"F003", 6, 70}}, err) &&
               JobAssignment("JA-0001", "MO-0001", {{"F001", 5, 160, {}, {}, {}, {}, 1}}, "E3", err) &&
               JobAssignment("JA-0002", "MO-0002", {{"F004", 4, 95, {}, {}, {}, {}, 1}}, "E4", err) &&
               StockIn("IN-0001", "MO-0001", S{{"F001", 5, 166, "02", "001", {}, {}, 1}}, err) &&
               StockIn("IN-0002", "MO-0002",
                       S{{"F004", 4, 95, "02", "001", {}, {}, 1}, {"F003", 6, 70, "02", "001", {}, {}, 2}}, err) &&
               OutRequest("OR-0001", S{{"M002", 10, 12}, {"P004", 20, 3.5}}, err) &&
               OutRequest("OR-0002", S{{"M003", 8, 35}}, err) &&
               StockOut("OUT-0001", "OR-0001",
                        S{{"M002", 10, 12, "01", "001", {}, {}, 1}, {"P004", 20, 3.5, "01", "002", {}, {}, 2}}, err) &&
               StockOut("OUT-0002", "OR-0002", S{{"M003", 5, 35, "01", "001", {}, {}, 1}}, err) &&
               Transfer("TR-0001", S{{"F002", 10, 45, "02", "001", "02", "002"}}, err) &&
               Transfer("TR-0002", S{{"P001", 500, 0.2, "03", "001", "01", "002"}}, err) &&
               Quotation("QT-0001", "C001", {{"F001", 2, 260}}, err) &&
               Quotation("QT-0002", "C003", {{"F006", 10, 50}}, err) &&
               SalesOrder("SO-0001", "C001", {{"F001", 3, 260}, {"F002", 10, 75}}, err) &&
               SalesOrder("SO-0002", "C002", {{"F006", 5, 50}}, err) &&
               Delivery("SD-0001", "C001", "SO-0001",
                        S{{"F001", 3, 260, "02", "001", {}, {}, 1}, {"F002", 5, 75, "02", "001", {}, {}, 2}}, err) &&
               Delivery("SD-0002", "C003", {}, S{{"F006", 4, 50, "02", "002"}}, err);
    }

private:
    TDM& m_dm;
    // Built on the same data module as the lookups and the posting context, so that saving and
    // posting work on one account set.
    TDMStorage m_st;
    // Empty until Run creates it; the constructor does not read the settings.
    std::unique_ptr<TPostingContext> m_ctx;
    const QString m_day, m_now;
    QString m_wayIn, m_wayOut, m_wayMove, m_waySale;

    // The first entry of a code table of the master data (the way of a document).
    QString Text(const QString& table, const QString& field) {
        // A missing row and a null field both end up as an empty string. That is not treated as an
        // error: the document is then entered with an empty way.
        const QVariant v = m_dm.GetFieldValue(table, field, QStringLiteral("ID=1"));
        return v.isValid() && !v.isNull() ? v.toString() : QString();
    }
    // Gets just the type and the number, not the record, so the document must already be saved
    // under that number. This is why every builder writes Save and Post in this order and joins
    // them with &&: a document that failed to save is not posted.
    bool Post(TVoucherType type, const QString& no, QString& err) {
        // A new posting object for each document, all on the one context that Run prepared.
        TPosting posting(*m_ctx);
        return posting.KeepingAccount(type, no, err);
    }
    // A template because the headers are separate record types that merely have these two fields
    // under the same names. The user must be signed in beforehand; the time is the business date
    // passed in, not the clock of the machine.
    template <class Hdr>
    void Stamp(Hdr& h) {
        h._Operator = CurrentUser.UserName;
        h.OperatDate = m_now;
    }

    // Uses part and quantity alone; the price of the line is ignored, so the 0 in the lists has no
    // effect. PR-0001 with 20 and 50 pieces gets a total quantity of 70.
    bool Requisition(const QString& no, const std::vector<TLine>& lines, QString& err) {
        ACGSQD d;
        auto& h = d.CGSQDHZ;
        h.VoucherNo = no;
        h.PRDate = m_day;
        h.Applicant = "E1";
        Stamp(h);
        int n = 0;
        for (const auto& l : lines) {
            RecPR r;
            r.VoucherNo = no;
            // The number is raised before it is used, so the first line is 1, which is what
            // FromLine counts on.
            r.No = ++n;
            r.PartNumber = l.Part;
            r.Quantity = l.Qty;
            r.InCharge = "E1";
            r.TimeLimit = m_day;
            h.TotalQuantity += l.Qty;
            d.CGSQDS.push_back(r);
        }
        return m_st.SaveCGSQD(d, true, err) && Post(vtCGSQD, no, err);
    }

    // The header sums the rounded lines. PO-0001 has 904.00 (800.00 + 104.00) and 621.50 (550.00 +
    // 71.50), which makes 1525.50 with tax, 1350.00 without and 175.50 tax.
    bool PurchaseOrder(const QString& no, const QString& supplier, const std::vector<TLine>& lines, QString& err) {
        ACGDHD d;
        auto& h = d.CGDHDHZ;
        h.VoucherNo = no;
        h.PODate = h.ArrivalsDate = m_day;
        h.PODepartment = "D1";
        h.SupplierNo = supplier;
        h.REPS = "E1";
        // With a rate of 1 the amounts need no conversion, and the lines are summed as they are.
        h.ExchangeRate = 1;
        Stamp(h);
        int n = 0;
        for (const auto& l : lines) {
            const TTaxed t = Taxed(l);
            RecPURCHASEORDER r;
            r.VoucherNo = no;
            r.No = ++n;
            r.PartNumber = l.Part;
            r.TaxRate = kTaxRate;
            // Nothing has been received when the order is entered, so the remaining quantity
            // starts at the full one. The header total of the remaining quantity is built from the
            // same figure and has to match.
            r.Quantity = r.RemainingQuantity = l.Qty;
            r.TaxCostPrice = l.Price;
            r.NoTaxCostPrice = t.NoTaxPrice;
            r.DR = 100;
            r.NoTaxAmount = t.NoTaxAmount;
            r.Tax = t.Tax;
            r.ActualAmount = t.Amount;
            h.TotalQuantity += l.Qty;
            h.TotalRemainingQty += l.Qty;
            h.NoTaxTotalAmount += t.NoTaxAmount;
            h.TotalTax += t.Tax;
            h.TotalAmount += t.Amount;
            d.CGDHDS.push_back(r);
        }
        return m_st.SaveCGDHD(d, true, err) && Post(vtCGDHD, no, err);
    }

    bool Receipt(const QString& no, const QString& supplier, const QString& order, const std::vector<TLine>& lines,
                 QString& err) {
        ACGRKD d;
        auto& h = d.CGRKDHZ;
        h.VoucherNo = no;
        h.PODepartment = "D1";
        h.SupplierNo = supplier;
        h.REPS = "E1";
        h.ExchangeRate = 1;
        h.WarehouseInDate = m_day;
        Stamp(h);
        int n = 0;
        for (const auto& l : lines) {
            const TTaxed t = Taxed(l);
            RecPUR_IN r;
            r.VoucherNO = no;
            r.NO = ++n;
            r.PO_VoucherNo = order;
            r.PO_NO = l.FromLine;
            r.PartNumber = l.Part;
            r.TaxRate = kTaxRate;
            r.Quantity = r.RemainingQuantity = l.Qty;
            r.TaxCostPrice = l.Price;
            // The stock is valued without tax: 20 pieces of M001 bought at 45.2 with tax start
            // with a remaining price of 40 and a remaining amount of 800, not 904.
            r.NoTaxCostPrice = r.RemainingUnitPrice = t.NoTaxPrice;
            r.DR = 100;
            r.Tax = t.Tax;
            r.NoTaxAmount = r.RemainingAmount = t.NoTaxAmount;
            r.ActualAmount = t.Amount;
            r.WarehouseCode = l.Wh;
            r.PositionCode = l.Pos;
            h.TotalQuantity += l.Qty;
            h.NoTaxTotalAmount += t.NoTaxAmount;
            h.TotalTax += t.Tax;
            h.TotalAmount += t.Amount;
            d.CGRKDS.push_back(r);
        }
        return m_st.SaveCGRKD(d, true, err) && Post(vtCGRKD, no, err);
    }

    // Goods finished on the production order `order` (line by line).
    bool StockIn(const QString& no, const QString& order, const std::vector<TLine>& lines, QString& err) {
        ARKD d;
        auto& h = d.RKDHZ;
        h.VoucherNO = no;
        h.WarehouseInDate = m_day;
        h.StockerNO = "E4";
        h.WayOfStock = m_wayIn;
        Stamp(h);
        int n = 0;
        for (const auto& l : lines) {
            RecRKD r;
            r.VoucherNO = no;
            r.NO = ++n;
            r.MO_VoucherNo = order;
            r.MO_NO = l.FromLine;
            r.PartNumber = l.Part;
            // Price, quantity and amount are each stored twice, as entered and as remaining; on
            // entry the two are equal because nothing has been taken out yet.
            r.UnitPrice = r.RemainingUnitPrice = l.Price;
            r.Quantity = r.RemainingQuantity = l.Qty;
            r.Amount = r.RemainingAmount = Round2(l.Qty * l.Price);
            r.WarehouseCode = l.Wh;
            r.PositionCode = l.Pos;
            h.TotalQuantity += l.Qty;
            h.TotalAmount += r.Amount;
            d.RKDS.push_back(r);
        }
        return m_st.SaveRKD(d, true, err, false) && Post(vtRKD, no, err);
    }

    // Keeps a remaining quantity per line and in the header, as stock-outs refer back to it.
    // OR-0001 comes to 10 x 12 + 20 x 3.5 = 190.
    bool OutRequest(const QString& no, const std::vector<TLine>& lines, QString& err) {
        ACKSQD d;
        auto& h = d.CKSQDHZ;
        h.VoucherNo = no;
        h.OutReqDate = m_day;
        h.OutReqDept = "D3";
        Stamp(h);
        int n = 0;
        for (const auto& l : lines) {
            RecOutReq r;
            r.VoucherNo = no;
            r.No = ++n;
            r.PartNumber = l.Part;
            r.UnitPrice = l.Price;
            r.Quantity = r.RemainingQuantity = l.Qty;
            r.Amount = Round2(l.Qty * l.Price);
            r.TimeLimit = m_day;
            h.TotalQuantity += l.Qty;
            h.TotalRemainingQty += l.Qty;
            h.TotalAmount += r.Amount;
            d.CKSQDS.push_back(r);
        }
        return m_st.SaveCKSQD(d, true, err) && Post(vtCKSQD, no, err);
    }

    // Goods issued on the out request `request` (line by line).
    bool StockOut(const QString& no, const QString& request, const std::vector<TLine>& lines, QString& err) {
        ACKD d;
        auto& h = d.CKDHZ;
        h.VoucherNO = no;
        h.WarehouseOutDate = m_day;
        h.DrawerNO = "E3";
        h.WayOfWarehouseOut = m_wayOut;
        Stamp(h);
        int n = 0;
        for (const auto& l : lines) {
            RecCKD r;
            r.VoucherNO = no;
            r.No = ++n;
            r.OR_VoucherNo = request;
            r.OR_NO = l.FromLine;
            r.PartNumber = l.Part;
            r.UnitPrice = l.Price;
            r.Quantity = l.Qty;
            r.Amount = Round2(l.Qty * l.Price);
            r.WarehouseCode = l.Wh;
            r.PositionCode = l.Pos;
            h.TotalQuantity += l.Qty;
            h.TotalAmount += r.Amount;
            d.CKDS.push_back(r);
        }
        return m_st.SaveCKD(d, true, err, false) && Post(vtCKD, no, err);
    }

    // The only kind that reads ToWh and ToPos. TR-0001 moves goods between two positions of
    // warehouse 02, TR-0002 from warehouse 03 to 01, so both forms occur; the amount is one figure
    // for both sides, 10 x 45 = 450 in the first.
    bool Transfer(const QString& no, const std::vector<TLine>& lines, QString& err) {
        ADHD d;
        auto& h = d.DHDHZ;
        h.VoucherNO = no;
        h.TransferDate = m_day;
        h.TransferistNO = "E4";
        h.WayOfTransfer = m_wayMove;
        Stamp(h);
        int n = 0;
        for (const auto& l : lines) {
            RecDHD r;
            r.VoucherNO = no;
            r.NO = ++n;
            r.PartNumber = l.Part;
            r.UnitPrice = l.Price;
            r.Quantity = l.Qty;
            r.Amount = Round2(l.Qty * l.Price);
            r.SourceWarehouse = l.Wh;
            r.SourcePosition = l.Pos;
            r.TargetWarehouse = l.ToWh;
            r.TargetPosition = l.ToPos;
            h.TotalQuantity += l.Qty;
            h.TotalAmount += r.Amount;
            d.DHDS.push_back(r);
        }
        return m_st.SaveDHD(d, true, err) && Post(vtDHD, no, err);
    }

    // An offer moves no goods, so the lines have neither a warehouse nor a remaining quantity. The
    // prices include tax and are split by Taxed, as on the sales order and the delivery.
    bool Quotation(const QString& no, const QString& customer, const std::vector<TLine>& lines, QString& err) {
        AQUOTATION d;
        auto& h = d.QUOTATIONHZ;
        h.VoucherNo = no;
        h.QuotationDate = m_day;
        h.WayOfSale = m_waySale;
        h.ExchangeRate = 1;
        h.CustomerNo = customer;
        Stamp(h);
        int n = 0;
        for (const auto& l : lines) {
            const TTaxed t = Taxed(l);
            RecQUOTATION r;
            r.VoucherNO = no;
            r.NO = ++n;
            r.PartNumber = l.Part;
            r.TaxRate = kTaxRate;
            r.Quantity = l.Qty;
            r.SalePrice = l.Price;
            r.NoTaxSalePrice = t.NoTaxPrice;
            r.NoTaxAmount = t.NoTaxAmount;
            r.DR = 100;
            r.Tax = t.Tax;
            r.ActualAmount = t.Amount;
            h.TotalQuantity += l.Qty;
            h.NoTaxTotalAmount += t.NoTaxAmount;
            h.TotalTax += t.Tax;
            h.TotalAmount += t.Amount;
            d.QUOTATIONS.push_back(r);
        }
        return m_st.SaveQUOTATION(d, true, err) && Post(vtQUOTATION, no, err);
    }

    // Like the purchase order on the customer side, with the remaining quantity starting at the
    // full one. SO-0001 comes to 780.00 + 750.00 = 1530.00, of which 690.27 + 663.72 = 1353.99 is
    // without tax and 176.01 is tax.
    bool SalesOrder(const QString& no, const QString& customer, const std::vector<TLine>& lines, QString& err) {
        AXSDHD d;
        auto& h = d.XSDHDHZ;
        h.VoucherNo = no;
        h.CustomerNo = customer;
        h.REPS = "E2";
        h.OrderDate = h.DeliveryDate = m_day;
        h.ExchangeRate = 1;
        Stamp(h);
        int n = 0;
        for (const auto& l : lines) {
            const TTaxed t = Taxed(l);
            RecORDER r;
            r.VoucherNO = no;
            r.NO = ++n;
            r.PartNumber = l.Part;
            r.TaxRate = kTaxRate;
            r.Quantity = r.RemainingQuantity = l.Qty;
            r.SaleUnitPrice = l.Price;
            r.NoTaxSalePrice = t.NoTaxPrice;
            r.NoTaxAmount = t.NoTaxAmount;
            r.DR = 100;
            r.Tax = t.Tax;
            r.ActualAmount = t.Amount;
            h.TotalQuantity += l.Qty;
            h.TotalRemainingQty += l.Qty;
            h.NoTaxTotalAmount += t.NoTaxAmount;
            h.TotalTax += t.Tax;
            h.TotalAmount += t.Amount;
            d.XSDHDS.push_back(r);
        }
        return m_st.SaveXSDHD(d, true, err) && Post(vtXSDHD, no, err);
    }

    bool Delivery(const QString& no, const QString& customer, const QString& order, const std::vector<TLine>& lines,
                  QString& err) {
        AXSCKD d;
        auto& h = d.XSDHZ;
        h.VoucherNo = no;
        h.SaleDate = m_day;
        h.ExchangeRate = 1;
        h.CustomerNo = customer;
        h.Saler = "E2";
        h.WayOfSale = m_waySale;
        Stamp(h);
        int n = 0;
        for (const auto& l : lines) {
            const TTaxed t = Taxed(l);
            RecXSD r;
            r.VoucherNO = no;
            r.NO = ++n;
            // Without an order both reference fields keep their initial values, so no line points
            // to an order that does not exist.
            if (!order.isEmpty()) {
                r.SO_VoucherNo = order;
                r.SO_NO = l.FromLine;
            }
            r.PartNumber = l.Part;
            r.TaxRate = kTaxRate;
            r.Quantity = l.Qty;
            r.SalePrice = l.Price;
            r.NoTaxSalePrice = t.NoTaxPrice;
            r.NoTaxAmount = t.NoTaxAmount;
            r.DR = 100;
            r.Tax = t.Tax;
            r.ActualAmount = t.Amount;
            r.WarehouseCode = l.Wh;
            r.PositionCode = l.Pos;
            h.TotalQuantity += l.Qty;
            h.NoTaxTotalAmount += t.NoTaxAmount;
            h.TotalTax += t.Tax;
            h.TotalAmount += t.Amount;
            d.XSDS.push_back(r);
        }
        return m_st.SaveXSCKD(d, true, err, false) && Post(vtXSCKD, no, err);
    }

    // The prices are costs without tax. MO-0002 comes to 5 x 95 + 6 x 70 = 895 for 11 pieces, and
    // the remaining quantity starts at the full one because nothing is finished yet.
    bool ProductionOrder(const QString& no, const std::vector<TLine>& lines, QString& err) {
        ASCDHD d;
        auto& h = d.SCDHDHZ;
        h.VoucherNo = no;
        h.OrderDate = m_day;
        h.PRODDept = "D3";
        Stamp(h);
        int n = 0;
        for (const auto& l : lines) {
            RecPROD r;
            r.VoucherNo = no;
            r.No = ++n;
            r.PartNumber = l.Part;
            r.UnitPrice = l.Price;
            r.Quantity = r.RemainingQuantity = l.Qty;
            r.Amount = Round2(l.Qty * l.Price);
            r.TimeLimit = r.StartDate = m_day;
            h.TotalQuantity += l.Qty;
            h.TotalRemainingQty += l.Qty;
            h.TotalAmount += r.Amount;
            d.SCDHDS.push_back(r);
        }
        return m_st.SaveSCDHD(d, true, err) && Post(vtSCDHD, no, err);
    }

    // Work of `worker` on the production order `order` (line by line).
    bool JobAssignment(const QString& no, const QString& order, const std::vector<TLine>& lines, const QString& worker,
                       QString& err) {
        ASCPGD d;
        auto& h = d.SCPGDHZ;
        h.VoucherNo = no;
        h.AssignDate = m_day;
        h.PRODDept = "D3";
        Stamp(h);
        int n = 0;
        for (const auto& l : lines) {
            RecSCPGD r;
            r.VoucherNo = no;
            r.No = ++n;
            r.MO_VoucherNo = order;
            r.MO_NO = l.FromLine;
            r.PartNumber = l.Part;
            r.UnitPrice = l.Price;
            r.Quantity = l.Qty;
            r.Amount = Round2(l.Qty * l.Price);
            r.StartDate = r.EndDate = m_day;
            r.ProdEE = worker;
            r.ManHours = 8;
            r.RegularHourWage = 18;
            // Hours times hourly wage, 144 per line whatever the quantity. The factors repeat the
            // two values above, so a change to either has to be made here as well.
            r.RegularWage = 8 * 18;
            h.TotalQuantity += l.Qty;
            h.TotalAmount += r.Amount;
            h.TotalManHours += r.ManHours;
            h.TotalRegularWage += r.RegularWage;
            d.SCPGDS.push_back(r);
        }
        return m_st.SaveSCPGD(d, true, err) && Post(vtSCPGD, no, err);
    }
};

} // namespace

// The order of the steps matters: everything up to opening the file only reads, so a refusal there
// changes nothing in the database, while a failure from the script on may come after data has been
// written.
bool FillDemoSet(TDM& ADM, const QString& AMasterDataFile, const QDateTime& ABusinessDate, QString& ErrorMessage) {
    try {
        // A set whose emptiness cannot be read is not filled: the error is the answer.
        for (const char* table : {"wz", "pdate"}) {
            // An empty optional means the count itself failed, which is different from a count of
            // 0; ErrorMessage then already holds the reason.
            const std::optional<quint32> rows = ADM.CheckedRecCount(QLatin1String(table), QString(), ErrorMessage);
            if (!rows) return false;
            if (*rows != 0) {
                ErrorMessage = GetLangString(QStringLiteral("DemoSetNotEmpty"));
                return false;
            }
        }
        // Opened before the first write, so a wrong path is reported while the set is still
        // untouched.
        QFile file(AMasterDataFile);
        if (!file.open(QIODevice::ReadOnly)) {
            ErrorMessage = FormatLang(QStringLiteral("DemoFileMissing"), {AMasterDataFile});
            return false;
        }
        // The script is read whole and decoded as UTF-8, so it has to be stored in that encoding
        // for its texts to arrive intact.
        if (!ADM.ExecSQL(QString::fromUtf8(file.readAll()), ErrorMessage, false)) return false;
        QString exceptMessage;
        if (!ADM.Login(QStringLiteral("Administrator"), QString(), ErrorMessage, exceptMessage)) {
            // Login reports through two strings; the second serves only when the first is empty,
            // so the caller still gets the more direct message if there is one.
            if (ErrorMessage.isEmpty()) ErrorMessage = exceptMessage;
            return false;
        }
        // Has to come before filler.Run, which builds the posting context from the current
        // settings.
        LoadDBSettings();
        // Sets the business date of the whole program, and it stays set after the return. Run
        // takes the month to open from it.
        BusinessDateTime = ABusinessDate;
        TFiller filler(ADM, ABusinessDate);
        return filler.Run(ErrorMessage);
    } catch (const std::exception& e) {
        // Turns an exception from any step above into the same result as an ordinary failure,
        // false with a text, so callers have one way to check.
        ErrorMessage = ADM.ShowDbError(e);
        return false;
    }
}

} // namespace demo
