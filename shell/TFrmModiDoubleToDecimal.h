#pragma once
// The amount-column upgrade: databases of earlier releases keep quantities, prices and
// amounts in floating-point columns; at start-up they are converted to decimal(48,8) default 0
// in a small progress window before the sign-in.
//
// The marker xsdhz.TotalQuantity tells an old database: while it is not decimal, every double
// column and every decimal column without a default is converted; once it is decimal, only the
// double columns that remain are, so an upgraded database is not redefined at every start.

#include "foundation/forms/TBaseForm.h"

#include <QStringList>
#include <utility>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class TFrmModiDoubleToDecimal : public TBaseForm {
    Q_OBJECT
public:
    explicit TFrmModiDoubleToDecimal(QWidget* parent = nullptr);

    QLabel* lbProgress;
    QProgressBar* ProgressBar1;
    QPushButton* btnClose;
    QTimer* Timer1;
    bool FCancel = false;

    // The number of columns to convert; 0 when there is nothing to do or on any error.
    int GetColCount();
    void ConvertColumns();
    void FormCloseQuery(bool& CanClose) override;

    // The statements that convert one column: change its type, then fill its empty values.
    static std::pair<QString, QString> ColumnStatements(const QString& ATable, const QString& AColumn);

private:
    // table, column of every column to convert, in the server's order.
    std::vector<std::pair<QString, QString>> ColumnsToConvert();
    bool OldDatabase();
};
