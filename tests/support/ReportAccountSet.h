#pragma once
// The account set every report benchmark reads: 5,000 goods in 20 positions of one warehouse
// (100,000 rows per month table), opening stock, and per document kind chosen 1,000,000
// posted lines over six months in documents of ten lines each, of which 2 % are reversal
// pairs (a document and the one reversing it) and 2 % are not posted. Everything is written
// by INSERT ... SELECT over the server's sequence tables, only for the kinds a benchmark reads.
// Grown to more months, the set gains earlier months of equal volume: the months it held keep
// their rows, so a month measured before and after growing holds the same documents.

#include <QDate>
#include <QString>

namespace tarvik::mysql {
class TMyConnection;
}

namespace tarvik::test {

enum class TReportKind { StockIn };

struct TReportAccountSet {
    static constexpr int kGoods = 5000;
    static constexpr int kPositions = 20;
    static constexpr int kLinesPerDocument = 10;
    static constexpr int kLinesPerMonth = 1000000 / 6;
    // The lines per month and kind the Grow routines write (a benchmark may seed a smaller set).
    int LinesPerMonth = kLinesPerMonth;

    // The newest month of the set; the set covers the months up to it.
    QDate LastMonth;
    int Months = 0;  // months seeded so far

    // With OpenMonths above 0 only the orders of the latest OpenMonths months are left partly
    // received, delivered, produced or issued as the rules below have it; those of the earlier
    // months are done in full (purchase and sales orders received and delivered by their
    // documents, a purchase order whose receipt was reversed by a later receipt outside the
    // set; production orders and out requests produced and issued), as in a firm's history
    // where only recent orders and unposted drafts are still open. 0 (the default): every
    // month alike.
    int OpenMonths = 0;
    // Whether the orders of month AIndex (counted back from LastMonth) are done in full.
    bool Settled(int AIndex) const { return OpenMonths > 0 && AIndex >= OpenMonths; }

    // Goods, warehouse, positions, suppliers, opening stock and the period rows.
    void SeedMasterData(tarvik::mysql::TMyConnection& AConn) const;
    // Adds earlier months (each of kLinesPerMonth lines of the kind) until the set covers
    // AMonths months ending with LastMonth, with their month tables.
    void GrowTo(tarvik::mysql::TMyConnection& AConn, TReportKind AKind, int AMonths);

    // The first day of month AIndex counted back from LastMonth (0: LastMonth).
    QDate Month(int AIndex) const { return LastMonth.addMonths(-AIndex); }
    // The number of the document ADoc (from 0) of month AMonth.
    static QString VoucherNO(const QDate& AMonth, int ADoc);

    // Purchases: per month kLinesPerMonth purchase order lines and as many purchase receipt
    // lines, in documents of kLinesPerDocument lines, over the master data above (suppliers S1
    // and S2 alternating, department D1, buyer E1). Order ADoc of a month is received by
    // receipt ADoc of that month, line by line: every fourth order partly (its lines keep a
    // remainder), the others fully. Every 25th order from the fifth is closed, every 10th from
    // the sixth is in foreign currency (USD at 7), each document's first line has a discount
    // rate of 10 %. Receipts have the stock-ins' reversal pairs (every 100 the third reverses
    // the second, neither drawn from its order) and 2 % unposted receipts and orders (every
    // 50th from the seventh); an order is received only while both are posted. The month
    // tables are left as they are: the purchase reports read the documents only.
    int PurchaseMonths = 0;  // months of purchases seeded so far
    void GrowPurchasesTo(tarvik::mysql::TMyConnection& AConn, int AMonths);
    static QString OrderNO(const QDate& AMonth, int ADoc);
    static QString ReceiptNO(const QDate& AMonth, int ADoc);

    // Planning: per month LinesPerMonth lines each of purchase requisitions (pr), production
    // orders (productionorder), job assignments (scpgd) and out requests (outreq), in documents
    // of kLinesPerDocument lines, over the master data above plus departments D1 and D2 (under
    // D1), 40 employees E001..E040 (the odd ones in D1, the even ones in D2), suppliers S1 and
    // S2 and customers C1 (the Administrator's) and C2 (someone else's). Every 50th document
    // from the seventh is not posted, every 25th from the fourth is closed (`offset` 1). Per
    // document the lines of a third have nothing produced, stocked in or issued, a third part
    // and a third all (by the document's number); every fifth out request reserves stock.
    // Line dates: a requisition's need date 14 days after its date, a production order's due
    // date 20 and start date 2 days after, an assignment line's start on its date and end a day
    // later, an out request's need date 7 days after.
    int PlanningMonths = 0;  // months of planning documents seeded so far
    void GrowPlanningTo(tarvik::mysql::TMyConnection& AConn, int AMonths);

    // Issues: per month LinesPerMonth lines each of stock-outs (ckd), sales deliveries (xsd) and
    // transfers between positions of W1 (dhd), in documents of kLinesPerDocument lines, each
    // line with the balance its posting stored. Every 50th document from the seventh is not
    // posted. With GrowTo(StockIn) and GrowPurchasesTo the set holds every moving kind of the
    // receipt and issue ledgers.
    int IssueMonths = 0;  // months of issues seeded so far
    void GrowIssuesTo(tarvik::mysql::TMyConnection& AConn, int AMonths);

    // Sales: per month LinesPerMonth sales order lines, as many quotation lines and as many
    // delivery lines, in documents of kLinesPerDocument lines (customers K1 and K2 alternating,
    // salesman E2 of department D2). Order ADoc of a month is delivered by delivery ADoc of that
    // month while both are posted: every fourth order partly, the others fully. Every 25th order
    // from the fifth is closed, every 20th from the fourth reserves stock (lockQOH), every 10th
    // from the sixth is in foreign currency, each document's first line has a discount rate of
    // 10 % and its last a promotion price; 2 % of every kind unposted (every 50th from the
    // eighth). A tenth of the posted deliveries (every 10th from the fourth) moved points: 52
    // earned, or 30 redeemed by every 30th from the fourth, with a stored balance.
    int SaleMonths = 0;  // months of sales seeded so far
    void GrowSalesTo(tarvik::mysql::TMyConnection& AConn, int AMonths);
};

}  // namespace tarvik::test
