#pragma once
// The goods dialog: one row of the goods table wz with its prices, limits, pick mode, type,
// package, category, spare fields and attachments. It does not read or write the row itself:
// its caller binds it to a data set positioned on the row in edit or insert state
// (EditGoodsRow), and on OK writes the row and the dialog's save steps in one transaction.

#include "foundation/common/MasterDataCaches.h"
#include "foundation/forms/CellNumbers.h"
#include "foundation/forms/TBaseModalInputForm.h"
#include "masterdata/ColumnLimits.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

class QAction;
class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QMenu;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;
class QToolButton;
class TFrameAttachs;
class QPushButton;
class QTreeWidget;
class TBOMTreeWidget;
class TGoodsCompanionPage;
class TPhotoArea;
class TImpStringgrid;
struct RecWZ;
class TRadioGroup;
class TSelectorEdit;
namespace tarvik::data {
class TDataSet;
}
namespace tarvik::report {
class Report;
}

// One step of saving a goods item: a companion table rewritten inside the item's transaction,
// or (AfterCommit) a file stored on the file service once the row is committed, or
// (BeforeRow) a lock taken in the transaction before the goods row is written. A step that
// fails answers false; the transaction is then rolled back.
struct TGoodsSaveStep {
    QString Name;
    std::function<bool()> Run;
    bool AfterCommit = false;
    bool BeforeRow = false;
};

class TFrmWzInput : public TBaseModalInputForm {
    Q_OBJECT
public:
    explicit TFrmWzInput(QWidget* parent = nullptr);
    ~TFrmWzInput() override;

    QTabWidget* PageControl1;
    QWidget *TabSheetCommon, *TabSheetBox, *TabSheetAttach;
    QLineEdit* DBEdit1;  // PartNumber
    QToolButton* btnMoreAutoPartNumber;
    QComboBox *cboName, *cboSpecification, *cboDescription1, *cboDescription2, *cboDescription3, *cboProducingArea;
    TSelectorEdit *edtUnit, *edtGfdw, *edtDept, *edtTaxRate;
    QLineEdit *DBEdit5, *DBEdit4, *dbedtFCPrice, *dbedtProcessingPrice, *dbedtProfitRate;
    QLineEdit *DBEdit6, *DBEdit7, *DBEdit2, *dbeScrapRate, *DBEdit13, *DBEdit11, *dbedtRoyaltyBase;
    QLabel* lbRoyaltyBase;
    TRadioGroup* DBRadioGroup2;  // RoyaltyType
    TRadioGroup* DBRadioGroup1;  // QtyDescMode
    QPlainTextEdit* DBMemo1;
    QComboBox *cboPickMode, *cboStep;
    QCheckBox *chkAutoCopy, *dbchkBlock, *dbchkEncrypt, *cbchkSOQuotaLimit, *DBCheckBoxUsePoints, *dbchkLocked;
    QLineEdit* edtCatg;
    QToolButton* btnMoreCatg;
    std::vector<QLineEdit*> edtReserved;  // Reserved0 .. Reserved9
    // Package page.
    QLineEdit *DBEdit3, *DBEdit8, *DBEdit9, *DBEdit17, *DBEdit10, *DBEdit12, *DBEdit14, *DBEdit18, *DBEdit15, *DBEdit16;
    QLineEdit *EdtParentPartNumber, *edtPackageQty, *EdtParentName, *EdtParentSpec, *edtParentDesc1, *edtParentDesc2,
        *edtParentDesc3, *edtParentUnit;
    QToolButton *btnMoreItems, *btnClearItems;
    TFrameAttachs* FrameAttachs1;
    // The item's photo beside the first fields of the common page.
    TPhotoArea* PhotoArea = nullptr;
    // Companion pages (the rows of the companion tables of the item) and their grids.
    TGoodsCompanionPage *TabSheetMUOM, *TabSheetCusPrice, *TabSheetSaleTypePrice, *TabSheetInv, *TabSheetPromotion,
        *TabSheetPurPromotion;
    TImpStringgrid *sgUOMTrans, *sgCus_wz, *sgxsfs_wz, *sgInv, *sgPromotion, *sgPurPromotion;
    QLabel* lbInvInfo;
    // Bill of materials: the lines, their row buttons and costs, the stored structure and the
    // assemblies that use the item.
    TGoodsCompanionPage* TabSheetBOM;
    TImpStringgrid* sgBOM;
    QPushButton *sbtnUp, *sbtnDown, *btnSort, *btnGetPartPrice, *btnExpandALL, *btnCollapseALL;
    QLineEdit *dbeBOMVersion, *dbeBOMCostPrice, *dbeBOMProcessPrice;
    QToolButton* btnBomPriceHis;
    QWidget *TabSheetBOMPreview, *TabSheetBOMRela;
    TBOMTreeWidget* TreeViewBOMPreview;
    QPushButton* btnExportBOMPreview;
    QMenu* PopupMenuBOMPreview;
    QAction* MenuItem_ItemProperty;
    QTreeWidget* TreeViewBOMRela;
    // Printing the bill: print, preview and design with the template ticked in the menu that
    // drops below the print button.
    QPushButton *BtnPrint, *BtnPreview, *BtnReportDesign;
    QToolButton* btnRepSetup;
    QMenu* PopupMenuReport;
    // Mode 0 print, 1 preview, 2 design; the template file, or empty for the menu's.
    void PrintItem(int AMode, const QString& AReportFile);
    // A report variable: a grid column's field name or title (the current line's cell, "***"
    // when the column is masked), "M_Photograph" or "Photograph".
    void frxReport1GetValue(const QString& AName, QVariant& AValue);
    // Where a print goes (tests send it to a file); unset: the printer.
    static inline std::function<void(tarvik::report::Report&, QWidget*)> OnPrintOutput;

    QString FSavePartNumber;  // the stored part number; empty for a new item
    QString FNewPartNumber;   // the part number being saved
    int FSavePickMode = 0;
    bool FIsMakedBill = false;
    int FDiffPriceCount = 0;  // price rows loaded on the price pages
    // The item whose units (and bill) a new item copies; its rows are stored for the new item.
    QString FCopiedPartNumber;

    // The save steps in the order the caller runs them (New and Edit orders differ).
    std::vector<TGoodsSaveStep> SaveSteps(bool AInserting);
    // Further steps of companion pages, placed by name in the orders below.
    void AddSaveStep(TGoodsSaveStep AStep) { FExtraSteps.push_back(std::move(AStep)); }
    static const QStringList& NewSaveOrder();
    static const QStringList& EditSaveOrder();

    // Binding protocol: fills the dialog from the current row of ADataSet (in edit or insert
    // state), shows it modally and on OK writes the controls back into the row. False when
    // the operator cancelled (the row is left as it was handed over).
    bool EditGoodsRow(tarvik::data::TDataSet& ADataSet, const QString& ASavePartNumber,
                      const std::function<void(TFrmWzInput&)>& ABeforeShow = {});

    // Handlers.
    void BitBtn1Click();
    bool CheckOK();  // the OK checks in their order; false keeps the dialog open
    void DBEdit1Exit();
    void DBEdit5Exit();
    void DBEdit4Exit();
    void dbedtProfitRateExit();
    void edtTaxRateSetValue();
    void SizeExit();
    void BoxSizeExit();
    void ShowGoodsInfo();
    void btnMoreItemsClick();
    void btnClearItemsClick();
    void btnMoreAutoPartNumberClick();
    void chkAutoCopyClick();
    void RoyaltyTypeChanged();
    void GetAttachmentList(const QString& APartNumber);
    bool SaveAttachmentList();
    // Stores or clears the photo of FNewPartNumber once the row is committed (a save step);
    // the list's row and the goods cache then name the stored photo. The result carries no
    // meaning: a refused picture is told to the operator and leaves the stored photo.
    bool SavePicToTable();

    // Companion pages: loaders (once per dialog) and savers (in the item's transaction; false
    // when nothing was written or the batch failed).
    void GetUOMList(const QString& APartNumber);
    void GetCus_wzList(const QString& APartNumber);
    void GetWayOfSalePriceList(const QString& APartNumber);
    void GetInvList(const QString& APartNumber);
    void GetSalePromotionList(const QString& APartNumber);
    void GetPurPromotionList(const QString& APartNumber);
    bool SaveUOMList();
    bool SaveCus_wzList();
    bool SaveWayOfSalePriceList();
    bool SaveInvList();
    bool SaveSalePromotionList();
    bool SavePurPromotionList();
    // The opening-stock rows may be written: places exist, are writable and not blocked.
    bool CanSaveInvList();
    // Bill of materials.
    void GetBomList(const QString& APartNumber);
    bool SaveBomList();
    void RenumberBOMRows();
    void ShowBOMWhereUsed();
    void ShowBOMPreview();
    void btnGetPartPriceClick();
    void btnBomPriceHisClick();
    void Action_SortExecute();
    // A repeated component ("inbomlist") or a bill containing the item itself ("bomloop").
    bool CheckBomList();
    // The unit rows numbered 1..n in the fixed column.
    void RenumberUOMRows();
    // The cost changed: every sale-way price recomputes its profit rate.
    void RecalcSaleTypeProfitRates();

    void FormShow() override;

private:
    void CreateCompanionPages();
    void CreateBomPages();
    void CreatePrintButtons(QHBoxLayout* ARow);
    void CreatePhotoArea(QGridLayout* AGrid);
    void LoadPhoto();
    QString DialogPictureFile();
    void BomCellLeft(int ACol, int ARow, const QString& AOld);
    void BomEllipsis();
    void FillBomComponent(int ARow, const RecWZ& AGoods);
    void MoveBomRow(int ADelta);
    void UpdateBomCache();
    void LoadCompanionPages();
    void UOMCellLeft(int ACol, int ARow, const QString& AOld);
    void UOMSelecting(int ACol, int ARow);
    void MarkMainUnit();
    void CusPriceCellLeft(int ACol, int ARow, const QString& AOld);
    void CusPriceEllipsis();
    void SaleTypeCellLeft(int ACol, int ARow, const QString& AOld);
    void SaleTypePicked();
    void InvCellLeft(int ACol, int ARow, const QString& AOld);
    void PromotionCellLeft(TImpStringgrid* AGrid, bool ASale, int ACol, int ARow, const QString& AOld);
    bool SavePromotionList(TGoodsCompanionPage* APage, bool ASale);
    void UpdateUOMCache();
    void Bind(tarvik::data::TDataSet& ADataSet);
    void WriteBack();
    double TaxValue() const;
    double FieldValue(const char* AName) const;
    void SetFieldValue(const char* AName, double AValue);
    // The text of a goods price or rate in the dialog: the mask where the operator's rights hide
    // the field (as the goods list shows it), else the number with the price decimals.
    static QString FormatItemFloatText(const QString& AFieldName, double AValue);
    void SetSellingPriceFromRate();
    bool SellingPriceHidden() const;

    tarvik::data::TDataSet* FDataSet = nullptr;
    struct TBound {
        QWidget* Control;
        QString Field;
    };
    std::vector<TBound> FBound;
    // The widths of the goods columns as the database had them when the row was bound.
    TColumnLimits FLimits;
    // The number edits of the dialog, in the order OK checks them, with what each field takes.
    struct TNumberEdit {
        QLineEdit* Edit;
        TNumberRule Rule;
    };
    std::vector<TNumberEdit> FNumberEdits;
    // The edit shows the mask of a field the operator's rights hide.
    bool IsMasked(const QLineEdit* AEdit) const;
    // The number edit holds text its field does not take (the mask aside).
    bool NumberEditRefused(const QLineEdit* AEdit) const;
    // The decimal places the column of a number edit keeps, for a text the operator typed
    // there (the server would round one with more); -1 for a text the dialog wrote itself.
    int TypedScale(const QLineEdit* AEdit) const;
    // OK's check of every number edit and number cell: the first refusing one is shown with
    // its balloon. False when one refuses.
    bool CheckNumbers();
    // The stored values of the fields shown masked: what the price arithmetic reads and, when it
    // changed one, what is written back; an edit holding the mask is never read.
    QHash<QString, double> FMaskedValues;
    std::vector<TGoodsSaveStep> FExtraSteps;
    bool FAttachLoaded = false;
    bool FUOMSaved = false;  // the unit rows were written: the cache follows after the commit
    TUomTransList FSavedUnits;
    bool FBomSaved = false;  // the bill was written: the cache follows after the commit
    QStringList FSavedBomLines;
    int FPrintRow = 0;
    bool FPrinting = false;
    QString FPrintPicture;
};
