// The monthly stock ledger, the stock ledger by category and the stock-take profit and loss
// detail as definitions, and the sign normalisation of shortages they share.

#include "reports/stock/TFrmShowKCMX.h"

#include "datamodule/DM.h"
#include "datamodule/DMCategory.h"
#include "datamodule/DMPartnerPrices.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/LangFormat.h"
#include "foundation/common/SqlText.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/controls/TFlowPanel.h"
#include "foundation/controls/TKeyComboBox.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/forms/CheckRight.h"
#include "foundation/language/Language.h"
#include "foundation/lists/TFrameDateTimeSearch.h"
#include "masterdata/TFramePartnerFilter.h"
#include "masterdata/TFrameWarehouseFilter.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/mysql/MyQuery.h"
#include "platform/ui/MessageBox.h"
#include "posting/PeriodCheck.h"
#include "reports/stock/StockReports.h"
#include "reports/stock/TFrmShowShpmx.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

#include <algorithm>
#include <limits>
#include <vector>

using tarvik::data::TDataSet;
using tarvik::data::TField;

namespace stockledger {

// Turns stored shortages negative: a row whose actual quantity is below its book quantity but
// whose profit-and-loss quantity is positive has both profit-and-loss figures multiplied by -1.
// With 10 in the books, 7 counted and 3 stored, the row becomes -3. Nulls count as zero. Returns
// false without a data module or when the update fails, and true when there is nothing to turn.
bool NormaliseShortageSigns(const QString& AMonthTable) {
    if (!DM) return false;
    const QString condition = QStringLiteral(
        "ifnull(ActualQuantity,0)<ifnull(BillQuantity,0) and ifnull(ProfitAndLossQuantity,0)>0");
    // A plain read: no row of the month is locked, so postings into it never wait for a report.
    tarvik::mysql::TMyQuery q(DM->dmglobal);
    // AMonthTable goes into the statement as a table name in backquotes, unescaped, so callers
    // must pass a yyyyMM name built from a date or number, as those in this file do.
    q.Open(QStringLiteral("select PartNumber,WarehouseCode,PositionCode from `%1` where %2").arg(AMonthTable, condition));
    // The usual case once a month has been normalised: no update is sent, so opening the report
    // again writes nothing.
    if (q.RecordCount() == 0) return true;
    QStringList updates;
    // Each update names one row by goods, warehouse and position and repeats the condition. If
    // another session has turned the row since the read, the condition no longer holds, so the
    // sign is not flipped back to positive.
    for (int r = 0; r < q.RecordCount(); ++r)
        updates << QStringLiteral("update `%1` set ProfitAndLossQuantity=ProfitAndLossQuantity*-1,"
                                  "ProfitAndLossAmount=ProfitAndLossAmount*-1 where PartNumber=\"%2\" and "
                                  "WarehouseCode=\"%3\" and PositionCode=\"%4\" and %5")
                       .arg(AMonthTable, EscapeSQLStr(q.Value(r, 0).AsString()), EscapeSQLStr(q.Value(r, 1).AsString()),
                            EscapeSQLStr(q.Value(r, 2).AsString()), condition);
    q.Close();
    // The updates go out as one text joined by semicolons, so a month with many shortages costs
    // one call rather than one per row.
    return DM->ExecSQL(updates.join(QStringLiteral(";")), false);
}

// Names the month tables a date range touches, in order: 20 November 2023 to 3 February 2024 gives
// 202311, 202312, 202401 and 202402. Starting from the first of the month keeps addMonths from
// clamping a late day such as the 31st, and lets a range ending early in a month still reach that
// month. The list is empty when the end lies before the first month.
QStringList MonthTables(const QDate& AFrom, const QDate& ATo) {
    QStringList tables;
    for (QDate m(AFrom.year(), AFrom.month(), 1); m <= ATo; m = m.addMonths(1)) tables << m.toString(QStringLiteral("yyyyMM"));
    return tables;
}

}  // namespace stockledger

namespace stock_ledgers {

// The figures KcmxSQL sums in its grouped form. They are column names of the month tables, so the
// spelling must stay as it is there, TranferQuantity included. There are fourteen, which is the
// number of zeros the branch for goods without stock supplies.
const char* const kFigures[] = {"FirstQuantity",       "FirstAmount",         "InStockingQuantity",
                                "InStockingAmount",    "OutStockingQuantity", "OutStockingAmount",
                                "SaleQuantity",        "SaleAmount",          "TranferQuantity",
                                "TransferAmount",      "ProfitAndLossQuantity", "ProfitAndLossAmount",
                                "FinalQuantity",       "FinalAmount"};

// The seven groups: quantity figure, its description column and the size and weight columns.
struct TGroup {
    // Besides being a column of its own, this is the factor multiplied by the goods' unit measures
    // to give the group's sizes and weights.
    const char* Quantity;
    // The statements select this as an empty text, so the field exists in the result although SQL
    // computes nothing for it.
    const char* Desc;
    const char* Amount;
    // Result names of quantity times measure, in the order of kMeasures. The two are paired by
    // index, so a change of order in one must be made in the other.
    const char* Sizes[4];
    // UTF-8 text placed before a bar in the captions, as in 期初|数量, so it has to be converted with
    // fromUtf8 and not as Latin-1.
    const char* Title;
};
// The order here is the order of the groups in the grid and in the list of summed fields. A new
// group also needs its quantity and amount in kFigures and in the union branches of KcmxSQL, since
// the outer select sums them by name.
const TGroup kGroups[] = {
    {"FirstQuantity", "FirstQtyDesc", "FirstAmount", {"FirstTCSize", "FirstTBSize", "FirstTGrossWeight", "FirstTNetWeight"}, "期初"},
    {"InStockingQuantity", "InQtyDesc", "InStockingAmount", {"InTCSize", "InTBSize", "InTGrossWeight", "InTNetWeight"}, "本期入库"},
    {"OutStockingQuantity", "OutQtyDesc", "OutStockingAmount", {"OutTCSize", "OutTBSize", "OutTGrossWeight", "OutTNetWeight"}, "本期出库"},
    {"SaleQuantity", "SaleQtyDesc", "SaleAmount", {"SaleTCSize", "SaleTBSize", "SaleTGrossWeight", "SaleTNetWeight"}, "本期销售"},
    {"TranferQuantity", "TranferQtyDesc", "TransferAmount", {"MoveTCSize", "MoveTBSize", "MoveTGrossWeight", "MoveTNetWeight"}, "本期调货"},
    {"ProfitAndLossQuantity", "ProfitAndLossQtyDesc", "ProfitAndLossAmount", {"PLTCSize", "PLTBSize", "PLTGrossWeight", "PLTNetWeight"}, "本期盈亏"},
    {"FinalQuantity", "FinalQtyDesc", "FinalAmount", {"FTCSize", "FTBSize", "FTGrossWeight", "FTNetWeight"}, "期末"}};
// Columns of the goods table wz holding the measures of one unit; the index matches TGroup::Sizes.
const char* const kMeasures[] = {"csize", "bsize", "GrossWeight", "NetWeight"};

// Gives an empty text both for a missing box and for one with nothing chosen, so callers need a
// single test for "no bill of materials".
QString Chosen(const TKeyComboBox* ABox) { return ABox && ABox->currentIndex() >= 0 ? ABox->KeyText() : QString(); }

// The readable warehouses as the inside of an SQL "in (...)" list. Callers take an empty text as
// "no warehouse condition", which is the answer for a form without the warehouse frame and for a
// user with rights to all warehouses.
QString RightsList(TReportEngine& E) {
    TFrameWarehouseFilter* frame = E.FrameWarehouseFilter1;
    if (!frame || frame->HasAllWarehouseRights()) return {};
    return frame->GetReadableWarehouseList();
}

// An unchecked cast: it holds because the definition that uses it is handed to the engine by
// TFrmShowKCMX itself. Do not call it from a definition used by another form.
TFrmShowKCMX& Kcmx(TReportEngine& E) { return static_cast<TFrmShowKCMX&>(E.Form()); }

// Builds the monthly ledger in one of two forms. One month, viewed by position and with a state
// filter, is read straight from its month table, filtered by "where". Every other case joins the
// months with "union all", sums them per row of the view and filters the sums by "having". It also
// sets FDays, which RefreshTotals reads later, so it must run before the totals are shown.
QString KcmxSQL(TReportEngine& E) {
    TFrmShowKCMX& f = Kcmx(E);
    // The period is expressed by which month tables are read, so a date condition left in the slot
    // must not be added to the statement.
    f.Conditions[E.Definition().DateSlot].clear();
    const QString F = f.FromMonth(), T = f.ToMonth();
    // Must come before the statement is run, as the ledger shows the stored profit-and-loss
    // figures of this table.
    if (F == T) stockledger::NormaliseShortageSigns(F);
    // Whole days, with the remainder cut off: 1 March 00:00:00 to 31 March 23:59:59 is 2678399
    // seconds, which gives 30. The number is written into the statement as the dividend of the
    // turnaround days.
    f.FDays = int(f.FrameDateTimeSearch1->dtDateTimeFrom().secsTo(f.FrameDateTimeSearch1->dtDateTimeTo()) / 86400);
    const int state = f.FrameDateTimeSearch1->StatIndex();
    const int view = f.View();
    const QString rights = RightsList(E);
    const QString bom = Chosen(f.cboBOM);
    const QString days = QString::number(f.FDays);
    QString sql;
    // At this level no months and no places have to be added together, so the table's own rows
    // serve and the filter can test plain columns instead of sums.
    if (F == T && state != 0 && view == 2) {
        sql = QStringLiteral("select jxc.PartNumber,jxc.UnitPrice,FirstQuantity,jxc.FirstAmount,InStockingQuantity,"
                             "InStockingAmount,OutStockingQuantity,OutStockingAmount,SaleQuantity,SaleAmount,"
                             "TranferQuantity,TransferAmount,FinalQuantity,FinalAmount,ProfitAndLossQuantity,"
                             "ProfitAndLossAmount,WarehouseCode,PositionCode,wz.QtyDescMode,");
        for (const TGroup& g : kGroups) sql += QStringLiteral("\"\" as %1,").arg(QLatin1String(g.Desc));
        sql += QStringLiteral("wz.Photograph_md5,wz.Photograph_url,wz.hasAtch,");
        // Writes four products per group, for example wz.csize*jxc.FirstQuantity as FirstTCSize:
        // the measure of one unit times the quantity of that group.
        for (const TGroup& g : kGroups)
            for (int i = 0; i < 4; ++i)
                sql += QStringLiteral("wz.%1*jxc.%2 as %3,").arg(QLatin1String(kMeasures[i]), QLatin1String(g.Quantity),
                                                                 QLatin1String(g.Sizes[i]));
        // Turnover: the average is (opening+closing)/2, the times are (sales+other
        // issues)/average, and the days are FDays/times. With opening 100, closing 300, sales 350,
        // issues 50 and 30 days, the average is 200, the times 2 and the days 15. MySQL gives null
        // for a division by zero in a select, so a row with no average amount shows no times and
        // no days instead of failing.
        sql += QStringLiteral("(jxc.FirstAmount+FinalAmount)/2 as AverageAmountOfInventory,(SaleAmount+"
                              "OutStockingAmount)/((jxc.FirstAmount+FinalAmount)/2) as InventoryTurnaroundTimes,") +
               days +
               QStringLiteral("/((SaleAmount+OutStockingAmount)/((jxc.FirstAmount+FinalAmount)/2)) as "
                              "InventoryTurnaroundDays,wz.name,wz.Specification,wz.description1,wz.description2,"
                              "wz.description3,wz.ProducingArea,wz.Unit,wz.supplierno,wz.encrypt,wz.csize,wz.bsize,"
                              "wz.GrossWeight,wz.NetWeight,wz.lowerlimit,wz.upperlimit,wz.I_CATG_ID,gfdw.I_CATG_ID "
                              "I_SUP_CATG,gfdw.cropname,gfdw.owner from `") +
               F + QStringLiteral("` jxc inner join wz on jxc.partnumber=wz.partnumber left join gfdw on "
                                  "wz.supplierno=gfdw.supplierno where ");
        if (!rights.isEmpty()) sql += QStringLiteral("jxc.WarehouseCode in (") + rights + QStringLiteral(") and ");
        // In bom, partnumber is the parent and partnumberlist a component, so the ledger is cut
        // down to the components; the parent itself is not added.
        if (!bom.isEmpty())
            sql += QStringLiteral("jxc.partnumber in (select partnumberlist from bom where partnumber=\"%1\") and ")
                       .arg(EscapeSQLStr(bom));
        // State 1 tests amounts as well as quantities, because a row can hold no goods and still
        // carry an amount. States 2 and 3 compare strictly: a closing quantity equal to its limit
        // is not listed, and neither is a row whose limit is null.
        if (state == 1)
            sql += QStringLiteral("(FirstQuantity<>0 or jxc.FirstAmount<>0 or InStockingQuantity<>0 or InStockingAmount<>0 "
                                  "or OutStockingQuantity<>0 or OutStockingAmount<>0 or SaleQuantity<>0 or SaleAmount<>0 "
                                  "or TranferQuantity<>0 or TransferAmount<>0 or FinalQuantity<>0 or FinalAmount<>0 or "
                                  "ProfitAndLossQuantity<>0 or ProfitAndLossAmount<>0) and ");
        else if (state == 2)
            sql += QStringLiteral("FinalQuantity<wz.LowerLimit and ");
        else if (state == 3)
            sql += QStringLiteral("FinalQuantity>wz.UpperLimit and ");
        // Every condition above ends in " and ", five characters, and the last one is cut off
        // here. States 1 to 3 each add a condition, so "where" is left with something to test even
        // without rights or a bill of materials. A new condition must end in the same five
        // characters.
        sql.chop(5);
        return sql;
    }
    // The grouped form. With view 0 neither warehouse nor position is grouped, and with view 1 the
    // position is not, so those columns then hold the value of some row of the group and mean
    // nothing. FormatStringText shows N/A for them.
    sql = QStringLiteral("select jxc.PartNumber,wz.name,wz.Specification,wz.description1,wz.description2,wz.description3,"
                         "wz.ProducingArea,wz.unit,wz.unitprice,wz.encrypt,wz.QtyDescMode,wz.Photograph_md5,"
                         "wz.Photograph_url,wz.hasAtch,wz.csize,wz.bsize,wz.GrossWeight,wz.NetWeight,wz.lowerlimit,"
                         "wz.upperlimit,wz.supplierno,wz.I_CATG_ID,gfdw.I_CATG_ID I_SUP_CATG,gfdw.cropname,gfdw.owner,"
                         "jxc.WarehouseCode,jxc.PositionCode,");
    for (const TGroup& g : kGroups) sql += QStringLiteral("\"\" as %1,").arg(QLatin1String(g.Desc));
    for (const char* fig : kFigures) sql += QStringLiteral("sum(jxc.%1) %1,").arg(QLatin1String(fig));
    // The measures are multiplied before summing, and jxc.%1 names the column rather than the
    // alias of the same name given to the sum above.
    for (const TGroup& g : kGroups)
        for (int i = 0; i < 4; ++i)
            sql += QStringLiteral("sum(wz.%1*jxc.%2) %3,").arg(QLatin1String(kMeasures[i]), QLatin1String(g.Quantity),
                                                               QLatin1String(g.Sizes[i]));
    // The ratios are formed from the sums, since ratios of single rows cannot be added. Over
    // several months the opening comes from the first month alone and the closing from the last
    // alone, so the average is that of the whole range.
    sql += QStringLiteral("(sum(jxc.FirstAmount)+sum(jxc.FinalAmount))/2 AverageAmountOfInventory,(sum(jxc.SaleAmount)+"
                          "sum(jxc.OutStockingAmount))/((sum(jxc.FirstAmount)+sum(jxc.FinalAmount))/2) "
                          "InventoryTurnaroundTimes,") +
           days +
           QStringLiteral("/((sum(jxc.SaleAmount)+sum(jxc.OutStockingAmount))/((sum(jxc.FirstAmount)+"
                          "sum(jxc.FinalAmount))/2)) InventoryTurnaroundDays from (");
    // Placed inside each month's branch, so rows of unreadable warehouses are gone before anything
    // is summed. It could not be applied after grouping with view 0, where the warehouse is lost.
    const QString where = rights.isEmpty() ? QString() : QStringLiteral(" where WarehouseCode in (") + rights + QStringLiteral(")");
    // One text for all branches, because "union all" matches columns by position, not by name. A
    // column added here must also be added to the zeros of the branch for goods without stock.
    const QString movements = QStringLiteral("InStockingQuantity,InStockingAmount,OutStockingQuantity,OutStockingAmount,"
                                             "SaleQuantity,SaleAmount,TranferQuantity,TransferAmount,"
                                             "ProfitAndLossQuantity,ProfitAndLossAmount,");
    const QString head = QStringLiteral("select PartNumber,WarehouseCode,PositionCode,");
    QStringList parts;
    // The first branch gives the union its column names. A month supplies its opening only when it
    // is the first and its closing only when it is the last; elsewhere -0.00 stands in and adds
    // nothing. From 202403 to 202405, March gives the opening, all three months give movements and
    // May gives the closing.
    parts << head + QStringLiteral("FirstQuantity,FirstAmount,") + movements +
                 (F == T ? QStringLiteral("FinalQuantity,FinalAmount ") : QStringLiteral("-0.00 FinalQuantity,-0.00 FinalAmount ")) +
                 QStringLiteral("from `") + F + QLatin1Char('`') + where;
    for (int m = F.toInt() + 1; m < T.toInt(); ++m)
        parts << head + QStringLiteral("-0.00,-0.00,") + movements + QStringLiteral("-0.00,-0.00 from `") +
                     QString::number(m) + QLatin1Char('`') + where;
    // Left out for a single month, whose closing the first branch has already read; adding it
    // again would double that month's movements.
    if (F != T)
        parts << head + QStringLiteral("-0.00,-0.00,") + movements + QStringLiteral("FinalQuantity,FinalAmount from `") + T +
                     QLatin1Char('`') + where;
    // State 0 per goods also lists goods that have no row in the months read: each goods item with
    // block = 0 adds one row of zeros, which changes no sum. The other views would show such rows
    // under an empty warehouse, and state 1 would drop them again.
    if (view == 0 && state == 0) {
        QString all = QStringLiteral("select partnumber,\"\",\"\"");
        // Fourteen zeros after the three key columns make seventeen, the width of the month
        // branches; MySQL refuses a union whose branches differ in width.
        for (int i = 0; i < 14; ++i) all += QStringLiteral(",-0.00");
        parts << all + QStringLiteral(" from wz where block = 0");
    }
    // The inner join drops ledger rows whose goods are no longer in wz, while the left join keeps
    // goods whose supplier is not in gfdw and leaves the supplier columns null.
    sql += parts.join(QStringLiteral(" union all ")) +
           QStringLiteral(") jxc inner join wz on jxc.partnumber=wz.partnumber left join gfdw on wz.supplierno=gfdw.supplierno ");
    // Stands outside the union, so it limits the rows of zeros as well as the rows of the months.
    if (!bom.isEmpty())
        sql += QStringLiteral("where jxc.partnumber in (select partnumberlist from bom where partnumber=\"%1\") ")
                   .arg(EscapeSQLStr(bom));
    sql += view == 0   ? QStringLiteral("group by jxc.PartNumber ")
           : view == 1 ? QStringLiteral("group by jxc.PartNumber,jxc.WarehouseCode ")
                       : QStringLiteral("group by jxc.PartNumber,jxc.WarehouseCode,jxc.PositionCode ");
    // The filter looks at the totals of the view. With a lower limit of 10 and a closing of 6 in
    // each of two warehouses, the item is below the limit in view 1 but not in view 0, where the
    // sum is 12.
    if (state == 1)
        sql += QStringLiteral("having sum(jxc.FirstQuantity)<>0 or sum(jxc.FirstAmount)<>0 or sum(jxc.InStockingQuantity)<>0 "
                              "or sum(jxc.InStockingAmount)<>0 or sum(jxc.OutStockingQuantity)<>0 or "
                              "sum(jxc.OutStockingAmount)<>0 or sum(jxc.SaleQuantity)<>0 or sum(jxc.SaleAmount)<>0 or "
                              "sum(jxc.TranferQuantity)<>0 or sum(jxc.TransferAmount)<>0 or sum(jxc.FinalQuantity)<>0 or "
                              "sum(jxc.FinalAmount)<>0 or sum(jxc.ProfitAndLossQuantity)<>0 or "
                              "sum(jxc.ProfitAndLossAmount)<>0");
    else if (state == 2)
        sql += QStringLiteral("having sum(jxc.FinalQuantity)<wz.LowerLimit");
    else if (state == 3)
        sql += QStringLiteral("having sum(jxc.FinalQuantity)>wz.UpperLimit");
    return sql;
}

// Puts the date frame into period mode with the settings the ledgers here start from. State index
// 1 is the one KcmxSQL reads as "rows with some figure", so a newly shown monthly ledger hides
// empty rows. AStockTake switches both the hiding of year and quarter and the stock-take
// restriction.
void PeriodFrame(TBaseDataViewForm& AForm, bool AStockTake) {
    TFrameDateTimeSearch* d = AForm.FrameDateTimeSearch1;
    d->SetHideYearQuarter(AStockTake);
    d->SetOnlyStockTake(AStockTake);
    d->SetIsPeriod(true);
    d->SetStatIndex(1);
    d->SetDateByIndex(1);
}

const QStringList kPlaceVariables = {"WarehouseCode", "PositionCode"};

// Ties the monthly ledger together: KcmxSQL builds the statement, AddLedgerColumns supplies the
// columns, and Show sets the starting state of the boxes that KcmxSQL reads.
TReportDefinition KcmxDefinition() {
    TReportDefinition D;
    // The rights get no condition slot because KcmxSQL writes them into the statement itself,
    // where they must act before the months are summed.
    D.RightsSlot = -1;
    D.ReversalSlot = -1;
    D.ReversalButton = false;
    D.BaseSQL = KcmxSQL;
    D.Frames = {TReportFrame::Warehouse, TReportFrame::Supplier};
    D.Show = [](TReportEngine& E) {
        TFrmShowKCMX& f = Kcmx(E);
        PeriodFrame(f, false);
        f.FrameDateTimeSearch1->btnDateByFilter->setEnabled(false);
        f.FrameDateTimeSearch1->btnDateByFilter->hide();
        E.FrameSupplierFilter1->setVisible(itemssuppliers != 1);
        // Keeps setCurrentIndex from running cboQOHViewChange, which would search in the middle of
        // the set-up. As the handler is held back, FollowView is called by hand to bring the
        // warehouse and position boxes in line.
        const QSignalBlocker block(f.cboQOHView);
        f.cboQOHView->setCurrentIndex(2);
        f.FollowView();
        QStringList boms;
        if (DM) GetBOMGoodsList(*DM, boms);
        // Clearing and filling the box changes its index, and each change would otherwise run
        // cboBOMChange with its search. The blocker lasts until the end of the lambda, so it
        // covers the reset to -1 too.
        const QSignalBlocker blockBom(f.cboBOM);
        f.cboBOM->clear();
        f.cboBOM->addItems(boms);
        // Qt selects the first entry when items are added to an empty combo box; without this the
        // ledger would open limited to the first bill of materials.
        f.cboBOM->setCurrentIndex(-1);
    };
    // Assigns D.Columns as a whole, so columns of the report's own may be added only after this
    // call.
    stockledger::AddLedgerColumns(D, true);
    // The names are those of the result: I_SUP_CATG is the alias KcmxSQL gives to the supplier's
    // category, which keeps it apart from the goods' own I_CATG_ID.
    D.Filters = {{TReportFilter::Warehouse, "WarehouseCode"},
                 {TReportFilter::Position, "PositionCode"},
                 {TReportFilter::SupplierCatg, "I_SUP_CATG"},
                 {TReportFilter::Supplier, "supplierno"}};
    D.Variables = {{"WarehouseCode", "lbWarehouse", "cboKF"}, {"PositionCode", "lbPosition", "cboHw"}};
    return D;
}

// Sums the amounts of the month tables per goods category, warehouse and position. BaseSQL ends
// after its joins without "where", "group by" or "having": the rights go into a condition slot,
// the grouping into D.Group and the filter into HavingStr.
TReportDefinition KcflDefinition() {
    TReportDefinition D;
    D.RightsSlot = -1;
    D.ReversalSlot = -1;
    D.ReversalButton = false;
    D.BaseSQL = [](TReportEngine& E) {
        TBaseDataViewForm& f = E.Form();
        TFrameDateTimeSearch* d = f.FrameDateTimeSearch1;
        const QString F = d->dtDateTimeFrom().toString(QStringLiteral("yyyyMM"));
        const QString T = d->dtDateTimeTo().toString(QStringLiteral("yyyyMM"));
        if (F == T) stockledger::NormaliseShortageSigns(F);
        // Loads the categories under the name wz_catg, the one TFrmShowKCFL::FormatStringText
        // later asks for when it replaces the category name by its title.
        if (DM) LoadCatg(*DM, QStringLiteral("wz_catg"), false);
        const QString rights = RightsList(E);
        // The date slot is free here because the months are chosen by table name, so it carries
        // the warehouse rights. It is written on each run, which also removes the rights text of
        // an earlier one.
        f.Conditions[E.Definition().DateSlot] =
            rights.isEmpty() ? QString() : QStringLiteral("jxc.WarehouseCode in (") + rights + QLatin1Char(')');
        QString sql = QStringLiteral("select wz.I_CATG_ID,wz_catg.C_CATG_NAME as Classification,sum(FirstAmount) as "
                                     "FirstAmount,sum(InStockingAmount) as InStockingAmount,sum(OutStockingAmount) as "
                                     "OutStockingAmount,sum(TransferAmount) as TransferAmount,sum(SaleAmount) as "
                                     "SaleAmount,sum(ProfitAndLossAmount) as ProfitAndLossAmount,sum(FinalAmount) as "
                                     "FinalAmount,warehousecode,positioncode from ");
        // Both cases leave a table expression followed by a space, and the alias jxc comes next in
        // the shared text below. The trailing space must stay, or the name and the alias run
        // together.
        if (F == T) {
            sql += QLatin1Char('`') + F + QStringLiteral("` ");
        } else {
            // As in the monthly ledger, the opening is taken from the first month and the closing
            // from the last, with zeros elsewhere. The column names come from this first select,
            // so FinalAmount is named here although this month supplies a zero for it.
            sql += QStringLiteral("(select partnumber,FirstAmount,InStockingAmount,OutStockingAmount,TransferAmount,"
                                  "SaleAmount,ProfitAndLossAmount,-0.00 FinalAmount,warehousecode,positioncode from `") +
                   F + QLatin1Char('`');
            for (int m = F.toInt() + 1; m < T.toInt(); ++m)
                sql += QStringLiteral(" union all select partnumber,-0.00,InStockingAmount,OutStockingAmount,TransferAmount,"
                                      "SaleAmount,ProfitAndLossAmount,-0.00,warehousecode,positioncode from `") +
                       QString::number(m) + QLatin1Char('`');
            sql += QStringLiteral(" union all select partnumber,-0.00,InStockingAmount,OutStockingAmount,TransferAmount,"
                                  "SaleAmount,ProfitAndLossAmount,FinalAmount,warehousecode,positioncode from `") +
                   T + QStringLiteral("`) ");
        }
        // Both joins are inner: goods missing from wz, and goods whose category is missing from
        // wz_catg, are not part of the sums.
        sql += QStringLiteral("jxc inner join wz on jxc.partnumber=wz.partnumber inner join wz_catg on "
                              "wz.I_CATG_ID=wz_catg.I_CATG_ID");
        // Drops groups in which every amount sums to zero. It applies whatever the state filter
        // says, and Show disables that filter's button.
        f.HavingStr = QStringLiteral("having sum(FirstAmount)<>0 or sum(InStockingAmount)<>0 or sum(OutStockingAmount)<>0 "
                                     "or sum(TransferAmount)<>0 or sum(SaleAmount)<>0 or sum(ProfitAndLossAmount)<>0 or "
                                     "sum(FinalAmount)<>0");
        return sql;
    };
    // Warehouse and position are part of the key, so one category can take several rows, one for
    // each place that holds its goods.
    D.Group = [](TReportEngine&) { return QStringLiteral("group by wz.I_CATG_ID,warehousecode,positioncode"); };
    D.Frames = {TReportFrame::Warehouse};
    D.Show = [](TReportEngine& E) {
        PeriodFrame(E.Form(), false);
        E.Form().FrameDateTimeSearch1->btnDateByFilter->setEnabled(false);
        E.Form().FrameDateTimeSearch1->btnStatFilter->setEnabled(false);
    };
    D.Columns = {{"Classification", "类名", 200},       {"FirstAmount", "期初库存", 90},
                 {"InStockingAmount", "本期入库", 90},  {"OutStockingAmount", "本期出库", 90},
                 {"TransferAmount", "本期调货", 90},    {"SaleAmount", "本期销售", 90},
                 {"ProfitAndLossAmount", "本期盈亏", 90}, {"FinalAmount", "期末库存", 90},
                 {"WarehouseCode", "库房代码", 90},     {"PositionCode", "货位代码", 90}};
    D.CountField = QStringLiteral("Classification");
    D.SumFields = {"FirstAmount", "InStockingAmount", "OutStockingAmount", "SaleAmount", "ProfitAndLossAmount", "FinalAmount"};
    // Every figure of this report is an amount, so each is tied to HidePrice. An amount column
    // added later needs an entry here as well.
    for (const char* f : {"FirstAmount", "InStockingAmount", "OutStockingAmount", "TransferAmount", "SaleAmount",
                          "ProfitAndLossAmount", "FinalAmount"})
        D.Money.push_back({QLatin1String(f), &RecUSER::HidePrice});
    D.Filters = {{TReportFilter::Warehouse, "WarehouseCode"}, {TReportFilter::Position, "PositionCode"}};
    D.Variables = {{"WarehouseCode", "lbWarehouse", "cboKF"}, {"PositionCode", "lbPosition", "cboHw"}};
    return D;
}

// Lists the rows of one month whose book and actual figures differ. While the month's stock-take
// is running the profit and loss is worked out as actual less book; otherwise the stored figures
// are read, after their signs are normalised.
TReportDefinition YqmxDefinition() {
    TReportDefinition D;
    D.RightsSlot = -1;
    D.ReversalSlot = -1;
    D.ReversalButton = false;
    D.BaseSQL = [](TReportEngine& E) {
        auto& f = static_cast<TFrmShowyqmx&>(E.Form());
        f.Conditions[E.Definition().DateSlot].clear();
        // The range index is used as year*100+month. 202403 names the table `202403` and is split
        // into year 2024 and month 3 for the stock-take check.
        f.FYearMonth = f.FrameDateTimeSearch1->DateRangeIndex();
        f.FStockTable = QString::number(f.FYearMonth);
        f.FbInStockTaking = DM && posting::IsInStockTaking(DM->dmglobal, f.FYearMonth / 100, f.FYearMonth % 100);
        const QString rights = RightsList(E);
        // Starts with " and " because it is appended to a "where" that already has conditions,
        // unlike the list form KcmxSQL uses.
        const QString R = rights.isEmpty() ? QString() : QStringLiteral(" and jxc.WarehouseCode in (") + rights + QLatin1Char(')');
        // The part both statements share, from the description columns to the end. The brackets
        // around the "or" are needed: "and" binds tighter, so without them the goods join and the
        // rights would each cover just one side. A row with equal quantities but different amounts
        // is listed as well.
        const QString tail = QStringLiteral("\"\" as BillQtyDesc,\"\" as ActualQtyDesc,\"\" as ProfitAndLossQtyDesc,"
                                            "jxc.WarehouseCode,jxc.PositionCode,wz.I_CATG_ID from `") +
                             f.FStockTable +
                             QStringLiteral("` jxc,wz where jxc.partnumber=wz.partnumber and (BillQuantity<>ActualQuantity "
                                            "or BillAmount<>ActualAmount)") +
                             R;
        // Actual less book has the right sign by itself, 7-10 giving -3, so nothing is normalised
        // and the month table is not written to during the stock-take.
        if (f.FbInStockTaking)
            return QStringLiteral("select jxc.PartNumber,wz.name,wz.Specification,wz.description1,wz.description2,"
                                  "wz.description3,wz.producingarea,wz.Unit,jxc.UnitPrice,jxc.BillQuantity,jxc.BillAmount,"
                                  "jxc.ActualQuantity,jxc.ActualAmount,jxc.ActualQuantity-jxc.BillQuantity as "
                                  "ProfitAndLossQuantity,wz.QtyDescMode,wz.encrypt,wz.Photograph_md5,wz.Photograph_url,"
                                  "wz.hasAtch,jxc.ActualAmount-jxc.BillAmount as ProfitAndLossAmount,") +
                   tail;
        // Comes before the statement that reads the stored figures is handed back, so a shortage
        // saved as positive is already negative when the rows are fetched.
        stockledger::NormaliseShortageSigns(f.FStockTable);
        return QStringLiteral("select jxc.PartNumber,wz.name,wz.Specification,wz.description1,wz.description2,"
                              "wz.description3,wz.producingarea,wz.Unit,jxc.UnitPrice,jxc.BillQuantity,jxc.BillAmount,"
                              "wz.QtyDescMode,wz.encrypt,jxc.ActualQuantity,jxc.ActualAmount,jxc.ProfitAndLossQuantity,"
                              "wz.Photograph_md5,wz.Photograph_url,wz.hasAtch,jxc.ProfitAndLossAmount,") +
               tail;
    };
    D.Frames = {TReportFrame::Warehouse};
    D.Show = [](TReportEngine& E) {
        // True restricts the period choice to stock-takes and hides year and quarter, in keeping
        // with a statement that reads exactly one month table.
        PeriodFrame(E.Form(), true);
        E.Form().FrameDateTimeSearch1->btnDateByFilter->setEnabled(false);
        E.Form().FrameDateTimeSearch1->btnStatFilter->setEnabled(false);
    };
    D.Columns = {{"PartNumber", "物品代码", 90},        {"name", "名称", 120},
                 {"Specification", "规格", 90},         {"description1", "型号1", 70},
                 {"description2", "型号2", 70},         {"description3", "型号3", 70},
                 {"ProducingArea", "产地", 70},         {"Unit", "单位", 40},
                 {"UnitPrice", "单价", 70},             {"BillQuantity", "帐面|数量", 70},
                 {"BillQtyDesc", "帐面|数量描述", 80},  {"BillAmount", "帐面|金额", 80},
                 {"ActualQuantity", "实际|数量", 70},   {"ActualQtyDesc", "实际|数量描述", 80},
                 {"ActualAmount", "实际|金额", 80},     {"ProfitAndLossQuantity", "盈亏|数量", 70},
                 {"ProfitAndLossQtyDesc", "盈亏|数量描述", 80}, {"ProfitAndLossAmount", "盈亏|金额", 80},
                 {"WarehouseCode", "库房代码", 90},     {"PositionCode", "货位代码", 90}};
    D.CountField = QStringLiteral("PartNumber");
    // UnitPrice is a money column but is not summed, as a total of prices has no meaning.
    D.SumFields = {"BillQuantity", "BillAmount", "ActualQuantity", "ActualAmount", "ProfitAndLossQuantity",
                   "ProfitAndLossAmount"};
    for (const char* f : {"UnitPrice", "BillAmount", "ActualAmount", "ProfitAndLossAmount"})
        D.Money.push_back({QLatin1String(f), &RecUSER::HidePrice});
    D.GoodsTexts = {"name", "Specification", "description1", "description2", "description3", "ProducingArea"};
    D.Filters = {{TReportFilter::Warehouse, "WarehouseCode"}, {TReportFilter::Position, "PositionCode"}};
    D.Variables = {{"WarehouseCode", "lbWarehouse", "cboKF"}, {"PositionCode", "lbPosition", "cboHw"}};
    return D;
}

// Answers the report variable YearMonth, directly or through an alias. For any other name it
// returns false and leaves Value untouched, so the caller can pass the request on to its base
// class.
bool YearMonthValue(const TBaseDataViewForm& AForm, const QString& VarName, const QStringList& AAliases, QVariant& Value) {
    if (!TBaseDataForm::ReportVarNames(VarName, QStringLiteral("YearMonth"), AAliases)) return false;
    Value = PeriodYearMonth(AForm);
    return true;
}

} // namespace stock_ledgers

// Gives "202403" for a period within one month and "202403 - 202405" for a longer one. This text
// is for printing; the statements build their table names separately.
QString PeriodYearMonth(const TBaseDataViewForm& AForm) {
    const QString F = AForm.FrameDateTimeSearch1->dtDateTimeFrom().toString(QStringLiteral("yyyyMM"));
    const QString T = AForm.FrameDateTimeSearch1->dtDateTimeTo().toString(QStringLiteral("yyyyMM"));
    return F == T ? F : F + QStringLiteral(" - ") + T;
}

// --- the monthly stock ledger ------------------------------------------------------------------

const TReportDefinition& TFrmShowKCMX::Definition() {
    // Built on the first call and kept for the life of the program, so references handed to the
    // base class stay valid and all forms of this class share one definition. The constructor
    // calls this before its own members exist, so it must not use any of them.
    static const TReportDefinition definition = stock_ledgers::KcmxDefinition();
    return definition;
}

// Adds what the monthly ledger has beyond the common report: the BOM box, the view box and the
// drill-down action. The boxes are filled before their signals are connected, so building the form
// starts no search; Show sets their starting values later.
TFrmShowKCMX::TFrmShowKCMX(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TDefinedReport<TBaseDataFLViewForm>(Definition(), parent, AOpenQueryWhenShowForm) {
    PanelBOM = new QWidget(this);
    PanelBOM->setObjectName(QStringLiteral("PanelBOM"));
    auto* bomRow = new QHBoxLayout(PanelBOM);
    bomRow->setContentsMargins(2, 0, 2, 0);
    auto* lbBOM = new QLabel(QStringLiteral("BOM"), PanelBOM);
    lbBOM->setObjectName(QStringLiteral("lbBOM"));
    cboBOM = new TKeyComboBox(PanelBOM);
    cboBOM->setObjectName(QStringLiteral("cboBOM"));
    cboBOM->setMinimumWidth(cboBOM->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 20);
    SPBtnClearComoBox4 = new QToolButton(PanelBOM);
    SPBtnClearComoBox4->setObjectName(QStringLiteral("SPBtnClearComoBox4"));
    SPBtnClearComoBox4->setText(QStringLiteral("×"));
    bomRow->addWidget(lbBOM);
    bomRow->addWidget(cboBOM);
    bomRow->addWidget(SPBtnClearComoBox4);
    PanelTop->AddControl(PanelBOM);

    PanelQOHVIEW = new QWidget(this);
    PanelQOHVIEW->setObjectName(QStringLiteral("PanelQOHVIEW"));
    auto* viewRow = new QHBoxLayout(PanelQOHVIEW);
    viewRow->setContentsMargins(2, 0, 2, 0);
    cboQOHView = new QComboBox(PanelQOHVIEW);
    cboQOHView->setObjectName(QStringLiteral("cboQOHView"));
    // The position in this list is the view number that View returns and KcmxSQL groups by: 0 per
    // goods, 1 per warehouse, 2 per position. Entries must not be reordered.
    cboQOHView->addItems({QStringLiteral("全局库存"), QStringLiteral("分库房库存"), QStringLiteral("分库房货位库存")});
    viewRow->addWidget(cboQOHView);
    PanelTop->AddControl(PanelQOHVIEW);
    // Needs the items to be in place, because it renames them only when the number of titles
    // matches.
    TitleViews();

    N2 = new QAction(GetLangString(QStringLiteral("KcmxDrillDown")), this);
    N2->setObjectName(QStringLiteral("N2"));
    // Puts the action first in the menu. On an empty menu value(0) is null, and Qt then appends
    // the action.
    PopupMenuEdit->insertAction(PopupMenuEdit->actions().value(0), N2);
    connect(N2, &QAction::triggered, this, [this] { DBGrid1DblClick(); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(); });
    connect(cboQOHView, &QComboBox::currentIndexChanged, this, [this] { cboQOHViewChange(); });
    connect(cboBOM, &QComboBox::currentIndexChanged, this, [this] { cboBOMChange(); });
    // Clearing goes through the index change, so cboBOMChange runs the search without the BOM. If
    // nothing was chosen the index does not change and no search is made.
    connect(SPBtnClearComoBox4, &QToolButton::clicked, this, [this] { cboBOM->setCurrentIndex(-1); });
}

// An index of -1, nothing selected, counts as view 0, so callers can rely on a number of at least
// 0.
int TFrmShowKCMX::View() const { return std::max(0, cboQOHView->currentIndex()); }
// The text serves KcmxSQL both as the name of the month table and, compared with ToMonth, as the
// test for a single month.
QString TFrmShowKCMX::FromMonth() const { return FrameDateTimeSearch1->dtDateTimeFrom().toString(QStringLiteral("yyyyMM")); }
QString TFrmShowKCMX::ToMonth() const { return FrameDateTimeSearch1->dtDateTimeTo().toString(QStringLiteral("yyyyMM")); }

void TFrmShowKCMX::LanguageChanged(QObject* Sender) {
    TDefinedReport<TBaseDataFLViewForm>::LanguageChanged(Sender);
    N2->setText(GetLangString(QStringLiteral("KcmxDrillDown")));
    TitleViews();
}

// Takes the translated titles as one comma-separated text. If their number differs from the
// entries, as when there is no translation, the present texts stay. Renaming in place keeps the
// chosen index and so triggers no search.
void TFrmShowKCMX::TitleViews() {
    const QStringList titles =
        ReadLangString(Section(), QStringLiteral("cboQOHView.Items"), QString()).split(QLatin1Char(','));
    if (titles.size() != cboQOHView->count()) return;
    for (int i = 0; i < titles.size(); ++i) cboQOHView->setItemText(i, titles[i]);
}

// Clears and disables the warehouse and position boxes that the view does not separate. Leaving an
// old choice in them would filter on a column that is not grouped and holds an arbitrary value. In
// view 1 the warehouse stays usable; in view 2 both do.
void TFrmShowKCMX::FollowView() {
    TFrameWarehouseFilter* frame = Engine().FrameWarehouseFilter1;
    if (!frame) return;
    const int view = View();
    if (view == 0) {
        frame->cboKF->setCurrentIndex(-1);
        frame->cboKFChange(nullptr);
    }
    if (view <= 1) frame->cboHw->setCurrentIndex(-1);
    frame->cboKF->setEnabled(view > 0);
    frame->cboHw->setEnabled(view == 2);
    frame->SPBtnClearPosition->setEnabled(view == 2);
}

void TFrmShowKCMX::cboQOHViewChange() {
    // Comes before the search so that the search no longer sees a warehouse or position the new
    // view has cleared.
    FollowView();
    DoSearch();
}

// Averages and ratios cannot be summed like the other columns, so their names are passed
// separately, together with the four amounts they derive from and the days. FDays is the value
// KcmxSQL set when it built the statement of the rows now shown.
void TFrmShowKCMX::RefreshTotals() {
    const TReportDefinition& D = Definition();
    ShowTotals({D.CountField}, D.SumFields, {}, {}, {}, QStringLiteral("AverageAmountOfInventory"),
               QStringLiteral("InventoryTurnaroundTimes"), QStringLiteral("InventoryTurnaroundDays"),
               QStringLiteral("FirstAmount"), QStringLiteral("FinalAmount"), QStringLiteral("SaleAmount"),
               QStringLiteral("OutStockingAmount"), FDays);
}

// Hides places that the view has summed away: the warehouse in view 0, the position in views 0 and
// 1. This changes the displayed text alone; the field keeps its arbitrary value, so code reading
// the rows must check the view itself, as OpenItemLedger does.
void TFrmShowKCMX::FormatStringText(TField& Sender, QString& Text, bool DisplayText) {
    const QString upper = Sender.FieldName().toUpper();
    const int view = View();
    if ((upper.contains(QLatin1String("WAREHOUSECODE")) && view == 0) ||
        (upper.contains(QLatin1String("POSITIONCODE")) && view <= 1)) {
        Text = QStringLiteral("N/A");
        return;
    }
    TDefinedReport<TBaseDataFLViewForm>::FormatStringText(Sender, Text, DisplayText);
}

// Announces the variable YearMonth with its translated caption; its value is supplied on demand by
// frxReport1GetValue.
void TFrmShowKCMX::DefineReportFields(QStringList& AList) {
    TDefinedReport<TBaseDataFLViewForm>::DefineReportFields(AList);
    AList << QStringLiteral("YearMonth=%1").arg(GetLangString(QStringLiteral("YearMonth")));
}

bool TFrmShowKCMX::frxReport1GetValue(const QString& VarName, const QStringList& AAliases, QVariant& Value) {
    if (stock_ledgers::YearMonthValue(*this, VarName, AAliases, Value)) return true;
    return TDefinedReport<TBaseDataFLViewForm>::frxReport1GetValue(VarName, AAliases, Value);
}

// Searches again for the chosen bill of materials and tells how many of the parent the closing
// stock can make: the smallest of closing quantity divided by needed quantity. With 10 in stock at
// 2 each and 15 at 5 each, the ratios are 5 and 3, so the answer is 3. The result is not rounded
// down.
void TFrmShowKCMX::cboBOMChange() {
    // Reset before anything else, so each early return below leaves 0 and not the number of the
    // previous choice.
    FHowMany = 0;
    // Must come before the calculation, which reads the closing quantities from the rows this
    // search loads.
    DoSearch();
    const QString parent = stock_ledgers::Chosen(cboBOM);
    TDataSet* ds = DataSource1();
    if (parent.isEmpty() || !DM || !ds || !ds->Active()) return;
    tarvik::mysql::TMyQuery q(DM->dmglobal);
    q.Open(QStringLiteral("select partnumberlist,Quantity from bom where partnumber=\"%1\"").arg(EscapeSQLStr(parent)));
    if (q.RecordCount() == 0) return;
    // Any real ratio is smaller than infinity. If the value is still infinity at the end, no
    // component with a needed quantity was found and there is nothing to report.
    float smallest = std::numeric_limits<float>::infinity();
    bool complete = true;
    // The loops below move the data set from record to record; the grid is frozen meanwhile so
    // that it does not repaint at each step.
    DBGrid1->setUpdatesEnabled(false);
    for (int r = 0; r < q.RecordCount() && complete; ++r) {
        const QString part = q.Value(r, 0).AsString();
        const double need = q.Value(r, 1).AsFloat();
        // A component of no quantity limits nothing.
        if (need == 0) continue;
        int found = -1;
        for (int row = 0; row < ds->RecordCount() && found < 0; ++row) {
            // Makes this row the current one for the length of the block, so that FieldByName
            // reads from it.
            const TDataSet::TRecordScope s(*ds, row);
            if (ds->FieldByName(QStringLiteral("partnumber")).AsString() == part) found = row;
        }
        // A component absent from the ledger leaves the question open, so the calculation stops
        // and no number is shown, not even one drawn from the other components.
        if (found < 0) {
            complete = false;
            break;
        }
        // The scope used in the search loop has ended, so the found row must be made current again
        // before its quantity is read.
        const TDataSet::TRecordScope s(*ds, found);
        const float ratio = float(ds->FieldByName(QStringLiteral("FinalQuantity")).AsFloat() / need);
        if (ratio < smallest) smallest = ratio;
    }
    // Reached on every way out of the loop, as a missing component leaves by break and not by
    // return. A return placed inside the loop would leave the grid frozen.
    DBGrid1->setUpdatesEnabled(true);
    // A smallest ratio of zero or below means that nothing can be made; FHowMany stays 0 and no
    // message appears.
    if (!complete || !(smallest > 0) || smallest == std::numeric_limits<float>::infinity()) return;
    FHowMany = smallest;
    tarvik::ui::MessageBox(this, FormatLangText(GetLangString(QStringLiteral("howmany")), {double(smallest)}),
                           GetLangString(QStringLiteral("MTInformation")), tarvik::ui::TMsgIcon::Information);
}

void TFrmShowKCMX::DBGrid1DblClick() {
    const TDataSet* ds = DataSource1();
    // With no rows there is no current record to take the goods from.
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    stockledger::OpenItemLedger(*ds, View(), FrameDateTimeSearch1->dtDateTimeFrom(),
                                FrameDateTimeSearch1->dtDateTimeTo(), true);
}

// Opens the item ledger for the goods of the current row, carrying over the period and as much of
// the place as the view separates. All filters are set first and the search is run once at the
// end. AStateFixed also locks the state filter of the opened form.
void stockledger::OpenItemLedger(const TDataSet& ARows, int AView, const QDateTime& AFrom, const QDateTime& ATo,
                                 bool AStateFixed) {
    if (!CheckRight(CurrentUser.InOutDetail == 1)) return;
    const QString part = ARows.FieldByName(QStringLiteral("partnumber")).AsString();
    // A totals row carries the translated word for Total in the part number column, so it is
    // recognised by that text and opens nothing.
    if (part.isEmpty() || part.startsWith(GetLangString(QStringLiteral("Total")))) return;
    // A place is read only when the view groups by it. In the coarser views the column holds the
    // value of an arbitrary row and would narrow the opened ledger to a place the user did not
    // pick.
    const QString warehouse = AView >= 1 ? ARows.FieldByName(QStringLiteral("WarehouseCode")).AsString() : QString();
    const QString position = AView == 2 ? ARows.FieldByName(QStringLiteral("PositionCode")).AsString() : QString();
    QPointer<TBaseDataViewForm> opened;
    ShowDataViewForm<TFrmShowShpmx>(opened, false);
    auto* d = qobject_cast<TFrmShowShpmx*>(opened.data());
    // Covers both a form that was not opened, or is already gone, and one of another class; the
    // cast of a null pointer is null again.
    if (!d) return;
    TFrameDateTimeSearch* dates = d->FrameDateTimeSearch1;
    dates->SetStatIndex(1);
    if (AStateFixed) dates->btnStatFilter->setEnabled(false);
    dates->SetDateByIndex(1);
    dates->btnDateByFilter->setEnabled(false);
    dates->SetDateRangeIndex(drBetween);
    dates->SetdtDateTimeFrom(AFrom);
    dates->SetdtDateTimeTo(ATo);
    d->EdtPartNumber->setText(part);
    d->ShowGoodsInfo();
    // The warehouse is set and its handler run before the position is chosen, so whatever the
    // handler does to the position box cannot undo the choice. An empty code is followed by index
    // -1, which states plainly that nothing is selected.
    if (TFrameWarehouseFilter* frame = d->Engine().FrameWarehouseFilter1) {
        frame->cboKF->SetKeyText(warehouse);
        if (warehouse.isEmpty()) frame->cboKF->setCurrentIndex(-1);
        frame->cboKFChange(nullptr);
        frame->cboHw->SetKeyText(position);
        if (position.isEmpty()) frame->cboHw->setCurrentIndex(-1);
    }
    d->DoSearch();
}

// --- the stock ledger by category ----------------------------------------------------------------

const TReportDefinition& TFrmShowKCFL::Definition() {
    static const TReportDefinition definition = stock_ledgers::KcflDefinition();
    return definition;
}

TFrmShowKCFL::TFrmShowKCFL(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TDefinedReport<TBaseDataViewForm>(Definition(), parent, AOpenQueryWhenShowForm) {}

// Shows the title found in the category cache under the row's I_CATG_ID instead of the name the
// statement selected. Without the id field or the cache, the base class formats the selected name,
// so the column is never left without a text.
void TFrmShowKCFL::FormatStringText(TField& Sender, QString& Text, bool DisplayText) {
    if (Sender.FieldName().toUpper().contains(QLatin1String("CLASSIFICATION")) && DM) {
        const TField* id = Sender.DataSet().FindField(QStringLiteral("I_CATG_ID"));
        const TCatgCache* cache = CatgCacheOf(*DM, QStringLiteral("wz_catg"));
        if (id && cache) {
            Text = getCatgTitl(*cache, id->AsString());
            return;
        }
    }
    TDefinedReport<TBaseDataViewForm>::FormatStringText(Sender, Text, DisplayText);
}

void TFrmShowKCFL::DefineReportFields(QStringList& AList) {
    TDefinedReport<TBaseDataViewForm>::DefineReportFields(AList);
    AList << QStringLiteral("YearMonth=%1").arg(GetLangString(QStringLiteral("YearMonth")));
}

// Tries YearMonth first and leaves every other variable to the base class.
bool TFrmShowKCFL::frxReport1GetValue(const QString& VarName, const QStringList& AAliases, QVariant& Value) {
    if (stock_ledgers::YearMonthValue(*this, VarName, AAliases, Value)) return true;
    return TDefinedReport<TBaseDataViewForm>::frxReport1GetValue(VarName, AAliases, Value);
}

// --- the stock-take profit and loss detail --------------------------------------------------------

const TReportDefinition& TFrmShowyqmx::Definition() {
    static const TReportDefinition definition = stock_ledgers::YqmxDefinition();
    return definition;
}

TFrmShowyqmx::TFrmShowyqmx(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TDefinedReport<TBaseDataFLViewForm>(Definition(), parent, AOpenQueryWhenShowForm) {}

// --- the ledger columns the any-range ledger shares ---------------------------------------------

namespace stockledger {

// Fills a definition with the columns, sums, money fields and texts of a stock ledger. Columns,
// GoodsTexts and Partners are replaced, while SumFields and Money are added to, so call it once
// and before adding columns. Without AProfitAndLoss that group is missing from columns, sums and
// money fields alike, and the statement need not select it.
void AddLedgerColumns(TReportDefinition& D, bool AProfitAndLoss) {
    std::vector<stock_ledgers::TGroup> groups;
    // The names are compared as QLatin1String because comparing two const char pointers would
    // compare addresses, not texts.
    for (const stock_ledgers::TGroup& g : stock_ledgers::kGroups)
        if (AProfitAndLoss || QLatin1String(g.Quantity) != QLatin1String("ProfitAndLossQuantity")) groups.push_back(g);
    D.Columns = {{"PartNumber", "物品代码", 90}, {"name", "名称", 120},       {"Specification", "规格", 90},
                 {"description1", "型号1", 70},  {"description2", "型号2", 70}, {"description3", "型号3", 70},
                 {"CSize", "体积", 60},          {"BSize", "运输体积", 60},    {"GrossWeight", "毛重", 60},
                 {"NetWeight", "净重", 60},      {"ProducingArea", "产地", 70}, {"Unit", "单位", 40},
                 {"UnitPrice", "单价", 70}};
    // Each group gives seven columns: quantity, description, amount and the four sizes. The
    // captions join the group title and the figure by a bar, as in 期初|数量.
    for (const stock_ledgers::TGroup& g : groups) {
        const QString t = QString::fromUtf8(g.Title) + QLatin1Char('|');
        D.Columns.push_back({QLatin1String(g.Quantity), t + QStringLiteral("数量"), 70});
        D.Columns.push_back({QLatin1String(g.Desc), t + QStringLiteral("数量描述"), 80});
        D.Columns.push_back({QLatin1String(g.Amount), t + QStringLiteral("金额"), 80});
        // Same order as kMeasures and TGroup::Sizes, to which the titles are matched by index; a
        // different order would put captions over the wrong figures.
        const char* const titles[] = {"体积", "运输体积", "毛重", "净重"};
        for (int i = 0; i < 4; ++i) D.Columns.push_back({QLatin1String(g.Sizes[i]), t + QString::fromUtf8(titles[i]), 60});
    }
    D.Columns.insert(D.Columns.end(), {{"LowerLimit", "库存报警|下限", 60},
                                       {"UpperLimit", "库存报警|上限", 60},
                                       {"WarehouseCode", "库房代码", 90},
                                       {"PositionCode", "货位代码", 90},
                                       {"supplierno", "供应商|编号", 70},
                                       {"cropname", "供应商|名称", 120},
                                       {"AverageAmountOfInventory", "存货周转|平均金额", 80},
                                       {"InventoryTurnaroundTimes", "存货周转|次数", 60},
                                       {"InventoryTurnaroundDays", "存货周转|天数", 60}});
    D.CountField = QStringLiteral("PartNumber");
    // Quantities and amounts of all groups come first and the sizes after them. Both loops run
    // over the filtered groups, so no field is summed that has no column.
    for (const stock_ledgers::TGroup& g : groups) D.SumFields << QLatin1String(g.Quantity) << QLatin1String(g.Amount);
    for (const stock_ledgers::TGroup& g : groups)
        for (const char* s : g.Sizes) D.SumFields << QLatin1String(s);
    // Unit price, the amounts of the groups and the average stock amount all depend on HidePrice.
    // An amount column added to the ledger must be entered here too, or it is not covered by that
    // setting.
    D.Money.push_back({QStringLiteral("UnitPrice"), &RecUSER::HidePrice});
    for (const stock_ledgers::TGroup& g : groups) D.Money.push_back({QLatin1String(g.Amount), &RecUSER::HidePrice});
    D.Money.push_back({QStringLiteral("AverageAmountOfInventory"), &RecUSER::HidePrice});
    D.GoodsTexts = {"name", "Specification", "description1", "description2", "description3", "ProducingArea"};
    // Names the field owner although the ledger has no such column, so a statement used with these
    // columns has to select it next to cropname and supplierno, as KcmxSQL does.
    D.Partners = {{"cropname", "owner", "supplierno", &RecUSER::ViewSelfSupplier}};
}

}  // namespace stockledger
