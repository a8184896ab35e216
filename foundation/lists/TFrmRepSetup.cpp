/*
 * Fills a list with one owner window's report templates and lets the operator print, preview,
 * design, copy, rename, delete, import or export them. The first row stands for the standard
 * template and the rows after it for the custom ones, and a row's text is all that links it to its
 * file. The file operations therefore change the disk first and touch the list only when that
 * succeeded. Printing, previewing and designing are handed to the OnPrintReport callback together
 * with a mode number and the template path.
 */
#include "foundation/lists/TFrmRepSetup.h"

#include "foundation/lists/ReportFolder.h"
#include "foundation/forms/InputQueryEx.h"
#include "foundation/forms/TImageList.h"
#include "foundation/language/Language.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QVBoxLayout>

using tarvik::ui::MessageBox;
using tarvik::ui::TMsgCaption;
using tarvik::ui::TMsgIcon;

// Item data on column 0 that holds whether the row was the default template when it was added; the
// icon shows the same fact.
const int TFrmRepSetup::DefaultRole = Qt::UserRole + 1;

namespace {


QString QtFilter() { return QStringLiteral("Report File(*.fr3) (*.fr3)"); }

// A bitmap that cannot be loaded gives an empty icon, so the row still appears, only without a
// picture.
QIcon ItemIcon(bool ADefault) {
    const auto bitmap = LoadResourceBitmap(ADefault ? QStringLiteral("defPrint") : QStringLiteral("Print"));
    return bitmap ? QIcon(*bitmap) : QIcon();
}

// Returns an empty string when the operator cancels, which the callers take as "do nothing".
// Opening accepts only a file that exists, while saving also accepts a new name.
QString ChooseFile(QFileDialog::AcceptMode AMode, const QString& APreset) {
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("ReportFileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(AMode);
    dialog.setFileMode(AMode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilter(QtFilter());
    if (AMode == QFileDialog::AcceptSave) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!APreset.isEmpty()) dialog.selectFile(APreset);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

// The section is the owner's class name without its first letter, so an owner of class TFrmStock
// gives "FrmStock". It selects the template folder, the standard file and the stored default.
// Without an owner it stays empty.
TFrmRepSetup::TFrmRepSetup(QWidget* AOwner)
    : TBaseModalInputForm(AOwner),
      FSection(AOwner ? QString::fromLatin1(AOwner->metaObject()->className()).mid(1) : QString()) {
    setObjectName(QStringLiteral("FrmRepSetup"));
    setWindowTitle(QStringLiteral("报表管理"));
    auto* client = new QHBoxLayout(PanelClient);
    ListView1 = new QTreeWidget(PanelClient);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setColumnCount(2);
    ListView1->setHeaderLabels({QStringLiteral("序号"), QStringLiteral("报表说明")});
    ListView1->setColumnWidth(0, 60);
    ListView1->setColumnWidth(1, 400);
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setAllColumnsShowFocus(true);
    ListView1->setStyleSheet(QStringLiteral("QTreeView::item { border: 1px solid #d0d0d0; }"));
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    client->addWidget(ListView1, 1);

    auto* right = new QWidget(PanelClient);
    right->setObjectName(QStringLiteral("PanelRight"));
    auto* buttons = new QVBoxLayout(right);
    const auto button = [&](const char* name, const QString& caption, void (TFrmRepSetup::*handler)()) {
        auto* b = new QPushButton(caption, right);
        b->setObjectName(QLatin1String(name));
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then
        // trigger one of these actions, deletion included.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    BtnReportDesign = button("BtnReportDesign", QStringLiteral("设计(&I)"), &TFrmRepSetup::BtnReportDesignClick);
    BtnPrint = button("BtnPrint", QStringLiteral("打印(&P)"), &TFrmRepSetup::BtnPrintClick);
    BtnPreview = button("BtnPreview", QStringLiteral("预览(&V)"), &TFrmRepSetup::BtnPreviewClick);
    BtnEdit = button("BtnEdit", QStringLiteral("修改说明"), &TFrmRepSetup::BtnEditClick);
    BtnDelete = button("BtnDelete", QStringLiteral("删除报表"), &TFrmRepSetup::BtnDeleteClick);
    BtnAdd = button("BtnAdd", QStringLiteral("复制报表"), &TFrmRepSetup::BtnAddClick);
    BtnImport = button("BtnImport", QStringLiteral("导入报表"), &TFrmRepSetup::BtnImportClick);
    btnExport = button("btnExport", QStringLiteral("导出报表"), &TFrmRepSetup::btnExportClick);
    buttons->addStretch();
    chkAsDefault = new QCheckBox(QStringLiteral("固定使用当前报表模板"), right);
    chkAsDefault->setObjectName(QStringLiteral("chkAsDefault"));
    buttons->addWidget(chkAsDefault);
    client->addWidget(right);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Takes the caption from the matching button, so the buttons must exist before the menu is
    // built.
    const auto item = [&](const char* name, QPushButton* like, void (TFrmRepSetup::*handler)()) {
        QAction* a = PopupMenu1->addAction(like->text());
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    MenuItem_Add = item("MenuItem_Add", BtnAdd, &TFrmRepSetup::BtnAddClick);
    MenuItem_Edit = item("MenuItem_Edit", BtnEdit, &TFrmRepSetup::BtnEditClick);
    MenuItem_Delete = item("MenuItem_Delete", BtnDelete, &TFrmRepSetup::BtnDeleteClick);
    PopupMenu1->addSeparator();
    MenuItem_Print = item("MenuItem_Print", BtnPrint, &TFrmRepSetup::BtnPrintClick);
    MenuItem_Preview = item("MenuItem_Preview", BtnPreview, &TFrmRepSetup::BtnPreviewClick);
    MenuItem_Design = item("MenuItem_Design", BtnReportDesign, &TFrmRepSetup::BtnReportDesignClick);
    // The position arrives in viewport coordinates because the tree is a scroll area; mapping from
    // the tree itself would shift the menu by the header height.
    connect(ListView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(ListView1->viewport()->mapToGlobal(p)); });
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { ListView1DblClick(); });

    // A direct link from the button to accept would close the dialog by itself, ahead of
    // BitBtn1Click. That handler calls accept as its last step instead.
    disconnect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmRepSetup::BitBtn1Click);
    btnHelp->hide();

    // Both file choosers are replaceable callbacks, and import and export treat an unset one like
    // a cancelled dialog.
    OnChooseImportFile = [] { return ChooseFile(QFileDialog::AcceptOpen, QString()); };
    OnChooseExportFile = [](const QString& APreset) { return ChooseFile(QFileDialog::AcceptSave, APreset); };
    resize(640, 400);
    FormCreate();
}

// The leading :: is required: inside the class the member of the same name hides the free function
// that takes a section.
QString TFrmRepSetup::ReportFilesDir() const { return ::ReportFilesDir(FSection); }

QString TFrmRepSetup::StdReportFileName() const { return ::StdReportFileName(FSection); }

// Needs a non-null item. The name is joined straight to the folder, so the folder text has to end
// in a separator: a row named "Sales" gives the folder followed by "Sales.fr3".
QString TFrmRepSetup::TemplateFileOf(const QTreeWidgetItem* AItem) const {
    if (IsStandard(AItem)) return StdReportFileName();
    return ReportFilesDir() + AItem->text(1) + QStringLiteral(".fr3");
}

// Recognises the standard template by its row number, not its name. This holds only while that row
// stays first and Renumber has run after each change to the list.
bool TFrmRepSetup::IsStandard(const QTreeWidgetItem* AItem) const { return AItem && AItem->text(0) == QLatin1String("01"); }

void TFrmRepSetup::FormShow() {
    TBaseModalInputForm::FormShow();
    // mkdir creates just the last folder level, so the parent folder must already exist.
    if (!QDir(ReportFilesDir()).exists()) QDir().mkdir(ReportFilesDir());
    const QString defaultName = DefaultReportName(FSection);
    const QString standard = GetLangString(QStringLiteral("standartReport"));
    ListView1->clear();
    // Must be added before the custom rows so that it becomes "01". It is also the fallback
    // selection when the stored default matches none of the custom names.
    QTreeWidgetItem* selected = AddItem(standard, defaultName == standard);
    for (const QString& name : CustomReportNames(FSection)) {
        QTreeWidgetItem* item = AddItem(name, name == defaultName);
        if (name == defaultName) selected = item;
    }
    Renumber();
    ListView1->setCurrentItem(selected);
}

// Appends the row at the end with an empty number; callers run Renumber once they have finished
// adding.
QTreeWidgetItem* TFrmRepSetup::AddItem(const QString& AName, bool ADefault) {
    auto* item = new QTreeWidgetItem(ListView1, {QString(), AName});
    item->setIcon(0, ItemIcon(ADefault));
    item->setData(0, DefaultRole, ADefault);
    return item;
}

// Pads to two digits: index 0 becomes "01", index 9 "10" and index 99 "100".
void TFrmRepSetup::Renumber() {
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
        ListView1->topLevelItem(i)->setText(0, QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')));
}

// Returns null when nothing is selected. AWarn decides whether the operator is told, and the cast
// is there because the message box takes a non-const parent.
QTreeWidgetItem* TFrmRepSetup::SelectedItem(bool AWarn) const {
    const QList<QTreeWidgetItem*> items = ListView1->selectedItems();
    if (!items.isEmpty()) return items.constFirst();
    if (AWarn) MessageBox(const_cast<TFrmRepSetup*>(this), GetLangString(QStringLiteral("plsselreport")), TMsgCaption::Information, TMsgIcon::Warning);
    return nullptr;
}

// AName supplies the suggested text and receives the answer. A cancelled prompt and a name that
// fails the check both return false, so callers simply stop.
bool TFrmRepSetup::AskName(QString& AName) const {
    return InputQueryEx(GetLangString(QStringLiteral("inputrepname")), GetLangString(QStringLiteral("inputrepnamedesc")),
                        AName) &&
           IsSafeTemplateName(AName);
}

void TFrmRepSetup::BtnAddClick() {
    QTreeWidgetItem* item = SelectedItem(true);
    if (!item) return;
    QString name = GetLangString(QStringLiteral("copy")) + QLatin1Char(' ') + item->text(1);
    if (!AskName(name)) return;
    // QFile::copy never overwrites, so a name already in use leaves both the folder and the list
    // as they were.
    if (!QFile::copy(TemplateFileOf(item), ReportFilesDir() + name + QStringLiteral(".fr3"))) return;
    AddItem(name, false);
    Renumber();
}

void TFrmRepSetup::BtnEditClick() {
    QTreeWidgetItem* item = SelectedItem(true);
    if (!item) return;
    if (IsStandard(item)) {
        MessageBox(this, GetLangString(QStringLiteral("standreportcannotdel")), TMsgCaption::Information, TMsgIcon::Warning);
        return;
    }
    QString name = item->text(1);
    if (!AskName(name)) return;
    // The old path is worked out from the row text, so the row may take its new name only after
    // the rename has succeeded.
    if (!QFile::rename(TemplateFileOf(item), ReportFilesDir() + name + QStringLiteral(".fr3"))) return;
    item->setText(1, name);
}

void TFrmRepSetup::BtnDeleteClick() {
    QTreeWidgetItem* item = SelectedItem(true);
    if (!item) return;
    if (IsStandard(item)) {
        MessageBox(this, GetLangString(QStringLiteral("standreportcannotdel")), TMsgCaption::Information, TMsgIcon::Warning);
        return;
    }
    if (MessageBox(this, GetLangString(QStringLiteral("SureDelete")), TMsgCaption::Information, TMsgIcon::Question,
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    if (!QFile::remove(TemplateFileOf(item))) return;
    // Deleting the item also takes it out of the tree. Renumber then closes the gap: with "03"
    // gone, the former "04" becomes "03".
    delete item;
    Renumber();
}

// Mode 0 prints, 1 previews and 2 opens the design. Nothing happens without a selected row or a
// callback.
void TFrmRepSetup::RunPrint(int AMode) {
    QTreeWidgetItem* item = SelectedItem(true);
    if (item && OnPrintReport) OnPrintReport(AMode, TemplateFileOf(item));
}

void TFrmRepSetup::BtnPrintClick() { RunPrint(0); }
void TFrmRepSetup::BtnPreviewClick() { RunPrint(1); }
void TFrmRepSetup::BtnReportDesignClick() { RunPrint(2); }
void TFrmRepSetup::ListView1DblClick() { RunPrint(1); }

void TFrmRepSetup::BtnImportClick() {
    const QString source = OnChooseImportFile ? OnChooseImportFile() : QString();
    if (source.isEmpty()) return;
    const QString fileName = QFileInfo(source).fileName();
    if (!IsSafeTemplateName(fileName)) return;
    if (!QFile::copy(source, ReportFilesDir() + fileName)) return;
    static const QRegularExpression extension(QStringLiteral("\\.fr3"), QRegularExpression::CaseInsensitiveOption);
    // The row keeps the bare name because TemplateFileOf appends the extension again: "Sales.fr3"
    // is listed as "Sales".
    AddItem(QString(fileName).remove(extension), false);
    Renumber();
}

void TFrmRepSetup::btnExportClick() {
    QTreeWidgetItem* item = SelectedItem(true);
    if (!item) return;
    // The chooser starts from the template's own path, which offers its file name as the preset.
    const QString target = OnChooseExportFile ? OnChooseExportFile(TemplateFileOf(item)) : QString();
    if (!target.isEmpty()) QFile::copy(TemplateFileOf(item), target);
}

// An FAction from 0 to 2 runs that mode on the selected row before closing; other values just
// close. The ticked box stores the row's name, which FormShow later compares with the list, and an
// unticked box leaves the stored default alone.
void TFrmRepSetup::BitBtn1Click() {
    if (FAction >= 0 && FAction <= 2) RunPrint(FAction);
    if (QTreeWidgetItem* item = SelectedItem(false); item && chkAsDefault->isChecked())
        SetDefaultReportName(FSection, item->text(1));
    accept();
}
