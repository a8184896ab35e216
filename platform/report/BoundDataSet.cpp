/*
 * Lets a report address the fields of a data source by caption as well as by name. Aliases holds
 * "field=caption" lines, which are read in one direction to find a field and in the other to list
 * captions.
 */
#include "platform/report/BoundDataSet.h"

namespace tarvik::report {

QString BoundDataSet::FieldOf(const QString& nameOrCaption) const
{
    // Real field names come first, so a caption equal to another field's name cannot hide that
    // field.
    for (const QString& field : m_source.FieldNames())
        if (field.compare(nameOrCaption, Qt::CaseInsensitive) == 0)
            return field;
    for (const QString& line : Aliases) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && line.mid(eq + 1).compare(nameOrCaption, Qt::CaseInsensitive) == 0)
            return line.left(eq);
    }
    // An unknown name is passed on unchanged, leaving the source to deal with it.
    return nameOrCaption;
}

QVariant BoundDataSet::Value(const QString& field) { return m_source.FieldValue(FieldOf(field)); }

QStringList BoundDataSet::FieldNames() const
{
    QStringList out;
    for (const QString& field : m_source.FieldNames()) {
        QString shown = field;
        for (const QString& line : Aliases)
            if (line.section(QLatin1Char('='), 0, 0).compare(field, Qt::CaseInsensitive) == 0) {
                // Takes everything after the first equals sign, so a caption may itself contain
                // one.
                shown = line.section(QLatin1Char('='), 1);
                break;
            }
        out << shown;
    }
    return out;
}

} // namespace tarvik::report
