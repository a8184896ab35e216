/*
 * Joins a list window to a report engine by overriding the window's virtual methods and passing
 * each call on. The statement, the totals and the columns come from the engine alone. Number and
 * text formatting asks the engine first and the base only if the engine declines, while report
 * fields and report values run through both. Each record filter is a pair of methods, one telling
 * whether it is active and one judging a row, and both name the same TReportFilter value.
 */
#pragma once
// A report window whose behaviour is its definition: every operation the report bases ask of
// a report window goes to the engine, which falls back on the base where the definition has
// nothing to say. Base is TBaseDataViewForm or TBaseDataFLViewForm; the window class that
// derives from this names the report (its section, layout, texts and templates).

#include "foundation/controls/TFlowPanel.h"
#include "foundation/lists/TBaseDataFLViewForm.h"
#include "foundation/lists/TBaseDataViewForm.h"
#include "foundation/lists/TFrameDateTimeSearch.h"
#include "reports/ReportEngine.h"

#include <QToolButton>

// Base must declare as virtual each method marked override here, with the same signature;
// otherwise the instantiation does not compile.
template <class Base>
class TDefinedReport : public Base, public TReportEngineOwner {
public:
    using TDataSet = tarvik::data::TDataSet;
    using TField = tarvik::data::TField;

    // Base is built before FEngine. Virtual calls made in Base's constructor do not reach the
    // overrides below, so none of them can touch the engine before it exists.
    TDefinedReport(const TReportDefinition& ADefinition, QWidget* parent, bool AOpenQueryWhenShowForm)
        : Base(parent, AOpenQueryWhenShowForm), FEngine(*this, ADefinition) {}

    TReportEngine& Engine() override { return FEngine; }

    QString GetBaseSQLStr() override { return FEngine.GetBaseSQLStr(); }
    void WrappedSQL(QString& ASQL) override { FEngine.WrappedSQL(ASQL); }
    void RefreshTotals() override { FEngine.RefreshTotals(); }
    std::vector<TListColumn> ListColumns() const override { return FEngine.ListColumns(); }
    void FormatFloatText(TField& Sender, QString& Text, bool DisplayText) override {
        // The engine returns whether it has written Text. The base is called only when it has not,
        // since it would otherwise write over the engine's text.
        if (!FEngine.FormatFloatText(Sender, Text)) Base::FormatFloatText(Sender, Text, DisplayText);
    }
    void FormatStringText(TField& Sender, QString& Text, bool DisplayText) override {
        if (!FEngine.FormatStringText(Sender, Text)) Base::FormatStringText(Sender, Text, DisplayText);
    }
    void DefineReportFields(QStringList& AList) override {
        // The base's fields come first and the engine adds its own to the same list.
        Base::DefineReportFields(AList);
        FEngine.DefineReportFields(AList);
    }
    bool frxReport1GetValue(const QString& VarName, const QStringList& AAliases, QVariant& Value) override {
        // Both are asked in any case: the engine's call stands to the left of the or, so a name
        // the base knows does not skip it. The result is true when either of them knows the name.
        bool known = Base::frxReport1GetValue(VarName, AAliases, Value);
        // The window's own values win over the base's.
        known = FEngine.frxReport1GetValue(VarName, AAliases, Value) || known;
        return known;
    }

    // A new filter needs its value in both methods of its pair: with two different values, one
    // filter's setting would switch on the other's test.
    bool IsDeptFilterActive() override { return FEngine.IsFilterActive(TReportFilter::Department); }
    bool IsEmployeeFilterActive() override { return FEngine.IsFilterActive(TReportFilter::Employee); }
    bool IsWarehouseFilterActive() override { return FEngine.IsFilterActive(TReportFilter::Warehouse); }
    bool IsPositionFilterActive() override { return FEngine.IsFilterActive(TReportFilter::Position); }
    bool IsTargetWarehouseFilterActive() override { return FEngine.IsFilterActive(TReportFilter::TargetWarehouse); }
    bool IsTargetPositionFilterActive() override { return FEngine.IsFilterActive(TReportFilter::TargetPosition); }
    bool IsCustomerCatgFilterActive() override { return FEngine.IsFilterActive(TReportFilter::CustomerCatg); }
    bool IsCustomerFilterActive() override { return FEngine.IsFilterActive(TReportFilter::Customer); }
    bool IsExtra1FilterActive() override { return FEngine.IsFilterActive(TReportFilter::Extra1); }
    bool IsSupplierCatgFilterActive() override { return FEngine.IsFilterActive(TReportFilter::SupplierCatg); }
    bool IsSupplierFilterActive() override { return FEngine.IsFilterActive(TReportFilter::Supplier); }
    bool IsWayFilterActive() override { return FEngine.IsFilterActive(TReportFilter::Way); }
    bool IsHideOffsetActive() override { return FEngine.IsHideOffsetActive(); }
    // Accept is overwritten, not combined with what it held before, so the engine's answer alone
    // decides for this filter.
    void DeptFilterRecord(TDataSet& D, bool& Accept) override {
        Accept = FEngine.FilterAccepts(TReportFilter::Department, D);
    }
    void EmployeeFilterRecord(TDataSet& D, bool& Accept) override {
        Accept = FEngine.FilterAccepts(TReportFilter::Employee, D);
    }
    void WarehouseFilterRecord(TDataSet& D, bool& Accept) override {
        Accept = FEngine.FilterAccepts(TReportFilter::Warehouse, D);
    }
    void PositionFilterRecord(TDataSet& D, bool& Accept) override {
        Accept = FEngine.FilterAccepts(TReportFilter::Position, D);
    }
    // The target place has filter values of its own, apart from Warehouse and Position, so a row
    // can be tested on both places.
    void TargetWarehouseFilterRecord(TDataSet& D, bool& Accept) override {
        Accept = FEngine.FilterAccepts(TReportFilter::TargetWarehouse, D);
    }
    void TargetPositionFilterRecord(TDataSet& D, bool& Accept) override {
        Accept = FEngine.FilterAccepts(TReportFilter::TargetPosition, D);
    }
    void CustomerCatgFilterRecord(TDataSet& D, bool& Accept) override {
        Accept = FEngine.FilterAccepts(TReportFilter::CustomerCatg, D);
    }
    void CustomerFilterRecord(TDataSet& D, bool& Accept) override {
        Accept = FEngine.FilterAccepts(TReportFilter::Customer, D);
    }
    void Extra1FilterRecord(TDataSet& D, bool& Accept) override { Accept = FEngine.FilterAccepts(TReportFilter::Extra1, D); }
    void SupplierCatgFilterRecord(TDataSet& D, bool& Accept) override {
        Accept = FEngine.FilterAccepts(TReportFilter::SupplierCatg, D);
    }
    void SupplierFilterRecord(TDataSet& D, bool& Accept) override {
        Accept = FEngine.FilterAccepts(TReportFilter::Supplier, D);
    }
    void WayFilterRecord(TDataSet& D, bool& Accept) override { Accept = FEngine.FilterAccepts(TReportFilter::Way, D); }

    void FormShow() override {
        // The engine gets its turn before the base's own show routine runs.
        FEngine.FormShow();
        Base::FormShow();
        // A report without filter frames has no filter line to show or fold.
        if (FEngine.Definition().Frames.empty()) {
            // Hidden after Base::FormShow, so that the base's routine cannot show them again. The
            // this-> is needed because these members belong to a template parameter's class and
            // are not found by plain name.
            this->PanelTop->hide();
            this->FrameDateTimeSearch1->btnMoreFilter->hide();
        }
    }
    // Not marked override, unlike the methods above, so the compiler does not check its signature
    // against Base.
    void DBGrid1DblClick() { FEngine.DBGrid1DblClick(); }

private:
    // Holds a reference to this window. As a member it is destroyed before the Base part, so the
    // base's widgets still exist while the engine goes.
    TReportEngine FEngine;
};
