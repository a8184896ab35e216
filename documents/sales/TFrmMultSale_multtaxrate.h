#pragma once
// The sales delivery with a warehouse and position on each line, for deliveries taken from
// several places: the delivery's editor with two columns after the row number for the line's
// warehouse and position (each shown as "code - name") and no place in the head. Every line
// with goods must name both before the delivery is saved; each line's stock on hand is that of
// its own place. The document opener creates it for deliveries while the workstation keeps a
// place per line (bmultwpinvoucher).

#include "documents/sales/TFrmSale_multtaxrate.h"

#include <memory>

class TLineWarehouseCells;

class TFrmMultSale_multtaxrate : public TFrmSale_multtaxrate {
    Q_OBJECT
public:
    TFrmMultSale_multtaxrate(CMD ACMD, const QString& AVoucherNO, QWidget* parent = nullptr);
    ~TFrmMultSale_multtaxrate() override;

    void PartNumberEntered() override;
    // A line written into the grid by the program (drawn from another document): the place
    // automatic matching proposes for its goods, or none when matching is off or finds none,
    // and its stock on hand there (over all warehouses without a place).
    void ProposeLinePlace(int ARow);
    // A line drawn from a sales order or a quotation gets its proposed place and stock.
    void PulledLineAdded(int ARow) override;

    // Called with the rate a line's goods bring, to let a style of this editor adjust it; this
    // editor keeps it.
    virtual void AdjustTaxRate(double& ATaxRate);
    // Called right before a line's place is matched automatically; nothing to prepare here.
    virtual void BeforeMatchWarehouse();

protected:
    QString RowWarehouse(int ARow) const override;
    QString RowPosition(int ARow) const override;
    // Every line with goods names a warehouse and a position.
    bool CheckPlaces() override;

private:
    std::unique_ptr<TLineWarehouseCells> FPlaces;
};
