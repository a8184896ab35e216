#pragma once
// The posting context of a window: the account set's current settings and the signed-in
// operator (PostingContextFromCurrentSettings), with the batch picker TFrmGetSer answering
// the operator's choice of batches. The picker asks on the same connection the posting runs on.

#include "posting/CurrentPostingContext.h"

#include <memory>

class TFrmGetSer;

class TWindowPostingContext {
public:
    explicit TWindowPostingContext(tarvik::mysql::TMyConnection& Conn);
    ~TWindowPostingContext();
    TWindowPostingContext(const TWindowPostingContext&) = delete;
    TWindowPostingContext& operator=(const TWindowPostingContext&) = delete;

    TPostingContext& Context() { return FContext; }
    TFrmGetSer& LotPicker() { return *FPicker; }

private:
    std::unique_ptr<TFrmGetSer> FPicker;
    TPostingContext FContext;
};
