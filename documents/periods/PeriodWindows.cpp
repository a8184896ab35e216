/*
 * Creates the two period entry windows and reaches the open ones for the period operations. The
 * open windows are found by their class among the application's widgets, so no list of them is
 * kept. The stock-take window gets its month table and stock-take moment here, before it is handed
 * out.
 */
#include "documents/periods/PeriodWindows.h"

#include "datamodule/DM.h"
#include "documents/periods/TFrmFirst.h"
#include "documents/periods/TFrmpdblr.h"
#include "platform/mysql/MyQuery.h"

#include <QApplication>

#include <memory>

const QMetaObject* OpeningStockClass() { return &TFrmFirst::staticMetaObject; }

QWidget* CreateOpeningStock(QWidget* parent) { return new TFrmFirst(parent); }

const QMetaObject* StockTakeEntryClass() { return &TFrmpdblr::staticMetaObject; }

QWidget* CreateStockTakeEntry(QWidget* parent, const QDateTime& ABusinessDate) {
    // The unique_ptr frees the form if the query below throws; release() then passes it to the
    // caller.
    auto form = std::make_unique<TFrmpdblr>(parent, false);
    // The month table is named by year and month: a business date in March 2024 gives 202403.
    form->FStockTable = ABusinessDate.toString(QStringLiteral("yyyyMM"));
    if (DM) {
        tarvik::mysql::TMyQuery q(DM->dmglobal);
        q.Open(QStringLiteral("select StocktakingDate from pdate where System_Year=%1 and System_Month=%2")
                   .arg(QString::number(ABusinessDate.date().year()), QString::number(ABusinessDate.date().month())));
        // Without a period row or a date in it, FStockTakeDate keeps its initial value.
        if (q.RecordCount() > 0 && !q.Value(0, 0).IsNull()) form->FStockTakeDate = q.Value(0, 0).AsDateTime();
    }
    return form.release();
}

void SavePendingOpeningStock() {
    for (QWidget* w : QApplication::allWidgets())
        if (auto* form = qobject_cast<TFrmFirst*>(w)) form->SavePending();
}

void OpeningStockBooksOpened() {
    for (QWidget* w : QApplication::allWidgets())
        if (auto* form = qobject_cast<TFrmFirst*>(w)) form->CheckBooksOpened();
}

void SavePendingStockTake() {
    for (QWidget* w : QApplication::allWidgets())
        if (auto* form = qobject_cast<TFrmpdblr*>(w)) form->SavePending();
}
