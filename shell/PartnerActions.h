#pragma once
// The main window's targets of the supplier and customer lists (供应商信息, 客户信息).

void RegisterPartnerActions();
