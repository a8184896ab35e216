#pragma once
// Month-end carry-over: the business month's closing balances become the opening balances of
// the next month's table, and the next month becomes the current period.

#include "posting/PostingContext.h"

#include <QString>
#include <functional>

namespace posting {

// Progress in percent, for the dialog's bar.
using TPeriodProgress = std::function<void(int)>;

// Carries the business month over. The month must be the current period with its stock-take
// posted (a month not counted is first closed by GenStockTakeTable with bSkipStockTake);
// checked again under the period lock. The next month's table and the trigger templates
// ("deridez_after_ins_tr.sql", "deridez_after_upd_tr.sql" next to the program, each executed
// as one statement with every "%s" replaced by the table name) are made first; the balances
// and both pdate changes are then written in one transaction, so a failure leaves the month
// current and the carry-over can be repeated.
bool CarryOver(TPostingContext& ctx, QString& ErrorMessage, const TPeriodProgress& progress = {});

// The text of a trigger template for the month table `tableName`; empty when the file is
// missing.
QString TriggerTemplateText(const QString& fileName, const QString& tableName);

}  // namespace posting
