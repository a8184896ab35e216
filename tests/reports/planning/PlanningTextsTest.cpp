// Every column of the eight windows has its title, and every state and date basis its caption,
// in both shipped language files; the Chinese titles follow the columns' order.

#include "platform/ini/TMemIniFile.h"
#include "reports/planning/PlanningReports.h"

#include <gtest/gtest.h>

namespace planning_texts_test {

namespace {

// One row of the table that drives the test: a window's section in the language files, the
// function returning its report definition, and the number of captions its state menu must have.
// The columns and date bases are counted from the definition itself, so only the state count has
// to be kept here by hand.
struct TextCase {
    const char* Section;
    const TReportDefinition& (*Definition)();
    int States;  // entries of the state menu
};

TEST(PlanningTexts, EveryColumnStateAndDateBasisHasItsCaptionInBothLanguages) {
    const TextCase cases[] = {{"FrmShowPRMX", &TFrmShowPRMX::Definition, 3},
                              {"FrmShowPRHZ", &TFrmShowPRHZ::Definition, 3},
                              {"FrmShowPRODMX", &TFrmShowPRODMX::Definition, 7},
                              {"FrmShowPRODHz", &TFrmShowPRODHz::Definition, 3},
                              {"FrmShowScpgMX", &TFrmShowScpgMX::Definition, 7},
                              {"FrmShowScpgEEHz", &TFrmShowScpgEEHz::Definition, 3},
                              {"FrmShowOutReqMX", &TFrmShowOutReqMX::Definition, 7},
                              {"FrmShowOutReqHZ", &TFrmShowOutReqHZ::Definition, 3}};
    for (const char* language : {"ENGLISH", "CHINESE_SIMPLIFIED"}) {
        const TMemIniFile file(qEnvironmentVariable("TARVIK_SOURCE_DIR") + "/resources/Lang/" + language + ".ini");
        for (const TextCase& c : cases) {
            const TReportDefinition& d = c.Definition();
            const QString section = QString::fromLatin1(c.Section);
            const QStringList keys = file.ReadSection(section);
            qsizetype titles = 0;
            // Counting the keys by prefix also catches a title left behind for a column that no
            // longer exists.
            for (const QString& key : keys) titles += key.startsWith("DBGrid1.Columns[") ? 1 : 0;
            EXPECT_EQ(titles, static_cast<qsizetype>(d.Columns.size())) << language << " " << c.Section;
            // The count alone would accept a gap in the numbering: three titles numbered 0, 1 and
            // 3 are still three. Asking for the last index, here 2, finds that title empty.
            EXPECT_FALSE(file.ReadString(section, "DBGrid1.Columns[" + QString::number(d.Columns.size() - 1) +
                                                      "].Title.Caption", {}).isEmpty())
                << language << " " << c.Section;
            // Splitting an empty text still gives one entry, so a missing key counts as 1 and
            // fails against the 3 or 7 states expected.
            EXPECT_EQ(file.ReadString(section, "VchrStat_", {}).split(',').size(), c.States) << c.Section;
            EXPECT_EQ(file.ReadString(section, "DateBy_", {}).split(',').size(), d.DateFields.size()) << c.Section;
            EXPECT_FALSE(file.ReadString(section, "Caption", {}).isEmpty());
            // The Chinese titles are the built-in ones, column by column.
            if (QString(language) != "CHINESE_SIMPLIFIED") continue;
            // Swapping two columns in a definition leaves the counts right but puts the titles
            // over the wrong data; comparing position by position finds it.
            for (std::size_t i = 0; i < d.Columns.size(); ++i)
                EXPECT_EQ(file.ReadString(section, QString("DBGrid1.Columns[%1].Title.Caption").arg(i), {}),
                          d.Columns[i].Title)
                    << c.Section << " " << d.Columns[i].Field.toStdString();
        }
    }
}

}  // namespace

} // namespace planning_texts_test
