#pragma once
// The lines of a document kind joined to their headers, read through the key of the date
// basis chosen (each date key is named as its column). A basis that is a column of the lines
// leads with the lines, the headers following by their primary key; the others lead with the
// header, the lines following by their primary key's prefix. Left to itself the server reads
// every header for a range that is a large share of them (a month of half a year).

#include <QString>
#include <QStringList>

class TReportEngine;

// "from ALines force index (K) straight_join AHeader on AJoinOn" or the header first; without
// a basis (ADateKey empty) a plain inner join.
QString DatedJoin(const QString& ADateKey, const QString& ALines, const QString& AHeader, const QString& AJoinOn,
                  const QStringList& ALineDates = {});
// The same for the basis the report's date frame has chosen from ADateFields.
QString DatedJoin(TReportEngine& E, const QStringList& ADateFields, const QString& ALines, const QString& AHeader,
                  const QString& AJoinOn, const QStringList& ALineDates = {});
// "from ATable force index (K)" for a report over the headers alone.
QString DatedTable(TReportEngine& E, const QStringList& ADateFields, const QString& ATable);
