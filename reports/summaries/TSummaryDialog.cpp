/*
 * Fills a summary's search dialog from a member description and turns the ticked list positions
 * into a sum string and a group string for a new result view. FormCreate fills the lists once, and
 * BitBtn1Click hands the strings over and starts the search. The description is held by reference
 * and has to outlive the dialog.
 */
#include "reports/summaries/TSummaryDialog.h"

#include "foundation/forms/LangControls.h"
#include "foundation/language/Language.h"
#include "foundation/lists/TBaseDataViewForm.h"
#include "reports/summaries/TSummaryView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPointer>

TSummaryDialog::TSummaryDialog(const TSummaryMember& AMember, QWidget* parent)
    : TBaseFLSearchForm(parent), FMember(AMember) {
    ComboBox1 = new QComboBox(PanelBottom);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("按日"), QStringLiteral("按月"), QStringLiteral("按年")});
    static_cast<QHBoxLayout*>(PanelBottom->layout())->insertWidget(0, ComboBox1);
}

void TSummaryDialog::FormCreate() {
    TBaseFLSearchForm::FormCreate();
    if (FFilled) return;
    FFilled = true;
    FillList(chklstGroupFields, FMember.GroupKey);
    FillList(chklstSumFields, FMember.SumKey);
    // DefaultSums holds positions in the sum list. item() gives null past the end, so such a
    // position is skipped.
    for (const int i : FMember.DefaultSums)
        if (QListWidgetItem* item = chklstSumFields->item(i)) item->setCheckState(Qt::Checked);
    ComboBox1->clear();
    // The captions have to come in the order day, month, year, because the index itself goes to
    // the view as its date grouping.
    ComboBox1->addItems(FromCommaText(GetLangString(QStringLiteral("dateGroupBy"))));
    ComboBox1->setCurrentIndex(0);
}

bool TSummaryDialog::BitBtn1Click() {
    if (!TBaseFLSearchForm::BitBtn1Click()) return false;
    const QList<int> groups = Ticked(chklstGroupFields);
    const QList<int> sums = Ticked(chklstSumFields);
    const int dateBy = ComboBox1->currentIndex();
    const QString sumStr = SummarySumString(FMember, sums);
    const QString groupStr = SummaryGroupString(FMember, groups, dateBy);
    // Before the view exists: its layout restore hides what is not grouped or summed.
    WriteSummaryPresets(FMember, groups, sums);
    QPointer<TBaseDataViewForm> form;
    ShowDataViewForm(FMember.CreateView, form, false);
    if (auto* view = qobject_cast<TSummaryView*>(form.data())) {
        // All of this is set before DoSearch, because the view builds its statement from it.
        view->FDateBy = dateBy;
        view->FSumStr = sumStr;
        view->GroupStr = groupStr;
        view->SetGrouping(groups);
        view->DoSearch();
    }
    accept();
    return true;
}
