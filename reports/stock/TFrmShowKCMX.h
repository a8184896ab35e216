#pragma once
// The period ledgers over the month tables: the monthly stock ledger (per goods, per goods and
// warehouse, or per goods, warehouse and position, with turnover, a bill of materials' parts
// and its feasibility) and the stock ledger by goods category; and the stock-take profit and
// loss detail of one stock-take month.

#include "reports/TDefinedReport.h"

class QAction;

class QComboBox;
class QToolButton;
class TKeyComboBox;

class TFrmShowKCMX : public TDefinedReport<TBaseDataFLViewForm> {
    Q_OBJECT
public:
    explicit TFrmShowKCMX(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);

    static const TReportDefinition& Definition();

    QWidget* PanelBOM;
    TKeyComboBox* cboBOM;
    QToolButton* SPBtnClearComoBox4;
    QWidget* PanelQOHVIEW;
    QComboBox* cboQOHView;
    QAction* N2;
    // Whole days between the period's first and last moment, recomputed by every search.
    int FDays = 0;
    // The feasibility of the chosen bill of materials after its last search (0: none shown).
    double FHowMany = 0;

    int View() const;
    QString FromMonth() const;
    QString ToMonth() const;

    void RefreshTotals() override;
    void FormatStringText(TField& Sender, QString& Text, bool DisplayText) override;
    void DefineReportFields(QStringList& AList) override;
    bool frxReport1GetValue(const QString& VarName, const QStringList& AAliases, QVariant& Value) override;
    void cboQOHViewChange();
    void cboBOMChange();
    void DBGrid1DblClick();
    void LanguageChanged(QObject* Sender) override;
    // The warehouse frame follows the view: view 0 clears and disables both boxes, view 1 the
    // position, view 2 enables all.
    void FollowView();
    // The view names of the language file ("cboQOHView.Items"), kept when it has none.
    void TitleViews();
};

class TFrmShowKCFL : public TDefinedReport<TBaseDataViewForm> {
    Q_OBJECT
public:
    explicit TFrmShowKCFL(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);

    static const TReportDefinition& Definition();

    void FormatStringText(TField& Sender, QString& Text, bool DisplayText) override;
    void DefineReportFields(QStringList& AList) override;
    bool frxReport1GetValue(const QString& VarName, const QStringList& AAliases, QVariant& Value) override;
};

class TFrmShowyqmx : public TDefinedReport<TBaseDataFLViewForm> {
    Q_OBJECT
public:
    explicit TFrmShowyqmx(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);

    static const TReportDefinition& Definition();

    int FYearMonth = 0;
    QString FStockTable;
    bool FbInStockTaking = false;
};

// The "YearMonth" value of the period windows: F, or F - T.
QString PeriodYearMonth(const TBaseDataViewForm& AForm);
