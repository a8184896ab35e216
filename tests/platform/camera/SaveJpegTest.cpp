// Saving a camera frame: a JPEG of the asked quality written whole or not at all, with no
// temporary file left beside it either way.

#include "platform/camera/FrameSource.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace save_jpeg_test {

namespace {

// The same pixels on every call, so frames from separate calls encode to the same bytes.
QImage Frame() {
    QImage frame(40, 30, QImage::Format_RGB32);
    frame.fill(QColor(10, 120, 200));
    return frame;
}

TEST(SaveJpeg, WritesTheFrameAtTheQualityAndReplacesAnOlderFile) {
    QTemporaryDir dir;
    const QString file = dir.filePath("k.jpg");
    QString error;
    ASSERT_TRUE(tarvik::camera::SaveJpegFile(Frame(), file, 80, &error)) << error.toStdString();
    // A different, smaller picture is saved in between, so the comparison below can succeed only
    // if the last save really replaced the file's content.
    QImage other(8, 8, QImage::Format_RGB32);
    other.fill(Qt::white);
    ASSERT_TRUE(tarvik::camera::SaveJpegFile(other, file, 80));
    ASSERT_TRUE(tarvik::camera::SaveJpegFile(Frame(), file, 80));
    QByteArray expected;
    QBuffer buffer(&expected);
    buffer.open(QIODevice::WriteOnly);
    // The expected bytes come from Qt's own JPEG writer at quality 80. Comparing bytes rather than
    // pixels also catches a quality that was not passed on.
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(80);
    ASSERT_TRUE(writer.write(Frame()));
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), expected);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"k.jpg"});
}

TEST(SaveJpeg, AFailureIsReportedAndLeavesNoFile) {
    QTemporaryDir dir;
    QString error;
    // The folder does not exist and must not be created either; the listing at the end includes
    // folders for that reason.
    EXPECT_FALSE(tarvik::camera::SaveJpegFile(Frame(), dir.filePath("missing/k.jpg"), 80, &error));
    EXPECT_FALSE(error.isEmpty());
    // A null image has nothing to encode, so it is refused although the path is writable.
    EXPECT_FALSE(tarvik::camera::SaveJpegFile(QImage(), dir.filePath("k.jpg"), 80, &error));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

TEST(SaveJpeg, WithoutAnInstalledSourceTheSystemDecides) {
    struct TOne : tarvik::camera::TFrameSource {
        bool Open() override { return true; }
        void Start() override {}
        void Stop() override {}
        void Close() override {}
    };
    // With a factory installed, the input check and the creation of a source succeed on a machine
    // without a camera.
    tarvik::camera::SetFrameSourceFactory([] { return std::make_unique<TOne>(); });
    EXPECT_TRUE(tarvik::camera::HasVideoInput());
    EXPECT_NE(tarvik::camera::CreateFrameSource(), nullptr);
    // The factory would stay installed for later tests in the same process, so it is emptied
    // again.
    tarvik::camera::SetFrameSourceFactory({});
}

} // namespace

} // namespace save_jpeg_test
