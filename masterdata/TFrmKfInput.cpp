/*
 * Shows a warehouse row of the caller's data set and writes it back on OK. Plain columns pass
 * through FEdits, bound in the constructor, loaded in FormShow and stored by the OK handler; the
 * person in charge is handled apart, because the edit shows a title while the row keeps an
 * employee number. A failed check shows a balloon at its edit and leaves the dialog open, and the
 * row is written only after the last check. For an existing warehouse the caller must set
 * FSaveWarehouseCode, which the code checks go by.
 */
#include "masterdata/TFrmKfInput.h"

#include "datamodule/DM.h"
#include "datamodule/DMTitles.h"
#include "datamodule/DMValidators.h"
#include "datamodule/RecUSER.h"
#include "foundation/common/LangFormat.h"
#include "foundation/common/SqlText.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/forms/ShowBalloonTip.h"
#include "foundation/language/Language.h"
#include "masterdata/SelectorMembers.h"
#include "platform/data/Field.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using tarvik::data::TDataSetState;

TFrmKfInput::TFrmKfInput(QWidget* AOwner, tarvik::data::TDataSet& ADataSet)
    : TBaseModalInputForm(AOwner), FDataSet(ADataSet) {
    setObjectName(QStringLiteral("FrmKfInput"));
    setWindowTitle(QStringLiteral("库房信息"));
    auto* form = new QFormLayout(PanelClient);
    auto row = [&](QWidget* edit, const char* label, const char* caption) {
        AddLabeledRow(PanelClient, form, edit, label, caption);
    };
    DBEdit1 = new QLineEdit(PanelClient);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    row(DBEdit1, "Label1", "*库房代码");
    DBEdit2 = AddLabeledEdit(PanelClient, form, "DBEdit2", "Label2", "*库房名称");
    edtEE = new TSelectorEdit(PanelClient);
    edtEE->setObjectName(QStringLiteral("edtEE"));
    row(edtEE, "Label3", "负责人");
    DBMemo1 = new QPlainTextEdit(PanelClient);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    row(DBMemo1, "Label4", "地址");
    DBCheckBox1 = new QCheckBox(QStringLiteral("冻结"), PanelClient);
    DBCheckBox1->setObjectName(QStringLiteral("DBCheckBox1"));
    DBCheckBox1->setToolTip(QStringLiteral("被冻结的库房将无法发生业务"));
    form->addRow(QString(), DBCheckBox1);
    FEdits.Add(DBEdit1, QStringLiteral("WarehouseCode"));
    FEdits.Add(DBEdit2, QStringLiteral("WarehouseName"));
    FEdits.Add(DBMemo1, QStringLiteral("Address"));
    FEdits.Add(DBCheckBox1, QStringLiteral("block"));
    FEdits.LimitToColumns(QStringLiteral("kfm"));
    connect(DBEdit1, &QLineEdit::editingFinished, this, &TFrmKfInput::DBEdit1Exit);
    // Removes what the base form connected to this click; otherwise its slot would run besides the
    // checks below and could close the dialog in spite of them.
    disconnect(BitBtn1, &QPushButton::clicked, this, nullptr);
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmKfInput::BitBtn1Click);
    // Without the maintenance right the row can be looked at but not confirmed.
    BitBtn1->setEnabled(CurrentUser.WarehouseMaintenance != 0);
    // The employee in charge is chosen from the staff through the employee selector.
    CreateSelector(TSelectorMember::EE, this)->Init(edtEE);
    FormCreate();
}

void TFrmKfInput::FormShow() {
    TBaseModalInputForm::FormShow();
    AppendStateCaption(*this, FDataSet);
    FEdits.Load(FDataSet);
    // The stored number is turned into the employee's title for display. A null leaves the edit
    // untouched.
    if (const tarvik::data::TField* f = FDataSet.FindField(QStringLiteral("InCharge")); f && !f->IsNull() && DM)
        edtEE->setText(GetEmployeeTitl(*DM, f->AsString()));
}

void TFrmKfInput::DBEdit1Exit() { DBEdit1->setText(DBEdit1->text().trimmed()); }

void TFrmKfInput::BitBtn1Click() {
    QString tooLong;
    if (QWidget* edit = FEdits.TooLong(tooLong)) {
        InputBalloon(edit, tooLong);
        return;
    }
    const QString code = DBEdit1->text().trimmed();
    if (code.isEmpty()) {
        InputBalloon(DBEdit1, GetLangString(QStringLiteral("WarehouseCodeEmpty")));
        return;
    }
    const bool isNew = FDataSet.State() == TDataSetState::Insert;
    // A new code is always counted, an existing one only when changed, as it would otherwise find
    // its own row: W1 left as W1 passes unasked, W1 changed to W2 is looked up.
    if (DM && (isNew || code != FSaveWarehouseCode)) {
        // A count that cannot be read is no answer: the dialog stays open with the error.
        QString error;
        const std::optional<quint32> same =
            DM->CheckedRecCount(QStringLiteral("kfm"), "WarehouseCode=\"" + EscapeSQLStr(code) + "\"", error);
        if (!same) {
            InputBalloon(DBEdit1, error);
            return;
        }
        if (*same > 0) {
            InputBalloon(DBEdit1, FormatLangText(GetLangString(QStringLiteral("WHExists")), {code}));
            return;
        }
        // The positions, their stock and their documents name the warehouse by its code:
        // a warehouse that has positions keeps it.
        if (!isNew) {
            // Counts by the old code, because that is the one the positions carry: W1 with three
            // positions cannot become W2, while W1 with none can.
            const std::optional<quint32> positions = DM->CheckedRecCount(
                QStringLiteral("hw"), "WarehouseCode=\"" + EscapeSQLStr(FSaveWarehouseCode) + "\"", error);
            if (!positions) {
                InputBalloon(DBEdit1, error);
                return;
            }
            if (*positions > 0) {
                InputBalloon(DBEdit1,
                             FormatLangText(GetLangString(QStringLiteral("WHHasPositionsNoChange")), {FSaveWarehouseCode}));
                return;
            }
        }
    }
    // Trimming serves only this check, so a name of blanks is refused but the edit keeps its text
    // as typed.
    if (DBEdit2->text().trimmed().isEmpty()) {
        InputBalloon(DBEdit2, GetLangString(QStringLiteral("WarehouseNameEmpty")));
        return;
    }
    // The person in charge is kept as an employee's number: a text that names no employee
    // could be neither stored nor shown again.
    const QString inCharge = edtEE->KeyText();
    if (!inCharge.isEmpty() && DM) {
        // Filled by IsValidEE but not used here; only its verdict counts.
        QString name, department;
        if (!IsValidEE(*DM, inCharge, name, department)) {
            InputBalloon(edtEE, FormatLangText(GetLangString(QStringLiteral("InChargeNotEmployee")), {inCharge}));
            return;
        }
    }
    // Store reads the edits, so the trimmed code that passed the checks has to stand there first.
    DBEdit1->setText(code);
    FEdits.Store(FDataSet);
    tarvik::data::TField& f = FDataSet.FieldByName(QStringLiteral("InCharge"));
    // Nobody in charge is stored as null, not as an empty text, which matches the null test in
    // FormShow.
    if (inCharge.isEmpty()) f.Clear();
    else f.SetAsString(inCharge);
    accept();
}
