/*
 * Defines the account set's options as global variables and fills them from the settings table,
 * the local ini file or a fixed default. A single table ties each key to its ini section, its
 * default and a setter for its variable, and AssignDBSettings walks that table once per call. An
 * option missing from the table would keep its initial value for good.
 */
#include "foundation/common/DBSettings.h"

#include "platform/ini/TMemIniFile.h"

#include <vector>

// These initial values match the defaults in DBOptions; change both together, or an option would
// differ before and after loading.
bool bchangeprice = true;
bool bReprint = true;
bool bNoZeroQty = true;
int itemssuppliers = 0;
bool bsamevendor = false;
int BOMPurQty = 0;
int ProductPurQty = 0;
int CalcDiscountBy = 1;
bool bAutoCusPrice = false;
int FormatPriceFloat = 2;
int FormatQtyFloat = 2;
int FormatAmountFloat = 2;
int FormatQTYDESCFloat = 2;
int FormatExchangeRateFloat = 2;
int FormatSizeFloat = 2;
int FormatWeightFloat = 2;
int FormatDRFloat = 2;
int ShowQOH = 1;
int UseMoney = 0;
int GetPoints = 0;
int UsePoints = 0;
int GetGoods = 0;
bool bCopyLastTaxRate = true;

namespace {

// One option: its key, where a workstation keeps its fall-back (empty section: none) and
// the default.
struct TDBOption {
    const char* Key;
    const char* Section;
    int Default;
    std::function<void(int)> Assign;
};

// The setter keeps a reference, so the variable must outlive the option table, as the globals here
// do. For a bool, any value other than 0 becomes true.
template <class T>
std::function<void(int)> To(T& variable) {
    return [&variable](int value) { variable = static_cast<T>(value); };
}

const std::vector<TDBOption>& DBOptions() {
    static const std::vector<TDBOption> options = {
        {"bchangeprice", "switch", 1, To(bchangeprice)},
        {"bReprint", "switch", 1, To(bReprint)},
        {"bNoZeroQty", "switch", 1, To(bNoZeroQty)},
        {"itemssuppliers", "switch", 0, To(itemssuppliers)},
        {"bsamevendor", "switch", 0, To(bsamevendor)},
        {"BOMPurQty", "switch", 0, To(BOMPurQty)},
        {"ProductPurQty", "switch", 0, To(ProductPurQty)},
        {"CalcDiscountBy", "switch", 1, To(CalcDiscountBy)},
        {"bAutoCusPrice", "switch", 0, To(bAutoCusPrice)},
        {"FormatPriceFloat", "format", 2, To(FormatPriceFloat)},
        {"FormatQtyFloat", "format", 2, To(FormatQtyFloat)},
        {"FormatAmountFloat", "format", 2, To(FormatAmountFloat)},
        {"FormatQTYDESCFloat", "format", 2, To(FormatQTYDESCFloat)},
        {"FormatExchangeRateFloat", "format", 2, To(FormatExchangeRateFloat)},
        {"FormatSizeFloat", "format", 2, To(FormatSizeFloat)},
        {"FormatWeightFloat", "format", 2, To(FormatWeightFloat)},
        {"FormatDRFloat", "format", 2, To(FormatDRFloat)},
        {"ShowQOH", "format", 1, To(ShowQOH)},
        {"UseMoney", "", 0, To(UseMoney)},
        {"GetPoints", "", 0, To(GetPoints)},
        {"UsePoints", "", 0, To(UsePoints)},
        {"GetGoods", "", 0, To(GetGoods)},
        {"bCopyLastTaxRate", "", 1, To(bCopyLastTaxRate)},
    };
    return options;
}

} // namespace

void AssignDBSettings(const std::function<int(const QString& key)>& DBValue, const QString& stockIni) {
    const TMemIniFile ini(stockIni);
    // Each option is assigned on every call, so nothing remains from settings loaded before. If
    // DBValue throws, the options already handled keep their new values.
    for (const TDBOption& option : DBOptions()) {
        const QString key = QString::fromLatin1(option.Key);
        int value = DBValue(key);
        // -1 marks a missing row, so it cannot serve as a stored value of an option.
        if (value == -1) {
            const QString section = QString::fromLatin1(option.Section);
            // An option without a section never consults the workstation's file: UseMoney without
            // a row becomes 0 whatever the ini holds.
            value = section.isEmpty() ? option.Default : ini.ReadInteger(section, key, option.Default);
        }
        option.Assign(value);
    }
}
