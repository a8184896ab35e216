#pragma once
// What the shell needs of the accounting periods: the checks before the month-end windows,
// made on posting's reading of the current period, and the undo of periods, which the posting
// subsystem installs here (until then the undo dialog has nothing to call and its action is
// not offered).

#include <QDateTime>
#include <QString>
#include <functional>

namespace tarvik::mysql {
class TMyConnection;
}
class QProgressBar;

// The undo operations of the period dialog.
class TPeriodUndo {
public:
    virtual ~TPeriodUndo() = default;
    virtual bool UnCarryOver(int Y, int M, bool bToFirst, QString& ErrorMessage, QProgressBar* Progress) = 0;
    virtual bool UnOpenAccount(QString& ErrorMessage, QProgressBar* Progress) = 0;
};
void SetPeriodUndo(TPeriodUndo* AUndo);
TPeriodUndo* PeriodUndo();

// The checks before a month-end window opens.
enum class TPeriodCheck {
    None,
    BooksOpened,      // reports that need opened books
    StockTakeOpen,    // pdblr and yqjz: the month is being counted
    CarryOver,        // jzxy: the month is not in stock-taking
    StockTakeExists,  // yqmx: books opened and some period was counted
};
// True when the window may open; otherwise false with the message (already formatted).
bool CheckPeriodBeforeOpen(tarvik::mysql::TMyConnection& conn, TPeriodCheck ACheck,
                           const QDateTime& ABusinessDate, QString& AMessage);
