/*
 * Builds a working trade editor on TTradeVoucherForm without any real document behind it, so the
 * shared line handling can be tried for different members. ReceiptColumns lays out the grid for
 * the member passed in, and the constructor creates the head and foot controls, then sets up the
 * grid from that list. The order counts, because the totals row and the pick lists are set up on a
 * grid that already has its columns. Recomputed totals are counted and then left to the base
 * class, while saving is always refused.
 */
#pragma once
// A minimal trade editor registered by the tests under a member's class name: the receipt's
// 38 line columns (with the warehouse and position per line of its member in front), the
// purchase-type edit the promotions are looked up by, the currency panel's exchange rate and
// "fx" button, and the foot's unsettled amount. It stores nothing.

#include "documents/trade/TTradeVoucherForm.h"

#include "datamodule/DM.h"
#include "datamodule/DMTitles.h"
#include "foundation/controls/TFlowPanel.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TSelectorEdit.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace tradetest {

struct TTestColumn {
    const char* Field;
    bool ReadOnly;
    int Button;  // 1 ellipsis, 2 pick list
};

// Returns the columns in grid order; a column's place in this list is its index in the grid, so it
// has to agree with what the member's Col answers.
inline std::vector<TTestColumn> ReceiptColumns(const TTradeLineMember& AMember) {
    std::vector<TTestColumn> cols = {
        {"NO", false, 1},           {"PartNumber", false, 1},   {"Name", true, 0},         {"Specification", true, 0},
        {"Description1", true, 0},  {"Description2", true, 0},  {"Description3", true, 0}, {"CSize", true, 0},
        {"BSize", true, 0},         {"GrossWeight", true, 0},   {"NetWeight", true, 0},    {"ProducingArea", true, 0},
        {"Unit", true, 0},          {"Quantity", false, 0},     {"QtyDesc", true, 0},      {"TaxRate", false, 2},
        {"FCNoTaxCostPrice", false, 0}, {"TaxCostPrice", false, 0}, {"NoTaxCostPrice", false, 0}, {"DR", false, 0},
        {"DRDesc", true, 0},        {"DA", false, 0},           {"NoTaxAmount", false, 0}, {"Tax", true, 0},
        {"ActualAmount", false, 0}, {"QOH", true, 0},           {"PO", true, 0},           {"PO_NO", true, 0},
        {"Memo", false, 2},         {"TCSize", true, 0},        {"TBSize", true, 0},       {"TGrossWeight", true, 0},
        {"TNetWeight", true, 0},    {"Additional1", false, 0},  {"Additional2", false, 0}, {"Additional3", false, 0},
        {"Additional4", false, 0},  {"Additional5", false, 0},
    };
    // An order shows quantities received and remaining in place of QOH and PO. This must come
    // before the insertion below, while these columns still stand at 25 and 26.
    if (AMember.IsPurchaseOrder) {
        cols[25] = {"InQuantity", true, 0};
        cols[26] = {"RemainingQuantity", true, 0};
    }
    // NO stays at 0, the two places go to 1 and 2, and everything from PartNumber on moves up by
    // two, so QOH goes from 25 to 27 and there are 40 columns.
    if (AMember.HasPlaces())
        cols.insert(cols.begin() + 1, {{"WarehouseCode", false, 2}, {"PositionCode", false, 2}});
    return cols;
}

class TTestTradeEditor : public TTradeVoucherForm {
    Q_OBJECT
public:
    TTestTradeEditor(const TTradeLineMember& AMember, TVoucherType AType, CMD ACMD, const QString& AVoucherNO)
        : TTradeVoucherForm(AMember, AType, ACMD, AVoucherNO) {
        edtCglx = new TSelectorEdit;
        // The name comes from the member because each document calls its promotion type edit
        // differently, and the promotion lookup goes by that name.
        edtCglx->setObjectName(QLatin1String(AMember.PromotionTypeEdit));
        AddHeadPanel(QStringLiteral("PanelCglx"), QStringLiteral("lbCglx"), QStringLiteral("采购类型"), edtCglx);
        auto* fc = new QWidget;
        fc->setObjectName(QStringLiteral("PanelFCBox"));
        auto* l = new QHBoxLayout(fc);
        l->setContentsMargins(0, 0, 0, 0);
        edtExchangeRate = new QLineEdit(fc);
        edtExchangeRate->setObjectName(QStringLiteral("edtExchangeRate"));
        btnCalcFc = new QToolButton(fc);
        btnCalcFc->setObjectName(QStringLiteral("btnCalcFc"));
        btnCalcFc->setText(QStringLiteral("fx"));
        l->addWidget(edtExchangeRate, 1);
        l->addWidget(btnCalcFc);
        AddHeadPanel(QStringLiteral("PanelFC"), QStringLiteral("lbExchangeRate"), QStringLiteral("汇率"), fc);
        lbRemainAmount = new QLineEdit(PanelFoot);
        lbRemainAmount->setObjectName(QStringLiteral("lbRemainAmount"));
        lbRemainAmount->setReadOnly(true);
        PanelFoot->layout()->addWidget(lbRemainAmount);

        const std::vector<TTestColumn> cols = ReceiptColumns(AMember);
        QStringList titles;
        QVector<int> buttons, readOnly;
        QVector<TAlignment> aligns;
        // The titles, buttons and alignments need one entry per column in the same order, whereas
        // readOnly collects only the indexes of the locked columns. The field names double as
        // titles.
        for (int i = 0; i < static_cast<int>(cols.size()); ++i) {
            titles << QLatin1String(cols[i].Field);
            buttons << cols[i].Button;
            aligns << taLeftJustify;
            if (cols[i].ReadOnly) readOnly << i;
        }
        sgVoucherDetail->SetColCount(static_cast<int>(cols.size()));
        sgVoucherDetail->SetFixedCols(1);
        sgVoucherDetail->InitGrid(titles, buttons, aligns);
        for (int i = 0; i < static_cast<int>(cols.size()); ++i)
            sgVoucherDetail->Columns()->Items(i)->SetFieldName(QLatin1String(cols[i].Field));
        sgVoucherDetail->SetColumnReadOnly(readOnly, true);
        sgVoucherDetail->SetRowCount(2);
        InitTotalGrid();
        FillTaxRatePickList();
        // Only a member with places has a warehouse column to give a list to; Col finds it
        // wherever it stands.
        if (AMember.HasPlaces()) {
            QStringList warehouses;
            GetWarehouseList(*DM, warehouses, TFilter::fNoFilter);
            sgVoucherDetail->Columns()->Items(Col(TTradeField::Warehouse))->SetPickList(warehouses);
        }
        SetEditing(false);
    }

    TSelectorEdit* edtCglx;
    int Totals = 0;  // recomputations of the totals row

    // Counts first and then lets the base class do the work, so a test can tell how often an
    // action recomputes the totals. Calls made while the base class is being constructed do not
    // arrive here and are not counted.
    void CalcTotals() override {
        ++Totals;
        TTradeVoucherForm::CalcTotals();
    }
    // Always reports that nothing was saved, so a test that needs a successful save has to use a
    // real editor.
    bool SaveVoucher() override { return false; }
};

} // namespace tradetest
