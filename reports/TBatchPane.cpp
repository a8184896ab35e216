/*
 * Keeps a grid of batches in step with the current line of a report window. A move in the window's
 * Query1 goes through StartBatches, which sends the statement, and later through FinishBatches,
 * which receives the answer, fills Query2 and shows or hides the pane. The finish is triggered by
 * the lines' grid or by a queued call, whichever comes first, and FWaiting turns the second one
 * into a no-op. A change of the whole data set does both steps at once. Query2 keeps its fields
 * from line to line as long as the answers have the same ones.
 */
#include "reports/TBatchPane.h"

#include "datamodule/DM.h"
#include "documents/framework/VoucherOpener.h"
#include "foundation/common/SqlText.h"
#include "foundation/common/VoucherType.h"
#include "foundation/controls/TDBGridColumn.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/language/Language.h"
#include "foundation/lists/TBaseDataViewForm.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/mysql/MyDataSetLoader.h"
#include "platform/mysql/MyQuery.h"

#include <QAction>
#include <QBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>

using tarvik::data::TDataEvent;
using tarvik::data::TDataSet;

namespace tbatch_pane {

// A missing field and a null one both read as an empty string, so callers need one test only; a
// line number read this way becomes 0.
QString FieldText(const TDataSet& ADataSet, const QString& AName) {
    const tarvik::data::TField* f = ADataSet.FindField(AName);
    return f && !f->IsNull() ? f->AsString() : QString();
}

} // namespace tbatch_pane

TBatchPane::TBatchPane(TBaseDataViewForm& AForm, const QString& AOutVoucherName, bool ATotalRow)
    : QObject(&AForm), FForm(AForm), FOutVoucherName(AOutVoucherName), FTotalRow(ATotalRow) {
    // The lines and the batches share the height through Splitter3.
    auto* client = static_cast<QBoxLayout*>(FForm.PanelClient->layout());
    Splitter3 = new QSplitter(Qt::Vertical, FForm.PanelClient);
    Splitter3->setObjectName(QStringLiteral("Splitter3"));
    Splitter3->setChildrenCollapsible(false);
    // The splitter has to take PanelData's place in the layout before PanelData moves into the
    // splitter; the other way round the layout would no longer hold it and there would be nothing
    // to replace. replaceWidget returns the old layout item, which the caller owns and must
    // delete.
    delete client->replaceWidget(FForm.PanelData, Splitter3);
    Splitter3->addWidget(FForm.PanelData);
    PanelDetail = new QWidget(Splitter3);
    PanelDetail->setObjectName(QStringLiteral("PanelDetail"));
    auto* detail = new QVBoxLayout(PanelDetail);
    detail->setContentsMargins(0, 0, 0, 0);
    DBGridBatchList = new TDBGridH(PanelDetail);
    DBGridBatchList->setObjectName(QStringLiteral("DBGridBatchList"));
    DBGridBatchList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    detail->addWidget(DBGridBatchList);
    Splitter3->addWidget(PanelDetail);
    Splitter3->setStretchFactor(0, 3);
    Splitter3->setStretchFactor(1, 1);
    client->setStretchFactor(Splitter3, 1);

    btnSHBatchList = new QPushButton(GetLangString(QStringLiteral("BatchListShowHide")), FForm.EditBtnsPanel);
    btnSHBatchList->setObjectName(QStringLiteral("btnSHBatchList"));
    // Stays disabled until FinishBatches has found batches for a line.
    btnSHBatchList->setEnabled(false);
    static_cast<QBoxLayout*>(FForm.EditBtnsPanel->layout())->insertWidget(0, btnSHBatchList);
    connect(btnSHBatchList, &QPushButton::clicked, this, &TBatchPane::btnSHBatchListClick);

    N4 = new QAction(btnSHBatchList->text(), &FForm);
    N4->setObjectName(QStringLiteral("N4"));
    FForm.PopupMenuEdit->addAction(N4);
    connect(N4, &QAction::triggered, this, &TBatchPane::btnSHBatchListClick);

    PopupMenuBatch = new QMenu(&FForm);
    PopupMenuBatch->setObjectName(QStringLiteral("PopupMenuBatch"));
    MenuItem_OpenBatchVoucher = PopupMenuBatch->addAction(GetLangString(QStringLiteral("OpenVoucher")));
    MenuItem_OpenBatchVoucher->setObjectName(QStringLiteral("MenuItem_OpenBatchVoucher"));
    connect(MenuItem_OpenBatchVoucher, &QAction::triggered, this, &TBatchPane::DBGridBatchListDblClick);
    DBGridBatchList->setProperty("PopupMenu", QVariant::fromValue(PopupMenuBatch));
    connect(DBGridBatchList, &QAbstractItemView::doubleClicked, this, &TBatchPane::DBGridBatchListDblClick);

    FObserver = FForm.Query1.AddObserver([this](TDataEvent AEvent, int) {
        if (AEvent == TDataEvent::DataSetChange) {
            DataSource1DataChange();
            return;
        }
        if (AEvent != TDataEvent::Scroll) return;
        // Every move sends its own statement and drops the answer of the one before.
        StartBatches();
        // At most one call is queued at a time: a program that moves over 50 lines without
        // returning to the event loop sends 50 statements, but queues one call and reads only the
        // last answer.
        if (!FPosted) {
            FPosted = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // Cleared before the read, so that a move made during it, or after it has
                    // failed, can queue a call again.
                    FPosted = false;
                    FinishBatches();
                },
                Qt::QueuedConnection);
        }
    });
    // For a move in the grid this usually comes before the queued call, which then finds FWaiting
    // false and does nothing.
    connect(FForm.DBGrid1, &TDBGridH::CurrentShown, this, &TBatchPane::FinishBatches);
}

// The observer captures this and Query1 belongs to the window, so it must be removed here. The
// grid belongs to the window's widgets and outlives Query2, a member destroyed right after this
// body, so it has to let go of it first.
TBatchPane::~TBatchPane() {
    FForm.Query1.RemoveObserver(FObserver);
    DBGridBatchList->SetDataSet(nullptr);
}

void TBatchPane::DataSource1DataChange() {
    StartBatches();
    FinishBatches();
}

// Leaves FWaiting set even when no statement is sent, as with a closed or empty Query1:
// FinishBatches then finds no answer, empties the pane and hides it. The three values enter the
// statement in a single arg call, so a voucher number containing %2 is not taken for a
// placeholder.
void TBatchPane::StartBatches() {
    FAhead.reset();  // a move not shown yet: its answer is dropped
    FWaiting = true;
    TDataSet& lines = FForm.Query1;
    if (!DM || !lines.Active() || lines.IsEmpty()) return;
    const QString no = tbatch_pane::FieldText(lines, QStringLiteral("voucherno"));
    const int line = tbatch_pane::FieldText(lines, QStringLiteral("no")).toInt();
    // The receipt that created the batch is read with it: a lot number alone may name
    // batches of several receipts.
    Query2.SQL = QStringLiteral("select kcmx.LotNo,kcmx.VoucherName,batchtrace.Quantity,kcmx.InVoucherNO "
                               "from batchtrace,kcmx where batchtrace.id=kcmx.id and "
                               "batchtrace.outvoucherno=\"%1\" and batchtrace.VoucherName=\"%2\" and "
                               "batchtrace.no=%3")
                     .arg(EscapeSQLStr(no), EscapeSQLStr(FOutVoucherName), QString::number(line));
    FAhead = std::make_unique<tarvik::mysql::TMyQuery>(DM->dmglobal);
    FAhead->Send(Query2.SQL);
}

void TBatchPane::FinishBatches() {
    if (!FWaiting) return;
    // Cleared before reading, so a read that throws is not tried again by the other trigger.
    FWaiting = false;
    bool found = false;
    {
        // The batch grid hears of the new batches once, when they and their total are in:
        // closing, opening and appending each would reset it and lay it out again.
        struct TOneNotice {
            TDataSet& Batches;
            explicit TOneNotice(TDataSet& ABatches) : Batches(ABatches) { Batches.DisableControls(); }
            // Runs on an exception too, so a failed read cannot leave the batch grid cut off from
            // Query2.
            ~TOneNotice() { Batches.EnableControls(); }
        } notice(Query2);
        found = ReadBatches();
    }
    PanelDetail->setVisible(found);
    btnSHBatchList->setEnabled(found);
}

bool TBatchPane::ReadBatches() {
    // Taken out of the member at once: the query is freed on every way out, and FAhead is empty
    // for the next move.
    const std::unique_ptr<tarvik::mysql::TMyQuery> answer = std::move(FAhead);
    if (!answer) {
        Query2.Close();
        return false;
    }
    try {
        tarvik::mysql::TMyQuery& q = *answer;
        q.Receive();
        // Every line's batches come in the same fields: only the rows are replaced, the fields
        // (and how they read) stay.
        if (Query2.Active() && Query2.FieldDefs() == tarvik::mysql::FieldDefsOf(q)) {
            // Most lines draw no batches: from none to none nothing changes, and the batch
            // grid is not told.
            if (!Query2.IsEmpty() || q.RecordCount() > 0) {
                Query2.EmptyDataSet();
                tarvik::mysql::AppendIntoDataSet(q, Query2);
            }
        } else {
            // The first load, or an answer with other fields, builds the fields anew, so the text
            // handlers have to be attached again.
            tarvik::mysql::LoadIntoDataSet(q, Query2);
            // Quantities read as the window's own quantities do.
            for (int i = 0; i < Query2.FieldCount(); ++i) {
                tarvik::data::TField& f = Query2.Fields(i);
                if (f.DataType() == tarvik::data::TFieldType::Float)
                    f.OnGetText = [this](tarvik::data::TField& s, QString& t, bool d) { FForm.FormatFloatText(s, t, d); };
            }
        }
    } catch (...) {
        // A closed Query2 shows no batches of an earlier line, and makes the next read take the
        // full load above.
        Query2.Close();
        throw;
    }
    // The totals row does not count as a batch.
    const bool found = !Query2.IsEmpty();
    if (found && FTotalRow) AppendTotalRow();
    // The columns are set up only when the grid is first bound or their number changes; otherwise
    // titles and widths stay as they are from line to line.
    if (DBGridBatchList->DataSet() != &Query2 || DBGridBatchList->ColumnCount() != Query2.FieldCount()) {
        DBGridBatchList->SetDataSet(&Query2);
        const QStringList shown{QStringLiteral("LotNo"), QStringLiteral("Quantity")};
        const QStringList titles{GetLangString(QStringLiteral("BatchLotNo")),
                                 GetLangString(QStringLiteral("BatchQuantity"))};
        for (int i = 0; i < DBGridBatchList->ColumnCount(); ++i) {
            TDBGridColumn* c = DBGridBatchList->Columns(i);
            const qsizetype at = shown.indexOf(c->FieldName(), 0);
            // The receipt's kind and number get no title here; a double-click reads them from
            // Query2, not from the grid.
            if (at < 0) c->SetWidth(-1);
            else c->SetTitleCaption(titles.at(at));
        }
    }
    return found;
}

// Batches of 3 and 4.5 get a last row with the quantity 7.5. The bookmark puts the cursor back
// where it was, so the total does not become the current row.
void TBatchPane::AppendTotalRow() {
    const QString total = GetLangString(QStringLiteral("Total"));
    double sum = 0;
    Query2.DisableControls();
    const auto kept = Query2.GetBookmark();
    for (Query2.First(); !Query2.Eof(); Query2.Next()) {
        // A total row is already there: nothing is added, and the cursor and the controls are
        // restored on this way out as well.
        if (tbatch_pane::FieldText(Query2, QStringLiteral("LotNo")) == total) {
            Query2.GotoBookmark(kept);
            Query2.EnableControls();
            return;
        }
        sum += Query2.FieldByName(QStringLiteral("Quantity")).AsFloat();
    }
    Query2.Append();
    Query2.FieldByName(QStringLiteral("LotNo")).SetAsString(total);
    Query2.FieldByName(QStringLiteral("Quantity")).SetAsFloat(sum);
    Query2.Post();
    Query2.GotoBookmark(kept);
    Query2.EnableControls();
}

void TBatchPane::btnSHBatchListClick() {
    // isHidden tells whether the pane itself was hidden, whatever the state of the window around
    // it.
    PanelDetail->setVisible(PanelDetail->isHidden());
    // Unfolding reads the current line again, and FinishBatches hides the pane once more if that
    // line has no batches.
    if (!PanelDetail->isHidden() && FForm.Query1.Active()) DataSource1DataChange();
}

void TBatchPane::DBGridBatchListDblClick() {
    if (!Query2.Active() || Query2.IsEmpty()) return;
    const QString lot = tbatch_pane::FieldText(Query2, QStringLiteral("LotNo")).trimmed();
    // The total row is no batch. The test is on the beginning of the text, so a lot number that
    // starts with the language's word for the total opens nothing either.
    if (lot.isEmpty() || lot.startsWith(GetLangString(QStringLiteral("Total")))) return;
    // Only purchase receipts and stock-ins bring batches in; other kinds open nothing.
    const QString kind = tbatch_pane::FieldText(Query2, QStringLiteral("VoucherName"));
    if (kind.compare(QStringLiteral("pur_in"), Qt::CaseInsensitive) != 0 &&
        kind.compare(QStringLiteral("in"), Qt::CaseInsensitive) != 0)
        return;
    const TVoucherType type = GetVoucherTypeByName(kind);
    if (!HasVoucherEditor(type)) return;
    OpenVoucherForm(type, CMD::cmdVIEW, tbatch_pane::FieldText(Query2, QStringLiteral("InVoucherNO")), false);
}
