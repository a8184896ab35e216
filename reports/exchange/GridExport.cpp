/*
 * Writes the tables of a TExportSource to a file in one of three forms: BIFF workbook, .xlsx
 * workbook or delimited text. MakeExportSource gathers the tables first, and each writer needs at
 * least one, as it reads the first without a check. Data grids go through WalkDataGrids, which
 * lays detail records out beside their master; other kinds go through WalkRows. Both report
 * through the TExportProgress callbacks and count into the TExportResult. Cells start as shown
 * texts, and the workbook writers turn them back into values where the column's kind allows it, so
 * a masked text stays a text.
 */
#include "reports/exchange/GridExport.h"

#include "datamodule/DM.h"
#include "datamodule/DMValidators.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/FixedFormatSettings.h"
#include "foundation/common/FloatText.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/language/Language.h"
#include "platform/data/Field.h"
#include "platform/export/CodePage.h"
#include "platform/export/DelimitedTextWriter.h"
#include "platform/export/TXLSWriter.h"
#include "platform/export/WorkbookWriter.h"

#include <QLocale>
#include <climits>
#include <cmath>

namespace tarvik::exchange {

using tarvik::exporting::TXLSWriter;
using tarvik::exporting::WorkbookWriter;

namespace {

bool IsNumeric(TExportValueKind AKind) { return AKind == TExportValueKind::Integer || AKind == TExportValueKind::Float; }

bool IsDateKind(TExportValueKind AKind) {
    return AKind == TExportValueKind::Date || AKind == TExportValueKind::Time || AKind == TExportValueKind::DateTime;
}

// The date or time a shown text stands for: the fixed form the lists show, else the
// interface's short date form.
bool ShownDateTime(const QString& AText, TExportValueKind AKind, QDateTime& AValue) {
    if (AText.trimmed().isEmpty()) return false;
    if (AKind == TExportValueKind::Time) {
        const QTime t = QTime::fromString(AText.trimmed(), FixedFormatSettings.LongTimeFormat);
        if (!t.isValid()) return false;
        AValue = QDateTime(QDate(1899, 12, 31), t);  // libxlsxwriter's day 0: a time alone
        return true;
    }
    if (TryStrToDateTime(AText, AValue, FixedFormatSettings)) return true;
    const QDate d = QLocale().toDate(AText.trimmed(), QLocale::ShortFormat);
    if (!d.isValid()) return false;
    AValue = QDateTime(d, QTime(0, 0));
    return true;
}

// A Qt date or time pattern in the spreadsheet's notation.
QString SheetPattern(const QString& APattern) {
    // Lowering comes first, so the AM/PM put in afterwards keeps its capitals: "yyyy-MM-dd"
    // becomes "yyyy-mm-dd" and "hh:mm AP" becomes "hh:mm AM/PM".
    QString p = APattern.toLower();
    p.replace(QLatin1String("ap"), QLatin1String("AM/PM"));
    return p;
}

// N 2 gives "0.00_)", and N 0 still gives one decimal, "0.0_)". The "_)" leaves a gap as wide as a
// closing bracket on the right.
QString DecimalsFormat(int N) { return QStringLiteral("0.") + QString(std::max(N, 1), QLatin1Char('0')) + QStringLiteral("_)"); }

// Offsets of each table's first column: the tables side by side, each after the one before.
std::vector<int> ColumnOffsets(const TExportSource& ASource) {
    // Tables of 4, 2 and 3 exported columns start at 0, 4 and 6.
    std::vector<int> offsets;
    int at = 0;
    for (const auto& t : ASource.Tables) {
        offsets.push_back(at);
        at += static_cast<int>(t->Columns().size());
    }
    return offsets;
}

// Walks the data grids (master, detail, sub-detail) placing each record's shown texts from
// row `AFirstRow`, until the rows reach `ALastRow` or the operator cancels; returns the row
// the next master record would take.
int WalkDataGrids(TExportSource& ASource, size_t ACount, int AFirstRow, int ALastRow, TExportProgress& AProgress,
                  TExportResult& AResult,
                  const std::function<void(int ATable, int ARow, TExportTable& ASourceTable)>& ARowCells) {
    std::vector<TExportTable*> tables;
    for (size_t i = 0; i < std::min(ACount, ASource.Tables.size()); ++i) tables.push_back(ASource.Tables[i].get());
    TExportTable& master = *tables[0];
    // Each table is begun before the first record moves and ended on both ways out, so the data
    // sets get back their place and their controls even when a refill or a cell routine throws.
    for (auto& t : tables) t->Begin();
    AResult.RowsTotal = master.RowCount();
    if (AProgress.Start) AProgress.Start(AResult.RowsTotal);
    const auto refill = [&](size_t ATable) {
        // Refills[0] belongs to table 1 and Refills[1] to table 2; a missing or empty routine is
        // passed over.
        if (ATable - 1 < ASource.Refills.size() && ASource.Refills[ATable - 1]) ASource.Refills[ATable - 1]();
    };
    int row = AFirstRow;
    try {
        for (master.First(); !master.Eof() && row <= ALastRow; master.Next()) {
            ARowCells(0, row, master);
            int next = row + 1;
            if (tables.size() > 1) {
                TExportTable& detail = *tables[1];
                refill(1);
                // Details start on their master's own row, in the columns to its right. The refill
                // has to run before First, since it changes which records the detail holds.
                int r = row;
                bool any = false;
                for (detail.First(); !detail.Eof() && r <= ALastRow; detail.Next()) {
                    ARowCells(1, r, detail);
                    any = true;
                    ++r;
                    if (tables.size() > 2) {
                        TExportTable& sub = *tables[2];
                        refill(2);
                        // Sub-detail rows go below their detail's row, because r has already moved
                        // on: a detail on row 1 with two sub-records fills rows 2 and 3, and the
                        // next detail takes row 4.
                        for (sub.First(); !sub.Eof() && r <= ALastRow; sub.Next()) ARowCells(2, r++, sub);
                    }
                }
                // A master on row 1 with two plain details fills rows 1 and 2, and the next master
                // starts on row 4, leaving row 3 blank. Without details the next master follows at
                // once on row 2.
                next = any ? r + 1 : row + 1;
            }
            row = next;
            ++AResult.RowsWritten;
            // The question comes after the whole record, so cancelling does not split a master
            // from its details.
            if (AProgress.Step && !AProgress.Step(AResult.RowsWritten)) {
                AResult.Cancelled = true;
                break;
            }
        }
    } catch (...) {
        for (auto& t : tables) t->End();
        throw;
    }
    for (auto& t : tables) t->End();
    return row;
}

// Walks a one-table source (line grid, list view, tree view) row by row.
void WalkRows(TExportTable& ATable, int ALimit, TExportProgress& AProgress, TExportResult& AResult,
              const std::function<void(int AIndex)>& ARow) {
    // RowsTotal and RowsWritten add up over several sheets, while Start and Step count within one
    // table. Begin and End are not called, so this walk suits only sources that keep the empty
    // base versions.
    AResult.RowsTotal += ATable.RowCount();
    if (AProgress.Start) AProgress.Start(ATable.RowCount());
    int i = 0;
    for (ATable.First(); !ATable.Eof(); ATable.Next(), ++i) {
        // Reaching the limit is not a cancellation: the remaining rows are left out and the caller
        // goes on.
        if (i >= ALimit) break;
        ARow(i);
        ++AResult.RowsWritten;
        if (AProgress.Step && !AProgress.Step(i + 1)) {
            AResult.Cancelled = true;
            break;
        }
    }
}

// One ".xls" cell from a shown text: INTEGER for a whole number from 0 to 65535 of an
// integer column, NUMBER for any other number of a numeric column, else a LABEL of the text.
void XlsCell(TXLSWriter& AWriter, const TShownNumbers& ANumbers, int ARow, int ACol, TExportValueKind AKind,
             const QString& AText) {
    double value = 0;
    if (IsNumeric(AKind) && ANumbers.Read(AText, value)) {
        // The range is tested before the cast, since a double that does not fit a 16-bit word has
        // no defined result. In an integer column 1200 goes out as INTEGER, while -5 and 70000 go
        // out as NUMBER.
        if (AKind == TExportValueKind::Integer && value >= 0 && value <= 65535 && std::floor(value) == value)
            AWriter.CellWord(ARow, ACol, static_cast<std::uint16_t>(value));
        else
            AWriter.CellDouble(ARow, ACol, value);
    } else {
        // Dates and booleans land here too, so an .xls holds them as shown texts. A blob's text is
        // dropped and its cell stays empty.
        AWriter.CellStr(ARow, ACol, AKind == TExportValueKind::Blob ? QString() : AText);
    }
}

WorkbookWriter::Align SheetAlign(TAlignment A) {
    return A == taRightJustify ? WorkbookWriter::Align::Right
           : A == taCenter     ? WorkbookWriter::Align::Center
                               : WorkbookWriter::Align::Left;
}

bool IsTextKind(TExportValueKind AKind) {
    return AKind == TExportValueKind::Text || AKind == TExportValueKind::Boolean || IsDateKind(AKind);
}

} // namespace

bool MakeExportSource(const QList<QWidget*>& AGrids, TImpStringgrid* ATotals, std::vector<TRefillRoutine> ARefills,
                      TExportSource& ASource) {
    // Starts from an empty source, as ASource may have been used before. A false return can leave
    // some tables in it, and such a source must not be written.
    ASource = TExportSource();
    TExportGridKind first{};
    for (QWidget* grid : AGrids) {
        TExportGridKind kind;
        if (!ExportGridKind(grid, kind)) return false;
        // All grids must be of one kind, because the writers choose between the data-grid layout
        // and the others by the first table.
        if (ASource.Tables.empty()) first = kind;
        else if (kind != first) return false;
        ASource.Tables.push_back(MakeExportTable(grid));
    }
    if (ASource.Tables.empty()) return false;
    // Data grids: a master with at most a detail and a sub-detail.
    if (first == TExportGridKind::DataGrid && ASource.Tables.size() > 3) ASource.Tables.resize(3);
    ASource.Refills = std::move(ARefills);
    ASource.Totals = ATotals;
    return true;
}

// Builds a reader and so asks the locale on every call; loops over cells keep one TShownNumbers
// instead.
bool ShownNumber(const QString& AText, double& AValue) { return TShownNumbers().Read(AText, AValue); }

TShownNumbers::TShownNumbers() {
    const QLocale locale;
    const QString decimal = locale.decimalPoint(), group = locale.groupSeparator();
    // The quick path needs a one-character decimal sign within Latin-1 and at most one group
    // character; other locales take the general routines.
    FSingleChars = decimal.size() == 1 && decimal[0].unicode() <= 255 && group.size() <= 1;
    if (FSingleChars) {
        FDecimal = decimal[0];
        FGroup = group.isEmpty() ? QChar() : group[0];
    }
}

// Only signs, digits and the two separators; the group separators dropped and the decimal
// one read as a point: what the general routines (IsFloatStr, then the text read without its
// separators) make of it, without asking the locale again for every cell.
bool TShownNumbers::Read(const QString& AText, double& AValue) const {
    if (!FSingleChars) {
        if (!IsFloatStr(AText)) return false;
        AValue = StringToFloatDefSkipping(AText, 0);
        return std::isfinite(AValue);
    }
    if (AText.isEmpty()) return false;
    QVarLengthArray<char, 64> kept;
    for (const QChar ch : AText) {
        if ((ch >= u'0' && ch <= u'9') || ch == u'+' || ch == u'-') kept.append(static_cast<char>(ch.unicode()));
        else if (ch == FDecimal) kept.append('.');
        else if (ch != FGroup || FGroup.isNull()) return false;
    }
    bool ok = false;
    const double value = QByteArray::fromRawData(kept.constData(), kept.size()).toDouble(&ok);
    if (!ok || !std::isfinite(value)) return false;
    AValue = value;
    return true;
}

QString ColumnNumberFormat(const TExportTable& ATable, int AColumn) {
    const TExportColumn& c = ATable.Columns()[AColumn];
    if (ATable.Kind() == TExportGridKind::StringGrid) {
        if (c.Alignment != taRightJustify) return QStringLiteral("@");
        // The first data row decides for the whole column: "1,234.50" loses its group sign, has
        // its point at index 4 of 7 characters and so gives two decimals, "0.00_)". An empty grid
        // or a masked first value makes the column text.
        QString text = const_cast<TExportTable&>(ATable).FirstRowText(AColumn);
        const QString group = QLocale().groupSeparator();
        if (!group.isEmpty()) text.remove(group);
        double value = 0;
        if (!ShownNumber(text, value)) return QStringLiteral("@");
        const qsizetype point = text.indexOf(QLocale().decimalPoint());
        return DecimalsFormat(point < 0 ? 0 : static_cast<int>(text.trimmed().size() - point - 1));
    }
    if (ATable.Kind() != TExportGridKind::DataGrid) return QStringLiteral("@");
    if (IsNumeric(c.Kind)) {
        // The first match wins, so a name holding both TAX and PRICE takes the price decimals. A
        // numeric column that matches nothing gets 2.
        const QString name = c.FieldName.toUpper();
        int n = 2;
        if (name.contains(QLatin1String("QUANTITY")) || name.contains(QLatin1String("QTY"))) n = FormatQtyFloat;
        else if (name.contains(QLatin1String("PRICE"))) n = FormatPriceFloat;
        else if (name.contains(QLatin1String("AMOUNT")) || name.contains(QLatin1String("TAX"))) n = FormatAmountFloat;
        return DecimalsFormat(n);
    }
    switch (c.Kind) {
    case TExportValueKind::Date: return SheetPattern(FixedFormatSettings.ShortDateFormat) + QStringLiteral(";@");
    case TExportValueKind::Time: return SheetPattern(FixedFormatSettings.LongTimeFormat) + QStringLiteral(";@");
    case TExportValueKind::DateTime:
        return SheetPattern(FixedFormatSettings.ShortDateFormat) + QLatin1Char(' ') +
               SheetPattern(FixedFormatSettings.LongTimeFormat) + QStringLiteral(";@");
    default: return QStringLiteral("@");
    }
}

TExportResult WriteGridsToXls(TExportSource& ASource, const QString& AFileName, TExportProgress& AProgress) {
    const TShownNumbers numbers;
    TExportResult result;
    TXLSWriter writer(AFileName);
    if (!writer.IsOpen()) {
        result.Error = writer.ErrorString();
        return result;
    }
    TExportTable& first = *ASource.Tables[0];
    const bool data = first.Kind() == TExportGridKind::DataGrid;
    writer.WriteBOF();
    writer.WriteDimensions();
    // Row 0 holds the titles, so data runs from row 1 to this row. A tree view has no title row
    // and can use one row more, hence its limit of lastRow + 1.
    const int lastRow = writer.maxRows;
    if (data) {
        // A closed data set still gives a file with the titles alone, because its Eof is true from
        // the start.
        const std::vector<int> offsets = ColumnOffsets(ASource);
        for (size_t t = 0; t < ASource.Tables.size(); ++t)
            for (int c = 0; c < ASource.Tables[t]->Columns().size(); ++c)
                writer.CellStr(0, offsets[t] + c, ASource.Tables[t]->Columns()[c].Title);
        WalkDataGrids(ASource, ASource.Tables.size(), 1, lastRow, AProgress, result, [&](int ATable, int ARow, TExportTable& ATableSource) {
            const auto& cols = ATableSource.Columns();
            for (int c = 0; c < cols.size(); ++c)
                XlsCell(writer, numbers, ARow, offsets[static_cast<size_t>(ATable)] + c, cols[c].Kind, ATableSource.Text(c));
        });
    } else if (first.Kind() == TExportGridKind::TreeView) {
        // The node's level serves as the column number, so the sheet shows the tree by indenting.
        WalkRows(first, lastRow + 1, AProgress, result, [&](int i) { writer.CellStr(i, first.Level(), first.Text(0)); });
    } else {
        const auto& cols = first.Columns();
        for (int c = 0; c < cols.size(); ++c) writer.CellStr(0, c, cols[c].Title);
        // Only the first of several line grids or list views is written here; the .xlsx form gives
        // each its own sheet.
        WalkRows(first, lastRow, AProgress, result, [&](int i) {
            for (int c = 0; c < cols.size(); ++c)
                XlsCell(writer, numbers, i + 1, c, first.Kind() == TExportGridKind::StringGrid ? cols[c].Kind : TExportValueKind::Text,
                        first.Text(c));
        });
    }
    // A cancelled walk comes here as well: the file is closed with the rows it has, and Cancelled
    // in the result tells it apart.
    writer.WriteEOF();
    result.LabelsCut = writer.CutLabels();
    result.Written = writer.Finish();
    if (!result.Written) result.Error = writer.ErrorString();
    return result;
}

TExportResult WriteGridsToXlsx(TExportSource& ASource, const QString& AFileName, TExportProgress& AProgress) {
    const TShownNumbers numbers;
    TExportResult result;
    TExportTable& first = *ASource.Tables[0];
    const bool data = first.Kind() == TExportGridKind::DataGrid;
    WorkbookWriter writer(data ? QStringLiteral("Sheet1") : first.Name());
    writer.SetAutoWidth(true);
    writer.SetOverlapped(true);  // the library writes the cells while the grid is read on
    if (!writer.Open(AFileName)) {
        result.Error = writer.ErrorString();
        return result;
    }
    lxw_format* title = writer.CellFormat(true, WorkbookWriter::Align::Center);
    if (data) {
        const std::vector<int> offsets = ColumnOffsets(ASource);
        // Formats per column: the number (or date) format and the alignment; texts of a
        // numeric column that are no number (masked) are written as texts in its alignment.
        std::vector<std::vector<lxw_format*>> valueFormats(ASource.Tables.size()), textFormats(ASource.Tables.size());
        for (size_t t = 0; t < ASource.Tables.size(); ++t) {
            TExportTable& table = *ASource.Tables[t];
            for (int c = 0; c < table.Columns().size(); ++c) {
                const TExportColumn& col = table.Columns()[c];
                const auto align = SheetAlign(col.Alignment);
                valueFormats[t].push_back(writer.CellFormat(false, align, ColumnNumberFormat(table, c)));
                textFormats[t].push_back(writer.CellFormat(false, align, QStringLiteral("@")));
                writer.WriteText(0, offsets[t] + c, col.Title, title);
                writer.SetColumnFormat(offsets[t] + c, valueFormats[t].back());
            }
        }
        // The goods' photo as a link after the columns of a single grid with a goods code.
        int photoSource = -1;
        // The first free column on the right: a single table with columns 0 to 4 gets its photo
        // link in column 5.
        const int photoColumn = static_cast<int>(first.Columns().size());
        QString downloadUrl;
        // DM is tested before it is used, and the link column appears only when the company data
        // set has the field for the address prefix.
        if (ASource.Tables.size() == 1 && DM && DM->OurCompanyCDataSet.Active() &&
            DM->OurCompanyCDataSet.FindField(QStringLiteral("downloadurl"))) {
            for (int c = 0; c < first.Columns().size(); ++c)
                if (first.Columns()[c].FieldName.compare(QLatin1String("PartNumber"), Qt::CaseInsensitive) == 0) photoSource = c;
            if (photoSource >= 0) {
                downloadUrl = DM->OurCompanyCDataSet.IsEmpty()
                                  ? QString()
                                  : DM->OurCompanyCDataSet.FieldByName(QStringLiteral("downloadurl")).AsString();
                writer.WriteText(0, photoColumn, GetLangString(QStringLiteral("Photograph")), title);
                writer.SetColumnFormat(photoColumn, writer.CellFormat(false, WorkbookWriter::Align::Left));
            }
        }
        // An .xlsx sheet has 1048576 rows, numbered 0 to 1048575, and row 0 holds the titles. The
        // returned row is kept for the totals.
        const int next = WalkDataGrids(ASource, ASource.Tables.size(), 1, 1048575, AProgress, result,
                                       [&](int ATable, int ARow, TExportTable& ATableSource) {
            const auto t = static_cast<size_t>(ATable);
            const auto& cols = ATableSource.Columns();
            for (int c = 0; c < cols.size(); ++c) {
                if (!cols[c].HasField) continue;
                const QString text = ATableSource.Text(c);
                const int at = offsets[t] + c;
                double value = 0;
                QDateTime when;
                if (IsNumeric(cols[c].Kind) && numbers.Read(text, value))
                    writer.WriteNumber(ARow, at, value, valueFormats[t][static_cast<size_t>(c)]);
                else if (IsDateKind(cols[c].Kind) && ShownDateTime(text, cols[c].Kind, when))
                    writer.WriteDateTime(ARow, at, when, valueFormats[t][static_cast<size_t>(c)]);
                else
                    writer.WriteText(ARow, at, cols[c].Kind == TExportValueKind::Blob ? QString() : text,
                                     textFormats[t][static_cast<size_t>(c)]);
            }
            if (ATable == 0 && photoSource >= 0) {
                RecWZ goods;
                const QString code = ATableSource.Text(photoSource);
                // An empty code is not looked up, and goods is read only after IsValidPartNumber
                // has accepted the code.
                if (!code.isEmpty() && IsValidPartNumber(*DM, code, goods) && !goods.photograph_url.isEmpty()) {
                    QString url = downloadUrl + goods.photograph_url;
                    // Inside a formula's string a quote is written twice; a single one in the
                    // address would end the string early.
                    url.replace(QLatin1Char('"'), QStringLiteral("\"\""));
                    writer.WriteFormula(ARow, photoColumn, QStringLiteral("=HYPERLINK(\"%1\")").arg(url));
                }
            }
        });
        // Totals in the row the next master would take, under the master's columns.
        TImpStringgrid* totals = ASource.Totals;
        if (totals && !totals->isHidden() && totals->RowCount() > 0) {
            const auto& cols = first.Columns();
            for (int c = 0; c < cols.size(); ++c) {
                if (!cols[c].HasField) continue;
                // Position counts hidden columns too, so the totals grid must keep a column for
                // each of the master's, hidden or not. One fixed column and position 3 read column
                // 4.
                const int source = totals->FixedCols() + cols[c].Position;
                if (source >= totals->ColCount()) continue;
                const QString text = totals->GetDisplayValue(source, 0);
                double value = 0;
                if (IsNumeric(cols[c].Kind) && numbers.Read(text, value)) writer.WriteNumber(next, c, value, valueFormats[0][static_cast<size_t>(c)]);
                else writer.WriteText(next, c, text, textFormats[0][static_cast<size_t>(c)]);
            }
        }
    } else {
        for (size_t t = 0; t < ASource.Tables.size(); ++t) {
            TExportTable& table = *ASource.Tables[t];
            // The first table uses the sheet the writer was opened with; each later one needs a
            // new sheet.
            if (t > 0 && !writer.AddSheet(table.Name())) break;
            const auto& cols = table.Columns();
            if (table.Kind() == TExportGridKind::TreeView) {
                // Without a title row all 1048576 rows are open to nodes, against 1048575 below.
                WalkRows(table, 1048576, AProgress, result,
                         [&](int i) { writer.WriteText(i, table.Level(), table.Text(0), nullptr); });
            } else {
                std::vector<lxw_format*> formats;
                for (int c = 0; c < cols.size(); ++c) {
                    formats.push_back(writer.CellFormat(false, SheetAlign(cols[c].Alignment), ColumnNumberFormat(table, c)));
                    writer.SetColumnFormat(c, formats.back());
                    writer.WriteText(0, c, cols[c].Title, title);
                }
                const bool numeric = table.Kind() == TExportGridKind::StringGrid;
                WalkRows(table, 1048575, AProgress, result, [&](int i) {
                    for (int c = 0; c < cols.size(); ++c) {
                        const QString text = table.Text(c);
                        double value = 0;
                        if (numeric && cols[c].Alignment == taRightJustify && numbers.Read(text, value))
                            writer.WriteNumber(i + 1, c, value, formats[static_cast<size_t>(c)]);
                        else
                            writer.WriteText(i + 1, c, text, formats[static_cast<size_t>(c)]);
                    }
                });
            }
            // Cancelling in one sheet also drops the sheets after it; the workbook is still
            // finished below.
            if (result.Cancelled) break;
        }
    }
    result.Written = writer.Finish();
    if (!result.Written) result.Error = writer.ErrorString();
    return result;
}

TExportResult WriteGridsToCsv(TExportSource& ASource, const QString& AFileName, TExportProgress& AProgress,
                              bool AQuoteTexts) {
    TExportResult result;
    TExportTable& table = *ASource.Tables[0];
    // Tree views have no text form; a data grid whose data set is not open writes no file.
    if (table.Kind() == TExportGridKind::TreeView || !table.IsOpen()) {
        // Leaving before Open means that no file is created and one already there is not touched.
        result.NoFile = true;
        return result;
    }
    tarvik::exporting::DelimitedTextOptions options;
    options.byteOrderMark = true;
    tarvik::exporting::DelimitedTextWriter writer(options);
    if (!writer.Open(AFileName)) {
        result.Error = writer.ErrorString();
        return result;
    }
    const auto& cols = table.Columns();
    for (int c = 0; c < cols.size(); ++c) writer.WriteText(0, c, cols[c].Title);
    const bool quoteTexts = AQuoteTexts && table.Kind() == TExportGridKind::DataGrid;
    const auto row = [&](int i) {
        for (int c = 0; c < cols.size(); ++c) {
            if (quoteTexts && IsTextKind(cols[c].Kind)) writer.WriteQuotedText(i + 1, c, table.Text(c));
            else writer.WriteText(i + 1, c, table.Text(c));
        }
    };
    if (table.Kind() == TExportGridKind::DataGrid) {
        int i = 0;
        // Only the first table takes part, so details are neither refilled nor walked. The limit
        // is INT_MAX - 1 because the walk computes row + 1, which must still fit an int.
        WalkDataGrids(ASource, 1, 1, INT_MAX - 1, AProgress, result, [&](int, int, TExportTable&) { row(i++); });
    } else {
        WalkRows(table, INT_MAX, AProgress, result, row);
    }
    result.Written = writer.Finish();
    if (!result.Written) result.Error = writer.ErrorString();
    return result;
}

} // namespace tarvik::exchange
