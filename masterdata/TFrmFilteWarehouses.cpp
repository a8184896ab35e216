/*
 * Offers a list of warehouse titles with check boxes and returns the ticked ones. The caller fills
 * it with SetWarehouses before showing it and reads Ticked afterwards; the check state of the list
 * items is the sole record of the choice.
 */
#include "masterdata/TFrmFilteWarehouses.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFrmFilteWarehouses::TFrmFilteWarehouses(QWidget* parent) : TBaseModalInputForm(parent) {
    setObjectName(QStringLiteral("FrmFilteWarehouses"));
    setWindowTitle(QStringLiteral("选择库房"));
    auto* layout = new QVBoxLayout(PanelClient);
    chklstboxWarehouses = new QListWidget(PanelClient);
    chklstboxWarehouses->setObjectName(QStringLiteral("chklstboxWarehouses"));
    layout->addWidget(chklstboxWarehouses, 1);
    auto* buttons = new QHBoxLayout;
    btnSelectALL = new QPushButton(QStringLiteral("全选"), PanelClient);
    btnSelectALL->setObjectName(QStringLiteral("btnSelectALL"));
    btnUnSelectALL = new QPushButton(QStringLiteral("全不选"), PanelClient);
    btnUnSelectALL->setObjectName(QStringLiteral("btnUnSelectALL"));
    buttons->addWidget(btnSelectALL);
    buttons->addWidget(btnUnSelectALL);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(btnSelectALL, &QPushButton::clicked, this, [this] { btnSelectALLClick(); });
    connect(btnUnSelectALL, &QPushButton::clicked, this, [this] { btnUnSelectALLClick(); });
    FormCreate();
}

// Replaces the whole list. Items are matched by exact title, so a title in ATicked that is not in
// AItems is dropped, and equal titles are ticked together.
void TFrmFilteWarehouses::SetWarehouses(const QStringList& AItems, const QStringList& ATicked) {
    chklstboxWarehouses->clear();
    for (const QString& title : AItems) {
        auto* item = new QListWidgetItem(title, chklstboxWarehouses);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(ATicked.contains(title) ? Qt::Checked : Qt::Unchecked);
    }
    // This moves the current row only; it does not tick the first warehouse.
    if (chklstboxWarehouses->count() > 0) chklstboxWarehouses->setCurrentRow(0);
}

// The result follows the list, not the order of ticking: with A, B, C offered, ticking C and then
// A returns A, C. Nothing ticked gives an empty list.
QStringList TFrmFilteWarehouses::Ticked() const {
    QStringList ticked;
    for (int i = 0; i < chklstboxWarehouses->count(); ++i)
        if (chklstboxWarehouses->item(i)->checkState() == Qt::Checked) ticked << chklstboxWarehouses->item(i)->text();
    return ticked;
}

void TFrmFilteWarehouses::SetAll(bool AChecked) {
    for (int i = 0; i < chklstboxWarehouses->count(); ++i)
        chklstboxWarehouses->item(i)->setCheckState(AChecked ? Qt::Checked : Qt::Unchecked);
}
