/*
 * Shows what a part has cost in production, in two read-only grids. The first dialog lists the
 * production orders that carry the part with a unit price; the button in a price cell opens the
 * second, which lists the cost rows behind that order's price. In both, Open runs the query
 * through FillRows and replaces prices with a mask when the current user may not see them, and the
 * export button hands over the grid as filled. Open comes before exec, as the first dialog does
 * for the second.
 */
#include "masterdata/TFrmBomPriceHis.h"

#include "datamodule/DM.h"
#include "foundation/common/CommonEnums.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/FormatFloatN.h"
#include "foundation/common/SqlText.h"
#include "foundation/common/SqlValue.h"
#include "foundation/common/VoucherType.h"
#include "foundation/controls/TImpColumn.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/forms/LangColumnTitles.h"
#include "foundation/forms/TMainFormLink.h"
#include "foundation/language/Language.h"
#include "foundation/lists/DataExchange.h"
#include "platform/mysql/MyQuery.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using tarvik::mysql::TMyQuery;

namespace {

// Goes into the cell in place of the number, so a masked price is not held in the grid at all.
const QString kMasked = QStringLiteral("*****");

// AButtons has one entry per column, where 1 gives the column's cells a button; an empty list
// means a grid without buttons. The two starting rows are the titles and one blank data row.
TImpStringgrid* ReadOnlyGrid(QWidget* AParent, int ACols, const QString& ATitlesKey, const QVector<int>& AButtons,
                             const QVector<TAlignment>& AAlignments) {
    auto* g = new TImpStringgrid(AParent);
    g->setObjectName(QStringLiteral("DBGrid1"));
    g->SetColCount(ACols);
    g->SetFixedCols(0);
    g->SetFixedRows(1);
    g->SetRowCount(2);
    g->SetDefaultColWidth(80);
    g->SetAutoColumnWidth(true);
    // The editor shows a cell's ellipsis; no cell takes typing.
    g->SetOptions(TImpStringgrid::goEditing | TImpStringgrid::goAlwaysShowEditor);
    g->InitGrid(LangColumnTitles(ATitlesKey, ACols), AButtons, AAlignments);
    QVector<int> all;
    for (int c = 0; c < ACols; ++c) all << c;
    g->SetColumnReadOnly(all, false);
    return g;
}

QPushButton* ExportButton(QWidget* AParent, QVBoxLayout* ALayout) {
    auto* row = new QHBoxLayout;
    auto* b = new QPushButton(QStringLiteral("Excel"), AParent);
    b->setObjectName(QStringLiteral("btnExport"));
    // A push button in a dialog is auto-default unless told otherwise, and Enter could then start
    // an export.
    b->setAutoDefault(false);
    row->addWidget(b);
    row->addStretch(1);
    ALayout->addLayout(row);
    // The export belongs to the data-exchange module; without it there is none.
    if (!DataExchange().ExportGridsToFile) b->hide();
    return b;
}

// The query's rows into the grid (one empty row when there are none).
template <typename Fill>
void FillRows(TImpStringgrid* AGrid, const QString& ASQL, Fill AFill) {
    // Clears down to the titles and one blank row first, so a second call leaves nothing of the
    // earlier result. Three records then make four rows: records 0 to 2 land in rows 1 to 3, which
    // is why AFill gets both the record index and the row.
    AGrid->SetRowCount(2);
    for (int c = 0; c < AGrid->ColCount(); ++c) AGrid->SetCells(c, 1, QString());
    if (!DM) return;
    TMyQuery q(DM->dmglobal);
    q.Open(ASQL);
    if (q.RecordCount() == 0) return;
    AGrid->SetRowCount(q.RecordCount() + 1);
    for (int i = 0; i < q.RecordCount(); ++i) AFill(q, i, i + 1);
    AGrid->MoveTo(0, 1);
}

// Masking is decided before the field is read. The caller passes the decision per column, so one
// row can mix masked and plain figures.
QString PriceText(const TMyQuery& q, int ARec, int AField, bool AMasked) {
    if (AMasked) return kMasked;
    return FormatFloatN(q.Value(ARec, AField).AsFloat(), FormatPriceFloat);
}

} // namespace

// --- the history ------------------------------------------------------------------------------

TFrmBomPriceHis::TFrmBomPriceHis(QWidget* parent) : TBaseModalInputForm(parent) {
    setObjectName(QStringLiteral("FrmBomPriceHis"));
    setWindowTitle(QStringLiteral("bom生产成本历史"));
    auto* layout = new QVBoxLayout(PanelClient);
    layout->setContentsMargins(0, 0, 0, 0);
    btnExport = ExportButton(PanelClient, layout);
    // Without a production-order editor in the main window the voucher number column gets no
    // button; the price column keeps its own, as the cost rows need no editor.
    const bool canOpenOrder = MainFormLink() && MainFormLink()->HasVoucherEditor(vtSCDHD);
    DBGrid1 = ReadOnlyGrid(PanelClient, kColCount, QStringLiteral("BomPriceHisColumns"), {0, canOpenOrder ? 1 : 0, 1},
                           {taLeftJustify, taLeftJustify, taRightJustify});
    DBGrid1->setMinimumSize(420, 260);
    layout->addWidget(DBGrid1, 1);
    DBGrid1->OnEditButtonClick = [this](QObject*) { DBGrid1EditButtonClick(); };
    connect(btnExport, &QPushButton::clicked, this, [this] { btnExportClick(); });
    btnHelp->hide();
    BitBtn2->hide();
    FormCreate();
}

// The joins are inner, so the conditions in the "on" part filter the rows: a price of 0 or null
// drops the order line. An order with several priced lines for the part gives a row for each.
// There is no "order by", so the sequence is the server's choice.
QString TFrmBomPriceHis::HistorySQL(const QString& APartNumber) {
    return QStringLiteral("select po.voucherno,pohz.KeepingAccountDate,po.partnumber,po.UnitPrice from productionorder "
                          "po join productionorderhz pohz on po.voucherno=pohz.voucherno and po.partnumber=%1 and "
                          "po.UnitPrice<>0")
        .arg(QuotedSQLStr(APartNumber));
}

void TFrmBomPriceHis::Open(const QString& APartNumber) {
    // Kept for the price button, since the grid has no column for the part number.
    FPartNumber = APartNumber;
    const bool hide = CurrentUser.HidePrice != 0;
    FillRows(DBGrid1, HistorySQL(APartNumber), [this, hide](const TMyQuery& q, int rec, int r) {
        // Fields are read by position in HistorySQL's select list: 0 voucher number, 1 date, 3
        // price. Reordering that list means changing these indexes too.
        const QDateTime date = q.Value(rec, 1).AsDateTime();
        DBGrid1->SetCells(kDate, r, q.Value(rec, 1).IsNull() ? QString() : date.toString(QStringLiteral("yyyy-MM-dd")));
        DBGrid1->SetCells(kVoucherNO, r, q.Value(rec, 0).AsString());
        DBGrid1->SetCells(kUnitPrice, r, PriceText(q, rec, 3, hide));
    });
}

void TFrmBomPriceHis::FormShow() {
    TBaseModalInputForm::FormShow();
    setWindowTitle(windowTitle() + CaptionSuffix);
}

void TFrmBomPriceHis::DBGrid1EditButtonClick() {
    const int r = DBGrid1->Row();
    const QString voucher = DBGrid1->Cells(kVoucherNO, r).trimmed();
    // The blank row of an empty result has no voucher number, so its buttons do nothing.
    if (voucher.isEmpty()) return;
    if (DBGrid1->Col() == kVoucherNO) {
        // The order opens for viewing in the main window, reusing an open production-order editor.
        if (MainFormLink() && MainFormLink()->HasVoucherEditor(vtSCDHD))
            MainFormLink()->OpenVoucher(vtSCDHD, CMD::cmdVIEW, voucher, true);
    } else if (DBGrid1->Col() == kUnitPrice) {
        // Filled before exec, so the modal dialog appears with its rows in place. It runs inside
        // this one, and closing it returns to the history.
        TFrmBomPriceHisDtl detail(this);
        detail.Open(voucher, FPartNumber);
        detail.exec();
    }
}

void TFrmBomPriceHis::btnExportClick() {
    if (DataExchange().ExportGridsToFile) DataExchange().ExportGridsToFile({DBGrid1}, nullptr);
}

// --- the make-up ------------------------------------------------------------------------------

TFrmBomPriceHisDtl::TFrmBomPriceHisDtl(QWidget* parent) : TBaseModalInputForm(parent) {
    setObjectName(QStringLiteral("FrmBomPriceHisDtl"));
    setWindowTitle(QStringLiteral("bom成本构成"));
    auto* layout = new QVBoxLayout(PanelClient);
    layout->setContentsMargins(0, 0, 0, 0);
    btnExport = ExportButton(PanelClient, layout);
    DBGrid1 = ReadOnlyGrid(PanelClient, kColCount, QStringLiteral("BomPriceHisDtlColumns"), {},
                           {taLeftJustify, taLeftJustify, taLeftJustify, taRightJustify, taRightJustify, taRightJustify});
    DBGrid1->setMinimumSize(560, 260);
    layout->addWidget(DBGrid1, 1);
    connect(btnExport, &QPushButton::clicked, this, [this] { btnExportClick(); });
    btnHelp->hide();
    BitBtn2->hide();
    FormCreate();
}

// Both values go through a single arg call, which replaces them in one pass: a "%2" inside a
// voucher number stays text and is not taken for the second placeholder. The inner join leaves out
// cost rows whose component has no row in wz.
QString TFrmBomPriceHisDtl::MakeUpSQL(const QString& AVoucherNO, const QString& APartNumber) {
    return QStringLiteral("select mobomcost.*,wz.name,wz.Specification from mobomcost join wz on "
                          "mobomcost.partnumberlist=wz.partnumber and mobomcost.voucherno=%1 and "
                          "mobomcost.partnumber=%2 order by no")
        .arg(QuotedSQLStr(AVoucherNO), QuotedSQLStr(APartNumber));
}

void TFrmBomPriceHisDtl::Open(const QString& AVoucherNO, const QString& APartNumber) {
    const bool hide = CurrentUser.HidePrice != 0;
    FillRows(DBGrid1, MakeUpSQL(AVoucherNO, APartNumber), [this, hide](const TMyQuery& q, int rec, int r) {
        // The select starts with "mobomcost.*", so positions depend on the table's layout; looking
        // fields up by name keeps this working when a column is added.
        const auto field = [&](const char* AName) { return q.FieldIndex(QLatin1String(AName)); };
        DBGrid1->SetCells(kPartNumberList, r, q.Value(rec, field("PartNumberList")).AsString());
        DBGrid1->SetCells(kName, r, q.Value(rec, field("name")).AsString());
        DBGrid1->SetCells(kSpecification, r, q.Value(rec, field("Specification")).AsString());
        // A quantity is not a price and stays readable for everyone; it only borrows the price
        // format. With prices hidden, a row shows its quantity and the mask in both cost columns.
        DBGrid1->SetCells(kQuantity, r, PriceText(q, rec, field("Quantity"), false));
        DBGrid1->SetCells(kPartCostPrice, r, PriceText(q, rec, field("PartCostPrice"), hide));
        DBGrid1->SetCells(kPartCostAmount, r, PriceText(q, rec, field("PartCostAmount"), hide));
    });
}

void TFrmBomPriceHisDtl::btnExportClick() {
    if (DataExchange().ExportGridsToFile) DataExchange().ExportGridsToFile({DBGrid1}, nullptr);
}
