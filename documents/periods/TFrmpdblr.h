#pragma once
// Stock-take entry: the balance rows of the month being counted, in the warehouses the
// operator may write, with the book balance frozen at the stock-take and the counted quantity,
// amount and remark typed beside it. Rows for goods found where the books hold none are added
// through the add dialog; no row is inserted from the grid and none is deleted. What is typed
// stays pending in the query and is written when the grid is left, every minute, before every
// search, after a row is added, when the window closes and before the profit and loss is
// posted: each time in one transaction that first checks that the month is still being counted
// (another workstation may have posted the result), else the pending counts are dropped and
// the window turns read-only.

#include "foundation/lists/TBaseDataFLViewForm.h"

#include <QDateTime>

class QTimer;
class TDataCellEditing;
class TFrameWarehouseFilter;

class TFrmpdblr : public TBaseDataFLViewForm {
    Q_OBJECT
public:
    explicit TFrmpdblr(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
    ~TFrmpdblr() override;

    // The month table's name ("yyyyMM") and the stock-take moment, set by the opener.
    QString FStockTable;
    QDateTime FStockTakeDate;

    QPushButton* BtnAdd;
    TFrameWarehouseFilter* FrameWarehouseFilter1;
    QTimer* TimerAutoSave;
    TDataCellEditing* CellEditing;

    // Posts the row being edited and writes the pending changes; false when nothing could be
    // written (the message was shown). Refused by the period, the pending counts are dropped
    // and the window turns read-only.
    bool SavePending();
    // The period no longer admits counts here.
    bool PeriodClosed() const { return FPeriodClosed; }

    QString GetBaseSQLStr() override;
    void DoSearch() override;
    void HookFieldEvents(TDataSet& ADataSet) override;
    void FormatFloatText(TField& Sender, QString& Text, bool DisplayText) override;
    void FormatStringText(TField& Sender, QString& Text, bool DisplayText) override;
    bool IsWarehouseFilterActive() override;
    void WarehouseFilterRecord(TDataSet& DataSet, bool& Accept) override;
    bool IsPositionFilterActive() override;
    void PositionFilterRecord(TDataSet& DataSet, bool& Accept) override;
    void DefineReportFields(QStringList& AList) override;
    bool frxReport1GetValue(const QString& VarName, const QStringList& AAliases, QVariant& Value) override;
    std::vector<TListColumn> ListColumns() const override;
    void FormShow() override;
    void LanguageChanged(QObject* Sender) override;

    void BtnAddClick();
    void EditButtonClick(const QString& AFieldName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AfterFieldSet(TField& AField);
    void SetPeriodClosed();
    void BindQuery();
    int Year() const;
    int Month() const;

    bool FPeriodClosed = false;
    bool FSaving = false;
    bool FAdding = false;
};
