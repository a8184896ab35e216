#pragma once
// The base of the document lists: the stored headers of one document kind over a date range
// and a state, the lines of the current document below them, reversal pairs coloured or
// hidden, and the commands on the stored documents (open, new, delete, post, header memo,
// attachments, invoice registration, export). A list runs the description of its kind
// (VoucherGLDesc.h); a picker is the same list turned into a modal dialog with a select button.

#include "documents/framework/VoucherGLDesc.h"
#include "foundation/lists/TBaseDataViewForm.h"

#include <QPointer>

class QPushButton;
class QLabel;
class QSplitter;
class TFrameCodeFilter;
class TFrameCustomerFilter;
class TFrameDepartmentFilter;
class TFrameDeptFilter;
class TFrameListFilter;
class TFramePartnerFilter;
class TFrameSupplierFilter;
class TSelectorEdit;

class TBaseVoucherGLForm : public TBaseDataViewForm {
    Q_OBJECT
public:
    TBaseVoucherGLForm(const TVoucherGLDesc& ADesc, QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
    ~TBaseVoucherGLForm() override;

    const TVoucherGLDesc& Desc;
    TVoucherType nowVoucherType;

    // --- components
    QWidget* PanelDetail;
    QSplitter* Splitter1;
    TDBGridH* DBGridDetail;
    // Above the lines while the current document's attachments or lines cannot be read: what
    // failed, with the server's error.
    QLabel* lblDetailError;
    TListQuery QueryDetail;
    QMenu* PopupMenuVoucherDetail;
    QAction* Menu_ItemProperties;
    QToolButton* sbtnShowDetail;
    QPushButton *BtnNew, *BtnEdit, *BtnDelete, *BtnKeepAccount, *btnAttachment, *btnInvoice;
    QPushButton* btnImport = nullptr;
    QPushButton* btnManHours = nullptr;
    QPushButton* BtnSelect = nullptr;  // pickers only
    QToolButton* btnMemoEllipsis;
    QAction *Action_New, *Action_Edit, *Action_Delete, *Action_KeepAccount, *Action_Attachment, *Action_Import;
    QAction* Action_ManHours = nullptr;
    TFrameSupplierFilter* FrameSupplierFilter1 = nullptr;
    TFrameCustomerFilter* FrameCustomerFilter1 = nullptr;
    TFrameDepartmentFilter* FrameDepartmentFilter1 = nullptr;
    TFrameDeptFilter* FrameDeptFilter1 = nullptr;
    TFrameCodeFilter* FrameWayFilter1 = nullptr;
    TFrameCodeFilter* FrameExtraFilter1 = nullptr;

    // --- rows
    // The row is a totals row: its number begins with the "Total" text.
    bool IsTotalRow() const;
    // The number of the current row ("" on an empty list).
    QString CurrentVoucherNO() const;
    // The numbers of the selected rows in row order.
    QStringList SelectedVoucherNOs() const;
    // What the picker answers: the selected rows, or the current row where none is selected;
    // never a totals row.
    QStringList PickedVoucherNOs() const;
    // The font colour of a header row (record position in the grid): red for a reversing
    // document, green for a reversed one, grey for an order closed by hand; invalid otherwise.
    QColor RowFontColor(int ARecord) const;

    // --- virtual operations
    QString GetBaseSQLStr() override;
    void WrappedSQL(QString& ASQL) override;
    void RefreshTotals() override;
    void FormatFloatText(TField& Sender, QString& Text, bool DisplayText) override;
    void FormatStringText(TField& Sender, QString& Text, bool DisplayText) override;
    bool IsHideOffsetActive() override;
    bool IsDeptFilterActive() override;
    bool IsEmployeeFilterActive() override;
    bool IsWayFilterActive() override;
    bool IsExtra1FilterActive() override;
    bool IsSupplierFilterActive() override;
    bool IsSupplierCatgFilterActive() override;
    bool IsCustomerFilterActive() override;
    bool IsCustomerCatgFilterActive() override;
    void DeptFilterRecord(TDataSet& DataSet, bool& Accept) override;
    void EmployeeFilterRecord(TDataSet& DataSet, bool& Accept) override;
    void WayFilterRecord(TDataSet& DataSet, bool& Accept) override;
    void Extra1FilterRecord(TDataSet& DataSet, bool& Accept) override;
    void SupplierFilterRecord(TDataSet& DataSet, bool& Accept) override;
    void SupplierCatgFilterRecord(TDataSet& DataSet, bool& Accept) override;
    void CustomerFilterRecord(TDataSet& DataSet, bool& Accept) override;
    void CustomerCatgFilterRecord(TDataSet& DataSet, bool& Accept) override;
    std::vector<TListColumn> ListColumns() const override;
    void DefineReportFields(QStringList& AList) override;
    bool frxReport1GetValue(const QString& VarName, const QStringList& AAliases, QVariant& Value) override;
    void FormCreate() override;
    void FormShow() override;
    void LanguageChanged(QObject* Sender) override;
    virtual void ApplyShowDetail();
    virtual void DetailFieldGetText(TField& Sender, QString& Text, bool DisplayText);

    void LoadOffsetMap();
    void DataSource1DataChange();
    void sbtnShowDetailClick();

    // --- commands
    void Action_NewExecute();
    void Action_EditExecute();
    void Action_DeleteExecute();
    void Action_KeepAccountExecute();
    void Action_AttachmentExecute();
    void Action_SaveAsExecute();
    void DBGrid1EditButtonClick();
    void Menu_ItemPropertiesClick();
    void btnInvoiceClick();

    // The picker of the kind: a modal dialog whose select button (and double click) answers OK.
    bool IsPicker() const { return BtnSelect != nullptr; }

protected:
    // Turns the list into its kind's picker; AHideButtons hides the commands that change
    // documents, print and export.
    void MakePicker(bool AHideButtons);
    // The select button, Enter and double click: OK with at least one document, a message
    // otherwise.
    void PickerSelect();
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateButtons();
    void CreateDetail();
    void CreateFrames();
    void ApplyPartnerMenu();
    void AttachMemoButton();
    QRect MemoButtonRect() const;
    void PlaceMemoButton();
    void InvoiceOneRow();
    void InvoiceRows(const QStringList& ANumbers);
    void WriteInvoiceEdit(TDataSet& ADataSet, const std::vector<tarvik::data::TUpdateRecord>& AChanges);
    bool MaskedPartner(TDataSet& ADataSet, const char* APartnerField, quint8 ARight) const;
    QString SourceText(TGLSource ASource, bool ALabel) const;
    TSelectorEdit* DeptSelector() const;
    QString LayoutFile() const;
    void ShowAttachmentCount(quint32 ACount);
    void ApplyPickerButtons();

    // The failures of the current document's reads: shown in a box once, and again only when
    // they change after a read that worked or failed otherwise.
    void ShowDetailReadErrors(const QStringList& AErrors);
    QString FShownReadError;
    bool FShowingReadError = false;

    int FDataObserver = 0;
    int FPanelDetailHeight = -1;
    bool FHidePickerButtons = false;
};

// Creates a new list of the class (never reuses one), stores it in AForm and shows it; an error
// while showing (its first query) is logged and shown and the window freed.
template <class T>
void ShowVoucherGLForm(QPointer<TBaseDataViewForm>& AForm, bool AOpenQueryWhenShowForm = true) {
    ShowDataViewForm<T>(AForm, AOpenQueryWhenShowForm);
}
