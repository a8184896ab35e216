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

    // The newest month of the set; the set covers the months up to it.
    QDate LastMonth;
    int Months = 0;  // months seeded so far

    // Goods, warehouse, positions, suppliers, opening stock and the period rows.
    void SeedMasterData(tarvik::mysql::TMyConnection& AConn) const;
    // Adds earlier months (each of kLinesPerMonth lines of the kind) until the set covers
    // AMonths months ending with LastMonth, with their month tables.
    void GrowTo(tarvik::mysql::TMyConnection& AConn, TReportKind AKind, int AMonths);

    // The first day of month AIndex counted back from LastMonth (0: LastMonth).
    QDate Month(int AIndex) const { return LastMonth.addMonths(-AIndex); }
    // The number of the document ADoc (from 0) of month AMonth.
    static QString VoucherNO(const QDate& AMonth, int ADoc);
};

}  // namespace tarvik::test
