/*
 * Builds data grids for the export tests, runs the .xls, .xlsx and comma-separated writers on them
 * without a dialog, and reads comma-separated output back strictly. The Write functions differ in
 * the writer they hand to Run, which turns the grids into one source and calls the writer with a
 * fresh progress object. SetInterfaceLanguage changes state of the whole process: the language
 * file in the program folder and the loaded texts, which stay so until the next switch.
 */
#include "tests/reports/exchange/ExchangeTestSupport.h"

#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"

#include "tests/support/TempProgramDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace tarvik::exchange::test {

// The loop pairs grid column i with AColumns[i], so it relies on SetDataSet giving the grid its
// columns in the order of the field definitions. Grid is declared after DataSet and therefore goes
// first, while the data set it points to still exists.
TTestDataGrid::TTestDataGrid(const std::vector<TTestColumn>& AColumns, std::vector<std::vector<QVariant>> ARows,
                             const QString& AName) {
    DataSet = std::make_unique<tarvik::data::TDataSet>();
    std::vector<tarvik::data::TFieldDef> defs;
    for (const auto& c : AColumns) defs.push_back({c.Name, c.Type, 0});
    DataSet->SetFieldDefs(defs);
    DataSet->Open();
    DataSet->LoadRows(std::move(ARows));
    Grid = std::make_unique<TDBGridH>();
    Grid->setObjectName(AName);
    Grid->SetDataSet(DataSet.get());
    for (int i = 0; i < Grid->ColumnCount(); ++i) {
        const auto& c = AColumns[static_cast<size_t>(i)];
        Grid->Columns(i)->SetTitleCaption(c.Title.isEmpty() ? c.Name : c.Title);
        Grid->Columns(i)->SetAlignment(c.Alignment);
    }
}

// Each pass reads one value and the separator after it: a,"b""c" and CR LF give the row a and b"c.
// Empty text is valid and has no rows. On failure ARows keeps the lines completed before the
// fault.
bool ReadStrictCsv(const QByteArray& AText, std::vector<QStringList>& ARows, QString& AWhy) {
    const QString text = QString::fromUtf8(AText);
    ARows.clear();
    QStringList row;
    QString value;
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (n == 0) return true;
    while (i < n) {
        if (text[i] == QLatin1Char('"')) {
            ++i;
            for (;;) {
                if (i >= n) { AWhy = QStringLiteral("unclosed quote"); return false; }
                if (text[i] == QLatin1Char('"')) {
                    // A doubled quote is one quote of the value; a single one, also as the very
                    // last character, closes it.
                    if (i + 1 < n && text[i + 1] == QLatin1Char('"')) { value += QLatin1Char('"'); i += 2; continue; }
                    ++i;
                    break;
                }
                value += text[i++];
            }
        } else {
            while (i < n && text[i] != QLatin1Char(',') && text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n')) {
                if (text[i] == QLatin1Char('"')) { AWhy = QStringLiteral("bare quote at %1").arg(i); return false; }
                value += text[i++];
            }
        }
        if (i < n && text[i] == QLatin1Char(',')) { row << value; value.clear(); ++i; continue; }
        if (i + 1 < n && text[i] == QLatin1Char('\r') && text[i + 1] == QLatin1Char('\n')) {
            row << value; value.clear(); ARows.push_back(row); row.clear(); i += 2; continue;
        }
        if (i >= n) { AWhy = QStringLiteral("last line without CR LF"); return false; }
        // Reached by a lone CR or LF, or by text after a closing quote, as in "a"b.
        AWhy = QStringLiteral("stray character at %1").arg(i);
        return false;
    }
    return true;
}

namespace {
TExportResult Run(const QList<QWidget*>& AGrids, TImpStringgrid* ATotals, std::vector<TRefillRoutine> ARefills,
                  const std::function<TExportResult(TExportSource&, TExportProgress&)>& AWrite) {
    TExportSource source;
    // When no source can be made, the writer is not called and the caller gets a default result.
    if (!MakeExportSource(AGrids, ATotals, std::move(ARefills), source)) return {};
    TExportProgress progress;
    return AWrite(source, progress);
}
} // namespace

TExportResult WriteXls(const QList<QWidget*>& AGrids, const QString& AFile, TImpStringgrid* ATotals,
                       std::vector<TRefillRoutine> ARefills) {
    return Run(AGrids, ATotals, std::move(ARefills),
               [&](TExportSource& s, TExportProgress& p) { return WriteGridsToXls(s, AFile, p); });
}

TExportResult WriteXlsx(const QList<QWidget*>& AGrids, const QString& AFile, TImpStringgrid* ATotals,
                        std::vector<TRefillRoutine> ARefills) {
    return Run(AGrids, ATotals, std::move(ARefills),
               [&](TExportSource& s, TExportProgress& p) { return WriteGridsToXlsx(s, AFile, p); });
}

TExportResult WriteCsv(const QList<QWidget*>& AGrids, const QString& AFile) {
    return Run(AGrids, nullptr, {}, [&](TExportSource& s, TExportProgress& p) { return WriteGridsToCsv(s, AFile, p); });
}

void SetInterfaceLanguage(const QString& AName) {
    // Test binaries run side by side: switching the language in the folder next to them would
    // switch it under every other test reading its texts there at that moment. A test without a
    // folder of its own gets one for the whole process.
    const QString shared = QDir::cleanPath(QCoreApplication::applicationDirPath()) + QLatin1Char('/');
    if (QDir::cleanPath(GetExePath()) + QLatin1Char('/') == shared) {
        // Static, so the folder outlives this call and serves the process until it ends.
        static const tarvik::test::TempProgramDir own(QString(), true);
        SetExePath(own.path());
    }
    QFile ini(GetExePath() + QStringLiteral("Lang/Lang.ini"));
    if (ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
        ini.write(QStringLiteral("[Default]\r\nLanguage=%1\r\n").arg(AName).toUtf8());
    // The file is closed before the reload so that its text has left the buffer by then.
    ini.close();
    InvalidateLanguageStrings();
    LoadLanguageStrings();
}

} // namespace tarvik::exchange::test
