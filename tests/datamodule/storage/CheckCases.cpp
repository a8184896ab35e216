/*
 * Counts the headers of all kinds before and after one save, so a row left in another kind's table
 * shows too.
 */
#include "tests/datamodule/storage/CheckCases.h"

namespace storagetest {

QString CheckCaseTest::StoredHeaders() const {
    QStringList counts;
    // One subquery per kind, joined by plus signs, gives a single total.
    for (const TKindCase& k : KindCases())
        counts << QString("(select count(*) from %1)").arg(GetVoucherHzTable(k.Type));
    return Scalar("select " + counts.join('+'));
}

void CheckCaseTest::RunCase() {
    const QString before = StoredHeaders();
    QString error;
    const bool ok = GetParam().Save(*st, error);
    EXPECT_EQ(error.toStdString(), GetParam().Expected.toStdString());
    EXPECT_EQ(ok, GetParam().Expected.isEmpty());
    EXPECT_FALSE(dm->dmglobal.InTransaction());
    EXPECT_EQ(StoredHeaders().toInt(), before.toInt() + (ok ? 1 : 0));
}

} // namespace storagetest
