#pragma once
// The writers of the page formats (images, HTML, RTF, ODT, simple text) and of PDF; each
// draws or reads the prepared pages into files that are already open under temporary
// names. Internal to the report's export.

#include "platform/report/ReportExport.h"

#include <QByteArray>
#include <QImage>
#include <vector>

class QIODevice;

namespace tarvik::report::pages {

// Each returns false with `error` set when writing failed, or false with `cancelled` set
// when the progress callback said so.
struct Outcome {
    bool cancelled = false;
    QString error;
};

// Whether the pages must be drawn on the program's main thread: charts are laid out by Qt's
// graphics scene, whose widgets take their style from the application.
bool DrawnOnTheMainThreadOnly(const PreparedReport& prepared);

// Sets the allocator to keep what the page writers free for their next page (once for the
// program); called before pages are written on several threads.
void KeepFreedMemoryForReuse();

bool WritePdf(const PreparedReport& prepared, QIODevice& device, const ExportOptions& options, Outcome& outcome);
// What writing a page image needs besides the page, kept for the next page (one per thread).
struct ImageBuffers {
    QImage indexed;   // the page in 256 colours
    QByteArray file;  // a file (or its compressed pixels) built in memory
    // The LZW compressor's strings (GIF and TIFF): a hash of (prefix code, pixel) to code,
    // whose entries count for one generation of the table, and the codes of runs of paper
    // by their length.
    struct LzwString {
        quint32 key = 0;
        quint16 code = 0;
        quint16 generation = 0;
    };
    std::vector<LzwString> lzwStrings;
    std::vector<quint32> lzwPaperRuns;
    quint16 lzwGeneration = 0;
};
// A drawn page as an image file in `format` (BMP, JPEG, TIFF, GIF); safe on any thread.
bool WritePageImage(const QImage& drawn, ExportFormat format, const QString& file, QString& error,
                    ImageBuffers& buffers);
QByteArray Html(const PreparedReport& prepared, const ExportOptions& options, Outcome& outcome);
QByteArray Rtf(const PreparedReport& prepared, const ExportOptions& options, Outcome& outcome);
QByteArray SimpleText(const PreparedReport& prepared, const ExportOptions& options, Outcome& outcome);
bool WriteOdt(const PreparedReport& prepared, const QString& file, const ExportOptions& options, Outcome& outcome);

// Writes `bytes` as the whole of `file`; false with `error` set when that failed.
bool WriteFileBytes(const QString& file, const QByteArray& bytes, QString& error);

// A page drawn into an image at `dpi`, white behind.
QImage PageImage(const PreparedPage& page, double dpi);
// The same into `image`, which is reused when it has the page's size already.
void DrawPageImage(QImage& image, const PreparedPage& page, double dpi);

} // namespace tarvik::report::pages
