/*
 * Saves client data sets to files, loads them back and checks that damaged files are refused. The
 * fixture fills a set with every field kind, saves it and keeps the raw bytes, which the tests
 * cut, alter or replace and write to a second file. A refused load must throw EDataSetError and
 * leave the set already loaded as it was. A separate decoder test rebuilds the header around
 * altered contents, so that the checksum is right and only the decoder's own checks can refuse
 * them.
 */
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSetFile.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTime>
#include <QtEndian>
#include <gtest/gtest.h>

namespace client_data_set_file_test {

using namespace tarvik::data;

namespace {

// One field of every kind; a row of values, a row of NULLs, and text that needs UTF-8.
void fillEveryKind(TClientDataSet& ds) {
    ds.SetFieldDefs({{"Code", TFieldType::String, 100},
                     {"Qty", TFieldType::Integer},
                     {"Price", TFieldType::Float},
                     {"Blocked", TFieldType::Boolean},
                     {"BillDate", TFieldType::Date},
                     {"BillTime", TFieldType::Time},
                     {"modi_time", TFieldType::DateTime},
                     {"photograph", TFieldType::Blob},
                     {"_name", TFieldType::String, 100}});
    ds.CreateDataSet();
    // The values sit where a format easily loses something. 9007199254740993 is 2^53 + 1, which a
    // double would turn into ...992; the blob holds a zero byte, hence its explicit length; the
    // last date-time lies past the range of signed 32-bit Unix seconds. The empty string in the
    // third row must stay distinct from the NULL in the second.
    std::vector<TDataSet::TRow> rows{
        {"W01", qint64(9007199254740993LL), 1234.5678, true, QDate(2024, 3, 1), QTime(9, 5, 0, 120),
         QDateTime(QDate(2024, 3, 1), QTime(23, 59, 59)), QByteArray("\x00\xff\x10", 3), "W01 - 北京仓库"},
        {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
        {"", qint64(-1), -0.001, false, QDate(1900, 1, 1), QTime(0, 0), QDateTime(QDate(2038, 1, 20), QTime(3, 14, 8)),
         QByteArray(), "\"quoted\" \\ back"},
    };
    ds.LoadRows(std::move(rows));
}

// Reads through the cursor, which stands at the end afterwards; a caller that needs a certain
// record must move to it.
std::vector<TDataSet::TRow> allRows(TDataSet& ds) {
    std::vector<TDataSet::TRow> out;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        TDataSet::TRow row;
        for (int f = 0; f < ds.FieldCount(); ++f)
            row.push_back(ds.Fields(f).Value());
        out.push_back(row);
    }
    return out;
}

class ClientDataSetFile : public ::testing::Test {
protected:
    // Every test of the fixture starts with wz.cds on disk and its exact bytes in m_bytes.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        fillEveryKind(m_saved);
        m_saved.SaveToFile(path());
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        m_bytes = f.readAll();
    }
    QString path(const QString& name = QStringLiteral("wz.cds")) const { return m_dir.filePath(name); }
    // Altered bytes go to bad.cds, so wz.cds stays intact. Truncate keeps the tail of a longer
    // earlier file from surviving, and the file is closed on return, before it is loaded.
    void write(const QByteArray& bytes) const {
        QFile f(path(QStringLiteral("bad.cds")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // A loaded set that a refused file must leave untouched.
    void expectRefusedAndUnchanged(TClientDataSet& target) const {
        // The counts are the three rows and nine fields of fillEveryKind, so the target must have
        // loaded wz.cds beforehand.
        EXPECT_THROW(target.LoadFromFile(path(QStringLiteral("bad.cds"))), EDataSetError);
        EXPECT_EQ(target.RecordCount(), 3);
        EXPECT_EQ(target.FieldCount(), 9);
    }

    QTemporaryDir m_dir;
    TClientDataSet m_saved;
    QByteArray m_bytes;
};

} // namespace

TEST_F(ClientDataSetFile, RoundTripKeepsStructureValuesAndNulls) {
    TClientDataSet loaded;
    loaded.LoadFromFile(path());
    EXPECT_EQ(loaded.FieldDefs(), m_saved.FieldDefs());
    EXPECT_EQ(allRows(loaded), allRows(m_saved));
    // Record 2 is the row of NULLs: the price must come back as NULL, not as 0. Loading must not
    // count as a change either.
    loaded.SetRecNo(2);
    EXPECT_TRUE(loaded.FieldByName("Price").IsNull());
    EXPECT_FALSE(loaded.UpdatesPending());
}

TEST_F(ClientDataSetFile, SavesPendingEditsAndDeletions) {
    m_saved.SetRecNo(2);
    m_saved.Delete();
    m_saved.First();
    m_saved.Edit();
    m_saved.FieldByName("_name").SetAsString("renamed");
    // The edit has not been posted at this point, yet the file must hold the new name. The deleted
    // NULL row must be absent, which leaves two records.
    m_saved.SaveToFile(path("edited.cds"));
    TClientDataSet loaded;
    loaded.LoadFromFile(path("edited.cds"));
    EXPECT_EQ(loaded.RecordCount(), 2);
    EXPECT_EQ(loaded.FieldByName("_name").AsString(), "renamed");
}

TEST_F(ClientDataSetFile, EveryTruncationIsRefused) {
    TClientDataSet target;
    target.LoadFromFile(path());
    // Covers all lengths from the empty file to one byte short, so cuts inside the header, between
    // fields and within the last value are included.
    for (qsizetype n = 0; n < m_bytes.size(); ++n) {
        SCOPED_TRACE(n);
        write(m_bytes.left(n));
        expectRefusedAndUnchanged(target);
    }
}

TEST_F(ClientDataSetFile, RandomCorruptionIsRefused) {
    TClientDataSet target;
    target.LoadFromFile(path());
    // The fixed seed gives the same damage on every run, so the round number in the trace is
    // enough to repeat a failure.
    QRandomGenerator random(20240301);
    for (int round = 0; round < 300; ++round) {
        QByteArray bytes = m_bytes;
        const int flips = 1 + random.bounded(4);
        // The mask is between 1 and 255, never 0, so each flip really changes the byte it hits.
        for (int i = 0; i < flips; ++i)
            bytes[random.bounded(bytes.size())] ^= static_cast<char>(1 + random.bounded(255));
        if (round % 3 == 0)
            bytes.append(static_cast<char>(random.bounded(256)));
        SCOPED_TRACE(round);
        write(bytes);
        expectRefusedAndUnchanged(target);
    }
}

TEST_F(ClientDataSetFile, OtherVersionAndForeignFilesAreRefused) {
    TClientDataSet target;
    target.LoadFromFile(path());
    QByteArray otherVersion = m_bytes;
    // The version takes two bytes after the six-byte signature; this is the second of them.
    otherVersion[7] = 2;
    write(otherVersion);
    expectRefusedAndUnchanged(target);
    write("PK\x03\x04 not a data set at all, but long enough for a header ...............");
    expectRefusedAndUnchanged(target);
    EXPECT_THROW(target.LoadFromFile(path("missing.cds")), EDataSetError);
}

// Payloads with a correct checksum but lying contents: the decoder must check every count
// and length itself rather than trust the checksum.
TEST(DataSetFileDecoder, LyingCountsWithValidChecksumAreRefused) {
    // One field and one short value keep the payload small enough to reach its parts by fixed
    // offsets.
    TDataSetContent content{{{"Code", TFieldType::String, 10}}, {{QString("A")}}};
    const QByteArray good = EncodeDataSetFile(content);
    // Signature, version, payload length and SHA-256 digest, 48 bytes in all; the payload follows.
    const int header = 6 + 2 + 8 + 32;
    // Puts a matching length and digest in front of an altered payload, keeping the first eight
    // bytes of the good file. The length is stored big-endian.
    auto reseal = [&](QByteArray payload) {
        QByteArray file = good.left(6 + 2);
        const quint64 len = qToBigEndian<quint64>(payload.size());
        file.append(reinterpret_cast<const char*>(&len), 8);
        file.append(QCryptographicHash::hash(payload, QCryptographicHash::Sha256));
        file.append(payload);
        return file;
    };
    const QByteArray payload = good.mid(header);
    QByteArray hugeRows = payload;
    hugeRows[4 + 4 + 4 + 1 + 4 + 0] = '\x7f'; // row count's top byte
    QByteArray hugeText = payload;
    // The payload ends with a four-byte length and the single letter A, so the fifth byte from the
    // end is the top byte of that length. It turns 1 into 0x7f000001, over two thousand million.
    hugeText[hugeText.size() - 5] = '\x7f'; // the value's length prefix
    QByteArray badType = payload;
    badType[4 + 4 + 4] = 42;
    // The last case adds one byte after a complete payload: leftover data is refused as well.
    for (const QByteArray& p : {hugeRows, hugeText, badType, payload + "x"}) {
        EXPECT_THROW(DecodeDataSetFile(reseal(p)), EDataSetError);
    }
    // The control: the unaltered payload passes through the same reseal and decodes, so the
    // refusals above come from the contents and not from the rebuilt header.
    EXPECT_EQ(DecodeDataSetFile(reseal(payload)).Rows.size(), 1u);
}

TEST_F(ClientDataSetFile, FilesAreOwnerOnlyAlsoWhenAnOlderOneWasReadableByAll) {
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // The bits are tested singly because Qt may also report the permissions of the current user,
    // which would break an exact comparison.
    EXPECT_TRUE(QFile::permissions(path()).testFlags(ownerOnly));
    EXPECT_FALSE(QFile::permissions(path()) & others);
    // The file is opened up to group and others first; saving over it must narrow the permissions
    // again, not take over the old ones.
    ASSERT_TRUE(QFile::setPermissions(path(), ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    m_saved.SaveToFile(path());
    EXPECT_TRUE(QFile::permissions(path()).testFlags(ownerOnly));
    EXPECT_FALSE(QFile::permissions(path()) & others);
    TClientDataSet loaded;
    loaded.LoadFromFile(path());
    EXPECT_EQ(loaded.RecordCount(), 3);
}

} // namespace client_data_set_file_test
