/*
 * Reads an exported workbook back for checks by streaming single XML parts out of its zip package.
 * ReadXlsx keeps the path and the sheet names; the book's other methods reopen the file by that
 * path on every call, so it must still exist then. The Style number of a cell from Cells is what
 * NumberFormat and Bold take, and both resolve it through a fresh ReadStyles.
 */
#include "tests/reports/exchange/XlsxReader.h"

#include "tests/platform/export/ExportTestSupport.h"

#include <QXmlStreamReader>

namespace tarvik::exchange::test {

using tarvik::exporting::test::ZipEntry;

TXlsxBook ReadXlsx(const QString& APath) {
    TXlsxBook book;
    book.Path = APath;
    QXmlStreamReader xml(ZipEntry(APath, QStringLiteral("xl/workbook.xml")));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("sheet"))
            book.SheetNames << xml.attributes().value(QLatin1String("name")).toString();
    }
    return book;
}

// ASheet goes straight into the part name, so 1 reads sheet1.xml; the order of SheetNames is not
// consulted.
QMap<QString, TXlsxCell> TXlsxBook::Cells(int ASheet) const {
    QMap<QString, TXlsxCell> cells;
    QXmlStreamReader xml(ZipEntry(Path, QStringLiteral("xl/worksheets/sheet%1.xml").arg(ASheet)));
    // Outlives the loop step, because the value and formula elements carry no reference and belong
    // to the last cell opened.
    QString ref;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        if (xml.name() == QLatin1String("c")) {
            ref = xml.attributes().value(QLatin1String("r")).toString();
            // Creates the entry even for a cell without content, so contains() tells whether the
            // cell was written at all.
            TXlsxCell& c = cells[ref];
            c.Type = xml.attributes().value(QLatin1String("t")).toString();
            // A missing attribute converts to 0, the default style.
            c.Style = xml.attributes().value(QLatin1String("s")).toInt();
        } else if (xml.name() == QLatin1String("v") || xml.name() == QLatin1String("t")) {
            // Appended, since rich inline text may be split over several t elements. The text is
            // kept raw: a shared string would show as its index.
            cells[ref].Value += xml.readElementText();
        } else if (xml.name() == QLatin1String("f")) {
            cells[ref].Formula = xml.readElementText();
        }
    }
    return cells;
}

namespace {
struct Styles {
    QMap<int, QString> formats;  // numFmtId -> code
    QList<bool> fontBold;
    // The position in this list is the style number that a cell carries.
    QList<QPair<int, int>> xfs;  // numFmtId, fontId
};

Styles ReadStyles(const QString& APath) {
    Styles s;
    QXmlStreamReader xml(ZipEntry(APath, QStringLiteral("xl/styles.xml")));
    // The flags limit font and xf to their own sections; elements of the same names also occur
    // under dxfs and cellStyleXfs and would shift the indexes.
    bool inCellXfs = false, inFonts = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("cellXfs")) inCellXfs = false;
            if (xml.name() == QLatin1String("fonts")) inFonts = false;
            continue;
        }
        if (!xml.isStartElement()) continue;
        const auto a = xml.attributes();
        if (xml.name() == QLatin1String("numFmt"))
            s.formats[a.value(QLatin1String("numFmtId")).toInt()] = a.value(QLatin1String("formatCode")).toString();
        else if (xml.name() == QLatin1String("fonts")) inFonts = true;
        else if (xml.name() == QLatin1String("font") && inFonts) s.fontBold << false;
        else if (xml.name() == QLatin1String("b") && inFonts && !s.fontBold.isEmpty()) s.fontBold.last() = true;
        else if (xml.name() == QLatin1String("cellXfs")) inCellXfs = true;
        else if (xml.name() == QLatin1String("xf") && inCellXfs)
            s.xfs << qMakePair(a.value(QLatin1String("numFmtId")).toInt(), a.value(QLatin1String("fontId")).toInt());
    }
    return s;
}
} // namespace

// Turns a style into its format code: an xf with id 164 gives the code declared for 164, while an
// undeclared 14 gives "builtin 14". A style out of range gives "?".
QString TXlsxBook::NumberFormat(int AStyle) const {
    const Styles s = ReadStyles(Path);
    if (AStyle < 0 || AStyle >= s.xfs.size()) return QStringLiteral("?");
    const int id = s.xfs[AStyle].first;
    if (id == 0) return QStringLiteral("General");
    if (id == 49) return QStringLiteral("@");
    return s.formats.value(id, QStringLiteral("builtin %1").arg(id));
}

bool TXlsxBook::Bold(int AStyle) const {
    const Styles s = ReadStyles(Path);
    if (AStyle < 0 || AStyle >= s.xfs.size()) return false;
    // value() returns false for a font id outside the list, where indexing would be invalid.
    return s.fontBold.value(s.xfs[AStyle].second);
}

} // namespace tarvik::exchange::test
