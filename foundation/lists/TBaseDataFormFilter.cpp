// Client-side filtering of a list window: keyword, advanced conditions and filter pairs.

#include "foundation/lists/TBaseDataForm.h"

#include "foundation/controls/TDBGridH.h"
#include "foundation/language/Language.h"
#include "foundation/lists/TFrmSearch.h"
#include "platform/data/Field.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {

// The hex value at the end of the line is the same colour with its bytes in blue, green, red
// order: 0xFF, 0xFF, 0xEB reads as $EBFFFF.
const QColor kStripColor(0xFF, 0xFF, 0xEB);      // $EBFFFF
const QColor kStripHotColor(0xD6, 0xEB, 0xFC);   // $FCEBD6

void SetStripColor(QLabel* strip, const QColor& color) {
    QPalette p = strip->palette();
    p.setColor(QPalette::Window, color);
    strip->setPalette(p);
}

} // namespace

// Puts the raw text in the box and keeps its normalized form and word list for the filter. It does
// not filter by itself, so a caller that wants the rows to change runs DoFilter afterwards. When
// the normalized text is unchanged the word list is kept, though the box may still take the new
// raw text.
void TBaseDataForm::SetKeyWord(const QString& Value) {
    if (edtKeyWord->currentText() != Value) {
        // Signals are blocked so that setting the text here does not look like typing to whatever
        // listens to the box.
        const QSignalBlocker block(edtKeyWord);
        edtKeyWord->setEditText(Value);
    }
    const QString k = NormalizeKeyWord(Value);
    if (k == FKeyWord) return;
    FKeyWord = k;
    FKeyWordList = KeyWordWords(k);
}

void TBaseDataForm::ApplyKeyWord() {
    // A timeout still pending is dropped, since the filter is applied right now.
    Timer1->stop();
    SetKeyWord(edtKeyWord->currentText());
    DoFilter();
}

// DoFilter switches the dataset's filter on or off by this answer, so the conditions here must
// match those tested in FilterRecord. One added only there would have no effect while it is the
// only active condition.
bool TBaseDataForm::IsFiltered() {
    return IsKeyWordActive() || IsKeyWordExActive() || IsDeptFilterActive() || IsEmployeeFilterActive() ||
           IsWarehouseFilterActive() || IsPositionFilterActive() || IsTargetWarehouseFilterActive() ||
           IsTargetPositionFilterActive() || IsHideOffsetActive() || IsCustomerCatgFilterActive() ||
           IsCustomerFilterActive() || IsSupplierCatgFilterActive() || IsSupplierFilterActive() ||
           IsWayFilterActive() || IsExtra1FilterActive() || IsExtra2FilterActive() || IsExtra3FilterActive();
}

// The dataset parameter is not needed: the filter reads the fields PrepareFilter gave it
// beforehand.
void TBaseDataForm::KeyWordFilterRecord(TDataSet&, bool& Accept) { Accept = FKeyWordFilter.Accept(); }

void TBaseDataForm::KeyWordExFilterRecord(TDataSet&, bool& Accept) { Accept = FKeyWordExFields.Accept(); }

// A row passes when it meets all active conditions together. After the first refusal the remaining
// handlers are not called.
void TBaseDataForm::FilterRecord(TDataSet& DataSet, bool& Accept) {
    Accept = true;
    const auto test = [&](bool active, auto member) {
        if (!Accept || !active) return;
        // Each handler starts from true, so one that leaves the flag alone accepts the row.
        bool a = true;
        (this->*member)(DataSet, a);
        Accept = a;
    };
    test(IsKeyWordActive(), &TBaseDataForm::KeyWordFilterRecord);
    test(IsKeyWordExActive(), &TBaseDataForm::KeyWordExFilterRecord);
    test(IsDeptFilterActive(), &TBaseDataForm::DeptFilterRecord);
    test(IsEmployeeFilterActive(), &TBaseDataForm::EmployeeFilterRecord);
    test(IsWarehouseFilterActive(), &TBaseDataForm::WarehouseFilterRecord);
    test(IsPositionFilterActive(), &TBaseDataForm::PositionFilterRecord);
    test(IsTargetWarehouseFilterActive(), &TBaseDataForm::TargetWarehouseFilterRecord);
    test(IsTargetPositionFilterActive(), &TBaseDataForm::TargetPositionFilterRecord);
    test(IsHideOffsetActive(), &TBaseDataForm::RGVFilterRecord);
    test(IsCustomerCatgFilterActive(), &TBaseDataForm::CustomerCatgFilterRecord);
    test(IsCustomerFilterActive(), &TBaseDataForm::CustomerFilterRecord);
    test(IsExtra1FilterActive(), &TBaseDataForm::Extra1FilterRecord);
    test(IsExtra2FilterActive(), &TBaseDataForm::Extra2FilterRecord);
    test(IsExtra3FilterActive(), &TBaseDataForm::Extra3FilterRecord);
    test(IsSupplierCatgFilterActive(), &TBaseDataForm::SupplierCatgFilterRecord);
    test(IsSupplierFilterActive(), &TBaseDataForm::SupplierFilterRecord);
    test(IsWayFilterActive(), &TBaseDataForm::WayFilterRecord);
}

// The keyword looks in the visible columns in their grid order, leaving out the masked ones
// (a price the operator cannot see must not be found by typing it).
void TBaseDataForm::PrepareFilter(TDataSet& ADataSet) {
    std::vector<TField*> fields;
    if (IsKeyWordActive()) {
        for (int i = 0; i < DBGrid1->ColumnCount(); ++i) {
            TDBGridColumn* column = DBGrid1->Columns(i);
            if (!column->Visible()) continue;
            TField* field = ADataSet.FindField(column->FieldName());
            // Columns without a field in this dataset are skipped as well.
            if (field && !IsMaskedField(*field)) fields.push_back(field);
        }
    }
    // With no active keyword the list is empty, which also drops the field pointers of an earlier
    // run.
    FKeyWordFilter.SetFields(std::move(fields));
    FKeyWordFilter.SetWords(FKeyWordList);
    FKeyWordExFields = TConditionsFields(FKeyWordEx, ADataSet);
}

// Rebuilds the whole filter from the current conditions; call it after changing one of them. The
// filter is off while PrepareFilter replaces the fields and words, so no row is tested against a
// half-changed set. The description and totals come last because they describe the filtered rows.
void TBaseDataForm::DoFilter() {
    TDataSet* ds = FDataSource;
    if (!ds || !ds->Active()) return;
    ds->DisableControls();
    ds->SetFiltered(false);
    // A handler that is already set stays in place; this one is installed once and serves later
    // calls too.
    if (!ds->OnFilterRecord) ds->OnFilterRecord = [this](TDataSet& d, bool& a) { FilterRecord(d, a); };
    PrepareFilter(*ds);
    ds->SetFiltered(IsFiltered());
    ds->EnableControls();
    ShowResultDesc();
    RefreshTotals();
}

// Hides and empties the strip first, so it stays hidden when neither kind of search is active.
// Filter pairs alone do not show it.
void TBaseDataForm::ShowResultDesc() {
    PanelSearchResultDesc->hide();
    PanelSearchResultDesc->clear();
    QString what;
    if (IsKeyWordActive()) what = edtKeyWord->currentText();
    // When both searches are active, the description of the advanced one replaces the keyword.
    if (IsKeyWordExActive()) what = FKeyWordEx.Desc;
    if (!IsKeyWordActive() && !IsKeyWordExActive()) return;
    SetStripColor(PanelSearchResultDesc, kStripColor);
    QString text = GetLangString(QStringLiteral("searchresultof"));
    text.replace(text.indexOf(QLatin1String("%s")), 2, what);
    const qsizetype d = text.indexOf(QLatin1String("%d"));
    // A language text without %d is shown without the row count.
    if (d >= 0) text.replace(d, 2, QString::number(FDataSource->RecordCount()));
    // Room for the information icon at the strip's left.
    PanelSearchResultDesc->setText(QString(9, u' ') + text);
    PanelSearchResultDesc->show();
}

// Drops the keyword and the advanced conditions together; the filter pairs stay as they are.
void TBaseDataForm::PanelSearchResultDescClick() {
    SetKeyWord(QString());
    FKeyWordEx = TConditions();
    DoFilter();
}

void TBaseDataForm::Action_SearchExecute() {
    if (!FDataSource || !FDataSource->Active()) return;
    TFrmSearch dialog(this, DBGrid1);
    const int result = dialog.exec();
    if (result == QDialog::Accepted) {
        TConditions conditions;
        dialog.PrepareFilter(conditions);
        FKeyWordEx = conditions;
        DoFilter();
    } else if (result == TFrmSearch::mrAll) {
        SetKeyWord(QString());
    }
}

void TBaseDataForm::edtKeyWordExit() { KeyWordHistoryExit(edtKeyWord); }

// Keeps the box's list in order of last use. A new text goes to the top, a text found at position
// 3 is removed there and inserted at 0, and one already at 0 stays. Case counts, so "Abc" and
// "abc" are two entries.
void TBaseDataForm::KeyWordHistoryExit(QComboBox* ABox) {
    const QString text = ABox->currentText().trimmed();
    if (text.isEmpty()) return;
    const QSignalBlocker block(ABox);
    const int at = ABox->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (at != 0) {
        // Removed before the insertion, which would shift the position just found.
        if (at > 0) ABox->removeItem(at);
        ABox->insertItem(0, text);
    }
    ABox->setCurrentIndex(0);
}

bool TBaseDataForm::eventFilter(QObject* watched, QEvent* event) {
    // A paint of the grid or its header is the sign that widths or scrolling may have changed, so
    // the totals row is aligned then.
    if (event->type() == QEvent::Paint &&
        (watched == DBGrid1->viewport() || watched == DBGrid1->horizontalHeader()->viewport())) {
        SyncTotalsColumns();
    } else if (watched == PanelSearchResultDesc) {
        if (event->type() == QEvent::MouseButtonRelease) PanelSearchResultDescClick();
        else if (event->type() == QEvent::Enter) SetStripColor(PanelSearchResultDesc, kStripHotColor);
        else if (event->type() == QEvent::Leave) SetStripColor(PanelSearchResultDesc, kStripColor);
    } else if ((watched == edtKeyWord || watched == static_cast<QObject*>(edtKeyWord->lineEdit())) && event->type() == QEvent::FocusOut) {
        // Focus moving to a part of the box itself, such as its line edit, does not count as
        // leaving it. With no focus widget at all, it does.
        if (!edtKeyWord->isAncestorOf(QApplication::focusWidget()) && QApplication::focusWidget() != edtKeyWord)
            edtKeyWordExit();
    }
    // The event goes on to the base class in each case; nothing is swallowed here.
    return TBaseMDIChildForm::eventFilter(watched, event);
}
