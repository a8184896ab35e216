#pragma once
// What the lists with a tree of their own (warehouses with positions, departments with staff)
// and their input dialogs share: the dialogs' controls bound to the cached row they edit, the
// tree's root (our company, whose dialog it opens), the tree's own actions in the tree menu,
// and the grid showing only the columns the list names.

#include "foundation/lists/TBaseDataForm.h"
#include "masterdata/ColumnLimits.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class QAction;
class QFormLayout;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class TBaseDataFLInputForm;
class TBaseForm;

// The controls of an input dialog and the fields of the row they show: line edits, plain text
// edits and check boxes. Loading shows the row; storing writes every control into its field,
// a text exactly as typed (an empty one as NULL), a check box as 0 or 1, a number edit's text as
// a number (blanks as NULL).
class TRowEdits {
public:
    void Add(QWidget* AControl, const QString& AFieldName);
    void Load(const tarvik::data::TDataSet& ADataSet) const;
    void Store(tarvik::data::TDataSet& ADataSet) const;
    // The line edits take the widths of the table's columns from the live schema.
    void LimitToColumns(const QString& ATable);
    // The first multi-line edit whose text its column cannot hold, with the message saying
    // so; none when every text fits.
    QWidget* TooLong(QString& AMessage) const;

private:
    std::vector<std::pair<QWidget*, QString>> FControls;
    TColumnLimits FLimits;
};

// A labelled row of an input dialog's form: the label (its name and built-in caption) is the
// edit's buddy.
void AddLabeledRow(QWidget* AParent, QFormLayout* AForm, QWidget* AEdit, const char* ALabel,
                   const char* ACaption);
QLineEdit* AddLabeledEdit(QWidget* AParent, QFormLayout* AForm, const char* AName, const char* ALabel,
                          const char* ACaption);
// The check of an input dialog failed on this edit: the balloon tip titled "MTInformation".
void InputBalloon(QWidget* AEdit, const QString& AText);

// The input dialogs' caption: the dialog's own, " - " and the text of "xg" while the row is
// edited or "zj" while it is inserted.
void AppendStateCaption(TBaseForm& ADialog, const tarvik::data::TDataSet& ADataSet);

// A list of these shows no printing buttons of its own (the export stays).
void HideListPrinting(TBaseDataForm& AForm);
// Hides every grid column whose field is not one of AFields.
void ShowOnlyColumns(TBaseDataForm& AForm, const QStringList& AFields);
// The title of the list's grid column AIndex: the language file's, else the built-in one.
QString ListColumnTitle(const QString& ASection, int AIndex, const QString& ADefault);

// A tree action of the list, in the tree's pop-up menu before its refresh item.
QAction* AddTreeAction(TBaseDataFLInputForm& AForm, const char* AName, const QString& ACaption);
// The tree's root: our company's name as caption, AData as its data, the company picture.
QTreeWidgetItem* AddCompanyRoot(QTreeWidget* ATree, const QString& AData);

// The rows of the table that satisfy the condition. Database errors propagate: a refusal that
// rests on the count must not pass for "none".
quint64 CountRows(const QString& ATable, const QString& AWhere);

// Our company's dialog on the data module's cached row: OK posts the row (the data module
// writes it back) and renames the root; Cancel or a failure leaves the row as it was. Only
// an operator with the write right of the list it was opened from may confirm (AWritable);
// for anyone else the dialog only shows the record.
void EditOurCompany(QWidget* AParent, bool AWritable, QTreeWidgetItem* ARoot);
