#pragma once
// The export entry of every list, report, document list and editor: asks for the file
// (".xls", ".xlsx", ".csv" or ".txt"), then writes what the grids show through the
// progress dialog. Data grids may come as master, detail and sub-detail, each detail with
// the routine that refills it for its master's current record.

#include "reports/exchange/ExportTable.h"

#include <QList>
#include <QString>
#include <functional>
#include <vector>

class QWidget;
class TImpStringgrid;

void ExportGridsToFile(const QList<QWidget*>& AGrids, TImpStringgrid* ATotalGrid,
                       std::vector<tarvik::exchange::TRefillRoutine> ARefills = {});

// The file name proposed for a window's caption: each of \ / : * ? < > | and the double
// quote replaced by "-", cut to 220 characters.
QString ProposedExportName(const QString& ACaption);

// How an exported workbook is opened (the desktop's program; tests put their own).
std::function<bool(const QString& AFileName)>& ExportOpenFile();

// Puts ExportGridsToFile into the lists' data-exchange service (with and without the detail
// grids' refill routines).
void InstallGridExport();
