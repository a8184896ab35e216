#pragma once
// What a manufactured goods item cost in past production: the production-order lines of the
// item that carry a unit cost, with their posting date (TFrmBomPriceHis), and how one such cost
// was made up from the components of that order (TFrmBomPriceHisDtl). Both are read-only.
// The order number's ellipsis opens the production order through the main window's document
// link, offered only while the link has an editor for production orders.

#include "foundation/forms/TBaseModalInputForm.h"

#include <QString>

class QPushButton;
class TImpStringgrid;

class TFrmBomPriceHis : public TBaseModalInputForm {
    Q_OBJECT
public:
    explicit TFrmBomPriceHis(QWidget* parent = nullptr);

    TImpStringgrid* DBGrid1;
    QPushButton* btnExport;

    // The history statement with its parameter; the rows of the item, in the statement's order.
    static QString HistorySQL(const QString& APartNumber);
    // Loads the rows of the item (the caller then shows the window).
    void Open(const QString& APartNumber);
    // Appended to the caption when shown (the caller's " <number>-<name>").
    QString CaptionSuffix;
    void FormShow() override;
    void DBGrid1EditButtonClick();
    void btnExportClick();

    enum { kDate, kVoucherNO, kUnitPrice, kColCount };

private:
    QString FPartNumber;
};

class TFrmBomPriceHisDtl : public TBaseModalInputForm {
    Q_OBJECT
public:
    explicit TFrmBomPriceHisDtl(QWidget* parent = nullptr);

    TImpStringgrid* DBGrid1;
    QPushButton* btnExport;

    static QString MakeUpSQL(const QString& AVoucherNO, const QString& APartNumber);
    void Open(const QString& AVoucherNO, const QString& APartNumber);
    void btnExportClick();

    enum { kPartNumberList, kName, kSpecification, kQuantity, kPartCostPrice, kPartCostAmount, kColCount };
};
