#pragma once
// Posting the stock-take's profit and loss ("盈亏记帐") with its five steps.

#include "foundation/forms/TBaseModalInputForm.h"
#include "posting/PostingContext.h"

#include <functional>

class QProgressBar;
class QTreeWidget;

class TFrmProfitAndLossKA : public TBaseModalInputForm {
    Q_OBJECT
public:
    TFrmProfitAndLossKA(TPostingContext& Context, QWidget* parent = nullptr);
    void FormShow() override;

    QTreeWidget* ListView1;  // the five steps: text, state, detail
    QProgressBar* ProgressBar1;
    // Run before posting: open stock-take entry windows save their pending edits.
    std::function<void()> SavePendingStockTake;

private:
    void BitBtn1Click();
    void FitColumns();
    TPostingContext& ctx;
};
