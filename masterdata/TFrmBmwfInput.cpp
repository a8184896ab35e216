/*
 * Moves one department row between the data set and two edits: FormShow loads the row, DBEdit1Exit
 * tidies the number as the user leaves it, and BitBtn1Click checks both entries, stores them in
 * the row and closes the dialog. The database is asked just one thing here, whether a number is
 * already taken.
 */
#include "masterdata/TFrmBmwfInput.h"

#include "datamodule/DM.h"
#include "datamodule/RecUSER.h"
#include "foundation/common/LangFormat.h"
#include "foundation/common/SqlText.h"
#include "foundation/forms/ShowBalloonTip.h"
#include "foundation/language/Language.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFrmBmwfInput::TFrmBmwfInput(QWidget* AOwner, tarvik::data::TDataSet& ADataSet)
    : TBaseModalInputForm(AOwner), FDataSet(ADataSet) {
    setObjectName(QStringLiteral("FrmBmwfInput"));
    setWindowTitle(QStringLiteral("部门信息"));
    auto* form = new QFormLayout(PanelClient);
    auto line = [&](const char* name, const char* label, const char* caption) {
        return AddLabeledEdit(PanelClient, form, name, label, caption);
    };
    DBEdit1 = line("DBEdit1", "Label1", "*部门号");
    DBEdit2 = line("DBEdit2", "Label2", "*部门名");
    FEdits.Add(DBEdit1, QStringLiteral("DepartmentNO"));
    FEdits.Add(DBEdit2, QStringLiteral("DepartmentName"));
    FEdits.LimitToColumns(QStringLiteral("bm"));
    connect(DBEdit1, &QLineEdit::editingFinished, this, &TFrmBmwfInput::DBEdit1Exit);
    // Drops whatever the base class tied to this button on the dialog, so that a click reaches
    // accept only through the checks in BitBtn1Click. It has to come before the connect below,
    // which it would otherwise undo as well.
    disconnect(BitBtn1, &QPushButton::clicked, this, nullptr);
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmBmwfInput::BitBtn1Click);
    BitBtn1->setEnabled(CurrentUser.DeptEEInfo != 0);
    FormCreate();
}

void TFrmBmwfInput::FormShow() {
    TBaseModalInputForm::FormShow();
    AppendStateCaption(*this, FDataSet);
    FEdits.Load(FDataSet);
}

// Setting the text from code does not raise editingFinished again, so this cannot call itself.
void TFrmBmwfInput::DBEdit1Exit() { DBEdit1->setText(DBEdit1->text().trimmed()); }

void TFrmBmwfInput::BitBtn1Click() {
    // Each failed check returns before Store, which leaves the row as it was and the dialog open.
    const auto balloon = InputBalloon;
    const QString number = DBEdit1->text().trimmed();
    if (number.isEmpty()) return balloon(DBEdit1, GetLangString(QStringLiteral("DepartmentNOEmpty")));
    const bool isNew = FDataSet.State() == tarvik::data::TDataSetState::Insert;
    // An edit that keeps its number skips the count, since the row would find itself: with
    // FSaveDepNO "D01", "D01" passes straight on, while "D02" is looked up. The caller has to set
    // FSaveDepNO before an edit.
    if (DM && (isNew || number != FSaveDepNO)) {
        // A count that cannot be read is no answer: the dialog stays open with the error.
        QString error;
        const std::optional<quint32> same =
            DM->CheckedRecCount(QStringLiteral("bm"), "DepartmentNO=\"" + EscapeSQLStr(number) + "\"", error);
        if (!same) return balloon(DBEdit1, error);
        if (*same > 0) return balloon(DBEdit1, FormatLangText(GetLangString(QStringLiteral("DepExists")), {number}));
    }
    if (DBEdit2->text().trimmed().isEmpty())
        return balloon(DBEdit2, GetLangString(QStringLiteral("DepartmentNameEmpty")));
    // The sub-departments follow a new number in the caller's transaction, together with the
    // row itself: a failed update must not leave them under a number that does not exist.
    DBEdit1->setText(number);
    FEdits.Store(FDataSet);
    accept();
}
