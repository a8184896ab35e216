/*
 * Shared helpers for the tree lists and their input dialogs. A dialog adds its controls to
 * TRowEdits, limits them to the table's columns, loads the row, checks the long texts on
 * confirmation and stores the controls back. The other functions build form rows, grid titles,
 * tree actions and the company root. EditOurCompany takes the cached company row through edit,
 * post or cancel.
 */
#include "masterdata/MasterTreeLists.h"

#include "datamodule/DM.h"
#include "foundation/common/FloatText.h"
#include "foundation/controls/TDBGridColumn.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/forms/ShowBalloonTip.h"
#include "foundation/forms/TImageList.h"
#include "foundation/language/Language.h"
#include "masterdata/TBaseDataFLInputForm.h"
#include "masterdata/TFrmOurCompany.h"
#include "platform/data/Field.h"
#include "platform/mysql/MyQuery.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

using tarvik::data::TDataSetState;
using tarvik::data::TFieldType;

void TRowEdits::Add(QWidget* AControl, const QString& AFieldName) { FControls.emplace_back(AControl, AFieldName); }

void TRowEdits::LimitToColumns(const QString& ATable) {
    // Call this after the controls are added: a line edit added later gets no maximum length.
    // Until it has run, FLimits knows no widths and TooLong passes every text.
    FLimits = TColumnLimits(ATable);
    for (const auto& [control, name] : FControls)
        if (auto* e = qobject_cast<QLineEdit*>(control)) FLimits.Limit(e, name);
}

QWidget* TRowEdits::TooLong(QString& AMessage) const {
    for (const auto& [control, name] : FControls) {
        // Line edits are passed over because LimitToColumns already capped what can be typed into
        // them.
        if (auto* m = qobject_cast<QPlainTextEdit*>(control)) {
            AMessage = FLimits.TooLong(m->toPlainText(), name);
            if (!AMessage.isEmpty()) return m;
        }
    }
    // A form without multi-line edits never touches AMessage in the loop, so an old message would
    // survive without this.
    AMessage.clear();
    return nullptr;
}

void TRowEdits::Load(const tarvik::data::TDataSet& ADataSet) const {
    for (const auto& [control, name] : FControls) {
        const tarvik::data::TField* f = ADataSet.FindField(name);
        // A control whose field is absent from the dataset keeps what it shows; Store skips it in
        // the same way.
        if (!f) continue;
        if (auto* e = qobject_cast<QLineEdit*>(control)) {
            e->setText(f->AsString());
        } else if (auto* m = qobject_cast<QPlainTextEdit*>(control)) {
            m->setPlainText(f->AsString());
        } else if (auto* c = qobject_cast<QCheckBox*>(control)) {
            // Any value other than 0 shows as checked, and Store writes 1 for it: a 5 in the row
            // becomes 1 after a store.
            c->setChecked(f->AsInteger() != 0);
        }
    }
}

void TRowEdits::Store(tarvik::data::TDataSet& ADataSet) const {
    for (const auto& [control, name] : FControls) {
        tarvik::data::TField* f = ADataSet.FindField(name);
        if (!f) continue;
        if (auto* c = qobject_cast<QCheckBox*>(control)) {
            f->SetAsInteger(c->isChecked() ? 1 : 0);
            continue;
        }
        // The text stays empty for a control that is neither kind of edit, so its field is then
        // cleared.
        QString text;
        if (auto* e = qobject_cast<QLineEdit*>(control)) text = e->text();
        else if (auto* m = qobject_cast<QPlainTextEdit*>(control)) text = m->toPlainText();
        const bool number = f->DataType() == TFieldType::Float || f->DataType() == TFieldType::Integer;
        // A text is stored as typed, blanks and all; a number edit's check took blanks for no number.
        if (text.isEmpty() || (number && text.trimmed().isEmpty())) {
            f->Clear();
        } else if (f->DataType() == TFieldType::Float) {
            // The dialog's OK has refused text that is no number: it is read as its check read it.
            f->SetAsFloat(StringToFloatSkipping(text));
        } else if (f->DataType() == TFieldType::Integer) {
            // The conversion drops the fraction: 12.7 is stored as 12.
            f->SetAsInteger(qint64(StringToFloatSkipping(text)));
        } else {
            f->SetAsString(text);
        }
    }
}

void AddLabeledRow(QWidget* AParent, QFormLayout* AForm, QWidget* AEdit, const char* ALabel,
                   const char* ACaption) {
    auto* label = new QLabel(QString::fromUtf8(ACaption), AParent);
    label->setObjectName(QLatin1String(ALabel));
    label->setBuddy(AEdit);
    AForm->addRow(label, AEdit);
}

QLineEdit* AddLabeledEdit(QWidget* AParent, QFormLayout* AForm, const char* AName, const char* ALabel,
                          const char* ACaption) {
    auto* edit = new QLineEdit(AParent);
    edit->setObjectName(QLatin1String(AName));
    AddLabeledRow(AParent, AForm, edit, ALabel, ACaption);
    return edit;
}

void InputBalloon(QWidget* AEdit, const QString& AText) {
    ShowBalloonTip(AEdit, AText, QStringLiteral("MTInformation"), TBalloonIcon::Info);
}

// Call it once, after the dataset has entered Edit or Insert: in any other state the title stays
// as it is, and a second call would append the suffix again.
void AppendStateCaption(TBaseForm& ADialog, const tarvik::data::TDataSet& ADataSet) {
    if (ADataSet.State() == TDataSetState::Edit)
        ADialog.setWindowTitle(ADialog.windowTitle() + " - " + GetLangString(QStringLiteral("xg")));
    else if (ADataSet.State() == TDataSetState::Insert)
        ADialog.setWindowTitle(ADialog.windowTitle() + " - " + GetLangString(QStringLiteral("zj")));
}

void HideListPrinting(TBaseDataForm& AForm) {
    for (QPushButton* b : {AForm.BtnPrint, AForm.btnRepSetup, AForm.BtnPreview, AForm.BtnReportDesign}) b->hide();
}

void ShowOnlyColumns(TBaseDataForm& AForm, const QStringList& AFields) {
    TDBGridH* grid = AForm.DBGrid1;
    for (int i = 0; i < grid->ColumnCount(); ++i) {
        TDBGridColumn* c = grid->Columns(i);
        // The width of -1 is what hides the column. Columns already hidden are left alone, and
        // listed ones are not made visible here.
        if (!AFields.contains(c->FieldName(), Qt::CaseInsensitive) && c->Visible()) c->SetWidth(-1);
    }
}

QString ListColumnTitle(const QString& ASection, int AIndex, const QString& ADefault) {
    // For column 2 the key is "DBGrid1.Columns[2].Title.Caption", so a title belongs to a
    // position: reordering the list's columns shifts which text each one gets.
    return ReadLangString(ASection, QStringLiteral("DBGrid1.Columns[%1].Title.Caption").arg(AIndex), ADefault);
}

QAction* AddTreeAction(TBaseDataFLInputForm& AForm, const char* AName, const QString& ACaption) {
    auto* a = new QAction(ACaption, &AForm);
    a->setObjectName(QLatin1String(AName));
    // Each action goes directly before the refresh item, so several actions appear in the order
    // they were added.
    AForm.Tree->PopupMenu1->insertAction(AForm.RefreshTreeList, a);
    return a;
}

QTreeWidgetItem* AddCompanyRoot(QTreeWidget* ATree, const QString& AData) {
    if (DM) DM->LoadOurCompany(false);
    auto* root = new QTreeWidgetItem(ATree);
    // The name stays null without a data module or an open dataset. The test of it below therefore
    // also guards the use of DM there, and the root is still created, with an empty caption.
    const tarvik::data::TField* name =
        DM && DM->OurCompanyCDataSet.Active() ? DM->OurCompanyCDataSet.FindField(QStringLiteral("CropName")) : nullptr;
    root->setText(0, name && !DM->OurCompanyCDataSet.IsEmpty() ? name->AsString() : QString());
    root->setData(0, Qt::UserRole, AData);
    if (const auto bitmap = LoadResourceBitmap(QStringLiteral("FolderMan"))) root->setIcon(0, QIcon(*bitmap));
    return root;
}

quint64 CountRows(const QString& ATable, const QString& AWhere) {
    tarvik::mysql::TMyQuery query(DM->dmglobal);
    // The word "where" is always written, so AWhere must be a complete condition with its values
    // already quoted. A count returns one row even when nothing matches, so the value read next
    // exists.
    query.Open("select count(*) from `" + ATable + "` where " + AWhere);
    return quint64(query.Value(0, 0).AsInteger());
}

void EditOurCompany(QWidget* AParent, bool AWritable, QTreeWidgetItem* ARoot) {
    if (!DM) return;
    DM->LoadOurCompany(false);
    tarvik::data::TDataSet& ds = DM->OurCompanyCDataSet;
    if (!ds.Active() || ds.IsEmpty()) return;
    try {
        // The row enters Edit before the dialog exists, so StoreRow can write into it after OK.
        ds.Edit();
        TFrmOurCompany dialog(AParent, AWritable);
        // The right is tested again here, so a dialog accepted without it still ends in Cancel.
        if (dialog.exec() == QDialog::Accepted && AWritable) {
            dialog.StoreRow();
            ds.Post();
            // The name is read after Post, so a failed Post leaves the old caption on the root.
            if (ARoot) ARoot->setText(0, ds.FieldByName(QStringLiteral("CropName")).AsString());
        } else {
            ds.Cancel();
        }
    } catch (const std::exception& e) {
        // A failed Post can leave the row in Edit, which would keep the half-made change in the
        // cache; if Edit itself failed there is nothing to cancel.
        if (ds.State() != TDataSetState::Browse) ds.Cancel();
        tarvik::ui::MessageBox(AParent, DM->ShowDbError(e), tarvik::ui::TMsgCaption::Error, tarvik::ui::TMsgIcon::Error);
    }
}
