#include "datamodule/DM.h"

#include "datamodule/PlacesChanged.h"
#include "datamodule/UnfilteredRead.h"

#include "foundation/common/FixedFormatSettings.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/common/SqlText.h"
#include "foundation/common/WriteLog.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/data/DataSetError.h"
#include "platform/ini/TMemIniFile.h"
#include "platform/mysql/MyDataSetLoader.h"
#include "platform/mysql/MyError.h"

#include <QFile>
#include <cmath>
#include <map>

using tarvik::data::TFieldDef;
using tarvik::data::TFieldType;
using tarvik::mysql::TMyQuery;

namespace {

enum class TLoadOutcome { Full, FileAndNewRows, FileOnly };

const QString CacheSection = QStringLiteral("cache");
const QDateTime DayZero(QDate(1899, 12, 30), QTime(0, 0));

// Date-times are kept in stock.ini as day numbers with the time as fraction of a day.
double ToDayNumber(const QDateTime& value) {
    if (!value.isValid()) return 0;
    return double(DayZero.secsTo(value)) / 86400.0;
}

QDateTime FromDayNumber(double days) {
    return DayZero.addSecs(static_cast<qint64>(std::llround(days * 86400.0)));
}

int ProgramVersionNumber(const QString& fileVersion) {
    QString digits = fileVersion;
    digits.remove('.');
    bool ok = false;
    const int value = digits.toInt(&ok);
    return ok ? value : 0;
}

// The bookkeeping of one account set's copy of one table.
struct TCacheBook {
    QString Prefix;  // account-set key + "." + cache name
    double MaxTime = 0;
    int Count = 0;
    int Version = 0;
    // The fingerprint of the rows the file holds (see LookupSumSQL); none in a book written
    // before it was kept, which then matches no table.
    QString Sum;

    void Read(const QString& stockIni) {
        const TMemIniFile ini(stockIni);
        MaxTime = ini.ReadFloat(CacheSection, Prefix + "_max_time", 0);
        Count = ini.ReadInteger(CacheSection, Prefix + "_count", 0);
        Version = ini.ReadInteger(CacheSection, Prefix + "_ver", 0);
        Sum = ini.ReadString(CacheSection, Prefix + "_sum", QString());
    }
    void Write(const QString& stockIni) const {
        TMemIniFile ini(stockIni);
        ini.SetOwnerOnly(true);
        ini.WriteFloat(CacheSection, Prefix + "_max_time", MaxTime);
        ini.WriteInteger(CacheSection, Prefix + "_count", Count);
        ini.WriteInteger(CacheSection, Prefix + "_ver", Version);
        ini.WriteString(CacheSection, Prefix + "_sum", Sum);
        if (!ini.UpdateFile()) WriteLog("Cannot write " + stockIni);
    }
};

// Count and fetch see one snapshot of the table, so a row inserted meanwhile is neither
// fetched without being counted nor counted without being fetched. Inside a caller's
// transaction the caller's snapshot already holds.
class TSnapshotRead {
public:
    explicit TSnapshotRead(tarvik::mysql::TMyConnection& connection) : m_connection(connection) {
        if (!m_connection.InTransaction()) {
            m_connection.StartTransaction();
            m_own = true;
        }
    }
    ~TSnapshotRead() {
        if (!m_own || !m_connection.InTransaction()) return;
        try {
            m_connection.Rollback();
        } catch (const std::exception& e) {
            WriteLog(QString::fromUtf8(e.what()));
        }
    }
    void Done() {
        if (!m_own) return;
        try {
            m_connection.Commit();
        } catch (const tarvik::mysql::EMyError& e) {
            // Only reads ran: what they read stands whether or not the lost COMMIT was made.
            if (!e.CommitInDoubt()) throw;
            m_connection.Rollback();
        }
        m_own = false;
    }
    TSnapshotRead(const TSnapshotRead&) = delete;
    TSnapshotRead& operator=(const TSnapshotRead&) = delete;

private:
    tarvik::mysql::TMyConnection& m_connection;
    bool m_own = false;
};

// Query columns as lookup fields: texts wider than 1023 or of no width are held with 100
// characters.
std::vector<TFieldDef> LookupFieldDefs(const TMyQuery& query) {
    std::vector<TFieldDef> defs = tarvik::mysql::FieldDefsOf(query);
    for (TFieldDef& def : defs)
        if (def.DataType == TFieldType::String && (def.Size > 1023 || def.Size < 1)) def.Size = 100;
    return defs;
}

// The parts of a cached table's fingerprint: the expression hashing a row's key with its
// modi_time, over the whole table, which the modi_time index alone answers; and the one
// hashing every column of a row, only for the rows of one second, found through that index. A
// key written twice, or a row changed without its time moving on, shows as a different sum.
struct TLookupSumSQL {
    QString KeyAndTime, Row;
};

// Read once per account set and table from its columns.
const TLookupSumSQL& LookupSumSQL(tarvik::mysql::TMyConnection& AConnection, const QString& ADatabase,
                                  const QString& ATable) {
    static std::map<QString, TLookupSumSQL> known;
    const QString name = ADatabase + "." + ATable;
    const auto found = known.find(name);
    if (found != known.end()) return found->second;
    TMyQuery columns(AConnection);
    columns.Open(QString("SHOW COLUMNS FROM `%1`").arg(ATable));
    const int field = columns.FieldByName("Field"), key = columns.FieldByName("Key");
    QStringList keys, all;
    for (int r = 0; r < columns.RecordCount(); ++r) {
        const QString column = "`" + columns.Value(r, field).AsString() + "`";
        if (columns.Value(r, key).AsString() == QLatin1String("PRI")) keys << column;
        all << "quote(" + column + ")";
    }
    // A table without a primary key is told apart by all of its columns.
    if (keys.isEmpty()) keys = all;
    TLookupSumSQL sums;
    sums.KeyAndTime = "crc32(concat_ws(0x1f," + keys.join(',') + ",unix_timestamp(modi_time)))";
    sums.Row = "crc32(concat_ws(0x1f," + all.join(',') + "))";
    return known.emplace(name, sums).first->second;
}

} // namespace

void TDM::FetchInto(TClientDataSet& DataSet, const QString& ASQL, bool bAppend, TRowHandler OnRow) {
    TMyQuery query(dmglobal);
    query.Open(ASQL);
    const int before = bAppend ? DataSet.RecordCount() : 0;
    if (bAppend) {
        tarvik::mysql::AppendIntoDataSet(query, DataSet);
    } else {
        DataSet.Close();
        DataSet.SetFieldDefs(LookupFieldDefs(query));
        DataSet.CreateDataSet();
        DataSet.SetLogChanges(false);
        tarvik::mysql::AppendIntoDataSet(query, DataSet);
    }
    DataSet.SetLogChanges(false);
    if (!OnRow) return;
    for (int recNo = before + 1; recNo <= DataSet.RecordCount(); ++recNo) {
        DataSet.SetRecNo(recNo);
        (this->*OnRow)(DataSet);
    }
}

void TDM::LoadDataSet(TClientDataSet& DataSet, const QString& ASQL, const QString& AIndexName,
                      const QStringList& IndexNames, const QStringList& IndexFields, bool bRefresh,
                      const QString& ACacheName, TRowHandler OnRow, TLoadHandler OnLoad) {
    if (!bRefresh && DataSet.Active()) return;
    TUnfilteredRead whole(DataSet);

    const QString stockIni = StockIniFileName();
    const QString accountKey = StrToHex(DatabaseSettings.DatabaseName);
    TCacheBook book;
    book.Prefix = accountKey + "." + ACacheName;
    const QString cacheFile = GetCachePath() + accountKey + "." + ACacheName + ".dat";
    const int version = ProgramVersionNumber(FileVersion);

    TLoadOutcome outcome = TLoadOutcome::Full;
    TSnapshotRead snapshot(dmglobal);
    QString storedTime;
    TCacheBook fresh = book;
    if (!ACacheName.isEmpty()) {
        const bool fileExists = QFile::exists(cacheFile);
        if (fileExists) book.Read(stockIni);
        storedTime = "\"" + DateTimeToStr(FromDayNumber(book.MaxTime), FixedFormatSettings) + "\"";
        // Besides the rows up to the file's newest time and the newer ones, the fingerprints
        // of both: of the rows the file should hold (a row deleted and another written in the
        // same second keep the count, a row changed in the second of the file's newest time
        // keeps that time), and of the table as it is now, kept with the new file.
        // Each row's key hash is taken once: the whole table's sum, and the newer rows' sum
        // that leaves the older ones' when taken away.
        const TLookupSumSQL& sums = LookupSumSQL(dmglobal, DatabaseSettings.DatabaseName, ACacheName);
        TMyQuery count(dmglobal);
        count.Open(QString("select sum(if(modi_time<=%1,1,0)),sum(if(modi_time>%1,1,0)),max(modi_time),"
                           "bit_xor(%3),bit_xor(if(modi_time>%1,%3,0)),(select bit_xor(%4) from `%2` where "
                           "modi_time=%1),(select bit_xor(%4) from `%2` where modi_time=(select max(modi_time) "
                           "from `%2`)) from `%2`")
                       .arg(storedTime, ACacheName, sums.KeyAndTime, sums.Row));
        const int oldRows = static_cast<int>(count.Value(0, 0).AsString().toLongLong());
        const int newRows = static_cast<int>(count.Value(0, 1).AsString().toLongLong());
        const auto sum = [&count](int AColumn) { return count.Value(0, AColumn).AsString().toULongLong(); };
        const QString oldSum = QString::number(sum(3) ^ sum(4) ^ sum(5));
        fresh.MaxTime = ToDayNumber(count.Value(0, 2).AsDateTime());
        fresh.Count = oldRows + newRows;
        fresh.Version = version;
        fresh.Sum = QString::number(sum(3) ^ sum(6));
        if (fileExists && version == book.Version && oldRows == book.Count && !book.Sum.isEmpty() &&
            oldSum == book.Sum)
            outcome = newRows == 0 ? TLoadOutcome::FileOnly : TLoadOutcome::FileAndNewRows;
        if (outcome == TLoadOutcome::FileOnly && DataSet.Active() && !DataSet.IsEmpty()) {
            snapshot.Done();
            return;
        }
        // Until the new file is saved, the bookkeeping matches no table: a failure in
        // between makes the next load a full one instead of trusting an old file.
        TCacheBook invalid = book;
        invalid.Count = -1;
        invalid.Write(stockIni);
        if (OnLookupCounted) OnLookupCounted();
    }

    if (DataSet.Active()) {
        DataSet.SetIndexName(QString());
        DataSet.ClearIndexDefs();
    }
    if (OnLoad) (this->*OnLoad)();
    DataSet.DisableControls();
    struct TEnable {
        TClientDataSet& ds;
        ~TEnable() { ds.EnableControls(); }
    } enable{DataSet};

    if (outcome != TLoadOutcome::Full) {
        try {
            DataSet.LoadFromFile(cacheFile);
            DataSet.SetLogChanges(false);
            // A file that reads well may still hold other columns (another program's, another
            // version's): every column the rows and indexes need must be there.
            for (const QString& fields : IndexFields)
                for (const QString& field : fields.split(';', Qt::SkipEmptyParts)) DataSet.FieldByName(field);
            if (OnRow)
                for (DataSet.First(); !DataSet.Eof(); DataSet.Next()) (this->*OnRow)(DataSet);
            if (outcome == TLoadOutcome::FileAndNewRows)
                FetchInto(DataSet, ASQL + (ASQL.contains("where ") ? " and modi_time>" : " where modi_time>") + storedTime,
                          true, OnRow);
        } catch (const tarvik::data::EDataSetError& e) {
            // A damaged or foreign file: the table is fetched whole instead, into caches
            // emptied of whatever the file's rows put there.
            WriteLog("Lookup cache " + cacheFile + " unreadable, loading in full: " + e.Message());
            outcome = TLoadOutcome::Full;
            if (OnLoad) (this->*OnLoad)();
        }
    }
    if (outcome == TLoadOutcome::Full) FetchInto(DataSet, ASQL, false, OnRow);
    snapshot.Done();

    DataSet.First();
    if (!ACacheName.isEmpty()) {
        DataSet.SaveToFile(cacheFile);
        fresh.Write(stockIni);
    }
    for (int i = 0; i < IndexNames.size(); ++i) {
        bool present = false;
        for (const auto& def : DataSet.IndexDefs()) present = present || def.Name == IndexNames[i];
        if (!present) DataSet.AddIndex(IndexNames[i], IndexFields.value(i), true);
    }
    if (!AIndexName.isEmpty()) DataSet.SetIndexName(AIndexName);
}

namespace {
QString MasterStatement(const QString& table) { return "select *,\"\" _name from " + table; }
} // namespace

void TDM::LoadWarehouse(bool bRefresh) {
    LoadDataSet(WarehouseCDataSet, MasterStatement("kfm"), "WarehouseCode", {"WarehouseCode"}, {"WarehouseCode"},
                bRefresh, "kfm", &TDM::OnParseWarehouseRecord, &TDM::OnWarehouseLoad);
    if (bRefresh) PlacesChanged();
}

void TDM::LoadPosition(bool bRefresh) {
    LoadDataSet(PositionCDataSet, MasterStatement("hw"), QString(), {"WarehouseCode", "PositionCode"},
                {"WarehouseCode", "PositionCode"}, bRefresh, "hw", &TDM::OnParsePositionRecord, &TDM::OnPositionLoad);
    if (bRefresh) PlacesChanged();
}

void TDM::LoadCustomer(bool bRefresh) {
    LoadDataSet(CustomerCDataSet, MasterStatement("customer"), "CustomerNO", {"CustomerNO"}, {"CustomerNO"}, bRefresh,
                "customer", &TDM::OnParseCustomerRecord, &TDM::OnCustomerLoad);
}

void TDM::LoadSupplier(bool bRefresh) {
    LoadDataSet(SupplierCDataSet, MasterStatement("gfdw"), "SupplierNO", {"SupplierNO"}, {"SupplierNO"}, bRefresh,
                "gfdw", &TDM::OnParseSupplierRecord, &TDM::OnSupplierLoad);
}

void TDM::LoadDept(bool bRefresh) {
    LoadDataSet(DeptCDataSet, MasterStatement("bm"), "DepartmentNO", {"DepartmentNO"}, {"DepartmentNO"}, bRefresh, "bm",
                &TDM::OnParseDeptRecord, &TDM::OnDeptLoad);
}

void TDM::LoadEE(bool bRefresh) {
    LoadDataSet(EECDataSet, MasterStatement("person "), QString(), {"departmentno"}, {"departmentno"}, bRefresh,
                "person", &TDM::OnParseEERecord, &TDM::OnEELoad);
}

void TDM::LoadWz(bool bRefresh) {
    if (!bAutoCompletePartNumber) return;
    if (FWzFields.isEmpty()) LoadWzField();
    LoadDataSet(WzCDataSet, "select " + FWzFields + ",\"\" cropname,\"\" DepartmentName,\"\" _name from wz", "PartNumber",
                {"PartNumber"}, {"PartNumber"}, bRefresh, "wz", &TDM::OnParseWzRecord, &TDM::OnWzLoad);
}

void TDM::LoadOurCompany(bool bRefresh) {
    LoadDataSet(OurCompanyCDataSet, "select * from ourcompany limit 1", QString(), {}, {}, bRefresh, QString(), nullptr,
                nullptr);
}

void TDM::LoadCodeTable(TClientDataSet& DataSet, const QString& ATable, const QString& ANameExpr, bool bRefresh) {
    LoadDataSet(DataSet, QString("select *,%1 as _name from %2").arg(ANameExpr, ATable), QString(), {}, {}, bRefresh,
                ATable, nullptr, nullptr);
}

void TDM::LoadXsfs(bool bRefresh) { LoadCodeTable(xsfsCDataSet, "xsfs", "WayOfSale", bRefresh); }
void TDM::Loadzffs(bool bRefresh) { LoadCodeTable(zffsCDataSet, "zffs", "WayOfPayment", bRefresh); }
void TDM::LoadCurrency(bool bRefresh) { LoadCodeTable(CurrencyCDataSet, "currency", "currency", bRefresh); }
void TDM::LoadCglx(bool bRefresh) { LoadCodeTable(cglxCDataSet, "purchasetype", "WayOfPurchase", bRefresh); }
void TDM::LoadCkfs(bool bRefresh) { LoadCodeTable(ckfsCDataSet, "ckfs", "WayOfWarehouseOut", bRefresh); }
void TDM::LoadDhfs(bool bRefresh) { LoadCodeTable(dhfsCDataSet, "dhfs", "WayOfWarehouseTransfer", bRefresh); }
void TDM::LoadFyfs(bool bRefresh) { LoadCodeTable(fyfsCDataSet, "fyfs", "WayOfDispatch", bRefresh); }
void TDM::LoadRkfs(bool bRefresh) { LoadCodeTable(rkfsCDataSet, "rkfs", "WayOfWarehouseIn", bRefresh); }
void TDM::Loadsclx(bool bRefresh) { LoadCodeTable(sclxCDataSet, "prodtype", "ProdType", bRefresh); }
void TDM::Loadsqlx(bool bRefresh) { LoadCodeTable(sqlxCDataSet, "prtype", "PrType", bRefresh); }
void TDM::LoadTaxrate(bool bRefresh) { LoadCodeTable(TaxRateCDataSet, "taxrate", "format(taxrate,3)", bRefresh); }
void TDM::Loadthfs(bool bRefresh) { LoadCodeTable(thfsCDataSet, "thfs", "thfs", bRefresh); }
void TDM::LoadUnit(bool bRefresh) { LoadCodeTable(UnitCDataSet, "dw", "unit", bRefresh); }

void TDM::LoadWzField() {
    QStringList columns;
    GetFieldList("wz", columns);
    QStringList kept;
    for (const QString& c : columns)
        if (c.compare("photograph", Qt::CaseInsensitive) && c.compare("modi_time", Qt::CaseInsensitive) &&
            c.compare("ziped", Qt::CaseInsensitive))
            kept << c;
    FWzFields = kept.join(',');
}

void TDM::CreateWzCDataSet(TDataSet& ADataSet) {
    if (WzCDataSet.Active()) return;
    WzCDataSet.SetFieldDefs(ADataSet.FieldDefs());
    WzCDataSet.CreateDataSet();
}

namespace {
void NameList(TDM::TClientDataSet& dataSet, QStringList& tsValue) {
    tsValue.clear();
    dataSet.SetFiltered(false);
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) tsValue << dataSet.FieldByName("_name").AsString();
}
} // namespace

void TDM::GetXsfsList(QStringList& tsValue) {
    LoadXsfs(false);
    NameList(xsfsCDataSet, tsValue);
}

void TDM::GetCglxList(QStringList& tsValue) {
    LoadCglx(false);
    NameList(cglxCDataSet, tsValue);
}
