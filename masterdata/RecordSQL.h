#pragma once
// The statements a master-data list writes for one row of its data set: an insert of the row,
// an update of the columns that changed since the Edit action took its snapshot (matched by
// the key as it was then, so a changed key is written too) and a delete by the key. Only the
// data set's fields that are columns of the table are written; computed display fields are not.

#include <QString>
#include <QStringList>
#include <QVariant>

class TDM;
class THashMap;
namespace tarvik::data {
class TDataSet;
class TField;
} // namespace tarvik::data

// The SQL literal of AValue written as a value of AField: NULL while the field is null (its
// present state decides, also when an older value is written) or the value is null; texts
// escaped between double quotes; whole numbers bare; decimals with eight digits after a point;
// dates "2024-03-01", with " 9:05:00" unless the time is midnight, between double quotes.
QString FieldToSQLValue(const tarvik::data::TField& AField, const QVariant& AValue);

// The columns of the table, read once per table and connection session (a new connection
// reads them again). Database errors propagate.
const QStringList& TableColumns(TDM& ADM, const QString& ATable);

// "insert into `t` (cols) values (vals)" with every non-null field that is a column; empty
// when the data set has no fields.
QString InsertRecordStatement(tarvik::data::TDataSet& ADataSet, const QString& ATable, const QStringList& AColumns);
// "update `t` set f=v,... where key=old[ and key2=old2]" over the fields that differ from
// AOldValues; empty when nothing changed or the data set has no fields.
QString UpdateRecordStatement(tarvik::data::TDataSet& ADataSet, const QString& ATable, const QString& AKeyField,
                              const QString& AKeyField2, const THashMap& AOldValues, const QStringList& AColumns);
// "delete from `t` where `key`="value"[ and `key2`="value2"]", values escaped as texts.
QString DeleteRecordStatement(const QString& ATable, const QString& AKeyField, const QString& AKeyValue,
                              const QString& AKeyField2, const QString& AKeyValue2);
