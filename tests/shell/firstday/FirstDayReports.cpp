// What the first day's reports show: the real-time stock and the monthly stock ledger, opened
// from the stock-analysis menu, by goods, warehouse and position; and the delivery printed to
// PDF with its page subtotal.

#include "FirstDay.h"

#include "documents/sales/TFrmSale_multtaxrate.h"
#include "platform/report/Report.h"
#include "reports/stock/TFrmShowKCMX.h"
#include "reports/stock/TFrmShowSSKC.h"
#include "tests/documents/framework/PdfOutput.h"

#include <QComboBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

namespace firstday {

namespace {

// The rows of a report window's data set, each its fields' values joined by "|" (numbers
// without trailing zeros), sorted.
QStringList ReportRows(TBaseDataViewForm* AWindow, const QStringList& AFields, const QStringList& ANumbers) {
    QStringList rows;
    tarvik::data::TDataSet* ds = AWindow->DataSource1();
    for (int r = 0; ds && r < ds->RecordCount(); ++r) {
        const tarvik::data::TDataSet::TRecordScope scope(*ds, r);
        QStringList cells;
        for (const QString& f : AFields)
            cells << (ANumbers.contains(f) ? QString::number(ds->FieldByName(f).AsFloat()) : ds->FieldByName(f).AsString());
        rows << cells.join('|');
    }
    rows.sort();
    return rows;
}

// Chooses the last item of the view box (goods, warehouse and position) with the keyboard.
void ViewByPosition(QComboBox* ABox) {
    QApplication::setActiveWindow(ABox->window());
    ABox->setFocus();
    QTest::keyClick(ABox, Qt::Key_End);
    QApplication::processEvents();
}

} // namespace

// 实时库存 by goods, warehouse and position: the stock at each place with its cost.
void FirstDay::CheckTheRealTimeStock() {
    auto* f = OpenFromMenu<TFrmShowSSKC>("kcsjfx", "sskc");
    ASSERT_NE(f, nullptr);
    ViewByPosition(f->cboQOHView);
    ASSERT_EQ(f->View(), 2);
    QTest::mouseClick(f->btnRefresh, Qt::LeftButton);
    const QStringList expected = BookRows([](const TBookLine& l, double cost) {
        return QStringLiteral("%1|%2").arg(l.Held).arg(l.Held * cost);
    });
    ASSERT_TRUE(WaitFor([&] { return f->DataSource1()->RecordCount() == expected.size(); }))
        << f->DataSource1()->RecordCount();
    EXPECT_EQ(ReportRows(f, {"PartNumber", "WarehouseCode", "PositionCode", "Quantity", "Amount"}, {"Quantity", "Amount"}),
              expected);
    f->parentWidget()->close();
}

// 库存明细帐 of the month by goods, warehouse and position: opening balance, sales and closing
// balance at cost, as entered through the day.
void FirstDay::CheckTheMonthlyLedger() {
    auto* f = OpenFromMenu<TFrmShowKCMX>("kcsjfx", "kcmx");
    ASSERT_NE(f, nullptr);
    ViewByPosition(f->cboQOHView);
    ASSERT_EQ(f->View(), 2);
    QTest::mouseClick(f->btnRefresh, Qt::LeftButton);
    const QStringList expected = BookRows([](const TBookLine& l, double cost) {
        return QStringLiteral("%1|%2|%3|%4|%5|%6")
            .arg(l.First)
            .arg(l.First * cost)
            .arg(l.Sold)
            .arg(l.Sold * cost)
            .arg(l.Held)
            .arg(l.Held * cost);
    });
    ASSERT_TRUE(WaitFor([&] { return f->DataSource1()->RecordCount() == expected.size(); }))
        << f->DataSource1()->RecordCount();
    const QStringList numbers{"FirstQuantity", "FirstAmount", "SaleQuantity", "SaleAmount", "FinalQuantity", "FinalAmount"};
    EXPECT_EQ(ReportRows(f, QStringList{"PartNumber", "WarehouseCode", "PositionCode"} + numbers, numbers), expected);
    f->parentWidget()->close();
}

// 打印 on the delivery: the PDF's page footer "本页小计" carries the sums of the page's lines
// (15 bolts and 2 kits: 17, 135.00 without tax and with).
void FirstDay::PrintTheDeliveryToPdf() {
    // The delivery is still on screen after its posting.
    TFrmSale_multtaxrate* d = nullptr;
    for (QMdiSubWindow* s : FrmMain->MdiArea->subWindowList())
        if (auto* e = qobject_cast<TFrmSale_multtaxrate*>(s->widget())) d = e;
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->EdtDjbh->text(), DeliveryNO);
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("delivery.pdf"));
    const auto keep = TBaseVoucherForm::PrintOutput();
    TBaseVoucherForm::PrintOutput() = [&pdf](tarvik::report::Report& r, QWidget*) { r.ExportToPdf(pdf); };
    MessageAnswerer said;
    QTest::mouseClick(d->ToolBtnPrint, Qt::LeftButton);
    WaitFor(NoDialog);
    TBaseVoucherForm::PrintOutput() = keep;
    EXPECT_TRUE(said.Texts.isEmpty()) << said.Texts.join(" | ").toStdString();
    const QString text = PdfText(pdf);
    ASSERT_FALSE(text.isEmpty()) << "nothing printed";
    const QString label = IsChinese() ? QStringLiteral("本页小计") : QStringLiteral("This page");
    QString footer;
    for (const QString& line : text.split('\n'))
        if (line.contains(label)) footer = line.simplified();
    ASSERT_FALSE(footer.isEmpty()) << text.toStdString();
    // The subtotal's figures follow its label as "a / b / c"; the page number may share the line.
    const QString subtotal = footer.mid(footer.indexOf(label));
    const QRegularExpression run(QStringLiteral("[:\\x{FF1A}]\\s*(\\d[\\d,.]*(?:\\s*/\\s*\\d[\\d,.]*)*)"));
    const QRegularExpressionMatch m = run.match(subtotal);
    ASSERT_TRUE(m.hasMatch()) << subtotal.toStdString();
    QStringList figures;
    for (QString f : m.captured(1).split('/')) figures << QString::number(f.trimmed().remove(',').toDouble());
    EXPECT_EQ(figures, (QStringList{"17", "135", "135"})) << footer.toStdString();
}

} // namespace firstday
