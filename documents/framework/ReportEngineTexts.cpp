/*
 * Connects the report engine to the program's language and settings by giving it callbacks for
 * texts, the export code page and the mail dialog's entries. The callbacks consult the language
 * and the ini file when they run, not when they are installed, so a later change of either is
 * picked up by the next call.
 */
#include "documents/framework/ReportEngineTexts.h"

#include "foundation/common/IniRoutines.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/language/Language.h"
#include "platform/report/MailExport.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportTexts.h"

void InitReportEngineTexts() {
    tarvik::report::SetTextLookup([](const QString& key, const QString& fallback) {
        // A key without a text in the current language comes back empty, and the engine's own
        // wording is then used.
        const QString text = GetLangString(key);
        return text.isEmpty() ? fallback : text;
    });
    // XLS and DBF exports write their texts in the interface's code page.
    tarvik::report::SetExportCodePageLookup(
        [] { return GetLanguageName().startsWith(QLatin1String("CHINESE")) ? 936 : 1252; });
    // The mail export's dialog remembers its entries in stock.ini [Mail].
    const QString section = QStringLiteral("Mail");
    // The section name is captured by value because the callbacks outlive this function's locals.
    tarvik::report::SetMailSettingsStore(
        [section] {
            const QString ini = StockIniFileName();
            tarvik::report::MailSettings s;
            s.server = IniReadString(ini, section, QStringLiteral("Server"), QString());
            // A missing entry gives 25, the standard SMTP port.
            s.port = IniReadInteger(ini, section, QStringLiteral("Port"), 25);
            s.sender = IniReadString(ini, section, QStringLiteral("From"), QString());
            s.recipients = IniReadString(ini, section, QStringLiteral("To"), QString());
            s.subject = IniReadString(ini, section, QStringLiteral("Subject"), QString());
            return s;
        },
        [section](const tarvik::report::MailSettings& s) {
            // Each key must match the one read above, sender under From and recipients under To,
            // or an entry would be lost between sessions.
            const QString ini = StockIniFileName();
            IniWriteString(ini, section, QStringLiteral("Server"), s.server);
            IniWriteInteger(ini, section, QStringLiteral("Port"), s.port);
            IniWriteString(ini, section, QStringLiteral("From"), s.sender);
            IniWriteString(ini, section, QStringLiteral("To"), s.recipients);
            IniWriteString(ini, section, QStringLiteral("Subject"), s.subject);
        });
}
