#pragma once
// The base of every list and report window: the rows of one query in a data grid with a
// totals row under it. A window gives its base statement (GetBaseSQLStr), fills condition
// slots and, where it wants, names its columns (ListColumns) and overrides FormatStringText;
// the base assembles and runs the statement, formats the fields, filters the rows on the
// client (keyword, advanced conditions, fifteen filter pairs), sorts them and adds them up.

#include "foundation/forms/TBaseMDIChildForm.h"
#include "foundation/lists/ListSQL.h"
#include "foundation/lists/TConditions.h"
#include "foundation/lists/TKeyWordFilter.h"
#include "foundation/lists/TListQuery.h"

#include <QStringList>
#include <functional>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class QToolButton;
class TDBGridH;
class TImpStringgrid;

namespace tarvik::data {
class TField;
}
namespace tarvik::mysql {
class TMyConnection;
}

// A column a window names: its field, title and design width (0 keeps the grid's default).
struct TListColumn {
    QString FieldName;
    QString Title;
    int Width = 0;
};

class TBaseDataForm : public TBaseMDIChildForm {
    Q_OBJECT
public:
    using TDataSet = tarvik::data::TDataSet;
    using TField = tarvik::data::TField;

    explicit TBaseDataForm(QWidget* parent = nullptr);
    ~TBaseDataForm() override;

    // The text shown instead of values the operator may not see.
    static const QString MaskText;

    // --- components
    QWidget* PanelClient;
    QWidget* PanelGridBand;
    QToolButton* sbtnTotal;
    QToolButton* sbtnasc;
    QToolButton* sbtndesc;
    QComboBox* cboFields1;
    QPushButton* btnMoreSort;
    QToolButton* sbtnColumnProperty;
    QComboBox* edtKeyWord;
    QLabel* PanelSearchResultDesc;
    QWidget* PanelData;
    TDBGridH* DBGrid1;
    TImpStringgrid* sgTotal;
    QWidget* EditBtnsPanel;
    QPushButton *BtnSearch, *BtnPrint, *btnRepSetup, *BtnPreview, *BtnReportDesign, *BtnSaveAs, *btnRefresh, *btnClose;
    QMenu* PopupMenuEdit;
    QMenu* PopupMenuReport;
    QAction *ActionSearch, *Action_Search, *Action_Print, *Action_Preview, *Action_Design, *Action_SaveAs,
        *Action_Refresh, *Action_Exit;
    QTimer* Timer1;
    TListQuery Query1;

    // What the grid shows: Query1 unless a window points it at a data set of its own (a
    // search then leaves Query1 alone).
    TDataSet* DataSource1() const { return FDataSource; }
    void SetDataSource(TDataSet* ADataSet);

    // --- statement parts
    TConditionSlots Conditions;
    TConditionSlots WrappedConditions;
    QString GroupStr, HavingStr, OrderStr;
    TField* PartNumberField = nullptr;

    QString KeyWord() const { return FKeyWord; }
    void SetKeyWord(const QString& Value);
    const TConditions& KeyWordEx() const { return FKeyWordEx; }
    void SetKeyWordEx(const TConditions& Value) { FKeyWordEx = Value; }

    // --- operations
    QString BuildSQL();
    int GetFieldDecimals(const QString& AFieldName) const;
    void ApplyKeyWord();
    bool IsKeyWordActive() const { return !FKeyWord.isEmpty(); }
    bool IsKeyWordExActive() const { return !FKeyWordEx.IsEmpty(); }
    // Fills the totals row: count columns get "Total(n)", sum columns their sums; the rate,
    // average stock and turnover columns are worked out from those sums.
    void ShowTotals(const QStringList& ATotalFields, const QStringList& ASumFields, const QString& ARate = {},
                    const QString& AProfit = {}, const QString& ABase = {}, const QString& AAvgStock = {},
                    const QString& ATurnTimes = {}, const QString& ATurnDays = {},
                    const QString& AFirstAmount = {}, const QString& AFinalAmount = {},
                    const QString& ASaleAmount = {}, const QString& AOutAmount = {}, int ADays = 0);
    // The value a report template reads for a field: the mask for a masked field.
    QVariant ReportFieldValue(TField& AField);
    // The sort items in force ("Field ASC", "Field DESC" or empty per level).
    const QStringList& SortItems() const { return FSortItems; }

    // The report engine installs the builder of the template menu; every list window runs it
    // at creation and after a language switch.
    static std::function<void(TBaseDataForm&)>& ReportMenuBuilder();
    // The report engine installs the print routine of list windows (mode 0 print, 1 preview,
    // 2 design; an empty file: the template chosen in the window's menu); once it is there,
    // every list window shows its print, template, preview and design buttons.
    static std::function<void(TBaseDataForm&, int, const QString&)>& ReportPrinter();
    // Whether a report's variable name names AName: AName itself, or the caption that
    // AAliases ("name=caption" lines) give it; letter case ignored.
    static bool ReportVarNames(const QString& VarName, const QString& AName, const QStringList& AAliases);

    // --- virtual operations
    // The window's own report variables, asked for a name the list's values do not know.
    // AAliases: the report's user data set's lines "name=caption"; a variable is named by its
    // name or by its caption there (letter case ignored). False when the name is not one.
    virtual bool frxReport1GetValue(const QString& VarName, const QStringList& AAliases, QVariant& Value) {
        (void)VarName, (void)AAliases, (void)Value;
        return false;
    }
    virtual void RefreshTotals() {}
    virtual void FormatFloatText(TField& Sender, QString& Text, bool DisplayText);
    virtual void FormatStringText(TField& Sender, QString& Text, bool DisplayText) = 0;
    virtual void FormatMemoText(TField& Sender, QString& Text, bool DisplayText);
    virtual void FormatDateTimeText(TField& Sender, QString& Text, bool DisplayText);
    virtual void PrintReport(int AMode, const QString& ATemplateFile);
    virtual void SortBy(const QStringList& AFields);
    virtual QString GetBaseSQLStr() { return {}; }
    virtual void WrappedSQL(QString& ASQL);
    virtual void HookFieldEvents(TDataSet& ADataSet);
    virtual bool IsFiltered();
    virtual bool IsDeptFilterActive() { return false; }
    virtual bool IsEmployeeFilterActive() { return false; }
    virtual bool IsWarehouseFilterActive() { return false; }
    virtual bool IsPositionFilterActive() { return false; }
    virtual bool IsTargetWarehouseFilterActive() { return false; }
    virtual bool IsTargetPositionFilterActive() { return false; }
    virtual bool IsHideOffsetActive() { return false; }
    virtual bool IsCustomerCatgFilterActive() { return false; }
    virtual bool IsCustomerFilterActive() { return false; }
    virtual bool IsSupplierCatgFilterActive() { return false; }
    virtual bool IsSupplierFilterActive() { return false; }
    virtual bool IsWayFilterActive() { return false; }
    virtual bool IsExtra1FilterActive() { return false; }
    virtual bool IsExtra2FilterActive() { return false; }
    virtual bool IsExtra3FilterActive() { return false; }
    virtual void DeptFilterRecord(TDataSet&, bool& Accept) { Accept = true; }
    virtual void EmployeeFilterRecord(TDataSet&, bool& Accept) { Accept = true; }
    virtual void WarehouseFilterRecord(TDataSet&, bool& Accept) { Accept = true; }
    virtual void PositionFilterRecord(TDataSet&, bool& Accept) { Accept = true; }
    virtual void TargetWarehouseFilterRecord(TDataSet&, bool& Accept) { Accept = true; }
    virtual void TargetPositionFilterRecord(TDataSet&, bool& Accept) { Accept = true; }
    virtual void RGVFilterRecord(TDataSet&, bool& Accept) { Accept = true; }
    virtual void CustomerCatgFilterRecord(TDataSet&, bool& Accept) { Accept = true; }
    virtual void CustomerFilterRecord(TDataSet&, bool& Accept) { Accept = true; }
    virtual void SupplierCatgFilterRecord(TDataSet&, bool& Accept) { Accept = true; }
    virtual void SupplierFilterRecord(TDataSet&, bool& Accept) { Accept = true; }
    virtual void WayFilterRecord(TDataSet&, bool& Accept) { Accept = true; }
    virtual void Extra1FilterRecord(TDataSet&, bool& Accept) { Accept = true; }
    virtual void Extra2FilterRecord(TDataSet&, bool& Accept) { Accept = true; }
    virtual void Extra3FilterRecord(TDataSet&, bool& Accept) { Accept = true; }
    virtual void FilterRecord(TDataSet& DataSet, bool& Accept);
    virtual void DoFilter();
    virtual void DoSearch();

    // The columns the window names (titles, widths and order; the grid keeps them across
    // searches). A window that names columns shows only those.
    virtual std::vector<TListColumn> ListColumns() const { return {}; }
    // A field whose values the operator may not see: the keyword does not search it, its total
    // stays empty and templates read the mask. By default: its display text on the first
    // record is the mask.
    virtual bool IsMaskedField(TField& AField);
    // The connection searches run on: the data module's.
    virtual tarvik::mysql::TMyConnection* Connection();
    virtual void BuildReportMenu();

    void FormCreate() override;
    void FormShow() override;
    void LanguageChanged(QObject* Sender) override;

    // --- handlers
    void cboFields1Change();
    void DBGrid1TitleClick(int AColumnIndex);
    void btnMoreSortClick();
    void sbtnTotalClick();
    void Action_SearchExecute();
    void PanelSearchResultDescClick();
    void edtKeyWordExit();
    // Leaving a keyword box puts its non-blank text at the top of the box's history.
    static void KeyWordHistoryExit(QComboBox* ABox);
    void sbtnColumnPropertyClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateComponents();
    void FillSortBox();
    void RestoreSort();
    void BindColumns();
    void ApplyListColumns();
    void KeyWordFilterRecord(TDataSet& DataSet, bool& Accept);
    void KeyWordExFilterRecord(TDataSet& DataSet, bool& Accept);
    void PrepareFilter(TDataSet& ADataSet);
    void ShowResultDesc();
    void AutoWidthCell(const QRect& ARect, int ADataCol);
    void ApplyWantedWidths();
    void SyncTotalsColumns();
    void WriteOrder(int AIndexKey, int AIndex, int AType);
    QString ColumnTitle(int AIndex) const;
    int ColumnOfTitle(const QString& ATitle) const;
    QString LayoutFile() const;
    double TotalCell(const QString& AFieldName) const;
    void SetTotalCell(const QString& AFieldName, double AValue);

    TDataSet* FDataSource;
    QString FSection; // the window's own section, also while it is being destroyed
    QString FKeyWord;
    QStringList FKeyWordList;
    TConditions FKeyWordEx;
    TKeyWordFilter FKeyWordFilter;
    TConditionsFields FKeyWordExFields;
    QStringList FSortItems;
    QStringList FBoundFields;
    bool FUpdatingSortBox = false;
    bool FWidthsQueued = false;
};
