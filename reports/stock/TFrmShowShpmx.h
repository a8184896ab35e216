#pragma once
// The receipt and issue ledger of one goods item: the opening stock and every posted line of
// purchase receipts, stock-ins, stock-outs, sales deliveries and transfers (an issue and a
// receipt row) of the item, with the balance posting stored on each line, in posting order.
// The goods edit, the warehouse frame and the date frame decide each search; the eight
// information panels show the chosen goods; a double-click opens the row's document.

#include "reports/TDefinedReport.h"

class QAction;

class QLabel;
class QLineEdit;
class QPushButton;
class TSelectorEdit;
class TFrameSelector;

class TFrmShowShpmx : public TDefinedReport<TBaseDataViewForm> {
    Q_OBJECT
public:
    explicit TFrmShowShpmx(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);

    static const TReportDefinition& Definition();

    QWidget* PanelPartNumber;
    QLabel* Label3;
    TSelectorEdit* EdtPartNumber;
    QPushButton* btnMoreItems;
    QWidget *PanelName, *PanelSpec, *PanelDesc1, *PanelDesc2, *PanelDesc3, *PanelProducingArea, *PanelUnit,
        *PanelSupplier;
    QLabel *Label5, *Label6, *Label9, *Label10, *Label11, *Label12, *Label1, *Label2;
    QLineEdit *EdtName, *EdtSpecification, *edtDescription1, *edtDescription2, *edtDescription3, *edtProducingArea,
        *EdtUnit, *EdtSupplier;
    QAction* N2;
    TFrameSelector* FrameWzSelector = nullptr;

    void FormShow() override;
    // Fills the information panels from the goods of the edit; an unknown or empty part
    // number empties them all, the edit included.
    void ShowGoodsInfo();
    // Each panel is shown exactly when its edit holds text, in the order of the goods' texts.
    void ArrangePanels();
    void btnMoreItemsClick();
    void EdtPartNumberValidData();
    void EdtPartNumberSetValue();
    void EdtPartNumberInit();
    void DBGrid1DblClick();
    void LanguageChanged(QObject* Sender) override;

    // The statement of the current choices (public for the ledger's tests and the benchmark).
    QString LedgerSQL();
};
