#pragma once
// Pieces the production order and the job assignment share: their column lists, a pair of date
// columns edited through one floating date control, the correction of one stored cell of a
// saved document from the browse mode, and the stock on hand of all warehouses.

#include "documents/inventory/StockColumns.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TBaseVoucherForm;
class TGridDateEditor;
class TImpStringgrid;

// The columns of the production order's grid (97) and of the job assignment's (61), in order.
std::vector<TStockColumn> ProductionOrderColumns();
std::vector<TStockColumn> JobAssignmentColumns();

// The date columns of the grid edited through one floating date control, shown over the cell
// while AEditable answers true; a chosen date is written "yyyy-MM-dd", an empty cell shows
// today and stays empty until a date is chosen. Focus going from the grid into the control
// neither commits the cell nor moves the cursor on. The control carries the object name.
TGridDateEditor* NewGridDateColumns(TImpStringgrid* AGrid, const std::vector<int>& ACols,
                                    std::function<bool()> AEditable, const QString& AName);

// The stored cell of a saved line corrected without editing the document: the operator is
// asked for the new text (the column's title, "/", the line number, and "(yyyy-MM-dd)" for a
// date), and the line table's field AField of the document's line is updated alone, in its own
// transaction, with the text escaped. A date field takes a date "yyyy-mm-dd" or nothing (an
// emptied date is stored as NULL); other text is refused with a message before any statement
// runs. The cell takes the new text when the server took it; a refusal is shown and the cell
// keeps its value.
void EditStoredCell(TBaseVoucherForm& AForm, int ACol, int ARow, const QString& AField, bool ADate);

// The stock on hand of the goods over all warehouses, at quantity precision.
QString AllWarehousesQOH(const QString& APartNumber);
