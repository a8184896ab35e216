#pragma once
// Taking back reversals whose reversed document stays posted. The undo's whole-table
// statements give back only what documents that reverse nothing drew; a reversal posted in an
// undone month of a document posted in a kept month has given that document's cost-layer
// draws and batches back, and stamped its layers out of the costing. Each such reversal is
// undone here with the inverse of its own posting, so the kept document holds again exactly
// what it held before the reversal was posted.

#include "posting/PostingContext.h"

namespace posting {

// Inside the undo's transaction; F is the first undone month index (year * 12 + month).
void UndoReversalsOfKeptDocuments(TPostingContext& ctx, int F);

}  // namespace posting
