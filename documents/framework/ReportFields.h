#pragma once
// The field lists of a report's user data sets: the alias lines "name=caption" a form defines,
// and the names the template designer offers (each caption, outside English, then the name),
// so that a template may name a field either way.

#include <QHash>
#include <QLatin1String>
#include <QString>
#include <QStringList>

class TBaseForm;

// The designer's field names of the alias lines: per line its caption (left out when the
// interface language is English) followed by its name.
QStringList UserDataSetFields(const QStringList& AAliases);
// Fills AAliases through the form's DefineReportFields and rebuilds AFields from them; does
// nothing while AAliases holds lines (the lists are built once and kept).
void InitUserDataSetFields(TBaseForm& AForm, QStringList& AAliases, QStringList& AFields);
// The caption of the first alias line of that name (names compare without regard to case);
// empty when there is none.
QString AliasCaption(const QStringList& AAliases, const QString& AName);
// A template's variable names the field: it equals the field name or the field's caption in
// the aliases, without regard to case.
bool ReportNameIs(const QStringList& AAliases, const QString& AVarName, const QString& AField);

// ReportNameIs for a data set asked for many values over one alias list: each field's caption
// is looked up once and kept until the list is replaced. The field names must be literals (the
// captions are kept by them).
class TReportNameMatch {
public:
    bool Is(const QStringList& AAliases, const QString& AVarName, QLatin1String AField);

private:
    QStringList FAliases;
    QHash<QLatin1String, QString> FCaptions;
};
