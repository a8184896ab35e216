#pragma once
// A date-time picker bound to a field of a data set. An empty field shows the current date
// and time and, while the record is being edited or inserted, receives it, so a new record
// starts dated now. With its check box the picker can also stand for "no date": an empty
// field shows the box unticked, and an unticked box writes NULL.

#include "foundation/controls/TFieldDataLink.h"

#include <QDateTimeEdit>

#include <functional>

class QCheckBox;

class TDBDateTime : public QDateTimeEdit {
    Q_OBJECT
public:
    explicit TDBDateTime(QWidget* parent = nullptr);
    ~TDBDateTime() override;

    void SetDataSet(tarvik::data::TDataSet* ADataSet) { FDataLink.SetDataSet(ADataSet); }
    tarvik::data::TDataSet* DataSet() const { return FDataLink.DataSet(); }
    void SetDataField(const QString& AFieldName) { FDataLink.SetFieldName(AFieldName); }
    QString DataField() const { return FDataLink.FieldName(); }

    void SetShowCheckbox(bool Value);
    bool ShowCheckbox() const;
    // The picker holds a date: always without check box, else the box's state.
    bool Checked() const;
    void SetChecked(bool Value);
    QCheckBox* CheckBox() const { return FCheckBox; }

protected:
    void focusOutEvent(QFocusEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void DataChange();
    void UpdateData();
    void OperatorChange();
    bool RunReported(const std::function<void()>& AAction);

    TFieldDataLink FDataLink;
    QCheckBox* FCheckBox;
    bool FLoading = false;
};
