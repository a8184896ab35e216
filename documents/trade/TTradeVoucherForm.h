#pragma once
// The base of the editors with a tax rate on every line: purchase receipts in their four
// styles, the purchase order and the sales deliveries (and the sales editors built on the
// same grid). It runs the line engine as the cursor moves through the line grid, filters the
// keys of the number cells, fills the tax-rate list with its custom entry, the position list
// of a per-line warehouse, turns foreign-currency prices into prices ("fx"), shows the total
// amount as the unsettled amount and locks the part number of a line drawn from a source
// document. An editor derives from it with its member description and builds its own head
// and grid; it assigns the head and foot controls below where it has them.

#include "documents/framework/TBaseVoucherForm.h"
#include "documents/trade/lines/TTradeLineEngine.h"

#include <QSet>

#include <memory>
#include <functional>
#include <vector>

class QLineEdit;
struct TStockColumn;
class QToolButton;
class TSelectorEdit;

class TTradeVoucherForm : public TBaseVoucherForm {
    Q_OBJECT
public:
    TTradeVoucherForm(const TTradeLineMember& AMember, TVoucherType AVoucherType, CMD ACMD, const QString& AVoucherNO,
                      QWidget* parent = nullptr);

    const TTradeLineMember& Member;
    // The exchange-rate edit and the "fx" button of the currency panel, and the foot's
    // unsettled amount; nullptr where the editor has none.
    QLineEdit* edtExchangeRate = nullptr;
    QToolButton* btnCalcFc = nullptr;
    QLineEdit* lbRemainAmount = nullptr;

    // The line engine of this editor with the current settings.
    TTradeLineEngine Engine();
    // The column of a field in this editor's grid (shift included); -1 when it has none.
    int Col(TTradeField AField) const { return Member.Col(AField); }

    void sgVoucherDetailSelectCell(int ACol, int ARow, bool& CanSelect) override;
    void sgVoucherDetailKeyPress(QChar& Key) override;
    // A pick-list entry chosen with the mouse: the custom tax rate opens the tax-rate picker,
    // a warehouse fills the row's position with its only position.
    virtual void sgVoucherDetailPickListSelect();
    // The position list offers the positions of the row's warehouse.
    virtual void sgVoucherDetailPicklistDropdown(int ACol, int ARow, QStringList& APicklist);
    // Prices of every line from its foreign-currency price and the exchange rate, then totals.
    void btnCalcFcClick();
    void CalcTotals() override;
    bool IsRowEditable(int ARow) override;
    void SetEditing(bool AEditing) override;
    void FormShow() override;
    // The tax-rate column's list: the rates of the tax-rate table, then the custom entry.
    void FillTaxRatePickList();
    // The operator's rights over the line's cells.
    TTradeLineRights Rights() const;

protected:
    // The head's currency panel "PanelFC" (captioned by "lbCurrency"): the currency selector
    // (into ACurrency), the exchange rate and the "fx" button. The caller binds the rate's keys.
    QWidget* AddCurrencyPanel(TSelectorEdit*& ACurrency);
    // The line grid from the editor's column table: the titles under the language key AKey
    // (their field names under the key followed by "_", else the table's), buttons,
    // alignments, the read-only set, the prices and amounts masked under AMask; one empty row
    // and the tax-rate list.
    void InitTradeGrid(const QString& AKey, const std::vector<TStockColumn>& AColumns, bool AMask);
    // The currency panel and the foreign-currency price column show only when the layout file
    // holds the key "PanelFC.Visible" in the editor's section (its value is not read). A
    // constructor of a base shared by several classes names the class's section in ASection.
    void HideCurrencyUnlessLaidOut(QWidget* APanelFC, const QString& ASection = QString());
    // The foot's settled, unsettled and settlement-discount amounts, read-only, in one row
    // (labels ACheckedOutLabel, "Label19", "Label14"); password characters under AMask. The
    // unsettled amount becomes lbRemainAmount.
    void AddSettlementAmounts(const char* ACheckedOutLabel, QLineEdit*& ACheckedOut, QLineEdit*& ADiscount, bool AMask);
    // A reversal's lines: the quantity and the four amounts negated where they are not 0, each
    // row's stock on hand read again at the place AWarehouseOf and APositionOf give for that
    // row (the head's place, or the row's own); then the totals.
    void ReverseTradeRows(const std::function<QString(int)>& AWarehouseOf,
                          const std::function<QString(int)>& APositionOf);
    // Called after the base's cell step with the remembered cell: the lot variants place
    // their production-date picker over that cell.
    virtual void PlaceProductionDatePicker() {}
    // The whole text of the head edit that names the promotion type.
    QString PromotionType() const;
    QStringList RowCells(int ARow) const;
    void SetRowCells(int ARow, const QStringList& ACells);

    // --- lines drawn from posted orders (receipts from purchase orders, deliveries from sales
    // orders). A drawn line keeps its link in the source column and the one after it.
    // The picker of the orders of AType, on any date and on the posted orders with quantity
    // still open, its partner filter set to APartnerTitle; the numbers marked on OK. False
    // when the operator cancelled.
    bool PickOpenOrders(TVoucherType AType, const QString& APartnerTitle, QStringList& ANumbers);
    // The key of an order line, and the keys of the lines the grid holds already.
    static QString DrawnLink(const QString& AVoucherNO, const QString& ALine);
    QSet<QString> DrawnLinks() const;
    // The grid's last row, which a drawn line goes into: the editor keeps it empty, but 删除行
    // may have taken it away, and then a row is appended first so no line is overwritten.
    int DrawRow();
    // A line drawn with only part of its source line open: amounts and totals for the
    // quantity written, the source's whole discount kept.
    void RecalcDrawnRow(int ARow);
    // After the lines are in: first cell, columns shown, rows renumbered, totals, the focus on
    // the document number.
    void FinishDrawing();

private:
    // "fx" changes prices: only while a document is entered or edited, and not for an operator
    // who may not enter prices.
    bool CalcFcAllowed() const;
    void UpdateCalcFcButton();
    void OpenTaxRatePicker();

    bool FCalcFcBound = false;

    std::unique_ptr<ITradeLineLookups> FLookups;
};
