#pragma once
// The values a list window's template reads by name: the goods properties of the row's
// goods item (spare texts, prices masked by the operator's rights, photograph), then the
// grid's columns by field name or title; and the totals row's cells by column.

#include <QStringList>
#include <QVariant>

class TBaseDataForm;
class TListPrintRows;

class TListReportValues {
public:
    // AFields: the report-field lines "name=caption" (names are also found by caption).
    TListReportValues(TBaseDataForm& AForm, TListPrintRows& ARows, QStringList AFields);

    // A name no rule knows leaves Value unchanged.
    void GetValue(const QString& VarName, QVariant& Value);
    // The text of the totals cell under the column named (by field name or title).
    void TotalGetValue(const QString& VarName, QVariant& Value) const;
    // The numeric columns whose totals cell holds a figure.
    QStringList TotalFields() const;

private:
    bool Names(const QString& AVarName, const QString& AName) const;
    int ColumnOf(const QString& AVarName) const;  // -1 when no column is named so
    QString PhotoFile();

    TBaseDataForm& FForm;
    TListPrintRows& FRows;
    QStringList FFields;
};
