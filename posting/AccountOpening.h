#pragma once
// Opening the books: the opening stock (qckc) becomes the first month table, the first batches
// and the first pdate row.

#include "posting/PostingContext.h"

#include <QString>

namespace posting {

// Opens the books at AYear/AMonth; false with ErrorMessage when refused or failed. Refused
// while a transaction is open ("InTransaction") and when the books are already open (checked
// again under the period lock, so of two workstations opening at once the second refuses). A
// refusal or failure leaves the books unopened and the opening stock as it was.
bool MakeBill(TPostingContext& ctx, int AYear, int AMonth, QString& ErrorMessage);

}  // namespace posting
