#pragma once
// What one report window is, as data: its statements and their condition slots, its date
// columns, the header table of its reversal pairs, its columns and totals, what it masks, the
// filters it applies to the fetched rows, where a double-click leads and the values its
// templates print. TReportEngine runs a definition on a report window; the window itself only
// names its class and holds its own controls.

#include "datamodule/RecUSER.h"
#include "foundation/common/VoucherType.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TBaseDataViewForm;
class TReportEngine;

namespace tarvik::data {
class TDataSet;
}

// The filter frames a report places in its flow panel, in the order it lists them. Warehouse2
// is a second warehouse frame (the target side of a transfer); Rkfs, Ckfs and Dhfs are the
// ways of stock-in, stock-out and transfer, Cglx the purchase type, Sqlx the requisition type,
// Sclx the production type, Xsfs the way of sale; Dept is the department alone (no employee, filtered on the fetched
// rows only).
enum class TReportFrame { Department, Warehouse, Warehouse2, Supplier, Customer, Rkfs, Ckfs, Dhfs, Cglx, Dept, Sqlx, Sclx, Xsfs };

// The client-side filters of the fetched rows (each compares one column with a control's key;
// Extra1 is the window's own test, TReportDefinition::Extra1).
enum class TReportFilter {
    Department,
    Employee,
    Warehouse,
    Position,
    TargetWarehouse,
    TargetPosition,
    CustomerCatg,
    Customer,
    SupplierCatg,
    Supplier,
    Way,
    Extra1
};

struct TReportFilterColumn {
    TReportFilter Filter;
    QString Column;  // the row's column compared
};

// A grid column: field, built-in title (the language file's title wins) and design width.
struct TReportColumn {
    QString Field;
    QString Title;
    int Width = 0;
};

// A money column shown as the mask while the operator lacks the right to see it.
struct TReportMoney {
    QString Field;
    quint8 RecUSER::*Hidden;
};

// A partner shown as "***" to an operator who may only see the partners he owns.
struct TReportPartnerMask {
    QString NameField;   // the column masked
    QString OwnerField;  // the partner's owner
    QString CodeField;   // a row without partner code is not masked (none: every row is)
    quint8 RecUSER::*Right;
};

// A value the templates print beside the rows: the frame control's current text, named by
// Name or by the caption of the label. Label and Control are object names, or
// "Frame.child" where two frames hold controls of the same name.
struct TReportVariable {
    QString Name;
    QString Label;    // the label whose caption names the value
    QString Control;  // the control whose text is the value
};

// A filter of the window's own: active while Active answers true, keeps the rows Accepts keeps.
struct TReportExtraFilter {
    std::function<bool(TReportEngine&)> Active;
    std::function<bool(TReportEngine&, const tarvik::data::TDataSet&)> Accepts;
};

enum class TDrillKind { None, Document, Detail };

struct TReportDrill {
    TDrillKind Kind = TDrillKind::None;
    QString KeyField;                       // the row's key: "VoucherNO", "PartNumber"
    QString TotalField;                     // Detail: the column a totals row names (none: KeyField)
    TVoucherType DocType = vtRKD;           // Document: the kind opened in view mode
    quint8 RecUSER::*Right = nullptr;       // Detail: the right to the detail report
    QString KeyColumn;                      // Detail: its line table's column in slot 20 (none: no slot 20)
    std::function<TBaseDataViewForm*()> CreateDetail;  // Detail: a new window, query not run
    // Detail: sets the filters of the new detail that the summary row decides.
    std::function<void(TReportEngine& ASummary, TReportEngine& ADetail)> HandOn;
};

struct TReportDefinition {
    // The document header of the reversal pairs ("rkdhz"), and of the department rights as the
    // statement names it (an alias where the documents are not reversed: "pohz").
    QString HeaderTable;
    // A detail reads the offset map and hides the pairs on the fetched rows; a summary leaves
    // the pairs out in SQL.
    bool Detail = false;
    QStringList DateFields;  // in the order of the date-basis menu; the second is the posting date
    // The date bases that are columns of the lines, not of the header (HeaderDateKey).
    QStringList LineDateFields;
    int DateSlot = 1;
    int RightsSlot = 3;     // -1: no rights condition
    int ReversalSlot = 4;   // -1: the documents are closed, not reversed
    // A window without the reversal button keeps it pressed and hidden: both documents of
    // every pair are counted.
    bool ReversalButton = true;
    // The rights slot's condition, each "%1" the readable warehouses (empty: the rows are kept
    // in no warehouse).
    QString RightsCondition = QStringLiteral("WarehouseCode in (%1)");
    // The kind of the documents whose lines are the rows: the departments its documents name
    // keep the rows too, in the rights slot, on the header HeaderTable of the statement
    // (vtNoType: the rows are kept by their warehouses only).
    TVoucherType DepartmentRights = vtNoType;

    // The statement and its grouping; further slots (frame conditions) by Slots.
    std::function<QString(TReportEngine&)> BaseSQL;
    std::function<QString(TReportEngine&)> Group;
    std::function<void(TReportEngine&)> Slots;
    // The outer statement around the inner one (used as the derived table v).
    std::function<QString(TReportEngine&, const QString& AInner)> Wrapped;

    std::vector<TReportFrame> Frames;
    // Set-up before the base's show (frame columns, frame visibility).
    std::function<void(TReportEngine&)> Show;

    std::vector<TReportColumn> Columns;
    QString CountField;
    QStringList SumFields;

    std::vector<TReportMoney> Money;
    // Discount rates: the rate the operator works with (ConvertDiscountRate), with the
    // FormatDRFloat decimals; a stored 0 reads 0 or 100, never blank.
    QStringList DiscountRates;
    QStringList GoodsTexts;  // "***" for goods marked encrypted under HideEncryptGoods
    std::vector<TReportPartnerMask> Partners;
    // Columns (by a part of their upper-cased name) that read "N/A" while NotApplicable holds.
    QStringList NAColumns;
    std::function<bool(TReportEngine&)> NotApplicable;

    std::vector<TReportFilterColumn> Filters;
    TReportExtraFilter Extra1;
    TReportDrill Drill;
    QString DrillCaption;  // language key of the popup item that does what a double-click does
    std::vector<TReportVariable> Variables;
};
