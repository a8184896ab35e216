/*
 * Takes a date, a time and a no-count choice from the operator and starts the stock-take with
 * them; the posting context is held by reference and must outlive the dialog.
 */
#pragma once
// Stock-take generation dialog ("盘点表生成").

#include "foundation/forms/TBaseModalInputForm.h"
#include "posting/PostingContext.h"

class QCheckBox;
class QDateEdit;
class QTimeEdit;

class TFrmGenPDB : public TBaseModalInputForm {
    Q_OBJECT
public:
    TFrmGenPDB(TPostingContext& Context, QWidget* parent = nullptr);
    void FormShow() override;

    QDateEdit* dtpDate;
    QTimeEdit* dtpTime;
    QCheckBox* CheckBox1;  // "本月不盘点了"

private:
    void BitBtn1Click();
    TPostingContext& ctx;
};
