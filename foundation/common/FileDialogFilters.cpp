/*
 * Turns a "description|pattern|description|pattern" text into Qt name filters.
 */
#include "foundation/common/FileDialogFilters.h"

QStringList FileDialogFilters(const QString& AFilter) {
    const QStringList parts = AFilter.split(QLatin1Char('|'));
    QStringList filters;
    // A last description without a pattern is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        const qsizetype bracket = description.lastIndexOf(QLatin1Char('('));
        // The bracketed pattern is cut off because it is appended again below: "Text (*.txt)"
        // becomes "Text". A description that starts with its only bracket stays whole.
        if (bracket > 0) description = description.left(bracket).trimmed();
        // "*.*" would hide files without an extension.
        const QString pattern = parts[i + 1] == QLatin1String("*.*") ? QStringLiteral("*") : parts[i + 1];
        filters << QStringLiteral("%1 (%2)").arg(description, pattern);
    }
    return filters;
}
