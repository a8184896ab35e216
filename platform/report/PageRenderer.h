#pragma once
// Draws a prepared page on any paint device: a preview image, a printer or a PDF file.

#include "platform/report/PreparedReport.h"

#include <QPageLayout>

class QPainter;

namespace tarvik::report {

// dpi: device pixels per inch of the painter's coordinates; the page's top-left corner is
// at the painter's origin. Text objects containing `highlight` are marked (preview find).
void RenderPage(QPainter& painter, const PreparedPage& page, double dpi, const QString& highlight = QString());

// The page's size and orientation for a printer or a PDF file, without margins.
QPageLayout PageLayoutOf(const PreparedPage& page);

} // namespace tarvik::report
