#pragma once
// What the shell needs of the accounting periods. The current period and the checks before
// the month-end windows read pdate themselves; the undo of periods belongs to the posting
// subsystem, which installs it here (until then the undo dialog has nothing to call and its
// action is not offered).

#include <QDateTime>
#include <QString>
#include <functional>

namespace tarvik::mysql {
class TMyConnection;
}
class QProgressBar;

// "year/month" of the newest pdate row, "N/A" when the books are not opened; "N/A" on error.
QString GetCurrentQJ(tarvik::mysql::TMyConnection& conn);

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
// The newest period's stock-taking date is returned for the stock-take entry.
bool CheckPeriodBeforeOpen(tarvik::mysql::TMyConnection& conn, TPeriodCheck ACheck,
                           const QDateTime& ABusinessDate, QString& AMessage,
                           QDateTime* AStockTakeDate = nullptr);
