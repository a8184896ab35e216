#pragma once
// Lays a template out on pages. Bands are printed in this order: report title (first page),
// page header and column header (every page), each master data band over its data set, the
// report summary, and the page footer at the foot of every page.
//
// The page footer of a page is evaluated when the page is finished: after the data set has
// moved to the first record that did not fit on the page (at the end of data on the last
// page), and only once. Bands have fixed heights, so no object is ever evaluated twice;
// page-footer values may therefore keep running state (subtotals since the last page).

#include "platform/report/PreparedReport.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

namespace tarvik::report {

class FunctionRegistry;
class ReportDataSet;

using ValueCallback = std::function<void(const QString& name, QVariant& value)>;

// False with a message on an expression error or a band bound to an unknown data set.
bool RunReport(const ReportTemplate& tpl, const std::vector<ReportDataSet*>& dataSets,
               const FunctionRegistry& functions, const ValueCallback& onGetValue, PreparedReport& result,
               QString& errorMessage);

} // namespace tarvik::report
