/*
 * Signs an operator in and turns the user row into the rights the rest of the program asks for.
 * Login checks the password, fills CurrentUser, has AssignRight derive RightHash from it, and then
 * loads the lookup data. CurrentUser is the shared state: the password recheck reads the value
 * Login left there, and the window rights are summed from its flags. The flags therefore have to
 * be in CurrentUser before RightHash is built.
 */
#include "datamodule/DM.h"

#include "datamodule/PassWordHash.h"
#include "foundation/common/SqlText.h"
#include "foundation/common/WriteLog.h"
#include "foundation/language/Language.h"

#include <initializer_list>

namespace {

// The guarded windows: the right (for master data the write and read flags, added) and the
// window classes it opens, in the order RightHash receives them.
struct TRightForms {
    // Pointers to members rather than values, so one constant table serves whichever operator is
    // in CurrentUser at the time.
    std::vector<quint8 RecUSER::*> Rights;
    // Each class listed here receives the same summed value; variants of one window share a right
    // by standing in the same entry.
    std::vector<const char*> Forms;
};

// Built once, on the first call, and returned by reference. A new guarded window needs an entry
// here, otherwise AssignRight puts no value for it into RightHash.
const std::vector<TRightForms>& RightForms() {
    static const std::vector<TRightForms> table = {
        {{&RecUSER::SupplierInfo, &RecUSER::SupplierInfoRead}, {"TFrmGfdw"}},
        {{&RecUSER::CustomerInfo, &RecUSER::CustomerInfoRead}, {"TFrmCustomer"}},
        {{&RecUSER::DeptEEInfo, &RecUSER::DeptEEInfoRead}, {"TFrmBmYg"}},
        {{&RecUSER::WarehouseMaintenance, &RecUSER::WarehouseMaintenanceRead}, {"TFrmkfhw"}},
        {{&RecUSER::FirstStock}, {"TFrmFirst"}},
        {{&RecUSER::PRODBill}, {"TFrmPROD"}},
        {{&RecUSER::JobAssignBill}, {"TFrmScpgd"}},
        {{&RecUSER::DraftInBill}, {"TFrmIN", "TFrmIN_multbatch", "TFrmMultIN", "TFrmMultIN_multbatch"}},
        {{&RecUSER::DraftOutBill}, {"TFrmOut", "TFrmMultOut"}},
        {{&RecUSER::DraftTransferBill}, {"TFrmMove", "TFrmMultMove"}},
        {{&RecUSER::PRODManagement}, {"TFrmPRODGL"}},
        {{&RecUSER::JobAssignManagement}, {"TFrmScpgdGL"}},
        {{&RecUSER::InBillManagement}, {"TFrmRkdgl"}},
        {{&RecUSER::OutBillManagement}, {"TFrmCkdGL"}},
        {{&RecUSER::TransferBillManagement}, {"TFrmDhdGL"}},
        {{&RecUSER::StockDetail}, {"TFrmShowdiyKCMX", "TFrmKCMX"}},
        {{&RecUSER::InOutDetail}, {"TFrmShowShpmx", "TFrmShowShpmx_mult"}},
        {{&RecUSER::RealtimeStorage}, {"TFrmShowSSKC"}},
        {{&RecUSER::StockQuantityDetail}, {"TFrmShowKcpcslmx"}},
        {{&RecUSER::AgeOfStock}, {"TFrmKlfx"}},
        {{&RecUSER::InStockingSummary}, {"TFrmShowRkhz"}},
        {{&RecUSER::rkflhz}, {"TFrmRkflhz"}},
        {{&RecUSER::OutStockingSummary}, {"TFrmShowCkhz"}},
        {{&RecUSER::IndividualDrawingSummary}, {"TFrmShowGrlyhz"}},
        {{&RecUSER::DivDrawingSummary}, {"TFrmShowBmwzhz"}},
        {{&RecUSER::DivClassificationSummary}, {"TFrmshowbmflhz"}},
        {{&RecUSER::ckflhz}, {"TFrmCkflhz"}},
        {{&RecUSER::TransferStockingSummary}, {"TFrmShowDchz", "TFrmShowDrhz"}},
        {{&RecUSER::dhflhz}, {"TFrmDhflhz"}},
        {{&RecUSER::PRODDetail}, {"TFrmShowPRODMx"}},
        {{&RecUSER::PRODTotal}, {"TFrmShowprodhz"}},
        {{&RecUSER::scdhflhz}, {"TFrmPRODFLHZ"}},
        {{&RecUSER::JobAssignDetail}, {"TFrmShowScpgMX"}},
        {{&RecUSER::JobAssignTotal}, {"TFrmShowScpgEEHz"}},
        {{&RecUSER::scpgflhz}, {"TFrmSCPGFLHZ"}},
        {{&RecUSER::InStockingDetail}, {"TFrmShowRkmx"}},
        {{&RecUSER::OutStockingDetail}, {"TFrmShowCkmx"}},
        {{&RecUSER::TransferStockingDetail}, {"TFrmShowDhmx"}},
        {{&RecUSER::StocktakingBillGenerating}, {"TFrmGenPDB"}},
        {{&RecUSER::StocktakingBillInput}, {"TFrmpdblr"}},
        {{&RecUSER::DetailedProfitAndLossBill}, {"TFrmYqmx"}},
        {{&RecUSER::ProfitAndLossJournal}, {"TFrmProfitAndLossKA"}},
        {{&RecUSER::GoToNextMonth}, {"TFrmJzxy"}},
        {{&RecUSER::OutReqBill}, {"TFrmOutReq"}},
        {{&RecUSER::OutReqManagement}, {"TFrmOutReqGL"}},
        {{&RecUSER::OutReqDetail}, {"TFrmOutReqMX"}},
        {{&RecUSER::OutReqTotal}, {"TFrmOutReqHZ"}},
        {{&RecUSER::GoodsInfo, &RecUSER::GoodsInfoRead}, {"TFrmwz"}},
        {{&RecUSER::PRBill}, {"TFrmPR"}},
        {{&RecUSER::POBill}, {"TFrmPurchaseOrder", "TFrmPurchaseOrder_multtaxrate"}},
        {{&RecUSER::PIBill}, {"TFrmPur_in", "TFrmPur_in_multtaxrate", "TFrmPur_in_multbatch", "TFrmPur_in_multbatch_multtaxrate", "TFrmMultPur_in", "TFrmMultPur_in_multtaxrate", "TFrmMultPur_in_multbatch", "TFrmMultPur_in_multbatch_multtaxrate"}},
        {{&RecUSER::PRManagement}, {"TFrmPRGL"}},
        {{&RecUSER::POManagement}, {"TFrmPurchaseOrderGL"}},
        {{&RecUSER::PIManagement}, {"TFrmPur_inGL"}},
        {{&RecUSER::PRDetail}, {"TFrmShowPRMx"}},
        {{&RecUSER::PRTotal}, {"TFrmShowprhz"}},
        {{&RecUSER::cgsqflhz}, {"TFrmPRFLHZ"}},
        {{&RecUSER::PurchaseOrderDetail}, {"TFrmShowPurchaseorderMx"}},
        {{&RecUSER::PurchaseOrderTotal}, {"TFrmShowpurchaseorderhz"}},
        {{&RecUSER::cgdhflhz}, {"TfrmPurchaseorderflhz"}},
        {{&RecUSER::PurchaseInDetail}, {"TFrmShowPur_inMx"}},
        {{&RecUSER::PurchaseInTotal}, {"TFrmShowPur_inhz"}},
        {{&RecUSER::PurchaseInGFWZTotal}, {"TFrmShowGfwzhz"}},
        {{&RecUSER::cgrkflhz}, {"Tfrmpur_inflhz"}},
        {{&RecUSER::Quotation}, {"TFrmQuotation", "TFrmQuotation_multtaxrate"}},
        {{&RecUSER::SOBill}, {"TFrmOrder", "TFrmOrder_multtaxrate"}},
        {{&RecUSER::DraftSellingBill}, {"TFrmSale", "TFrmSale_multtaxrate", "TFrmMultSale", "TFrmMultSale_multtaxrate"}},
        {{&RecUSER::QuotationManagement}, {"TFrmQuotationGL"}},
        {{&RecUSER::SOManagement}, {"TFrmOrderGL"}},
        {{&RecUSER::SellingBillManagement}, {"TFrmXsdGL"}},
        {{&RecUSER::QuotationDetail}, {"TFrmShowquotationMx"}},
        {{&RecUSER::OrderDetail}, {"TFrmShoworderMx"}},
        {{&RecUSER::OrderTotal}, {"TFrmShoworderHz"}},
        {{&RecUSER::xsdhflhz}, {"Tfrmorderflhz"}},
        {{&RecUSER::SellingDetail}, {"TFrmShowSaleMx"}},
        {{&RecUSER::SellingSummary}, {"TFrmShowSaleHz"}},
        {{&RecUSER::CusSaleTotal}, {"TFrmShowxskhwzhz"}},
        {{&RecUSER::SaleAchievement}, {"TFrmShowXsyj"}},
        {{&RecUSER::xsckflhz}, {"Tfrmsaleflhz"}},
        {{&RecUSER::PointsStatement}, {"TFrmShowPointStatement"}},
        {{&RecUSER::MonthSaleroom}, {"TFrmShowMonthSaleroom"}},
    };
    return table;
}

} // namespace

// Copies the right columns of the user row into CurrentUser, then rebuilds RightHash from those
// copies. ADataSet must stand on the operator's row, as it does in Login.
void TDM::AssignRight(TDataSet& ADataSet) {
    // UserRightColumns pairs a column name with a RecUSER member, so this loop needs no change
    // when a pair is added there. Values are narrowed to quint8, which holds 0 to 255.
    for (const TUserRightColumn& right : UserRightColumns())
        CurrentUser.*right.Field = static_cast<quint8>(ADataSet.FieldByName(QLatin1String(right.Column)).AsInteger());
    CurrentUser.poLimit = ADataSet.FieldByName("poLimit").AsFloat();
    // Emptied first, so no entry from an earlier sign-in survives beside the new ones.
    RightHash.Clear();
    for (const TRightForms& entry : RightForms()) {
        int value = 0;
        // The members are unsigned, so the sum is 0 only when no flag is set. For TFrmGfdw,
        // SupplierInfo 0 and SupplierInfoRead 1 give 1, and both at 1 give 2. Adding in an int
        // keeps two quint8 values from wrapping.
        for (quint8 RecUSER::*field : entry.Rights) value += CurrentUser.*field;
        for (const char* form : entry.Forms) RightHash.Add(QLatin1String(form), value);
    }
}

// Returns true only after the password matched and every loader came back. A refusal is explained
// in ErrorMessage and an exception in exceptMessage, so the caller can tell a wrong entry from a
// failed database; both return false.
bool TDM::Login(const QString& UserName, const QString& PassWord, QString& ErrorMessage, QString& exceptMessage) {
    try {
        auto user = DataFrom("select * from user where username=\"" + EscapeSQLStr(UserName) + "\"");
        if (user->IsEmpty()) {
            ErrorMessage = GetLangString("InvalidUserName");
            return false;
        }
        const QString stored = user->FieldByName("PassWord").AsString();
        const int id = static_cast<int>(user->FieldByName("ID").AsInteger());
        // Follows the value that will be kept in CurrentUser: the stored one, unless the branch
        // below replaces it with a new hash.
        QString hash = stored;
        if (IsPassWordHash(stored)) {
            if (!VerifyPassWordHash(stored, PassWord)) {
                ErrorMessage = GetLangString("InvalidPassWord");
                return false;
            }
        } else {
            // A password kept in clear by an older version: accepted on an exact match and
            // replaced by its hash at once.
            if (stored != PassWord) {
                ErrorMessage = GetLangString("InvalidPassWord");
                return false;
            }
            hash = HashPassWord(PassWord);
            QString error;
            // Addressed by ID, taken from the row just checked. ExecSQL reports failure by its
            // result here, which lets the sign-in go on.
            if (!ExecSQL(QString("update user set PassWord=\"%1\" where ID=%2").arg(EscapeSQLStr(hash), QString::number(id)),
                         error, false)) {
                WriteLog("The password of operator " + UserName + " could not be stored as a hash: " + error);
                // Back to the value the database still holds, so the kept copy and the row agree.
                // CheckCurrentUserPassWord recognises which of the two forms it has, and the next
                // sign-in tries the conversion again.
                hash = stored;
            }
        }
        // Reached only with a matching password, so a refused attempt leaves the previous contents
        // of CurrentUser alone.
        CurrentUser.ID = id;
        CurrentUser.UserName = UserName;
        CurrentUser.LoginDateTime = GetServerTime();
        CurrentUser.PassWord = hash;
        AssignRight(*user);

        LoadOurCompany(false);
        LoadWarehouse(false);
        LoadPosition(false);
        // Departments come before employees because the employee title contains the department
        // name, which OnParseEERecord looks up in DeptCache.
        LoadDept(false);
        LoadEE(false);
        LoadWzField();
        LoadWarehouseRights();
        LoadDeptRights();
        // Set last: a loader that throws jumps to the handler below without reaching this line.
        bLoggedIn = true;
        return true;
    } catch (const std::exception& e) {
        exceptMessage = ShowDbError(e);
        return false;
    }
}

// Compares with the copy Login left in CurrentUser and runs no query. The form of that copy picks
// the comparison: a hash is verified, anything else must match exactly. The exact match also
// requires a user name, because with nobody signed in an empty password would equal the empty
// field.
bool TDM::CheckCurrentUserPassWord(const QString& PassWord) const {
    if (IsPassWordHash(CurrentUser.PassWord)) return VerifyPassWordHash(CurrentUser.PassWord, PassWord);
    // The hash could not be stored at sign-in: the legacy value is still compared as it is.
    return !CurrentUser.UserName.isEmpty() && CurrentUser.PassWord == PassWord;
}
