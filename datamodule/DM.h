#pragma once
// The data module: the one owner of the program's database connection. Everything else
// reaches the database through its operations or through queries bound to `dmglobal`.
// It also keeps the lookup data sets with their local cache files, the record caches, the
// operator's rights and the numbering of documents and codes.
//
// One instance lives for the whole program run (the global `DM`); tests create their own
// with a program folder of their choice (SetExePath) and a database of their own.
//
// Failures: database errors travel as tarvik::mysql::EMyError and are turned into text once,
// by ShowDbError. Routines that "swallow" errors say so; every other routine lets them pass.

#include "datamodule/DMUi.h"
#include "datamodule/RecUSER.h"
#include "datamodule/TStringHash.h"
#include "foundation/common/CommonEnums.h"
#include "foundation/common/MasterDataCaches.h"
#include "foundation/common/MasterRecords.h"
#include "foundation/common/THashMap.h"
#include "foundation/common/TObjHashMap.h"
#include "foundation/common/VoucherType.h"
#include "platform/data/ClientDataSet.h"
#include "platform/mysql/MyConnection.h"
#include "platform/mysql/MyQuery.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// One entry of a category cache: either a category node (key "_" + code) or the child
// list of a category (key = its code).
struct TCatgCacheItem {
    std::unique_ptr<TCatg> Catg;
    QStringList Childs;
};

class TDM {
public:
    using TDataSet = tarvik::data::TDataSet;
    using TClientDataSet = tarvik::data::TClientDataSet;
    // Row and load handlers of the lookup loaders: the row handler sees the data set
    // positioned on the row (still being inserted on a fetch).
    using TRowHandler = void (TDM::*)(TClientDataSet& DataSet);
    using TLoadHandler = void (TDM::*)();

    TDM();   // creates the caches (DataModuleCreate)
    ~TDM();  // frees them (DataModuleDestroy)
    TDM(const TDM&) = delete;
    TDM& operator=(const TDM&) = delete;

    // --- components
    tarvik::mysql::TMyConnection dmglobal;  // the one connection
    // Shared queries on dmglobal, one statement at a time.
    tarvik::mysql::TMyQuery SQLQuery{dmglobal};
    tarvik::mysql::TMyQuery SQLQuery1{dmglobal};
    tarvik::mysql::TMyQuery SQLQuery2{dmglobal};
    tarvik::mysql::TMyQuery SQLQuery3{dmglobal};
    tarvik::mysql::TMyConnection& Connection() { return dmglobal; }

    // Lookup data sets (filled by the loaders below).
    TClientDataSet CustomerCDataSet, SupplierCDataSet, EECDataSet, DeptCDataSet, WarehouseCDataSet,
        PositionCDataSet, WzCDataSet, OurCompanyCDataSet, rkfsCDataSet, ckfsCDataSet, dhfsCDataSet,
        cglxCDataSet, fyfsCDataSet, xsfsCDataSet, TaxRateCDataSet, zffsCDataSet, thfsCDataSet,
        CurrencyCDataSet, UnitCDataSet, sclxCDataSet, sqlxCDataSet;

    // --- fields
    QString FWzFields;  // goods columns of the goods data set
    TStringHash RightHash{256};  // form class name -> right value
    TObjHashMap<QStringList> Cache{1024};  // value lists kept by GetFieldValueList
    // Created by their first load.
    std::unique_ptr<TObjHashMap<QStringList>> BomCache;  // assembly -> "part = qty" lines
    std::unique_ptr<TObjHashMap<TUomTransList>> UomTransCache;
    std::unique_ptr<TObjHashMap<TCatgCacheItem>> WzCatgCache, GfdwCatgCache, CustCatgCache;
    THashMap WCache{256}, PCache{256};  // warehouse and position names, block flags, costing
    TWzHashMap WzCache{102400};
    TCustHashMap CustCache{1024};
    TSupHashMap SupCache{1024};
    THashMap mapCity{256}, mapState{256}, mapCountry{256};
    TDeptHashMap DeptCache{1024};
    THashMap DeptRightCache{256};
    TPersonHashMap PersonCache{1024};
    THashMap WarehouseRightCache{256};
    // The last read of the operator's warehouse (department) rights failed: the empty cache
    // then allows nothing, never everything, until a read succeeds.
    bool WarehouseRightsFailed = false;
    bool DeptRightsFailed = false;

    // Where the data module speaks to the operator; nullptr: log only, default answers.
    TDMUi* Ui = nullptr;
    // The program's version text ("1.0.0.0"); a change invalidates every lookup cache file.
    QString FileVersion;
    // Called between the count and the fetch of a cached lookup table (a test races an
    // insert from another workstation there).
    std::function<void()> OnLookupCounted;

    // --- connection and statements
    // (Re)opens the connection from stock.ini [Database]; false on any failure.
    bool ConnectDB();
    // Every table of "tablelist" exists; otherwise shows "InvalidDB (table)" and false.
    bool IsTARVIKStockDB();
    // Runs statements separated by ";" (outside literals, names and comments). Unless
    // bTransactionOutSide, in its own transaction, refused with "InTransaction" while one is
    // open. False with the translated error in ErrorStr on failure; an empty text is false
    // with ErrorStr untouched.
    bool ExecSQL(const QString& sqlstr, QString& ErrorStr, bool bTransactionOutSide);
    // The same, showing a failure to the operator.
    bool ExecSQL(const QString& sqlstr, bool bTransactionOutSide);
    // The rows of a statement in a new data set owned by the caller. Errors propagate.
    std::unique_ptr<TClientDataSet> DataFrom(const QString& sqlstr);
    // Row count of a table, with an optional condition; 0 on any error.
    quint32 GetRecCount(const QString& sTableName, const QString& wherestr = QString());
    // The same for a check that decides a command (a usage, duplicate or state check): a read
    // that failed is no answer. Nullopt on any error, ErrorStr then holding the refusal to
    // show ("CheckReadFailed" with the translated error).
    std::optional<quint32> CheckedRecCount(const QString& sTableName, const QString& wherestr, QString& ErrorStr);
    // The server's estimate; 0 on any error.
    quint32 QuickGetRecCount(const QString& sTableName);
    // First value of one column: an invalid QVariant on error (unassigned), a null QVariant
    // (isValid, isNull) when there is no row or the value is NULL.
    QVariant GetFieldValue(const QString& sTableName, const QString& sFieldName,
                           const QString& wherestr = QString());
    // The same for a check that decides a command: nullopt on any error with the refusal in
    // ErrorStr as CheckedRecCount gives it; otherwise the value (null without a row).
    std::optional<QVariant> CheckedFieldValue(const QString& sTableName, const QString& sFieldName,
                                              const QString& wherestr, QString& ErrorStr);
    // The refusal of a command whose check could not read the database.
    QString CheckReadFailedText(const std::exception& E);
    bool IsTableExist(const QString& ATableName);  // false on error
    bool IsFieldExists(const QString& ATableName, const QString& AFieldName);
    int GetFieldLength(const QString& ATableName, const QString& AFieldName);  // EConvertError
    // The widths in characters of a table's text columns (lower-case names), in one read of
    // the live schema; errors propagate.
    QHash<QString, int> GetTextFieldLengths(const QString& ATableName);
    void GetFieldList(const QString& ATableName, QStringList& List);
    bool IsMySQLFunctionExists(const QString& AFunctionName);
    QDateTime GetServerTime();
    // Stores one account-set option (message-box form of ExecSQL).
    void SaveSettings(const QString& k, int v);
    // Refills map from a query: key column -> value column as text; the first row of a
    // repeated key wins. Empty names: first and second column.
    void GetHasMap(THashMap& map, const QString& ASQL, const QString& AKeyField = QString(),
                   const QString& AValueField = QString());
    // Every field of the current row under its name.
    void DataSetToHasMap(TDataSet& DataSet, THashMap& map);
    // {"meta":[{"name":..}],"data":[[..]]} without blanks.
    QString ToJsonAll(TDataSet& ADataSet);
    QString ToJsonAll(std::unique_ptr<TDataSet> ADataSet);  // and frees it

    // The text to show for a failure; empty for a division by zero.
    QString ShowDbError(const std::exception& E);

    // --- sign-in and rights
    bool Login(const QString& UserName, const QString& PassWord, QString& ErrorMessage,
               QString& exceptMessage);
    void LogOut() {}
    // Copies the rights of the operator row the data set stands on into CurrentUser and
    // rebuilds RightHash.
    void AssignRight(TDataSet& ADataSet);
    // The typed password matches the signed-in operator's stored hash (screen lock).
    bool CheckCurrentUserPassWord(const QString& PassWord) const;
    bool IsWarehouseReadable(const QString& AWarehouseCode);
    bool IsWarehouseWriteable(const QString& AWarehouseCode);
    bool IsDeptReadable(const QString& ADeptNO);
    bool IsDeptWriteable(const QString& ADeptNO);
    // Quoted, escaped, comma-separated codes for an SQL in-list; "\"\"" when none. Rights whose
    // last read failed are read again first; a failure again propagates.
    QString GetReadableWarehouseList(bool bRefresh);
    QString GetWriteableWarehouseList(bool bRefresh);
    QString GetReadableDepartmentList(bool bRefresh);
    // The operator has no warehouse (department) rows, read from the server each time. A read
    // that fails is never "every right": it raises EReadRefused with "RightsReadFailed" and
    // the translated error, so that a list built on the answer shows nothing.
    bool HasAllWarehouseRights();
    bool HasAllDepartmentRights();
    // Read the operator's rights into their cache; a failed read marks the cache failed (see
    // WarehouseRightsFailed) and propagates.
    void LoadWarehouseRights();
    void LoadDeptRights();

    // --- lookup data sets
    void LoadDataSet(TClientDataSet& DataSet, const QString& ASQL, const QString& AIndexName,
                     const QStringList& IndexNames, const QStringList& IndexFields, bool bRefresh,
                     const QString& ACacheName, TRowHandler OnRow, TLoadHandler OnLoad);
    void LoadWarehouse(bool bRefresh);
    void LoadPosition(bool bRefresh);
    void LoadCustomer(bool bRefresh);
    void LoadSupplier(bool bRefresh);
    void LoadDept(bool bRefresh);
    void LoadEE(bool bRefresh);
    void LoadWz(bool bRefresh);
    void LoadOurCompany(bool bRefresh);
    void LoadXsfs(bool bRefresh);
    void Loadzffs(bool bRefresh);
    void LoadCurrency(bool bRefresh);
    void LoadCglx(bool bRefresh);
    void LoadCkfs(bool bRefresh);
    void LoadDhfs(bool bRefresh);
    void LoadFyfs(bool bRefresh);
    void LoadRkfs(bool bRefresh);
    void Loadsclx(bool bRefresh);
    void Loadsqlx(bool bRefresh);
    void LoadTaxrate(bool bRefresh);
    void Loadthfs(bool bRefresh);
    void LoadUnit(bool bRefresh);
    void LoadWzField();
    void CreateWzCDataSet(TDataSet& ADataSet);
    void GetXsfsList(QStringList& tsValue);
    void GetCglxList(QStringList& tsValue);

    void OnWarehouseLoad();
    void OnPositionLoad();
    void OnCustomerLoad();
    void OnSupplierLoad();
    void OnDeptLoad();
    void OnEELoad();
    void OnWzLoad();
    void OnParseWarehouseRecord(TClientDataSet& DataSet);
    void OnParsePositionRecord(TClientDataSet& DataSet);
    void OnParseCustomerRecord(TClientDataSet& DataSet);
    void OnParseSupplierRecord(TClientDataSet& DataSet);
    void OnParseDeptRecord(TClientDataSet& DataSet);
    void OnParseEERecord(TClientDataSet& DataSet);
    void OnParseWzRecord(TClientDataSet& DataSet);

    // Records from the current row of any data set with those columns (operator masking
    // applied).
    void setRecWz(TDataSet& ADataSet, RecWZ& GoodsInfo);
    void setRecCustomer(TDataSet& ADataSet, RecCustomer& ACustomer);
    void setRecSupplier(TDataSet& ADataSet, RecSupplier& ASupplier);
    void setRecDept(TDataSet& ADataSet, RecDept& ADept);
    void setRecPerson(TDataSet& ADataSet, RecPerson& APerson);
    // Writes the posted own-company row back to table ourcompany.
    void OurCompanyCDataSetAfterPost(TDataSet& DataSet);

    // --- numbering
    // The next document number; mode -1 takes the kind's setting.
    QString GetNewDJBH(TVoucherType AVoucherType, int AMode = -1);
    QString GetNewNO(const QString& ATableName, const QString& AFieldName, int ASNLen,
                     const QString& AHead);
    // The next ACount numbers of the kind as GetNewDJBH gives them one after the other when
    // each document is stored before the next is drawn, read with one statement. Where the
    // next number depends on more than the stored numbers (mode 2: the newest by entry time)
    // only the first is given; the others are drawn after storing, one by one.
    QStringList GetNewDJBHs(TVoucherType AVoucherType, int ACount, int AMode = -1);
    // GetNewNO's next ACount numbers, each as if the one before were stored.
    QStringList GetNewNOs(const QString& ATableName, const QString& AFieldName, int ASNLen,
                          const QString& AHead, int ACount);
    static QString GetNewSN(const QString& ASeed);  // EConvertError beyond 64 bits
    QString GetNewSubNO(const QString& ATableName, const QString& AFieldName,
                        const QString& ASubFieldName, const QString& AFieldValue);
    // The number of the document at that place in entry order (0 = first); empty beyond.
    QString GetVoucherNOByRecordNO(int ARecordNO, TVoucherType AVoucherType);
    bool IsKATimeBeforeVoucherTime(TVoucherType AVoucherType, const QString& AVoucherNO,
                                   QDateTime& AVoucherDate);
    // The reminder's "remind me" box was clicked; `Checked` is its new state.
    void TaskDialogABTimeVerificationClicked(bool Checked);

    // --- services of posting
    // The document is posted. Inside a transaction the header row stays locked until it
    // ends. Database errors (lock-wait time-out, deadlock) propagate as EMyError.
    bool IsVoucherKeepedAccount(TVoucherType AVoucherType, const QString& AVoucherNO);
    // Registers, changes or clears the invoice of a stored purchase receipt, stock-in, stock-out
    // or sales delivery through the invoice dialog (DMInvoice.h), prefilled with the fields
    // given. True when the dialog was cancelled or the header was written; false with the
    // reason in ErrorMessage (left as it was for other kinds).
    bool RecordInvoice(TVoucherType AVoucherType, const QString& AVoucherNO, const QString& AInvoiceDate,
                       const QString& AInvoiceType, const QString& AInvoiceNO, const QString& AInvoiceMemo,
                       double AInvoiceAmount, QString& ErrorMessage);
    TPriceMode GetPriceMode(const QString& AWarehouseCode, const QString& APositionCode);
    bool IsMakedBill();  // the books are opened; a failed read propagates

    // Shows a message through Ui, or logs it.
    void ShowMessage(const QString& Caption, const QString& Text, TDMMsgIcon Icon);
    bool AskYesNo(const QString& Caption, const QString& Text, bool DefaultYes);

private:
    void LoadCodeTable(TClientDataSet& DataSet, const QString& ATable, const QString& ANameExpr,
                       bool bRefresh);
    void FetchInto(TClientDataSet& DataSet, const QString& ASQL, bool bAppend, TRowHandler OnRow);
};

// The data module of the program run.
extern TDM* DM;
