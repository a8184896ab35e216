/*
 * Holds a column's field, title and fonts, while width, visibility and position are read from and
 * written to the grid's header. The logical index never changes, so the object stays tied to its
 * header section however the columns are moved.
 */
#include "foundation/controls/TDBGridColumn.h"

#include "foundation/controls/TDBGridH.h"

#include <QHeaderView>

TDBGridColumn::TDBGridColumn(TDBGridH* AGrid, int ALogical, const QString& AFieldName)
    : FGrid(AGrid), FLogical(ALogical), FFieldName(AFieldName), FTitleCaption(AFieldName) {
    FFont = TGridFont{AGrid->font(), AGrid->palette().color(QPalette::Text), 1};
    FTitleFont = FFont;
}

void TDBGridColumn::SetTitleCaption(const QString& Value) {
    FTitleCaption = Value;
    FGrid->horizontalHeader()->viewport()->update();
}

int TDBGridColumn::Width() const {
    const QHeaderView* h = FGrid->horizontalHeader();
    return h->isSectionHidden(FLogical) ? -1 : h->sectionSize(FLogical);
}

void TDBGridColumn::SetWidth(int Value) {
    QHeaderView* h = FGrid->horizontalHeader();
    // A negative value only hides; 80 first shows the section and then makes it 80 pixels wide.
    h->setSectionHidden(FLogical, Value < 0);
    if (Value >= 0) h->resizeSection(FLogical, Value);
}

bool TDBGridColumn::Visible() const { return !FGrid->horizontalHeader()->isSectionHidden(FLogical); }

int TDBGridColumn::Index() const { return FGrid->horizontalHeader()->visualIndex(FLogical); }

bool TDBGridColumn::SetIndex(int Value) {
    QHeaderView* h = FGrid->horizontalHeader();
    if (Value < 0 || Value >= h->count()) return false;
    h->moveSection(Index(), Value);
    return true;
}
