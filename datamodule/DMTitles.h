#pragma once
// Names, display titles ("code - name") and the lists that fill the combo boxes and selectors.
// Lists clear the string list first; their lines are the titles the lookup caches keep.

#include "datamodule/DM.h"

#include <QString>
#include <QStringList>

QString GetWarehouseName(TDM& dm, const QString& AWarehouseCode);
QString GetPositionName(TDM& dm, const QString& AWarehouseCode, const QString& APositionCode);
// The code as passed, " - " and the name (the name empty when not found); empty for empty codes.
QString GetWarehouseTitl(TDM& dm, const QString& AWarehouseCode);
QString GetPositionTitl(TDM& dm, const QString& AWarehouseCode, const QString& APositionCode);
// The stored code, " - " and the name when the record is found, else empty.
QString GetSupplierTitl(TDM& dm, const QString& ASupplierNO);
QString GetCustomerTitl(TDM& dm, const QString& ACustomerNO);
QString GetDeptTitl(TDM& dm, const QString& ADeptNO);
// Number, name and department name when the employee is found, else empty.
QString GetEmployeeTitl(TDM& dm, const QString& AEENO);
// The title of the warehouse's position when it has exactly one, else empty (a stock-in's
// head fills its position from it). Read from the position table; database errors propagate.
QString GetOnePositionTitlByWarehouse(TDM& dm, const QString& AWarehouseCode);

void GetWarehouseList(TDM& dm, QStringList& tsWareHouseList, TFilter WarehouseFilter);
// The positions of exactly that warehouse code (case-sensitive); nothing for an empty code.
void GetPositionList(TDM& dm, QStringList& tsPositionList, const QString& WareHouseCode);
void GetDepartmentList(TDM& dm, QStringList& tsDepartmentList, TFilter DepartmentFilter);
// Employees still employed, of one department when DepartmentNO is not empty.
void GetEmployeeList(TDM& dm, QStringList& tsEmployeeList, const QString& DepartmentNO, TFilter DepartmentFilter);
void GetUnitList(TDM& dm, QStringList& tsValue);
void GetTaxRateList(TDM& dm, QStringList& tsValue);
// The customer's own contact, then its other delivery contacts, each as six texts joined by
// " - "; nothing for an empty code. Database errors propagate.
void GetAddressList(TDM& dm, QStringList& tsAddressList, const QString& ACustomerNO);
