#pragma once
// Runs a report definition on a report window: builds its statement and slots, masks what the
// operator may not see, filters the fetched rows by the window's frames, colours and hides
// reversal pairs, drills down from a row, and answers the templates' values. The rules every
// report window follows live here once; the definitions hold what differs.

#include "foundation/lists/TBaseDataForm.h"
#include "reports/ReportDefinition.h"

#include <QColor>
#include <QString>

class QAction;
class QWidget;
class TBaseDataViewForm;
class TFrameDepartmentFilter;
class TFrameDeptFilter;
class TFrameWarehouseFilter;
class TFrameSupplierFilter;
class TFrameCustomerFilter;
class TFrameCodeFilter;

namespace tarvik::data {
class TDataSet;
class TField;
}  // namespace tarvik::data

class TReportEngine {
public:
    using TDataSet = tarvik::data::TDataSet;
    using TField = tarvik::data::TField;

    // Places the definition's frames in the window's flow panel, adds the popup item N2 and
    // binds the grid's double-click and row colours.
    TReportEngine(TBaseDataViewForm& AForm, const TReportDefinition& ADefinition);

    TBaseDataViewForm& Form() const { return FForm; }
    const TReportDefinition& Definition() const { return FDef; }

    TFrameDepartmentFilter* FrameDepartmentFilter1 = nullptr;
    TFrameWarehouseFilter* FrameWarehouseFilter1 = nullptr;
    TFrameWarehouseFilter* FrameWarehouseFilter2 = nullptr;
    TFrameSupplierFilter* FrameSupplierFilter1 = nullptr;
    TFrameCustomerFilter* FrameCustomerFilter1 = nullptr;
    TFrameCodeFilter* FrameRkfsFilter1 = nullptr;
    TFrameCodeFilter* FrameCkfsFilter1 = nullptr;
    TFrameCodeFilter* FrameDhfsFilter1 = nullptr;
    TFrameCodeFilter* FrameCglxFilter1 = nullptr;
    TFrameCodeFilter* FrameSqlxFilter1 = nullptr;
    TFrameCodeFilter* FrameSclxFilter1 = nullptr;
    TFrameCodeFilter* FrameXsfsFilter1 = nullptr;
    TFrameDeptFilter* FrameDeptFilter1 = nullptr;
    QAction* N2 = nullptr;

    // --- the operations a report window hands to its engine
    QString GetBaseSQLStr();
    // The index hint that has the header read by the chosen date basis's key (named as the
    // column) while a range is chosen on a header date: " force index (OperatDate)". Where one
    // month is a large part of the headers, the optimizer would read them all instead. Empty
    // for a line date or without a range.
    QString HeaderDateKey() const;
    void WrappedSQL(QString& ASQL);
    void RefreshTotals();
    // True when the engine decided the text (masked, "N/A", a discount rate); else the
    // window's base formats.
    bool FormatFloatText(TField& Sender, QString& Text);
    bool FormatStringText(TField& Sender, QString& Text);
    void DefineReportFields(QStringList& AList) const;
    bool frxReport1GetValue(const QString& VarName, const QStringList& AAliases, QVariant& Value) const;
    bool IsFilterActive(TReportFilter AFilter) const;
    bool FilterAccepts(TReportFilter AFilter, TDataSet& ADataSet) const;
    bool IsHideOffsetActive() const;
    // Set-up before the base's show: the offset map of a detail, the reversal button, the
    // definition's own set-up.
    void FormShow();
    void DBGrid1DblClick();
    // A detail's reversal colours: red for a reversing document, green for a reversed one.
    bool RowTextColor(int ARow, QColor& AColor) const;
    std::vector<TListColumn> ListColumns() const;

    // The rights condition (each "%1" the readable warehouses): empty with all rights; an
    // operator who may read no warehouse gets an in-list of the empty code, so nothing.
    static QString WarehouseRightsCondition(const QString& ACondition);
    // The rights slot's condition of the report: the rows' warehouses and, for the lines of a
    // kind's documents, the departments their documents name; empty with all rights.
    QString RowRightsCondition() const;
    // The summaries' condition that leaves both documents of a reversal pair out.
    static QString ReversalCondition(const QString& AHeaderTable);

    // The window's way frame (stock-in, stock-out, transfer, purchase, requisition or production
    // type, way of sale).
    TFrameCodeFilter* WayFrame() const;
    // A control by object name, or "Frame.child" for a child of one frame.
    QWidget* FindControl(const QString& AName) const;

private:
    // The department chosen in the window's department frame (with or without employee).
    QString DepartmentKey() const;
    void OpenDetail();
    void OpenDocument();

    TBaseDataViewForm& FForm;
    const TReportDefinition& FDef;
    // The grid columns with their titles in the language they were read for.
    mutable std::vector<TListColumn> FColumns;
    mutable QString FColumnsLanguage;
};

// A window run by an engine; the drill-down reaches the engine of the window it opened.
class TReportEngineOwner {
public:
    virtual ~TReportEngineOwner() = default;
    virtual TReportEngine& Engine() = 0;
};
