#pragma once
// Joins PDF documents written apart into one, their pages in order. Internal to the report's
// PDF export, which writes a long report's pages in parts on several threads.

#include <QByteArray>
#include <QString>
#include <vector>

class QIODevice;

namespace tarvik::report::pages {

// Writes the pages of `parts` into `device` as one document, which keeps the first part's
// catalogue and document information. The parts' streams go over as they are, not decoded
// and compressed again. False with `error` set when a part cannot be read or the device
// not written.
bool JoinPdf(const std::vector<QByteArray>& parts, QIODevice& device, QString& error);

} // namespace tarvik::report::pages
