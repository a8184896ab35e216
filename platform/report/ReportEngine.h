#pragma once
// Lays a template out on pages. Bands print in this order: report title (first page), page
// header and column header (every page), each master data band over its data set with its
// group headers and footers, detail bands and child bands, the report summary, and the page
// footer at the foot of every page.
//
// Every object is evaluated exactly once. A band of fixed height is checked against the
// free height before its objects are evaluated; a growing or shrinking band is evaluated
// and measured first and then placed, moved to the next page or split between the lines of
// its texts. The page footer of a page is evaluated when the page is finished, with the data
// set on the first record not yet printed (at the end of data on the last page), so its
// values may keep running state (subtotals since the last page). A group footer is
// evaluated with the data set on its group's last record: the engine looks one record ahead
// for the change of a group condition and steps back with Prior. Aggregates (SUM, COUNT,
// AVG, MIN, MAX) accumulate as their data band prints each record. TotalPages is filled
// into the prepared pages once the last page is laid out.

#include "platform/report/FunctionRegistry.h"
#include "platform/report/PreparedReport.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

namespace tarvik::report {

class ReportDataSet;

using ValueCallback = std::function<void(const QString& name, QVariant& value)>;

// False with a message on an expression error, a band bound to an unknown data set or bands
// that stand where their type does not belong.
bool RunReport(const ReportTemplate& tpl, const std::vector<ReportDataSet*>& dataSets,
               const FunctionRegistry& functions, const ValueCallback& onGetValue, PreparedReport& result,
               QString& errorMessage);

// The aggregate functions of report texts with their declarations (category "ctAggregate"),
// for the designer's function list. They are not in the function registry: the engine
// evaluates them itself, and MIN and MAX with a value that is not a band stay the ordinary
// Min and Max.
const std::vector<ReportFunction>& AggregateFunctions();

} // namespace tarvik::report
