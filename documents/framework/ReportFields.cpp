/*
 * Matches template variables against a data set's fields, by field name first and by caption
 * second. InitUserDataSetFields fills the alias lines once; ReportNameIs then reads the caption
 * from them at each call, while TReportNameMatch keeps the captions it has looked up.
 */
#include "documents/framework/ReportFields.h"

#include "foundation/forms/TBaseForm.h"
#include "foundation/language/Language.h"

QStringList UserDataSetFields(const QStringList& AAliases) {
    const bool english = GetLanguageName().compare(QLatin1String("ENGLISH"), Qt::CaseInsensitive) == 0;
    QStringList fields;
    for (const QString& line : AAliases) {
        // Section 1 runs to the end of the line: "Qty=A=B" gives the caption "A=B", then the name
        // "Qty".
        if (!english) fields << line.section(QLatin1Char('='), 1);
        fields << line.section(QLatin1Char('='), 0, 0);
    }
    return fields;
}

void InitUserDataSetFields(TBaseForm& AForm, QStringList& AAliases, QStringList& AFields) {
    if (!AAliases.isEmpty()) return;
    AForm.DefineReportFields(AAliases);
    AFields = UserDataSetFields(AAliases);
}

QString AliasCaption(const QStringList& AAliases, const QString& AName) {
    for (const QString& line : AAliases) {
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && QStringView(line).left(eq).compare(AName, Qt::CaseInsensitive) == 0) return line.mid(eq + 1);
    }
    return {};
}

bool ReportNameIs(const QStringList& AAliases, const QString& AVarName, const QString& AField) {
    if (AVarName.compare(AField, Qt::CaseInsensitive) == 0) return true;
    const QString caption = AliasCaption(AAliases, AField);
    // Without the empty test an empty variable name would match a field that has no caption.
    return !caption.isEmpty() && AVarName.compare(caption, Qt::CaseInsensitive) == 0;
}

bool TReportNameMatch::Is(const QStringList& AAliases, const QString& AVarName, QLatin1String AField) {
    if (AVarName.compare(AField, Qt::CaseInsensitive) == 0) return true;
    // A list that changed was detached from the copy kept here, so sharing tells it is the same.
    if (FAliases.constData() != AAliases.constData() || FAliases.size() != AAliases.size()) {
        // Holding the list keeps its data alive, so no other list can turn up at the same address.
        FAliases = AAliases;
        FCaptions.clear();
    }
    auto it = FCaptions.constFind(AField);
    if (it == FCaptions.constEnd()) it = FCaptions.insert(AField, AliasCaption(AAliases, QString(AField)));
    return !it->isEmpty() && AVarName.compare(*it, Qt::CaseInsensitive) == 0;
}
