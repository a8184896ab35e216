/*
 * Collects the settings table into a map and hands AssignDBSettings a lookup over it with the ini
 * file's name, the lookup answering -1 for a missing key.
 */
#include "datamodule/LoadDBSettings.h"

#include "datamodule/DM.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/LocalSettings.h"

void LoadDBSettings() {
    // Keys compare exactly; -1 in the table counts as no row.
    QHash<QString, int> values;
    auto rows = DM->DataFrom("select * from settings");
    // The first row of a repeated key wins; later ones are skipped.
    for (rows->First(); !rows->Eof(); rows->Next())
        if (!values.contains(rows->FieldByName("k").AsString()))
            values.insert(rows->FieldByName("k").AsString(), static_cast<int>(rows->FieldByName("v").AsInteger()));
    AssignDBSettings([&values](const QString& key) { return values.value(key, -1); }, StockIniFileName());
}
