/*
 * Converts floating-point columns of the database to decimal(48,8) while a small window shows the
 * progress. A timer starts the work one second after construction: it counts the columns, converts
 * them if there are any, and closes the window. ConvertColumns runs in the GUI thread and lets
 * events through after each column, so the button or a close request can set FCancel and end the
 * loop between two columns. The column list is read from the server's catalogue each time it is
 * needed.
 */
#include "shell/TFrmModiDoubleToDecimal.h"

#include "datamodule/DM.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/common/SqlText.h"
#include "platform/mysql/MyQuery.h"
#include "shell/AccountSets.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using tarvik::ui::MessageBox;
using tarvik::ui::TMsgCaption;
using tarvik::ui::TMsgIcon;

using tarvik::mysql::TMyQuery;

TFrmModiDoubleToDecimal::TFrmModiDoubleToDecimal(QWidget* parent) : TBaseForm(parent) {
    setWindowTitle(QStringLiteral("正在升级数据结构（提高核算精度），请稍候..."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    lbProgress = new QLabel(this);
    lbProgress->setObjectName(QStringLiteral("lbProgress"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    btnClose = new QPushButton(QStringLiteral("取消(ES&C)"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    layout->addWidget(lbProgress);
    layout->addWidget(ProgressBar1);
    layout->addWidget(btnClose, 0, Qt::AlignRight);
    connect(btnClose, &QPushButton::clicked, this, [this] { FCancel = true; });
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] {
        if (GetColCount() > 0) {
            // Stopped before the work starts, because the processEvents call in ConvertColumns
            // would otherwise deliver the next tick and start a second conversion inside the
            // first.
            Timer1->stop();
            FCancel = false;
            ConvertColumns();
        }
        close();
    });
    Timer1->start();
    resize(420, 110);
    FormCreate();
}

bool TFrmModiDoubleToDecimal::OldDatabase() {
    TMyQuery q(DM->dmglobal);
    // If the column is not found, the type stays empty, does not contain "decimal", and the
    // database counts as old.
    q.Open("SHOW COLUMNS FROM `xsdhz` where field=\"TotalQuantity\"");
    const QString type = q.RecordCount() > 0 ? q.Value(0, q.FieldByName("Type")).AsString() : QString();
    return !type.contains(QLatin1String("decimal"), Qt::CaseInsensitive);
}

std::vector<std::pair<QString, QString>> TFrmModiDoubleToDecimal::ColumnsToConvert() {
    // MariaDB's catalogue writes the default of a nullable column without one as the text NULL.
    const QString condition =
        OldDatabase() ? QStringLiteral("(data_type=\"double\" or (data_type=\"decimal\" and "
                                       "(COLUMN_DEFAULT is NULL or COLUMN_DEFAULT=\"NULL\")))")
                      : QStringLiteral("data_type=\"double\"");
    TMyQuery q(DM->dmglobal);
    q.Open("select table_name,column_name from information_schema.columns where table_schema=\"" +
           EscapeSQLStr(DatabaseSettings.DatabaseName) + "\" and " + condition);
    std::vector<std::pair<QString, QString>> columns;
    for (int r = 0; r < q.RecordCount(); ++r) columns.emplace_back(q.Value(r, 0).AsString(), q.Value(r, 1).AsString());
    return columns;
}

// An error counts as nothing to convert, so the timer handler closes the window without a message.
int TFrmModiDoubleToDecimal::GetColCount() {
    try {
        return static_cast<int>(ColumnsToConvert().size());
    } catch (const std::exception&) {
        return 0;
    }
}

// MODIFY replaces the whole column definition, and its new default applies only to rows inserted
// later. Existing nulls survive it, which is why the update has to follow. The type leaves 40
// digits before the decimal point and 8 after it.
std::pair<QString, QString> TFrmModiDoubleToDecimal::ColumnStatements(const QString& ATable, const QString& AColumn) {
    const QString table = QuoteIdent(ATable), column = QuoteIdent(AColumn);
    return {"alter table " + table + " modify " + column + " decimal(48,8) default 0",
            "update " + table + " set " + column + "=0 where " + column + " is null"};
}

// Reads the list again instead of trusting the earlier count. An error ends the loop at that
// column, is shown, and leaves the columns after it untouched.
void TFrmModiDoubleToDecimal::ConvertColumns() {
    try {
        const auto columns = ColumnsToConvert();
        ProgressBar1->setMaximum(static_cast<int>(columns.size()));
        ProgressBar1->setValue(0);
        TMyQuery q(DM->dmglobal);
        for (const auto& [table, column] : columns) {
            // Each statement commits on its own: a stop keeps what was converted so far.
            const auto [modify, fill] = ColumnStatements(table, column);
            q.ExecSQL(modify);
            q.ExecSQL(fill);
            ProgressBar1->setValue(ProgressBar1->value() + 1);
            lbProgress->setText(QStringLiteral("%1/%2").arg(QString::number(ProgressBar1->value()),
                                                            QString::number(ProgressBar1->maximum())));
            // Repaints the progress and delivers a click on the button. FCancel is tested only
            // after both statements of a column, so a cancel does not leave a column changed but
            // its nulls unfilled.
            QApplication::processEvents();
            if (FCancel) break;
        }
    } catch (const std::exception& e) {
        MessageBox(nullptr, DM->ShowDbError(e), TMsgCaption::Information, TMsgIcon::Information);
    }
}

// Tells a running ConvertColumns to stop after its current column, whatever the base class then
// decides about closing.
void TFrmModiDoubleToDecimal::FormCloseQuery(bool& CanClose) {
    FCancel = true;
    TBaseForm::FormCloseQuery(CanClose);
}
