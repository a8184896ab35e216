/*
 * Derives the warehouse field's name from the position field's name, tries three fixed names when
 * the record lacks it, and reads the first field found.
 */
#include "datamodule/PositionWarehouse.h"

#include "platform/data/Field.h"

QString PositionWarehouseCode(const tarvik::data::TDataSet& ADataSet, const QString& APositionField) {
    const QString upper = APositionField.toUpper();
    QString own = upper.contains(QLatin1String("SOURCEPOSITION"))   ? QStringLiteral("SourceWarehouse")
                  : upper.contains(QLatin1String("TARGETPOSITION")) ? QStringLiteral("TargetWarehouse")
                                                                    : APositionField;
    // "PositionCode" becomes "WarehouseCode"; the two transfer names chosen above do not contain
    // it and pass unchanged.
    own.replace(QLatin1String("PositionCode"), QLatin1String("WarehouseCode"), Qt::CaseInsensitive);
    const tarvik::data::TField* field = ADataSet.FindField(own);
    for (const char* w : {"WarehouseCode", "SourceWarehouse", "TargetWarehouse"}) {
        if (field) break;
        field = ADataSet.FindField(QLatin1String(w));
    }
    // The fallbacks serve a missing field only: a field that exists but is null answers empty.
    return field && !field->IsNull() ? field->AsString() : QString();
}
