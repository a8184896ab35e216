#pragma once
// The template manager of one form ("报表管理"): the form's standard template and its
// alternatives, with copy, rename, delete, import, export, print, preview, design and the
// choice of the form's default template. Every command changes the files at once.

#include "foundation/forms/TBaseModalInputForm.h"

#include <functional>

class QAction;
class QCheckBox;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TFrmRepSetup : public TBaseModalInputForm {
    Q_OBJECT
public:
    // The owner is the form whose templates are managed; its class name gives the section.
    explicit TFrmRepSetup(QWidget* AOwner);

    // -1, or the mode of the print command that found no template: 0 print, 1 preview, 2 design.
    int FAction = -1;

    QTreeWidget* ListView1;
    QPushButton *BtnReportDesign, *BtnPrint, *BtnPreview, *BtnEdit, *BtnDelete, *BtnAdd, *BtnImport, *btnExport;
    QMenu* PopupMenu1;
    QAction *MenuItem_Add, *MenuItem_Edit, *MenuItem_Delete, *MenuItem_Print, *MenuItem_Preview, *MenuItem_Design;
    QCheckBox* chkAsDefault;

    // Prints through the owner with a mode and the full template path; the caller that opens
    // the manager sets it to its owner's print routine (unset: nothing prints).
    std::function<void(int AMode, const QString& ATemplateFile)> OnPrintReport;
    // The open and save dialogs of import and export (tests answer them).
    std::function<QString()> OnChooseImportFile;
    std::function<QString(const QString& APreset)> OnChooseExportFile;

    QString OwnerSection() const { return FSection; }
    QString ReportFilesDir() const;
    QString StdReportFileName() const;
    QString TemplateFileOf(const QTreeWidgetItem* AItem) const;
    static const int DefaultRole;  // item data: true for the default template

    void FormShow() override;

    void BtnAddClick();
    void BtnEditClick();
    void BtnDeleteClick();
    void BtnPrintClick();
    void BtnPreviewClick();
    void BtnReportDesignClick();
    void BtnImportClick();
    void btnExportClick();
    void ListView1DblClick();
    void BitBtn1Click();

private:
    QTreeWidgetItem* AddItem(const QString& AName, bool ADefault);
    QTreeWidgetItem* SelectedItem(bool AWarn) const;
    bool IsStandard(const QTreeWidgetItem* AItem) const;
    void Renumber();
    void RunPrint(int AMode);
    bool AskName(QString& AName) const;

    QString FSection;
};
