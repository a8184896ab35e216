// The engine looks its texts up by keys put together at run time, which the source scan of
// the language keys cannot see: this test runs the engine's windows and messages through a
// recording lookup and checks every key it asked for against both shipped language files.

#include "documents/framework/ReportEngineTexts.h"
#include "documents/framework/ReportScriptFunctions.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/ini/TMemIniFile.h"
#include "platform/report/MailExport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportTexts.h"
#include "platform/report/TemplateFile.h"
#include "platform/report/UserDataSet.h"
#include "tests/support/TempProgramDir.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace report_engine_texts_test {

using namespace tarvik::report;

namespace {

// Keys are kept in the spelling the engine used, and repeated requests count once. The test clears
// the set before recording because it is shared by the whole file.
QSet<QString> g_asked;

// Answers each request with the caller's own fallback, so the engine runs on its built-in texts
// while its keys are collected. The lookup stays in force until SetTextLookup is called again,
// which the test does with an empty one.
void Record() {
    SetTextLookup([](const QString& key, const QString& fallback) {
        g_asked.insert(key);
        return fallback;
    });
}

ReportObject TextObject(const QString& text) {
    ReportObject o;
    o.text = text;
    return o;
}

// Runs a report whose one text holds `expression`; messages go nowhere.
void RunExpression(const QString& expression, const QString& barcodeType = QString()) {
    Report report;
    PrepareSystemReport(report);
    report.OnMessage = [](const QString&) {};
    ReportBand band;
    band.type = BandType::ReportTitle;
    // Square brackets make the engine evaluate the text as an expression instead of printing it.
    ReportObject o = TextObject(QLatin1Char('[') + expression + QLatin1Char(']'));
    if (!barcodeType.isEmpty()) {
        o.type = ObjectType::Barcode;
        o.barcodeType = barcodeType;
        // A barcode gets its content without brackets. ABC under bcEAN13 is such a case: that code
        // takes digits only, so the letters provoke the barcode error.
        o.text = expression;
    }
    band.objects.push_back(o);
    report.Template().bands.push_back(band);
    report.PrepareReport();
}

// Provokes as many of the engine's texts as it can by running failing reports, failing files,
// exports, mail, the preview and the designer in turn. Results are mostly ignored, since only the
// keys requested on the way count. Later steps use what earlier ones made, such as the prepared
// pages and out.csv.
void ExerciseEngine(const QString& folder) {
    // Each entry fails in its own way: division by zero, an unknown function, too many arguments,
    // text that does not convert, an unknown data set and an unclosed bracket.
    for (const char* e : {"1 div 0", "NoSuchFunction(1)", "Length(1, 2)", "StrToInt('x')", "StrToFloat('x')",
                          "StrToBool('x')", "<NoSuchSet.\"Field\">", "(1 +"})
        RunExpression(QString::fromLatin1(e));
    RunExpression(QStringLiteral("ABC"), QStringLiteral("bcEAN13"));
    for (const char* e : {"TotalPages + 1", "COUNT(NoSuchBand)"})
        RunExpression(QString::fromLatin1(e));
    // Declared outside the loop because each report is given only its address.
    UserDataSet lines(QStringLiteral("Lines"));
    // Each of these bands is the only one in its template, so the band it should belong to is
    // absent and the engine has to report it as misplaced.
    for (BandType type : {BandType::Child, BandType::DetailData, BandType::GroupFooter, BandType::GroupHeader}) {
        Report misplaced;
        misplaced.OnMessage = [](const QString&) {};
        misplaced.AddDataSet(&lines);
        ReportBand band;
        band.type = type;
        band.dataSet = lines.UserName();
        band.condition = QStringLiteral("1");
        misplaced.Template().bands.push_back(band);
        misplaced.PrepareReport();
    }

    // Well-formed XML with a foreign root element, so the refusal concerns the kind of document
    // and not its syntax.
    const QString foreign = folder + QStringLiteral("/foreign.fr3");
    QFile f(foreign);
    f.open(QIODevice::WriteOnly);
    f.write("<?xml version=\"1.0\"?><OtherReport/>");
    f.close();
    Report refused;
    refused.OnMessage = [](const QString&) {};
    refused.LoadFromFile(foreign);
    refused.SaveToFile();
    QString error;
    // The folder does not exist, so the file cannot be created and the save has to produce its
    // error text.
    SaveTemplate(folder + QStringLiteral("/no/such/folder/x.fr3"), ReportTemplate(), error);

    Report report;
    PrepareSystemReport(report);
    report.OnMessage = [](const QString&) {};
    report.ExportToPdf(folder + QStringLiteral("/no/such/folder/out.pdf"));
    auto prepared = report.PrepareReport();
    // An ASSERT in a helper leaves only the helper. The test goes on, and its check on the number
    // of keys then notices that most windows were not reached.
    ASSERT_TRUE(prepared.has_value());
    // Every export format: its menu text and filter, a failing write, the progress window,
    // and the mail dialog and its failures.
    for (const ExportFormat format : ExportFormats()) {
        ExportFormatFilter(format);
        // Mail is left out of the file export here; its dialog and sending are run on their own
        // below.
        if (format != ExportFormat::Mail)
            report.Export(format, folder + QStringLiteral("/no/such/folder/out.") + ExportFormatExtension(format));
    }
    {
        QWidget parent;
        // This export succeeds, and the mail attempts below attach the file it writes.
        report.ExportPreparedAs(*prepared, ExportFormat::Csv, folder + QStringLiteral("/out.csv"), &parent);
    }
    MailSettings mail;
    // Queued before the dialog opens, so it fires in the dialog's own event loop and closes it.
    // Without it AskMailSettings would wait for an operator.
    QTimer::singleShot(0, [] {
        if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
    });
    AskMailSettings(mail, nullptr);
    QString mailError;
    // The first attempt uses the settings as the closed dialog left them; the second has a server
    // and a recipient but finds nobody listening, so sending fails at a later stage.
    SendMailWithAttachment(mail, folder + QStringLiteral("/out.csv"), QStringLiteral("out.csv"), mailError);
    mail.server = QStringLiteral("127.0.0.1");
    mail.port = 9;  // discard: nothing listens
    mail.recipients = QStringLiteral("buyer@example.com");
    SendMailWithAttachment(mail, folder + QStringLiteral("/out.csv"), QStringLiteral("out.csv"), mailError);
    {
        ReportPreview preview(report, *prepared);
        preview.show();
        auto* find = preview.findChild<QLineEdit*>();
        ASSERT_NE(find, nullptr);
        // The text occurs nowhere in the report, so both the search and the find-next button end
        // in the not-found case.
        QTest::keyClicks(find, QStringLiteral("nothing like this"));
        QTest::keyClick(find, Qt::Key_Return);
        for (auto* b : preview.findChildren<QToolButton*>())
            if (b->objectName() == QLatin1String("btnFindNext")) QTest::mouseClick(b, Qt::LeftButton);
    }
    // One band of each listed type and one object of each listed type are added before the
    // designer opens, so that it has to name them all.
    ReportTemplate& t = report.Template();
    for (BandType type : {BandType::ReportTitle, BandType::PageHeader, BandType::ColumnHeader, BandType::MasterData,
                          BandType::PageFooter, BandType::ReportSummary, BandType::GroupHeader, BandType::GroupFooter,
                          BandType::DetailData, BandType::Child}) {
        ReportBand band;
        band.type = type;
        t.bands.push_back(band);
    }
    for (ObjectType type : {ObjectType::Text, ObjectType::Picture, ObjectType::Barcode, ObjectType::Line, ObjectType::Frame}) {
        ReportObject o;
        o.type = type;
        t.bands.front().objects.push_back(o);
    }
    ReportDesigner designer(report);
    designer.show();
    // Lets the event loop run briefly so that the designer is really shown before it is destroyed.
    QTest::qWait(10);
}

// Returns the key names of the strings section in lower case. The caller lowers the engine's keys
// too, so a difference in case does not count as a missing key.
QSet<QString> KeysOf(const QString& languageFile) {
    TMemIniFile ini(languageFile);
    QSet<QString> keys;
    for (const QString& k : ini.ReadSection(QStringLiteral("strings"))) keys.insert(k.toLower());
    return keys;
}

} // namespace

TEST(ReportEngineTextsTest, EveryKeyTheEngineAsksForIsInBothLanguageFiles) {
    QTemporaryDir folder;
    g_asked.clear();
    Record();
    ExerciseEngine(folder.path());
    // Recording ends before the files are compared, and later tests do not write into the set.
    SetTextLookup({});
    // Without this check an engine that asked for nothing would pass, as no key could be missing.
    ASSERT_GT(g_asked.size(), 40);  // the windows, messages and the function list were reached
    for (const char* language : {"CHINESE_SIMPLIFIED", "ENGLISH"}) {
        const QSet<QString> keys =
            KeysOf(qEnvironmentVariable("TARVIK_SOURCE_DIR") + QStringLiteral("/resources/Lang/%1.ini").arg(QLatin1String(language)));
        QStringList missing;
        for (const QString& k : g_asked)
            if (!keys.contains(k.toLower())) missing << k;
        // A QSet has no fixed order, so sorting keeps the failure message the same from run to
        // run.
        missing.sort();
        EXPECT_TRUE(missing.isEmpty()) << language << ": " << missing.join(QLatin1Char(' ')).toStdString();
    }
}

TEST(ReportEngineTextsTest, EngineTextsFollowTheInterfaceLanguage) {
    tarvik::test::TempProgramDir dir;
    dir.writeFile(QStringLiteral("Lang/Lang.ini"), "[Default]\nLanguage=CHINESE_SIMPLIFIED\n");
    SetExePath(dir.path());
    InitReportEngineTexts();
    EXPECT_EQ(Text(QStringLiteral("ReportPreviewCaption"), QStringLiteral("Preview")), GetLangString(QStringLiteral("ReportPreviewCaption")));
    // Two empty strings would satisfy the comparison above, so the key must also have a text.
    EXPECT_FALSE(GetLangString(QStringLiteral("ReportPreviewCaption")).isEmpty());
    // A key the language file lacks falls back to the text given by the caller.
    EXPECT_EQ(Text(QStringLiteral("NoSuchEngineKey"), QStringLiteral("built-in")), QStringLiteral("built-in"));
    // Both settings are global and the program folder is removed with dir, so neither may stay in
    // force.
    SetTextLookup({});
    SetExePath(QString());
}

} // namespace report_engine_texts_test
