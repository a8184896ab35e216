#pragma once
// The compound discount ("折上折"): up to ten successive discounts entered as signed
// percentages (-10 pays 10 % less, +5 pays 5 % more), each applied to the price the one
// before left, turned into one rate. The caller passes the stored description in DRS, and
// after OK stores DRS and GetDR.

#include "foundation/forms/TBaseModalInputForm.h"

class TImpStringgrid;

class TFrmDRInput : public TBaseModalInputForm {
    Q_OBJECT
public:
    static constexpr int StepCount = 10;

    explicit TFrmDRInput(QWidget* AOwner = nullptr);

    TImpStringgrid* sgDR;

    // The description of the chain: for each non-zero step, in order, a blank, the step as
    // typed (trimmed) and "%". Setting it puts the text before each "%" into the next step;
    // an empty text changes nothing, text after the last "%" and steps beyond the tenth are
    // ignored.
    QString DRS() const;
    void SetDRS(const QString& AValue);
    // The resulting rate in percent: 100 × Π(1 + step/100), or 100 minus that when discounts
    // are entered as percent off (bdrat). No step is refused; below -100 the product turns
    // negative.
    double GetDR() const;
};
