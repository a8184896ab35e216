#pragma once
// The receipt and issue ledger of many goods: the movements of every goods item in the range,
// grouped by goods, warehouse and position, every second group banded money green, with the
// goods, supplier and the person of each movement; a double-click opens the row's document.

#include "reports/TDefinedReport.h"

class QAction;

class TFrmShowShpmx_mult : public TDefinedReport<TBaseDataFLViewForm> {
    Q_OBJECT
public:
    explicit TFrmShowShpmx_mult(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);

    static const TReportDefinition& Definition();

    QAction* N2;

    // The search, then the banding pass over the fetched rows.
    void DoSearch() override;
    void DBGrid1DblClick();
    // The band of a shown row: true for the rows of the second, fourth, ... group.
    bool Banded(int ARow) const;
    void LanguageChanged(QObject* Sender) override;
};

// Opens the document of the ledger row in view mode (its kind by the row's VoucherName); an
// opening-stock row has no number and opens nothing.
void OpenLedgerDocument(TBaseDataViewForm& AForm);
