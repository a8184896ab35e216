#pragma once
// Stock recomputed from documents: the real-time stock at a cut-off moment (per goods, per
// goods and warehouse, or per goods, warehouse and position, with what is still expected in
// and out and the stock-limit filters), and the stock ledger of any range of posting moments
// (the monthly ledger's figures, totals and turnover without the month tables).

#include "reports/TDefinedReport.h"
#include "reports/stock/StockAtMoment.h"

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class TKeyComboBox;

class TFrmShowSSKC : public TDefinedReport<TBaseDataFLViewForm> {
    Q_OBJECT
public:
    explicit TFrmShowSSKC(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);

    static const TReportDefinition& Definition();

    QWidget* PanelQOHVIEW;
    QLabel* lbQOHView;
    QComboBox* cboQOHView;
    QWidget* PanelBOM;
    QLabel* Label1;
    TKeyComboBox* cboBOM;
    QToolButton* SPBtnClearComoBox4;
    QPushButton* btnDueDateNow;
    // Says which documents the figures count: by business date (and before the books are
    // opened) saved documents not posted yet count as well, by posting date only posted ones.
    QLabel* lbCounted;

    int View() const;
    // What the controls ask of the statement.
    stockmoment::TStockQuestion Question() const;
    // Whether the question counts saved documents that are not posted yet.
    static bool CountsUnposted(const stockmoment::TStockQuestion& AQuestion);
    void ShowCounted(bool AUnposted);

    void FormatFloatText(TField& Sender, QString& Text, bool DisplayText) override;
    void FormatStringText(TField& Sender, QString& Text, bool DisplayText) override;
    void DefineReportFields(QStringList& AList) override;
    bool frxReport1GetValue(const QString& VarName, const QStringList& AAliases, QVariant& Value) override;
    void LanguageChanged(QObject* Sender) override;
    void cboQOHViewChange();
    void cboBOMChange();
    // Both set the cut-off to the business date and time and search.
    void btnDueDateNowClick();
    void Action_RefreshExecute();
    // The warehouse frame follows the view.
    void FollowView();
    void TitleViews();

private:
    bool FCountsUnposted = true;
};

class TFrmShowdiyKCMX : public TDefinedReport<TBaseDataFLViewForm> {
    Q_OBJECT
public:
    explicit TFrmShowdiyKCMX(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);

    static const TReportDefinition& Definition();

    QWidget* PanelBOM;
    TKeyComboBox* cboBOM;
    QToolButton* SPBtnClearComoBox4;
    QWidget* PanelQOHVIEW;
    QComboBox* cboQOHView;
    QAction* N2;
    // Whole days of the range, recomputed by every search.
    int FDays = 0;

    int View() const;
    stockmoment::TRangeQuestion Question() const;

    void RefreshTotals() override;
    void FormatStringText(TField& Sender, QString& Text, bool DisplayText) override;
    void LanguageChanged(QObject* Sender) override;
    void cboQOHViewChange();
    void cboBOMChange();
    void DBGrid1DblClick();
    void FollowView();
    void TitleViews();
};
