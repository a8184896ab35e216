#pragma once
// Where the report templates of the current interface language live:
//   report/<LANG>/<Section>.fr3        the standard template of a form
//   report/<LANG>/<Section>/<name>.fr3 its alternatives
//   report/<LANG>/report.ini           [default] <form> = the template last fixed or chosen

#include <QString>
#include <QStringList>

QString ReportLanguageDir();                       // with a trailing '/'
QString StdReportFileName(const QString& Section);
QString ReportFilesDir(const QString& Section);    // with a trailing '/'
QString ReportIniFileName();
// Creates the language folder (one level) and a report.ini holding "[default]" when missing.
void EnsureReportLanguageDir();
// The alternative templates of a form by their names (file names without ".fr3"), in the
// order the folder lists them.
QStringList CustomReportNames(const QString& Section);
// The form's default template as recorded in report.ini (empty when none).
QString DefaultReportName(const QString& AKey);
void SetDefaultReportName(const QString& AKey, const QString& AName);

// A name the operator typed may become a file name only as a plain base name: not empty, no
// folder separators and no "..", so it can never point outside the form's folder.
bool IsSafeTemplateName(const QString& AName);
