/*
 * Answers price and discount questions for a customer, sale type or promotion, and reads bills of
 * material from the bom and wz tables. The price functions hand their results back through
 * reference parameters, and the bool tells whether something usable was found; on false, the
 * parameters may be unchanged or partly written. In bom, partnumber is the assembly and
 * partnumberlist the component, so one walk goes up from a part to its users while the cost sum
 * goes down one level. Goods flagged encrypt lose their descriptive texts when the current user's
 * HideEncryptGoods is set.
 */
#include "datamodule/DMPartnerPrices.h"

#include "datamodule/DMSqlValue.h"
#include "datamodule/DMValidators.h"
#include "foundation/common/DiscountRate.h"
#include "foundation/common/Rounding.h"

#include <QSet>

using tarvik::mysql::TMyQuery;

bool GetCus_Price(TDM& dm, const QString& ACustomerNO, const QString& APartNumber, double& AFCPrice, double& APrice,
                  double& ADR, QString& ADRDesc) {
    TMyQuery query(dm.dmglobal);
    query.Open(QString("select FCSalePrice,SalePrice,DR,DRDesc from cus_wz where CustomerNo=%1 and partnumber=%2")
                   .arg(SQLValue(ACustomerNO), SQLValue(APartNumber)));
    if (query.RecordCount() == 0) return false;
    // A row gives exactly one of the three: the foreign-currency price wins over the price,
    // the price over the discount.
    AFCPrice = query.Value(0, 0).AsFloat();
    // Returning here leaves APrice, ADR and ADRDesc as the caller passed them, so they must be
    // initialised beforehand.
    if (AFCPrice > 0) return true;
    APrice = query.Value(0, 1).AsFloat();
    if (APrice > 0) return true;
    const double dr = query.Value(0, 2).AsFloat();
    if (dr <= 0) return false;
    ADR = ConvertDiscountRate(dr);
    ADRDesc = query.Value(0, 3).AsString();
    return true;
}

bool GetCus_DR(TDM& dm, const QString& ACustomerNO, double& ADR, QString& ADRDesc) {
    const RecCustomer customer = GetCustomer(dm, ACustomerNO);
    // Without a positive discount both outputs keep the caller's values.
    if (customer.DR <= 0) return false;
    ADR = ConvertDiscountRate(customer.DR);
    ADRDesc = customer.DRDesc;
    return true;
}

bool GetSaleTypePrice(TDM& dm, const QString& APartNumber, const QString& ASaleType, double& AFCSaleTypePrice,
                      double& ASaleTypePrice) {
    TMyQuery query(dm.dmglobal);
    query.Open(QString("select FCSalePrice,SalePrice from xsfs_wz where partnumber=%1 and WayOfSale=%2")
                   .arg(SQLValue(APartNumber), SQLValue(ASaleType)));
    // Unlike GetCus_Price, a row is enough for true even when both prices are zero, so the caller
    // has to check the amounts.
    if (query.RecordCount() == 0) return false;
    AFCSaleTypePrice = query.Value(0, 0).AsFloat();
    ASaleTypePrice = query.Value(0, 1).AsFloat();
    return true;
}

bool GetPromotionPrice(TDM& dm, const QString& APartNumber, const QString& AType, double AQty,
                       double& AFCPromotionPrice, double& APromotionPrice, int AIsSale) {
    // The quantity is compared with the thresholds as the operator sees it, at two decimals.
    TMyQuery query(dm.dmglobal);
    // Sorting by qty downwards picks the highest threshold reached: with rows at 10 and 50, a
    // quantity of 60 gets the 50 row and 9.99 gets none. Both end dates count, by the database
    // server's date.
    query.Open(QString("select fcprice,price from promotion_wz where partnumber=%1 and promotiontype=%2 and issale=%3 "
                       "and %4>=qty and date(now()) between promotionfrom and promotionend order by qty desc limit 0,1")
                   .arg(SQLValue(APartNumber), SQLValue(AType), QString::number(AIsSale), FormatFloatFixed(AQty, 2)));
    if (query.RecordCount() == 0) return false;
    AFCPromotionPrice = query.Value(0, 0).AsFloat();
    APromotionPrice = query.Value(0, 1).AsFloat();
    return true;
}

namespace {

// The flag is found by name because its position differs: column 6 in UsersStatement, column 11 in
// GetBOMGoodsList.
bool HiddenGoods(const TMyQuery& query, int row) {
    return CurrentUser.HideEncryptGoods && query.Value(row, query.FieldByName("encrypt")).AsInteger() != 0;
}

// Selects the assemblies that directly contain the part, each once however many bom lines name it.
// Label relies on partnumber and name staying the first two columns.
QString UsersStatement(const QString& part) {
    return "SELECT partnumber,name,Specification,description1,description2,description3,encrypt FROM wz WHERE "
           "partnumber IN (SELECT partnumber FROM bom where partnumberlist=" +
           SQLValue(part) + ") ORDER BY partnumber";
}

// An assembly's label in a chain: its name, or its part number in brackets when hidden.
QString Label(const TMyQuery& query, int row) {
    const QString part = query.Value(row, 0).AsString();
    return HiddenGoods(query, row) ? "[" + part + "]" : query.Value(row, 1).AsString();
}

} // namespace

bool GetBOMGoodsList(TDM& dm, QStringList& tsBOMGoodsList) {
    tsBOMGoodsList.clear();
    TMyQuery query(dm.dmglobal);
    query.Open("SELECT partnumber,name,Specification,description1,description2,description3,producingarea,csize,bsize,"
               "GrossWeight,NetWeight,encrypt FROM wz WHERE partnumber IN (SELECT partnumber FROM bom) ORDER BY "
               "partnumber");
    for (int row = 0; row < query.RecordCount(); ++row) {
        if (HiddenGoods(query, row)) {
            tsBOMGoodsList << query.Value(row, 0).AsString();
            continue;
        }
        QStringList texts;
        // Stops at producingarea; empty texts still leave their separators.
        for (int column = 0; column <= 6; ++column) texts << query.Value(row, column).AsString();
        tsBOMGoodsList << texts.join(" - ");
    }
    return true;
}

// Builds one chain per direct user, topmost assembly first. If the part is used in A and C, and A
// in B, the result is "B\A*C". It runs on the shared SQLQuery1, so a result the caller still has
// open there is lost.
QString GetBOMDepDesc(TDM& dm, const QString& APartNumber) {
    TMyQuery& direct = dm.SQLQuery1;
    direct.Close();
    direct.Open(UsersStatement(APartNumber));
    QString result;
    for (int row = 0; row < direct.RecordCount(); ++row) {
        QStringList chain{Label(direct, row)};
        // Part numbers compare as the database does, ignoring case. A bill that contains an
        // assembly inside itself would lead the walk upwards for ever: the chain stops before
        // an assembly it already holds.
        QSet<QString> inChain{direct.Value(row, 0).AsString().toUpper()};
        QString current = direct.Value(row, 0).AsString();
        for (;;) {
            TMyQuery users(dm.dmglobal);
            users.Open(UsersStatement(current));
            if (users.RecordCount() == 0) break;
            // Above the direct users only the first assembly by part number is followed, so
            // further branches do not appear.
            const QString next = users.Value(0, 0).AsString();
            if (inChain.contains(next.toUpper())) break;
            inChain.insert(next.toUpper());
            chain.prepend(Label(users, 0));
            current = next;
        }
        for (const QString& label : chain) result += label + "\\";
        result[result.size() - 1] = '*';
    }
    direct.Close();
    // Drops the final '*'; a part used nowhere gives an empty string, which chop leaves alone.
    result.chop(1);
    return result;
}

double GetBOMTotalPrice(TDM& dm, const QString& APartNumber) {
    TMyQuery query(dm.dmglobal);
    query.Open("select sum(bom.Quantity*wz.UnitPrice) from bom,wz where bom.partnumberlist=wz.partnumber and "
               "bom.partnumber=" + SQLValue(APartNumber));
    // An aggregate over no matching rows still returns one row, holding NULL, which becomes 0
    // here.
    if (query.RecordCount() == 0 || query.Value(0, 0).IsNull()) return 0;
    return query.Value(0, 0).AsFloat();
}
