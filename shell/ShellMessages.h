#pragma once
// The data module's messages and questions reach the operator as the system's message boxes
// (platform/ui); the data module passes caption texts, not keys.

#include "datamodule/DMUi.h"

class TShellDMUi : public TDMUi {
public:
    void ShowMessage(const QString& Caption, const QString& Text, TDMMsgIcon Icon) override;
    bool AskYesNo(const QString& Caption, const QString& Text, bool DefaultYes) override;
};
