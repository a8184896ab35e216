#pragma once
// Printing a list window through its report template: the rows of the window's data set
// reach the template as "frxDBDataset1" (fields by name or, outside English, by column
// title) and "frxUserDataSet1" (the report-field list), followed by a totals record while
// the totals row is shown; "frxUserDataSet_CurrentRow" is the current row and
// "frxUserDataSet_Total" the totals row. Fields the operator may not see print as the mask.

#include <QStringList>
#include <functional>

class TBaseDataForm;
namespace tarvik::report {
class Report;
}

// Lines "name=caption" of every grid column, then the goods property lines after the
// "partnumber" column, then the document state and the date range, then the window's own
// (DefineReportFields).
QStringList ListReportFields(TBaseDataForm& AForm);

// The print routine of list windows: AMode 0 print, 1 preview, 2 design; an empty template
// file means the template chosen in the window's menu. Checks the print and design rights;
// a second request while one runs does nothing.
void PrintListReport(TBaseDataForm& AForm, int AMode, const QString& ATemplateFile);

// Runs AAction on a report fed with the window's rows and values (used by PrintListReport;
// tests export through it).
void RunListReport(TBaseDataForm& AForm, const QString& ATemplateFile,
                   const std::function<void(tarvik::report::Report&)>& AAction);

// Makes every list window build its template menu and print through PrintListReport (called
// once at start-up).
void InstallListReporting();
