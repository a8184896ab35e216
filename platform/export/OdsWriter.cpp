/*
 * Builds the table as XML in m_content and packs it into a zip file at the end. Begin opens the
 * document and the table, MoveTo closes and opens rows and fills gaps, and the Write methods add
 * one cell each; End closes what is still open and writes the package to the temporary path. The
 * whole content stays in memory until then, and cells must arrive in rising order, since MoveTo
 * only appends.
 */
#include "platform/export/OdsWriter.h"

#include "platform/export/XmlText.h"

#include <QLocale>

#include <QFile>
#include <minizip/zip.h>

namespace tarvik::exporting {

namespace {

// Names the package itself and content.xml; a further content file written in End would need its
// own file-entry here.
const char kManifest[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.2">
 <manifest:file-entry manifest:full-path="/" manifest:version="1.2" manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>
 <manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>
</manifest:manifest>
)";

// Leaves the document-content, body and spreadsheet elements open; the closing tags in End must
// match them in reverse order.
const char kContentStart[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2"><office:body><office:spreadsheet>)";

bool AddEntry(zipFile zip, const char* name, const QByteArray& data, bool stored)
{
    zip_fileinfo info{};
    if (zipOpenNewFileInZip(zip, name, &info, nullptr, 0, nullptr, 0, nullptr, stored ? 0 : Z_DEFLATED,
                            stored ? 0 : Z_BEST_SPEED) != ZIP_OK)
        return false;
    // The result is kept and not returned at once, so that the entry is closed even after a failed
    // write.
    const bool written = zipWriteInFileInZip(zip, data.constData(), static_cast<unsigned>(data.size())) == ZIP_OK;
    return zipCloseFileInZip(zip) == ZIP_OK && written;
}

} // namespace

OdsWriter::OdsWriter(QString sheetName) : SheetWriter(Output::File, std::move(sheetName)) {}

bool OdsWriter::Begin(int)
{
    m_content = kContentStart;
    m_content += "<table:table table:name=\"";
    AppendXmlText(m_content, m_sheetName);
    m_content += "\">";
    return true;
}

void OdsWriter::MoveTo(int row, int column)
{
    if (row != m_row) {
        if (m_row >= 0)
            m_content += "</table:table-row>";
        // Counts the rows strictly between the last one and this: from row 2 to row 5 there are 2,
        // written as one repeated row. Before the first cell m_row is -1 and the count is the row
        // number itself.
        const int empty = m_row < 0 ? row : row - m_row - 1;
        if (empty > 0)
            m_content += "<table:table-row table:number-rows-repeated=\"" + QByteArray::number(empty) +
                         "\"><table:table-cell/></table:table-row>";
        m_content += "<table:table-row>";
        m_row = row;
        m_column = -1;
    }
    // In a new row m_column is -1, so a first cell in column 3 gives 3 + 1 - 1 = 3 empty cells.
    const int empty = column - m_column - 1;
    if (empty == 1)
        m_content += "<table:table-cell/>";
    else if (empty > 1)
        m_content += "<table:table-cell table:number-columns-repeated=\"" + QByteArray::number(empty) + "\"/>";
    m_column = column;
}

void OdsWriter::WriteText(int row, int column, const QString& text)
{
    MoveTo(row, column);
    m_content += "<table:table-cell office:value-type=\"string\"><text:p>";
    AppendXmlText(m_content, text);
    m_content += "</text:p></table:table-cell>";
}

void OdsWriter::WriteNumber(int row, int column, double value)
{
    MoveTo(row, column);
    const QByteArray number = QString::number(value, 'g', QLocale::FloatingPointShortest).toLatin1();
    // The value attribute carries the number itself, the paragraph the text shown for it.
    m_content += "<table:table-cell office:value-type=\"float\" office:value=\"" + number + "\"><text:p>" + number +
                 "</text:p></table:table-cell>";
}

bool OdsWriter::End()
{
    if (m_row >= 0)
        m_content += "</table:table-row>";
    m_content += "</table:table></office:spreadsheet></office:body></office:document-content>";
    zipFile zip = zipOpen(QFile::encodeName(TempPath()).constData(), APPEND_STATUS_CREATE);
    bool written = zip != nullptr;
    if (written) {
        written = AddEntry(zip, "mimetype", "application/vnd.oasis.opendocument.spreadsheet", true) &&
                  AddEntry(zip, "META-INF/manifest.xml", kManifest, false) &&
                  AddEntry(zip, "content.xml", m_content, false);
        // zipClose stands first in the condition because it has to run even when an entry failed,
        // to release the handle.
        written = zipClose(zip, nullptr) == ZIP_OK && written;
    }
    m_content.clear();
    if (!written)
        m_error = QStringLiteral("%1: the spreadsheet package cannot be written").arg(Path());
    return written;
}

} // namespace tarvik::exporting
