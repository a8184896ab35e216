#pragma once
// A data module on a fresh account set with a little master data, a signed-in operator whose
// warehouse and department rights are limited, and the document storage over it.

#include "datamodule/DM.h"
#include "datamodule/storage/TDMStorage.h"
#include "foundation/common/CryptStr.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/mysql/MyConnection.h"
#include "tests/support/TempProgramDir.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>

namespace storagetest {

QString StockIniFor(const QString& database);
tarvik::mysql::TMyConnectionParams ParamsFor(const QString& database);

// Master data of every test:
//  warehouses 01 (writeable), 02 (writeable, blocked), 03 (read only);
//  positions 01/001 weighted average, 01/002 first in first out, 01/003 blocked, 02/001, 03/001;
//  goods P1 (counted in 个, packed 2 to a 包), P2 (picked by lot, mode 1), P3 (blocked),
//  P4 (supplier S1), 物料五 (Chinese code);
//  suppliers S1, S2 (blocked); customers C1, C2 (blocked); departments D1 (writeable), D2 (read
//  only); staff E1 (D1), E2 (D1, blocked), E3 (D2).
extern const char* const MasterDataSql;

class StorageTest : public ::testing::Test {
protected:
    tarvik::test::TestDatabase db;
    tarvik::test::TempProgramDir dir{StockIniFor(db.name())};
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TDMStorage> st;
    QStringList DeletedFiles;

    void SetUp() override;
    void TearDown() override;
    // Another workstation on the same account set.
    std::unique_ptr<tarvik::mysql::TMyConnection> OtherConnection() const;
    QString Scalar(const QString& sql) const { return db.scalar(sql).value_or(QStringLiteral("<NULL>")); }
};

} // namespace storagetest
