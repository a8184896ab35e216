#pragma once
// The import and export entries of the list windows, installed by the data-exchange module at
// start-up. A list offers an import or export button only while its entry is installed.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <vector>

class QWidget;
class TImpStringgrid;

// Fixed columns that every imported row also receives, with their values.
using TFieldsEx = QList<QPair<QString, QVariant>>;

struct TDataExchange {
    // The import wizard into table ATable with the list's grid AGrid as the columns to fill.
    // Every imported row also gets AExtra; ANotImported are kept out of the mapping; with
    // AKeyFields a row may update the matching record, and AReceived (when given) gets one
    // field-name-to-value map per imported row.
    std::function<void(const QString& ATable, QWidget* AGrid, const TFieldsEx& AExtra, const QStringList& ANotImported,
                       const QStringList& AKeyFields, std::vector<QVariantMap>* AReceived)>
        ImportFromExcel;
    // The import wizard filling a string grid instead of a table.
    std::function<void(TImpStringgrid* AGrid)> ImportToGrid;
    // Asks for a file and writes the grids (data grids, string grids or list views) with the
    // totals row (may be none).
    std::function<void(const QList<QWidget*>& AGrids, TImpStringgrid* ATotals)> ExportGridsToFile;
    // The same for a master data grid with its detail (and sub-detail) grids: ARefills[i]
    // refills AGrids[i + 1] for the current record of the grid before it (an empty routine:
    // the grid follows its master by itself), since a detail's own data-set events are
    // silenced while the export moves the master.
    std::function<void(const QList<QWidget*>& AGrids, TImpStringgrid* ATotals,
                       const std::vector<std::function<void()>>& ARefills)>
        ExportDetailGridsToFile;
};

// The entries in force; empty members until the data-exchange module installs them.
TDataExchange& DataExchange();
