#pragma once
// The posting context of a window: the account set's current settings and the signed-in
// operator (PostingContextFromCurrentSettings), with the batch picker TFrmGetSer answering
// the operator's choice of batches and a message box answering the question about a document
// dated after the business date. The picker asks on the same connection the posting runs on.

#include "posting/CurrentPostingContext.h"

#include <memory>

class QWidget;
class TFrmGetSer;

// The posting-date question as a message box: the reminder's text, caption "MTInformation",
// question icon, yes and no with no preselected, owned by the window that posts.
class TWindowPostingUi : public TPostingUi {
public:
    explicit TWindowPostingUi(QWidget* AOwner = nullptr) : FOwner(AOwner) {}
    bool ConfirmPostingAfterBusinessDate(const QString& Caption, const QString& Text) override;

private:
    QWidget* FOwner;
};

class TWindowPostingContext {
public:
    explicit TWindowPostingContext(tarvik::mysql::TMyConnection& Conn, QWidget* AOwner = nullptr);
    ~TWindowPostingContext();
    TWindowPostingContext(const TWindowPostingContext&) = delete;
    TWindowPostingContext& operator=(const TWindowPostingContext&) = delete;

    TPostingContext& Context() { return FContext; }
    TFrmGetSer& LotPicker() { return *FPicker; }

private:
    std::unique_ptr<TFrmGetSer> FPicker;
    TWindowPostingUi FUi;
    TPostingContext FContext;
};
