/*
 * Two list filters that narrow a list by department, the first with a dependent employee choice.
 * In TFrameDepartmentFilter a choice is turned into an SQL condition kept in FDepartmentKeyWord or
 * FEmployeeKeyWord, and then the owner is run. SetField supplies the column names these conditions
 * need. A new department discards the employee, and the employee drop-down searches are limited to
 * the chosen department.
 */
#include "masterdata/TFrameDepartmentFilter.h"

#include "foundation/controls/TSelectorEdit.h"

#include <QLabel>
#include <QToolButton>

TFrameDepartmentFilter::TFrameDepartmentFilter(QWidget* AOwner, QWidget* parent)
    : TFrameListFilter(QStringLiteral("TFrameDepartmentFilter"), AOwner, parent) {
    lbDepartment = AddLabel(QStringLiteral("lbDepartment"));
    cboDepartment = AddEdit(QStringLiteral("cboDepartment"));
    lbEmployee = AddLabel(QStringLiteral("lbEmployee"));
    lbEmployee->hide();
    cboEmployee = AddEdit(QStringLiteral("cboEmployee"));
    sbtnClear = AddButton(QStringLiteral("sbtnClear"));
    RestLanguage();
    cboDepartment->OnSetValue = [this](QObject* s) { cboDepartmentSetValue(s); };
    cboEmployee->OnSetValue = [this](QObject* s) { cboEmployeeSetValue(s); };
    cboEmployee->OnPrepareFilter = [this](QObject* s, QString& f, QVariant& v, std::vector<quint8>& m,
                                          std::vector<quint8>& l) { cboEmployeePrepareFilter(s, f, v, m, l); };
    cboEmployee->OnPrepareLocate = [this](QObject* s, QString& f, QVariant& v, std::vector<quint8>& m,
                                          std::vector<quint8>& l) { cboEmployeePrepareLocate(s, f, v, m, l); };
    connect(sbtnClear, &QToolButton::clicked, this, [this] { sbtnClearClick(); });
}

void TFrameDepartmentFilter::FirstShow() {
    FDeptSelector = BindSelector(TSelectorMember::Dept, cboDepartment);
    FEeSelector = BindSelector(TSelectorMember::EE, cboEmployee);
}

void TFrameDepartmentFilter::SetField(const QString& ADepartmentField, const QString& AEmployeeField) {
    FDepartmentField = ADepartmentField;
    FEmployeeField = AEmployeeField;
}

void TFrameDepartmentFilter::cboDepartmentSetValue(QObject* Sender) {
    const QString code = cboDepartment->KeyText();
    // A department column is compared directly. With only an employee column, say workingno,
    // department 03 becomes a subquery for the staff of 03 in person. With neither column the
    // condition stays empty and the owner gets no SQL from this frame.
    if (code.isEmpty()) FDepartmentKeyWord.clear();
    else if (!FDepartmentField.isEmpty()) FDepartmentKeyWord = FDepartmentField + "=" + QuotedCode(code);
    else if (!FEmployeeField.isEmpty())
        FDepartmentKeyWord =
            QStringLiteral("%1 in (select workingno from person where departmentno=%2)").arg(FEmployeeField, QuotedCode(code));
    else FDepartmentKeyWord.clear();
    // The employee chosen before may not work in the new department.
    cboEmployee->clear();
    FEmployeeKeyWord.clear();
    RunOwner(Sender, HasSqlColumns());
}

void TFrameDepartmentFilter::cboEmployeeSetValue(QObject* Sender) {
    const QString code = cboEmployee->KeyText();
    // Without a chosen code or without an employee column there is nothing to compare, so the
    // condition is emptied rather than left from the last choice.
    FEmployeeKeyWord = code.isEmpty() || FEmployeeField.isEmpty() ? QString() : FEmployeeField + "=" + QuotedCode(code);
    RunOwner(Sender, HasSqlColumns());
}

// Only employees of the chosen department (and of departments whose code begins with its
// code) are offered.
void TFrameDepartmentFilter::PrepareEmployee(QString& AKeyFields, QVariant& AKeyValues,
                                             std::vector<quint8>& AMatchTypes, std::vector<quint8>& ALogic,
                                             quint8 AFirstType) const {
    const QString dept = cboDepartment->KeyText();
    // With no department chosen the search stays as the selector prepared it, and employees are
    // not limited.
    if (dept.isEmpty()) return;
    // The typed text is matched by AFirstType, which differs between filtering and locating, while
    // the department is matched by its beginning: 03 admits 03 and 0301 but not 13.
    NarrowSelectorSearch(AKeyFields, AKeyValues, AMatchTypes, ALogic, cboEmployee->text(), AFirstType,
                         QStringLiteral("DepartmentNO"), dept, smBeginsWith);
}

void TFrameDepartmentFilter::cboEmployeePrepareFilter(QObject*, QString& AKeyFields, QVariant& AKeyValues,
                                                      std::vector<quint8>& AMatchTypes, std::vector<quint8>& ALogic) {
    PrepareEmployee(AKeyFields, AKeyValues, AMatchTypes, ALogic, smContains);
}

void TFrameDepartmentFilter::cboEmployeePrepareLocate(QObject*, QString& AKeyFields, QVariant& AKeyValues,
                                                      std::vector<quint8>& AMatchTypes, std::vector<quint8>& ALogic) {
    PrepareEmployee(AKeyFields, AKeyValues, AMatchTypes, ALogic, smAny);
}

void TFrameDepartmentFilter::sbtnClearClick() {
    cboDepartment->clear();
    // This call already empties the employee edit and both conditions. The next one then finds no
    // employee code and runs the owner once more, with cboEmployee as the sender.
    cboDepartmentSetValue(nullptr);
    cboEmployeeSetValue(cboEmployee);
}

TFrameDeptFilter::TFrameDeptFilter(QWidget* AOwner, QWidget* parent)
    : TFrameListFilter(QStringLiteral("TFrameDeptFilter"), AOwner, parent) {
    lbDept = AddLabel(QStringLiteral("lbDept"));
    cboDept = AddEdit(QStringLiteral("cboDept"));
    sbtnClear = AddButton(QStringLiteral("sbtnClear"));
    RestLanguage();
    cboDept->OnSetValue = [this](QObject* s) { cboDeptSetValue(s); };
    connect(sbtnClear, &QToolButton::clicked, this, [this] { sbtnClearClick(); });
}

void TFrameDeptFilter::FirstShow() { FDeptSelector = BindSelector(TSelectorMember::Dept, cboDept); }

void TFrameDeptFilter::sbtnClearClick() {
    cboDept->clear();
    // Goes through the edit's handler so the owner learns of the cleared department in the same
    // way as of a chosen one.
    if (cboDept->OnSetValue) cboDept->OnSetValue(cboDept);
}
