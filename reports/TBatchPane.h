#pragma once
// The batches an out line drew, in a pane below the lines of a report window: the pane follows
// the current line (shown, with its button enabled, exactly while the line drew batches), its
// button and popup item fold it away until the next line with batches, and a double-click on a
// batch opens the receipt that brought it in. The stock-out detail and the sales delivery
// detail use it with their own out-movement names.

#include "foundation/lists/TListQuery.h"

#include <QObject>
#include <QString>

#include <memory>

class QAction;
class QMenu;
class QPushButton;
class QSplitter;
class QWidget;
class TBaseDataViewForm;
class TDBGridH;

namespace tarvik::mysql {
class TMyQuery;
}

class TBatchPane : public QObject {
    Q_OBJECT
public:
    // AOutVoucherName: the out movement's name in the batch trace ("Out" for stock-outs). With
    // ATotalRow the batches end in a row of the language's "Total" and their quantity, kept in
    // the client. The window deletes the pane in its own destructor, before its lines' query
    // is gone.
    TBatchPane(TBaseDataViewForm& AForm, const QString& AOutVoucherName, bool ATotalRow = false);
    ~TBatchPane() override;

    QSplitter* Splitter3;
    QWidget* PanelDetail;
    TDBGridH* DBGridBatchList;
    QPushButton* btnSHBatchList;
    QAction* N4;
    QMenu* PopupMenuBatch;
    QAction* MenuItem_OpenBatchVoucher;
    // The batches of the current line: lot, receipt kind, quantity drawn, receipt number.
    TListQuery Query2;

    // Reads the current line's batches and shows them.
    void DataSource1DataChange();
    void btnSHBatchListClick();
    void DBGridBatchListDblClick();

private:
    TBaseDataViewForm& FForm;
    QString FOutVoucherName;
    bool FTotalRow = false;
    int FObserver = 0;
    // A move sends the new line's statement ahead; its answer is read once the lines' grid
    // has been brought to the line (or at the next turn of the event loop, for a move made
    // by the program), so that the server answers while the grid scrolls.
    std::unique_ptr<tarvik::mysql::TMyQuery> FAhead;
    bool FWaiting = false;  // a move's batches are still to be shown
    bool FPosted = false;   // the event loop's turn is asked for

    void StartBatches();
    void FinishBatches();
    // Reads the answer into Query2; whether the line drew any batches.
    bool ReadBatches();
    void AppendTotalRow();
};
