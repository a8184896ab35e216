#pragma once
// What a posting works with: the workstation's connection, the operator, the account set's
// number settings and where a question to the operator goes. The data module fills one from
// its connection, CurrentUser and the loaded settings; tests fill their own.

#include "datamodule/RecUSER.h"
#include "platform/mysql/MyConnection.h"

#include <QDateTime>
#include <QString>

// Asked by the posting dispatcher; the window layer answers with a dialog, tests directly.
class TPostingUi {
public:
    virtual ~TPostingUi() = default;
    // The document is dated after the business date: go on posting it? `Text` is the
    // reminder's full text; a false answer stops the posting without a message.
    virtual bool ConfirmPostingAfterBusinessDate(const QString& Caption, const QString& Text) = 0;
};

// Decimals of quantities, prices and amounts and the cost-price switch, as the account set's
// settings give them.
struct TPostingSettings {
    int FormatQtyFloat = 2;
    int FormatPriceFloat = 2;
    int FormatAmountFloat = 2;
    bool bchangeprice = true;    // the goods' cost price follows receipts
    bool bReminderKATime = true; // remind before posting a document dated after the business date
};

struct TPostingContext {
    tarvik::mysql::TMyConnection& Conn;
    const RecUSER& User;
    TPostingSettings Settings;
    TPostingUi* Ui = nullptr;
};
