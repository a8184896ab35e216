/*
 * Picks the reader for a connection string. The string is parsed into a target, and its kind leads
 * to a workbook, database or ODBC source, or to a folder source that is given a function for
 * opening its files.
 */
#include "platform/import/ImportSource.h"

#include "platform/import/ConnectionString.h"
#include "platform/import/DbfSource.h"
#include "platform/import/FolderSource.h"
#include "platform/import/MdbSource.h"
#include "platform/import/OdbcSource.h"
#include "platform/import/TextSource.h"
#include "platform/import/XlsSource.h"
#include "platform/import/XlsxSource.h"


namespace tarvik::importing {

std::unique_ptr<ImportSource> OpenImportSource(const QString& connectionString, const ImportOptions& options,
                                               ImportError& error)
{
    // Cleared first, so that a failure from an earlier call does not look like one of this call.
    error = {};
    const ConnectionTarget target = ParseConnectionString(connectionString);
    // A file named in the string itself wins over the one in the options.
    const QString chosen = target.chosenFile.isEmpty() ? options.chosenFile : target.chosenFile;
    switch (target.kind) {
    case SourceKind::TextFolder: {
        // Copied so that the lambda owns it: the folder source keeps the lambda and calls it after
        // this function has returned, when the options may be gone.
        const QByteArray legacy = options.legacyEncoding;
        return FolderSource::Open(target.path, {QStringLiteral("csv"), QStringLiteral("txt")}, chosen,
                                  [legacy](const QString& path, ImportError& e) { return OpenTextTable(path, legacy, e); },
                                  error);
    }
    case SourceKind::OpenXmlWorkbook:
        return OpenXlsxSource(target.path, error);
    case SourceKind::Workbook:
        return OpenXlsSource(target.path, options.legacyEncoding, error);
    case SourceKind::DbfFolder: {
        const QByteArray legacy = options.legacyEncoding;
        return FolderSource::Open(target.path, {QStringLiteral("dbf")}, chosen,
                                  [legacy](const QString& path, ImportError& e) { return OpenDbfTable(path, legacy, e); },
                                  error);
    }
    case SourceKind::Odbc:
        return OpenOdbcSource(target.odbc, error);
    case SourceKind::Access:
        return OpenMdbSource(target.path, options.legacyEncoding, error);
    }
    return nullptr;
}

} // namespace tarvik::importing
