#pragma once
// The signed-in operator and his rights, read by every part of the program.

#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <vector>

// One operator row of table "user". Every right is the integer of its column (0 no, 1 yes);
// restrictions forbid what they name. poLimit is the highest purchase-order amount the operator
// may post.
struct RecUSER {
    int ID = 0;
    QString UserName;  // as typed at sign-in
    // The stored password hash (never the typed password): the screen lock and the password
    // change check against it.
    QString PassWord;
    quint8 Login = 0;
    QDateTime LoginDateTime;  // server time at sign-in
    quint8 HideProhibited = 0;
    quint8 GoodsInfo = 0;
    quint8 GoodsInfoRead = 0;
    quint8 SupplierInfo = 0;
    quint8 SupplierInfoRead = 0;
    quint8 CustomerInfo = 0;
    quint8 CustomerInfoRead = 0;
    quint8 DeptEEInfo = 0;
    quint8 DeptEEInfoRead = 0;
    quint8 EditSelf = 0;
    quint8 PrintAfterKA = 0;
    quint8 NoEditAfterPrint = 0;
    quint8 Invoice = 0;
    quint8 ViewSelfSupplier = 0;
    quint8 HideEncryptGoods = 0;
    quint8 NoDuplicatePrint = 0;
    quint8 NoReportDesign = 0;
    quint8 CannotPrint = 0;
    quint8 NoImporting = 0;
    quint8 NoExporting = 0;
    quint8 SystemSetup = 0;
    quint8 HidePrice = 0;
    quint8 NoDelVoucher = 0;
    quint8 WarehouseMaintenance = 0;
    quint8 WarehouseMaintenanceRead = 0;
    quint8 FirstStock = 0;
    quint8 DraftInBill = 0;
    quint8 InBillManagement = 0;
    quint8 KeepingAccountsOfInBill = 0;
    quint8 DraftOutBill = 0;
    quint8 OutBillManagement = 0;
    quint8 KeepingAccountsOfOutBill = 0;
    quint8 DraftTransferBill = 0;
    quint8 KeepingAccountsOfTransferBill = 0;
    quint8 TransferBillManagement = 0;
    quint8 RealtimeStorage = 0;
    quint8 StockDetail = 0;
    quint8 StockBillByClass = 0;
    quint8 InOutDetail = 0;
    quint8 InStockingSummary = 0;
    quint8 OutStockingSummary = 0;
    quint8 TransferStockingSummary = 0;
    quint8 InStockingDetail = 0;
    quint8 OutStockingDetail = 0;
    quint8 TransferStockingDetail = 0;
    quint8 GoToNextMonth = 0;
    quint8 StocktakingBillGenerating = 0;
    quint8 StocktakingBillInput = 0;
    quint8 DetailedProfitAndLossBill = 0;
    quint8 ProfitAndLossJournal = 0;
    quint8 DivClassificationSummary = 0;
    quint8 StockQuantityDetail = 0;
    quint8 IndividualDrawingSummary = 0;
    quint8 DivDrawingSummary = 0;
    quint8 AgeOfStock = 0;
    quint8 OpenAccount = 0;
    quint8 rkflhz = 0;
    quint8 ckflhz = 0;
    quint8 dhflhz = 0;
    quint8 No_INV = 0;
    quint8 NoOffSet = 0;
    quint8 NoLessLowerLimt = 0;
    quint8 PRODBill = 0;
    quint8 PRODManagement = 0;
    quint8 KeepingAccountsOfPRODBill = 0;
    quint8 PRODDetail = 0;
    quint8 PRODTotal = 0;
    quint8 scdhflhz = 0;
    quint8 JobAssignBill = 0;
    quint8 JobAssignManagement = 0;
    quint8 KeepingAccountsOfJobAssignBill = 0;
    quint8 JobAssignDetail = 0;
    quint8 JobAssignTotal = 0;
    quint8 scpgflhz = 0;
    quint8 OutReqBill = 0;
    quint8 OutReqManagement = 0;
    quint8 KeepingAccountsOfOutReqBill = 0;
    quint8 OutReqDetail = 0;
    quint8 OutReqTotal = 0;
    quint8 OutReqflhz = 0;
    quint8 HideWage = 0;
    quint8 PRBill = 0;
    quint8 PRManagement = 0;
    quint8 KeepingAccountsOfPRBill = 0;
    quint8 POBill = 0;
    quint8 POManagement = 0;
    quint8 KeepingAccountsOfPOBill = 0;
    quint8 PIBill = 0;
    quint8 PIManagement = 0;
    quint8 KeepingAccountsOfPIBill = 0;
    quint8 PRDetail = 0;
    quint8 PRTotal = 0;
    quint8 cgsqflhz = 0;
    quint8 PurchaseOrderDetail = 0;
    quint8 PurchaseOrderTotal = 0;
    quint8 cgdhflhz = 0;
    quint8 PurchaseInDetail = 0;
    quint8 PurchaseInTotal = 0;
    quint8 PurchaseInGFWZTotal = 0;
    quint8 cgrkflhz = 0;
    double poLimit = 0;
    quint8 HideSellingPrice = 0;
    quint8 DraftSellingBill = 0;
    quint8 SellingBillManagement = 0;
    quint8 KeepingAccountsOfSBill = 0;
    quint8 SellingDetail = 0;
    quint8 SellingSummary = 0;
    quint8 CusSaleTotal = 0;
    quint8 xsckflhz = 0;
    quint8 NoEditSalePrice = 0;
    quint8 PointsStatement = 0;
    quint8 NoEditDR = 0;
    quint8 Quotation = 0;
    quint8 QuotationManagement = 0;
    quint8 KeepingAccountsOfQuotation = 0;
    quint8 SOBill = 0;
    quint8 SOManagement = 0;
    quint8 KeepingAccountsOfSOBill = 0;
    quint8 QuotationDetail = 0;
    quint8 OrderDetail = 0;
    quint8 OrderTotal = 0;
    quint8 SaleAchievement = 0;
    quint8 journal = 0;
    quint8 xsdhflhz = 0;
    quint8 MonthSaleroom = 0;
    quint8 No_Profit = 0;
    quint8 NoEditCostPrice = 0;
    quint8 MoreThanOrder = 0;
    quint8 ViewSelfCustomer = 0;
};

// A right column of table "user" and the field of RecUSER that holds it.
struct TUserRightColumn {
    const char* Column;
    quint8 RecUSER::*Field;
};
// Every byte-valued right column in declaration order (poLimit is read on its own).
const std::vector<TUserRightColumn>& UserRightColumns();

// The signed-in operator; empty before the first sign-in.
extern RecUSER CurrentUser;
// Set by the first successful sign-in and never reset.
extern bool bLoggedIn;
