/*
 * Gives each storage test its starting state and takes it down again. SetUp writes the program
 * folder's language setting, fills the test database from the fixed SQL text, connects a data
 * module, signs in operator 99 and builds the document storage on that module. The tests then work
 * through the storage, and a second connection to the same database can play another workstation.
 */
#include "tests/datamodule/storage/StorageTestSupport.h"
#include "tests/support/ServerConnection.h"
#include "tests/support/StockIni.h"

namespace storagetest {

QString StockIniFor(const QString& database) {
    return tarvik::test::StockIniFor(database);
}

tarvik::mysql::TMyConnectionParams ParamsFor(const QString& database) {
    return tarvik::test::connectionParams(database);
}

const char* const MasterDataSql =
    "INSERT INTO kfm (WarehouseCode,WarehouseName,block) VALUES ('01','一号库',0),('02','二号库',1),('03','三号库',0);"
    "INSERT INTO hw (WarehouseCode,PositionCode,PositionName,PriceMode,block) VALUES "
    " ('01','001','甲',2,0),('01','002','乙',0,0),('01','003','丙',2,1),('02','001','丁',2,0),('03','001','戊',2,0);"
    "INSERT INTO gfdw (SupplierNo,CropName,block) VALUES ('S1','供应商一',0),('S2','供应商二',1);"
    "INSERT INTO customer (CustomerNO,CropName,block) VALUES ('C1','客户一',0),('C2','客户二',1);"
    "INSERT INTO bm (DepartmentNO,DepartmentName) VALUES ('D1','生产部'),('D2','销售部');"
    "INSERT INTO person (WorkingNO,Name,DepartmentNO,block) VALUES ('E1','张三','D1',0),('E2','李四','D1',1),"
    " ('E3','王五','D2',0);"
    "INSERT INTO wz (PartNumber,Name,Specification,Unit,PickMode,block,SupplierNO,CSize,GrossWeight) VALUES "
    " ('P1','螺丝','M3','个',0,0,NULL,2,0.5),('P2','胶水','50ml','瓶',1,0,NULL,1,0.2),"
    " ('P3','旧件','','个',0,1,NULL,0,0),('P4','轴承','6204','个',0,0,'S1',0,0),('物料五','垫片','','片',0,0,NULL,0,0);"
    "INSERT INTO uomtrans (PartNumber,ID,MainUOM,MainDescUOM,UOMDescribe,TransRate) VALUES "
    " ('P1',1,0,0,'包',2),('P1',2,1,1,'个',1);"
    "INSERT INTO wr (id,WarehouseCode,`read`,`write`) VALUES (99,'01',1,1),(99,'02',1,1),(99,'03',1,0);"
    "INSERT INTO br (id,DepartmentNO,`read`,`write`) VALUES (99,'D1',1,1),(99,'D2',1,0);";

void StorageTest::SetUp() {
    dir.writeFile("Lang/Lang.ini", "[Default]\nLanguage=ENGLISH\n");
    SetExePath(dir.path());
    InvalidateLanguageStrings();
    LoadLocalSettings();
    db.exec(MasterDataSql);
    dm = std::make_unique<TDM>();
    DM = dm.get();
    ASSERT_TRUE(dm->ConnectDB());
    // The wr and br rows above are stored under id 99, so the operator gets this ID before the
    // rights are loaded.
    CurrentUser = RecUSER{};
    CurrentUser.ID = 99;
    CurrentUser.UserName = "tester";
    dm->LoadWarehouseRights();
    dm->LoadDeptRights();
    // These settings are not members of the fixture, so a value changed by one test would reach
    // the next without this reset.
    bNoZeroQty = true;
    itemssuppliers = 0;
    bsamevendor = false;
    bdrat = false;
    Deviation = 0.05;
    FormatQtyFloat = FormatPriceFloat = FormatAmountFloat = FormatDRFloat = 2;
    FormatExchangeRateFloat = 4;
    FormatQTYDESCFloat = 2;
    st = std::make_unique<TDMStorage>(*dm);
    st->DeleteUploadedFile = [this](const QString& url) { DeletedFiles << url; };
}

void StorageTest::TearDown() {
    // The storage works on the data module and goes first; DM is cleared before its object is
    // destroyed, so it never dangles.
    st.reset();
    DM = nullptr;
    dm.reset();
    SetExePath(QString());
}

std::unique_ptr<tarvik::mysql::TMyConnection> StorageTest::OtherConnection() const {
    auto c = std::make_unique<tarvik::mysql::TMyConnection>();
    c->Open(ParamsFor(db.name()));
    // A row lock held elsewhere ends this connection's statement with an error after 5 seconds
    // instead of stalling the test.
    c->ExecSQL("SET SESSION innodb_lock_wait_timeout=5");
    return c;
}

} // namespace storagetest
