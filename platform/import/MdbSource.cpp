/*
 * Reads the user tables of an Access database through libmdb and gives their cells in the import's
 * canonical texts. OpenMdbSource checks the file, lists the tables and closes it again; MdbSource
 * keeps just the path, the encoding and the names. OpenTable then gives each MdbTable a database
 * handle of its own, so tables share no read position and may outlive the source. Open binds one
 * buffer per column, counts the rows and rewinds; Next refills those buffers row by row, so Open
 * must have succeeded first.
 */
#include "platform/import/MdbSource.h"

#include "platform/import/CellText.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <mdbtools.h>

#include <cstring>
#include <vector>

namespace tarvik::importing {

namespace {

// OpenDatabase tells libmdb this size and MdbTable::Open allocates its buffers by it; the two must
// agree, or a fetch could write past a buffer.
constexpr size_t kBindSize = 256 * 1024;  // bytes of one bound value: a memo longer than this is cut

ImportError Damaged(const QString& display, const QString& detail)
{
    return {QStringLiteral("ImpDamagedFile"), display, detail};
}

// What libmdb relies on without checking: the signature, a known version, whole pages, the
// catalogue's table definition on page 2.
bool CheckFile(const QString& path, const QString& display, ImportError& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = {QStringLiteral("ImpCannotOpen"), display, file.errorString()};
        return false;
    }
    // 32 bytes cover the fields tested below: a zero at offset 0, the 15-character signature at 4
    // to 18 and the version at 0x14 to 0x17.
    const QByteArray head = file.read(0x20);
    if (head.size() < 0x20 || head[0] != '\0' ||
        (std::memcmp(head.constData() + 4, "Standard Jet DB", 15) != 0 &&
         std::memcmp(head.constData() + 4, "Standard ACE DB", 15) != 0)) {
        error = Damaged(display, QStringLiteral("Jet"));
        return false;
    }
    // Taken as unsigned, because where char is signed a byte such as 0xFF would count as -1 and
    // pass the test for versions above 6.
    const auto version = static_cast<unsigned char>(head[0x14]);
    if (version > 6 || head[0x15] || head[0x16] || head[0x17]) {
        error = Damaged(display, QStringLiteral("Jet %1").arg(version));
        return false;
    }
    const qint64 pageSize = version == 0 ? 2048 : 4096;
    const qint64 size = file.size();
    // Pages count from 0, so page 2 needs three whole pages: at least 6144 bytes with 2048-byte
    // pages, 12288 with 4096-byte ones. A size of 12289 is no whole number of pages and fails, as
    // does anything above 4 GB.
    if (size < 3 * pageSize || size % pageSize != 0 || size > (qint64(1) << 32)) {
        error = Damaged(display, QStringLiteral("%1 bytes").arg(size));
        return false;
    }
    file.seek(2 * pageSize);
    const QByteArray catalogue = file.read(pageSize);
    if (catalogue.size() != pageSize || catalogue[0] != '\x02') {
        error = Damaged(display, QStringLiteral("MSysObjects"));
        return false;
    }
    return true;
}

// Owns the handle: whichever way OpenDatabase or its callers return, the destructor closes the
// file.
struct Database {
    MdbHandle* mdb = nullptr;
    ~Database()
    {
        if (mdb)
            mdb_close(mdb);
    }
};

bool OpenDatabase(const QString& path, const QString& display, const QByteArray& legacyEncoding, Database& db,
                  ImportError& error)
{
    if (!CheckFile(path, display, error))
        return false;
    // Jet 3 keeps text in a code page the file does not name: the interface's legacy one.
    qputenv("MDB_JET3_CHARSET", legacyEncoding);
    // libmdb takes the Jet 3 character set from the environment as it opens the file, so the
    // variable has to be set before this call. It belongs to the whole process, and each open sets
    // it anew.
    db.mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!db.mdb) {
        error = Damaged(display, QStringLiteral("libmdb"));
        return false;
    }
    mdb_set_bind_size(db.mdb, kBindSize);
    // MdbTable::Next parses exactly this pattern, so a change here needs the same change there.
    mdb_set_date_fmt(db.mdb, "%Y-%m-%d %H:%M:%S");
    mdb_set_shortdate_fmt(db.mdb, "%Y-%m-%d");
    mdb_set_boolean_fmt_numbers(db.mdb);
    if (!mdb_read_catalog(db.mdb, MDB_TABLE)) {
        error = Damaged(display, QStringLiteral("MSysObjects"));
        return false;
    }
    // libmdb passes over rows it cannot find: a catalogue that lost rows would lose tables
    // without a word. Every object of the catalogue must have been read.
    char catalogue[] = "MSysObjects";
    MdbTableDef* objects = mdb_read_table_by_name(db.mdb, catalogue, MDB_TABLE);
    bool complete = objects && mdb_read_columns(objects);
    if (complete) {
        mdb_rewind_table(objects);
        unsigned int rows = 0;
        while (mdb_fetch_row(objects))
            ++rows;
        // If the definition counts 12 rows and 11 were fetched, the whole database is refused
        // rather than listed with a table too few.
        complete = rows == objects->num_rows;
    }
    if (objects)
        mdb_free_tabledef(objects);
    if (!complete) {
        error = Damaged(display, QStringLiteral("MSysObjects"));
        return false;
    }
    return true;
}

// The name is tested as well as the flag, ignoring case, so a table called "msysObjects" stays out
// even where it is not flagged.
bool IsUserTable(const MdbCatalogEntry* entry)
{
    return entry->object_type == MDB_TABLE && !mdb_is_system_table(const_cast<MdbCatalogEntry*>(entry)) &&
           qstrnicmp(entry->object_name, "MSys", 4) != 0;
}

class MdbTable : public ImportTable {
public:
    // This body runs before the members are destroyed, so the table definition is freed while m_db
    // still holds the database open.
    ~MdbTable() override
    {
        if (m_table)
            mdb_free_tabledef(m_table);
    }

    bool Open(const QString& path, const QString& display, const QByteArray& legacyEncoding, const QString& name,
              ImportError& error)
    {
        m_display = display;
        if (!OpenDatabase(path, display, legacyEncoding, m_db, error))
            return false;
        const QByteArray wanted = name.toUtf8();
        bool found = false;
        for (unsigned int i = 0; i < m_db.mdb->num_catalog && !found; ++i) {
            auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(m_db.mdb->catalog, i));
            if (IsUserTable(entry) && wanted == entry->object_name) {
                found = true;
                m_table = mdb_read_table(entry);
            }
        }
        // A name that was found but left m_table null has a definition that cannot be read, which
        // is damage; a name not found is ImpNoTable.
        if (!m_table) {
            error = found ? Damaged(display, name) : ImportError{QStringLiteral("ImpNoTable"), display, name};
            return false;
        }
        if (!mdb_read_columns(m_table)) {
            error = Damaged(display, name);
            return false;
        }
        QStringList names;
        // Sized once, before binding: libmdb keeps the addresses of these buffers and lengths, so
        // neither vector may be resized while the table is read. Each column costs 262145 bytes,
        // about 10 MB for 40 columns.
        m_values.assign(m_table->num_cols, std::vector<char>(kBindSize + 1, '\0'));
        m_lengths.assign(m_table->num_cols, 0);
        for (unsigned int c = 0; c < m_table->num_cols; ++c) {
            auto* column = static_cast<MdbColumn*>(g_ptr_array_index(m_table->columns, c));
            const QString columnName = QString::fromUtf8(column->name);
            // A definition read past its end gives names that no column has.
            if (columnName.isEmpty() ||
                std::any_of(columnName.begin(), columnName.end(), [](QChar ch) { return ch.unicode() < 0x20 || ch.isNonCharacter() || ch == QChar::ReplacementCharacter; })) {
                error = Damaged(display, name);
                return false;
            }
            names.append(columnName);
            m_types.push_back(column->col_type);
            // libmdb numbers bound columns from 1, the vectors from 0.
            mdb_bind_column(m_table, static_cast<int>(c + 1), m_values[c].data(), &m_lengths[c]);
        }
        m_fields = MakeFieldNames(names);
        // First pass: every row fetched; the count as the rows came, not as the header claims.
        mdb_rewind_table(m_table);
        qint64 count = 0;
        while (mdb_fetch_row(m_table))
            ++count;
        // libmdb ends a table quietly at a page or row it cannot read: the rows found must be
        // the rows the table's definition counts, or the table is damaged.
        if (count != m_table->num_rows || names.size() != static_cast<qsizetype>(m_table->num_cols)) {
            error = Damaged(display, name);
            return false;
        }
        m_count = count;
        // Back to the first row, so that Next hands out the rows just counted.
        mdb_rewind_table(m_table);
        return true;
    }

    bool Next(SourceRow& row, ImportError& error) override
    {
        // The count from Open decides where the table ends. A fetch that fails before that is
        // damage, reported with the number of the missing record, counted from 1.
        if (m_delivered >= m_count)
            return false;
        if (!mdb_fetch_row(m_table)) {
            error = Damaged(m_display, QString::number(m_delivered + 1));
            return false;
        }
        ++m_delivered;
        // Each cell starts null; binary and OLE columns, and columns with no length, are skipped
        // below and stay so.
        row = SourceRow(static_cast<qsizetype>(m_types.size()));
        for (size_t c = 0; c < m_types.size(); ++c) {
            const int type = m_types[c];
            if (type == MDB_OLE || type == MDB_BINARY || m_lengths[c] <= 0)
                continue;
            QString text = QString::fromUtf8(m_values[c].data(), std::min<int>(m_lengths[c], kBindSize));
            switch (type) {
            case MDB_BYTE:
            case MDB_INT:
            case MDB_LONGINT:
            case MDB_MONEY:
            case MDB_FLOAT:
            case MDB_DOUBLE:
            case MDB_NUMERIC: {
                // Numbers in the C library's locale: a decimal comma is read as a point.
                bool ok = false;
                // "12,50" is read as 12.5 and goes on to NumberText; a text that is no number
                // stays as it came.
                const double value = QString(text).replace(u',', u'.').toDouble(&ok);
                if (ok)
                    text = NumberText(value);
                break;
            }
            case MDB_DATETIME: {
                // A date without a time does not match this pattern and stays as the short date
                // format wrote it.
                const QDateTime at = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                if (at.isValid())
                    text = DateTimeText(at);
                break;
            }
            case MDB_BOOL: text = text == QLatin1String("0") ? QStringLiteral("0") : QStringLiteral("1"); break;
            default: break;
            }
            if (!text.isEmpty())
                row[static_cast<qsizetype>(c)] = text;
        }
        return true;
    }

private:
    Database m_db;
    MdbTableDef* m_table = nullptr;
    QString m_display;
    std::vector<std::vector<char>> m_values;
    std::vector<int> m_lengths;
    std::vector<int> m_types;
    // Records handed out by Next; the counting pass in Open does not touch it.
    qint64 m_delivered = 0;
};

class MdbSource : public ImportSource {
public:
    MdbSource(QString path, QString display, QByteArray legacy, QStringList tables)
        : m_path(std::move(path)), m_display(std::move(display)), m_legacy(std::move(legacy)), m_tables(std::move(tables)) {}
    QStringList TableNames() const override { return m_tables; }
    std::unique_ptr<ImportTable> OpenTable(const QString& name, ImportError& error) override
    {
        if (!m_tables.contains(name)) {
            error = {QStringLiteral("ImpNoTable"), m_display, name};
            return nullptr;
        }
        auto table = std::make_unique<MdbTable>();
        // Opens and checks the file afresh, so a file changed since the listing is judged as it is
        // now.
        if (!table->Open(m_path, m_display, m_legacy, name, error))
            return nullptr;
        return table;
    }

private:
    QString m_path, m_display;
    QByteArray m_legacy;
    QStringList m_tables;
};

} // namespace

std::unique_ptr<ImportSource> OpenMdbSource(const QString& path, const QByteArray& legacyEncoding, ImportError& error)
{
    const QString display = QDir::toNativeSeparators(path);
    // Needed for the listing alone and closed on return, whatever the outcome.
    Database db;
    if (!OpenDatabase(path, display, legacyEncoding, db, error))
        return nullptr;
    QStringList tables;
    for (unsigned int i = 0; i < db.mdb->num_catalog; ++i) {
        const auto* entry = static_cast<const MdbCatalogEntry*>(g_ptr_array_index(db.mdb->catalog, i));
        if (IsUserTable(entry))
            tables.append(QString::fromUtf8(entry->object_name));
    }
    return std::make_unique<MdbSource>(path, display, legacyEncoding, tables);
}

} // namespace tarvik::importing
