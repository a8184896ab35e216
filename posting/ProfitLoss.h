#pragma once
// Posting the stock-take's profit and loss: the differences between counted and book balances
// of the business month become one automatic stock-in (surpluses) and one automatic stock-out
// (shortages), posted in stock-taking mode, and the period passes to stock-take posted.

#include "posting/PostingContext.h"

#include <QString>
#include <functional>
#include <vector>

namespace posting {

struct TProfitLossSteps {
    // The step list of the dialog: item 1..5 finished with its detail, and the progress.
    std::function<void(int item, const QString& detail, int progress)> Finished;
    // The next number of the kind (stock-in 5, stock-out 6) from the business date; by
    // default "yyyyMMdd" and a four-digit serial.
    std::function<QString(int voucherType)> NewVoucherNO;
};

// Both documents are made and posted in one transaction under the period lock, so a refused
// posting (a warehouse right, negative stock) leaves nothing behind and the period stays in
// stock-taking. The numbers made are returned in Profit and Loss (empty when none).
bool PostProfitAndLoss(TPostingContext& ctx, QString& ErrorMessage, QString& Profit, QString& Loss,
                       const TProfitLossSteps& steps = {});

// The lines of a generated document go in insert statements of at most 500 rows each: the
// number of rows of each statement for `rows` lines (1,200: 500, 500 and 200).
std::vector<int> ProfitLossStatementSizes(int rows);

}  // namespace posting
