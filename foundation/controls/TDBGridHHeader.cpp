/*
 * Paints the grid's title row and works out its height. Both the painting and the height take the
 * title layers from the grid's SplitTitle, so they agree on the count. The measured size is kept
 * together with what it was measured from, and is used again only while that compares equal and no
 * style or font event has come in between.
 */
#include "foundation/controls/TDBGridHHeader.h"

#include "foundation/controls/TDBGridH.h"
#include "platform/data/DataSetModel.h"

#include <QEvent>
#include <QPainter>
#include <qdrawutil.h>

TDBGridHHeader::TDBGridHHeader(TDBGridH* AGrid) : QHeaderView(Qt::Horizontal, AGrid), FGrid(AGrid) {
    setSectionsClickable(true);
    setHighlightSections(false);
}

// A style sheet may change the title padding under the same style object.
bool TDBGridHHeader::event(QEvent* e) {
    if (e->type() == QEvent::StyleChange || e->type() == QEvent::FontChange || e->type() == QEvent::PolishRequest)
        FHintValid = false;
    return QHeaderView::event(e);
}

TDBGridHHeader::TMeasured TDBGridHHeader::Measured() const {
    TMeasured m;
    const QAbstractItemModel* titles = model();
    const int sections = count();
    m.Titles.reserve(sections);
    for (int i = 0; i < sections; ++i) {
        // The titles are taken in logical order, so moving a column gives an equal value, while
        // hiding one turns its + into - and causes a new measurement.
        const QString title = titles ? titles->headerData(i, orientation(), Qt::DisplayRole).toString() : QString();
        // A hidden section is not measured, but its layers count with the others'.
        m.Titles << (isSectionHidden(i) ? QStringLiteral("-") : QStringLiteral("+")) + title;
    }
    m.Font = font();
    m.Style = style();
    m.SubTitle = FGrid->SubTitle();
    m.SortIndicator = isSortIndicatorShown();
    return m;
}

// Stacked titles: as many text lines as the deepest title has layers.
QSize TDBGridHHeader::sizeHint() const {
    // Only the grid's own model is known to give nothing but the titles for the header.
    const bool known = model() && model() == FGrid->FModel.get();
    TMeasured m;
    if (known) {
        m = Measured();
        if (FHintValid && m == FHintOf) return FHint;
    }
    QSize s = QHeaderView::sizeHint();
    if (FGrid->SubTitle()) {
        int layers = 1;
        for (int i = 0; i < FGrid->ColumnCount(); ++i) layers = std::max(layers, FGrid->SplitTitle(nullptr, i));
        const QFontMetrics fm(font());
        // GetLayerRect divides the header's height by the layers again: 3 layers with a font
        // height of 14 give 3 * 17 = 51, so 17 for each layer.
        s.setHeight(layers * (fm.height() + 3));
    }
    // A size measured from another model is not reused; the next call measures again.
    FHintValid = known;
    FHintOf = std::move(m);
    FHint = s;
    return s;
}

void TDBGridHHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    const int d = visualIndex(logicalIndex);
    const TDBGridColumn* c = FGrid->Columns(d);
    if (!c) return;
    painter->save();
    // Each column of a merged group paints the whole merged cell with its text centred over the
    // full width; the clip lets through only the column's own part, and the parts join into one
    // cell.
    painter->setClipRect(rect);
    const QColor fixed = palette().color(QPalette::Button);
    if (!FGrid->SubTitle()) {
        painter->fillRect(rect, fixed);
        qDrawShadeRect(painter, rect, palette(), false, 1);
        painter->setFont(c->TitleFont().Font);
        painter->setPen(c->TitleFont().Color);
        const Qt::Alignment a = c->TitleAlignment() == taRightJustify ? Qt::AlignRight
                                : c->TitleAlignment() == taCenter     ? Qt::AlignHCenter
                                                                      : Qt::AlignLeft;
        painter->drawText(rect.adjusted(2, 0, -2, 0), a | Qt::AlignVCenter, c->TitleCaption());
        // Clip, font and pen are undone first, so the hook gets the painter in the state the
        // header received it.
        painter->restore();
        FGrid->FireAfterDraw(painter, rect, d, true, false);
        return;
    }
    QStringList layers;
    const int count = FGrid->SplitTitle(&layers, d);
    for (int i = 0; i < count; ++i) {
        const QRect t = FGrid->GetLayerRect(nullptr, rect, d, i);
        painter->fillRect(t, fixed);
        qDrawShadeRect(painter, t, palette(), false, 1);
        painter->setFont(c->TitleFont().Font);
        painter->setPen(c->TitleFont().Color);
        painter->drawText(t.adjusted(1, 1, -1, -1), Qt::AlignCenter | Qt::TextSingleLine, layers[i]);
    }
    painter->restore();
}
