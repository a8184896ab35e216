#pragma once
// The master-data records that the data module caches and hands out. Plain values: a copy
// is independent of the cache it came from.

#include <QString>

// One goods item (table "wz"); each field is the column of the same name unless noted.
struct RecWZ {
    QString PartNumber;
    QString Name;
    QString Specification;
    QString description1;
    QString description2;
    QString description3;
    QString sUnit;  // column "Unit", the main unit of measure
    double UnitPrice = 0;  // purchase price
    double FCPrice = 0;    // selling price in foreign currency
    double ProcessingPrice = 0;
    double UpperLimit = 0;
    double LowerLimit = 0;
    int PickMode = 0;  // 0 lots not traced; 1-3 the rule by which posting picks lots
    double ShelfLife = 0;  // days
    double ScrapRate = 0;
    QString ProdDept;  // producing department code
    int step = 0;      // 1 step, 2 tool, 3 finished good, 4 semi-finished part, 5 raw material
    int SOQuotaLimit = 0;  // materials issued within the sales-order quota (0/1)
    QString SupplierNO;
    QString ProducingArea;
    QString I_CATG_ID;  // category code
    double L = 0, W = 0, H = 0;     // product size (cm)
    double BL = 0, BW = 0, BH = 0;  // transport box size (cm)
    double GrossWeight = 0, NetWeight = 0;  // kg
    double CSize = 0, BSize = 0;  // product and transport volume (cm3)
    QString Memo;
    QString PYCode;  // pinyin initials of the name
    double SellingPrice = 0;
    int RoyaltyType = 0;  // commission on 0 amount, 1 quantity, 2 profit, 3 (price - base) x quantity
    double RoyaltyBase = 0;
    double RoyaltyRate = 0;  // percent
    double ProfitRate = 0;   // percent
    double TaxRate = 0;
    int QtyDescMode = 0;  // -1 main unit only, 0 combined ("1箱2条3包"), 1 one chosen unit
    QString Reserved0, Reserved1, Reserved2, Reserved3, Reserved4;
    QString Reserved5, Reserved6, Reserved7, Reserved8, Reserved9;
    double BOMCostPrice = 0;     // material cost from the bill of materials
    double BOMProcessPrice = 0;  // labour cost from the bill of materials
    QString photograph_url;
    bool Block = false;  // column "block"
};

// One node of a bill-of-materials tree.
struct Goods {
    QString PartNumber;
    QString Name;
    QString Specification;
    QString description1;
    QString description2;
    QString description3;
    QString producingarea;
    QString sUnit;
    double UnitPrice = 0;
    double Quantity = 0;
    double ScrapRate = 0;
    int SOQuotaLimit = 0;
    QString ProdDept;  // the department's title, not its code
    int step = 0;
};

// One customer (table "customer").
struct RecCustomer {
    QString CustomerNO;
    QString CropName;  // company name (the column is spelled this way)
    QString Address, Street, City, State, Country, ZIPCode;
    QString Tel, Fax, TaxNo, BankOfDeposit, AccountNO;
    QString Contact, Contact_Tel, QQSKYPE, Email, Web, Memo;
    double DR = 0;   // discount rate in percent
    QString DRDesc;  // chained discounts such as "-10 -20"
    int block = 0;   // non-zero: blocked
    QString PayType; // terms of payment
};

// One supplier (table "gfdw"); its field order differs from the customer's.
struct RecSupplier {
    QString SupplierNo;
    QString CropName;
    QString Address, Tel, Fax, Street, City, State, Country, ZIPCode;
    QString TaxNo, BankOfDeposit, AccountNo;
    QString Contact, Contact_Tel, QQSKYPE, Email, Web, Memo, PayType;
    int block = 0;
};

// One department (table "bm").
struct RecDept {
    QString DepartmentNO;
    QString DepartmentPNO;  // parent department
    QString DepartmentName;
    int block = 0;
};

// One member of staff (table "person").
struct RecPerson {
    QString DepartmentNO;
    QString WorkingNO;  // staff number, the key
    QString Name;
    double RegularHourWage = 0;
    double OverTimeHourWage = 0;
    QString photograph_url;
    int Block = 0;
};

// One unit of measure of a goods item (table "uomtrans", ordered by ID).
struct RecUomTrans {
    int ID = 0;           // position in the item's unit list
    int MainUOM = 0;      // 1 marks the main unit
    int MainDescUOM = 0;  // 1 marks the unit used by quantity descriptions
    QString UOMDescribe;  // the unit's name
    double TransRate = 0; // how many units of the next row make one unit of this row
};

// Copies every field of a goods record; the copy is independent of the source.
inline void CopyRecWZ(const RecWZ& source, RecWZ& dest) { dest = source; }

// Blanks a record: every text empty, every number zero.
template <class Record>
void ClearMem(Record& record) {
    record = Record{};
}
