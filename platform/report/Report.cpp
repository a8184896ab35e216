/*
 * Takes a report from its template to an output. Printing, exporting and previewing first take a
 * busy guard, then let the engine build the prepared pages and hand these to the output step,
 * while the designer works on the template itself. A refused load sets a flag that blocks
 * preparing, designing and saving over that file. The steps that take prepared pages use no guard
 * of their own, so the preview can call them while its guard is held.
 */
#include "platform/report/Report.h"

#include "platform/report/PageRenderer.h"
#include "platform/report/MailExport.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportTexts.h"
#include "platform/report/StandardFunctions.h"
#include "platform/report/TemplateFile.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QTemporaryDir>

namespace tarvik::report {

// Marks the report busy for one scope. m_acquired is taken from the flag before the flag is
// raised, so a nested guard gets false and its destructor leaves the outer guard's mark in place.
// This stops re-entry on one thread, such as from a modal dialog's event loop.
class Report::BusyGuard {
public:
    explicit BusyGuard(Report& report) : m_report(report), m_acquired(!report.m_busy) { report.m_busy = true; }
    ~BusyGuard()
    {
        if (m_acquired)
            m_report.m_busy = false;
    }
    bool Acquired() const { return m_acquired; }

private:
    Report& m_report;
    bool m_acquired;
};

namespace {

// Draws every page through one painter; the device takes each page's size before its page.
template <class Device>
bool RenderAll(Device& device, const PreparedReport& prepared)
{
    if (!prepared.pages.empty())
        device.setPageLayout(PageLayoutOf(prepared.pages.front()));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (size_t i = 0; i < prepared.pages.size(); ++i) {
        // begin() has already opened the first page, so three pages need only two newPage() calls.
        if (i > 0) {
            device.setPageLayout(PageLayoutOf(prepared.pages[i]));
            device.newPage();
        }
        RenderPage(painter, prepared.pages[i], device.resolution());
    }
    return painter.end();
}

} // namespace

Report::Report() { RegisterStandardFunctions(m_functions); }

Report::~Report() = default;

bool Report::LoadFromFile(const QString& path)
{
    // Kept even when the file is refused, because SaveToFile compares its target with this name.
    m_fileName = path;
    const LoadResult result = LoadTemplate(path, m_template, m_lastError);
    m_refused = result == LoadResult::Refused;
    return !m_refused;
}

bool Report::SaveToFile(const QString& path)
{
    const QString target = path.isEmpty() ? m_fileName : path;
    if (m_refused && target == m_fileName) {
        // Reads the file again into a throwaway template just for the refusal message, since a
        // save to another path may have changed m_lastError meanwhile. m_template stays untouched.
        m_lastError = [this] {
            QString message;
            ReportTemplate ignored;
            LoadTemplate(m_fileName, ignored, message);
            return message;
        }();
        return false;
    }
    return SaveTemplate(target, m_template, m_lastError);
}

void Report::AddDataSet(ReportDataSet* dataSet) { m_dataSets.push_back(dataSet); }

// Created on first use and then kept, so a printer chosen in the dialog is still set for the next
// print.
QPrinter& Report::Printer()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

// OnMessage replaces the box entirely. A message box needs a QApplication, so without one and
// without a callback the message is dropped.
void Report::ShowMessage(const QString& message) const
{
    if (OnMessage)
        OnMessage(message);
    else if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QMessageBox::warning(QApplication::activeWindow(), Text(QStringLiteral("ReportCaption"), QStringLiteral("Report")),
                             message);
}

// An empty result means the message has already been shown, so callers just return.
std::optional<PreparedReport> Report::PrepareReport()
{
    if (m_refused) {
        ShowMessage(m_lastError);
        return std::nullopt;
    }
    PreparedReport prepared;
    if (!RunReport(m_template, m_dataSets, m_functions, OnGetValue, prepared, m_lastError)) {
        ShowMessage(m_lastError);
        return std::nullopt;
    }
    return prepared;
}

bool Report::BeforePrint() { return !OnPrintReport || OnPrintReport(); }

bool Report::PrintPrepared(const PreparedReport& prepared, QWidget* parent)
{
    if (!BeforePrint())
        return false;
    QPrinter& printer = Printer();
    // Puts the painter's origin at the paper's corner instead of the printable area's, as
    // RenderPage's page coordinates require.
    printer.setFullPage(true);
    if (!prepared.pages.empty())
        printer.setPageLayout(PageLayoutOf(prepared.pages.front()));
    if (ShowPrintDialog) {
        QPrintDialog dialog(&printer, parent);
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    // Sets the page layouts again from the prepared pages, so these win over a paper size picked
    // in the dialog.
    if (!RenderAll(printer, prepared)) {
        ShowMessage(Text(QStringLiteral("ReportPrintFailed"), QStringLiteral("The report could not be printed.")));
        return false;
    }
    if (OnAfterPrintReport)
        OnAfterPrintReport();
    return true;
}

bool Report::ExportPrepared(const PreparedReport& prepared, QString path, QWidget* parent)
{
    return ExportPreparedAs(prepared, ExportFormat::Pdf, std::move(path), parent);
}

// Settles the target first, then writes with progress, and for mail sends the written PDF. The
// after-print event comes last, so a cancelled or failed step, including a failed send, does not
// raise it.
bool Report::ExportPreparedAs(const PreparedReport& prepared, ExportFormat format, QString path, QWidget* parent,
                              const MailSettings* mail)
{
    if (!BeforePrint())
        return false;
    MailSettings mailSettings = mail ? *mail : MailSettings();
    // The folder is deleted when the method returns, so the mail has to be sent before that.
    QTemporaryDir mailFolder;
    if (format == ExportFormat::Mail) {
        // Settings passed by the caller are used as they are, neither asked for nor saved.
        if (!mail) {
            mailSettings = LoadMailSettings();
            if (!AskMailSettings(mailSettings, parent))
                return false;
            SaveMailSettings(mailSettings);
        }
        path = mailFolder.filePath(QStringLiteral("report.pdf"));
    } else if (path.isEmpty()) {
        const QString title = format == ExportFormat::Pdf
                                  ? Text(QStringLiteral("ReportExportPdf"), QStringLiteral("Export to PDF"))
                                  : ExportFormatName(format);
        path = QFileDialog::getSaveFileName(parent, title, QString(), ExportFormatFilter(format), nullptr,
                                            QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
        if (path.isEmpty())
            return false;
        // Applies to names from the dialog only: "sales" gets the format's extension, while
        // "sales.v2" already has a suffix and is kept.
        if (QFileInfo(path).suffix().isEmpty())
            path += QLatin1Char('.') + ExportFormatExtension(format);
    }

    ExportOptions options;
    options.codePage = ExportCodePage();
    std::unique_ptr<QProgressDialog> progress;
    if (parent) {
        progress = std::make_unique<QProgressDialog>(Text(QStringLiteral("ReportExporting"), QStringLiteral("Exporting...")),
                                                     Text(QStringLiteral("ReportCancel"), QStringLiteral("Cancel")), 0,
                                                     static_cast<int>(prepared.pages.size()), parent);
        progress->setObjectName(QStringLiteral("ExportProgress"));
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(0);
        // With auto reset on, reaching the maximum would reset and hide the window while the
        // export may still be running; it is destroyed after the write instead.
        progress->setAutoClose(false);
        progress->setAutoReset(false);
        progress->setValue(0);
    }
    // processEvents() lets a click on Cancel arrive before it is checked. A cancel there ends the
    // export without asking OnExportProgress, which alone decides when there is no window.
    options.progress = [this, &progress](int done, int total) {
        if (progress) {
            progress->setMaximum(total);
            progress->setValue(done);
            QCoreApplication::processEvents();
            if (progress->wasCanceled())
                return false;
        }
        return !OnExportProgress || OnExportProgress(done, total);
    };
    const ExportResult result =
        WritePreparedReport(prepared, format == ExportFormat::Mail ? ExportFormat::Pdf : format, path, options);
    progress.reset();
    if (!result.ok) {
        // A cancelled export also returns false, but without a message.
        if (!result.cancelled)
            ShowMessage(format == ExportFormat::Pdf
                            ? Text(QStringLiteral("ReportPdfFailed"), QStringLiteral("The PDF file \"%1\" could not be written."))
                                  .arg(path)
                            : Text(QStringLiteral("ReportExportFailed"), QStringLiteral("The file \"%1\" could not be written: %2"))
                                  .arg(path, result.error));
        return false;
    }
    if (format == ExportFormat::Mail) {
        QString error;
        // Names the attachment after the report, not the temporary file: "sales.north.rpt" gives
        // "sales.north.pdf", as only the last suffix is cut.
        const QString name = (m_fileName.isEmpty() ? QStringLiteral("report") : QFileInfo(m_fileName).completeBaseName()) +
                             QStringLiteral(".pdf");
        if (!SendMailWithAttachment(mailSettings, path, name, error)) {
            ShowMessage(error);
            return false;
        }
        // The mailed PDF vanishes with its folder, so there is no file to list.
        m_lastExportFiles.clear();
    } else {
        m_lastExportFiles = result.files;
    }
    if (OnAfterPrintReport)
        OnAfterPrintReport();
    return true;
}

bool Report::Print(QWidget* parent)
{
    BusyGuard busy(*this);
    if (!busy.Acquired())
        return false;
    const std::optional<PreparedReport> prepared = PrepareReport();
    return prepared && PrintPrepared(*prepared, parent);
}

bool Report::ExportToPdf(const QString& path) { return Export(ExportFormat::Pdf, path); }

// No parent is passed, so no progress window appears, but an empty path still opens the file
// dialog.
bool Report::Export(ExportFormat format, const QString& path)
{
    BusyGuard busy(*this);
    if (!busy.Acquired())
        return false;
    const std::optional<PreparedReport> prepared = PrepareReport();
    return prepared && ExportPreparedAs(*prepared, format, path);
}

bool Report::ExportToMail(const MailSettings& settings)
{
    BusyGuard busy(*this);
    if (!busy.Acquired())
        return false;
    const std::optional<PreparedReport> prepared = PrepareReport();
    return prepared && ExportPreparedAs(*prepared, ExportFormat::Mail, QString(), nullptr, &settings);
}

// The guard is held until exec() returns, so a Print() or Export() call made meanwhile returns
// false. The pages are moved into the preview, which outputs them without preparing again.
void Report::ShowPreview(QWidget* parent)
{
    BusyGuard busy(*this);
    if (!busy.Acquired())
        return;
    std::optional<PreparedReport> prepared = PrepareReport();
    if (!prepared)
        return;
    ReportPreview preview(*this, std::move(*prepared), parent);
    preview.exec();
}

void Report::DesignReport(QWidget* parent)
{
    BusyGuard busy(*this);
    if (!busy.Acquired())
        return;
    // A refused file leaves the template empty, so there is nothing of that file to design.
    if (m_refused) {
        ShowMessage(m_lastError);
        return;
    }
    ReportDesigner designer(*this, parent);
    designer.exec();
}

} // namespace tarvik::report
