#pragma once
// The template menu of a form: the standard template, the form's alternatives (by file name
// without ".fr3"), a divider and the template manager. The item last chosen is remembered
// in report.ini [default] under the form's component name.

#include <QString>

#include <functional>

class QAction;
class QMenu;
class QWidget;
class TBaseDataForm;

// How a form prints, previews (1) or designs (2) with a template file (0 prints).
using TReportPrintRoutine = std::function<void(int AMode, const QString& AFile)>;

// (Re)builds AMenu for AForm. APrint, when given, is the form's print routine that the template
// manager opened from the menu's last item works with (a list window's is found without it).
void BuildReportMenu(QMenu& AMenu, QWidget& AForm, const TReportPrintRoutine& APrint = {});
void ReportMenuItemClick(QMenu& AMenu, QWidget& AForm, QAction& ASender, const TReportPrintRoutine& APrint = {});
// The template file the menu stands for: the standard one when the form has no
// alternatives, else the checked item's; empty when no item is checked.
QString ReportMenuTemplateFile(const QMenu& AMenu, const QWidget& AForm);
// The section of a form for its templates: its class name without the first letter.
QString ReportSectionOf(const QWidget& AForm);

// Opens the template manager of AForm (with the mode of a print that found no template, or
// -1), modally, then rebuilds AMenu.
// APrint, when given, prints, previews or designs with the template the manager passes.
void ShowReportSetup(QMenu& AMenu, QWidget& AForm, int AAction, const TReportPrintRoutine& APrint = {});

// The list windows' menu: PopupMenuReport of each list window.
void BuildListReportMenu(TBaseDataForm& AForm);
