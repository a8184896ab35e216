#pragma once
// The preview window of a prepared report: page navigation, zoom, find, print, export to
// PDF and, through the export button's menu, to every export format. Printing and export go through the report, so its before-print check and
// after-print event apply.

#include "platform/report/PreparedReport.h"

#include <QDialog>

class QLabel;
class QLineEdit;

namespace tarvik::report {

class Report;

class ReportPreview : public QDialog {
    Q_OBJECT
public:
    ReportPreview(Report& report, PreparedReport prepared, QWidget* parent = nullptr);

    int CurrentPage() const { return m_page; }  // from 0
    int PageCount() const { return static_cast<int>(m_prepared.pages.size()); }
    double Zoom() const { return m_zoom; }

private:
    void ShowPage(int page);
    void SetZoom(double zoom);
    void Find();
    void Render();

    Report& m_report;
    PreparedReport m_prepared;
    int m_page = 0;
    double m_zoom = 1.0;
    QString m_found;
    QLabel* m_view = nullptr;
    QLabel* m_pageLabel = nullptr;
    QLineEdit* m_find = nullptr;
};

} // namespace tarvik::report
