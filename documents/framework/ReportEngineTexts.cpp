#include "documents/framework/ReportEngineTexts.h"

#include "foundation/language/Language.h"
#include "platform/report/ReportTexts.h"

void InitReportEngineTexts() {
    tarvik::report::SetTextLookup([](const QString& key, const QString& fallback) {
        const QString text = GetLangString(key);
        return text.isEmpty() ? fallback : text;
    });
}
