#pragma once
// The result view of a classified summary: runs its member's grouped statement with the sum
// and group strings its dialog handed it, keeps them for its life (a new date range or the
// reversal button groups the same way again), totals and masks as its member says.

#include "reports/TDefinedReport.h"
#include "reports/summaries/SummaryMember.h"

#include <QHash>

class TSummaryView : public TDefinedReport<TBaseDataViewForm> {
    Q_OBJECT
public:
    TSummaryView(const TSummaryMember& AMember, QWidget* parent, bool AOpenQueryWhenShowForm);

    QString FSumStr;
    int FDateBy = 0;

    const TSummaryMember& Member() const { return FMember; }
    // The grouped positions: the caption gains "    <caption> + <caption>" from the member's
    // group list in the current language, and keeps it through a change of language.
    void SetGrouping(const QList<int>& AGroups);
    const QList<int>& Grouping() const { return FGroups; }
    void LanguageChanged(QObject* Sender) override;
    // The member's statement ending "where 1=1"; no condition slots.
    QString GetBaseSQLStr() override;
    // The count in the first visible text column; the member's summed columns.
    void RefreshTotals() override;
    void FormatStringText(TField& Sender, QString& Text, bool DisplayText) override;
    void FormatFloatText(TField& Sender, QString& Text, bool DisplayText) override;
    // The number the totals row holds under AField's column (0 while empty or hidden).
    double TotalOf(const QString& AField) const;
    // "Grouping" prints the view's caption, which names the grouping.
    bool frxReport1GetValue(const QString& VarName, const QStringList& AAliases, QVariant& Value) override;
    // The grid keeps the widths the presets gave it; a column the presets hid holds one
    // line's value, not its group's, and answers empty.
    void DoSearch() override;
    // The presets are read when the view first shows; showing it again (another view came in
    // front and left) keeps its columns, whatever a later OK of the summary wrote.
    void FormShow() override;

private:
    QHash<QString, int> ColumnWidths() const;
    void SetColumnWidths(const QHash<QString, int>& AWidths);
    void ApplyGroupingCaption();
    bool FShown = false;
    QList<int> FGroups;
    QString FGroupingSuffix;  // what the caption carries now after its own text
    const TSummaryMember& FMember;
};
