#include "platform/report/PageExports.h"

#include "platform/report/PageRenderer.h"
#include "platform/report/PdfJoin.h"
#include "platform/report/ReportTable.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QThread>
#include <cstdio>  // before libjpeg's header, which needs FILE
#include <gif_lib.h>
#include <jpeglib.h>
#include <malloc.h>
#include <tiffio.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <csetjmp>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace tarvik::report::pages {

namespace {

bool Step(const ExportOptions& options, int done, int total, Outcome& outcome)
{
    if (options.progress && !options.progress(done, total)) {
        outcome.cancelled = true;
        return false;
    }
    return true;
}

// Millimetres and points as the page formats write them ("12.50mm"), each value formatted by
// Qt once: a page repeats its objects' edges and sizes band after band.
class Numbers {
public:
    const QByteArray& Mm(double value) { return Text(value, 2, "mm"); }
    const QByteArray& Pt(double value) { return Text(value, 1, "pt"); }

private:
    const QByteArray& Text(double value, int decimals, const char* unit)
    {
        auto& cache = m_cache[decimals == 2 ? 0 : 1];
        QByteArray& text = cache[std::bit_cast<quint64>(value)];  // -0.0 apart from 0.0
        if (text.isEmpty())
            text = QByteArray::number(value, 'f', decimals) + unit;
        return text;
    }

    std::array<std::unordered_map<quint64, QByteArray>, 2> m_cache;
};

// The text with <, >, & and " escaped as QString::toHtmlEscaped() does, in UTF-8.
void AppendEscaped(QByteArray& out, const QString& text)
{
    const auto* const begin = reinterpret_cast<const char16_t*>(text.utf16());
    const char16_t* const end = begin + text.size();
    const char16_t* run = begin;  // the characters not yet appended
    bool ascii = true;            // whether the run is ASCII alone
    const auto flush = [&](const char16_t* at) {
        if (at == run)
            return;
        if (ascii) {
            const qsizetype from = out.size();
            out.resize(from + (at - run));
            char* to = out.data() + from;
            for (const char16_t* c = run; c < at; ++c)
                *to++ = static_cast<char>(*c);
        } else {
            out += QStringView(run, at - run).toUtf8();
        }
    };
    for (const char16_t* c = begin; c < end; ++c) {
        const char* entity = *c == u'<' ? "&lt;" : *c == u'>' ? "&gt;" : *c == u'&' ? "&amp;" : *c == u'"' ? "&quot;" : nullptr;
        if (entity) {
            flush(c);
            out += entity;
            run = c + 1;
            ascii = true;
        } else if (*c >= 0x80) {
            ascii = false;
        }
    }
    flush(end);
}

// An item alone drawn into an image of its own size (barcodes, slanted lines in HTML and RTF).
QImage ItemImage(const PreparedItem& item, double dpi)
{
    PreparedPage page;
    page.width = std::max(item.object.width, 0.5);
    page.height = std::max(item.object.height, 0.5);
    PreparedItem copy = item;
    copy.object.left = 0;
    copy.object.top = 0;
    page.items.push_back(std::move(copy));
    return PageImage(page, dpi);
}

// PNG data of pictures, each picture encoded once however many pages show it.
class PngCache {
public:
    const QByteArray& Png(const QImage& image)
    {
        auto it = m_cache.find(image.cacheKey());
        if (it == m_cache.end()) {
            QByteArray data;
            QBuffer buffer(&data);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            it = m_cache.insert(image.cacheKey(), data);
        }
        return *it;
    }

private:
    QHash<qint64, QByteArray> m_cache;
};

// The image an item shows in the page formats that cannot draw it themselves.
QImage ImageOf(const PreparedItem& item)
{
    const ObjectType type = item.object.type;
    return type == ObjectType::Picture || type == ObjectType::OLE ? item.picture : ItemImage(item, 192);
}

bool IsAxisLine(const ReportObject& o) { return o.width <= 0.01 || o.height <= 0.01; }

} // namespace

bool WriteFileBytes(const QString& file, const QByteArray& bytes, QString& error)
{
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size() || !out.flush()) {
        error = out.errorString();
        return false;
    }
    return true;
}

void DrawPageImage(QImage& image, const PreparedPage& page, double dpi)
{
    const QSize size(std::max(1, static_cast<int>(std::lround(page.width / 25.4 * dpi))),
                     std::max(1, static_cast<int>(std::lround(page.height / 25.4 * dpi))));
    if (image.size() != size || image.format() != QImage::Format_RGB32)
        image = QImage(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    RenderPage(painter, page, dpi);
    painter.end();
}

QImage PageImage(const PreparedPage& page, double dpi)
{
    QImage image;
    DrawPageImage(image, page, dpi);
    return image;
}

// ---- PDF ----------------------------------------------------------------------------------

namespace {

// The pages [from, to) through Qt's PDF writer into `device`; `pageDone` is told of every page
// drawn and says whether to go on. False with `error` set when writing failed, or false alone
// when `pageDone` said to stop.
bool WritePdfPages(const PreparedReport& prepared, size_t from, size_t to, QIODevice& device,
                   const std::function<bool()>& pageDone, QString& error)
{
    QPdfWriter writer(&device);
    writer.setResolution(300);
    writer.setCreator(QStringLiteral("Tarvik"));
    if (from < to)
        writer.setPageLayout(PageLayoutOf(prepared.pages[from]));
    QPainter painter;
    if (!painter.begin(&writer)) {
        error = device.errorString();
        return false;
    }
    for (size_t i = from; i < to; ++i) {
        if (i > from) {
            writer.setPageLayout(PageLayoutOf(prepared.pages[i]));
            writer.newPage();
        }
        RenderPage(painter, prepared.pages[i], writer.resolution());
        if (!pageDone()) {
            painter.end();
            return false;
        }
    }
    if (!painter.end()) {
        error = device.errorString();
        return false;
    }
    return true;
}

} // namespace

void KeepFreedMemoryForReuse()
{
    // The page writers take and free megabytes for every page (Qt's PDF writer some ten for
    // each). With glibc's thresholds still low, each thread's heap gives that back to the
    // system after the page and takes it again for the next, faulting it in page by page,
    // which costs writers on several threads more than they write. The thresholds are set to
    // what glibc's own adjustment comes to at most (32 MB for a block of its own, twice that
    // kept free at a heap's end), once for the program.
    static std::once_flag once;
    std::call_once(once, [] {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 64 << 20);
    });
}

bool DrawnOnTheMainThreadOnly(const PreparedReport& prepared)
{
    for (const PreparedPage& page : prepared.pages)
        for (const PreparedItem& item : page.items)
            if (item.object.type == ObjectType::Chart)
                return true;
    return false;
}

namespace {

// Into how many parts a report is written at once: one a processor, each of at least a few
// dozen pages, as every part carries its own fonts and the joining costs; one for pages
// that are drawn on the main thread only.
size_t PdfPartCount(const PreparedReport& prepared)
{
    constexpr size_t kLeastPagesOfAPart = 24;
    const size_t pages = prepared.pages.size();
    if (pages < 2 * kLeastPagesOfAPart || DrawnOnTheMainThreadOnly(prepared))
        return 1;
    const auto processors = static_cast<size_t>(std::clamp(QThread::idealThreadCount(), 1, 8));
    return std::clamp<size_t>(pages / kLeastPagesOfAPart, 1, processors);
}

} // namespace

bool WritePdf(const PreparedReport& prepared, QIODevice& device, const ExportOptions& options, Outcome& outcome)
{
    const size_t total = prepared.pages.size();
    const int pageCount = static_cast<int>(total);
    const size_t partCount = PdfPartCount(prepared);
    if (partCount == 1) {
        int done = 0;
        return WritePdfPages(prepared, 0, total, device,
                             [&] { return Step(options, ++done, pageCount, outcome); }, outcome.error);
    }
    KeepFreedMemoryForReuse();
    // A long report is written in parts of consecutive pages, each on a thread of its own into
    // memory, and the parts are joined into the file. Progress and Cancel stay on the
    // caller's thread, which follows the pages drawn.
    std::vector<QByteArray> parts(partCount);
    std::vector<QString> errors(partCount);
    std::mutex mutex;
    std::condition_variable changed;
    int drawn = 0;
    size_t finished = 0;
    bool stop = false;  // cancelled or failed: the parts stop at their next page
    std::vector<std::thread> threads;
    threads.reserve(partCount);
    for (size_t k = 0; k < partCount; ++k) {
        threads.emplace_back([&, k] {
            QBuffer buffer(&parts[k]);
            buffer.open(QIODevice::WriteOnly);
            QString error;
            const bool ok = WritePdfPages(prepared, k * total / partCount, (k + 1) * total / partCount, buffer,
                                          [&] {
                                              const std::lock_guard lock(mutex);
                                              ++drawn;
                                              changed.notify_one();
                                              return !stop;
                                          },
                                          error);
            const std::lock_guard lock(mutex);
            if (!ok && !error.isEmpty()) {
                errors[k] = error;
                stop = true;
            }
            ++finished;
            changed.notify_one();
        });
    }
    {
        std::unique_lock lock(mutex);
        int reported = 0;
        while (finished < partCount || (!stop && reported < drawn)) {
            changed.wait(lock, [&] { return finished == partCount || (!stop && reported < drawn); });
            if (stop || reported == drawn)
                continue;
            reported = drawn;
            lock.unlock();
            const bool go = Step(options, reported, pageCount, outcome);
            lock.lock();
            if (!go)
                stop = true;
        }
    }
    for (std::thread& thread : threads)
        thread.join();
    if (outcome.cancelled)
        return false;
    for (const QString& error : errors) {
        if (!error.isEmpty()) {
            outcome.error = error;
            return false;
        }
    }
    return JoinPdf(parts, device, outcome.error);
}

// ---- images -------------------------------------------------------------------------------

namespace {

// GIF holds at most 256 colours: the 216 colours of the 6x6x6 cube and 40 more greys, which
// keep the anti-aliased edges of text smooth. Greys map to the nearest grey, every other
// colour to the nearest cube colour.
class GifPalette {
public:
    GifPalette()
    {
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    m_colors[static_cast<size_t>(r * 36 + g * 6 + b)] = {static_cast<GifByteType>(r * 51),
                                                                         static_cast<GifByteType>(g * 51),
                                                                         static_cast<GifByteType>(b * 51)};
        for (int i = 0; i < 40; ++i) {
            const auto level = static_cast<GifByteType>((i + 1) * 255 / 41);
            m_colors[static_cast<size_t>(216 + i)] = {level, level, level};
        }
        for (int v = 0; v < 256; ++v) {
            int best = 0, bestDistance = 1 << 30;
            for (int i = 0; i < 256; ++i) {
                const GifColorType& c = m_colors[static_cast<size_t>(i)];
                if (c.Red != c.Green || c.Green != c.Blue)
                    continue;
                const int d = std::abs(c.Red - v);
                if (d < bestDistance) {
                    bestDistance = d;
                    best = i;
                }
            }
            m_grey[static_cast<size_t>(v)] = static_cast<GifByteType>(best);
        }
    }

    GifByteType Index(QRgb pixel) const
    {
        const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
        if (std::abs(r - g) < 12 && std::abs(g - b) < 12 && std::abs(r - b) < 12)
            return m_grey[static_cast<size_t>((r * 11 + g * 16 + b * 5) / 32)];
        return static_cast<GifByteType>(((r + 25) / 51) * 36 + ((g + 25) / 51) * 6 + (b + 25) / 51);
    }

    const GifColorType* Colors() const { return m_colors.data(); }

private:
    std::array<GifColorType, 256> m_colors{};
    std::array<GifByteType, 256> m_grey{};
};

const GifPalette& Palette()
{
    static const GifPalette palette;
    return palette;
}

// The page in the 256 colours above, one byte a pixel: BMP, TIFF and GIF files a quarter
// of the size, written in a fraction of the time. `indexed` is reused when it has the size.
void Indexed(const QImage& source, QImage& indexed)
{
    const GifPalette& palette = Palette();
    const QImage image = source.format() == QImage::Format_RGB32 ? source : source.convertToFormat(QImage::Format_RGB32);
    if (indexed.size() != image.size() || indexed.format() != QImage::Format_Indexed8) {
        indexed = QImage(image.size(), QImage::Format_Indexed8);
        QList<QRgb> colors;
        for (int i = 0; i < 256; ++i) {
            const GifColorType& c = palette.Colors()[i];
            colors << qRgb(c.Red, c.Green, c.Blue);
        }
        indexed.setColorTable(colors);
    }
    indexed.setDotsPerMeterX(image.dotsPerMeterX());
    indexed.setDotsPerMeterY(image.dotsPerMeterY());
    // A page is mostly runs of one colour (the paper): a pixel like the one before takes its
    // index, four at a time where four are alike.
    const QRgb paper = qRgb(255, 255, 255);
    const uchar paperIndex = palette.Index(paper);
    QRgb last = paper;
    uchar lastIndex = paperIndex;
    const int width = image.width(), height = image.height();
    const std::vector<QRgb> blank(static_cast<size_t>(width), paper);
    for (int y = 0; y < height; ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uchar* line = indexed.scanLine(y);
        if (std::memcmp(pixels, blank.data(), static_cast<size_t>(width) * sizeof(QRgb)) == 0) {
            std::memset(line, paperIndex, static_cast<size_t>(width));  // a line of paper alone
            continue;
        }
        int x = 0;
        while (x < width) {
            if (x + 4 <= width && pixels[x] == last && pixels[x + 1] == last && pixels[x + 2] == last &&
                pixels[x + 3] == last) {
                std::memset(line + x, lastIndex, 4);
                x += 4;
                continue;
            }
            if (pixels[x] != last) {
                last = pixels[x];
                lastIndex = palette.Index(last);
            }
            line[x++] = lastIndex;
        }
    }
}

// BMP of an image of 256 colours as Qt's own writer makes it (file and information header,
// the colour table, the rows from the bottom up, each padded to four bytes), built in one
// buffer and written at once.
bool WriteBmp(const QImage& image, const QString& file, QByteArray& buffer, QString& error)
{
    const int width = image.width(), height = image.height();
    const int rowBytes = (width + 3) / 4 * 4;
    const int colors = static_cast<int>(image.colorCount());
    const quint32 offset = 14 + 40 + static_cast<quint32>(colors) * 4;
    const quint32 imageBytes = static_cast<quint32>(rowBytes) * static_cast<quint32>(height);
    buffer.resize(static_cast<qsizetype>(offset + imageBytes));
    auto* out = reinterpret_cast<uchar*>(buffer.data());
    const auto put16 = [&out](quint32 v) {
        out[0] = static_cast<uchar>(v);
        out[1] = static_cast<uchar>(v >> 8);
        out += 2;
    };
    const auto put32 = [&put16](quint32 v) {
        put16(v & 0xffff);
        put16(v >> 16);
    };
    *out++ = 'B';
    *out++ = 'M';
    put32(offset + imageBytes);
    put32(0);  // reserved
    put32(offset);
    put32(40);
    put32(static_cast<quint32>(width));
    put32(static_cast<quint32>(height));
    put16(1);   // planes
    put16(8);   // bits a pixel
    put32(0);   // no compression
    put32(imageBytes);
    put32(static_cast<quint32>(image.dotsPerMeterX() ? image.dotsPerMeterX() : 2834));
    put32(static_cast<quint32>(image.dotsPerMeterY() ? image.dotsPerMeterY() : 2834));
    put32(static_cast<quint32>(colors));
    put32(static_cast<quint32>(colors));
    for (const QRgb c : image.colorTable()) {
        *out++ = static_cast<uchar>(qBlue(c));
        *out++ = static_cast<uchar>(qGreen(c));
        *out++ = static_cast<uchar>(qRed(c));
        *out++ = 0;
    }
    for (int y = height - 1; y >= 0; --y) {
        std::memcpy(out, image.constScanLine(y), static_cast<size_t>(width));
        std::memset(out + width, 0, static_cast<size_t>(rowBytes - width));
        out += rowBytes;
    }
    return WriteFileBytes(file, buffer, error);
}

// libjpeg's errors end the compression through a jump back to where it began.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

[[noreturn]] void JpegFailed(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->back, 1);
}

// libjpeg's output into a byte array, which grows as it fills.
struct JpegBytes {
    jpeg_destination_mgr manager;
    QByteArray* bytes;
};

void JpegStart(j_compress_ptr info)
{
    auto* out = reinterpret_cast<JpegBytes*>(info->dest);
    out->bytes->resize(std::max<qsizetype>(out->bytes->size(), 1 << 16));
    out->manager.next_output_byte = reinterpret_cast<JOCTET*>(out->bytes->data());
    out->manager.free_in_buffer = static_cast<size_t>(out->bytes->size());
}

boolean JpegGrow(j_compress_ptr info)
{
    auto* out = reinterpret_cast<JpegBytes*>(info->dest);
    const qsizetype full = out->bytes->size();
    out->bytes->resize(full * 2);
    out->manager.next_output_byte = reinterpret_cast<JOCTET*>(out->bytes->data() + full);
    out->manager.free_in_buffer = static_cast<size_t>(full);
    return TRUE;
}

void JpegEnd(j_compress_ptr info)
{
    auto* out = reinterpret_cast<JpegBytes*>(info->dest);
    out->bytes->resize(out->bytes->size() - static_cast<qsizetype>(out->manager.free_in_buffer));
}

// The page as Qt's JPEG writer makes it at quality 90 (baseline, no optimised tables, the
// density in dots an inch), but fed libjpeg the image's own 32-bit pixels instead of
// repacking every row into three bytes a pixel first. False with `error` set on failure.
bool JpegOf(const QImage& image, QByteArray& bytes, QString& error)
{
    jpeg_compress_struct info{};
    JpegErrors errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JpegFailed;
    JpegBytes out{};
    out.bytes = &bytes;
    if (setjmp(errors.back)) {
        char message[JMSG_LENGTH_MAX];
        (*info.err->format_message)(reinterpret_cast<j_common_ptr>(&info), message);
        error = QString::fromLocal8Bit(message);
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    out.manager.init_destination = JpegStart;
    out.manager.empty_output_buffer = JpegGrow;
    out.manager.term_destination = JpegEnd;
    info.dest = &out.manager;
    info.image_width = static_cast<JDIMENSION>(image.width());
    info.image_height = static_cast<JDIMENSION>(image.height());
    info.input_components = 4;
    info.in_color_space = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    jpeg_set_defaults(&info);
    info.density_unit = 1;
    info.X_density = static_cast<UINT16>(std::lround(image.dotsPerMeterX() * 0.0254));
    info.Y_density = static_cast<UINT16>(std::lround(image.dotsPerMeterY() * 0.0254));
    jpeg_set_quality(&info, 90, TRUE);
    info.optimize_coding = FALSE;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        auto* row = const_cast<JSAMPLE*>(image.constScanLine(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

// Where the run of `paper` from `x` on ends in a line: the first other pixel, or `width`.
int PaperEnd(const uchar* line, int x, int width, uchar paper)
{
    const quint64 paperWord = 0x0101010101010101ull * paper;
    for (; x + 8 <= width; x += 8) {
        quint64 word;
        std::memcpy(&word, line + x, 8);
        if (const quint64 other = word ^ paperWord)
            return x + std::countr_zero(other) / 8;
    }
    while (x < width && line[x] == paper)
        ++x;
    return x;
}

// The LZW strings of an image of 256 colours, matched the same way for GIF and TIFF, which
// write the codes apart. A page is mostly long runs of paper. The strings of paper alone
// that the table knows are those of every length up to the longest (each is added as its
// shorter string is written), so a run of paper is taken whole: it costs a code for every
// string it fills, not a step for every pixel. Every other string is found in a small hash
// table that stays in the processor's cache while several pages are written at once; its
// entries are valid for one generation of the table.
//
// `coder` writes the codes: Begin() before the first, EndString(prefix) when the prefix's
// string with the next pixel is not in the table (it writes the prefix and answers the code
// of the new string, or 0 when it cleared the table instead), End(prefix) after the last.
template <class Coder>
void LzwCodes(const QImage& image, uchar paper, ImageBuffers& buffers, Coder& coder)
{
    constexpr int kHashBits = 13;  // twice the codes a table holds
    constexpr quint32 kHashMask = (1u << kHashBits) - 1;
    using LzwString = ImageBuffers::LzwString;
    std::vector<LzwString>& strings = buffers.lzwStrings;
    std::vector<quint32>& paperRuns = buffers.lzwPaperRuns;  // by length up to paperKnown: its code
    quint16& generation = buffers.lzwGeneration;
    if (strings.size() != (1u << kHashBits)) {
        strings.assign(1u << kHashBits, LzwString{});
        paperRuns.assign(4097, 0);
        generation = 0;
    }
    quint32 paperKnown = 1;  // the longest string of paper alone in the table
    paperRuns[1] = paper;
    const auto forget = [&] {
        if (++generation == 0) {  // the stamp went round: start the table afresh
            std::fill(strings.begin(), strings.end(), LzwString{});
            generation = 1;
        }
        paperKnown = 1;
    };
    forget();
    coder.Begin();
    const int width = image.width(), height = image.height();
    quint32 prefix = image.constScanLine(0)[0];
    quint32 paperLength = prefix == paper ? 1 : 0;  // the prefix is this many paper pixels (0: it is not paper alone)
    for (int y = 0; y < height; ++y) {
        const uchar* line = image.constScanLine(y);
        int x = y == 0 ? 1 : 0;
        while (x < width) {
            const quint32 pixel = line[x];
            if (paperLength > 0 && pixel == paper) {
                const int end = PaperEnd(line, x, width, paper);
                auto more = static_cast<quint32>(end - x);
                x = end;
                while (paperLength + more > paperKnown) {
                    more -= paperKnown - paperLength;  // the longest string known, then one pixel more
                    if (const quint32 code = coder.EndString(paperRuns[paperKnown]))
                        paperRuns[++paperKnown] = code;
                    else
                        forget();
                    paperLength = 1;
                    --more;
                }
                paperLength += more;
                prefix = paperRuns[paperLength];
                continue;
            }
            ++x;
            const quint32 key = (prefix << 8) | pixel;
            quint32 slot = (key * 0x9E3779B1u) >> (32 - kHashBits);
            LzwString* entry = &strings[slot];
            while (entry->generation == generation && entry->key != key) {
                slot = (slot + 1) & kHashMask;
                entry = &strings[slot];
            }
            if (entry->generation == generation) {
                prefix = entry->code;
                paperLength = 0;
                continue;
            }
            if (const quint32 code = coder.EndString(prefix))
                *entry = LzwString{key, static_cast<quint16>(code), generation};
            else
                forget();
            prefix = pixel;
            paperLength = pixel == paper ? 1 : 0;
        }
    }
    coder.End(prefix);
}

constexpr quint32 kLzwClear = 256, kLzwEnd = 257, kLzwFirst = 258;

// GIF's codes as giflib's own compressor writes them: least significant bit first, widened
// when the table passes a power of two, a clear code when it is full, in data sub-blocks.
class GifCoder {
public:
    explicit GifCoder(QByteArray& blocks) : m_blocks(blocks) { m_blocks.clear(); }

    void Begin() { Write(kLzwClear); }

    quint32 EndString(quint32 prefix)
    {
        Write(prefix);
        if (m_running >= kMaxCode) {
            Write(kLzwClear);
            m_running = kLzwFirst;
            m_bits = 9;
            m_limit = 512;
            return 0;
        }
        return m_running++;
    }

    void End(quint32 prefix)
    {
        Write(prefix);
        Write(kLzwEnd);
        while (m_bitCount > 0)
            Put();
        if (m_used > 0) {
            m_block[0] = static_cast<char>(m_used);
            m_blocks.append(m_block, m_used + 1);
        }
    }

private:
    static constexpr quint32 kMaxCode = 4095;

    void Write(quint32 code)
    {
        m_bitBuffer |= static_cast<quint64>(code) << m_bitCount;
        m_bitCount += static_cast<int>(m_bits);
        while (m_bitCount >= 8)
            Put();
        if (m_running >= m_limit && code <= kMaxCode)
            m_limit = 1u << ++m_bits;
    }

    void Put()
    {
        m_block[1 + m_used++] = static_cast<char>(m_bitBuffer & 0xff);
        m_bitBuffer >>= 8;
        m_bitCount -= 8;
        if (m_used == 255) {
            m_block[0] = static_cast<char>(m_used);
            m_blocks.append(m_block, m_used + 1);
            m_used = 0;
        }
    }

    QByteArray& m_blocks;
    char m_block[256];
    int m_used = 0;
    quint64 m_bitBuffer = 0;
    int m_bitCount = 0;
    quint32 m_running = kLzwFirst, m_bits = 9, m_limit = 512;
};

// TIFF's LZW codes as its readers take them: most significant bit first, widened one code
// before the table passes a power of two, a clear code when the table reaches 4094, as
// libtiff's compressor writes them (which also clears early when its ratio falls; this one
// clears only when the table is full, and comes out a little smaller on a page).
class TiffCoder {
public:
    explicit TiffCoder(QByteArray& bytes) : m_bytes(bytes) { m_bytes.clear(); }

    void Begin() { Write(kLzwClear); }

    quint32 EndString(quint32 prefix)
    {
        Write(prefix);
        if (!Added()) {
            Write(kLzwClear);
            m_next = kLzwFirst;
            m_bits = 9;
            m_maxCode = 511;
            return 0;
        }
        return m_next - 1;
    }

    void End(quint32 prefix)
    {
        Write(prefix);
        if (!Added()) {
            Write(kLzwClear);
            m_bits = 9;
        }
        Write(kLzwEnd);
        if (m_bitCount > 0)
            m_bytes.append(static_cast<char>((m_bitBuffer << (8 - m_bitCount)) & 0xff));
    }

private:
    // Takes the next code for a new string; false when that fills the table.
    bool Added()
    {
        if (++m_next == 4094)
            return false;
        if (m_next > m_maxCode)
            m_maxCode = (1u << ++m_bits) - 1;
        return true;
    }

    void Write(quint32 code)
    {
        m_bitBuffer = (m_bitBuffer << m_bits) | code;
        m_bitCount += static_cast<int>(m_bits);
        while (m_bitCount >= 8) {
            m_bitCount -= 8;
            m_bytes.append(static_cast<char>((m_bitBuffer >> m_bitCount) & 0xff));
        }
    }

    QByteArray& m_bytes;
    quint64 m_bitBuffer = 0;
    int m_bitCount = 0;
    quint32 m_next = kLzwFirst, m_bits = 9, m_maxCode = 511;
};

uchar PaperIndex() { return Palette().Index(qRgb(255, 255, 255)); }

// The file through giflib: screen, colour table and image descriptions, the codes in their
// sub-blocks, the terminator.
bool WriteGif(const QImage& image, const QString& file, ImageBuffers& buffers, QString& error)
{
    GifCoder coder(buffers.file);
    LzwCodes(image, PaperIndex(), buffers, coder);
    const GifPalette& palette = Palette();
    int status = 0;
    GifFileType* gif = EGifOpenFileName(QFile::encodeName(file).constData(), false, &status);
    if (!gif) {
        error = QString::fromUtf8(GifErrorString(status));
        return false;
    }
    ColorMapObject* map = GifMakeMapObject(256, palette.Colors());
    bool ok = map && EGifPutScreenDesc(gif, image.width(), image.height(), 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, image.width(), image.height(), false, nullptr) == GIF_OK;
    const auto* blocks = reinterpret_cast<const GifByteType*>(buffers.file.constData());
    const qsizetype size = buffers.file.size();
    for (qsizetype at = 0; ok && at < size; at += blocks[at] + 1)
        ok = EGifPutCodeNext(gif, blocks + at) == GIF_OK;
    ok = ok && EGifPutCodeNext(gif, nullptr) == GIF_OK;  // the end of the image's data
    if (!ok)
        error = QString::fromUtf8(GifErrorString(gif->Error));
    GifFreeMapObject(map);
    if (EGifCloseFile(gif, &status) != GIF_OK && ok) {
        error = QString::fromUtf8(GifErrorString(status));
        ok = false;
    }
    return ok;
}

// The page as a TIFF of 256 colours through libtiff, with the tags of a palette image (size,
// colours, resolution, LZW) and its pixels as one strip of the codes made above.
bool WriteTiff(const QImage& image, const QString& file, ImageBuffers& buffers, QString& error)
{
    TiffCoder coder(buffers.file);
    LzwCodes(image, PaperIndex(), buffers, coder);
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error = out.errorString();
        return false;
    }
    // libtiff writes through the file's descriptor, which stays the file's to close.
    TIFF* tiff = TIFFFdOpen(out.handle(), QFile::encodeName(file).constData(), "w");
    if (!tiff) {
        error = qt_error_string(errno);
        return false;
    }
    const auto width = static_cast<quint32>(image.width()), height = static_cast<quint32>(image.height());
    std::array<quint16, 256> red{}, green{}, blue{};
    const QList<QRgb> colors = image.colorTable();
    for (qsizetype i = 0; i < colors.size() && i < 256; ++i) {
        red[static_cast<size_t>(i)] = static_cast<quint16>(qRed(colors[i]) * 257);
        green[static_cast<size_t>(i)] = static_cast<quint16>(qGreen(colors[i]) * 257);
        blue[static_cast<size_t>(i)] = static_cast<quint16>(qBlue(colors[i]) * 257);
    }
    const auto dpi = [](int dotsPerMeter) { return static_cast<float>(dotsPerMeter ? dotsPerMeter * 0.0254 : 96.0); };
    const bool ok = TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width) && TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height) &&
                    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE) &&
                    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW) &&
                    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8) && TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1) &&
                    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
                    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH) &&
                    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, dpi(image.dotsPerMeterX())) &&
                    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, dpi(image.dotsPerMeterY())) &&
                    TIFFSetField(tiff, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data()) &&
                    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, height) &&
                    TIFFWriteRawStrip(tiff, 0, buffers.file.data(), buffers.file.size()) == buffers.file.size() &&
                    TIFFFlush(tiff);
    if (!ok)
        error = qt_error_string(errno);
    TIFFCleanup(tiff);
    if (ok && !out.flush()) {
        error = out.errorString();
        return false;
    }
    return ok;
}

} // namespace

bool WritePageImage(const QImage& drawn, ExportFormat format, const QString& file, QString& error,
                    ImageBuffers& buffers)
{
    // JPEG keeps every colour; the others take the page in 256 colours.
    if (format != ExportFormat::Jpeg)
        Indexed(drawn, buffers.indexed);
    const QImage& image = format == ExportFormat::Jpeg ? drawn : buffers.indexed;
    if (format == ExportFormat::Gif)
        return WriteGif(image, file, buffers, error);
    if (format == ExportFormat::Bmp)
        return WriteBmp(image, file, buffers.file, error);
    if (format == ExportFormat::Jpeg) {
        const QImage rgb = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
        return JpegOf(rgb, buffers.file, error) && WriteFileBytes(file, buffers.file, error);
    }
    return WriteTiff(image, file, buffers, error);
}

// ---- HTML ---------------------------------------------------------------------------------

QByteArray Html(const PreparedReport& prepared, const ExportOptions& options, Outcome& outcome)
{
    QByteArray out;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html>\n"
           "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n<meta charset=\"UTF-8\"/>\n"
           "<title>Report</title>\n<style>\n"
           "body { background: #808080; margin: 0; padding: 8px; }\n"
           ".page { position: relative; overflow: hidden; background: #ffffff; margin: 0 auto 8px auto; }\n"
           ".t { position: absolute; overflow: hidden; display: flex; color: #000000; }\n"
           ".t span { white-space: pre; }\n.w span { white-space: pre-wrap; }\n"
           ".i { position: absolute; object-fit: contain; }\n.l { position: absolute; border: 0 solid #000000; }\n"
           "</style>\n</head>\n<body>\n";
    PngCache pngs;
    Numbers numbers;
    const int total = static_cast<int>(prepared.pages.size());
    for (int p = 0; p < total; ++p) {
        const PreparedPage& page = prepared.pages[static_cast<size_t>(p)];
        out += "<div class=\"page\" id=\"page";
        out += QByteArray::number(p + 1);
        out += "\" style=\"width:";
        out += numbers.Mm(page.width);
        out += ";height:";
        out += numbers.Mm(page.height);
        out += "\">\n";
        for (const PreparedItem& item : page.items) {
            const ReportObject& o = item.object;
            const auto appendBox = [&] {
                out += "left:";
                out += numbers.Mm(o.left);
                out += ";top:";
                out += numbers.Mm(o.top);
                out += ";width:";
                out += numbers.Mm(o.width);
                out += ";height:";
                out += numbers.Mm(o.height);
            };
            const auto appendBorder = [&] {
                if (!o.frame)
                    return;
                out += ";box-sizing:border-box;border:";
                out += numbers.Mm(std::max(o.lineWidth, 0.1));
                out += " solid #000000";
            };
            switch (o.type) {
            case ObjectType::Text: {
                out += o.wordWrap ? "<div class=\"t w\" style=\"" : "<div class=\"t\" style=\"";
                appendBox();
                appendBorder();
                out += ";font-family:'";
                AppendEscaped(out, o.fontName);
                out += "';font-size:";
                out += numbers.Pt(o.fontSize);
                if (o.bold)
                    out += ";font-weight:bold";
                if (o.italic)
                    out += ";font-style:italic";
                out += o.hAlign == HAlign::Left     ? ";justify-content:flex-start;text-align:left"
                       : o.hAlign == HAlign::Center ? ";justify-content:center;text-align:center"
                                                    : ";justify-content:flex-end;text-align:right";
                out += o.vAlign == VAlign::Top ? ";align-items:flex-start" : o.vAlign == VAlign::Center ? ";align-items:center" : ";align-items:flex-end";
                out += "\"><span>";
                AppendEscaped(out, o.text);
                out += "</span></div>\n";
                break;
            }
            case ObjectType::Line:
                if (IsAxisLine(o)) {
                    out += "<div class=\"l\" style=\"";
                    appendBox();
                    out += o.height <= 0.01 ? ";border-top-width:" : ";border-left-width:";
                    out += numbers.Mm(std::max(o.lineWidth, 0.1));
                    out += "\"></div>\n";
                    break;
                }
                [[fallthrough]];
            case ObjectType::Picture:
            case ObjectType::Barcode:
            case ObjectType::RichText:
            case ObjectType::CheckBox:
            case ObjectType::Gradient:
            case ObjectType::OLE:
            case ObjectType::Chart: {
                const QImage image = ImageOf(item);
                if (image.isNull())
                    break;
                out += "<img class=\"i\" alt=\"\" style=\"";
                appendBox();
                appendBorder();
                out += "\" src=\"data:image/png;base64,";
                out += pngs.Png(image).toBase64();
                out += "\"/>\n";
                break;
            }
            case ObjectType::Frame:
                out += "<div class=\"l\" style=\"";
                appendBox();
                out += ";box-sizing:border-box;border-width:";
                out += numbers.Mm(std::max(o.lineWidth, 0.1));
                out += "\"></div>\n";
                break;
            case ObjectType::CrossTab:  // prepared as its cells
                break;
            }
        }
        out += "</div>\n";
        if (!Step(options, p + 1, total, outcome))
            return {};
    }
    out += "</body>\n</html>\n";
    return out;
}

// ---- RTF ----------------------------------------------------------------------------------

namespace {

int Twips(double mm) { return static_cast<int>(std::lround(mm / 25.4 * 1440)); }

void AppendRtfText(QByteArray& out, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == u'\n') {
            out += "\\line ";
        } else if (c == u'\r') {
            continue;
        } else if (c == u'\t') {
            out += "\\tab ";
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // Unicode as a signed 16-bit number, with "?" for readers that cannot show it.
            out += "\\u" + QByteArray::number(static_cast<qint16>(c)) + "?";
        }
    }
}

} // namespace

QByteArray Rtf(const PreparedReport& prepared, const ExportOptions& options, Outcome& outcome)
{
    // One font table for the whole document.
    QStringList fonts;
    for (const PreparedPage& page : prepared.pages)
        for (const PreparedItem& item : page.items)
            if (item.object.type == ObjectType::Text && !fonts.contains(item.object.fontName))
                fonts << item.object.fontName;
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
    for (int i = 0; i < fonts.size(); ++i) {
        out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset134 ";
        AppendRtfText(out, fonts[i]);
        out += ";}";
    }
    out += "}\n";
    if (!prepared.pages.empty()) {
        const PreparedPage& first = prepared.pages.front();
        out += "\\paperw" + QByteArray::number(Twips(first.width)) + "\\paperh" + QByteArray::number(Twips(first.height)) +
               (first.width > first.height ? "\\landscape" : "") + "\\margl0\\margr0\\margt0\\margb0\n";
    }
    PngCache pngs;
    const int total = static_cast<int>(prepared.pages.size());
    for (int p = 0; p < total; ++p) {
        const PreparedPage& page = prepared.pages[static_cast<size_t>(p)];
        if (p > 0)
            out += "\\pard\\plain\\page\n";
        for (const PreparedItem& item : page.items) {
            const ReportObject& o = item.object;
            if (o.type == ObjectType::Frame)
                continue;
            const QByteArray frame = "\\pard\\plain\\pvpg\\phpg\\posx" + QByteArray::number(Twips(o.left)) + "\\posy" +
                                     QByteArray::number(Twips(o.top)) + "\\absw" +
                                     QByteArray::number(std::max(1, Twips(o.width))) + "\\absh-" +
                                     QByteArray::number(std::max(1, Twips(o.height)));
            if (o.type == ObjectType::Text) {
                out += "{" + frame;
                if (o.frame)
                    out += "\\box\\brdrs\\brdrw" + QByteArray::number(std::max(1, Twips(o.lineWidth)));
                out += o.hAlign == HAlign::Left ? "\\ql" : o.hAlign == HAlign::Center ? "\\qc" : "\\qr";
                out += "\\f" + QByteArray::number(fonts.indexOf(o.fontName)) + "\\fs" +
                       QByteArray::number(static_cast<int>(std::lround(o.fontSize * 2)));
                if (o.bold)
                    out += "\\b";
                if (o.italic)
                    out += "\\i";
                out += ' ';
                AppendRtfText(out, o.text);
                out += "\\par}\n";
                continue;
            }
            const QImage image = ImageOf(item);
            if (image.isNull())
                continue;
            out += "{" + frame + "{\\pict\\pngblip\\picw" + QByteArray::number(image.width()) + "\\pich" +
                   QByteArray::number(image.height()) + "\\picwgoal" + QByteArray::number(std::max(1, Twips(o.width))) +
                   "\\pichgoal" + QByteArray::number(std::max(1, Twips(o.height))) + "\n" + pngs.Png(image).toHex() +
                   "}\\par}\n";
        }
        if (!Step(options, p + 1, total, outcome))
            return {};
    }
    out += "}\n";
    return out;
}

// ---- simple text --------------------------------------------------------------------------

namespace {

constexpr double kCharWidthMm = 2.54;   // ten characters per inch
constexpr double kLineHeightMm = 25.4 / 6;  // six lines per inch

bool IsWide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

int DisplayWidth(const QString& text)
{
    int width = 0;
    for (const char32_t c : text.toUcs4())
        width += IsWide(c) ? 2 : 1;
    return width;
}

} // namespace

QByteArray SimpleText(const PreparedReport& prepared, const ExportOptions& options, Outcome& outcome)
{
    QByteArray out;
    const int total = static_cast<int>(prepared.pages.size());
    for (int p = 0; p < total; ++p) {
        const PreparedPage& page = prepared.pages[static_cast<size_t>(p)];
        // Cells of the grid; a wide character takes two, the second holding 0.
        std::vector<std::vector<char32_t>> grid;
        for (const PreparedItem& item : page.items) {
            const ReportObject& o = item.object;
            if (o.type != ObjectType::Text || o.text.isEmpty())
                continue;
            const QStringList lines = QString(o.text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
            const int firstRow = static_cast<int>(std::lround(o.top / kLineHeightMm));
            const int left = static_cast<int>(std::lround(o.left / kCharWidthMm));
            const int right = static_cast<int>(std::lround((o.left + o.width) / kCharWidthMm));
            for (int l = 0; l < lines.size(); ++l) {
                const QString& line = lines[l];
                const int width = DisplayWidth(line);
                int column = o.hAlign == HAlign::Left     ? left
                             : o.hAlign == HAlign::Right  ? right - width
                                                          : left + (right - left - width) / 2;
                column = std::max(column, 0);
                const size_t row = static_cast<size_t>(firstRow + l);
                if (grid.size() <= row)
                    grid.resize(row + 1);
                std::vector<char32_t>& cells = grid[row];
                for (const char32_t c : line.toUcs4()) {
                    const int span = IsWide(c) ? 2 : 1;
                    if (cells.size() < static_cast<size_t>(column + span))
                        cells.resize(static_cast<size_t>(column + span), U' ');
                    cells[static_cast<size_t>(column)] = c;
                    if (span == 2)
                        cells[static_cast<size_t>(column + 1)] = 0;
                    column += span;
                }
            }
        }
        if (p > 0)
            out += '\f';
        for (std::vector<char32_t>& cells : grid) {
            while (!cells.empty() && cells.back() == U' ')
                cells.pop_back();
            std::u32string line;
            for (const char32_t c : cells)
                if (c != 0)
                    line += c;
            out += QString::fromUcs4(line.data(), static_cast<qsizetype>(line.size())).toUtf8();
            out += "\r\n";
        }
        if (!Step(options, p + 1, total, outcome))
            return {};
    }
    return out;
}

// ---- ODT ----------------------------------------------------------------------------------

// Each printed band is one paragraph whose objects stand at tab stops on their own left edge
// (right-aligned texts at their right edge, centred ones at their middle), so the page keeps
// its columns; a page break stands before every page but the first.
bool WriteOdt(const PreparedReport& prepared, const QString& file, const ExportOptions& options, Outcome& outcome)
{
    constexpr double kPoints = 72 / 25.4;
    QTextDocument document;
    document.setUndoRedoEnabled(false);
    document.setDocumentMargin(0);
    if (!prepared.pages.empty())
        document.setPageSize(QSizeF(prepared.pages.front().width * kPoints, prepared.pages.front().height * kPoints));
    QTextCursor cursor(&document);
    QHash<qint64, QString> imageNames;
    bool firstBlock = true;
    const ReportObject* formatOf = nullptr;
    QTextCharFormat charFormat;
    const int total = static_cast<int>(prepared.pages.size());
    for (int p = 0; p < total; ++p) {
        const auto bands = BandsOfPage(prepared.pages[static_cast<size_t>(p)], false);
        for (size_t b = 0; b < bands.size(); ++b) {
            QTextBlockFormat blockFormat;
            if (p > 0 && b == 0)
                blockFormat.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            QList<QTextOption::Tab> tabs;
            for (const PreparedItem* item : bands[b]) {
                const ReportObject& o = item->object;
                if (o.type == ObjectType::Text && o.hAlign == HAlign::Right)
                    tabs << QTextOption::Tab((o.left + o.width) * kPoints, QTextOption::RightTab);
                else if (o.type == ObjectType::Text && o.hAlign == HAlign::Center)
                    tabs << QTextOption::Tab((o.left + o.width / 2) * kPoints, QTextOption::CenterTab);
                else
                    tabs << QTextOption::Tab(o.left * kPoints, QTextOption::LeftTab);
            }
            blockFormat.setTabPositions(tabs);
            if (firstBlock)
                cursor.setBlockFormat(blockFormat);
            else
                cursor.insertBlock(blockFormat);
            firstBlock = false;
            // A text after a text of the same format goes in with the tab before it at once:
            // the tab would take the format of the character before it, which is that format.
            QString run;  // texts of charFormat not yet inserted, with their tabs between
            const auto insertRun = [&] {
                if (!run.isEmpty())
                    cursor.insertText(run, charFormat);
                run.clear();
            };
            for (const PreparedItem* item : bands[b]) {
                const ReportObject& o = item->object;
                const bool sameFormat = formatOf && formatOf->fontName == o.fontName &&
                                        formatOf->fontSize == o.fontSize && formatOf->bold == o.bold &&
                                        formatOf->italic == o.italic;
                if (o.type == ObjectType::Text && sameFormat && !run.isEmpty() && !o.text.isEmpty()) {
                    run += QLatin1Char('\t');
                    run += QString(o.text).replace(QLatin1Char('\n'), QChar::LineSeparator);
                    continue;
                }
                insertRun();
                cursor.insertText(QStringLiteral("\t"));
                if (o.type == ObjectType::Text) {
                    if (!sameFormat) {
                        charFormat = QTextCharFormat();
                        charFormat.setFontFamilies({o.fontName});
                        charFormat.setFontPointSize(o.fontSize);
                        charFormat.setFontWeight(o.bold ? QFont::Bold : QFont::Normal);
                        charFormat.setFontItalic(o.italic);
                        formatOf = &o;
                    }
                    run = QString(o.text).replace(QLatin1Char('\n'), QChar::LineSeparator);
                } else if (o.type == ObjectType::Picture || o.type == ObjectType::Barcode) {
                    const QImage image = ImageOf(*item);
                    if (image.isNull())
                        continue;
                    QString& name = imageNames[image.cacheKey()];
                    if (name.isEmpty()) {
                        name = QStringLiteral("image%1.png").arg(imageNames.size());
                        document.addResource(QTextDocument::ImageResource, QUrl(name), image);
                    }
                    QTextImageFormat format;
                    format.setName(name);
                    format.setWidth(o.width * kPoints);
                    format.setHeight(o.height * kPoints);
                    cursor.insertImage(format);
                }
            }
            insertRun();
        }
        if (!Step(options, p + 1, total, outcome))
            return false;
    }
    QTextDocumentWriter writer(file, "ODF");
    if (!writer.write(&document)) {
        outcome.error = writer.device() ? writer.device()->errorString() : QString();
        if (outcome.error.isEmpty())
            outcome.error = QStringLiteral("ODF");
        return false;
    }
    return true;
}

} // namespace tarvik::report::pages
