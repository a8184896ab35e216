// Sorting, automatic column widths and the totals row of a list window.

#include "foundation/lists/TBaseDataForm.h"

#include "foundation/common/FloatText.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/language/Language.h"
#include "foundation/lists/TfrmSort.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ini/TMemIniFile.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

namespace {

// Keys of the three sort levels in the layout file, indexed by level 0 to 2. The two arrays must
// stay in step.
const char* const kOrderIndex[] = {"OrderIndex", "OrderIndex2", "OrderIndex3"};
const char* const kOrderType[] = {"OrderType", "OrderType2", "OrderType3"};
constexpr int kMaxAutoWidth = 400;

// A sort item: the field, a blank and the direction in upper case.
QString SortItem(const QString& AField, bool ADescending) {
    return AField + (ADescending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
}

} // namespace

// An index that yields no column gives an empty title.
QString TBaseDataForm::ColumnTitle(int AIndex) const {
    const TDBGridColumn* c = DBGrid1->Columns(AIndex);
    return c ? c->TitleCaption() : QString();
}

// The comparison is exact, and the first column wins when two share a title. No match gives -1.
int TBaseDataForm::ColumnOfTitle(const QString& ATitle) const {
    for (int i = 0; i < DBGrid1->ColumnCount(); ++i)
        if (ColumnTitle(i) == ATitle) return i;
    return -1;
}

// Saves one sort level. ALevel must be 0 to 2, as it indexes the key arrays; AType is 0 for
// ascending and 1 for descending, and callers pass -1 for both values to store a level as switched
// off.
void TBaseDataForm::WriteOrder(int ALevel, int AIndex, int AType) {
    TMemIniFile ini(LayoutFile());
    ini.WriteInteger(Section(), QLatin1String(kOrderIndex[ALevel]), AIndex);
    ini.WriteInteger(Section(), QLatin1String(kOrderType[ALevel]), AType);
    ini.UpdateFile();
}

void TBaseDataForm::SortBy(const QStringList& AFields) {
    // Kept with its empty levels, and even when the data is closed.
    FSortItems = AFields;
    TDataSet* ds = FDataSource;
    if (!ds || !ds->Active()) return;
    // Empty levels are dropped here, so {"A ASC", "", "B DESC"} sorts by A and then B.
    QStringList items;
    for (const QString& item : AFields)
        if (!item.isEmpty()) items << item;
    // A client dataset sorts through an index: the example gives the fields "A;B" with "B" as the
    // descending list. A TListQuery takes the items as one text, "A ASC,B DESC". Other datasets
    // are left unsorted.
    if (auto* client = dynamic_cast<tarvik::data::TClientDataSet*>(ds)) {
        QStringList fields, desc;
        for (const QString& item : items) {
            // The part before the first blank is the field and the part after it the direction, as
            // SortItem builds them, so a field name must not contain a blank.
            const QString field = item.section(u' ', 0, 0);
            fields << field;
            if (item.section(u' ', 1, 1) == QLatin1String("DESC")) desc << field;
        }
        // The index name is reused, so the old index is first deselected and then deleted before a
        // new one is added.
        if (client->IndexName() == QLatin1String("sort")) {
            client->SetIndexName(QString());
            client->DeleteIndex(QStringLiteral("sort"));
        }
        // Without fields no new index is made, and the rows go back to their unsorted order.
        if (!fields.isEmpty()) {
            client->AddIndex(QStringLiteral("sort"), fields.join(u';'), true, desc.join(u';'));
            client->SetIndexName(QStringLiteral("sort"));
        }
    } else if (dynamic_cast<TListQuery*>(ds)) {
        ds->SortBy(items.join(u','));
    }
}

// The blank first entry means no sort and shifts the rest by one: column 2 is entry 3. Hidden
// columns are listed too. FUpdatingSortBox marks the changes as made by code.
void TBaseDataForm::FillSortBox() {
    FUpdatingSortBox = true;
    cboFields1->clear();
    cboFields1->addItem(QString());
    for (int i = 0; i < DBGrid1->ColumnCount(); ++i) cboFields1->addItem(ColumnTitle(i));
    FUpdatingSortBox = false;
}

// Brings the saved sort back into the box and buttons and applies it. It needs the grid's columns
// in place, since the saved levels are column indexes.
void TBaseDataForm::RestoreSort() {
    TMemIniFile ini(LayoutFile());
    int index[3], type[3];
    for (int k = 0; k < 3; ++k) {
        index[k] = ini.ReadInteger(Section(), QLatin1String(kOrderIndex[k]), -1);
        type[k] = ini.ReadInteger(Section(), QLatin1String(kOrderType[k]), 0);
    }
    // A sort switched off is stored as -1 and comes back as no sort with ascending down.
    (type[0] == 1 ? sbtndesc : sbtnasc)->setChecked(true);
    FillSortBox();
    const int columns = DBGrid1->ColumnCount();
    // A saved index beyond the present columns is ignored, and the box stays on its blank entry.
    if (index[0] >= 0 && index[0] < columns) {
        FUpdatingSortBox = true;
        cboFields1->setCurrentIndex(index[0] + 1);
        FUpdatingSortBox = false;
    }
    QStringList items;
    // A level with a bad index or a direction other than 0 or 1 becomes an empty item, so the
    // later levels keep their positions.
    for (int k = 0; k < 3; ++k) {
        QString item;
        if (index[k] >= 0 && index[k] < columns && (type[k] == 0 || type[k] == 1))
            item = SortItem(DBGrid1->Columns(index[k])->FieldName(), type[k] == 1);
        items << item;
    }
    SortBy(items);
}

// Sorts by the one column chosen in the box and saves it as the first level. The saved second and
// third levels are not rewritten, but they take no part in this sort.
void TBaseDataForm::cboFields1Change() {
    if (!FDataSource || !FDataSource->Active() || cboFields1->isHidden()) return;
    QString item;
    // The column is found by its title, not by the box position, so the result is its present
    // index. The blank entry gives -1 and switches the sort off.
    const int i = cboFields1->currentIndex() > 0 ? ColumnOfTitle(cboFields1->currentText()) : -1;
    if (i >= 0) {
        const bool desc = sbtndesc->isChecked();
        item = SortItem(DBGrid1->Columns(i)->FieldName(), desc);
        WriteOrder(0, i, desc ? 1 : 0);
    } else {
        WriteOrder(0, -1, -1);
    }
    SortBy({item});
}

// Repeated clicks on one title go from ascending to descending to no sort; a click on another
// title starts again with ascending. The clicks do nothing while the grid is in multi-select mode.
void TBaseDataForm::DBGrid1TitleClick(int AColumnIndex) {
    if (DBGrid1->MultiSelect()) return;
    const QString title = ColumnTitle(AColumnIndex);
    FUpdatingSortBox = true;
    if (cboFields1->currentText() != title || cboFields1->currentIndex() <= 0) {
        // A title missing from the box gives -1, which clears the choice and so ends in no sort.
        cboFields1->setCurrentIndex(cboFields1->findText(title, Qt::MatchExactly | Qt::MatchCaseSensitive));
        sbtnasc->setChecked(true);
    } else if (sbtnasc->isChecked()) {
        sbtndesc->setChecked(true);
    } else {
        cboFields1->setCurrentIndex(0);
        sbtnasc->setChecked(true);
    }
    FUpdatingSortBox = false;
    // The box and both buttons are set by now, so the sort runs with the final combination.
    cboFields1Change();
}

void TBaseDataForm::btnMoreSortClick() {
    if (!FDataSource || !FDataSource->Active()) return;
    TMemIniFile ini(LayoutFile());
    TfrmSort dialog(this);
    QStringList titles;
    for (int i = 0; i < cboFields1->count(); ++i) titles << cboFields1->itemText(i);
    const int columns = DBGrid1->ColumnCount();
    for (int k = 0; k < 3; ++k) {
        QComboBox* box = dialog.cboFields(k);
        box->addItems(titles);
        // The first level comes from the window's own box and buttons, which show the current
        // choice; the other two come from the layout file.
        if (k == 0) {
            box->setCurrentIndex(cboFields1->currentIndex());
            (sbtndesc->isChecked() ? dialog.rbDesc(0) : dialog.rbAsc(0))->setChecked(true);
            continue;
        }
        const int index = ini.ReadInteger(Section(), QLatin1String(kOrderIndex[k]), -1);
        const int type = ini.ReadInteger(Section(), QLatin1String(kOrderType[k]), 0);
        // One is added for the blank first entry, which the dialog's boxes share with the window's
        // box.
        if (index >= 0 && index < columns) box->setCurrentIndex(index + 1);
        (type == 1 ? dialog.rbDesc(k) : dialog.rbAsc(k))->setChecked(true);
    }
    // Nothing has been written or changed in the window up to here, so cancelling keeps the old
    // sort.
    if (dialog.exec() != QDialog::Accepted) return;

    FUpdatingSortBox = true;
    cboFields1->setCurrentIndex(dialog.cboFields(0)->currentIndex());
    (dialog.rbDesc(0)->isChecked() ? sbtndesc : sbtnasc)->setChecked(true);
    FUpdatingSortBox = false;
    QStringList items;
    for (int k = 0; k < 3; ++k) {
        const QString text = dialog.cboFields(k)->currentText().trimmed();
        // A blank choice, or a title the grid does not have, switches the level off; it is then
        // stored as -1.
        const int i = text.isEmpty() ? -1 : ColumnOfTitle(text);
        if (i >= 0) {
            const bool desc = dialog.rbDesc(k)->isChecked();
            items << SortItem(DBGrid1->Columns(i)->FieldName(), desc);
            WriteOrder(k, i, desc ? 1 : 0);
        } else {
            items << QString();
            WriteOrder(k, -1, -1);
        }
    }
    SortBy(items);
}

// Columns grow to their widest painted text (at most 400 pixels) and never shrink by
// themselves; the wanted width waits in the field's Tag until the painting is over.
void TBaseDataForm::AutoWidthCell(const QRect& ARect, int ADataCol) {
    if (!DBGrid1->AutoColumnWidth() || !FDataSource) return;
    TDBGridColumn* column = DBGrid1->Columns(ADataCol);
    if (!column) return;
    TField* field = FDataSource->FindField(column->FieldName());
    // The painted rectangle is turned back into a row through its middle; a point outside the rows
    // gives a negative number.
    const int row = DBGrid1->rowAt(ARect.center().y());
    if (!field || row < 0) return;
    const QString display = DBGrid1->model()->index(row, column->Logical()).data().toString();
    const QString title = column->TitleCaption();
    // The longer text is picked by its number of characters, not by its width in pixels. The two
    // blanks leave some room beside it.
    const QString text = (display.size() > title.size() ? display : title) + QStringLiteral("  ");
    const int wanted = std::min(kMaxAutoWidth, fontMetrics().horizontalAdvance(text));
    // The Tag keeps the largest width asked for so far. With a column of 80 pixels, a cell wanting
    // 120 sets it to 120, a later one wanting 100 changes nothing, and one wanting 150 raises it.
    if (column->Width() < wanted && field->Tag < wanted) {
        field->Tag = wanted;
        // One call is queued for many cells. The zero timer runs once control is back in the event
        // loop; resizing during a paint would set off more painting.
        if (!FWidthsQueued) {
            FWidthsQueued = true;
            QTimer::singleShot(0, this, &TBaseDataForm::ApplyWantedWidths);
        }
    }
}

void TBaseDataForm::ApplyWantedWidths() {
    // Cleared first, so the painting that follows from the new widths can queue another call.
    FWidthsQueued = false;
    if (!FDataSource) return;
    for (int i = 0; i < DBGrid1->ColumnCount(); ++i) {
        TDBGridColumn* column = DBGrid1->Columns(i);
        TField* field = FDataSource->FindField(column->FieldName());
        if (field && field->Tag > 0) {
            if (column->Visible() && field->Tag > column->Width()) column->SetWidth(field->Tag);
            // Reset for hidden columns too, so an old request does not resize them when they are
            // shown again.
            field->Tag = 0;
        }
    }
}

// Copies widths, alignment, fonts and scroll position from the data grid to the totals row. It
// runs on the grid's paints, so each value is written only when it differs; otherwise each paint
// would cause needless work and more repaints.
void TBaseDataForm::SyncTotalsColumns() {
    if (sgTotal->isHidden()) return;
    const int count = DBGrid1->ColumnCount();
    if (count == 0) return;
    if (sgTotal->ColCount() != count) sgTotal->SetColCount(count);
    for (int i = 0; i < count; ++i) {
        const TDBGridColumn* g = DBGrid1->Columns(i);
        // A hidden column gets width -1 here and keeps its place, so both grids share the same
        // column indexes.
        const int width = g->Visible() ? g->Width() : -1;
        if (sgTotal->ColWidths(i) != width) sgTotal->SetColWidths(i, width);
        TImpColumn* t = sgTotal->Columns()->Items(i);
        if (t->Alignment() != g->Alignment()) t->SetAlignment(g->Alignment());
        if (!(t->Font() == g->Font())) t->SetFont(g->Font());
        if (!t->ReadOnly()) t->SetReadOnly(true);
    }
    const int x = DBGrid1->horizontalHeader()->offset();
    if (sgTotal->horizontalScrollBar()->value() != x) sgTotal->horizontalScrollBar()->setValue(x);
}

// The checked state is saved even if the button is hidden, but the row shows only when the button
// is both visible and checked. Visibility is settled before the refresh because ShowTotals returns
// at once for a hidden row.
void TBaseDataForm::sbtnTotalClick() {
    sgTotal->setVisible(!sbtnTotal->isHidden() && sbtnTotal->isChecked());
    TMemIniFile ini(LayoutFile());
    ini.WriteInteger(Section(), QStringLiteral("AutoTotal"), sbtnTotal->isChecked() ? 1 : 0);
    ini.UpdateFile();
    RefreshTotals();
}

// Reads the figure back from the shown text, so it carries the rounding of the display. An empty
// cell gives 0.
double TBaseDataForm::TotalCell(const QString& AFieldName) const {
    const int col = DBGrid1->ToColIdx(AFieldName);
    if (col >= sgTotal->ColCount()) return 0;
    return StringToFloatDefSkipping(sgTotal->Cells(col, 0), 0);
}

void TBaseDataForm::SetTotalCell(const QString& AFieldName, double AValue) {
    const int col = DBGrid1->ToColIdx(AFieldName);
    if (col >= sgTotal->ColCount()) return;
    // Written in the locale's number format with the field's own decimals; TotalCell later parses
    // this text.
    sgTotal->SetCells(col, 0, QLocale().toString(AValue, 'f', GetFieldDecimals(AFieldName)));
}

// Fills the totals row in two passes: first the sums over the rows, then ratios computed from the
// cells just written. An empty name for an optional column leaves out the figures that depend on
// it.
void TBaseDataForm::ShowTotals(const QStringList& ATotalFields, const QStringList& ASumFields, const QString& ARate,
                               const QString& AProfit, const QString& ABase, const QString& AAvgStock,
                               const QString& ATurnTimes, const QString& ATurnDays, const QString& AFirstAmount,
                               const QString& AFinalAmount, const QString& ASaleAmount, const QString& AOutAmount,
                               int ADays) {
    TDataSet* ds = FDataSource;
    if (sgTotal->isHidden() || ASumFields.isEmpty() || !ds || !ds->Active()) return;
    SyncTotalsColumns();
    if (sgTotal->ColCount() != DBGrid1->ColumnCount()) sgTotal->SetColCount(std::max(1, DBGrid1->ColumnCount()));
    // Old figures are wiped first, since zero and masked sums are not written below and would
    // otherwise leave earlier values standing.
    for (int c = 0; c < sgTotal->ColCount(); ++c) sgTotal->SetCells(c, 0, QString());

    std::vector<TField*> fields;
    for (const QString& name : ASumFields) fields.push_back(&ds->FieldByName(name));
    std::vector<double> sums(fields.size(), 0.0);
    // Controls are off during the loop, so the grid does not follow the walk through the records.
    ds->DisableControls();
    {
        const int count = ds->RecordCount();
        for (int r = count - 1; r >= 0; --r) {
            const TDataSet::TRecordScope scope(*ds, r);
            for (size_t i = 0; i < fields.size(); ++i) sums[i] += fields[i]->AsFloat();
        }
    }
    ds->EnableControls();

    // For 25 rows this reads as the language's word for the total followed by (25).
    const QString count =
        QStringLiteral("%1(%2)").arg(GetLangString(QStringLiteral("Total")), QString::number(ds->RecordCount()));
    for (const QString& name : ATotalFields) {
        const int col = DBGrid1->ToColIdx(name);
        if (col < sgTotal->ColCount()) sgTotal->SetCells(col, 0, count);
    }
    for (size_t i = 0; i < fields.size(); ++i) {
        const QString name = fields[i]->FieldName();
        const QString upper = name.toUpper();
        // Size and weight columns follow their sums: a sum of 0 hides the column with width -1,
        // and another sum brings a hidden one back at 64 pixels. Columns already visible keep
        // their width.
        if (bAutoShowHideByItem &&
            (upper.contains(QLatin1String("CSIZE")) || upper.contains(QLatin1String("BSIZE")) ||
             upper.contains(QLatin1String("GROSSWEIGHT")) || upper.contains(QLatin1String("NETWEIGHT")))) {
            if (TDBGridColumn* column = DBGrid1->ToColumn(name)) {
                if (sums[i] == 0 && column->Visible()) column->SetWidth(-1);
                else if (sums[i] != 0 && !column->Visible()) column->SetWidth(64);
            }
        }
        if (sums[i] != 0 && !IsMaskedField(*fields[i])) SetTotalCell(name, sums[i]);
    }
    // Figures worked out from the sums shown (a masked or zero total reads as empty).
    if (!ARate.isEmpty() && !AProfit.isEmpty() && !ABase.isEmpty()) {
        const double base = TotalCell(ABase);
        const double profit = TotalCell(AProfit);
        // A percentage: a profit of 30 on a base of 120 gives 25.
        if (base != 0 && profit != 0) SetTotalCell(ARate, profit / base * 100);
    }
    // Half the sum of first and final amount: 100 and 300 give 200. It stays 0 when a name is
    // missing, and that also switches off the turnover figures below.
    double average = 0;
    if (!AAvgStock.isEmpty() && !AFirstAmount.isEmpty() && !AFinalAmount.isEmpty()) {
        average = (TotalCell(AFirstAmount) + TotalCell(AFinalAmount)) / 2;
        SetTotalCell(AAvgStock, average);
    }
    const bool amounts = !ASaleAmount.isEmpty() && !AOutAmount.isEmpty() && !AFirstAmount.isEmpty() &&
                         !AFinalAmount.isEmpty();
    double times = 0;
    if (!ATurnTimes.isEmpty() && average != 0 && amounts) {
        // Sale plus out amount over the average stock: (500 + 100) / 200 gives 3. The average was
        // checked above, so the divisor is not 0.
        times = (TotalCell(ASaleAmount) + TotalCell(AOutAmount)) /
                ((TotalCell(AFirstAmount) + TotalCell(AFinalAmount)) / 2);
        SetTotalCell(ATurnTimes, times);
    }
    // The period's days over the turnover: 30 days at 3 turns give 10. The unrounded value is
    // used, not the one shown in its cell.
    if (!ATurnDays.isEmpty() && times != 0 && ADays > 0 && amounts) SetTotalCell(ATurnDays, ADays / times);
}
