/*
 * Builds three identical rows, each with a column box and a choice of direction, above the buttons
 * inherited from the base form. The column boxes start empty and ascending is preset.
 */
#include "foundation/lists/TfrmSort.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmSort::TfrmSort(QWidget* parent) : TBaseModalForm(parent) {
    setWindowTitle(QStringLiteral("排序"));
    auto* layout = new QVBoxLayout(this);
    const QString titles[] = {QStringLiteral("主要关键字"), QStringLiteral("次要关键字"), QStringLiteral("第三关键字")};
    for (int k = 0; k < 3; ++k) {
        auto* box = new QGroupBox(titles[k], this);
        box->setObjectName(QStringLiteral("GroupBox%1").arg(k + 1));
        auto* row = new QHBoxLayout(box);
        FFields[k] = new QComboBox(box);
        FFields[k]->setObjectName(QStringLiteral("cboFields%1").arg(k + 1));
        FFields[k]->setMinimumWidth(160);
        // Both radio buttons have the group box as parent, which makes them exclusive within their
        // level. With a common parent for all levels only one of the six could be checked.
        FAsc[k] = new QRadioButton(QStringLiteral("升序(&A)"), box);
        FAsc[k]->setObjectName(QStringLiteral("rbAsc%1").arg(k + 1));
        FDesc[k] = new QRadioButton(QStringLiteral("降序(&D)"), box);
        FDesc[k]->setObjectName(QStringLiteral("rbDesc%1").arg(k + 1));
        FAsc[k]->setChecked(true);
        row->addWidget(FFields[k], 1);
        row->addWidget(FAsc[k]);
        row->addWidget(FDesc[k]);
        layout->addWidget(box);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // The base form creates these buttons; here they are only placed.
    for (QPushButton* b : {BitBtn1, BitBtn2, btnHelp}) buttons->addWidget(b);
    layout->addLayout(buttons);
}
