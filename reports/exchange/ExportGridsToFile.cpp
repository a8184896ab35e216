/*
 * Checks the user's right to export, asks for a file name and hands the grids to a modal progress
 * dialog that writes them. The name offered is built from the caption of the form the grids sit
 * on. InstallGridExport puts two callbacks into the data-exchange service, and both end in the
 * same ExportGridsToFile.
 */
#include "reports/exchange/ExportGridsToFile.h"

#include "datamodule/RecUSER.h"
#include "foundation/common/FileDialogFilters.h"
#include "foundation/forms/CheckRight.h"
#include "foundation/forms/TBaseForm.h"
#include "foundation/language/Language.h"
#include "foundation/lists/DataExchange.h"
#include "platform/os/DesktopOpen.h"
#include "reports/exchange/TFrmExportToExcelProc.h"

#include <QApplication>
#include <QFileDialog>
#include <memory>

namespace {

// The form the grids sit on (its caption names the file), else the active window.
QWidget* OwnerForm(const QList<QWidget*>& AGrids) {
    // Only the first grid's parents are climbed. An empty list goes straight to the active window,
    // which may be null.
    for (QWidget* w = AGrids.isEmpty() ? nullptr : AGrids.first(); w; w = w->parentWidget())
        if (qobject_cast<TBaseForm*>(w)) return w;
    return QApplication::activeWindow();
}

} // namespace

QString ProposedExportName(const QString& ACaption) {
    QString name = ACaption;
    // A caption "Stock: A/B" becomes "Stock- A-B". Each replacement is one character for one, so
    // the cut below sees the caption's own length.
    for (const QChar c : QStringLiteral("\\/:*?<>|\"")) name.replace(c, QLatin1Char('-'));
    return name.left(220);
}

std::function<bool(const QString&)>& ExportOpenFile() {
    static std::function<bool(const QString&)> open = [](const QString& AFileName) { return ShellOpen(AFileName); };
    return open;
}

void ExportGridsToFile(const QList<QWidget*>& AGrids, TImpStringgrid* ATotalGrid,
                       std::vector<tarvik::exchange::TRefillRoutine> ARefills) {
    // The right is checked first, so a user without it is not asked for a file.
    if (!CheckRight(!CurrentUser.NoExporting)) return;
    QWidget* owner = OwnerForm(AGrids);
    QString fileName;
    {
        QFileDialog dialog(owner);
        dialog.setObjectName(QStringLiteral("SaveDialog1"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilters(FileDialogFilters(GetLangString(QStringLiteral("ExportGridFilter"))));
        dialog.setDefaultSuffix(QStringLiteral("xls"));
        // Without an owner the proposed name is empty.
        dialog.selectFile(ProposedExportName(owner ? owner->windowTitle() : QString()));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
        fileName = dialog.selectedFiles().constFirst();
    }
    // An existing file stays as it is until the new one is complete (written beside it).
    auto form = std::make_unique<TFrmExportToExcelProc>(owner, fileName, AGrids, ATotalGrid, std::move(ARefills));
    form->exec();
}

void InstallGridExport() {
    DataExchange().ExportGridsToFile = [](const QList<QWidget*>& AGrids, TImpStringgrid* ATotals) {
        ExportGridsToFile(AGrids, ATotals);
    };
    DataExchange().ExportDetailGridsToFile = [](const QList<QWidget*>& AGrids, TImpStringgrid* ATotals,
                                                const std::vector<std::function<void()>>& ARefills) {
        // The routines arrive by const reference and are copied here, because the dialog takes
        // over its list by move.
        ExportGridsToFile(AGrids, ATotals, ARefills);
    };
}
