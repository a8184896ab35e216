/*
 * Links a warehouse box and a position box and ends each operator change in RunOwner, the owner's
 * refiltering. The first show with a data module fills the warehouse box once and reads the
 * operator's rights; choosing a warehouse then loads its positions. The custom entry opens a
 * dialog whose ticked titles replace the list, and from then on the in-list and the rights answer
 * follow the narrowed list.
 */
#include "masterdata/TFrameWarehouseFilter.h"

#include "datamodule/DM.h"
#include "datamodule/DMTitles.h"
#include "foundation/common/SqlText.h"
#include "foundation/controls/TKeyComboBox.h"
#include "foundation/language/Language.h"
#include "masterdata/TFrmFilteWarehouses.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

TFrameWarehouseFilter::TFrameWarehouseFilter(QWidget* AOwner, QWidget* parent)
    : TFrameListFilter(QStringLiteral("TFrameWarehouseFilter"), AOwner, parent) {
    lbWarehouse = AddLabel(QStringLiteral("lbWarehouse"));
    cboKF = new TKeyComboBox(this);
    cboKF->setObjectName(QStringLiteral("cboKF"));
    cboKF->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    FLayout->addWidget(cboKF, 1);
    lbPosition = AddLabel(QStringLiteral("lbPosition"));
    lbPosition->hide();
    cboHw = new TKeyComboBox(this);
    cboHw->setObjectName(QStringLiteral("cboHw"));
    cboHw->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    FLayout->addWidget(cboHw, 1);
    SPBtnClearPosition = AddButton(QStringLiteral("SPBtnClearPosition"));
    RestLanguage();
    // The activated signal comes from the operator's choice alone, so the setCurrentIndex calls in
    // this class do not run the owner by themselves.
    connect(cboKF, &QComboBox::activated, this, [this] { cboKFChange(cboKF); });
    connect(cboHw, &QComboBox::activated, this, [this] { cboHwChange(cboHw); });
    connect(SPBtnClearPosition, &QToolButton::clicked, this, [this] { SPBtnClearPositionClick(); });
}

QString TFrameWarehouseFilter::CustomEntry() const { return GetLangString(QStringLiteral("zdy")); }

QStringList TFrameWarehouseFilter::ReadableWarehouses() const {
    QStringList titles;
    if (DM) GetWarehouseList(*DM, titles, TFilter::fFilter);
    return titles;
}

// The custom entry must stay last: cboKFChange and WarehouseListRedefined take count() - 1 as the
// number of warehouses. Filling an empty box selects its first item, hence the reset to -1.
void TFrameWarehouseFilter::FillWarehouses(const QStringList& ATitles) {
    cboKF->clear();
    cboKF->addItems(ATitles);
    cboKF->addItem(CustomEntry());
    cboKF->setCurrentIndex(-1);
}

void TFrameWarehouseFilter::FirstShow() {
    // Without a data module FLoaded stays false, so a later show tries again.
    if (FLoaded || !DM) return;
    FLoaded = true;
    const QStringList readable = ReadableWarehouses();
    FReadableCount = static_cast<int>(readable.size());
    FillWarehouses(readable);
    // Rights that cannot be read are never "every warehouse"; the owner's search, which asks
    // again, says why.
    try {
        FIsHasAllWarehouseRights = DM->HasAllWarehouseRights();
    } catch (const std::exception&) {
        FIsHasAllWarehouseRights = false;
        FRightsUnread = true;
    }
}

bool TFrameWarehouseFilter::HasAllWarehouseRights() {
    if (FRightsUnread && DM) {
        // If this read throws, FRightsUnread stays set and the next call asks again.
        FIsHasAllWarehouseRights = DM->HasAllWarehouseRights();
        FRightsUnread = false;
    }
    return FIsHasAllWarehouseRights && !WarehouseListRedefined();
}

void TFrameWarehouseFilter::cboKFChange(QObject* Sender) {
    if (cboKF->currentIndex() >= 0 && cboKF->currentText() == CustomEntry()) {
        // The choice is dropped before the dialog opens, so a cancelled dialog leaves no warehouse
        // chosen instead of the custom entry.
        cboKF->setCurrentIndex(-1);
        QStringList shown;
        for (int i = 0; i < cboKF->count() - 1; ++i) shown << cboKF->itemText(i);
        TFrmFilteWarehouses dialog(window());
        dialog.SetWarehouses(ReadableWarehouses(), shown);
        if (dialog.exec() == QDialog::Accepted) FillWarehouses(dialog.Ticked());
    }
    cboHw->clear();
    if (cboKF->currentIndex() >= 0) {
        QStringList positions;
        if (DM) GetPositionList(*DM, positions, cboKF->KeyText());
        cboHw->addItems(positions);
        cboHw->setCurrentIndex(-1);
    }
    RunOwner(Sender, false);
}

void TFrameWarehouseFilter::cboHwChange(QObject* Sender) { RunOwner(Sender, false); }

void TFrameWarehouseFilter::SPBtnClearPositionClick() {
    cboKF->setCurrentIndex(-1);
    cboKFChange(nullptr);
    cboHwChange(cboHw);
}

QString TFrameWarehouseFilter::GetReadableWarehouseList() const {
    QStringList codes;
    for (int i = 0; i < cboKF->count(); ++i) {
        const QString text = cboKF->itemText(i);
        // "A01 - Main" gives the code A01. Text without the separator adds no code.
        const auto p = text.indexOf(QStringLiteral(" - "));
        if (p >= 0) codes << QuotedCode(text.left(p));
    }
    return codes.isEmpty() ? QStringLiteral("\"\"") : codes.join(u',');
}

bool TFrameWarehouseFilter::WarehouseListRedefined() const {
    // With 5 readable warehouses and 3 ticked the box holds 4 items, and 4 - 1 < 5 means narrowed.
    // An unfilled box would give -1 < 0, which the FLoaded test excludes.
    return FLoaded && cboKF->count() - 1 < FReadableCount;
}
