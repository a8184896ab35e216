#pragma once
// The grid export's file writing, without windows: the grids of one export (all of one kind,
// master first) written to ".xls" (BIFF2 worksheet), ".xlsx" (workbook) or delimited text.
// Every cell comes from the text the grid shows: a cell is a number only when its column
// is numeric and the text reads as one (thousands separators skipped), so masked values
// ("*****") stay texts; a text is never written as a formula.
//
// Master, detail and sub-detail data grids: a master record's row holds its fields and the
// first detail record's fields in the columns after it; further detail records take the
// rows below; each detail record's sub-detail records follow below it in the columns after
// the detail's; a master with detail records is followed by one empty row. A detail grid is
// refilled for each master record by its refill routine when one is given.
//
// Files are written beside the target under a temporary name and renamed over it when
// complete: a failure leaves an existing file as it was.

#include "reports/exchange/ExportTable.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TImpStringgrid;

namespace tarvik::exchange {

struct TExportProgress {
    std::function<void(int maximum)> Start;
    // After each record, row or item (its count so far); false once the operator cancelled.
    std::function<bool(int position)> Step;
};

struct TExportSource {
    std::vector<std::unique_ptr<TExportTable>> Tables;  // master first
    std::vector<TRefillRoutine> Refills;                 // [i] refills Tables[i + 1]
    TImpStringgrid* Totals = nullptr;                    // one-row totals under the master
};

struct TExportResult {
    bool Written = false;    // the file is complete under its name
    bool NoFile = false;     // the kind has no such form (a tree view as text): nothing written
    bool Cancelled = false;  // stopped by the operator; what was collected is saved
    QString Error;           // why the file could not be written
    int RowsWritten = 0;     // master records (or rows, items, nodes) in the file
    int RowsTotal = 0;       // ... of so many
    int LabelsCut = 0;       // ".xls" texts cut to 255 characters
    bool Incomplete() const { return Written && !Cancelled && (RowsWritten < RowsTotal || LabelsCut > 0); }
};

// Builds the sources of the grids; false when a grid is of no grid kind or the grids are not
// all of the first one's kind.
bool MakeExportSource(const QList<QWidget*>& AGrids, TImpStringgrid* ATotals, std::vector<TRefillRoutine> ARefills,
                      TExportSource& ASource);

// The number a shown text stands for: the text with its thousands separators read in the
// interface's number format; false for any other text (masked, empty, words).
bool ShownNumber(const QString& AText, double& AValue);
// The same with the interface's separators taken once, for the cells of one export.
class TShownNumbers {
public:
    TShownNumbers();
    bool Read(const QString& AText, double& AValue) const;

private:
    QChar FDecimal, FGroup;
    bool FSingleChars = false;  // both separators one Latin-1 character (else the general way)
};
// The spreadsheet number format of a data-grid column (its field's kind and name, the
// decimals in force), of a line grid's right-aligned column (the decimals of its first data
// row's text), or "@" for text.
QString ColumnNumberFormat(const TExportTable& ATable, int AColumn);

// ".xls": a BIFF2 worksheet (data grids: master with detail and sub-detail; a line grid, a
// list view or a tree view: the first one), at most 65,535 rows.
TExportResult WriteGridsToXls(TExportSource& ASource, const QString& AFileName, TExportProgress& AProgress);
// ".xlsx": data grids on one sheet with titles, formats, totals and the goods photo link;
// each line grid, list view or tree view on a sheet of its own named by the component.
TExportResult WriteGridsToXlsx(TExportSource& ASource, const QString& AFileName, TExportProgress& AProgress);
// Comma-separated UTF-8 text with a byte-order mark, every line ended by CR LF; the first
// grid only; a tree view has no such form. AQuoteTexts: data-grid text fields (strings,
// Booleans, dates) always between double quotes. A cancelled export keeps its lines.
TExportResult WriteGridsToCsv(TExportSource& ASource, const QString& AFileName, TExportProgress& AProgress,
                              bool AQuoteTexts = false);

} // namespace tarvik::exchange
