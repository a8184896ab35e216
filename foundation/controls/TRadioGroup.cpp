/*
 * Keeps one radio button for each text and gives it the item's position as its id in an exclusive
 * button group. The checked id is therefore the item index, and the group holds the only record of
 * the choice.
 */
#include "foundation/controls/TRadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

TRadioGroup::TRadioGroup(QWidget* parent) : QGroupBox(parent), FGroup(new QButtonGroup(this)), FLayout(new QVBoxLayout(this)) {
    setProperty("langClass", QStringLiteral("RadioGroup"));
    FGroup->setExclusive(true);
    connect(FGroup, &QButtonGroup::idClicked, this, &TRadioGroup::Click);
}

void TRadioGroup::SetItems(const QStringList& AItems) {
    const int index = ItemIndex();
    for (QAbstractButton* b : FGroup->buttons()) {
        FGroup->removeButton(b);
        delete b;
    }
    FItems = AItems;
    for (int i = 0; i < FItems.size(); ++i) {
        auto* b = new QRadioButton(FItems[i], this);
        FGroup->addButton(b, i);
        FLayout->addWidget(b);
    }
    // The ids now belong to the new texts, so the old index picks whatever stands at that place.
    // Index 2 in a list cut to two items finds no button and leaves none chosen.
    SetItemIndex(index);
}

int TRadioGroup::ItemIndex() const { return FGroup->checkedId(); }

void TRadioGroup::SetItemIndex(int AIndex) {
    if (QAbstractButton* b = FGroup->button(AIndex)) {
        b->setChecked(true);
        return;
    }
    // No item chosen.
    if (QAbstractButton* b = FGroup->checkedButton()) {
        // An exclusive group does not let its checked button be unchecked, so the rule is lifted
        // for this one call.
        FGroup->setExclusive(false);
        b->setChecked(false);
        FGroup->setExclusive(true);
    }
}

QAbstractButton* TRadioGroup::Button(int AIndex) const { return FGroup->button(AIndex); }
