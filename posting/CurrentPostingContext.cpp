/*
 * Copies the program's global options and operator into a posting context, so posting code reads
 * them from the context. The settings are a snapshot: a global changed later does not reach a
 * context already built.
 */
#include "posting/CurrentPostingContext.h"

#include "datamodule/DM.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/LocalSettings.h"

TPostingSettings PostingSettingsFromCurrentSettings() {
    TPostingSettings s;
    s.FormatQtyFloat = ::FormatQtyFloat;
    s.FormatPriceFloat = ::FormatPriceFloat;
    s.FormatAmountFloat = ::FormatAmountFloat;
    s.FormatDRFloat = ::FormatDRFloat;
    s.bchangeprice = ::bchangeprice;
    s.bAutoCusPrice = ::bAutoCusPrice;
    s.UseMoney = ::UseMoney;
    s.GetPoints = ::GetPoints;
    s.UsePoints = ::UsePoints;
    s.GetGoods = ::GetGoods;
    // The reminder is the workstation's own switch, not the account set's.
    s.bReminderKATime = ::bReminderKATime;
    return s;
}

// DataModule is set only when Conn is the data module's own dmglobal object, compared by address;
// another connection, or no DM, gives null.
TPostingContext PostingContextFromCurrentSettings(tarvik::mysql::TMyConnection& Conn) {
    return TPostingContext{.Conn = Conn,
                           .User = CurrentUser,
                           .Settings = PostingSettingsFromCurrentSettings(),
                           .DataModule = DM && &DM->dmglobal == &Conn ? DM : nullptr};
}
