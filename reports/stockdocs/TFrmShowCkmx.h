#pragma once
// The stock-out detail: every line of the stock-outs in the range with its document's header,
// the drawer's department, the customer and the goods' supplier; below the lines the batches
// the current line drew; reversal pairs coloured or hidden; a double-click opens the
// stock-out, one on a batch the receipt that brought it in.

#include "reports/TDefinedReport.h"

class QComboBox;
class QLabel;
class TBatchPane;

class TFrmShowCkmx : public TDefinedReport<TBaseDataFLViewForm> {
    Q_OBJECT
public:
    explicit TFrmShowCkmx(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
    ~TFrmShowCkmx() override;

    QWidget* PanelUsage;
    QLabel* lbUsage;
    // Empty, then the goods' two uses (goods step 1 and 2).
    QComboBox* cboStep;
    TBatchPane* Batches;

    void FormShow() override;
    void cboStepChange();

    static const TReportDefinition& Definition();
};
