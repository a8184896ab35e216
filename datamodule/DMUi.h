#pragma once
// The few places where the data module itself must speak to the operator (a database that
// is not one of this system, a failed statement of the message-box form, the posting-date
// reminder) go through this interface. The window layer installs an implementation that
// shows message boxes; tests answer it. Without one, messages are written to the daily log
// and questions take their default answer.

#include <QString>

enum class TDMMsgIcon { Information, Warning, Error };

class TDMUi {
public:
    virtual ~TDMUi() = default;
    // A message box with one OK button.
    virtual void ShowMessage(const QString& Caption, const QString& Text, TDMMsgIcon Icon) = 0;
    // A yes/no question; true for yes. `DefaultYes` false makes "no" the default button.
    virtual bool AskYesNo(const QString& Caption, const QString& Text, bool DefaultYes) = 0;
};
