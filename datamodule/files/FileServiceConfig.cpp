#include "datamodule/files/FileServiceConfig.h"

#include "datamodule/DM.h"

QString OurCompanyAddress(const QString& FieldName) {
    if (!DM) return {};
    auto& company = DM->OurCompanyCDataSet;
    if (!company.Active() || company.IsEmpty()) return {};
    const auto* field = company.FindField(FieldName);
    return field ? field->AsString().trimmed() : QString();
}
