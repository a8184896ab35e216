#pragma once
// The opening-stock and stock-take entry windows as the main window opens them, and what the
// period operations ask of the open ones before they read the tables.

#include <QDateTime>
#include <QString>

class QWidget;
struct QMetaObject;

// The opening-stock list ("first").
const QMetaObject* OpeningStockClass();
QWidget* CreateOpeningStock(QWidget* parent);

// The stock-take entry ("pdblr") of the business month, at the stock-take moment of the
// current period; on show it chooses the first warehouse of its filter that the operator may
// write into and reads its rows. Database errors of reading the moment propagate.
const QMetaObject* StockTakeEntryClass();
QWidget* CreateStockTakeEntry(QWidget* parent, const QDateTime& ABusinessDate);

// Every open window of the kind posts the row being edited and writes its pending rows, so that
// the opening of the books (qckc) or the profit-and-loss posting (the month table) reads what
// is on screen.
void SavePendingOpeningStock();
// After the books were opened: the open opening-stock windows turn read-only.
void OpeningStockBooksOpened();
void SavePendingStockTake();
