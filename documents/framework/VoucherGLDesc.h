#pragma once
// What makes one document list differ from another: its kind and tables, the header and line
// statements, its own states, the date columns, the slot of the read rights, the filter frames and
// the record fields they test, the summed fields, the header and line columns, the masking of
// partners and the report values taken from the filter frames. One row per kind; the list
// engine (TBaseVoucherGLForm) runs any of them.

#include "foundation/common/VoucherType.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// The filter frames a list puts into its panel of further filters.
enum class TGLFrame {
    Supplier,
    Customer,
    DepartmentEmployee,    // department and employee
    DepartmentOnly,        // department and employee frame with the employee selector hidden
    Dept,                  // one department selector
    Rkfs, Ckfs, Dhfs, Cglx, Xsfs, Fyfs, Sqlx, Sclx  // code tables
};

// A partner side: the supplier or the customer.
enum class TGLPartner { None, Supplier, Customer };

// Where a report value or report field caption comes from.
enum class TGLSource { Department, Employee, Supplier, PurchaseType };

// A report field of a list, captioned by its filter's label; its value is the filter's current
// text unless the list offers the field without a value.
struct TGLReportField {
    QString Name;
    TGLSource Source;
    bool HasValue = true;
};

struct TVoucherGLDesc {
    TVoucherType Type;
    const char* ClassName;       // the list's class ("TFrmRkdgl"); its section drops the "T"
    const char* PickerClassName; // the picker's class ("TFrmGetRkdgl")
    const char* ActionName;      // the main window's action ("rkdgl")
    const char* Caption;         // built-in window caption
    const char* PickerCaption;   // built-in picker caption
    const char* HeaderTable;
    const char* LineTable;
    bool Reversals;              // the reversal toggle is shown
    bool InvoiceUpdate;          // the cached invoice edit writes the header table
    bool OwnInvoiceHandler;      // the invoice button edits the current row only
    QString HeaderSQL;
    QString LineSQL;             // without the number condition
    QStringList States;          // conditions of the states from 3 on (condition slot 1)
    QStringList DateColumns;     // in the order of the date-type menu
    int DateSlot;
    int RightsSlot;              // the slot of the operator's read rights (VoucherReadCondition)
    std::vector<TGLFrame> Frames;
    QString DeptField, EmployeeField, WayField, ExtraField;  // record fields of the filter pairs
    TGLFrame WayFrame, ExtraFrame;
    TGLPartner Partner;          // the partner filter pairs
    TGLPartner Masking;          // partner names masked for another operator's partner
    bool MaskAddress;            // the delivery address too
    TGLPartner PartnerMenu;      // the pop-up item of the partner card
    QStringList SumFields;
    QStringList Columns;         // header grid columns in order (the hidden totals left out)
    QStringList LineColumns;     // line grid columns in order
    std::vector<TGLReportField> ReportFields;
    bool WrapJobHours;           // the production order's sums of job-assignment hours
    bool ProductQtyColumn;       // the sales order's line column ProductQty
    bool ManHoursButton;         // the job assignment's disabled "工时采集"
    bool ImportHidden;           // the out request's hidden import
    const char* HeaderName = nullptr;  // the header as HeaderSQL names it; null: HeaderTable
};

// The twelve lists in menu order.
const std::vector<TVoucherGLDesc>& VoucherGLDescs();
// The list of a kind; nullptr for a kind without one.
const TVoucherGLDesc* VoucherGLDescOf(TVoucherType AType);
// The kinds whose numbers show their reversal partner and whose rows are coloured.
bool HasReversalDocuments(TVoucherType AType);
