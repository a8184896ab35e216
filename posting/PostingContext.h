#pragma once
// What a posting works with: the workstation's connection, the operator, the account set's
// number settings and where a question to the operator goes. The data module fills one from
// its connection, CurrentUser and the loaded settings; tests fill their own.

#include "datamodule/RecUSER.h"
#include "platform/mysql/MyConnection.h"

#include <QDateTime>
#include <QString>
#include <vector>

// Asked by the posting dispatcher; the window layer answers with a dialog, tests directly.
class TPostingUi {
public:
    virtual ~TPostingUi() = default;
    // The document is dated after the business date: go on posting it? `Text` is the
    // reminder's full text; a false answer stops the posting without a message.
    virtual bool ConfirmPostingAfterBusinessDate(const QString& Caption, const QString& Text) = 0;
};

// One batch a posting line may draw from, as the batch picker lists it.
struct TLotRow {
    int id = 0;
    QString LotNO;
    QDateTime ProductionDate, StockingDate;
    double Quantity = 0;
};

// Asked when goods are issued by the operator's choice of batches. The posting's transaction
// and its row locks stay open while the operator chooses.
class TLotPicker {
public:
    virtual ~TLotPicker() = default;
    // `Lots` are the batches of the goods at the position whose quantity is not 0. Answers the
    // ids of the chosen batches in list order (the current row alone when none is selected);
    // nothing when the operator cancels.
    virtual std::vector<int> SelectLots(const QString& PartNumber, const QString& WarehouseCode,
                                        const QString& PositionCode, const std::vector<TLotRow>& Lots) = 0;
};

// Decimals of quantities, prices and amounts and the cost-price switch, as the account set's
// settings give them.
struct TPostingSettings {
    int FormatQtyFloat = 2;
    int FormatPriceFloat = 2;
    int FormatAmountFloat = 2;
    bool bchangeprice = true;    // the goods' cost price follows receipts
    bool bReminderKATime = true; // remind before posting a document dated after the business date
    int FormatDRFloat = 2;       // decimals of a discount rate
    bool bAutoCusPrice = false;  // a posted sales delivery remembers the customer's price
    // Points: every UseMoney charged earns GetPoints points; paying with points needs both
    // UsePoints and GetGoods on. 0 switches the rule off.
    int UseMoney = 0, GetPoints = 0, UsePoints = 0, GetGoods = 0;
};

class TDM;

struct TPostingContext {
    tarvik::mysql::TMyConnection& Conn;
    const RecUSER& User;
    TPostingSettings Settings;
    TPostingUi* Ui = nullptr;
    TLotPicker* LotPicker = nullptr;
    // The data module whose connection is Conn: its storage saves the documents a posting
    // generates to cover a shortage from other package levels, and its error translator gives
    // the text of a database failure. Without one no documents are generated.
    TDM* DataModule = nullptr;
    // Postings of this workstation run again from the start after the server ended them with
    // 1213, a deadlock or a failed certification (counted for the statistics of the
    // concurrency tests).
    int DeadlockRetries = 0;
    // Turns to run alone this workstation's postings claimed on a cluster (PostingTurn.h).
    int TurnsTaken = 0;
};
