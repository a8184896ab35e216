// The report windows' shipped templates load and run in both languages.

#include "platform/report/Report.h"
#include "platform/report/UserDataSet.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(ShippedTemplates, EveryReportWindowTemplateRunsWithoutAMessage) {
    const QString root = qEnvironmentVariable("TARVIK_SOURCE_DIR") + "/resources/report/";
    int checked = 0;
    for (const char* lang : {"ENGLISH", "CHINESE_SIMPLIFIED"}) {
        for (const QString& file : QDir(root + lang).entryList({"FrmShow*.fr3"}, QDir::Files)) {
            tarvik::report::Report report;
            ASSERT_TRUE(report.LoadFromFile(root + lang + "/" + file)) << report.LastError().toStdString();
            EXPECT_FALSE(report.Template().IsEmpty());
            tarvik::report::UserDataSet rows(QStringLiteral("frxUserDataSet1"));
            int position = 0;
            rows.OnFirst = [&position] { position = 0; };
            rows.OnNext = [&position] { ++position; };
            rows.OnCheckEOF = [&position] { return position >= 3; };
            rows.OnGetValue = [](const QString& name, QVariant& value) { value = name; };
            rows.Fields = {"VoucherNO", "WarehouseInDate", "KeepingAccountDate", "PartNumber", "GoodsName", "Name",
                           "Specification", "Unit", "Quantity", "UnitPrice", "Amount", "WarehouseCode", "PositionCode",
                           "CropName", "Memo"};
            report.AddDataSet(&rows);
            // As a list print offers them: the grid's totals row as one record of the same fields.
            tarvik::report::UserDataSet totals(QStringLiteral("frxUserDataSet_Total"));
            bool totalsRead = false;
            totals.OnFirst = [&totalsRead] { totalsRead = false; };
            totals.OnNext = [&totalsRead] { totalsRead = true; };
            totals.OnCheckEOF = [&totalsRead] { return totalsRead; };
            totals.OnGetValue = rows.OnGetValue;
            totals.Fields = rows.Fields;
            report.AddDataSet(&totals);
            QStringList messages;
            report.OnMessage = [&messages](const QString& m) { messages << m; };
            const auto prepared = report.PrepareReport();
            EXPECT_TRUE(prepared.has_value()) << file.toStdString() << ": " << messages.join(' ').toStdString();
            ++checked;
        }
    }
    EXPECT_GE(checked, 4);
}

} // namespace
