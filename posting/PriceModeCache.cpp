#include "posting/PriceModeCache.h"

#include "posting/PostingLookups.h"

namespace posting {

TPriceMode TPriceModeCache::Of(const QString& WarehouseCode, const QString& PositionCode) {
    const QString key = (WarehouseCode + QChar(0x1f) + PositionCode).toUpper();
    auto it = modes.find(key);
    if (it == modes.end()) it = modes.emplace(key, ReadPriceMode(conn, WarehouseCode, PositionCode)).first;
    return it->second;
}

}  // namespace posting
