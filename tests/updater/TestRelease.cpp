/*
 * Builds a complete signed release in memory and puts it on a test server. The constructor makes a
 * fresh key pair and fills the two item lists; a test may change those lists, and Publish then
 * packs them, derives the version lists from the packed bytes, signs the lists and serves it all.
 * Params hands the matching public key to the updater, so a release is accepted only by parameters
 * taken from the same object. A change to the item lists reaches a server only with the next
 * Publish.
 */
#include "tests/updater/TestRelease.h"

#include "tests/support/TestDatabase.h"
#include "updater/ReleaseChecks.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <sodium.h>
#include <unistd.h>

namespace tarvik::test {

const QByteArray TestRelease::kMarker = "the new main program";
const QString TestRelease::kVersion = QStringLiteral("9.8.7.6");

namespace {

QByteArray ShippedUpdateScript() {
    QFile file(resourcePath(QStringLiteral("dbSQL/update.sql")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The script appends a line to a trace file in its own folder, found through $0, so the trace
// lands beside the script whatever the working directory is. For "up" the file is up.trace.
QByteArray TraceScript(const char* name) {
    return QByteArray("#!/bin/sh\necho ran >> \"$(dirname \"$0\")/") + name + ".trace\"\n";
}

} // namespace

// sodium_init returns 1 when the library is already set up, so only a negative result counts as
// failure. In that case the keys and both item lists stay empty.
TestRelease::TestRelease() {
    if (sodium_init() < 0) return;
    m_public.resize(crypto_sign_PUBLICKEYBYTES);
    m_secret.resize(crypto_sign_SECRETKEYBYTES);
    crypto_sign_keypair(reinterpret_cast<uchar*>(m_public.data()), reinterpret_cast<uchar*>(m_secret.data()));
    // The order matters: UpdateVariants removes update.sql by its position, index 1.
    Program = {
        {QStringLiteral("TarvikQvt"), kMarker, 0100000, 0755, {}},
        {QStringLiteral("update.sql"), ShippedUpdateScript(), 0100000, 0644, {}},
        {QStringLiteral("update.sh"), TraceScript("update.sh"), 0100000, 0644, {}},
        {QStringLiteral("up"), TraceScript("up"), 0100000, 0755, {}},
    };
    Templates = {
        {QStringLiteral("report/CHINESE_SIMPLIFIED/new.fr3"), "new template", 0100000, 0644, {}},
        {QStringLiteral("report/CHINESE_SIMPLIFIED/own.fr3"), "published template", 0100000, 0644, {}},
    };
}

// Needs the full secret key made by the constructor, because libsodium reads a fixed number of
// bytes from it.
QByteArray TestRelease::Sign(const QByteArray& data) const {
    QByteArray signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<uchar*>(signature.data()), nullptr,
                         reinterpret_cast<const uchar*>(data.constData()), quint64(data.size()),
                         reinterpret_cast<const uchar*>(m_secret.constData()));
    return signature;
}

QByteArray TestRelease::SignWithOtherKey(const QByteArray& data) { return TestRelease().Sign(data); }

// Both host names resolve to the same loopback address, so the port alone decides which server
// answers. The process id in the process name keeps test runs going on at the same time from
// taking each other for the running program.
tarvik::updater::TUpdaterParams TestRelease::Params(const QString& folder, const HostLookupServer& domestic,
                                                    const HostLookupServer& overseas) const {
    tarvik::updater::TUpdaterParams p;
    p.Folder = folder;
    p.Domestic = {QStringLiteral("domestic.test"), domestic.Port()};
    p.Overseas = {QStringLiteral("overseas.test"), overseas.Port()};
    p.Lookup = [](const QString&) { return QStringLiteral("127.0.0.1"); };
    p.PublicKey = m_public;
    p.ProcessName = QStringLiteral("TarvikQvtTest%1").arg(::getpid());
    p.PingTimeout = std::chrono::milliseconds(500);
    p.ConnectTimeout = std::chrono::seconds(2);
    p.TransferTimeout = std::chrono::seconds(5);
    p.LockWaitSeconds = 5;
    return p;
}

QByteArray TestRelease::ProgramArchive() const { return ZipOf(Program); }

QByteArray TestRelease::ReportPackage() const {
    return ZipOf({{QStringLiteral("report.rar"), ZipOf(Templates), 0100000, 0644, {}}});
}

QByteArray TestRelease::VersionXml(const QString& version, const QString& crc, const QString& sha256) {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<update>\r\n  <tarvikqvt>\r\n";
    if (!version.isEmpty()) xml += "    <version>" + version.toUtf8() + "</version>\r\n";
    if (!crc.isEmpty()) xml += "    <CRCValue>" + crc.toUtf8() + "</CRCValue>\r\n";
    if (!sha256.isEmpty()) xml += "    <SHA256>" + sha256.toUtf8() + "</SHA256>\r\n";
    return xml + "  </tarvikqvt>\r\n</update>\r\n";
}

// Both values come from the same bytes, so a list made here fits its archive.
QByteArray TestRelease::VersionXmlFor(const QString& version, const QByteArray& archive) {
    return VersionXml(version, QString::number(PublishedCrcOf(archive)), Sha256Of(archive));
}

// The signature covers the exact bytes served. For the folder "report" the paths are
// /report/version.xml and /report/version.xml.sig.
void TestRelease::PutList(HostLookupServer& server, const QString& folder, const QByteArray& xml) const {
    const QByteArray path = "/" + folder.toUtf8() + "/version.xml";
    server.Put(path, xml);
    server.Put(path + ".sig", Sign(xml));
}

// Each archive is packed once and the same bytes go into the list's values and onto the server;
// packing again for the second use would rely on equal output.
void TestRelease::Publish(HostLookupServer& server) const {
    const QByteArray program = ProgramArchive();
    const QByteArray report = ReportPackage();
    PutList(server, QStringLiteral("update_demo_utf8"), VersionXmlFor(kVersion, program));
    PutList(server, QStringLiteral("report"), VersionXmlFor(kVersion, report));
    server.Put("/update_demo_utf8/tarvikqvt.rar", program);
    server.Put("/report/r_tarvikqvt.rar", report);
}

QByteArray ZipOf(const std::vector<ArchiveItem>& items) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.zip"));
    WriteArchive(file, ArchiveKind::Zip, items);
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString Sha256Of(const QByteArray& data) {
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

// The checksum covers only the number of bytes given by the low 16 bits of the size: an archive of
// 70000 bytes is summed over its first 4464, and one of exactly 65536 gives 0. The result is
// signed, so the list may hold a negative number.
qint32 PublishedCrcOf(const QByteArray& data) {
    const auto count = quint16(data.size() & 0xFFFF);
    if (count == 0) return 0;
    quint32 crc = 0xFFFFFFFFu;
    tarvik::updater::UpdateCRC32(reinterpret_cast<const uchar*>(data.constData()), count, crc);
    return qint32(~crc);
}

// Looks every 20 ms and tests for existence, not content. A test that expects false therefore
// spends the whole five seconds.
bool WaitForFile(const QString& fileName) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 5000) {
        if (QFileInfo::exists(fileName)) return true;
        QThread::msleep(20);
    }
    return false;
}

} // namespace tarvik::test
