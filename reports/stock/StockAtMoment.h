#pragma once
// The statements of stock recomputed from documents, free of any window so that they can be
// built and run on their own: the stock of every goods item at a cut-off moment (the month
// table of the cut-off, or of the latest period, corrected by the documents of that month;
// the opening stock plus every document before the books are opened), and the stock ledger of
// any range of posting moments (the opening stock and every posted line, no month table).

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace tarvik::mysql {
class TMyConnection;
}

namespace stockmoment {

// What the real-time stock is asked.
struct TStockQuestion {
    QDateTime CutOff;
    int Basis = 1;        // 0: documents placed by their business date; any other: by their posting date
    int View = 2;         // 0 per goods, 1 per goods and warehouse, 2 per goods, warehouse and position
    int State = 0;        // the stock filter 0 to 7
    QString BomParent;    // limits the stock to the parts of this bill of materials (empty: none)
    bool AllWarehouses = true;
    QString Readable;     // the readable warehouses as an SQL list, while not AllWarehouses
    int LatestPeriod = 0; // year*100+month of the latest period; 0 while the books are not opened
    int QtyDecimals = 2;  // state 1 compares the balance rounded to these decimals
    // View 0's latest receipt and issue dates from the dates the posting copies to the lines
    // (through their key), else from every line met with its header.
    bool LastDatesByKey = true;
    // Per goods, or per goods and warehouse: the branches' rows summed per row of the view before
    // they meet the goods, else every branch row met with the goods and summed there.
    bool SumBeforeGoods = true;
};

// The statement in the parts a report window keeps apart: the base statement ending in
// "where 1=1", the BOM condition (condition slot 4), the grouping and the HAVING.
struct TStockStatement {
    QString Base;
    QString BomCondition;
    QString Group;
    QString Having;
    // The branches of the union the statement sums, in their order, each a statement of its own.
    QStringList Branches;
    // The whole statement as the list framework joins it.
    QString Full() const;
};

// The cut-off and the last moment of its calendar month as SQL text.
QString MomentText(const QDateTime& AMoment);
QString MonthEndText(const QDateTime& ACutOff);

// The latest accounting period (year*100+month), 0 when there is none.
int LatestPeriod(tarvik::mysql::TMyConnection& AConn);

TStockStatement RealtimeStockSQL(const TStockQuestion& Q);

// What the stock ledger of a range is asked.
struct TRangeQuestion {
    QDateTime From;
    QDateTime To;
    int View = 2;
    int State = 1;  // 0 all, 1 rows with a figure, 2 closing below the lower limit, 3 above the upper
    QString BomParent;
    bool AllWarehouses = true;
    QString Readable;
    // The three passes of a movement kind (before, within, up to the end of the range) read
    // the kind's lines once with conditional sums instead of three times.
    bool OnePass = true;
    // As the real-time stock's.
    bool SumBeforeGoods = true;
    // The lines are read alone, by the posting moment each carries (PostedAt, which the posting
    // copies from its header) through their key; false: each line met with its header.
    bool PostedLines = true;
};

// Whole days between the two moments, truncated.
int RangeDays(const QDateTime& AFrom, const QDateTime& ATo);
TStockStatement StockRangeSQL(const TRangeQuestion& Q);

}  // namespace stockmoment
