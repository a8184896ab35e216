/*
 * Shows a prepared report one page at a time: the current page is painted into an image, which a
 * label inside a scroll area displays. The toolbar changes the page, the zoom or the searched
 * text, and Render then rebuilds the whole image from that shared state. Printing and export
 * bypass the image and hand the window's own prepared pages to the report, which must outlive the
 * window because only a reference to it is kept.
 */
#include "platform/report/ReportPreview.h"

#include "platform/report/PageRenderer.h"
#include "platform/report/Report.h"
#include "platform/report/ReportTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvik::report {

namespace {
// Resolution at zoom 1: a page 210 mm wide becomes 210 / 25.4 * 96 = 793 whole pixels.
constexpr double kScreenDpi = 96.0;
}

ReportPreview::ReportPreview(Report& report, PreparedReport prepared, QWidget* parent)
    : QDialog(parent), m_report(report), m_prepared(std::move(prepared))
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(Text(QStringLiteral("ReportPreviewCaption"), QStringLiteral("Preview")));
    auto* tools = new QHBoxLayout;
    // The window is both parent of the button and context of the connection, so neither the button
    // nor its slot outlives it.
    const auto button = [this, tools](const char* name, const QString& key, const QString& fallback, auto slot) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(Text(key, fallback));
        connect(b, &QToolButton::clicked, this, slot);
        tools->addWidget(b);
        return b;
    };
    button("btnPrint", QStringLiteral("ReportPrint"), QStringLiteral("Print"), [this] {
        m_report.PrintPrepared(m_prepared, this);
    });
    button("btnExportPdf", QStringLiteral("ReportExportPdf"), QStringLiteral("Export to PDF"), [this] {
        m_report.ExportPrepared(m_prepared, QString(), this);
    });
    // Every export format, PDF and mail among them.
    QToolButton* exportButton = button("btnExport", QStringLiteral("ReportExport"), QStringLiteral("Export"), [] {});
    // A click opens the menu at once, which is why this button's own slot is empty.
    exportButton->setPopupMode(QToolButton::InstantPopup);
    auto* exportMenu = new QMenu(exportButton);
    exportMenu->setObjectName(QStringLiteral("ExportMenu"));
    // Each action captures its format by value, because the loop variable is gone when the action
    // is triggered.
    for (const ExportFormat format : ExportFormats()) {
        QAction* action = exportMenu->addAction(ExportFormatName(format));
        action->setData(static_cast<int>(format));
        connect(action, &QAction::triggered, this,
                [this, format] { m_report.ExportPreparedAs(m_prepared, format, QString(), this); });
    }
    exportButton->setMenu(exportMenu);
    // The navigation buttons are not disabled at the ends; they rely on ShowPage ignoring a page
    // such as -1.
    button("btnFirst", QStringLiteral("ReportFirstPage"), QStringLiteral("First"), [this] { ShowPage(0); });
    button("btnPrior", QStringLiteral("ReportPriorPage"), QStringLiteral("Prior"), [this] { ShowPage(m_page - 1); });
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("lblPage"));
    tools->addWidget(m_pageLabel);
    button("btnNext", QStringLiteral("ReportNextPage"), QStringLiteral("Next"), [this] { ShowPage(m_page + 1); });
    button("btnLast", QStringLiteral("ReportLastPage"), QStringLiteral("Last"), [this] { ShowPage(PageCount() - 1); });
    button("btnZoomOut", QStringLiteral("ReportZoomOut"), QStringLiteral("Zoom out"), [this] { SetZoom(m_zoom / 1.25); });
    button("btnZoomIn", QStringLiteral("ReportZoomIn"), QStringLiteral("Zoom in"), [this] { SetZoom(m_zoom * 1.25); });
    m_find = new QLineEdit(this);
    m_find->setObjectName(QStringLiteral("edtFind"));
    m_find->setPlaceholderText(Text(QStringLiteral("ReportFind"), QStringLiteral("Find")));
    connect(m_find, &QLineEdit::returnPressed, this, &ReportPreview::Find);
    tools->addWidget(m_find);
    button("btnFind", QStringLiteral("ReportFindNext"), QStringLiteral("Find next"), [this] { Find(); });
    tools->addStretch();
    button("btnClose", QStringLiteral("ReportClose"), QStringLiteral("Close"), [this] { reject(); });

    m_view = new QLabel;
    m_view->setObjectName(QStringLiteral("PageView"));
    auto* scroll = new QScrollArea(this);
    // The scroll area takes ownership of the label, which was made without a parent.
    scroll->setWidget(m_view);
    scroll->setAlignment(Qt::AlignHCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(scroll, 1);
    resize(900, 700);
    // Render needs the page label and the view, so it runs after both exist.
    Render();
}

void ReportPreview::ShowPage(int page)
{
    if (page < 0 || page >= PageCount())
        return;
    m_page = page;
    Render();
}

void ReportPreview::SetZoom(double zoom)
{
    // The limits bound the image size and make steps uneven there: ten steps in from 1.0 would
    // give 9.31 and stop at 8, and one step out then gives 6.4.
    m_zoom = std::clamp(zoom, 0.25, 8.0);
    Render();
}

void ReportPreview::Find()
{
    const QString text = m_find->text();
    if (text.isEmpty())
        return;
    // Find continues after the page of the last match; a new text starts on the current page.
    const int start = text == m_found ? m_page + 1 : m_page;
    // Tests each page once and wraps round: with five pages, a repeated search from page index 3
    // tries 4, 0, 1, 2, 3. Without pages the loop body, and so the division by zero in the modulo,
    // is never reached.
    for (int i = 0; i < PageCount(); ++i) {
        const int page = (start + i) % PageCount();
        if (m_prepared.pages[static_cast<size_t>(page)].Contains(text)) {
            // Set before ShowPage, since Render passes it on to RenderPage.
            m_found = text;
            ShowPage(page);
            return;
        }
    }
    // Forgetting the text lets a retry start on the current page again.
    m_found.clear();
    m_report.ShowMessage(Text(QStringLiteral("ReportNotFound"), QStringLiteral("\"%1\" was not found.")).arg(text));
}

void ReportPreview::Render()
{
    // Pages count from 1 for the reader; an empty report reads 0 of 0.
    m_pageLabel->setText(Text(QStringLiteral("ReportPageOf"), QStringLiteral("Page %1 of %2"))
                             .arg(QString::number(PageCount() ? m_page + 1 : 0), QString::number(PageCount())));
    if (PageCount() == 0)
        return;
    const PreparedPage& page = m_prepared.pages[static_cast<size_t>(m_page)];
    const double dpi = kScreenDpi * m_zoom;
    QImage image(static_cast<int>(page.width / 25.4 * dpi), static_cast<int>(page.height / 25.4 * dpi),
                 QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the paper is filled first.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    RenderPage(painter, page, dpi, m_found);
    // Painting must end before the image is converted to a pixmap.
    painter.end();
    m_view->setPixmap(QPixmap::fromImage(image));
    // The scroll area does not resize its widget, so the label has to follow the image size
    // itself.
    m_view->resize(image.size());
}

} // namespace tarvik::report
