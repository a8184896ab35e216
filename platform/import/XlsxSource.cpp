#include "platform/import/XlsxSource.h"

#include "platform/import/CellText.h"
#include "platform/import/ZipArchive.h"

#include <QHash>
#include <QXmlStreamReader>

#include <vector>

namespace tarvik::importing {

namespace {

constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;
constexpr qint64 kMaxToken = 16 * 1024 * 1024;

// An entry's XML pulled token by token, its bytes read from the zip as the parser needs them.
class XmlPull {
public:
    explicit XmlPull(ZipArchive& zip) : m_zip(zip) {}
    ~XmlPull() { m_zip.CloseEntry(); }

    bool Open(const QString& entry, ImportError& error)
    {
        m_entry = entry;
        return m_zip.OpenEntry(entry, error);
    }
    // The next token; Invalid with `error` filled when the entry is damaged.
    QXmlStreamReader::TokenType Next(ImportError& error)
    {
        for (;;) {
            const QXmlStreamReader::TokenType t = xml.readNext();
            if (t != QXmlStreamReader::Invalid) {
                m_fed = 0;
                return t;
            }
            if (xml.error() == QXmlStreamReader::PrematureEndOfDocumentError && !m_end) {
                // The parser holds a token whole: no cell, tag or text may grow beyond a limit.
                if (m_fed > kMaxToken) {
                    error = {QStringLiteral("ImpTooLarge"), m_zip.Display(), m_entry};
                    return QXmlStreamReader::Invalid;
                }
                QByteArray piece;
                if (!m_zip.ReadEntry(piece, error))
                    return QXmlStreamReader::Invalid;
                if (piece.isEmpty())
                    m_end = true;
                else
                    xml.addData(piece);
                m_fed += piece.size();
                continue;
            }
            error = m_zip.Damaged(m_entry + QStringLiteral(": ") + xml.errorString());
            return QXmlStreamReader::Invalid;
        }
    }
    enum class Step { Start, End, Failed };
    // The next element that starts anywhere in the entry, or the entry's end.
    Step NextElement(ImportError& error)
    {
        for (;;) {
            const QXmlStreamReader::TokenType t = Next(error);
            if (t == QXmlStreamReader::Invalid)
                return Step::Failed;
            if (t == QXmlStreamReader::EndDocument)
                return Step::End;
            if (t == QXmlStreamReader::StartElement)
                return Step::Start;
        }
    }
    // The next element that starts inside `element`, or its end; a document that ends first
    // is damaged.
    Step NextInside(QLatin1String element, ImportError& error)
    {
        for (;;) {
            const QXmlStreamReader::TokenType t = Next(error);
            if (t == QXmlStreamReader::Invalid)
                return Step::Failed;
            if (t == QXmlStreamReader::EndElement && xml.name() == element)
                return Step::End;
            if (t == QXmlStreamReader::EndDocument) {
                error = m_zip.Damaged(m_entry);
                return Step::Failed;
            }
            if (t == QXmlStreamReader::StartElement)
                return Step::Start;
        }
    }
    // The text of the current element up to its end, the texts of its `t` descendants only
    // when `runsOnly` (shared and inline strings: phonetic runs left out).
    bool Text(QString& text, bool runsOnly, ImportError& error)
    {
        text.clear();
        int depth = 1;
        int inT = 0, inPhonetic = 0;
        for (;;) {
            const QXmlStreamReader::TokenType t = Next(error);
            if (t == QXmlStreamReader::Invalid)
                return false;
            if (t == QXmlStreamReader::StartElement) {
                ++depth;
                if (xml.name() == QLatin1String("t"))
                    ++inT;
                else if (xml.name() == QLatin1String("rPh"))
                    ++inPhonetic;
            } else if (t == QXmlStreamReader::EndElement) {
                if (--depth == 0)
                    return true;
                if (xml.name() == QLatin1String("t"))
                    --inT;
                else if (xml.name() == QLatin1String("rPh"))
                    --inPhonetic;
            } else if (t == QXmlStreamReader::Characters) {
                if (!runsOnly || (inT > 0 && inPhonetic == 0))
                    text += xml.text();
            } else if (t == QXmlStreamReader::EndDocument) {
                error = m_zip.Damaged(m_entry);
                return false;
            }
        }
    }

    QXmlStreamReader xml;

private:
    ZipArchive& m_zip;
    QString m_entry;
    bool m_end = false;
    qint64 m_fed = 0;  // bytes given to the parser since its last token
};

// "_xHHHH_" stands for a character XML cannot hold.
QString Unescape(const QString& text)
{
    if (!text.contains(QLatin1String("_x")))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_') {
            bool ok = false;
            const uint code = QStringView(text).mid(i + 2, 4).toUInt(&ok, 16);
            if (ok) {
                out += QChar(static_cast<char16_t>(code));
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// A part's name from a relation's target, relative to the folder of the part it belongs to.
QString ResolvePart(const QString& baseFolder, const QString& target)
{
    QString path = target.startsWith(u'/') ? target.mid(1) : baseFolder + target;
    QStringList parts;
    for (const QString& p : path.split(u'/', Qt::SkipEmptyParts)) {
        if (p == QLatin1String(".."))
            parts.isEmpty() ? void() : parts.removeLast();
        else if (p != QLatin1String("."))
            parts.append(p);
    }
    return parts.join(u'/');
}

QString FolderOf(const QString& part)
{
    const qsizetype slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash + 1);
}

QString RelsOf(const QString& part)
{
    return FolderOf(part) + QStringLiteral("_rels/") + part.mid(FolderOf(part).size()) + QStringLiteral(".rels");
}

bool IsDateFormatCode(const QString& code)
{
    bool quoted = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (quoted) {
            quoted = c != u'"';
            continue;
        }
        if (c == u'"') {
            quoted = true;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;  // the next character is shown as it is
        } else if (c == u'[') {
            const qsizetype end = code.indexOf(u']', i);
            if (end < 0)
                return false;
            // [h], [mm], [ss]: elapsed time; colours, conditions and locales mean nothing here.
            const QString inner = code.mid(i + 1, end - i - 1).toLower();
            if (!inner.isEmpty() && inner.count(inner[0]) == inner.size() &&
                (inner[0] == u'h' || inner[0] == u'm' || inner[0] == u's'))
                return true;
            i = end;
        } else {
            const QChar l = c.toLower();
            if (l == u'y' || l == u'm' || l == u'd' || l == u'h' || l == u's')
                return true;
        }
    }
    return false;
}

bool IsBuiltInDateFormat(int id)
{
    // 14–22 and 45–47 everywhere; 27–36 and 50–58 are the East Asian built-in date formats.
    return (id >= 14 && id <= 22) || (id >= 45 && id <= 47) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58);
}

// "B12" → column 2, row 12; false for anything else or beyond the sheet's limits.
bool ParseReference(QStringView ref, int& column, int& row)
{
    qsizetype i = 0;
    column = 0;
    while (i < ref.size() && ref[i].isLetter() && ref[i].unicode() < 128) {
        column = column * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        if (column > kMaxColumns)
            return false;
        ++i;
    }
    bool ok = false;
    row = ref.mid(i).toInt(&ok);
    return column >= 1 && ok && row >= 1 && row <= kMaxRows && i > 0;
}

struct Workbook {
    QString path;
    ZipArchive zip;
    struct Sheet {
        QString name;
        QString part;
    };
    QList<Sheet> sheets;
    QString sharedStringsPart, stylesPart;
    bool date1904 = false;
    bool loaded = false;
    QStringList strings;
    std::vector<bool> dateStyles;
};

class XlsxTable : public ImportTable {
public:
    XlsxTable(std::shared_ptr<Workbook> book, QString part) : m_book(std::move(book)), m_part(std::move(part)) {}
    bool Open(ImportError& error);
    bool Next(SourceRow& row, ImportError& error) override;

private:
    using Cells = QList<QPair<int, QString>>;
    bool Start(ImportError& error);
    // The next row element that holds a value; false at the end of the sheet data or on an error.
    bool ReadRow(int& rowNumber, Cells& cells, ImportError& error);
    bool CellValue(const QString& type, int style, const QString& value, bool& present, QString& text,
                   ImportError& error) const;

    std::shared_ptr<Workbook> m_book;
    QString m_part;
    ZipArchive m_zip;  // its own, so that two tables open at once do not share an entry
    std::unique_ptr<XmlPull> m_pull;
    bool m_inData = false, m_done = false;
    int m_lastRow = 0;
    int m_firstRow = 0, m_endRow = 0, m_firstColumn = 0, m_columns = 0;
    int m_nextRow = 0;
    int m_pendingRow = 0;
    Cells m_pending;
    bool m_hasPending = false;
};

bool XlsxTable::Start(ImportError& error)
{
    m_pull.reset();
    m_pull = std::make_unique<XmlPull>(m_zip);
    m_inData = m_done = false;
    m_lastRow = 0;
    return m_pull->Open(m_part, error);
}

bool XlsxTable::CellValue(const QString& type, int style, const QString& value, bool& present, QString& text,
                          ImportError& error) const
{
    present = false;
    if (type == QLatin1String("inlineStr") || type == QLatin1String("str")) {
        text = Unescape(value);
    } else if (type == QLatin1String("s")) {
        bool ok = false;
        const int index = value.trimmed().toInt(&ok);
        if (!ok || index < 0 || index >= m_book->strings.size()) {
            error = m_zip.Damaged(m_part);
            return false;
        }
        text = m_book->strings[index];
    } else if (type == QLatin1String("b")) {
        const QString v = value.trimmed();
        if (v.isEmpty())
            return true;
        text = (v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                   ? QStringLiteral("1")
                   : QStringLiteral("0");
    } else if (type == QLatin1String("e")) {
        return true;  // an error value (#DIV/0!, #N/A) holds no value
    } else if (type == QLatin1String("d")) {
        const QString v = value.trimmed();
        if (v.isEmpty())
            return true;
        QDateTime at = QDateTime::fromString(v, Qt::ISODateWithMs);
        if (!at.isValid())
            at = QDateTime(QDate::fromString(v, Qt::ISODate), QTime(0, 0));
        text = at.isValid() ? DateTimeText(at) : v;
    } else {
        const QString v = value.trimmed();
        if (v.isEmpty())
            return true;
        bool ok = false;
        const double number = v.toDouble(&ok);
        if (!ok) {
            error = m_zip.Damaged(m_part);
            return false;
        }
        const bool isDate = style >= 0 && static_cast<size_t>(style) < m_book->dateStyles.size() && m_book->dateStyles[style];
        text = isDate ? SerialDateText(number, m_book->date1904) : QString();
        if (text.isEmpty())
            text = NumberText(number);
    }
    present = !text.isEmpty();
    return true;
}

bool XlsxTable::ReadRow(int& rowNumber, Cells& cells, ImportError& error)
{
    QXmlStreamReader& xml = m_pull->xml;
    while (!m_done) {
        const QXmlStreamReader::TokenType t = m_pull->Next(error);
        if (t == QXmlStreamReader::Invalid)
            return false;
        if (t == QXmlStreamReader::EndDocument) {
            m_done = true;
            break;
        }
        if (t == QXmlStreamReader::EndElement && xml.name() == QLatin1String("sheetData")) {
            m_done = true;
            break;
        }
        if (t != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("sheetData")) {
            m_inData = true;
            continue;
        }
        if (!m_inData || xml.name() != QLatin1String("row"))
            continue;
        // A row: its number (or the one after the last), then its cells.
        const QStringView r = xml.attributes().value(QLatin1String("r"));
        int number = m_lastRow + 1;
        if (!r.isEmpty()) {
            bool ok = false;
            number = r.toInt(&ok);
            if (!ok)
                number = 0;
        }
        if (number <= m_lastRow || number > kMaxRows) {
            error = m_zip.Damaged(m_part);
            return false;
        }
        m_lastRow = number;
        cells.clear();
        int lastColumn = 0;
        for (;;) {
            const XmlPull::Step step = m_pull->NextInside(QLatin1String("row"), error);
            if (step == XmlPull::Step::Failed)
                return false;
            if (step == XmlPull::Step::End)
                break;
            if (xml.name() != QLatin1String("c"))
                continue;
            const QXmlStreamAttributes attrs = xml.attributes();
            int column = lastColumn + 1;
            if (const QStringView ref = attrs.value(QLatin1String("r")); !ref.isEmpty()) {
                int refRow = 0;
                if (!ParseReference(ref, column, refRow) || refRow != number) {
                    error = m_zip.Damaged(m_part);
                    return false;
                }
            }
            if (column > kMaxColumns) {
                error = m_zip.Damaged(m_part);
                return false;
            }
            lastColumn = column;
            const QString type = attrs.value(QLatin1String("t")).toString();
            bool styleOk = false;
            int style = attrs.value(QLatin1String("s")).toInt(&styleOk);
            if (!styleOk)
                style = 0;
            // The cell's children: <v> (value), <is> (inline string), <f> (formula, skipped).
            QString value;
            for (;;) {
                const XmlPull::Step step = m_pull->NextInside(QLatin1String("c"), error);
                if (step == XmlPull::Step::Failed)
                    return false;
                if (step == XmlPull::Step::End)
                    break;
                QString text;
                const bool isValue = xml.name() == QLatin1String("v");
                const bool isInline = xml.name() == QLatin1String("is");
                if (!m_pull->Text(text, isInline, error))
                    return false;
                if (isValue || isInline)
                    value = text;
            }
            bool present = false;
            QString text;
            if (!CellValue(type, style, value, present, text, error))
                return false;
            if (present)
                cells.append({column, text});
        }
        if (!cells.isEmpty()) {
            rowNumber = number;
            return true;
        }
    }
    return false;
}

bool XlsxTable::Open(ImportError& error)
{
    if (!m_zip.Open(m_book->path, error))
        return false;
    // First pass: the used range; its first row is the header.
    if (!Start(error))
        return false;
    int firstRow = 0, lastRow = 0, firstColumn = kMaxColumns + 1, lastColumn = 0;
    int number = 0;
    Cells cells;
    while (ReadRow(number, cells, error)) {
        if (firstRow == 0)
            firstRow = number;
        lastRow = number;
        for (const auto& c : std::as_const(cells)) {
            firstColumn = std::min(firstColumn, c.first);
            lastColumn = std::max(lastColumn, c.first);
        }
    }
    if (error.Failed())
        return false;
    if (firstRow == 0) {
        m_count = 0;
        return true;
    }
    m_firstRow = firstRow;
    m_endRow = lastRow;
    m_firstColumn = firstColumn;
    m_columns = lastColumn - firstColumn + 1;
    m_count = lastRow - firstRow;

    // Second pass, up to and including the header row.
    if (!Start(error))
        return false;
    QStringList header(m_columns);
    if (!ReadRow(number, cells, error) || number != firstRow) {
        if (!error.Failed())
            error = m_zip.Damaged(m_part);
        return false;
    }
    for (const auto& c : std::as_const(cells))
        header[c.first - m_firstColumn] = c.second;
    m_fields = MakeFieldNames(header);
    m_nextRow = firstRow + 1;
    return true;
}

bool XlsxTable::Next(SourceRow& row, ImportError& error)
{
    if (m_nextRow > m_endRow || m_columns == 0)
        return false;
    if (!m_hasPending) {
        if (!ReadRow(m_pendingRow, m_pending, error)) {
            if (!error.Failed())
                error = m_zip.Damaged(m_part);
            return false;
        }
        m_hasPending = true;
    }
    row = SourceRow(m_columns);
    if (m_pendingRow == m_nextRow) {
        for (const auto& c : std::as_const(m_pending)) {
            const int i = c.first - m_firstColumn;
            if (i >= 0 && i < m_columns)
                row[i] = c.second;
        }
        m_hasPending = false;
    }
    ++m_nextRow;
    return true;
}

// The relations of a part: id → (type, target part).
bool ReadRelations(ZipArchive& zip, const QString& part, QHash<QString, QPair<QString, QString>>& relations,
                   ImportError& error)
{
    const QString rels = RelsOf(part);
    if (!zip.Has(rels))
        return true;
    XmlPull pull(zip);
    if (!pull.Open(rels, error))
        return false;
    XmlPull::Step step;
    while ((step = pull.NextElement(error)) == XmlPull::Step::Start) {
        if (pull.xml.name() != QLatin1String("Relationship"))
            continue;
        const QXmlStreamAttributes a = pull.xml.attributes();
        if (a.value(QLatin1String("TargetMode")) == QLatin1String("External"))
            continue;
        relations.insert(a.value(QLatin1String("Id")).toString(),
                         {a.value(QLatin1String("Type")).toString(),
                          ResolvePart(FolderOf(part), a.value(QLatin1String("Target")).toString())});
    }
    return step == XmlPull::Step::End;
}

bool LoadWorkbook(Workbook& book, ImportError& error)
{
    QHash<QString, QPair<QString, QString>> root;
    if (!ReadRelations(book.zip, QStringLiteral(""), root, error))
        return false;
    QString workbookPart = QStringLiteral("xl/workbook.xml");
    for (const auto& [type, target] : std::as_const(root))
        if (type.endsWith(QLatin1String("/officeDocument")))
            workbookPart = target;
    if (!book.zip.Has(workbookPart)) {
        error = book.zip.Damaged(workbookPart);
        return false;
    }
    QHash<QString, QPair<QString, QString>> relations;
    if (!ReadRelations(book.zip, workbookPart, relations, error))
        return false;
    for (const auto& [type, target] : std::as_const(relations)) {
        if (type.endsWith(QLatin1String("/sharedStrings")))
            book.sharedStringsPart = target;
        else if (type.endsWith(QLatin1String("/styles")))
            book.stylesPart = target;
    }
    XmlPull pull(book.zip);
    if (!pull.Open(workbookPart, error))
        return false;
    XmlPull::Step step;
    while ((step = pull.NextElement(error)) == XmlPull::Step::Start) {
        const QXmlStreamAttributes a = pull.xml.attributes();
        if (pull.xml.name() == QLatin1String("workbookPr")) {
            const QStringView v = a.value(QLatin1String("date1904"));
            book.date1904 = v == QLatin1String("1") || v == QLatin1String("true");
        } else if (pull.xml.name() == QLatin1String("sheet")) {
            const QStringView state = a.value(QLatin1String("state"));
            if (state == QLatin1String("hidden") || state == QLatin1String("veryHidden"))
                continue;
            QString id;
            for (const QXmlStreamAttribute& attr : a)
                if (attr.name() == QLatin1String("id") && !attr.namespaceUri().isEmpty())
                    id = attr.value().toString();
            const auto rel = relations.constFind(id);
            if (rel == relations.constEnd() || !rel->first.endsWith(QLatin1String("/worksheet")))
                continue;  // chart sheets and dialog sheets hold no table
            book.sheets.append({a.value(QLatin1String("name")).toString(), rel->second});
        }
    }
    return step == XmlPull::Step::End;
}

// Shared strings and cell styles, read once when the first sheet is opened.
bool LoadStringsAndStyles(Workbook& book, ImportError& error)
{
    if (book.loaded)
        return true;
    if (!book.sharedStringsPart.isEmpty() && book.zip.Has(book.sharedStringsPart)) {
        XmlPull pull(book.zip);
        if (!pull.Open(book.sharedStringsPart, error))
            return false;
        qint64 held = 0;
        XmlPull::Step step;
        while ((step = pull.NextElement(error)) == XmlPull::Step::Start) {
            if (pull.xml.name() == QLatin1String("si")) {
                QString text;
                if (!pull.Text(text, true, error))
                    return false;
                held += text.size() + 16;
                if (held > kMaxHeldEntry) {
                    error = {QStringLiteral("ImpTooLarge"), book.zip.Display(), book.sharedStringsPart};
                    return false;
                }
                book.strings.append(Unescape(text));
            }
        }
        if (step == XmlPull::Step::Failed)
            return false;
    }
    if (!book.stylesPart.isEmpty() && book.zip.Has(book.stylesPart)) {
        XmlPull pull(book.zip);
        if (!pull.Open(book.stylesPart, error))
            return false;
        QHash<int, bool> customDate;
        bool inCellXfs = false;
        for (;;) {
            const QXmlStreamReader::TokenType t = pull.Next(error);
            if (t == QXmlStreamReader::Invalid)
                return false;
            if (t == QXmlStreamReader::EndDocument)
                break;
            if (t == QXmlStreamReader::EndElement && pull.xml.name() == QLatin1String("cellXfs"))
                inCellXfs = false;
            if (t != QXmlStreamReader::StartElement)
                continue;
            const QXmlStreamAttributes a = pull.xml.attributes();
            if (pull.xml.name() == QLatin1String("numFmt")) {
                customDate.insert(a.value(QLatin1String("numFmtId")).toInt(),
                                  IsDateFormatCode(a.value(QLatin1String("formatCode")).toString()));
            } else if (pull.xml.name() == QLatin1String("cellXfs")) {
                inCellXfs = true;
            } else if (inCellXfs && pull.xml.name() == QLatin1String("xf")) {
                if (book.dateStyles.size() >= static_cast<size_t>(kMaxHeldEntry / 64)) {
                    error = {QStringLiteral("ImpTooLarge"), book.zip.Display(), book.stylesPart};
                    return false;
                }
                const int id = a.value(QLatin1String("numFmtId")).toInt();
                book.dateStyles.push_back(customDate.contains(id) ? customDate.value(id) : IsBuiltInDateFormat(id));
            }
        }
    }
    book.loaded = true;
    return true;
}

class XlsxSource : public ImportSource {
public:
    explicit XlsxSource(std::shared_ptr<Workbook> book) : m_book(std::move(book)) {}
    QStringList TableNames() const override
    {
        QStringList names;
        for (const auto& s : std::as_const(m_book->sheets))
            names.append(s.name);
        return names;
    }
    std::unique_ptr<ImportTable> OpenTable(const QString& name, ImportError& error) override
    {
        for (const auto& s : std::as_const(m_book->sheets)) {
            if (s.name != name)
                continue;
            if (!LoadStringsAndStyles(*m_book, error))
                return nullptr;
            auto table = std::make_unique<XlsxTable>(m_book, s.part);
            if (!table->Open(error))
                return nullptr;
            return table;
        }
        error = {QStringLiteral("ImpNoTable"), m_book->zip.Display(), name};
        return nullptr;
    }

private:
    std::shared_ptr<Workbook> m_book;
};

} // namespace

std::unique_ptr<ImportSource> OpenXlsxSource(const QString& path, ImportError& error)
{
    auto book = std::make_shared<Workbook>();
    book->path = path;
    if (!book->zip.Open(path, error) || !LoadWorkbook(*book, error))
        return nullptr;
    return std::make_unique<XlsxSource>(std::move(book));
}

} // namespace tarvik::importing
