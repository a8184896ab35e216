// The report windows' shipped templates load and run in both languages.

#include "platform/report/Report.h"
#include "platform/report/ReportObjects.h"
#include "platform/report/TextLines.h"
#include "platform/report/UserDataSet.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace shipped_templates_test {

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

// What a template names: the data sets its bands run over or its texts read, and every
// bracketed name its texts print (a data set's field as [set."field"], a variable or field as
// [Name]).
struct TemplateNames {
    QSet<QString> DataSets;
    QSet<QString> Names;
};

TemplateNames NamesIn(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    QString text = QString::fromUtf8(f.readAll());
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    TemplateNames names;
    static const QRegularExpression dataSet(QStringLiteral(R"re(dataSet="([^"]+)")re"));
    static const QRegularExpression field(
        QStringLiteral(R"re(\[<?(?:([A-Za-z_][A-Za-z_0-9]*)\.)?"?([^\]"<>\[(),+*/=-]+)"?>?\])re"));
    for (auto m = dataSet.globalMatch(text); m.hasNext();) names.DataSets.insert(m.next().captured(1));
    for (auto m = field.globalMatch(text); m.hasNext();) {
        const auto found = m.next();
        // A text may print a data set's field without a band of its own (a record of the window).
        if (!found.captured(1).isEmpty()) names.DataSets.insert(found.captured(1));
        names.Names.insert(found.captured(2).trimmed());
    }
    return names;
}

// Every template the program ships, in each language: it loads, is not empty and runs to a
// prepared report without a message of the engine when each data set it names holds three rows
// and every name it prints has a value; and the two languages ship the same templates, naming
// the same data sets and the same values (a translation changes texts, never names).
TEST(ShippedTemplates, EveryShippedTemplateRunsInBothLanguagesAndNamesTheSameValues) {
    const QString root = qEnvironmentVariable("TARVIK_SOURCE_DIR") + "/resources/report/";
    const QStringList english = QDir(root + "ENGLISH").entryList({"*.fr3"}, QDir::Files, QDir::Name);
    const QStringList chinese = QDir(root + "CHINESE_SIMPLIFIED").entryList({"*.fr3"}, QDir::Files, QDir::Name);
    EXPECT_EQ(english, chinese);
    ASSERT_FALSE(english.isEmpty());
    for (const QString& file : english) {
        SCOPED_TRACE(file.toStdString());
        std::vector<TemplateNames> perLanguage;
        for (const char* lang : {"ENGLISH", "CHINESE_SIMPLIFIED"}) {
            const QString path = root + lang + "/" + file;
            if (!QFile::exists(path)) continue;
            const TemplateNames names = NamesIn(path);
            perLanguage.push_back(names);
            tarvik::report::Report report;
            ASSERT_TRUE(report.LoadFromFile(path)) << lang << ": " << report.LastError().toStdString();
            EXPECT_FALSE(report.IsRefused()) << lang;
            EXPECT_FALSE(report.Template().IsEmpty()) << lang;
            const QStringList fields = names.Names.values();
            std::vector<std::unique_ptr<tarvik::report::UserDataSet>> sets;
            std::vector<int> positions(names.DataSets.size(), 0);
            for (const QString& name : names.DataSets) {
                auto rows = std::make_unique<tarvik::report::UserDataSet>(name);
                int* position = &positions[sets.size()];
                rows->OnFirst = [position] { *position = 0; };
                rows->OnNext = [position] { ++*position; };
                rows->OnCheckEOF = [position] { return *position >= 3; };
                rows->OnGetValue = [](const QString& n, QVariant& value) { value = n; };
                rows->Fields = fields;
                report.AddDataSet(rows.get());
                sets.push_back(std::move(rows));
            }
            report.OnGetValue = [](const QString& n, QVariant& value) { value = n; };
            QStringList messages;
            report.OnMessage = [&messages](const QString& m) { messages << m; };
            const auto prepared = report.PrepareReport();
            EXPECT_TRUE(prepared.has_value()) << lang << ": " << messages.join(' ').toStdString();
            EXPECT_TRUE(messages.isEmpty()) << lang << ": " << messages.join(' ').toStdString();
        }
        ASSERT_EQ(perLanguage.size(), 2u);
        EXPECT_EQ(perLanguage[0].DataSets, perLanguage[1].DataSets);
        QStringList onlyEnglish = (perLanguage[0].Names - perLanguage[1].Names).values();
        QStringList onlyChinese = (perLanguage[1].Names - perLanguage[0].Names).values();
        onlyEnglish.sort();
        onlyChinese.sort();
        EXPECT_TRUE(onlyEnglish.isEmpty()) << "only in English: " << onlyEnglish.join(", ").toStdString();
        EXPECT_TRUE(onlyChinese.isEmpty()) << "only in Chinese: " << onlyChinese.join(", ").toStdString();
    }
}

// The column titles of every shipped template (the fixed texts of its page header) fit their
// boxes as they print: on one line in the box's width, or, wrapped, in the box's height. Titles
// wider than their boxes run into their neighbours on the page and in the preview.
TEST(ShippedTemplates, EveryColumnTitleFitsItsBox) {
    using namespace tarvik::report;
    const QString root = qEnvironmentVariable("TARVIK_SOURCE_DIR") + "/resources/report/";
    int checked = 0;
    for (const char* lang : {"ENGLISH", "CHINESE_SIMPLIFIED"}) {
        for (const QString& file : QDir(root + lang).entryList({"*.fr3"}, QDir::Files, QDir::Name)) {
            Report report;
            ASSERT_TRUE(report.LoadFromFile(root + lang + "/" + file)) << report.LastError().toStdString();
            for (const ReportBand& band : report.Template().bands) {
                if (band.type != BandType::PageHeader && band.type != BandType::ColumnHeader) continue;
                for (const ReportObject& o : band.objects) {
                    if (o.type != ObjectType::Text || o.text.isEmpty() || o.text.contains(QLatin1Char('['))) continue;
                    const TextLines lines(o);
                    const std::vector<PreparedLine> wrapped = lines.Lines(o.text, o.width, o.wordWrap);
                    ++checked;
                    if (!o.wordWrap) {
                        constexpr double dpi = 720;
                        const QFontMetricsF metrics(ObjectFont(o, dpi));
                        EXPECT_LE(metrics.horizontalAdvance(o.text) / dpi * 25.4, o.width)
                            << lang << "/" << file.toStdString() << ": \"" << o.text.toStdString() << "\"";
                        continue;
                    }
                    const double height = wrapped.empty() ? 0 : wrapped.back().top + wrapped.back().height;
                    EXPECT_LE(height, o.height + 0.01) << lang << "/" << file.toStdString() << ": \""
                                                      << o.text.toStdString() << "\" in " << wrapped.size() << " lines";
                }
            }
        }
    }
    EXPECT_GT(checked, 100);
}

} // namespace

} // namespace shipped_templates_test
