#include "posting/forms/WindowPostingContext.h"

#include "posting/forms/TFrmGetSer.h"

TWindowPostingContext::TWindowPostingContext(tarvik::mysql::TMyConnection& Conn)
    : FPicker(std::make_unique<TFrmGetSer>(Conn)), FContext(PostingContextFromCurrentSettings(Conn)) {
    FContext.LotPicker = FPicker.get();
}

TWindowPostingContext::~TWindowPostingContext() = default;
