#pragma once
// The report component: a template loaded from its file, the data sets and value callback
// that feed it, the before-print and after-print events, and its outputs (preview,
// printer, PDF file, designer).

#include "platform/report/FunctionRegistry.h"
#include "platform/report/MailExport.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportTemplate.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPrinter;
class QWidget;

namespace tarvik::report {

class ReportDataSet;

class Report {
public:
    Report();
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // A missing file gives an empty report and true. A file not in this program's format is
    // refused: false, the report is empty, LastError() says why, and outputs show the
    // message instead of running; it is never overwritten.
    bool LoadFromFile(const QString& path);
    // Saves to the path (the loaded path when empty); refuses a foreign file.
    bool SaveToFile(const QString& path = QString());
    QString FileName() const { return m_fileName; }
    bool IsRefused() const { return m_refused; }
    QString LastError() const { return m_lastError; }

    ReportTemplate& Template() { return m_template; }
    const ReportTemplate& Template() const { return m_template; }

    // Data sets are the caller's; they must outlive the report's runs.
    void AddDataSet(ReportDataSet* dataSet);
    void ClearDataSets() { m_dataSets.clear(); }
    const std::vector<ReportDataSet*>& DataSets() const { return m_dataSets; }

    // The standard functions are registered at construction; the program adds its own.
    FunctionRegistry& Functions() { return m_functions; }
    const FunctionRegistry& Functions() const { return m_functions; }

    // Variables of expressions: left unchanged for an unknown name (prints empty).
    std::function<void(const QString& name, QVariant& value)> OnGetValue;
    // Before the printer, the PDF file or the printer dialog is touched: false cancels silently.
    std::function<bool()> OnPrintReport;
    // After every page went to the printer or the PDF file.
    std::function<void()> OnAfterPrintReport;
    // Shows an engine message (refused template, expression error); default: a message box.
    std::function<void(const QString& message)> OnMessage;
    // Called while an export writes, after each page or block of rows; false cancels it
    // (nothing is written then). The preview adds its own progress window.
    ExportProgress OnExportProgress;

    bool ShowPrintDialog = true;
    QPrinter& Printer();

    // True while a preview, print, export or design runs; a second request meanwhile is ignored.
    bool Busy() const { return m_busy; }

    std::optional<PreparedReport> PrepareReport();
    bool Print(QWidget* parent = nullptr);
    bool ExportToPdf(const QString& path);
    // The other export formats; each asks the before-print check first and raises the
    // after-print event once it succeeded. Images are written one file per page.
    bool Export(ExportFormat format, const QString& path);
    bool ExportToHtml(const QString& path) { return Export(ExportFormat::Html, path); }
    bool ExportToXls(const QString& path) { return Export(ExportFormat::Xls, path); }
    bool ExportToXlsx(const QString& path) { return Export(ExportFormat::Xlsx, path); }
    bool ExportToXml(const QString& path) { return Export(ExportFormat::Xml, path); }
    bool ExportToRtf(const QString& path) { return Export(ExportFormat::Rtf, path); }
    bool ExportToBmp(const QString& path) { return Export(ExportFormat::Bmp, path); }
    bool ExportToJpeg(const QString& path) { return Export(ExportFormat::Jpeg, path); }
    bool ExportToTiff(const QString& path) { return Export(ExportFormat::Tiff, path); }
    bool ExportToGif(const QString& path) { return Export(ExportFormat::Gif, path); }
    bool ExportToText(const QString& path) { return Export(ExportFormat::SimpleText, path); }
    bool ExportToCsv(const QString& path) { return Export(ExportFormat::Csv, path); }
    bool ExportToOds(const QString& path) { return Export(ExportFormat::Ods, path); }
    bool ExportToOdt(const QString& path) { return Export(ExportFormat::Odt, path); }
    bool ExportToDbf(const QString& path) { return Export(ExportFormat::Dbf, path); }
    // Sends the report as a PDF attachment; the dialog is not shown.
    bool ExportToMail(const MailSettings& settings);
    // The files the last successful export wrote.
    QStringList LastExportFiles() const { return m_lastExportFiles; }
    // Modal preview; its print and PDF export count as printing.
    void ShowPreview(QWidget* parent = nullptr);
    // Modal designer on this report's template; it saves to FileName().
    void DesignReport(QWidget* parent = nullptr);

    // The output steps of a prepared report (used by the preview).
    bool PrintPrepared(const PreparedReport& prepared, QWidget* parent);
    // An empty path asks for the file (after the before-print check).
    bool ExportPrepared(const PreparedReport& prepared, QString path, QWidget* parent = nullptr);
    // Any format; with a parent window a progress window with Cancel is shown. Mail asks
    // its settings in a dialog when `mail` is not given.
    bool ExportPreparedAs(const PreparedReport& prepared, ExportFormat format, QString path, QWidget* parent = nullptr,
                          const MailSettings* mail = nullptr);

    void ShowMessage(const QString& message) const;

private:
    class BusyGuard;
    bool BeforePrint();

    ReportTemplate m_template;
    QString m_fileName;
    bool m_refused = false;
    QString m_lastError;
    std::vector<ReportDataSet*> m_dataSets;
    FunctionRegistry m_functions;
    std::unique_ptr<QPrinter> m_printer;
    bool m_busy = false;
    QStringList m_lastExportFiles;
};

} // namespace tarvik::report
