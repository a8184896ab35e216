#pragma once
// The warehouse filter of list and report windows: a warehouse chosen from those the
// operator may read (or a narrowed list of them, "custom"), then a position of it. The
// owner reads the codes in its record filter and, for SQL, the readable warehouses as an
// in-list; every change refilters the owner's rows.

#include "masterdata/TFrameListFilter.h"

#include <QStringList>

class TKeyComboBox;

class TFrameWarehouseFilter : public TFrameListFilter {
    Q_OBJECT
public:
    explicit TFrameWarehouseFilter(QWidget* AOwner, QWidget* parent = nullptr);

    QLabel* lbWarehouse;
    QLabel* lbPosition;
    TKeyComboBox* cboKF;
    TKeyComboBox* cboHw;
    QToolButton* SPBtnClearPosition;

    bool FIsHasAllWarehouseRights = false;

    // The warehouses offered, each code escaped in double quotes, comma-separated; "" when none.
    QString GetReadableWarehouseList() const;
    // The operator narrowed the warehouses offered.
    bool WarehouseListRedefined() const;
    // The owner needs no warehouse condition. Rights that could not be read when the frame was
    // first shown are read again here; a failure again raises its refusal (EReadRefused), so
    // that the owner's statement is never built without its condition.
    bool HasAllWarehouseRights();

    void cboKFChange(QObject* Sender);
    void cboHwChange(QObject* Sender);
    void SPBtnClearPositionClick();

protected:
    void FirstShow() override;

private:
    QStringList ReadableWarehouses() const;
    void FillWarehouses(const QStringList& ATitles);
    QString CustomEntry() const;

    bool FLoaded = false;
    bool FRightsUnread = false;
    int FReadableCount = 0;
};
