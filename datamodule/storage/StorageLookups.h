#pragma once
// The master data a save or a read looks at: goods, warehouses and positions, partners,
// staff and departments. Each code is fetched once per operation and then answered from
// memory; the goods of a whole document are fetched with one query before its lines are
// checked. Forget() starts the next operation afresh, so a block set meanwhile is seen.

#include "foundation/common/MasterRecords.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace tarvik::mysql {
class TMyConnection;
}

// A goods item as storage needs it: the record and its "encrypt" mark.
struct TStorageGoods {
    RecWZ Wz;
    bool Encrypt = false;
};

class TStorageLookups {
public:
    explicit TStorageLookups(tarvik::mysql::TMyConnection& connection) : m_connection(connection) {}

    void Forget();
    // Fetches the goods of these codes with one query (codes already known are skipped).
    void PrefetchGoods(const QStringList& partNumbers);
    // The goods item, or nullptr when no goods have that code.
    const TStorageGoods* Goods(const QString& partNumber);
    // Fetches these positions (warehouse, position) and their warehouses with one query (codes
    // already known are skipped). A code it does not find as written is left to its own query.
    void PrefetchPositions(const std::vector<std::pair<QString, QString>>& positions);

    bool IsPositionExists(const QString& warehouse, const QString& position);
    bool IsWarehouseBlocked(const QString& warehouse);
    bool IsPositionBlocked(const QString& warehouse, const QString& position);
    // Empty codes exist and are never blocked.
    bool IsSupplierExists(const QString& code);
    bool IsSupplierBlocked(const QString& code);
    QString SupplierName(const QString& code);
    bool IsCustomerExists(const QString& code);
    bool IsCustomerBlocked(const QString& code);
    bool IsValidEE(const QString& workingNO);
    bool IsStaffBlocked(const QString& workingNO);
    // The employee's department; empty when the employee or the department is unknown.
    QString GetDepartmentNOByWorkingNO(const QString& workingNO);
    QString DepartmentName(const QString& departmentNO);

private:
    struct TRow {
        bool Exists = false;
        bool Blocked = false;
        QString Text;  // name, or the employee's department
    };
    // The (block, text) row that `sql` selects, cached under `cacheKey`.
    const TRow& Fetch(QHash<QString, TRow>& cache, const QString& cacheKey, const QString& sql);
    const TRow& Position(const QString& warehouse, const QString& position);
    const TRow& Supplier(const QString& code);
    const TRow& Customer(const QString& code);
    const TRow& Staff(const QString& workingNO);

    tarvik::mysql::TMyConnection& m_connection;
    QHash<QString, std::optional<TStorageGoods>> m_goods;
    QHash<QString, TRow> m_warehouses, m_positions, m_suppliers, m_customers, m_staff, m_departments;
};
