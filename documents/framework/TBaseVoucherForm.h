#pragma once
// The base of every document editor: title, head panels, line grid with its totals row, foot
// with operator, posting and invoice fields, tool bar with the document commands, navigation
// over the stored documents of the kind, and one record per document kind. An editor sets
// nowVoucherType, builds its own head panels and column list, calls InitTotalGrid and fills
// the virtual operations; the document opener creates it and runs its opening command.
//
// A command that a nested step refuses after showing its own message ends with the explicit
// result TCommandResult::Aborted; nothing is thrown through the event loop.

#include "datamodule/DMVoucherPlace.h"
#include "documents/framework/VoucherRecords.h"
#include "foundation/common/CommonEnums.h"
#include "foundation/common/VoucherType.h"
#include "foundation/forms/TBaseMDIChildForm.h"

#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QToolBar;
class QToolButton;
class QVBoxLayout;
class TDMStorage;
class TFlowPanel;
class TImpStringgrid;
class TSelectorEdit;
class TFrameSelector;
class TImageList;
struct TVoucherPrint;
namespace tarvik::report {
class Report;
}

enum class TCommandResult { Done, Aborted };

class TBaseVoucherForm : public TBaseMDIChildForm {
    Q_OBJECT
public:
    TBaseVoucherForm(TVoucherType AVoucherType, CMD ACMD, const QString& AVoucherNO, QWidget* parent = nullptr);
    ~TBaseVoucherForm() override;

    // The pictures of the editors' tool bar by position: the main window's document image list,
    // handed over when the main window has filled it (none before: the buttons show captions only).
    static const TImageList*& ToolBarImages();

    // --- tool bar and actions
    QWidget* CoolBarTools;
    QToolBar* ToolBar1;
    QAction *Action_New, *Action_Edit, *Action_Del, *Action_Save, *Action_Undo, *Action_Copy, *Action_red,
        *Action_CloseOrder, *Action_Print, *Action_Preview, *Action_Design, *Action_Top, *Action_Prior,
        *Action_Find, *Action_Next, *Action_Bottom, *Action_Exit, *Action_KeepAccount, *Action_Invoice,
        *Action_memo, *Action_Attachment, *Action_Import, *Action_Outport;
    QToolButton *ToolBtnNew, *ToolBtnEdit, *ToolBtnDelete, *ToolBtnSave, *ToolBtnUndo, *ToolBtnCopy,
        *ToolButtonRed, *ToolBtnCloseOrder, *ToolBtnPrint, *ToolBtnPreview, *ToolBtnReportDesign, *ToolBtnTop,
        *ToolBtnPrior, *ToolBtnSearch, *ToolBtnNext, *ToolBtnBottom, *ToolBtnExit;

    // --- document area
    QWidget* PanelVoucher;
    QLabel* PanelTitle;
    QWidget* PanelHelp;
    QToolButton* sbtnColumnProperty;
    QToolButton* btnAttachment;
    QToolButton *btnImport, *btnOutport;
    TFlowPanel* PanelHead;
    QWidget *Panel1, *Panel2;
    QLineEdit* EdtDjbh;
    QToolButton* btnMoreAutoVoucherNO;
    QPlainTextEdit* EdtBZ;
    QToolButton* btnMemo;
    QWidget* PanelReserved[5];
    QLineEdit* edtReserved[5];
    QWidget* PanelDataGrid;
    TImpStringgrid* sgVoucherDetail;
    TImpStringgrid* sgTotal;
    TSelectorEdit* edtPartNumber;
    QWidget* PanelFoot;
    QLineEdit *LbOperator, *LbOpDate, *lbKAName, *LbKADate;
    QLineEdit *edtInvoiceNO, *edtInvoiceDate, *edtInvoiceAmount, *edtInvoiceType, *edtInvoiceMemo;
    QToolButton *btnKeepAccount, *btnInvoce;
    QWidget* PanelVoucherStyle;
    QCheckBox *CheckBoxMultWP, *CheckBoxMultBatch, *CheckBoxDRAt, *CheckBoxBarCode, *chkqtyCRLF,
        *CheckBoxAutoMatchWhse, *chkAutoNewVoucher, *CheckBoxCopyVoucherTitle, *CheckBoxAutoCompletePartNumber;
    QToolButton* btnUpdVoucherStyle;

    // --- fields
    TVoucherType nowVoucherType;
    TEditStatus nowStatus = TEditStatus::desBrow;
    CMD FCommand;
    QString FVoucherNO;
    // The navigation's place: the document the last move showed, by its place in entry order
    // (OperatDate, then number); none before the first move, which counts as the place of the
    // first document. Finding, entering or copying a document leaves it where it was. Whether a
    // document lies before and after it, as the move that set it read.
    std::optional<TVoucherPlace> FPlace;
    bool FPlaceFirst = true, FPlaceLast = false;
    bool FVchrFetched = false;
    bool bIsMultiWP = false;
    bool bIsMultBatch = false;
    TVoucherRecords Records;
    TRecBatchs fAllBaths;
    int iCol = 1;
    int iRow = 1;
    QString OldCellValue;
    // Column indexes by field name (-1 when the grid has no such column).
    int FPartNumberColIndex = -1, FQtyColIndex = -1, FWarehouseCodeColIndex = -1, FSrcWarehouseCodeColIndex = -1,
        FLotNOColIndex = -1, FTaxRateColIndex = -1, FTaxColIndex = -1, FNameColIndex = -1, FSpecColIndex = -1,
        FDesc1ColIndex = -1, FDesc2ColIndex = -1, FDesc3ColIndex = -1, FCSizeColIndex = -1, FBSizeColIndex = -1,
        FGrossWeightColIndex = -1, FNetWeightColIndex = -1, FProducingAreaColIndex = -1, FUnitColIndex = -1,
        FTCSizeColIndex = -1, FTBSizeColIndex = -1, FTGrossWeightColIndex = -1, FTNetWeightColIndex = -1,
        FMemoColIndex = -1, FDRColIndex = -1, FDRDescColIndex = -1, FOUTMONOColIndex = -1;
    int FReservedColIndex[5] = {-1, -1, -1, -1, -1};
    // Set by the document opener: it runs the opening command itself after showing.
    bool FOpenedByOpener = false;

    // --- virtual operations
    void DefineReportFields(QStringList& AList) override;
    void LanguageChanged(QObject* Sender) override;
    virtual void CalcTotals();
    virtual void ClearGrid();
    virtual void SetEditing(bool AEditing);
    virtual void PrintVoucher(int AMode, const QString& AReportFile);
    virtual void RenumberRows();
    virtual bool IsRowEditable(int ARow);
    virtual void ShowVoucher();
    virtual bool SaveVoucher() = 0;
    virtual void InitTotalGrid();
    virtual void PartNumberEntered();

    // --- life cycle
    void FormShow() override;
    void FormCloseQuery(bool& CanClose) override;
    // Executes the opening command (once).
    TCommandResult InitVoucher();
    // Loads a stored document (by number; when empty, the one at the navigation's place, or the
    // one that took that place) and shows it.
    void LoadVoucher(const QString& AVoucherNO);
    QString GetVoucherNO() const;
    QString GetOffsetedVoucherNO() const;
    // Closes without any question (a failed opening, a style switch).
    void Discard();

    // --- navigation: each move reads the few documents it needs from its place on (see
    // ReadVoucherPlace), never counting the stored documents.
    void MoveRecord(int AStep);
    void LoadFirstRecord();
    void LoadLastRecord();
    bool IsFirstRecord() const;
    bool IsLastRecord();
    void SetNavigationEnabled(bool AEnabled);
    // The enable rule of the four moves after one of them, and the style check of the shown
    // document.
    void AfterMove(bool AEarlierOpen, bool ALaterOpen);

    // --- commands (Part of every editor; editors extend them and call these first)
    virtual TCommandResult Action_NewExecute();
    virtual TCommandResult Action_EditExecute();
    virtual TCommandResult Action_SaveExecute();
    virtual TCommandResult Action_UndoExecute();
    virtual TCommandResult Action_CopyExecute();
    void Action_TopExecute();
    void Action_PriorExecute();
    void Action_NextExecute();
    void Action_BottomExecute();
    void Action_ExitExecute();
    // Commands on the stored document (delete, post, reversal, invoice, memo, close order,
    // attachments) and the line exchange; each answers Aborted when it stopped after a refusal.
    virtual TCommandResult Action_DelExecute();
    virtual TCommandResult Action_KeepAccountExecute();
    virtual TCommandResult Action_redExecute();
    virtual TCommandResult Action_InvoiceExecute();
    virtual TCommandResult Action_memoExecute();
    virtual TCommandResult Action_CloseOrderExecute();
    virtual TCommandResult Action_AttachmentExecute();
    virtual TCommandResult Action_ImportExecute();
    virtual TCommandResult Action_OutportExecute();
    // Picks a stored document of the kind and shows it; the place in the navigation stays.
    virtual TCommandResult Action_FindExecute();
    // Interface settings of the line grid and the head panels.
    void sbtnColumnPropertyClick();
    // The loaded order's header says it was closed (offset 1); false for other kinds.
    bool IsOrderClosed() const;
    void SetOrderClosed();
    // The enable rules of the actions, from the state and the loaded document.
    void UpdateActions();
    // A command clicking another command's button: the button's rule is evaluated first.
    static void ClickButton(QToolButton* AButton);
    // Style checks of a command: when the loaded document needs a warehouse (batch) per line and
    // the workstation's style has one for the document, the operator may switch the style; the
    // document then opens again in the other editor and the answer is false (the command ends
    // silently). True: the editor stays.
    bool CheckMultWPStyle(CMD ACMD);
    bool CheckMultBatchStyle(CMD ACMD);
    // The loaded document has lines in more than one warehouse and position (1, 5, 6, 7, 13;
    // transfers by source, then target) / more than one batch (1, 5).
    bool HasMultipleLocations() const;
    bool HasMultipleLots() const;
    // Writes a key of section [switch] of the workstation's settings file as 1 or 0.
    static void WriteSwitch(const char* AKey, bool AValue);
    // Closes this editor and opens the loaded document again through the opener.
    void ReopenVoucher(CMD ACMD);
    // The style strip: shown by bShowUpdVoucherStylePanel, boxes by kind and columns.
    void PrepareVoucherStyle();

    // --- line grid (base handlers)
    virtual void sgVoucherDetailSelectCell(int ACol, int ARow, bool& CanSelect);
    void sgVoucherDetailEnter();
    void sgVoucherDetailExit();
    virtual void sgVoucherDetailKeyPress(QChar& Key);
    virtual void sgVoucherDetailDblClick();
    void sgVoucherDetailEditButtonClick();
    void sgVoucherDetailCellGotFocus(int ACol, int ARow);
    void sgVoucherDetailDrawCell();
    double SumColumn(int ACol);
    double SumQtyDescColumn(int ACol);
    void AutoShowHideColumns();
    void HideOptionalColumns();
    void GotoFirstCell();
    int GetPartNumberColIndex() const { return FPartNumberColIndex; }
    // The totals label: "Total" and the number of data rows.
    void WriteTotalLabel();
    // The attachment button's caption with the count of the loaded document's attachments.
    void ShowAttachmentCount();
    // Title colour after a load: black, red for a reversal document, green when reversed.
    void SetTitleColor();
    void SetTitleFontColor(const QColor& AColor);
    QColor TitleFontColor() const;
    // Numbers written as the grids show them.
    static QString FormatQty(double v);
    static QString FormatPrice(double v);
    static QString FormatAmount(double v);
    static QString FormatSize(double v);
    static QString FormatWeight(double v);

    // --- line operations: commands on the grid's rows that leave the kind's own work (filling a
    // row from its goods, amounts) to the editor's cell handler, reached by real cursor moves.
    QAction *Action_AddLine = nullptr, *Action_DelLine = nullptr, *Action_CopyRow = nullptr, *Action_MoveUp = nullptr,
            *Action_MoveDown = nullptr, *Action_Sort = nullptr, *Action_MergeDuplicateItem = nullptr,
            *Action_BOMSplit = nullptr, *Action_Search = nullptr;
    QToolButton *btnSearch = nullptr, *btnAddLine = nullptr, *btnDelLine = nullptr, *btnSort = nullptr,
                *sbtnUp = nullptr, *sbtnDown = nullptr;
    // In the title panel; hidden unless the editor's form carries it.
    QToolButton* btnBOMSplit = nullptr;
    // The line grid's pop-up menu; its last item opens the goods card of the current row.
    QMenu* PopupMenuEdit = nullptr;
    QAction* MenuItem_ItemProperty = nullptr;
    void MenuItem_ItemPropertyClick();
    void Action_AddLineExecute();
    void Action_DelLineExecute();
    void Action_CopyRowExecute();
    void Action_MoveUpExecute();
    void Action_MoveDownExecute();
    void Action_SortExecute();
    void Action_MergeDuplicateItemExecute();
    // The components of an assembly exploded into lines (the purchase order has its own).
    virtual void Action_BOMSplitExecute();
    // The enable rules of the line actions, from the state and the grid cursor.
    void UpdateLineActions();

    // --- the line driver (VoucherLineDriver.cpp): code writes cells as an operator does. The
    // cursor goes onto the cell, the text is written, and the cursor leaves the cell, so the
    // editor's own cell handler runs on it (a part number fills its line, a quantity recomputes
    // it) before the driver returns; a driven line equals a typed one cell for cell. A cell
    // the cursor may not stand on (read-only) is written as it is.
    void DriveCell(int ACol, int ARow, const QString& AText);
    // The row a new line goes into: the last row when it is empty, else a row appended to it.
    int DriveNewLineRow();
    // A new line with its cells driven in the order given (the part number first); its row.
    int DriveNewLine(const std::vector<std::pair<int, QString>>& ACells);
    // Many lines driven one after another (see TDrivenLinesBatch): renumbering the rows and
    // recomputing the totals, asked for by every line, are put off until the last batch ends
    // and then run once, instead of walking the whole grid for every line.
    void BeginDrivenLines();
    void EndDrivenLines();
    // A quantity of a part placed as an operator would: the first (AFirstMatch) or the last row
    // holding exactly that part number gets its quantity plus AAddQty; without one, the part
    // goes into a new line (its row filled by the part-number rule) with ANewQty, or with the
    // quantity the part-number rule set when ANewQty is empty. An empty row stays at the end.
    // The row placed into.
    int DrivePartQuantity(const QString& APartNumber, double AAddQty, const std::optional<double>& ANewQty,
                          bool AFirstMatch);
    // Every data row whose quantity is not above 0 goes (the cell handler does not run on the
    // rows dropped), one empty row stays at the end, the rows are renumbered and totalled.
    void DropRowsWithoutQuantity();

    // The numbering settings of the kind (the "..." beside the number).
    void btnMoreAutoVoucherNOClick();
    // The compound discount of the row's discount cell: description and rate written on OK.
    void EditCompoundDiscount(int ARow);

    // --- the goods selector edit over the part-number cell (bAutoCompletePartNumber)
    void edtPartNumberInit();
    void edtPartNumberEnter();
    void edtPartNumberValidData();
    void edtPartNumberSetValue();
    void edtPartNumberEditButtonClick();
    // Lays the selector edit over the cell with the cell editor's text and focuses it.
    void ShowPartNumberEdit(int ACol, int ARow);

    // --- the search bar under the grid
    QWidget* PanelSerchGrid = nullptr;
    QLineEdit* edtSearchText = nullptr;
    QToolButton *btnNext = nullptr, *btnPrior = nullptr, *btnHideSearch = nullptr;
    QCheckBox* chkCaseSensetive = nullptr;
    QLabel* Image2 = nullptr;  // the indicator beside the result note
    QLabel* lbSearchResultDesc = nullptr;
    void Action_SearchExecute();
    void btnHideSearchClick();
    void edtSearchTextChange();
    // True when the key was the search's (Enter searches forward).
    bool edtSearchTextKeyPress(QKeyEvent* AKey);
    void btnNextClick();
    void btnPriorClick();

    // The warning beep of a refused key or an empty goods answer; tests listen through OnBeep.
    static void MessageBeep();
    static std::function<void()> OnBeep;

    // The data module's document storage of this editor.
    TDMStorage& Storage();

    // --- printing: the template menu, print, preview and design, the report values
    QMenu* PopupMenuReport;
    void Action_PrintExecute();
    void Action_PreviewExecute();
    void Action_DesignExecute();
    // The values a template reads by name; a name no rule knows leaves Value as it is, so an
    // editor runs the base first and then answers its own names.
    virtual void frxReport1GetValue(const QString& VarName, QVariant& Value);
    void frxUserDataSetByQTYGetValue(const QString& VarName, QVariant& Value);
    virtual void frxUserDataSetByBatchsGetValue(const QString& VarName, QVariant& Value);
    // Before a print (false cancels it silently) and after it (the print date stamped).
    bool frxReport1PrintReport();
    void frxReport1AfterPrintReport();
    // The variable names the field, by its name or its caption in the line data set's aliases.
    bool ReportFieldIs(const QString& AVarName, const QString& AField);
    // Runs AAction on the template loaded with this editor's data sets, values and print events.
    void RunVoucherReport(const QString& AFile, const std::function<void(tarvik::report::Report&)>& AAction);
    // Where a print goes (the printer; tests write a file instead).
    static std::function<void(tarvik::report::Report&, QWidget*)>& PrintOutput();
    TVoucherPrint& PrintState();
    // Barcode labels of the shown document on the label printer.
    void btnBarcodeClick();

protected:
    // The enable rules of an editor's own actions; runs at the end of UpdateActions.
    virtual void UpdateEditorActions() {}
    // Adds a head panel (label and input) to PanelHead.
    QWidget* AddHeadPanel(const QString& AName, const QString& ALabelName, const QString& ACaption, QWidget* AInput,
                          QWidget* AButton = nullptr);
    // Runs a command from a button or key: database errors are shown, never thrown on.
    void RunCommand(const std::function<void()>& ACommand);
    // Tells that the document drawn from or written to was deleted on another workstation.
    void ShowVoucherGone(const QString& AVoucherNO);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    // Whether the grid shows the in-place editor and takes edits.
    bool GridEditing() const;
    // The operator's language text for the grid's column list (titles in order), falling back to
    // the language file when the count differs from the grid's.
    QStringList ColumnTitles(const QString& AKey, int ACount) const;

private:
    void CreateToolBar();
    void CreateHead();
    void CreateGrid();
    void CreateFoot();
    void CreateStyleStrip();
    void CreateLineOperations();
    // The grid's bookkeeping of the cell under the cursor after a line command changed what
    // lies there, so that the change is not taken for an edit.
    void NoteCursorCell();
    // Line commands work while a document is entered or changed.
    bool LineCommandAllowed() const;
    void ExchangeRows(int ARow1, int ARow2);
    void CreateSearchBar();
    void ConnectPartNumberEdit();
    void SearchGrid(bool AForward);
    void ClearSearchNote();
    void ShowSearchNote(const QString& AKey);
    // The grid's cell editor offers the grid's pop-up menu.
    void HookCellEditorMenu(QWidget* AEditor);
    void StyleBoxClicked(QCheckBox* ABox, bool& ASetting, const char* AKey, bool AAskReopen);
    void SizeStyleBoxes();
    void LookupColumnIndexes();
    void HideSpareColumns();
    void AttachSelectors();
    // The tool buttons' pictures from ToolBarImages.
    void LoadToolBarImages();
    // The report menu of the current language's template folder.
    void RebuildReportMenu();
    void LayoutHeadPanels();
    void EnterPartNumbers(const QString& AChosen);
    void MoveTo(int ACol, int ARow);
    // Makes the document a read found the navigation's place and shows it; with no document
    // found the place goes back to where navigation starts.
    void ShowPlace(const TVoucherPlaceRead& ARead, bool AFirst, bool ALast);
    // Shows a stored document read by its number.
    void ShowStoredVoucher(const QString& AVoucherNO);
    void SetNotKA();
    void ShowOptional(int ACol, int AWidth);
    void LoadPrintRowGoods(int ARow);
    void ClearReportFields();

    std::unique_ptr<TDMStorage> FStorage;
    int FDrivenLineBatches = 0;
    bool FRenumberPending = false, FTotalsPending = false;
    bool FInitDone = false;
    int FGridExits = 0;  // times the grid's exit handler ran
    bool FDiscarding = false;
    QColor FTitleColor;
    std::unique_ptr<TVoucherPrint> FPrint;
};

// Lines driven into an editor in one go: the editor renumbers its rows and sums its totals
// once, when this ends. An editor closed meanwhile is left alone.
class TDrivenLinesBatch {
public:
    explicit TDrivenLinesBatch(TBaseVoucherForm* AForm) : FForm(AForm) {
        if (FForm) FForm->BeginDrivenLines();
    }
    ~TDrivenLinesBatch() {
        if (FForm) FForm->EndDrivenLines();
    }
    TDrivenLinesBatch(const TDrivenLinesBatch&) = delete;
    TDrivenLinesBatch& operator=(const TDrivenLinesBatch&) = delete;

private:
    QPointer<TBaseVoucherForm> FForm;
};
