#pragma once
// Opening the books ("进销存系统开帐").

#include "foundation/forms/TBaseModalInputForm.h"
#include "posting/PostingContext.h"

#include <functional>

class QComboBox;
class QLabel;
class QSpinBox;

class TFrmOpenAccount : public TBaseModalInputForm {
    Q_OBJECT
public:
    TFrmOpenAccount(TPostingContext& Context, QWidget* parent = nullptr);
    void FormShow() override;

    QSpinBox* edtYear;
    QComboBox* ComboBox1;  // month "01".."12"
    QLabel* Label3;        // the state
    // Run before the opening: open opening-stock windows save what is on screen.
    std::function<void()> SavePendingOpeningStock;
    // Run after a successful opening with the text of the new current period.
    std::function<void(const QString&)> ShowCurrentPeriod;

private:
    void BitBtn1Click();
    void ShowOpened(int year, int month);
    TPostingContext& ctx;
};
