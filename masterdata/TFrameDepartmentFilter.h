/*
 * Declares two frames that differ in how far a selection reaches: one carries column names and
 * condition strings for its owner's SQL, the other holds a single selector and filters rows
 * already loaded. Both take their layout, texts and first-show call from TFrameListFilter, and
 * their selector pointers start out null.
 */
#pragma once
// The department filters of list and report windows: department and employee
// (TFrameDepartmentFilter, with SQL conditions when the owner names its columns) and the
// department alone (TFrameDeptFilter, client filter only).

#include "masterdata/SelectorMembers.h"
#include "masterdata/TFrameListFilter.h"

class TFrameDepartmentFilter : public TFrameListFilter {
    Q_OBJECT
public:
    explicit TFrameDepartmentFilter(QWidget* AOwner, QWidget* parent = nullptr);

    QLabel* lbDepartment;
    QLabel* lbEmployee;
    TSelectorEdit* cboDepartment;
    TSelectorEdit* cboEmployee;
    QToolButton* sbtnClear;

    QString FDepartmentField, FEmployeeField;
    QString FDepartmentKeyWord, FEmployeeKeyWord;
    TFrameSelector* FDeptSelector = nullptr;
    TFrameSelector* FEeSelector = nullptr;

    void SetField(const QString& ADepartmentField, const QString& AEmployeeField);

    void cboDepartmentSetValue(QObject* Sender);
    void cboEmployeeSetValue(QObject* Sender);
    void cboEmployeePrepareFilter(QObject* Sender, QString& AKeyFields, QVariant& AKeyValues,
                                  std::vector<quint8>& AMatchTypes, std::vector<quint8>& ALogic);
    void cboEmployeePrepareLocate(QObject* Sender, QString& AKeyFields, QVariant& AKeyValues,
                                  std::vector<quint8>& AMatchTypes, std::vector<quint8>& ALogic);
    void sbtnClearClick();

protected:
    void FirstShow() override;

private:
    // One named column is enough: with FDepartmentField set to "dept" and FEmployeeField empty
    // this is already true.
    bool HasSqlColumns() const { return !FDepartmentField.isEmpty() || !FEmployeeField.isEmpty(); }
    // Const, so it hands back its result through the four reference arguments and leaves the
    // stored conditions untouched.
    void PrepareEmployee(QString& AKeyFields, QVariant& AKeyValues, std::vector<quint8>& AMatchTypes,
                         std::vector<quint8>& ALogic, quint8 AFirstType) const;
};

class TFrameDeptFilter : public TFrameListFilter {
    Q_OBJECT
public:
    explicit TFrameDeptFilter(QWidget* AOwner, QWidget* parent = nullptr);

    QLabel* lbDept;
    TSelectorEdit* cboDept;
    QToolButton* sbtnClear;
    TFrameSelector* FDeptSelector = nullptr;

    // False makes RunOwner call DoFilter instead of DoSearch; a null Sender runs neither.
    void cboDeptSetValue(QObject* Sender) { RunOwner(Sender, false); }
    void sbtnClearClick();

protected:
    void FirstShow() override;
};
