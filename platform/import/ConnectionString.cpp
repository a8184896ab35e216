/*
 * Translates between file names and connection strings in both directions. ImportConnectionString
 * picks a provider string by the file's extension; ParseConnectionString reads such a string back
 * into a file or folder target and treats what it does not recognise as ODBC. All reading goes
 * through ConnectionValue, which splits the string with Pairs on each call. An ODBC string nested
 * inside an OLE DB one is read by applying ConnectionValue to the value it returned.
 */
#include "platform/import/ConnectionString.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QPair>

namespace tarvik::importing {

namespace {

// %1 takes the engine type of the file format. The callers fill it in before joining the tail to
// the path, so a "%1" in a file name is not replaced.
const QString kJetTail = QStringLiteral(
    "Jet OLEDB:System database=\"\";Jet OLEDB:Registry Path=\"\";Jet OLEDB:Database Password=\"\";%1"
    "Jet OLEDB:Database Locking Mode=0;Jet OLEDB:Global Partial Bulk Ops=2;Jet OLEDB:Global Bulk Transactions=1;"
    "Jet OLEDB:New Database Password=\"\";Jet OLEDB:Create System Database=False;Jet OLEDB:Encrypt Database=False;"
    "Jet OLEDB:Don't Copy Locale on Compact=False;Jet OLEDB:Compact Without Replica Repair=False;Jet OLEDB:SFP=False");

QString FolderWithSeparator(const QString& fileName)
{
    QString folder = QDir::toNativeSeparators(QFileInfo(fileName).absolutePath());
    // A root folder such as "C:\" already ends with the separator.
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder;
}

// The pairs of a "key=value;…" string in their order.
QList<QPair<QString, QString>> Pairs(const QString& text)
{
    // Each round reads one key and its value and leaves i after the semicolon that ends the pair,
    // or at the end of the text.
    QList<QPair<QString, QString>> pairs;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const qsizetype eq = text.indexOf(u'=', i);
        const qsizetype semi = text.indexOf(u';', i);
        // A piece without "=" before its semicolon is skipped: "a;b=1" gives only the pair b and
        // 1.
        if (eq < 0 || (semi >= 0 && semi < eq)) {
            if (semi < 0)
                break;
            i = semi + 1;
            continue;
        }
        const QString key = text.mid(i, eq - i).trimmed();
        i = eq + 1;
        while (i < n && text[i] == u' ')
            ++i;
        QString value;
        // Inside quotes a semicolon is text and a doubled quote stands for one, so "a;""b""" is
        // read as a;"b". A value whose quote is not closed runs to the end of the string.
        if (i < n && (text[i] == u'"' || text[i] == u'\'')) {
            const QChar quote = text[i++];
            while (i < n) {
                if (text[i] == quote) {
                    if (i + 1 < n && text[i + 1] == quote) {
                        value += quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text[i++];
            }
            // Whatever stands between the closing quote and the next semicolon is ignored.
            const qsizetype next = text.indexOf(u';', i);
            i = next < 0 ? n : next + 1;
        } else if (i < n && text[i] == u'{') {
            // ODBC braces hold ";" as text, "}}" for a brace.
            const qsizetype start = i;
            ++i;
            while (i < n) {
                if (text[i] == u'}') {
                    if (i + 1 < n && text[i + 1] == u'}') {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            // Unlike quotes, the braces stay in the value and doubled ones stay doubled, so it can
            // go into an ODBC string again unchanged. Callers that compare a driver name must
            // allow for the braces.
            value = text.mid(start, i - start);
            const qsizetype next = text.indexOf(u';', i);
            i = next < 0 ? n : next + 1;
        } else {
            const qsizetype next = text.indexOf(u';', i);
            const qsizetype end = next < 0 ? n : next;
            value = text.mid(i, end - i).trimmed();
            i = next < 0 ? n : next + 1;
        }
        pairs.append({key, value});
    }
    return pairs;
}

// Expects the suffix in lower case. When known comes back false the returned kind means nothing,
// and FileTarget chooses one itself.
SourceKind KindOfExtension(const QString& suffix, bool& known)
{
    known = true;
    if (suffix == QLatin1String("xls") || suffix == QLatin1String("et"))
        return SourceKind::Workbook;
    if (suffix == QLatin1String("xlsx"))
        return SourceKind::OpenXmlWorkbook;
    if (suffix == QLatin1String("csv") || suffix == QLatin1String("txt"))
        return SourceKind::TextFolder;
    if (suffix == QLatin1String("mdb"))
        return SourceKind::Access;
    if (suffix == QLatin1String("dbf"))
        return SourceKind::DbfFolder;
    known = false;
    return SourceKind::Odbc;
}

// A file or folder named by a recognised string; `folderKind` for a folder.
ConnectionTarget FileTarget(const QString& path, SourceKind folderKind)
{
    ConnectionTarget target;
    const QFileInfo info(path);
    // True only for a folder that exists; any other path is judged by its extension.
    if (info.isDir()) {
        target.kind = folderKind;
        target.path = path;
        return target;
    }
    bool known = false;
    target.kind = KindOfExtension(info.suffix().toLower(), known);
    // With an unknown extension the provider decides: a file from a FoxPro string is taken as dbf,
    // one from a Jet or ACE string as a workbook.
    if (!known)
        target.kind = folderKind == SourceKind::DbfFolder ? SourceKind::DbfFolder : SourceKind::Workbook;
    if (target.kind == SourceKind::TextFolder || target.kind == SourceKind::DbfFolder) {
        target.path = info.absolutePath();
        target.chosenFile = info.fileName();
    } else {
        target.path = path;
    }
    return target;
}

} // namespace

// Gives an empty string for an extension it does not know. For csv, txt and dbf only the folder
// goes into the string, so the chosen file's name cannot be recovered from it and the caller must
// keep it.
QString ImportConnectionString(const QString& fileName)
{
    const QString ext = QFileInfo(fileName).suffix().toLower();
    const QString file = QDir::toNativeSeparators(fileName);
    if (ext == QLatin1String("et") || ext == QLatin1String("xls"))
        return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Password=\"\";User ID=Admin;Data Source=") + file +
               QStringLiteral(";Mode=Share Deny Write;Extended Properties=\"HDR=YES;\";") +
               kJetTail.arg(QStringLiteral("Jet OLEDB:Engine Type=35;"));
    if (ext == QLatin1String("xlsx"))
        return QStringLiteral("Provider=Microsoft.ACE.OLEDB.12.0;Password=\"\";User ID=Admin;Data Source=") + file +
               QStringLiteral(";Mode=Share Deny Write;Extended Properties=\"HDR=YES;\";") +
               kJetTail.arg(QStringLiteral("Jet OLEDB:Engine Type=35;"));
    if (ext == QLatin1String("csv") || ext == QLatin1String("txt"))
        return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;User ID=Admin;Data Source=") +
               FolderWithSeparator(fileName) + QStringLiteral(";Mode=Share Deny None;Extended Properties=text;") +
               kJetTail.arg(QStringLiteral("Jet OLEDB:Engine Type=96;"));
    if (ext == QLatin1String("mdb"))
        return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Password=\"\";User ID=Admin;Data Source=") + file +
               QStringLiteral(";Mode=Share Deny None;Extended Properties=\"\";") +
               kJetTail.arg(QStringLiteral("Jet OLEDB:Engine Type=5;"));
    // The whole ODBC string is quoted as a single property, so its semicolons do not end the outer
    // pair; ParseConnectionString relies on this to read it back.
    if (ext == QLatin1String("dbf"))
        return QStringLiteral("Provider=MSDASQL.1;Extended Properties=\"Driver={Microsoft Visual FoxPro "
                              "Driver};UID=;PWD=;SourceDB=") +
               FolderWithSeparator(fileName) +
               QStringLiteral(";SourceType=DBF;Exclusive=No;BackgroundFetch=Yes;Collate=Machine;\"");
    return {};
}

// Keys are compared without regard to case and the first of several equal ones wins. A missing key
// and an empty value give the same empty result.
QString ConnectionValue(const QString& connectionString, const QString& key)
{
    for (const auto& [k, v] : Pairs(connectionString))
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

ConnectionTarget ParseConnectionString(const QString& connectionString)
{
    const QString provider = ConnectionValue(connectionString, QStringLiteral("Provider"));
    if (provider.startsWith(QLatin1String("Microsoft.Jet.OLEDB"), Qt::CaseInsensitive) ||
        provider.startsWith(QLatin1String("Microsoft.ACE.OLEDB"), Qt::CaseInsensitive)) {
        const QString source = ConnectionValue(connectionString, QStringLiteral("Data Source"));
        // Without a data source the string falls through to the end and is kept whole as ODBC.
        if (!source.isEmpty())
            return FileTarget(source, SourceKind::TextFolder);
    }
    if (provider.startsWith(QLatin1String("MSDASQL"), Qt::CaseInsensitive)) {
        // Pairs has removed the outer quotes, so the semicolons inside now separate pairs and the
        // driver and its folder can be looked up.
        const QString odbc = ConnectionValue(connectionString, QStringLiteral("Extended Properties"));
        const QString driver = ConnectionValue(odbc, QStringLiteral("Driver"));
        const QString sourceDb = ConnectionValue(odbc, QStringLiteral("SourceDB"));
        // Tested with contains because the driver name still has its braces.
        if (driver.contains(QLatin1String("Visual FoxPro"), Qt::CaseInsensitive) && !sourceDb.isEmpty())
            return FileTarget(sourceDb, SourceKind::DbfFolder);
        ConnectionTarget target;
        target.odbc = odbc;
        return target;
    }
    ConnectionTarget target;
    target.odbc = connectionString;
    return target;
}

// Prefers the data source name, then the driver, which keeps any braces it was written in, and
// last a fixed word, so the result is not empty.
QString OdbcDisplayName(const QString& connectionString)
{
    const QString dsn = ConnectionValue(connectionString, QStringLiteral("DSN"));
    if (!dsn.isEmpty())
        return dsn;
    const QString driver = ConnectionValue(connectionString, QStringLiteral("Driver"));
    if (!driver.isEmpty())
        return driver;
    return QStringLiteral("ODBC");
}

} // namespace tarvik::importing
