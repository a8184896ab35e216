#pragma once
// The date control that floats over one date column of a grid: it is laid over the current
// cell while that column is entered and the grid takes input, shows the cell's date and writes
// the date the operator chooses back into it. A printable key typed in the grid on that column
// moves the focus into the control (the key itself is dropped), as the grids of the editors
// and the opening-stock list handle their production dates. The grid stays the owner of the
// values: the control reads and writes them through the two functions it is given.

#include <QDate>
#include <QObject>
#include <functional>

class QAbstractItemView;
class QDateEdit;
class QModelIndex;

class TGridDateEditor : public QObject {
    Q_OBJECT
public:
    // AColumn: whether a model column is the date column. AEditable: whether the grid takes
    // input now. ARead and AWrite: the date of a model row (an invalid date for none), and
    // writing one (false when the row refused it).
    TGridDateEditor(QAbstractItemView* AGrid, std::function<bool(int AColumn)> AColumn,
                    std::function<bool()> AEditable, std::function<QDate(int ARow)> ARead,
                    std::function<bool(int ARow, const QDate& ADate)> AWrite);
    ~TGridDateEditor() override;

    QDateEdit* Editor() const { return FEditor; }
    // Lays the control over the current cell, or hides it, as the grid stands now.
    void Place();
    // A key the grid received: true when the control took over (the key is then dropped).
    bool GridKeyPress(int AKey, const QString& AText);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Chosen(const QDate& ADate);

    QAbstractItemView* FGrid;  // the parent: the control never outlives it
    QDateEdit* FEditor;
    std::function<bool(int)> FColumn;
    std::function<bool()> FEditable;
    std::function<QDate(int)> FRead;
    std::function<bool(int, const QDate&)> FWrite;
    int FRow = -1;
    bool FLoading = false;
};
