// The stock-in's own report fields and values: the stocker with his name and department, the
// way of stock-in, the date, lot, production date, warehouse and position of the head, and the
// total amount in Chinese capital figures.

#include "documents/inventory/TFrmIN.h"

#include "datamodule/RecUSER.h"
#include "documents/framework/ReportFields.h"
#include "documents/framework/VoucherPrinting.h"
#include "documents/inventory/StockColumns.h"
#include "foundation/common/DateGuid.h"
#include "foundation/common/MoneyToCNCapital.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/language/Language.h"

#include <QDateEdit>
#include <QLabel>
#include <QLocale>
#include <QTimeEdit>

namespace {

QString LabelCaption(const QWidget* AForm, const char* AName) {
    const auto* l = AForm->findChild<QLabel*>(QString::fromLatin1(AName));
    return l ? l->text() : QString();
}

} // namespace

void TFrmIN::DefineReportFields(QStringList& AList) {
    TBaseVoucherForm::DefineReportFields(AList);
    if (&AList != &PrintState().frxUserDataSet1.Aliases) return;
    const auto add = [&AList](const char* AName, const QString& ACaption) {
        AList << QStringLiteral("%1=%2").arg(QLatin1String(AName), ACaption);
    };
    add("StockerNO", LabelCaption(this, "lbEE"));
    add("EmployeeName", GetLangString(QStringLiteral("yg")));
    // The spelling is the one templates use.
    add("DeaprtmentName", GetLangString(QStringLiteral("bm")));
    add("WayOfStock", LabelCaption(this, "lbRkfs"));
    add("WarehouseInDate", LabelCaption(this, "lbDate"));
    // Lot and place are head values only where the head carries them; otherwise the line
    // data set answers them per line.
    if (EdtPc) {
        add("lotNO", LabelCaption(this, "lbPc"));
        add("ProductionDate", LabelCaption(this, "lbProDate"));
    }
    if (edtKF) {
        add("WarehouseCode", LabelCaption(this, "lbKF"));
        add("PositionCode", LabelCaption(this, "lbHw"));
    }
    add("RMBDX", GetLangString(QStringLiteral("DXJE")));
}

void TFrmIN::frxReport1GetValue(const QString& VarName, QVariant& Value) {
    TBaseVoucherForm::frxReport1GetValue(VarName, Value);
    const auto is = [&](const char* AField) { return ReportFieldIs(VarName, QLatin1String(AField)); };
    const QStringList stocker = edtEE->text().split(QStringLiteral(" - "));
    if (is("StockerNO")) Value = edtEE->text();
    else if (is("EmployeeName")) Value = stocker.value(1);
    else if (is("DeaprtmentName")) Value = stocker.value(2);
    else if (is("WayOfStock")) Value = edtRkfs->text();
    else if (is("WarehouseInDate"))
        Value = CombineDateTime(dtpDate->dateTime(), QDateTime(QDate(1899, 12, 30), dtpTime->time()));
    else if (EdtPc && is("lotNO")) Value = EdtPc->text();
    else if (EdtPc && is("ProductionDate")) Value = QLocale().toString(dtpProDate->date(), QLocale::ShortFormat);
    else if (edtKF && is("WarehouseCode")) Value = edtKF->text();
    else if (edtKF && is("PositionCode")) Value = edtHw->text();
    else if (is("RMBDX"))
        Value = CurrentUser.HidePrice ? QStringLiteral("***") : MoneyToCNCapital(sgTotal->GetFloatValue(Col(rkdcol::Amount), 0));
}
