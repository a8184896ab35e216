#pragma once
// The mail export: the report as a PDF file attached to a message sent over SMTP. The
// server, sender, recipients and subject are asked in the export's dialog and remembered
// through the store the program installs (its stock.ini).

#include <QString>
#include <functional>

class QWidget;

namespace tarvik::report {

struct MailSettings {
    QString server;
    int port = 25;
    QString sender;
    QString recipients;  // separated by ";" or ","
    QString subject;
    int timeoutSeconds = 60;  // connecting and every wait for the server
};

// Sends a message with `file` attached as `attachmentName`; false with the server's reason
// (or the connection's failure) in `error`. Never reports a message as sent that the
// server did not accept.
bool SendMailWithAttachment(const MailSettings& settings, const QString& file, const QString& attachmentName,
                            QString& error);

void SetMailSettingsStore(std::function<MailSettings()> load, std::function<void(const MailSettings&)> save);
MailSettings LoadMailSettings();
void SaveMailSettings(const MailSettings& settings);

// The mail export's dialog; false when the operator cancels. Server and recipient are required.
bool AskMailSettings(MailSettings& settings, QWidget* parent);

} // namespace tarvik::report
