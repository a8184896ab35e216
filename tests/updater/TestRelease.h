#pragma once
// Releases the updater's tests build themselves: a program archive and a report package (zip
// content under the published .rar names), version lists with their values and a detached
// signature made with the test's own key pair, served by a HostLookupServer.

#include "tests/platform/archive/ArchiveWriter.h"
#include "tests/updater/HostLookupServer.h"
#include "updater/TUpdater.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace tarvik::test {

class TestRelease {
public:
    TestRelease();

    const QByteArray& PublicKey() const { return m_public; }
    QByteArray Sign(const QByteArray& data) const;
    // Signs with a key pair made for the call (a stranger's signature).
    static QByteArray SignWithOtherKey(const QByteArray& data);

    // The program archive's files: the main program (a marker text), update.sql, update.sh and
    // up (both write a trace file beside themselves).
    std::vector<ArchiveItem> Program;
    // The templates inside report.rar inside the report package.
    std::vector<ArchiveItem> Templates;

    QByteArray ProgramArchive() const;
    QByteArray ReportPackage() const;

    // A version list: version, CRC value and SHA-256 (each left out when empty).
    static QByteArray VersionXml(const QString& version, const QString& crc, const QString& sha256);
    // The list with the values of an archive.
    static QByteArray VersionXmlFor(const QString& version, const QByteArray& archive);

    // Serves the program archive and the report package with their signed lists.
    void Publish(HostLookupServer& server) const;
    // Serves a list and its signature.
    void PutList(HostLookupServer& server, const QString& folder, const QByteArray& xml) const;

    // The update procedure on a folder with the two servers (both names resolve to 127.0.0.1),
    // this release's key, short time-outs, and a process name no other program has.
    tarvik::updater::TUpdaterParams Params(const QString& folder, const HostLookupServer& domestic,
                                           const HostLookupServer& overseas) const;

    static const QByteArray kMarker;   // the new main program's text
    static const QString kVersion;     // the published version

private:
    QByteArray m_public;
    QByteArray m_secret;
};

// The bytes of an archive made from the items.
QByteArray ZipOf(const std::vector<ArchiveItem>& items);
QString Sha256Of(const QByteArray& data);
qint32 PublishedCrcOf(const QByteArray& data);

// Waits up to five seconds for a file that a started program writes.
bool WaitForFile(const QString& fileName);

} // namespace tarvik::test
