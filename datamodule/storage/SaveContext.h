#pragma once
// What the checks of one save see: the data module, the lookups, the operator's writeable
// warehouses (fetched once per save) and the partner of each referred order.

#include "datamodule/storage/StorageLookups.h"

#include <QHash>
#include <QString>

class TDM;

struct TSaveContext {
    TDM& dm;
    TStorageLookups& lookups;
    QString WriteableWarehouses;       // quoted, escaped codes joined by commas (a set: IsCodeInSQLList)
    QString HeaderDept;                // the department tested by the header (stock-out lines use it)
    QHash<QString, QString> OrderPartner;  // referred order number -> its supplier or customer

    bool IsWarehouseWriteable(const QString& code) const;
};
