#pragma once
// The goods' cost price that a receipt or a transfer leaves: the price of the goods' last line
// in the document, written once at the end of the posting in one statement for all its goods.
// The goods rows were locked for update before the balance rows (LockOrder.h).

#include "platform/mysql/MyConnection.h"

#include <QString>
#include <utility>
#include <vector>

namespace posting {

class TGoodsCostPrices {
public:
    // A line of the goods sets its cost price; a later line of the same goods wins.
    void Add(const QString& partNumber, double unitPrice) { m_lines.emplace_back(partNumber, unitPrice); }
    // The profit rate follows the new cost price against the selling price without tax; with no
    // selling price there is no rate to compute and the old one stays. The cost price is a
    // convenience for the goods list: when the statement fails, each line's price is written
    // on its own as the lines come, and a failing one is left out (logged); the posting stands.
    void Write(tarvik::mysql::TMyConnection& conn, int priceDecimals);

private:
    std::vector<std::pair<QString, double>> m_lines;  // in line order
};

}  // namespace posting
