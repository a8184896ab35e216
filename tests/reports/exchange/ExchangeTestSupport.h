#pragma once
// Grids for the export tests: data grids over in-memory data sets, line grids, list and tree
// views, and a reader of comma-separated text that refuses anything outside the strict form.

#include "foundation/controls/TDBGridColumn.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/controls/TImpStringgrid.h"
#include "platform/data/DataSet.h"
#include "reports/exchange/GridExport.h"

#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace tarvik::exchange::test {

struct TTestColumn {
    TTestColumn(const char* AName, tarvik::data::TFieldType AType = tarvik::data::TFieldType::String,
                const char* ATitle = "", TAlignment AAlignment = taLeftJustify)
        : Name(QString::fromUtf8(AName)), Type(AType), Title(QString::fromUtf8(ATitle)), Alignment(AAlignment) {}
    QString Name;
    tarvik::data::TFieldType Type = tarvik::data::TFieldType::String;
    QString Title;
    TAlignment Alignment = taLeftJustify;
};

// A data grid over its own data set.
struct TTestDataGrid {
    TTestDataGrid(const std::vector<TTestColumn>& AColumns, std::vector<std::vector<QVariant>> ARows,
                  const QString& AName = QStringLiteral("DBGrid1"));
    std::unique_ptr<tarvik::data::TDataSet> DataSet;
    std::unique_ptr<TDBGridH> Grid;
};

// Splits RFC 4180 text (CR LF line ends, quoted values with doubled quotes); false with the
// reason for any departure (a bare quote, a lone CR or LF outside quotes, a missing last CR LF).
bool ReadStrictCsv(const QByteArray& AText, std::vector<QStringList>& ARows, QString& AWhy);

// Runs one export without a dialog.
TExportResult WriteXls(const QList<QWidget*>& AGrids, const QString& AFile, TImpStringgrid* ATotals = nullptr,
                       std::vector<TRefillRoutine> ARefills = {});
TExportResult WriteXlsx(const QList<QWidget*>& AGrids, const QString& AFile, TImpStringgrid* ATotals = nullptr,
                        std::vector<TRefillRoutine> ARefills = {});
TExportResult WriteCsv(const QList<QWidget*>& AGrids, const QString& AFile);

// The interface language of the program folder (Lang/Lang.ini), with the texts reloaded. When
// the test has set no program folder of its own, the process is given one first.
void SetInterfaceLanguage(const QString& AName);

} // namespace tarvik::exchange::test
