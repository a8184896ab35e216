/*
 * Shows the result of a grouped statement built from a member description, the dialog's strings
 * and the date range. GetBaseSQLStr collects the conditions, DoSearch runs the search and blanks
 * the fields of hidden columns, and RefreshTotals and the format hooks shape what is shown. The
 * strings and FGroups stay in the view, so a later search groups the same way. FMember is a
 * reference and has to outlive the view.
 */
#include "reports/summaries/TSummaryView.h"

#include "foundation/controls/TDBGridColumn.h"
#include "foundation/common/FloatText.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/forms/LangControls.h"
#include "foundation/language/Language.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"

#include <QHash>
#include <QToolButton>

TSummaryView::TSummaryView(const TSummaryMember& AMember, QWidget* parent, bool AOpenQueryWhenShowForm)
    : TDefinedReport<TBaseDataViewForm>(AMember.Report, parent, AOpenQueryWhenShowForm), FMember(AMember) {}

void TSummaryView::SetGrouping(const QList<int>& AGroups) {
    FGroups = AGroups;
    ApplyGroupingCaption();
}

void TSummaryView::ApplyGroupingCaption() {
    QString title = windowTitle();
    // The language component sets the bare caption; without a caption of its own in the
    // language file the old suffix is still there and is replaced.
    if (!FGroupingSuffix.isEmpty() && title.endsWith(FGroupingSuffix)) title.chop(FGroupingSuffix.size());
    FGroupingSuffix.clear();
    if (!FGroups.isEmpty()) {
        const QStringList all = FromCommaText(GetLangString(FMember.GroupKey));
        QStringList captions;
        // A position past the end of the list gives an empty caption. Positions 0 and 2 of the
        // list A,B,C give the suffix "    A + C".
        for (const int i : FGroups) captions << all.value(i);
        FGroupingSuffix = QStringLiteral("    ") + captions.join(QStringLiteral(" + "));
    }
    setWindowTitle(title + FGroupingSuffix);
}

void TSummaryView::LanguageChanged(QObject* Sender) {
    TDefinedReport<TBaseDataViewForm>::LanguageChanged(Sender);
    ApplyGroupingCaption();
}

QString TSummaryView::GetBaseSQLStr() {
    TSummaryQuery q;
    q.SumStr = FSumStr;
    q.DateBy = FDateBy;
    q.Cond = FrameDateTimeSearch1->GetDateBetween(FMember.Report.DateFields);
    // Every date chosen: no key is forced, the optimizer reads the rows in its own order.
    if (FrameDateTimeSearch1->DateRangeIndex() != drAll)
        q.DateKey = FMember.Report.DateFields.value(FrameDateTimeSearch1->DateByIndex());
    // ReversalCond is added with no joining word, so a filled one has to bring its own "and".
    // Members without reversal pairs leave it empty and add nothing.
    if (!chkHideOffset->isChecked()) q.Cond += FMember.ReversalCond;
    // The report's one rights condition: the lines' warehouses and the departments the summed
    // documents name. Rights that cannot be read raise their refusal: no statement without it.
    const QString rights = Engine().RowRightsCondition();
    if (!rights.isEmpty()) q.Cond += QStringLiteral(" and ") + rights;
    return FMember.Statement(q);
}

void TSummaryView::RefreshTotals() {
    QString count;
    TDataSet* ds = DataSource1();
    // The loop ends at the first visible String column. Without a dataset or such a column, count
    // stays empty.
    for (int i = 0; ds && i < DBGrid1->ColumnCount() && count.isEmpty(); ++i) {
        const TDBGridColumn* c = DBGrid1->Columns(i);
        if (!c->Visible()) continue;
        const TField* f = ds->FindField(c->FieldName());
        if (f && f->DataType() == tarvik::data::TFieldType::String) count = c->FieldName();
    }
    ShowTotals({count}, FMember.Report.SumFields, FMember.RateField, FMember.ProfitField, FMember.BaseField);
}

double TSummaryView::TotalOf(const QString& AField) const {
    if (sgTotal->isHidden()) return 0;
    const int at = DBGrid1->ToColIdx(AField);
    if (at < 0 || at >= DBGrid1->ColumnCount() || at >= sgTotal->ColCount()) return 0;
    // The number is read back from the cell's text, so it has the precision shown there, and 0 is
    // the default for text that gives no number.
    return StringToFloatDefSkipping(sgTotal->Cells(at, 0), 0);
}

void TSummaryView::FormatFloatText(TField& Sender, QString& Text, bool DisplayText) {
    TDefinedReport<TBaseDataViewForm>::FormatFloatText(Sender, Text, DisplayText);
    // The hook runs after the base and can replace the text it made.
    if (FMember.FloatText) FMember.FloatText(*this, Sender, Text);
}

void TSummaryView::FormatStringText(TField& Sender, QString& Text, bool DisplayText) {
    // A true answer from ExtraMask makes its Text final, so the base formatting is skipped.
    if (FMember.ExtraMask && FMember.ExtraMask(Sender.FieldName(), Sender.DataSet(), Text)) return;
    TDefinedReport<TBaseDataViewForm>::FormatStringText(Sender, Text, DisplayText);
}

bool TSummaryView::frxReport1GetValue(const QString& VarName, const QStringList& AAliases, QVariant& Value) {
    if (ReportVarNames(VarName, QStringLiteral("Grouping"), AAliases)) {
        Value = windowTitle();
        return true;
    }
    return TDefinedReport<TBaseDataViewForm>::frxReport1GetValue(VarName, AAliases, Value);
}

QHash<QString, int> TSummaryView::ColumnWidths() const {
    QHash<QString, int> widths;
    // Lower-case keys make the later lookup ignore the letter case of field names.
    for (int i = 0; i < DBGrid1->ColumnCount(); ++i)
        widths.insert(DBGrid1->Columns(i)->FieldName().toLower(), DBGrid1->Columns(i)->Width());
    return widths;
}

void TSummaryView::SetColumnWidths(const QHash<QString, int>& AWidths) {
    for (int i = 0; i < DBGrid1->ColumnCount(); ++i) {
        TDBGridColumn* c = DBGrid1->Columns(i);
        const auto w = AWidths.constFind(c->FieldName().toLower());
        if (w != AWidths.constEnd() && *w != c->Width()) c->SetWidth(*w);
    }
}

void TSummaryView::FormShow() {
    if (!FShown) {
        FShown = true;
        TDefinedReport<TBaseDataViewForm>::FormShow();
        return;
    }
    // The base runs again on a repeated show, so the present widths are taken before it and put
    // back after it.
    const QHash<QString, int> widths = ColumnWidths();
    TDefinedReport<TBaseDataViewForm>::FormShow();
    SetColumnWidths(widths);
}

void TSummaryView::DoSearch() {
    const QHash<QString, int> widths = ColumnWidths();
    TDefinedReport<TBaseDataViewForm>::DoSearch();
    SetColumnWidths(widths);
    TDataSet* ds = DataSource1();
    if (!ds || !ds->Active()) return;
    QList<int> hidden;
    for (const TReportColumn& g : FMember.Report.Columns) {
        const int at = DBGrid1->ToColIdx(g.Field);
        const TField* f = ds->FindField(g.Field);
        if (f && at < DBGrid1->ColumnCount() && !DBGrid1->Columns(at)->Visible()) hidden << f->Index();
    }
    if (hidden.isEmpty() || ds->IsEmpty()) return;
    // Blanking is no edit of the operator's: nothing is logged, and the grid hears of it once.
    const bool logging = ds->LogChanges();
    ds->SetLogChanges(false);
    ds->DisableControls();
    ds->First();
    while (!ds->Eof()) {
        ds->Edit();
        for (const int f : hidden) ds->Fields(f).Clear();
        ds->Post();
        ds->Next();
    }
    // The dataset returns to its first row before the controls are enabled, so the grid does not
    // wake up at the end. Logging goes back to its earlier value, which may have been off.
    ds->First();
    ds->EnableControls();
    ds->SetLogChanges(logging);
    RefreshTotals();
}
