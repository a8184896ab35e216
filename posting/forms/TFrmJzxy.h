#pragma once
// Month-end carry-over dialog ("结转下月").

#include "foundation/forms/TBaseModalForm.h"
#include "posting/PostingContext.h"

class QCheckBox;
class QLabel;
class QProgressBar;

class TFrmJzxy : public TBaseModalForm {
    Q_OBJECT
public:
    TFrmJzxy(TPostingContext& Context, QWidget* parent = nullptr);
    void FormShow() override;

    QLabel* lbdqqj;
    QLabel* LbState;
    QProgressBar* ProgressBar1;
    QCheckBox* CheckBox1;  // "本月不盘点了": close the uncounted month on the way

private:
    void BitBtn1Click();
    TPostingContext& ctx;
};
