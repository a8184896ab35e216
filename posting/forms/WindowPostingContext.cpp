/*
 * Gives a posting context pointers to the picker and the question box held beside it, so the
 * context is usable only while its TWindowPostingContext lives.
 */
#include "posting/forms/WindowPostingContext.h"

#include "platform/ui/MessageBox.h"
#include "posting/forms/TFrmGetSer.h"

bool TWindowPostingUi::ConfirmPostingAfterBusinessDate(const QString& Caption, const QString& Text) {
    using namespace tarvik::ui;
    return MessageBox(FOwner, Text, Caption, TMsgIcon::Question, QMessageBox::Yes | QMessageBox::No,
                      QMessageBox::No) == QMessageBox::Yes;
}

TWindowPostingContext::TWindowPostingContext(tarvik::mysql::TMyConnection& Conn, QWidget* AOwner)
    : FPicker(std::make_unique<TFrmGetSer>(Conn)), FUi(AOwner), FContext(PostingContextFromCurrentSettings(Conn)) {
    FContext.LotPicker = FPicker.get();
    FContext.Ui = &FUi;
}

// Defined here because destroying the unique_ptr needs the complete TFrmGetSer.
TWindowPostingContext::~TWindowPostingContext() = default;
