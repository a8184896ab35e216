/*
 * Builds the stock-in detail window by passing its definition to TDefinedReport.
 */
#include "reports/stockdocs/TFrmShowRkmx.h"

TFrmShowRkmx::TFrmShowRkmx(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TDefinedReport<TBaseDataFLViewForm>(Definition(), parent, AOpenQueryWhenShowForm) {}
