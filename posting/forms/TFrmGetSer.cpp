/*
 * Shows the batches handed in by the caller in a grid and returns the ids of the rows the operator
 * picks. SelectLots keeps the codes and the batch list, Search turns the list into grid rows, and
 * FillHeader reads the descriptive fields from the database. Grid rows and FListed are rebuilt
 * together, which is what lets a row number stand for a batch id. Ticking the box only filters the
 * list already held; the batches are not fetched again.
 */
#include "posting/forms/TFrmGetSer.h"

#include "foundation/common/FixedFormatSettings.h"
#include "foundation/common/SqlText.h"
#include "foundation/common/SqlValue.h"
#include "platform/mysql/MyQuery.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

using tarvik::mysql::TMyQuery;

namespace {

// A date that is not valid gives an empty cell.
QString DateText(const QDateTime& d) { return d.isValid() ? DateTimeToStr(d, FixedFormatSettings) : QString(); }

}  // namespace

TFrmGetSer::TFrmGetSer(tarvik::mysql::TMyConnection& Conn, QWidget* parent) : TBaseForm(parent), FConn(Conn) {
    setObjectName(QStringLiteral("FrmGetSer"));
    setWindowTitle(QStringLiteral("请选择批次(按住CTRL或Shift可选择多个)"));
    resize(760, 460);
    auto* layout = new QVBoxLayout(this);

    auto* header = new QGridLayout;
    int labels = 0;
    // Places one read-only field. Each col takes two grid columns, label first, so col 2 puts its
    // label in column 4 and its edit in column 5. The labels are named Label1 to Label11 in the
    // order of the calls, so a field inserted in the middle renames the labels after it.
    const auto field = [&](const char* name, const QString& caption, int row, int col) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);
        auto* label = new QLabel(caption, this);
        label->setObjectName(QStringLiteral("Label%1").arg(++labels));
        label->setBuddy(edit);
        header->addWidget(label, row, col * 2);
        header->addWidget(edit, row, col * 2 + 1);
        return edit;
    };
    edtPartNumber = field("edtPartNumber", QStringLiteral("物品代码"), 0, 0);
    edtName = field("edtName", QStringLiteral("名称"), 0, 1);
    edtModel = field("edtModel", QStringLiteral("规格"), 0, 2);
    edtDescription1 = field("edtDescription1", QStringLiteral("型号1"), 1, 0);
    edtDescription2 = field("edtDescription2", QStringLiteral("型号2"), 1, 1);
    edtDescription3 = field("edtDescription3", QStringLiteral("型号3"), 1, 2);
    edtProducingArea = field("edtProducingArea", QStringLiteral("产地"), 2, 0);
    edtUnit = field("edtUnit", QStringLiteral("单位"), 2, 1);
    edtSupplier = field("edtSupplier", QStringLiteral("供应商"), 2, 2);
    edtWarehouse = field("edtWarehouse", QStringLiteral("库房"), 3, 0);
    edtPosition = field("edtPosition", QStringLiteral("货位"), 3, 1);
    layout->addLayout(header);

    CheckBox1 = new QCheckBox(QStringLiteral("不显示数量为0的批次"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    layout->addWidget(CheckBox1);

    DBGrid1 = new QTableWidget(0, 4, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("批次"), QStringLiteral("生产日期"), QStringLiteral("入帐时间"),
                                        QStringLiteral("数量")});
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    layout->addWidget(DBGrid1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnSelect = new QPushButton(QStringLiteral("选择"), this);
    BtnSelect->setObjectName(QStringLiteral("BtnSelect"));
    BtnClose = new QPushButton(QStringLiteral("关闭"), this);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    buttons->addWidget(BtnSelect);
    buttons->addWidget(BtnClose);
    layout->addLayout(buttons);

    connect(BtnSelect, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this] { accept(); });
    // The clicked signal is not sent by setChecked, so the list is rebuilt only on the operator's
    // own click.
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { Search(); });
    FormCreate();
}

// Fills the grid before the window opens and reads FListed only after it closes, because the
// operator may have changed the filter, and with it the row numbers, in between.
std::vector<int> TFrmGetSer::SelectLots(const QString& PartNumber, const QString& WarehouseCode,
                                        const QString& PositionCode, const std::vector<TLotRow>& Lots) {
    FPartNumber = PartNumber;
    FWarehouseCode = WarehouseCode;
    FPositionCode = PositionCode;
    FLots = Lots;
    Search();
    if (exec() != QDialog::Accepted || FListed.empty()) return {};
    // The selection model promises no row order. The set sorts the rows, so picking row 4 and then
    // row 1 returns the id of row 1 first.
    std::set<int> rows;
    for (const QModelIndex& i : DBGrid1->selectionModel()->selectedRows()) rows.insert(i.row());
    // With nothing highlighted the current row counts. Search makes that the first row, so
    // pressing the select button at once picks the top batch.
    if (rows.empty() && DBGrid1->currentRow() >= 0) rows.insert(DBGrid1->currentRow());
    std::vector<int> ids;
    for (int r : rows) ids.push_back(FListed.at(std::size_t(r)));
    return ids;
}

void TFrmGetSer::Search() {
    FListed.clear();
    DBGrid1->setRowCount(0);
    for (const auto& lot : FLots) {
        // Only an exact zero is hidden; a small remainder or a negative quantity is still listed.
        if (CheckBox1->isChecked() && lot.Quantity == 0) continue;
        const int r = DBGrid1->rowCount();
        DBGrid1->insertRow(r);
        const QString cells[] = {lot.LotNO, DateText(lot.ProductionDate), DateText(lot.StockingDate),
                                 QString::number(lot.Quantity, 'g', 15)};
        // The table owns these items and deletes them when the next search sets the row count to
        // 0.
        for (int c = 0; c < 4; ++c) DBGrid1->setItem(r, c, new QTableWidgetItem(cells[c]));
        DBGrid1->item(r, 3)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Pushed once for each inserted row and not for skipped batches, so the index here equals
        // the grid row. With quantities 5, 0 and 3 and the box ticked, row 1 stands for the third
        // batch.
        FListed.push_back(lot.id);
    }
    if (!FListed.empty()) {
        // NoUpdate makes the first row current without selecting it. The selection starts empty,
        // so a Ctrl-click adds to nothing the operator did not choose.
        DBGrid1->setCurrentCell(0, 0, QItemSelectionModel::NoUpdate);
        DBGrid1->clearSelection();
    }
    FillHeader();
}

// Gives the first column of the first row, or an empty text when there is no row, so a code that
// is not found shows as a blank field.
QString TFrmGetSer::Scalar(const QString& Sql) {
    TMyQuery q(FConn);
    q.Open(Sql);
    return q.RecordCount() > 0 ? q.Value(0, 0).AsString() : QString();
}

// Works from the codes given to SelectLots and not from the grid, so moving between rows leaves
// the header alone and a filter change reads it again.
void TFrmGetSer::FillHeader() {
    if (FListed.empty()) return;  // the header shows the goods of the current row
    TMyQuery q(FConn);
    q.Open(QStringLiteral("select PartNumber,Name,Specification,description1,description2,description3,ProducingArea,Unit,SupplierNO "
                          "from wz where PartNumber=%1")
               .arg(QuotedSQLStr(FPartNumber)));
    if (q.RecordCount() == 0) return;
    // The order follows the first eight columns of the select. The ninth, at index 8, is the
    // supplier number, which is used only to look up the supplier's name.
    QLineEdit* const edits[] = {edtPartNumber, edtName, edtModel, edtDescription1, edtDescription2, edtDescription3,
                                edtProducingArea, edtUnit};
    for (int c = 0; c < 8; ++c) edits[c]->setText(q.Value(0, c).AsString());
    TMyQuery s(FConn);
    s.Open(QStringLiteral("select CropName from gfdw where SupplierNo=%1").arg(QuotedSQLStr(q.Value(0, 8).AsString())));
    if (s.RecordCount() > 0) edtSupplier->setText(s.Value(0, 0).AsString());
    edtWarehouse->setText(Scalar(QStringLiteral("select Concat(WarehouseCode,\" - \",WarehouseName) from kfm where WarehouseCode=%1")
                                     .arg(QuotedSQLStr(FWarehouseCode))));
    edtPosition->setText(Scalar(QStringLiteral("select Concat(PositionCode,\" - \",PositionName) from hw where WarehouseCode=%1 and PositionCode=%2")
                                    .arg(QuotedSQLStr(FWarehouseCode), QuotedSQLStr(FPositionCode))));
}
