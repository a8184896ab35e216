/*
 * Lets the operator build up to two conditions on a grid's columns and hands them over as one
 * TConditions. The two rows work alike: choosing a column reloads that row's operator and
 * remembered values from the layout file, and choosing an operator opens or locks the value box.
 * Column boxes hold positions, not names, so FillFields and ColumnOfPosition must count the
 * columns by the same rule. Typed values gather in the value boxes' own lists, and the destructor
 * writes them back. PrepareFilter reads the widgets, so it has to be called while the dialog still
 * exists.
 */
#include "foundation/lists/TFrmSearch.h"

#include "foundation/common/FloatText.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/forms/LangControls.h"
#include "foundation/forms/TBaseForm.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/data/DataSet.h"
#include "platform/ini/TMemIniFile.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using tarvik::data::TFieldType;

namespace {

// NoInsert keeps QComboBox from adding the typed text itself on Enter; AddToHistory does that,
// trimmed and without duplicates.
QComboBox* Combo(QWidget* parent, const char* name, bool editable) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(editable);
    if (editable) c->setInsertPolicy(QComboBox::NoInsert);
    c->setMinimumWidth(150);
    return c;
}

} // namespace

// The index is the position in the C_OperatorS_LOC list, so that list and this table must keep the
// same order. Position 2 gives mtGreater; position 4, "is empty", gives mtEqual because it
// compares with an empty value; -1 (nothing chosen) also falls back to mtEqual.
int TFrmSearch::MatchTypeOfOperator(int APosition) {
    static const int kCodes[] = {mtEqual, mtNotEqual, mtGreater, mtLess, mtEqual, mtContains, mtNotContains};
    return APosition >= 0 && APosition < 7 ? kCodes[APosition] : mtEqual;
}

TFrmSearch::TFrmSearch(QWidget* AOwner, TDBGridH* ADBGrid) : TBaseModalInputForm(AOwner), FDBGrid(ADBGrid) {
    setWindowTitle(QStringLiteral("查询"));
    // An owner without an object name falls back to its form section, so that its settings still
    // get a section of their own.
    FSection = AOwner ? AOwner->objectName() : QString();
    if (FSection.isEmpty())
        if (auto* form = qobject_cast<TBaseForm*>(AOwner)) FSection = form->Section();

    auto* pages = new QTabWidget(PanelClient);
    pages->setObjectName(QStringLiteral("PageControl1"));
    auto* TabSheet1 = new QWidget(pages);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    pages->addTab(TabSheet1, QStringLiteral("条件查询"));
    (new QVBoxLayout(PanelClient))->addWidget(pages);
    auto* grid = new QGridLayout(TabSheet1);
    cboFields1 = Combo(TabSheet1, "cboFields1", false);
    cboOperators1 = Combo(TabSheet1, "cboOperators1", false);
    EdtExpr1 = Combo(TabSheet1, "EdtExpr1", true);
    cboFields2 = Combo(TabSheet1, "cboFields2", false);
    cboOperators2 = Combo(TabSheet1, "cboOperators2", false);
    EdtExpr2 = Combo(TabSheet1, "EdtExpr2", true);
    auto* optGrpAndOr = new QWidget(TabSheet1);
    optGrpAndOr->setObjectName(QStringLiteral("optGrpAndOr"));
    auto* andOr = new QHBoxLayout(optGrpAndOr);
    rbAnd = new QRadioButton(QStringLiteral("与"), optGrpAndOr);
    rbAnd->setObjectName(QStringLiteral("rbAnd"));
    rbOr = new QRadioButton(QStringLiteral("或"), optGrpAndOr);
    rbOr->setObjectName(QStringLiteral("rbOr"));
    rbAnd->setChecked(true);
    andOr->addWidget(rbAnd);
    andOr->addWidget(rbOr);
    andOr->addStretch();
    chkCaseSensitive = new QCheckBox(QStringLiteral("区分大小写"), TabSheet1);
    chkCaseSensitive->setObjectName(QStringLiteral("chkCaseSensitive"));
    chkSearchHidden = new QCheckBox(QStringLiteral("包含隐藏列"), TabSheet1);
    chkSearchHidden->setObjectName(QStringLiteral("chkSearchHidden"));
    grid->addWidget(cboFields1, 0, 0);
    grid->addWidget(cboOperators1, 0, 1);
    grid->addWidget(EdtExpr1, 0, 2);
    grid->addWidget(optGrpAndOr, 1, 0, 1, 3);
    grid->addWidget(cboFields2, 2, 0);
    grid->addWidget(cboOperators2, 2, 1);
    grid->addWidget(EdtExpr2, 2, 2);
    grid->addWidget(chkCaseSensitive, 3, 0);
    grid->addWidget(chkSearchHidden, 4, 0);

    BitBtn1->setText(QStringLiteral("搜索(&S)"));
    btnALL = new QPushButton(QStringLiteral("全部(&L)"), PanelBottomRight);
    btnALL->setObjectName(QStringLiteral("btnALL"));
    // Without this Enter could press this button, since push buttons in a QDialog are
    // auto-default.
    btnALL->setAutoDefault(false);
    // Index 1 puts the button second in the row. The cast relies on the base form giving this
    // panel a QHBoxLayout.
    static_cast<QHBoxLayout*>(PanelBottomRight->layout())->insertWidget(1, btnALL);
    connect(btnALL, &QPushButton::clicked, this, [this] { done(mrAll); });

    // The operators must be in their boxes before the first FieldChanged, which selects one of
    // them by position.
    const QStringList operators = FromCommaText(GetLangString(QStringLiteral("C_OperatorS_LOC")));
    cboOperators1->addItems(operators);
    cboOperators2->addItems(operators);
    FillFields();

    // The signals are connected only after the first filling and before the stored indexes are
    // set, so that restoring a column runs the same code as choosing it.
    connect(chkSearchHidden, &QCheckBox::clicked, this, &TFrmSearch::FillFields);
    connect(cboFields1, &QComboBox::currentIndexChanged, this, [this] { FieldChanged(1); });
    connect(cboFields2, &QComboBox::currentIndexChanged, this, [this] { FieldChanged(2); });
    connect(cboOperators1, &QComboBox::currentIndexChanged, this, [this] { OperatorChanged(cboOperators1, EdtExpr1); });
    connect(cboOperators2, &QComboBox::currentIndexChanged, this, [this] { OperatorChanged(cboOperators2, EdtExpr2); });
    // editingFinished comes on Enter and when the box loses the focus, not on each keystroke, so
    // half-typed values stay out of the history.
    for (QComboBox* expr : {EdtExpr1, EdtExpr2})
        connect(expr->lineEdit(), &QLineEdit::editingFinished, this, [this, expr] { AddToHistory(expr); });

    TMemIniFile ini(LayoutFile());
    cboFields1->setCurrentIndex(ini.ReadInteger(FSection, QStringLiteral("F1Index"), 0));
    cboFields2->setCurrentIndex(ini.ReadInteger(FSection, QStringLiteral("F2Index"), 0));
    // setCurrentIndex sends no signal when the index does not change, for example with a grid
    // without columns, where it stays -1. These calls load both rows in any case.
    FieldChanged(1);
    FieldChanged(2);
}

// The boxes can still be read here, because QWidget deletes its children later, in its own
// destructor. With column 3 chosen in row 1 the keys are F1Index=3, O1IndexOfField3 and
// Words1IndexOfField3, the same names that FieldChanged builds; change them in both places.
TFrmSearch::~TFrmSearch() {
    TMemIniFile ini(LayoutFile());
    const QComboBox* fields[] = {cboFields1, cboFields2};
    const QComboBox* ops[] = {cboOperators1, cboOperators2};
    const QComboBox* exprs[] = {EdtExpr1, EdtExpr2};
    for (int r = 0; r < 2; ++r) {
        const QString row = QString::number(r + 1);
        const int f = fields[r]->currentIndex();
        ini.WriteInteger(FSection, QStringLiteral("F%1Index").arg(row), f);
        ini.WriteInteger(FSection, QStringLiteral("O%1IndexOfField%2").arg(row, QString::number(f)),
                         ops[r]->currentIndex());
        QStringList words;
        for (int i = 0; i < exprs[r]->count(); ++i) words << exprs[r]->itemText(i);
        ini.WriteString(FSection, QStringLiteral("Words%1IndexOfField%2").arg(row, QString::number(f)),
                        ToCommaText(words));
    }
    // The values written above are held in memory until this call puts them into the file.
    ini.UpdateFile();
}

// A value typed and left behind joins the box's history.
void TFrmSearch::AddToHistory(QComboBox* AExpr) {
    // Blank values and exact repeats are left out; "abc" and "ABC" count as two values.
    const QString text = AExpr->currentText().trimmed();
    if (text.isEmpty() || AExpr->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0) return;
    const QSignalBlocker block(AExpr);
    AExpr->addItem(text);
    // Shows the trimmed value again, whatever addItem did to the box's current entry.
    AExpr->setEditText(text);
}

// Pressing a button leaves the value box the operator was typing in.
void TFrmSearch::done(int r) {
    // QDialog's accept and reject end here as well as the All button, so a value is remembered
    // however the dialog is closed. This must happen before the destructor saves the lists.
    AddToHistory(EdtExpr1);
    AddToHistory(EdtExpr2);
    TBaseModalInputForm::done(r);
}

// No separator is added, so GetExePath has to end with one.
QString TFrmSearch::LayoutFile() const { return GetExePath() + QStringLiteral("ColWidth.ini"); }

// Runs at the start and whenever the hidden columns are switched on or off. Positions then mean
// other columns, so the choice is cleared to -1 rather than left pointing at the wrong one; such a
// row gives no condition until a column is chosen again.
void TFrmSearch::FillFields() {
    for (QComboBox* box : {cboFields1, cboFields2}) {
        // Without the blocker, clearing the box would run FieldChanged and empty the value box.
        const QSignalBlocker block(box);
        box->clear();
        for (int i = 0; i < FDBGrid->ColumnCount(); ++i) {
            const TDBGridColumn* c = FDBGrid->Columns(i);
            if (chkSearchHidden->isChecked() || c->Visible()) box->addItem(c->TitleCaption());
        }
        box->setCurrentIndex(-1);
    }
}

// The reverse of FillFields. With columns A, B (hidden) and C, position 1 is C while hidden
// columns are left out and B while they are included. Null means that no column is chosen or that
// the position lies past the visible columns.
TDBGridColumn* TFrmSearch::ColumnOfPosition(int APosition) const {
    if (APosition < 0) return nullptr;
    if (chkSearchHidden->isChecked()) return FDBGrid->Columns(APosition);
    int n = 0;
    for (int i = 0; i < FDBGrid->ColumnCount(); ++i) {
        TDBGridColumn* c = FDBGrid->Columns(i);
        if (!c->Visible()) continue;
        if (n++ == APosition) return c;
    }
    return nullptr;
}

// Loads what the layout file holds for this row and column. A column without an entry gets
// operator 0 and an empty value list.
void TFrmSearch::FieldChanged(int ARow) {
    QComboBox* field = ARow == 1 ? cboFields1 : cboFields2;
    QComboBox* op = ARow == 1 ? cboOperators1 : cboOperators2;
    QComboBox* expr = ARow == 1 ? EdtExpr1 : EdtExpr2;
    TMemIniFile ini(LayoutFile());
    const int f = field->currentIndex();
    op->setCurrentIndex(ini.ReadInteger(
        FSection, QStringLiteral("O%1IndexOfField%2").arg(QString::number(ARow), QString::number(f)), 0));
    const QSignalBlocker block(expr);
    expr->clear();
    expr->addItems(FromCommaText(ini.ReadString(
        FSection, QStringLiteral("Words%1IndexOfField%2").arg(QString::number(ARow), QString::number(f)), QString())));
    // Filling an empty combo box selects its first entry. Without this line a remembered word
    // would stand in the box and count as a condition nobody typed.
    expr->setEditText(QString());
    // Called directly because the operator box sends no signal when the new column has the same
    // operator position as the old one.
    OperatorChanged(op, expr);
}

// "Is empty" compares with an empty value: nothing to type.
void TFrmSearch::OperatorChanged(QComboBox* oOp, QComboBox* oExpr) {
    // Position 4 is the same "is empty" entry that MatchTypeOfOperator and SearchItem treat
    // specially; the three must change together.
    const bool empty = oOp->currentIndex() == 4;
    if (empty) oExpr->setEditText(QString());
    oExpr->setEnabled(!empty);
    QPalette p = oExpr->palette();
    // A default-constructed QPalette carries the application's colours, so leaving "is empty"
    // brings back the normal background.
    p.setColor(QPalette::Base, empty ? QColor(0xC0, 0xDC, 0xC0) : QPalette().color(QPalette::Base));
    oExpr->setPalette(p);
}

// Fills result only when it returns true; on each false return the condition is left untouched.
bool TFrmSearch::SearchItem(QComboBox* oField, QComboBox* oOp, TCondition& result, QComboBox* oExpr) {
    TDBGridColumn* column = ColumnOfPosition(oField->currentIndex());
    if (!column || !FDBGrid->DataSet()) return false;
    const QString upper = column->FieldName().toUpper();
    // Columns whose field name contains one of these texts, in any letter case, give no condition.
    if (upper.contains(QLatin1String("QTYDESC")) || upper.contains(QLatin1String("BOMTOTALPRICE"))) return false;
    const tarvik::data::TField* field = FDBGrid->DataSet()->FindField(column->FieldName());
    if (!field) return false;
    // The conditions filter the fetched rows on the client: the value stays as typed.
    const QString value = oExpr->currentText().trimmed();
    const int position = oOp->currentIndex();
    // A row without a value is not a condition, except at positions 4 and 5.
    if (value.isEmpty() && position != 4 && position != 5) return false;
    switch (field->DataType()) {
    case TFieldType::String:
    case TFieldType::Date:
    case TFieldType::Time:
    case TFieldType::DateTime:
        result.KeyValue = value;
        break;
    case TFieldType::Integer:
    case TFieldType::Float:
        // Number columns are compared with a number, so the typed text is turned into one here;
        // the description below still shows it as typed.
        result.KeyValue = ExtractLeadingFloat(value);
        break;
    // Other field types, such as blobs, cannot be searched with this dialog.
    default:
        return false;
    }
    result.MatchType = quint8(MatchTypeOfOperator(position));
    result.Logic = 0;
    result.Desc = column->TitleCaption() + u' ' + oOp->currentText() + u' ' + value;
    result.KeyField = column->FieldName();
    return true;
}

// Starts from an empty TConditions, so old conditions vanish and two unusable rows leave it empty.
void TFrmSearch::PrepareFilter(TConditions& AConditions) {
    AConditions = TConditions();
    TCondition c1, c2;
    const bool has1 = SearchItem(cboFields1, cboOperators1, c1, EdtExpr1);
    const bool has2 = SearchItem(cboFields2, cboOperators2, c2, EdtExpr2);
    if (has1 && has2) {
        // The lists run in parallel, one entry per field. "Qty greater than 5 or Name contains x"
        // gives KeyFields "Qty;Name", KeyValues {5, "x"}, MatchTypes {mtGreater, mtContains} and
        // Logic {0, 1}, where the second Logic entry is 0 for and, 1 for or.
        AConditions.KeyFields = c1.KeyField + u';' + c2.KeyField;
        AConditions.KeyValues = QVariantList{c1.KeyValue, c2.KeyValue};
        AConditions.MatchTypes = {c1.MatchType, c2.MatchType};
        AConditions.Logic = {0, quint8(rbAnd->isChecked() ? 0 : 1)};
        AConditions.Desc = c1.Desc + u' ' + (rbAnd->isChecked() ? rbAnd : rbOr)->text() + u' ' + c2.Desc;
    } else if (has1 || has2) {
        const TCondition& c = has1 ? c1 : c2;
        AConditions.KeyFields = c.KeyField;
        // A single condition carries its plain value, not a list of one as might be expected from
        // the case above.
        AConditions.KeyValues = c.KeyValue;
        AConditions.MatchTypes = {c.MatchType};
        AConditions.Logic = {0};
        AConditions.Desc = c.Desc;
    }
}
