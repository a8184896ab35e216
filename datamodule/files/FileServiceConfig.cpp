/*
 * Reads addresses from the own-company record and answers the upload limit; both work while DM is
 * still null.
 */
#include "datamodule/files/FileServiceConfig.h"

#include "datamodule/DM.h"

QString OurCompanyAddress(const QString& FieldName) {
    if (!DM) return {};
    auto& company = DM->OurCompanyCDataSet;
    if (!company.Active() || company.IsEmpty()) return {};
    const auto* field = company.FindField(FieldName);
    return field ? field->AsString().trimmed() : QString();
}

namespace {
int ChosenUploadLimit = 0;  // main thread only
} // namespace

int UploadLimitMB() {
    // 0 stands for no choice, and the connection then decides on each call.
    if (ChosenUploadLimit > 0) return ChosenUploadLimit;
    return DM && DM->dmglobal.Connected() ? 100 : 10;
}

// A negative number counts as 0.
void SetUploadLimitMB(int AMegabytes) { ChosenUploadLimit = AMegabytes > 0 ? AMegabytes : 0; }
