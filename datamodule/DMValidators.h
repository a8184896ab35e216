#pragma once
// The record behind a master-data code and whether a code exists or is blocked. Each lookup
// reads the data module's caches first (loading them once); a code they do not hold is
// fetched by one single-row query and added to them, so that a record created on another
// workstation after sign-in is found too. Keys are the upper-cased codes. Codes that are not
// found answer false or an empty record; database errors of the fetch propagate.

#include "datamodule/DM.h"

#include <QString>

bool IsValidPartNumber(TDM& dm, const QString& APartNumber, RecWZ& GoodsInfo);
RecSupplier GetSupplier(TDM& dm, const QString& ASupplierNO);
RecCustomer GetCustomer(TDM& dm, const QString& ACustomerNO);
RecDept GetDept(TDM& dm, const QString& ADeptNO);
RecPerson GetEmployee(TDM& dm, const QString& AEENO);
bool IsValidWarehouse(TDM& dm, const QString& AWarehouseCode, QString& WarehouseName);
bool IsValidPosition(TDM& dm, const QString& AWarehouseCode, const QString& APositionCode, QString& PositionName);
// The employee's name and the name of the employee's department (empty when that department
// is not found); false, with the outputs emptied, for an empty or unknown number.
bool IsValidEE(TDM& dm, const QString& AEENO, QString& EEName, QString& DeptName);
bool IsValidEE(TDM& dm, const QString& AEENO, QString& EEName, QString& DeptNO, QString& DeptName);
QString GetDepartmentNOByWorkingNO(TDM& dm, const QString& AWorkingNO);

// The found record's code equals the argument ignoring case (an empty code counts as existing).
bool IsSupplierExists(TDM& dm, const QString& ASupplierNO);
bool IsCustomerExists(TDM& dm, const QString& ACustomerNO);
// The found record is blocked; a code that is not found is not blocked.
bool IsSupplierBlocked(TDM& dm, const QString& ASupplierNO);
bool IsCustomerBlocked(TDM& dm, const QString& ACustomerNO);
bool IsStaffBlocked(TDM& dm, const QString& AWorkingNO);
bool IsWarehouseExists(TDM& dm, const QString& WarehouseCode);
bool IsPositionExists(TDM& dm, const QString& WarehouseCode, const QString& PositionCode);
bool IsWarehouseBlocked(TDM& dm, const QString& AWarehouseCode);
bool IsPositionBlocked(TDM& dm, const QString& AWarehouseCode, const QString& APositionCode);

// The goods' stock limits; 0 for a part number that is not found.
double GetLowerLimit(TDM& dm, const QString& APartNumber);
double GetUpperLimit(TDM& dm, const QString& APartNumber);
