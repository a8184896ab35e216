/*
 * Runs one grid export behind a small modal window and then tells the operator how it went. The
 * constructor only stores the grids, the refill routines and the file name; showing the form
 * starts a timer, and its first tick does the whole export inside the timer's handler. While the
 * writer runs it calls back with its position, and there the bar moves and pending clicks are
 * heard, so Cancel reaches a running export through FCancel. The outcome collects in FResult, from
 * which the closing message is chosen after the window has been hidden.
 */
#include "reports/exchange/TFrmExportToExcelProc.h"

#include "foundation/common/LangFormat.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/language/Language.h"
#include "platform/ui/MessageBox.h"
#include "reports/exchange/ExportGridsToFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

using namespace tarvik::exchange;

TFrmExportToExcelProc::TFrmExportToExcelProc(QWidget* AOwner, const QString& AFileName, const QList<QWidget*>& AGrids,
                                             TImpStringgrid* ATotalGrid, std::vector<TRefillRoutine> ARefills)
    : TBaseForm(AOwner), FTotalGrid(ATotalGrid), FGridCount(static_cast<int>(AGrids.size())), FFileName(AFileName),
      FRefills(std::move(ARefills)) {
    setObjectName(QStringLiteral("FrmExportToExcelProc"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("导出到Excel"));
    // The grids are held as guarded pointers: one destroyed before the timer tick turns null and
    // is left out there instead of being read.
    for (QWidget* grid : AGrids) FPGrids.push_back(grid);
    auto* layout = new QVBoxLayout(this);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setMinimumWidth(fontMetrics().averageCharWidth() * 50);
    layout->addWidget(ProgressBar1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnClose = new QPushButton(QStringLiteral("取消(ES&C)"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    connect(btnClose, &QPushButton::clicked, this, &TFrmExportToExcelProc::btnCloseClick);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TFrmExportToExcelProc::Timer1Timer);
    FormCreate();
}

void TFrmExportToExcelProc::FormShow() {
    TBaseForm::FormShow();
    Timer1->start();
}

void TFrmExportToExcelProc::Timer1Timer() {
    // Stopping first makes this a single shot. The export processes pending events, so a timer
    // still running would deliver its next tick in the middle and start a second export inside the
    // first.
    Timer1->stop();
    FCancel = false;
    QList<QWidget*> grids;
    for (const auto& g : FPGrids)
        if (g) grids.push_back(g);
    TExportSource source;
    TExportProgress progress;
    int shown = -1;
    progress.Start = [this, &shown](int AMaximum) {
        // A maximum of 0 becomes 1: the step below divides by it, and a bar ranged 0 to 0 would
        // show Qt's busy animation instead of a position.
        ProgressBar1->setRange(0, std::max(AMaximum, 1));
        ProgressBar1->setValue(0);
        shown = 0;
    };
    progress.Step = [this, &shown](int APosition) {
        // The bar is redrawn once a percent; messages are heard after every row.
        const int max = ProgressBar1->maximum();
        // With a maximum of 2000 and 0 shown, positions 1 to 19 all come to 0 percent and leave
        // the bar alone; 20 comes to 1 and moves it. The product is taken in 64 bits because a
        // position above about 21 million times 100 no longer fits an int.
        if ((static_cast<qint64>(APosition) * 100 / max) != (static_cast<qint64>(shown) * 100 / max) || APosition == max) {
            ProgressBar1->setValue(std::min(APosition, max));
            shown = APosition;
        }
        QCoreApplication::processEvents();
        return !FCancel;
    };
    const QString suffix = QFileInfo(FFileName).suffix().toLower();
    const bool workbook = suffix == QLatin1String("xls") || suffix == QLatin1String("xlsx");
    // Each kind of file is written in its own form, also the second time.
    const auto write = [&](bool AQuoteTexts) {
        // The lower-cased suffix picks the writer, so REPORT.XLS counts as xls, and any other
        // ending is written as CSV. AQuoteTexts reaches the CSV writer alone.
        if (suffix == QLatin1String("xls")) return WriteGridsToXls(source, FFileName, progress);
        if (suffix == QLatin1String("xlsx")) return WriteGridsToXlsx(source, FFileName, progress);
        return WriteGridsToCsv(source, FFileName, progress, AQuoteTexts);
    };
    bool open = false;
    bool broke = false;  // the export broke off twice; failure says why
    QString failure;
    FResult = TExportResult();
    if (!MakeExportSource(grids, FTotalGrid, FRefills, source)) {
        FResult.NoFile = true;
    } else {
        try {
            FResult = write(false);
            // Set only once the writer has returned, so an exception leaves it false until the
            // second attempt finishes.
            open = workbook;
        } catch (const std::exception&) {
            // A grid that fails while being read: it is read once more from its start. A file
            // is only ever made whole under its name, so a broken attempt leaves none.
            try {
                MakeExportSource(grids, FTotalGrid, FRefills, source);
                FResult = write(true);
                ProgressBar1->setValue(ProgressBar1->maximum());
                open = true;
            } catch (const std::exception& e) {
                FResult = TExportResult();
                broke = true;
                failure = QString::fromLocal8Bit(e.what());
            } catch (...) {
                // Whatever else broke it off: the window still closes and says so.
                FResult = TExportResult();
                broke = true;
            }
        }
    }
    // The window goes before any message: its Cancel has nothing left to stop.
    hide();
    ReportResult(open, broke, failure);
    accept();
}

void TFrmExportToExcelProc::ReportResult(bool AOpen, bool ABroke, const QString& AFailure) {
    // This test has to come first: after a break FResult is back at its defaults, so none of the
    // tests below could pass on the reason held in AFailure.
    if (ABroke) {
        tarvik::ui::MessageBox(parentWidget(), FormatLangText(GetLangString(QStringLiteral("ExportFailed")), {AFailure}),
                               tarvik::ui::TMsgCaption::Error, tarvik::ui::TMsgIcon::Error);
        return;
    }
    if (FResult.NoFile) {
        tarvik::ui::MessageBox(parentWidget(), GetLangString(QStringLiteral("ExportNothingRead")),
                               tarvik::ui::TMsgCaption::Warning, tarvik::ui::TMsgIcon::Warning);
        return;
    }
    if (!FResult.Written) {
        tarvik::ui::MessageBox(parentWidget(), FormatLangText(GetLangString(QStringLiteral("ExportCannotWrite")), {FFileName, FResult.Error}),
                               tarvik::ui::TMsgCaption::Error, tarvik::ui::TMsgIcon::Error);
        return;
    }
    // Only a warning: the file was written, so the function goes on and may still open it.
    if (FResult.Incomplete())
        tarvik::ui::MessageBox(parentWidget(), FormatLangText(GetLangString(QStringLiteral("ExportXlsLimit")),
                                                    {FResult.RowsWritten, FResult.RowsTotal, FResult.LabelsCut}),
                               tarvik::ui::TMsgCaption::Warning, tarvik::ui::TMsgIcon::Warning);
    if (AOpen && QFileInfo::exists(FFileName) && ExportOpenFile()) ExportOpenFile()(FFileName);
}
