/*
 * Helpers shared by the report tests: data sets held in memory, an event handler that computes
 * subtotals, and readers for finished output. RowsDataSet serves its rows through the same events
 * an application would set, and RunningSubtotal reads the position of that data set to work out
 * what a page has added. Finished PDFs and symbols are read back by the external programs
 * pdftotext and zbarimg, which must be installed where the tests run.
 */
#include "ReportTestSupport.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace tarvik::report::test {

RowsDataSet::RowsDataSet(const QString& userName, std::vector<QVariantMap> rows)
    : UserDataSet(userName), m_rows(std::move(rows))
{
    // The handlers hold the address of this object, so it must stay where it was constructed.
    // Tests may wrap or replace them afterwards.
    OnFirst = [this] { m_row = 0; };
    OnNext = [this] { ++m_row; };
    OnPrior = [this] { --m_row; };
    OnCheckEOF = [this] { return m_row >= static_cast<int>(m_rows.size()); };
    OnGetValue = [this](const QString& name, QVariant& value) {
        // Before the first row, past the last, or for an unknown name, the value stays as the
        // caller passed it.
        if (m_row >= 0 && m_row < static_cast<int>(m_rows.size()) && m_rows[static_cast<size_t>(m_row)].contains(name))
            value = m_rows[static_cast<size_t>(m_row)].value(name);
    };
    // The first row decides the field names for all rows; without rows Fields is left alone.
    if (!m_rows.empty())
        Fields = m_rows.front().keys();
}

// The quantity equals the line number, so totals are easy to work out: 14 lines add up to 105.
std::vector<QVariantMap> NumberedLines(int count)
{
    std::vector<QVariantMap> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back({{QStringLiteral("Name"), QStringLiteral("Item%1").arg(i, 2, 10, QLatin1Char('0'))},
                        {QStringLiteral("Quantity"), i}});
    return rows;
}

void RunningSubtotal::Answer(const QString& name, QVariant& value)
{
    if (name == QLatin1String("SubTotalQty")) {
        ++evaluations;
        // Sums the rows before the current one and subtracts what earlier calls covered. With
        // Row() at 5 the sum is 15 and the answer 15; at 11 the sum is 66 and the answer 66 - 15 =
        // 51.
        double before = 0;
        for (int i = 0; i < lines.Row() && i < static_cast<int>(lines.Rows().size()); ++i)
            before += lines.Rows()[static_cast<size_t>(i)].value(QStringLiteral("Quantity")).toDouble();
        value = before - given;
        given = before;
    } else if (name == QLatin1String("Total")) {
        double total = 0;
        for (const QVariantMap& row : lines.Rows())
            total += row.value(QStringLiteral("Quantity")).toDouble();
        value = total;
    } else if (name == QLatin1String("DocNo")) {
        value = QStringLiteral("D-0001");
    }
}

QStringList PdfPages(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    // pdftotext ends each page with a form feed, so the split leaves an empty piece after the last
    // page. Just one is dropped: a single blank page still counts as a page, while no output at
    // all gives an empty list.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QStringList DecodeSymbols(const QImage& image)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("symbol.png"));
    image.save(file);
    QProcess p;
    p.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), QStringLiteral("-Sbinary"), file});
    p.waitForFinished(30000);
    const QByteArray raw = p.readAllStandardOutput();
    QStringList out;
    if (!raw.isEmpty())
        out << QString::fromLatin1(raw.endsWith('\n') ? raw.chopped(1) : raw);
    return out;
}

// Replaces any earlier content; the file is closed on return, so it can be loaded at once.
void WriteText(const QString& path, const QByteArray& content)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(content);
}

} // namespace tarvik::report::test
