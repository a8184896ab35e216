#pragma once
// The batch stock report: the batches of the batch table with their expiry dates, the goods'
// pick mode and the supplier of each batch; two boxes narrow it to batches about to expire
// within the expiry-notice window or already expired; a pane below shows what was drawn from
// the current batch, and double-clicks open the receipt of a batch or the document that drew
// from it. No date range: the date frame is hidden.

#include "reports/TDefinedReport.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QToolButton;
class TDBGridH;
class TKeyComboBox;

class TFrmShowKcpcslmx : public TDefinedReport<TBaseDataFLViewForm> {
    Q_OBJECT
public:
    explicit TFrmShowKcpcslmx(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
    ~TFrmShowKcpcslmx() override;

    static const TReportDefinition& Definition();

    QWidget* PanelPickMode;
    QLabel* Label11;
    QToolButton* SPBtnClearComoBox3;
    TKeyComboBox* cboPickMode;
    QCheckBox* CheckBox1;
    QWidget* PanelCheckBox;
    QLineEdit* edtDays;
    QWidget* UpDown1;
    QToolButton* UpDown1Up;
    QToolButton* UpDown1Down;
    QLabel* lbAboutToShelflife;
    QCheckBox* chkAboutToShelflife;
    QCheckBox* chkOverShelflife;
    QSplitter* Splitter3;
    QWidget* PanelDetail;
    TDBGridH* DBGridOutList;
    QMenu* PopupMenu2;
    QAction* MenuItem_OpenBatchVoucher;
    QPushButton* btnSHBatchList;
    QAction* N2;
    QAction* N4;
    // The withdrawals of the current batch, with a totals row of their own.
    TListQuery Query2;

    // The whole number in the days edit; 0 for any other text.
    int Days() const;
    // The condition that leaves out batches whose quantity rounds to 0 at the quantity decimals,
    // written as two ranges a key on the quantity answers.
    static QString NonZeroCondition();

    void RefreshTotals() override;
    void FormatStringText(TField& Sender, QString& Text, bool DisplayText) override;
    void HookFieldEvents(TDataSet& ADataSet) override;
    bool IsWayFilterActive() override;
    void WayFilterRecord(TDataSet& D, bool& Accept) override;
    void FormShow() override;

    void chkAboutToShelflifeClick();
    void chkOverShelflifeClick();
    void DBGrid1DblClick();
    void DBGridOutListDblClick();
    void btnSHBatchListClick();
    void DataSource1DataChange();
    void Query2AfterOpen();
    void Action_SaveAsExecute();
    void cboPickModeChange();
    void SPBtnClearComoBox3Click();
    // Up (+1) or down (-1), kept between 0 and 100.
    void StepDays(int ADelta);
    // Binds the pane's grid to the withdrawals' columns (once per set of columns).
    void BindOutList();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    int FObserver = 0;
};
