#pragma once
// The thirteen code tables (ways of sale, stock-in, stock-out, transfer, dispatch, payment and
// pick-up, purchase types, production ways, requisition types, tax rates, currencies, units):
// each one value column and an integer key ID, shown from the data module's cached set. One
// description per table, one list engine and one picker engine. The list of a table is never
// opened by itself: its picker is both the chooser and the maintenance screen, opened from
// the edit button of the table's selector.
//
// No duplicate or usage check is made: documents keep the values as texts, so a value that
// is deleted or renamed stays as it was in them.

#include "datamodule/DM.h"
#include "masterdata/TBaseDataInputForm.h"

#include <memory>
#include <vector>

class QPushButton;

enum class TCodeTable { Xsfs, Rkfs, Ckfs, Dhfs, Sclx, Sqlx, TaxRate, Cgfs, Thfs, Currency, Fyfs, Zffs, Jldw };

struct TCodeTableDesc {
    TCodeTable Kind;
    const char* ListClass;      // "TFrmXsfs"
    const char* PickerClass;    // "TFrmGetxsfs"
    const char* Table;          // "xsfs"
    const char* ValueField;     // "WayOfSale"
    const char* ListCaption;    // "销售方式"
    const char* PickerCaption;  // "请选择销售方式"
    const char* LangSection;    // the section whose "Caption" names the value in prompts
    TDM::TClientDataSet TDM::*DataSet;
    void (TDM::*Loader)(bool bRefresh);
    const char* ColumnTitle;    // the list column's built-in title
    int ColumnWidth;
    const char* Routine;        // the picker routine the selector's edit button runs
    bool NumbersOnly;           // the input takes only the keys of numbers
    bool TrimValue;             // the routine trims the chosen value
    bool EmptyImportColumn;     // the import passes one extra column with no name and no value
};

const std::vector<TCodeTableDesc>& CodeTableDescs();
const TCodeTableDesc& CodeTableDesc(TCodeTable AKind);

// The list of one code table; as a picker (APicker) it adds Select ("选择(&S)"), the popup item
// S1, closes with OK on a double click or Enter and notes in bUpdate that a row was written.
class TFrmCodeTable : public TBaseDataInputForm {
    Q_OBJECT
public:
    TFrmCodeTable(const TCodeTableDesc& ADesc, QWidget* parent, bool APicker);

    const TCodeTableDesc& Desc;
    QPushButton* BtnSelect = nullptr;
    QAction* S1 = nullptr;
    // A row of the list was posted or deleted while the picker was open.
    bool bUpdate = false;

    bool IsPicker() const { return FPicker; }
    QString GetBaseSQLStr() override;
    std::vector<TListColumn> ListColumns() const override;
    void DoSearch() override;
    void FormShow() override;
    bool Action_NewExecute() override;
    bool Action_EditExecute() override;
    bool Action_DeleteExecute() override;
    bool Action_ImportExecute() override;

    // The value of the current row; empty without one.
    QString CurrentValue() const;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool AskValue(QString& AValue);
    void SetValue(const QString& AValue);
    // Appends or edits the current row with the value and writes it; false when refused.
    bool WriteValue(const QString& AValue, bool AAppend);
    void RowWritten() { if (FPicker) bUpdate = true; }

    bool FPicker;
};

// Every table's list and picker under the names the program knows them by.
class TFrmXsfs : public TFrmCodeTable {
    Q_OBJECT
public:
    explicit TFrmXsfs(QWidget* parent = nullptr, bool APicker = false);
};
class TFrmGetxsfs : public TFrmXsfs {
    Q_OBJECT
public:
    explicit TFrmGetxsfs(QWidget* parent = nullptr);
};
class TFrmRKFS : public TFrmCodeTable {
    Q_OBJECT
public:
    explicit TFrmRKFS(QWidget* parent = nullptr, bool APicker = false);
};
class TFrmGetRKFS : public TFrmRKFS {
    Q_OBJECT
public:
    explicit TFrmGetRKFS(QWidget* parent = nullptr);
};
class TFrmckfs : public TFrmCodeTable {
    Q_OBJECT
public:
    explicit TFrmckfs(QWidget* parent = nullptr, bool APicker = false);
};
class TFrmGetCkfs : public TFrmckfs {
    Q_OBJECT
public:
    explicit TFrmGetCkfs(QWidget* parent = nullptr);
};
class TFrmDhfs : public TFrmCodeTable {
    Q_OBJECT
public:
    explicit TFrmDhfs(QWidget* parent = nullptr, bool APicker = false);
};
class TFrmGetDhfs : public TFrmDhfs {
    Q_OBJECT
public:
    explicit TFrmGetDhfs(QWidget* parent = nullptr);
};
class TfrmSCLX : public TFrmCodeTable {
    Q_OBJECT
public:
    explicit TfrmSCLX(QWidget* parent = nullptr, bool APicker = false);
};
class TfrmGetSCLX : public TfrmSCLX {
    Q_OBJECT
public:
    explicit TfrmGetSCLX(QWidget* parent = nullptr);
};
class TfrmSQLX : public TFrmCodeTable {
    Q_OBJECT
public:
    explicit TfrmSQLX(QWidget* parent = nullptr, bool APicker = false);
};
class TfrmGetSQLX : public TfrmSQLX {
    Q_OBJECT
public:
    explicit TfrmGetSQLX(QWidget* parent = nullptr);
};
class TFrmTaxRate : public TFrmCodeTable {
    Q_OBJECT
public:
    explicit TFrmTaxRate(QWidget* parent = nullptr, bool APicker = false);
};
class TFrmGetTaxRate : public TFrmTaxRate {
    Q_OBJECT
public:
    explicit TFrmGetTaxRate(QWidget* parent = nullptr);
};
class TFrmCgfs : public TFrmCodeTable {
    Q_OBJECT
public:
    explicit TFrmCgfs(QWidget* parent = nullptr, bool APicker = false);
};
class TFrmGetCgfs : public TFrmCgfs {
    Q_OBJECT
public:
    explicit TFrmGetCgfs(QWidget* parent = nullptr);
};
class TFrmThfs : public TFrmCodeTable {
    Q_OBJECT
public:
    explicit TFrmThfs(QWidget* parent = nullptr, bool APicker = false);
};
class TFrmGetThfs : public TFrmThfs {
    Q_OBJECT
public:
    explicit TFrmGetThfs(QWidget* parent = nullptr);
};
class TFrmCurrency : public TFrmCodeTable {
    Q_OBJECT
public:
    explicit TFrmCurrency(QWidget* parent = nullptr, bool APicker = false);
};
class TFrmGetCurrency : public TFrmCurrency {
    Q_OBJECT
public:
    explicit TFrmGetCurrency(QWidget* parent = nullptr);
};
class TFrmFyfs : public TFrmCodeTable {
    Q_OBJECT
public:
    explicit TFrmFyfs(QWidget* parent = nullptr, bool APicker = false);
};
class TFrmGetFyfs : public TFrmFyfs {
    Q_OBJECT
public:
    explicit TFrmGetFyfs(QWidget* parent = nullptr);
};
class TFrmZffs : public TFrmCodeTable {
    Q_OBJECT
public:
    explicit TFrmZffs(QWidget* parent = nullptr, bool APicker = false);
};
class TFrmGetZffs : public TFrmZffs {
    Q_OBJECT
public:
    explicit TFrmGetZffs(QWidget* parent = nullptr);
};
class TFrmJldw : public TFrmCodeTable {
    Q_OBJECT
public:
    explicit TFrmJldw(QWidget* parent = nullptr, bool APicker = false);
};
class TFrmGetJldw : public TFrmJldw {
    Q_OBJECT
public:
    explicit TFrmGetJldw(QWidget* parent = nullptr);
};

// The picker of a table (owner: the application), to be shown modally.
std::unique_ptr<TFrmCodeTable> CreateCodeTablePicker(TCodeTable AKind);
