/*
 * Fills in the parts of a report definition that the planning reports share. A definition function
 * calls these helpers in turn on one TReportDefinition, and they store data or functions in it.
 * The state condition and the join are worked out later, from the engine of the window being
 * searched.
 */
#include "reports/planning/PlanningReportParts.h"

#include "foundation/lists/TBaseDataViewForm.h"
#include "foundation/lists/TFrameDateTimeSearch.h"
#include "reports/DatedJoin.h"
#include "reports/ReportEngine.h"
#include "reports/ReportParts.h"

void SetPlanningSlots(TReportDefinition& D, const QStringList& ADateFields, int ADateSlot, TVoucherType AType,
                      const QString& AHeader, int ARightsSlot) {
    D.DateFields = ADateFields;
    D.DateSlot = ADateSlot;
    D.ReversalSlot = -1;
    D.ReversalButton = false;
    KeepReadableDepartments(D, AType, AHeader, ARightsSlot);
}

QString LinesThenHeaders(TReportEngine& E, const QString& ALines, const QString& AHeader, const QString& AJoinOn,
                         const QStringList& ALineDates) {
    return DatedJoin(E, E.Definition().DateFields, ALines, AHeader, AJoinOn, ALineDates);
}

void SetStateSlot(TReportDefinition& D, const QStringList& AStates) {
    // Takes the place of any Slots function set before. The list is captured by copy, so it
    // outlives the caller's; a state beyond its end gives an empty condition, as value() does.
    D.Slots = [AStates](TReportEngine& E) {
        const int state = E.Form().FrameDateTimeSearch1->StatIndex();
        E.Form().Conditions[1] = state >= 3 ? AStates.value(state - 3) : QString();
    };
}

void MaskGoods(TReportDefinition& D, const QString& ANameField) {
    D.GoodsTexts = {ANameField, "Specification", "description1", "description2", "description3", "ProducingArea"};
}

void MaskMoney(TReportDefinition& D, const QStringList& AFields) {
    for (const QString& field : AFields) D.Money.push_back({field, &RecUSER::HidePrice});
}

// Reads D.Columns as it stands, so it must be called after the columns are added.
void MaskWages(TReportDefinition& D) {
    for (const TReportColumn& c : D.Columns)
        if (c.Field.contains(QLatin1String("Wage"))) D.Money.push_back({c.Field, &RecUSER::HideWage});
}

void AddLineSpareColumns(std::vector<TReportColumn>& AColumns, int ACount) {
    for (int i = 0; i < ACount; ++i)
        AColumns.push_back({QStringLiteral("Reserved%1").arg(i), QStringLiteral("附加%1").arg(i + 1), 70});
}
