/*
 * Adds a tick box to a defined report that merges a goods item's places: each click shows or hides
 * the warehouse filter and searches again, and NoGroupWhse lets the engine's summary ask the box.
 */
#include "reports/TPlaceSummaryReport.h"

#include "masterdata/TFrameWarehouseFilter.h"
#include "reports/ReportParts.h"

#include <QCheckBox>

TPlaceSummaryReport::TPlaceSummaryReport(const TReportDefinition& ADefinition, QWidget* parent,
                                         bool AOpenQueryWhenShowForm)
    : TDefinedReport<TBaseDataFLViewForm>(ADefinition, parent, AOpenQueryWhenShowForm) {
    chkNoGroupWhse = AddNoGroupWhseBox(*this, PanelNoGroupWhse);
    connect(chkNoGroupWhse, &QCheckBox::clicked, this, [this] { chkNoGroupWhseClick(); });
}

void TPlaceSummaryReport::chkNoGroupWhseClick() {
    Engine().FrameWarehouseFilter1->setVisible(!chkNoGroupWhse->isChecked());
    DoSearch();
}

bool TPlaceSummaryReport::NoGroupWhse(TReportEngine& AEngine) {
    // An engine whose form is of another class gives a null cast and the answer false.
    const auto* form = dynamic_cast<TPlaceSummaryReport*>(&AEngine.Form());
    return form && form->chkNoGroupWhse->isChecked();
}
