#pragma once
// How the shell speaks to the operator: message boxes with the system's captions (language
// keys such as "MTInformation"), yes/no questions, and the balloon tip that validation puts
// on the offending edit. The data module's own messages come through the same boxes.

#include "datamodule/DMUi.h"

#include <QString>

class QWidget;

// A message box with one OK button; the caption is a language key.
void ShowMsg(const QString& CaptionKey, const QString& Text, TDMMsgIcon Icon);
// A yes/no question with the question icon; true for yes.
bool AskYesNo(const QString& CaptionKey, const QString& Text, bool DefaultYes);
// A balloon tip on an edit; the edit keeps the text in its property "balloonText" until the
// next balloon, so the operator (and a test) can tell which check refused.
void BalloonOnEdit(QWidget* AEdit, const QString& TitleKey, const QString& Text, TDMMsgIcon Icon);

// The data module's messages as message boxes.
class TShellDMUi : public TDMUi {
public:
    void ShowMessage(const QString& Caption, const QString& Text, TDMMsgIcon Icon) override;
    bool AskYesNo(const QString& Caption, const QString& Text, bool DefaultYes) override;
};
