#pragma once
// A folder whose files of one kind are the tables (text files, dBase tables): the files in
// name order, the one the operator chose preselected.

#include "platform/import/ImportSource.h"

#include <functional>

namespace tarvik::importing {

class FolderSource : public ImportSource {
public:
    using TableOpener = std::function<std::unique_ptr<ImportTable>(const QString& path, ImportError& error)>;

    // Fails (nullptr, `error` filled) when the folder cannot be read.
    static std::unique_ptr<FolderSource> Open(const QString& folder, const QStringList& suffixes,
                                              const QString& chosenFile, TableOpener opener, ImportError& error);

    QStringList TableNames() const override { return m_tables; }
    QString PreselectedTable() const override;
    std::unique_ptr<ImportTable> OpenTable(const QString& name, ImportError& error) override;

private:
    QString m_folder;
    QStringList m_tables;
    QString m_chosen;
    TableOpener m_opener;
};

} // namespace tarvik::importing
