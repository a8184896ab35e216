/*
 * Merges PDF documents held in memory by adding the pages of the later parts to the first and
 * writing the result to a device. qpdf parses and writes, while a small pipeline gathers its
 * output into blocks. Errors travel as exceptions up to the joining function, which turns them
 * into false and a message.
 */
#include "platform/report/PdfJoin.h"

#include <QIODevice>

// qpdf's headers without its old smart pointer.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <memory>
#include <stdexcept>

namespace tarvik::report::pages {

namespace {

// The writer's output gathered into blocks and written to the device block by block.
class DevicePipeline final : public Pipeline {
public:
    explicit DevicePipeline(QIODevice& device) : Pipeline("report PDF", nullptr), m_device(device)
    {
        m_block.reserve(kBlock);
    }

    // Data is appended whole before the size is tested, so a block may be larger than kBlock.
    void write(unsigned char const* data, size_t len) override
    {
        m_block.append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(len));
        if (m_block.size() >= kBlock)
            Flush();
    }

    // Sends the last, partly filled block, which no write() call would flush.
    void finish() override { Flush(); }

private:
    static constexpr qsizetype kBlock = 1 << 20;

    void Flush()
    {
        // write() returns nothing, so a failed or short device write can only be reported by
        // throwing through qpdf.
        if (!m_block.isEmpty() && m_device.write(m_block) != m_block.size())
            throw std::runtime_error(m_device.errorString().toStdString());
        m_block.clear();
    }

    QIODevice& m_device;
    QByteArray m_block;
};

} // namespace

bool JoinPdf(const std::vector<QByteArray>& parts, QIODevice& device, QString& error)
{
    try {
        // The parts are read where they lie; their stream data is copied while the joined
        // document is written, so every part lives until then.
        std::vector<std::unique_ptr<QPDF>> documents;
        for (size_t i = 0; i < parts.size(); ++i) {
            auto document = std::make_unique<QPDF>();
            document->setSuppressWarnings(true);
            const std::string name = "part " + std::to_string(i + 1);
            document->processMemoryFile(name.c_str(), parts[i].constData(), static_cast<size_t>(parts[i].size()));
            documents.push_back(std::move(document));
        }
        if (documents.empty())
            throw std::runtime_error("no pages");
        QPDF& joined = *documents.front();
        QPDFPageDocumentHelper pages(joined);
        // False appends at the end, keeping the order of the parts and of the pages within each.
        for (size_t i = 1; i < documents.size(); ++i)
            for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*documents[i]).getAllPages())
                pages.addPage(page, false);
        DevicePipeline out(device);
        QPDFWriter writer(joined);
        writer.setOutputPipeline(&out);
        writer.setCompressStreams(false);
        writer.setDecodeLevel(qpdf_dl_none);
        writer.setObjectStreamMode(qpdf_o_disable);
        writer.write();
        return true;
    } catch (const std::exception& e) {
        // Blocks flushed before the error stay in the device.
        error = QString::fromUtf8(e.what());
        return false;
    }
}

} // namespace tarvik::report::pages
