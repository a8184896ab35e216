/*
 * Presents the files of a folder that have given suffixes as the tables of one import source. Open
 * lists and sorts them once and notes the chosen file; OpenTable later turns a table name back
 * into a path and leaves the reading to the opener it was given. Files added after Open are
 * therefore not seen.
 */
#include "platform/import/FolderSource.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace tarvik::importing {

QString ImportSource::PreselectedTable() const
{
    const QStringList tables = TableNames();
    return tables.isEmpty() ? QString() : tables.first();
}

std::unique_ptr<FolderSource> FolderSource::Open(const QString& folder, const QStringList& suffixes,
                                                 const QString& chosenFile, TableOpener opener, ImportError& error)
{
    const QDir dir(folder);
    // Only an unreadable folder is an error. One without matching files gives a source with no
    // tables.
    if (!dir.exists() || !dir.isReadable()) {
        error = {QStringLiteral("ImpCannotOpen"), QDir::toNativeSeparators(folder), QStringLiteral("-")};
        return nullptr;
    }
    auto source = std::unique_ptr<FolderSource>(new FolderSource);
    source->m_folder = dir.absolutePath();
    source->m_opener = std::move(opener);
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Readable, QDir::NoSort);
    // Only the file's suffix is lower-cased, so the caller must pass its suffixes in lower case.
    for (const QFileInfo& entry : entries)
        if (suffixes.contains(entry.suffix().toLower()))
            source->m_tables.append(entry.fileName());
    // Name order as the operator sees it in a file dialog, ties broken by the exact name.
    std::sort(source->m_tables.begin(), source->m_tables.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    // The chosen file may come with its folder (as an open dialog gives it): its name decides.
    const QString chosenName = QFileInfo(chosenFile).fileName();
    // A chosen name that is not among the tables leaves m_chosen empty, and PreselectedTable then
    // falls back to the first table.
    for (const QString& name : std::as_const(source->m_tables))
        if (name == chosenName)
            source->m_chosen = name;
    return source;
}

QString FolderSource::PreselectedTable() const
{
    return m_chosen.isEmpty() ? ImportSource::PreselectedTable() : m_chosen;
}

// An exact match is tried before one without regard to case, so "a.csv" and "A.csv" in the same
// folder can each be opened. Only names from the list are accepted.
std::unique_ptr<ImportTable> FolderSource::OpenTable(const QString& name, ImportError& error)
{
    QString found;
    for (const QString& table : std::as_const(m_tables))
        if (table == name)
            found = table;
    if (found.isEmpty())
        for (const QString& table : std::as_const(m_tables))
            if (table.compare(name, Qt::CaseInsensitive) == 0)
                found = table;
    if (found.isEmpty()) {
        error = {QStringLiteral("ImpNoTable"), QDir::toNativeSeparators(m_folder), name};
        return nullptr;
    }
    return m_opener(m_folder + u'/' + found, error);
}

} // namespace tarvik::importing
