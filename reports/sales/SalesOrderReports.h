#pragma once
// The sales order and quotation reports and the customer points statement: registers the
// main-window actions that open them (xsdhmx, xsdhhz, xsbjmx, points).

void InstallSalesOrderReports();
