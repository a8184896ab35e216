#pragma once
// A member's search dialog: its lists and date grouping filled from its description, and the
// OK procedure every member follows (sum and group strings, caption suffix, column presets,
// a new view that searches at once).

#include "reports/summaries/SummaryMember.h"
#include "reports/summaries/TBaseFLSearchForm.h"

class QComboBox;

class TSummaryDialog : public TBaseFLSearchForm {
    Q_OBJECT
public:
    TSummaryDialog(const TSummaryMember& AMember, QWidget* parent);

    QComboBox* ComboBox1;  // the date grouping: 0 day, 1 month, 2 year

    // Always the defaults: nothing of the last run is restored.
    void FormCreate() override;
    bool BitBtn1Click() override;

private:
    const TSummaryMember& FMember;
    bool FFilled = false;
};
