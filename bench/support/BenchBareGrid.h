#pragma once
// The floor of a grid's move: a plain table view, as large as the grid measured and over a
// model of as many rows and columns that knows nothing of data sets, moved down with the Down
// key. What it costs per key is what any table view pays for the move itself (the selection,
// the scroll by one row once the current row reaches the bottom); the data grid's own move is
// measured against it in the same run, and so is the view with the bare lookup after each key.

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>

#include <chrono>
#include <functional>
#include <vector>

#include "bench/support/BenchMedians.h"

namespace tarvik::bench {

class TBareGridModel : public QAbstractTableModel {
public:
    TBareGridModel(int ARows, int AColumns) : FRows(ARows), FColumns(AColumns) {}
    int rowCount(const QModelIndex& AParent = QModelIndex()) const override { return AParent.isValid() ? 0 : FRows; }
    int columnCount(const QModelIndex& AParent = QModelIndex()) const override {
        return AParent.isValid() ? 0 : FColumns;
    }
    QVariant data(const QModelIndex& AIndex, int ARole) const override {
        if (ARole != Qt::DisplayRole) return QVariant();
        return QString::number(AIndex.row() * 10 + AIndex.column());
    }

private:
    int FRows, FColumns;
};

// Milliseconds per Down key of a plain table view of ASize with ARowHeight over ARows rows and
// AColumns columns of AColumnWidth, from its first row, the median of five runs of AMoves keys
// after a warm one. With APainted every move is painted before the next. With AEach, it is
// called with the move's number after every key (before the painting) and its time counts with
// the move's: a lookup sent there pays what it pays beside a view that moves, and the view's
// scroll (a copy of the viewport's pixels) what it pays beside the lookup.
inline double BareGridMsPerMove(QSize ASize, int ARowHeight, int ARows, int AColumns, int AColumnWidth, int AMoves,
                                bool APainted, const std::function<void(int)>& AEach = {}) {
    TBareGridModel model(ARows, AColumns);
    QTableView view;
    view.setModel(&model);
    view.verticalHeader()->hide();
    view.verticalHeader()->setMinimumSectionSize(1);
    view.verticalHeader()->setDefaultSectionSize(ARowHeight);
    view.horizontalHeader()->setDefaultSectionSize(AColumnWidth);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.resize(ASize);
    view.show();
    QApplication::processEvents();
    std::vector<double> runs;
    for (int run = 0; run < 6; ++run) {
        view.setCurrentIndex(model.index(0, 0));
        QApplication::processEvents();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < AMoves; ++i) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
            QApplication::sendEvent(&view, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
            QApplication::sendEvent(&view, &release);
            if (AEach) AEach(i);
            if (APainted) QApplication::processEvents();
        }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        QApplication::processEvents();
        if (run > 0) runs.push_back(ms / AMoves);
    }
    return Median(runs);
}

}  // namespace tarvik::bench
