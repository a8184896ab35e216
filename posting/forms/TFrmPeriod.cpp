/*
 * Loads the whole pdate table into a read-only grid once, in the constructor, so showing the
 * window again does not read new rows. The columns come from the query result, so a column added
 * to the table appears without a change here. FitColumns has to follow the filling because it
 * measures the cell texts; FormShow then selects the last row.
 */
#include "posting/forms/TFrmPeriod.h"

#include "foundation/language/Language.h"
#include "platform/mysql/MyQuery.h"

#include <algorithm>

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

TFrmPeriod::TFrmPeriod(tarvik::mysql::TMyConnection& Conn, QWidget* parent) : TBaseModalInputForm(parent), conn(Conn) {
    setObjectName(QStringLiteral("FrmPeriod"));
    setWindowTitle(QStringLiteral("库存业务期间信息"));
    auto* layout = new QVBoxLayout(PanelClient);
    DBGrid1 = new QTableWidget(PanelClient);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    layout->addWidget(DBGrid1);
    tarvik::mysql::TMyQuery q(conn);
    q.Open(QStringLiteral("select * from pdate"));
    DBGrid1->setColumnCount(q.FieldCount());
    // Both counts must be set before the loop, since a table widget takes items only for cells
    // that exist.
    DBGrid1->setRowCount(q.RecordCount());
    for (int c = 0; c < q.FieldCount(); ++c) {
        // The column's text from the language files, else its name.
        const QString title = GetLangString(q.Field(c).Name);
        DBGrid1->setHorizontalHeaderItem(c, new QTableWidgetItem(title.isEmpty() ? q.Field(c).Name : title));
        for (int r = 0; r < q.RecordCount(); ++r) DBGrid1->setItem(r, c, new QTableWidgetItem(q.Value(r, c).AsString()));
    }
    FormCreate();
    FitColumns();
}

// Every column as wide as its title and values, and the grid wide enough to show them all
// side by side (within the screen; beyond it the grid scrolls).
void TFrmPeriod::FitColumns() {
    DBGrid1->resizeColumnsToContents();
    // The vertical scroll bar is counted even when it is hidden, so its appearance does not push
    // the last column out of view.
    int width = 2 * DBGrid1->frameWidth() + DBGrid1->verticalHeader()->sizeHint().width() +
                DBGrid1->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < DBGrid1->columnCount(); ++c) width += DBGrid1->columnWidth(c);
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // At most nine tenths of the usable screen width: 1920 pixels allow 1728. Without a screen the
    // width is not limited.
    if (screen) width = std::min(width, screen->availableGeometry().width() * 9 / 10);
    DBGrid1->setMinimumWidth(width);
}

void TFrmPeriod::FormShow() {
    TBaseModalInputForm::FormShow();
    if (DBGrid1->rowCount() > 0) DBGrid1->selectRow(DBGrid1->rowCount() - 1);
}
