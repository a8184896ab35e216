/*
 * Turns rows of the master data sets into the in-memory caches that are looked up by code, and
 * gives each row a display title. For each row an OnParse method has a setRec method fill a
 * record, puts that record into a cache under its upper-case code, and writes the title into the
 * "_name" field. The setRec methods also decide, from the rights in CurrentUser, which texts are
 * replaced by a mask, so CurrentUser must be filled before rows are parsed. Edits to the company
 * record go the other way, back to the database.
 */
#include "datamodule/DM.h"

#include "foundation/common/PYCode.h"
#include "foundation/common/SqlText.h"

#include <QHash>
#include <unordered_map>

namespace {

// Column positions of the data set a filler last saw: the loaders call the fillers once per
// row, and looking fifty names up by text for every one of fifty thousand goods rows would
// dominate the load. The fillers name their columns by literals, so after the first row of a
// load each name is found by the literal's address alone.
class TColumns {
public:
    // The caches belong to the thread and outlive the object, so constructing one per row costs
    // only the comparison of the field definitions. They describe one column layout at a time; a
    // data set with another layout rebuilds them.
    explicit TColumns(TDM::TDataSet& dataSet) : m_dataSet(dataSet) {
        thread_local std::vector<tarvik::data::TFieldDef> cachedDefs;
        thread_local QHash<QString, int> cachedIndex;
        thread_local std::unordered_map<const char*, int> cachedLiterals;
        if (cachedDefs != dataSet.FieldDefs()) {
            cachedDefs = dataSet.FieldDefs();
            cachedIndex.clear();
            cachedLiterals.clear();
            for (int i = 0; i < static_cast<int>(cachedDefs.size()); ++i) {
                const QString key = cachedDefs[size_t(i)].Name.toLower();
                // Of two columns whose names differ only in case, the first keeps the key.
                if (!cachedIndex.contains(key)) cachedIndex.insert(key, i);
            }
        }
        // Points into the shared caches, not at a copy. Constructing a TColumns over a different
        // layout changes what an older object sees, so the older one must not be used after that.
        m_index = &cachedIndex;
        m_literals = &cachedLiterals;
    }
    // Pass only names that live as long as the program, such as literals: the address is the key,
    // and a buffer reused for another name would return the earlier column. Equal literals at two
    // addresses merely cost one more search by text.
    tarvik::data::TField& operator[](const char* name) const {
        auto found = m_literals->find(name);
        // A name that is not in the layout is remembered as -1, so it is searched in the index
        // only once.
        if (found == m_literals->end())
            found = m_literals->emplace(name, m_index->value(QString::fromLatin1(name).toLower(), -1)).first;
        const int i = found->second;
        // Unknown names are left to FieldByName, which then decides how a missing column is
        // handled.
        return i >= 0 ? m_dataSet.Fields(i) : m_dataSet.FieldByName(QString::fromLatin1(name));
    }
    QString S(const char* name) const { return (*this)[name].AsString(); }
    double F(const char* name) const { return (*this)[name].AsFloat(); }
    int I(const char* name) const { return static_cast<int>((*this)[name].AsInteger()); }

private:
    TDM::TDataSet& m_dataSet;
    const QHash<QString, int>* m_index = nullptr;
    std::unordered_map<const char*, int>* m_literals = nullptr;
};

const QString Masked = QStringLiteral("***");

// Fills "_name" only while it is empty, so a title already present is kept, even if the code or
// name has changed since.
void SetTitle(TDM::TClientDataSet& dataSet, const QString& title) {
    // The temporary TColumns ends with this statement; the reference stays usable because the
    // field belongs to the data set.
    tarvik::data::TField& name = TColumns(dataSet)["_name"];
    if (!name.AsString().isEmpty()) return;
    // In Browse state the row needs its own Edit and Post. In another state an edit is already
    // under way, so only the value is set and the post is left to whoever began it.
    if (dataSet.State() == tarvik::data::TDataSetState::Browse) {
        dataSet.Edit();
        name.SetAsString(title);
        dataSet.Post();
    } else {
        name.SetAsString(title);
    }
}

// The maps serve as sets: the trimmed name is the key, the value stays an empty QVariant, and
// partners in the same city share one entry.
void AddPlaces(TDM& dm, const QString& city, const QString& state, const QString& country) {
    dm.mapCity.Put(city.trimmed(), QVariant());
    dm.mapState.Put(state.trimmed(), QVariant());
    dm.mapCountry.Put(country.trimmed(), QVariant());
}

} // namespace

// Has to run before the rows are parsed, since clearing afterwards would drop the entries they
// add. The same holds for the other load handlers below.
void TDM::OnWarehouseLoad() {
    LoadWarehouseRights();
    WCache.Clear();
}
void TDM::OnDeptLoad() {
    LoadDeptRights();
    DeptCache.Clear();
}
void TDM::OnPositionLoad() { PCache.Clear(); }
void TDM::OnCustomerLoad() { CustCache.Clear(); }
void TDM::OnSupplierLoad() { SupCache.Clear(); }
void TDM::OnEELoad() { PersonCache.Clear(); }
void TDM::OnWzLoad() { WzCache.Clear(); }

// One row yields two entries: code "a1" gives "A1" with the name and "A1_BLOCK" with the block
// flag. Look-ups must use the upper-case code.
void TDM::OnParseWarehouseRecord(TClientDataSet& DataSet) {
    const TColumns c(DataSet);
    const QString code = c.S("WarehouseCode");
    WCache.Put(code.toUpper(), c.S("WarehouseName"));
    WCache.Put(code.toUpper() + "_BLOCK", c.I("block"));
    SetTitle(DataSet, QString("%1 - %2").arg(code, c.S("WarehouseName")));
}

void TDM::OnParsePositionRecord(TClientDataSet& DataSet) {
    const TColumns c(DataSet);
    // The warehouse is part of the key, so equal position codes in two warehouses stay apart: "w1"
    // and "b2" give "W1/B2", with "W1/B2_BLOCK" and "W1/B2_PRICEMODE" beside it.
    const QString key = (c.S("WarehouseCode") + "/" + c.S("PositionCode")).toUpper();
    PCache.Put(key, c.S("PositionName"));
    PCache.Put(key + "_BLOCK", c.I("block"));
    PCache.Put(key + "_PRICEMODE", c.I("PriceMode"));
    SetTitle(DataSet, QString("%1 - %2").arg(c.S("PositionCode"), c.S("PositionName")));
}

void TDM::OnParseCustomerRecord(TClientDataSet& DataSet) {
    auto record = std::make_unique<RecCustomer>();
    setRecCustomer(DataSet, *record);
    // Taken from the filled record and not from the row, so a masked partner adds "***" instead of
    // its real city.
    AddPlaces(*this, record->City, record->State, record->Country);
    const TColumns c(DataSet);
    const QString code = c.S("CustomerNO");
    // The cache takes ownership and record is null from here on; that is why the code was read
    // beforehand.
    CustCache.Put(code.toUpper(), std::move(record));
    SetTitle(DataSet, QString("%1 - %2").arg(code, c.S("CropName")));
}

void TDM::OnParseSupplierRecord(TClientDataSet& DataSet) {
    auto record = std::make_unique<RecSupplier>();
    setRecSupplier(DataSet, *record);
    AddPlaces(*this, record->City, record->State, record->Country);
    const TColumns c(DataSet);
    const QString code = c.S("SupplierNO");
    SupCache.Put(code.toUpper(), std::move(record));
    SetTitle(DataSet, QString("%1 - %2").arg(code, c.S("CropName")));
}

void TDM::OnParseDeptRecord(TClientDataSet& DataSet) {
    auto record = std::make_unique<RecDept>();
    setRecDept(DataSet, *record);
    // Title and key are copied out before the move below, which leaves record null.
    const QString title = QString("%1 - %2").arg(record->DepartmentNO, record->DepartmentName);
    const QString key = record->DepartmentNO.toUpper();
    DeptCache.Put(key, std::move(record));
    SetTitle(DataSet, title);
}

void TDM::OnParseEERecord(TClientDataSet& DataSet) {
    auto record = std::make_unique<RecPerson>();
    setRecPerson(DataSet, *record);
    // Makes sure DeptCache can be searched even when employees are parsed first. This may parse
    // department rows and so rebuild the column cache, which is harmless here because
    // setRecPerson's TColumns is already gone.
    LoadDept(false);
    // An unknown department gives null, and the title then ends after the second dash with no
    // name.
    const RecDept* dept = DeptCache.Get(record->DepartmentNO.toUpper());
    const QString title = QString("%1 - %2 - %3").arg(record->WorkingNO, record->Name, dept ? dept->DepartmentName : QString());
    const QString key = record->WorkingNO.toUpper();
    PersonCache.Put(key, std::move(record));
    SetTitle(DataSet, title);
}

void TDM::OnParseWzRecord(TClientDataSet& DataSet) {
    auto record = std::make_unique<RecWZ>();
    setRecWz(DataSet, *record);
    // The goods title is what the keyword search matches: code, descriptions and initials.
    const QString text = record->Name + " " + record->Specification + " " + record->description1 + " " +
                         record->description2 + " " + record->description3;
    // Built from the record, so goods masked by setRecWz can be found by part number but not by
    // their real description.
    const QString title = record->PartNumber + " " + text + " " + GetPYCode(text);
    const QString key = record->PartNumber.toUpper();
    WzCache.Put(key, std::move(record));
    SetTitle(DataSet, title);
}

void TDM::setRecWz(TDataSet& ADataSet, RecWZ& GoodsInfo) {
    // Starting from a fresh record keeps values of an earlier row out of a reused object.
    GoodsInfo = RecWZ{};
    const TColumns c(ADataSet);
    GoodsInfo.PartNumber = c.S("PartNumber");
    // Both conditions are needed: the operator has encrypted goods hidden and this row is marked
    // as encrypted. Part number, unit, prices and measures are filled either way.
    if (CurrentUser.HideEncryptGoods && c.I("encrypt") != 0) {
        GoodsInfo.Name = GoodsInfo.Specification = GoodsInfo.description1 = GoodsInfo.description2 =
            GoodsInfo.description3 = GoodsInfo.ProducingArea = GoodsInfo.SupplierNO = GoodsInfo.Memo =
                GoodsInfo.PYCode = Masked;
    } else {
        GoodsInfo.Name = c.S("Name");
        GoodsInfo.Specification = c.S("Specification");
        GoodsInfo.description1 = c.S("description1");
        GoodsInfo.description2 = c.S("description2");
        GoodsInfo.description3 = c.S("description3");
        GoodsInfo.ProducingArea = c.S("ProducingArea");
        GoodsInfo.SupplierNO = c.S("SupplierNO");
        GoodsInfo.Memo = c.S("Memo");
        GoodsInfo.PYCode = c.S("PYCode");
    }
    GoodsInfo.sUnit = c.S("Unit");
    GoodsInfo.UnitPrice = c.F("UnitPrice");
    GoodsInfo.ScrapRate = c.F("ScrapRate");
    GoodsInfo.SOQuotaLimit = c.I("SOQuotaLimit");
    GoodsInfo.ProdDept = c.S("ProdDept");
    GoodsInfo.SellingPrice = c.F("SellingPrice");
    GoodsInfo.TaxRate = c.F("TaxRate");
    GoodsInfo.FCPrice = c.F("FCPrice");
    GoodsInfo.ProcessingPrice = c.F("ProcessingPrice");
    GoodsInfo.UpperLimit = c.F("UpperLimit");
    GoodsInfo.LowerLimit = c.F("LowerLimit");
    GoodsInfo.I_CATG_ID = c.S("I_CATG_ID");
    GoodsInfo.PickMode = c.I("PickMode");
    GoodsInfo.ShelfLife = c.F("ShelfLife");
    GoodsInfo.L = c.F("L");
    GoodsInfo.W = c.F("W");
    GoodsInfo.H = c.F("H");
    GoodsInfo.BL = c.F("BL");
    GoodsInfo.BW = c.F("BW");
    GoodsInfo.BH = c.F("BH");
    GoodsInfo.GrossWeight = c.F("GrossWeight");
    GoodsInfo.NetWeight = c.F("NetWeight");
    GoodsInfo.CSize = c.F("CSize");
    GoodsInfo.BSize = c.F("BSize");
    GoodsInfo.QtyDescMode = c.I("QtyDescMode");
    // Runs parallel to reservedNames: entry i of both must mean the same column, and the loop
    // bound of 10 must match their length.
    QString* reserved[] = {&GoodsInfo.Reserved0, &GoodsInfo.Reserved1, &GoodsInfo.Reserved2, &GoodsInfo.Reserved3,
                           &GoodsInfo.Reserved4, &GoodsInfo.Reserved5, &GoodsInfo.Reserved6, &GoodsInfo.Reserved7,
                           &GoodsInfo.Reserved8, &GoodsInfo.Reserved9};
    // Static, so the addresses handed to TColumns stay the same from row to row.
    static const char* const reservedNames[] = {"Reserved0", "Reserved1", "Reserved2", "Reserved3", "Reserved4",
                                                "Reserved5", "Reserved6", "Reserved7", "Reserved8", "Reserved9"};
    for (int i = 0; i < 10; ++i) *reserved[i] = c.S(reservedNames[i]);
    GoodsInfo.BOMCostPrice = c.F("BOMCostPrice");
    GoodsInfo.Block = c.I("block") != 0;
    GoodsInfo.step = c.I("step");
    GoodsInfo.photograph_url = c.S("photograph_url");
}

namespace {

// The contact details both partner records carry, masked unless the operator may see them.
template <class Record>
void FillPartnerDetails(const TColumns& c, Record& r, bool visible) {
    // Chooses for each column between its text and the mask, so a detail added through v follows
    // the same visibility rule.
    auto v = [&](const char* column) { return visible ? c.S(column) : Masked; };
    r.CropName = v("CropName");
    r.Address = v("Address");
    r.Tel = v("Tel");
    r.Fax = v("Fax");
    r.Street = v("Street");
    r.City = v("City");
    r.State = v("State");
    r.Country = v("Country");
    r.ZIPCode = v("ZIPCode");
    r.TaxNo = v("TaxNo");
    r.BankOfDeposit = v("BankOfDeposit");
    r.Contact = v("Contact");
    r.Contact_Tel = v("Contact_Tel");
    r.QQSKYPE = v("QQ");
    r.Email = v("Email");
    r.Web = v("Web");
    r.Memo = v("Memo");
    r.PayType = v("PayType");
}

} // namespace

void TDM::setRecCustomer(TDataSet& ADataSet, RecCustomer& ACustomer) {
    ACustomer = RecCustomer{};
    const TColumns c(ADataSet);
    ACustomer.CustomerNO = c.S("CustomerNO");
    // Two conditions must hold: the write or the read right, and, for operators limited to their
    // own customers, ownership of the row. With CustomerInfo 0, CustomerInfoRead 1 and
    // ViewSelfCustomer 1, a row of another owner is masked.
    const bool visible = (CurrentUser.CustomerInfo || CurrentUser.CustomerInfoRead) &&
                         (!CurrentUser.ViewSelfCustomer || c.S("Owner") == CurrentUser.UserName);
    FillPartnerDetails(c, ACustomer, visible);
    // Kept out of FillPartnerDetails because the two partner records spell this member
    // differently, AccountNO here and AccountNo for suppliers.
    ACustomer.AccountNO = visible ? c.S("AccountNo") : Masked;
    ACustomer.DR = c.F("DR");
    ACustomer.DRDesc = c.S("DRDesc");
    ACustomer.block = c.I("block");
}

void TDM::setRecSupplier(TDataSet& ADataSet, RecSupplier& ASupplier) {
    ASupplier = RecSupplier{};
    const TColumns c(ADataSet);
    ASupplier.SupplierNo = c.S("SupplierNO");
    // The customer rule with the supplier rights; number and block flag are filled even when the
    // details are masked.
    const bool visible = (CurrentUser.SupplierInfo || CurrentUser.SupplierInfoRead) &&
                         (!CurrentUser.ViewSelfSupplier || c.S("Owner") == CurrentUser.UserName);
    FillPartnerDetails(c, ASupplier, visible);
    ASupplier.AccountNo = visible ? c.S("AccountNo") : Masked;
    ASupplier.block = c.I("block");
}

void TDM::setRecDept(TDataSet& ADataSet, RecDept& ADept) {
    ADept = RecDept{};
    const TColumns c(ADataSet);
    ADept.DepartmentNO = c.S("DepartmentNO");
    ADept.DepartmentPNO = c.S("DepartmentPNO");
    ADept.DepartmentName = c.S("DepartmentName");
    ADept.block = c.I("block");
}

void TDM::setRecPerson(TDataSet& ADataSet, RecPerson& APerson) {
    APerson = RecPerson{};
    const TColumns c(ADataSet);
    APerson.DepartmentNO = c.S("DepartmentNO");
    APerson.WorkingNO = c.S("WorkingNO");
    APerson.Name = c.S("Name");
    APerson.RegularHourWage = c.F("RegularHourWage");
    APerson.OverTimeHourWage = c.F("OverTimeHourWage");
    APerson.photograph_url = c.S("photograph_url");
    APerson.Block = c.I("block");
}

// Writes the posted company row back with a single UPDATE. Each listed name serves both as field
// of the data set and as column of the table, so it must exist in both. An empty Tel and a Fax of
// 12 become Tel=NULL,Fax="12".
void TDM::OurCompanyCDataSetAfterPost(TDataSet& DataSet) {
    static const char* const columns[] = {"CropName", "Address", "ZIPCode", "Tel",         "Fax", "TaxNo", "BankOfDeposit",
                                          "AccountNO", "Contact", "Contact_Tel", "QQ", "Email", "Memo"};
    QStringList assignments;
    for (const char* column : columns) {
        const QString text = DataSet.FieldByName(QLatin1String(column)).AsString();
        // An empty value is stored as NULL, decided here for this value alone.
        assignments << QLatin1String(column) + QStringLiteral("=") +
                           (text.isEmpty() ? QStringLiteral("NULL") : "\"" + EscapeSQLStr(text) + "\"");
    }
    // Only the row with the posted id is touched.
    ExecSQL("update ourcompany set " + assignments.join(',') + " where id=" +
                QString::number(DataSet.FieldByName("id").AsInteger()),
            false);
}
