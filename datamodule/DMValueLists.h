#pragma once
// Value lists of small code tables for combo boxes. Table, field, condition and order texts
// come from the program, never from the operator, and are put into the statement unchanged.
// Database errors propagate.

#include "datamodule/DM.h"

#include <QString>
#include <QStringList>

// The values of one column. With bUseCache the list is kept in the data module's Cache under the
// digest of the four texts and later calls take it from there without a query.
void GetFieldValueList(TDM& dm, QStringList& tsValue, const QString& ATableName, const QString& AFieldName,
                       const QString& AWhere, const QString& AOrder, bool bUseCache);
// "code - description" of every row, ordered by code.
void GetFieldCodeValueList(TDM& dm, QStringList& tsValue, const QString& ATableName, const QString& AFieldName_Code,
                           const QString& AFieldName_Desc, const QString& AWhere);
// "code=code - description" of every row, ordered by code (the items of a key combo box).
void GetFieldCodeCodeValueList(TDM& dm, QStringList& tsValue, const QString& ATableName,
                               const QString& AFieldName_Code, const QString& AFieldName_Desc, const QString& AWhere);
