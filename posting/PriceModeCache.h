#pragma once
// The costing method of each position a posting meets, read once per posting: a position
// re-costed on another workstation counts from the next posting on.

#include "foundation/common/CommonEnums.h"
#include "platform/mysql/MyConnection.h"

#include <QString>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace posting {

class TPriceModeCache {
public:
    explicit TPriceModeCache(tarvik::mysql::TMyConnection& Conn) : conn(Conn) {}
    TPriceMode Of(const QString& WarehouseCode, const QString& PositionCode);
    // Reads the methods of every position of a document with one statement.
    void Preload(const std::vector<std::pair<QString, QString>>& Positions);
    // The method read with a document's lines; none when the position has no row.
    void Note(const QString& WarehouseCode, const QString& PositionCode, std::optional<int> Mode);

private:
    tarvik::mysql::TMyConnection& conn;
    std::map<QString, TPriceMode> modes;  // by warehouse and position, letter case folded
    // The position asked for last, as written: the lines of a document mostly name one. A
    // method once known does not change within the cache.
    QString lastWarehouse, lastPosition;
    std::optional<TPriceMode> lastMode;
};

}  // namespace posting
