/*
 * Holds the small helpers the sales editors share: filling the contact box and new grid rows, and
 * supplying report aliases and values. For a report, the Add functions append the "name=caption"
 * entries, while AppendSalesReportRules appends the functions that later produce the values under
 * the same names. The grid helpers rely on the column numbers of the shared sales line head.
 */
#include "documents/sales/SalesEditing.h"

#include "datamodule/DM.h"
#include "datamodule/DMTitles.h"
#include "datamodule/RecUSER.h"
#include "documents/inventory/StockEditing.h"
#include "documents/sales/lines/SalesLineGrid.h"
#include "documents/trade/PurchasePartNumberEntry.h"
#include "documents/trade/TTradeVoucherForm.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/MasterRecords.h"
#include "foundation/language/Language.h"

#include "foundation/common/DateGuid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QTimeEdit>
#include <QLineEdit>

void LoadCustomerContacts(QComboBox* ABox, const QString& ACustomerNO, bool ASelectFirst) {
    QStringList contacts;
    GetAddressList(*DM, contacts, ACustomerNO);
    // The text has to be saved before clear(), which empties the box's edit line as well. It comes
    // back also when the first contact was wanted but the customer has none.
    const QString shown = ABox->currentText();
    ABox->clear();
    ABox->addItems(contacts);
    if (ASelectFirst && !contacts.isEmpty())
        ABox->setCurrentIndex(0);
    else
        ABox->setEditText(shown);
}

// Stops at the shorter of grid and list, so 25 head cells in a 36-column grid fill columns 0 to
// 24. Skipped empty texts would leave old content standing, hence the need for an empty row.
void SetNewRowCells(TImpStringgrid& AGrid, int ARow, const QStringList& ACells) {
    for (int k = 0; k < AGrid.ColCount() && k < ACells.size(); ++k)
        if (!ACells[k].isEmpty()) AGrid.SetCells(k, ARow, ACells[k]);
}

QVariant PickerDateTime(const QDateEdit* ADate, const QTimeEdit* ATime) {
    return QVariant(CombineDateTime(ADate->dateTime(), QDateTime(QDate(1899, 12, 30), ATime->time())));
}

void AddContactPartAliases(QStringList& AList, const QString& ACaption) {
    // The numbers are grid columns of the customer list, not positions in the contact line, where
    // A_Mobile is part 2.
    const std::pair<const char*, int> parts[] = {{"A_Contact", 2}, {"A_Address", 6}, {"A_Mobile", 3}, {"A_Tel", 4}};
    for (const auto& [name, column] : parts)
        AList << QStringLiteral("%1=%2/%3")
                     .arg(QLatin1String(name), ACaption,
                          ReadLangString(QStringLiteral("FrmGfdw"),
                                         QStringLiteral("DBGrid1.Columns[%1].Title.Caption").arg(column), QString()));
}

void AddAmountInWordsAliases(QStringList& AList, const TImpStringgrid& AGrid) {
    const QString words = GetLangString(QStringLiteral("DXJE"));
    AList << QStringLiteral("RMBDX=%1/%2").arg(words, AGrid.Columns()->Items(24)->Title()->Caption());
    AList << QStringLiteral("NoTaxRMBDX=%1/%2").arg(words, AGrid.Columns()->Items(22)->Title()->Caption());
}

// Either flag alone is enough to hide the amounts.
bool SalesAmountsInWordsHidden() { return CurrentUser.HidePrice != 0 || CurrentUser.HideSellingPrice != 0; }

void AppendSalesReportRules(std::vector<TTradeReportRule>& ARules, std::function<QString()> AContact,
                            std::function<QString()> AEmployee, const TImpStringgrid& ATotals) {
    const char* const parts[] = {"A_Contact", "A_Address", "A_Mobile", "A_Tel", "A_EMail"};
    for (int i = 0; i < 5; ++i)
        ARules.push_back({parts[i], [AContact, i] { return QVariant(TitleItem(AContact(), i)); }});
    ARules.push_back({"EmployeeName", [AEmployee] { return QVariant(TitleItem(AEmployee(), 1)); }});
    ARules.push_back({"DeaprtmentName", [AEmployee] { return QVariant(TitleItem(AEmployee(), 2)); }});
    // The rules keep a pointer to the grid, not a copy, so the grid must outlive them; totals and
    // price flags are read when a rule runs.
    const TImpStringgrid* totals = &ATotals;
    ARules.push_back({"RMBDX", [totals] { return CapitalAmount(*totals, 24, SalesAmountsInWordsHidden()); }});
    ARules.push_back({"NoTaxRMBDX", [totals] { return CapitalAmount(*totals, 22, SalesAmountsInWordsHidden()); }});
}
