#include "reports/stockdocs/TFrmShowRkhz.h"

#include "masterdata/TFrameWarehouseFilter.h"
#include "reports/stockdocs/StockDocReports.h"

#include <QCheckBox>

TFrmShowRkhz::TFrmShowRkhz(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TDefinedReport<TBaseDataFLViewForm>(Definition(), parent, AOpenQueryWhenShowForm) {
    chkNoGroupWhse = AddNoGroupWhseBox(*this, PanelNoGroupWhse);
    connect(chkNoGroupWhse, &QCheckBox::clicked, this, [this] { chkNoGroupWhseClick(); });
}

void TFrmShowRkhz::chkNoGroupWhseClick() {
    Engine().FrameWarehouseFilter1->setVisible(!chkNoGroupWhse->isChecked());
    DoSearch();
}
