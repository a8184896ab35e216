#pragma once
// The stock age analysis: a modal dialog takes a cut-off date, five earlier band limits and
// the date basis (posting of the batch's receipt or production), and opens a report of the
// stock of each goods item in six age bands, with its total. A double-click leads to the batch
// report of the goods item.

#include "foundation/forms/TBaseModalForm.h"
#include "reports/TDefinedReport.h"

#include <QDateTime>

#include <array>

class QDateEdit;
class QLabel;
class QRadioButton;

class TFrmShowKlfx : public TDefinedReport<TBaseDataFLViewForm> {
    Q_OBJECT
public:
    explicit TFrmShowKlfx(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);

    static const TReportDefinition& Definition();
    // The band columns, youngest first.
    static const QStringList& BandFields();

    QAction* N2;
    // "StockingDate" or "ProductionDate".
    QString FDateField = QStringLiteral("StockingDate");
    // The cut-off date and the five earlier limits.
    QDateTime FDate1, FDate2, FDate3, FDate4, FDate5, FDate6;
    // The band titles the dialog gave (in BandFields' order); empty: the built-in titles.
    QStringList FBandTitles;

    std::vector<TListColumn> ListColumns() const override;
    // The templates' values: "CutOffDate" and the band titles "Band1" to "Band6".
    void DefineReportFields(QStringList& AList) override;
    bool frxReport1GetValue(const QString& VarName, const QStringList& AAliases, QVariant& Value) override;
    void DBGrid1DblClick();
};

class TFrmKlfx : public TBaseModalForm {
    Q_OBJECT
public:
    explicit TFrmKlfx(QWidget* parent = nullptr);

    QLabel* Label1;
    std::array<QDateEdit*, 6> Pickers{};  // DateTimePicker1 to DateTimePicker6
    QDateEdit *DateTimePicker1, *DateTimePicker2, *DateTimePicker3, *DateTimePicker4, *DateTimePicker5,
        *DateTimePicker6;
    // Band k's first and last day labels (k = 1 … 6; the last band has no end label).
    QLabel *Label13, *Label3, *Label15, *Label5, *Label17, *Label7, *Label19, *Label9, *Label21, *Label11, *Label23;
    QRadioButton* rbKADate;
    QRadioButton* rbProDate;

    // The day labels after picker k (1 … 6) changed: all of them for the cut-off, else the
    // labels of its own band limit.
    void DateTimePickerChange(int k);
    void BitBtn1Click();

private:
    QLabel* StartLabel(int k) const;  // band k's first day, k = 1 … 6
    QLabel* EndLabel(int k) const;    // band k's last day, k = 1 … 5
};
