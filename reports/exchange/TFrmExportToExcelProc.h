#pragma once
// The export's progress dialog: shown modally without a border over its owner, it starts the
// export one timer tick after showing, shows the progress and stops when Cancel is pressed
// (heard because the export processes pending messages after each record, row or item),
// then closes itself. A finished ".xls" or ".xlsx", and a file written by the fallback, is
// opened with its associated program; a text file is not. An export that writes no file
// (grids that cannot be read, a second failure while reading them) says so once the window
// has gone.

#include "foundation/forms/TBaseForm.h"
#include "reports/exchange/GridExport.h"

#include <QPointer>
#include <vector>

class QProgressBar;
class QPushButton;
class QTimer;
class TImpStringgrid;

class TFrmExportToExcelProc : public TBaseForm {
    Q_OBJECT
public:
    TFrmExportToExcelProc(QWidget* AOwner, const QString& AFileName, const QList<QWidget*>& AGrids,
                          TImpStringgrid* ATotalGrid, std::vector<tarvik::exchange::TRefillRoutine> ARefills = {});

    QProgressBar* ProgressBar1;
    QPushButton* btnClose;
    QTimer* Timer1;

    bool FCancel = false;
    QList<QPointer<QWidget>> FPGrids;
    QPointer<TImpStringgrid> FTotalGrid;
    int FGridCount = 0;
    QString FFileName;

    void FormShow() override;
    void btnCloseClick() { FCancel = true; }
    void Timer1Timer();

    // What the export did (for the caller and tests).
    const tarvik::exchange::TExportResult& Result() const { return FResult; }

private:
    // ABroke: the export broke off (no file was made), AFailure says why.
    void ReportResult(bool AOpen, bool ABroke, const QString& AFailure);

    std::vector<tarvik::exchange::TRefillRoutine> FRefills;
    tarvik::exchange::TExportResult FResult;
};
