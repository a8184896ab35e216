#pragma once
// The base of every report window: a list window with the date strip on top, a flow panel
// for further filter frames, a left grid repeating the data grid's columns, the switch that
// hides reversed documents with the documents that reverse them, display texts for
// warehouses, positions, document types and quantities in units, shortcuts from a row to the
// goods, customer or supplier card, and the report variables of the chosen range. Report
// windows are opened through ShowDataViewForm.

#include "foundation/common/THashMap.h"
#include "foundation/lists/TBaseDataForm.h"

#include <QPointer>
#include <exception>
#include <functional>

class QSplitter;
class TFlowPanel;
class TFrameDateTimeSearch;

// The cards a row shortcut opens, registered by master data; a card that is not registered
// is not offered.
struct TRowCardRoutines {
    std::function<void(const QString& APartNumber)> EditGoods;
    std::function<void(const QString& ACustomerNO)> EditCustomer;
    std::function<void(const QString& ASupplierNO)> EditSupplier;
};
TRowCardRoutines& RowCardRoutines();

class TBaseDataViewForm : public TBaseDataForm {
    Q_OBJECT
public:
    explicit TBaseDataViewForm(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
    ~TBaseDataViewForm() override;

    TFlowPanel* PanelTop;
    TFrameDateTimeSearch* FrameDateTimeSearch1;
    QSplitter* SplitterGrid;
    QWidget* PanelGridLeft;
    TDBGridH* DBGridLeft;
    QMenu* PopupMenuLeft;
    QToolButton* chkHideOffset;

    bool FbOpenQueryWhenShowForm;
    // Number of a reversed document -> number of the document reversing it, and "_" + the
    // number of a reversing document -> "".
    THashMap VoucherNO_NEGNO{2048};

    // Fills the reversal map from a document header table ("rkdhz", "ckdhz", ...).
    void LoadOffsetMap(const QString& ATable);
    void RGVFilterRecord(TDataSet& DataSet, bool& Accept) override;
    void chkHideOffsetClick();
    void FormatStringText(TField& Sender, QString& Text, bool DisplayText) override;
    // The report variables of the range and state: "VchrStat", "DateTimeFrom" and
    // "DateTimeTo", or their captions among the aliases; false for any other name.
    bool frxReport1GetValue(const QString& VarName, const QStringList& AAliases, QVariant& Value) override;
    void LanguageChanged(QObject* Sender) override;
    void FormShow() override;
    // A period report checks its months still exist before it reads their tables.
    void DoSearch() override;

    // Where report windows are placed: the main window installs its window area; without it
    // a report window shows on its own.
    static std::function<void(QWidget*)>& MDIHost();

    // The error that showing the window raised (the query that runs on show, for example),
    // kept for ShowDataViewForm: errors never unwind through the toolkit's show.
    std::exception_ptr ShowError() const { return FShowError; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;

private:
    std::exception_ptr FShowError;

    void AddRowShortcuts();
    void PanelGridLeftResize();
};

// Creates a report window (ACreate gets the open-query flag), stores it in AForm and shows it.
// When showing fails (the query that runs on show, for example) the error is logged and shown,
// the window freed and AForm cleared; an error while creating the window reaches the caller.
void ShowDataViewForm(const std::function<TBaseDataViewForm*(bool)>& ACreate, QPointer<TBaseDataViewForm>& AForm,
                      bool AOpenQueryWhenShowForm = true);

template <class T>
void ShowDataViewForm(QPointer<TBaseDataViewForm>& AForm, bool AOpenQueryWhenShowForm = true) {
    ShowDataViewForm([](bool AOpen) -> TBaseDataViewForm* { return new T(nullptr, AOpen); }, AForm,
                     AOpenQueryWhenShowForm);
}
