#include "foundation/forms/LangColumnTitles.h"

#include "foundation/forms/LangControls.h"
#include "foundation/language/Language.h"

QStringList LangColumnTitles(const QString& AKey, int ACount) {
    QStringList titles = FromCommaText(GetLangString(AKey));
    // A list renamed for another number of columns would shift every title.
    if (titles.size() != ACount) titles = FromCommaText(GetLangFileString(AKey));
    while (titles.size() < ACount) titles << QString();
    return titles.mid(0, ACount);
}
