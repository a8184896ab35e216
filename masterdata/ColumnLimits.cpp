/*
 * Reads the widths and decimal places of a table's columns once, at construction, and answers
 * later questions from the two maps without going back to the database.
 */
#include "masterdata/ColumnLimits.h"

#include "datamodule/ColumnSchema.h"
#include "datamodule/DM.h"
#include "foundation/common/LangFormat.h"
#include "foundation/common/WriteLog.h"
#include "foundation/language/Language.h"

#include <QLineEdit>

TColumnLimits::TColumnLimits(const QString& ATable) {
    if (!DM) return;
    try {
        TColumnSchema schema = ReadColumnSchema(DM->dmglobal, ATable);
        FWidths = std::move(schema.Widths);
        FScales = std::move(schema.Scales);
    } catch (const std::exception& e) {
        WriteLog(QString("The widths of %1 could not be read: %2").arg(ATable, DM->ShowDbError(e)));
    }
}

// The lookup lowers the name, so both maps need lower-case keys. The 0 for a missing column makes
// Limit and TooLong skip it.
int TColumnLimits::Width(const QString& AField) const { return FWidths.value(AField.toLower(), 0); }

int TColumnLimits::Scale(const QString& AField) const { return FScales.value(AField.toLower(), -1); }

void TColumnLimits::Limit(QLineEdit* AEdit, const QString& AField) const {
    if (const int width = Width(AField); AEdit && width > 0) AEdit->setMaxLength(width);
}

QString TColumnLimits::TooLong(const QString& AText, const QString& AField) const {
    const int width = Width(AField);
    // A text exactly as long as its column passes: with width 20, 20 characters give an empty
    // result, 21 the message.
    if (width <= 0 || AText.size() <= width) return QString();
    return FormatLangText(GetLangString(QStringLiteral("TextTooLong")), {width});
}
