#pragma once
// The advanced search dialog of list windows: two rows of column, operator and value, joined
// by and or or, over the columns of the window's grid. It remembers per window the chosen
// columns, the operator last used with each column and the values typed for each column.

#include "foundation/forms/TBaseModalInputForm.h"
#include "foundation/lists/TConditions.h"

class QCheckBox;
class QComboBox;
class QRadioButton;
class TDBGridColumn;
class TDBGridH;

class TFrmSearch : public TBaseModalInputForm {
    Q_OBJECT
public:
    // The modal result of the All button.
    static constexpr int mrAll = 8;

    // AOwner is the list window; its object name is the dialog's section in the layout file.
    TFrmSearch(QWidget* AOwner, TDBGridH* ADBGrid);
    ~TFrmSearch() override;

    QComboBox *cboFields1, *cboFields2, *cboOperators1, *cboOperators2, *EdtExpr1, *EdtExpr2;
    QRadioButton *rbAnd, *rbOr;
    QCheckBox *chkCaseSensitive, *chkSearchHidden;
    QPushButton* btnALL;

    void PrepareFilter(TConditions& AConditions);
    // One row to one condition; false when the row gives none.
    bool SearchItem(QComboBox* oField, QComboBox* oOp, TCondition& result, QComboBox* oExpr);

    // Operator position to comparison code.
    static int MatchTypeOfOperator(int APosition);

protected:
    void done(int r) override;

private:
    void AddToHistory(QComboBox* AExpr);
    void FillFields();
    TDBGridColumn* ColumnOfPosition(int APosition) const;
    void FieldChanged(int ARow);
    void OperatorChanged(QComboBox* oOp, QComboBox* oExpr);
    QString LayoutFile() const;

    TDBGridH* FDBGrid;
    QString FSection;
};
