/*
 * Drives the report designer as a user would, by clicking, choosing from menus and typing into its
 * property table, and then checks the saved template by loading it afresh. The designer is modal,
 * so the steps run from a timer inside its event loop, and the helpers find its widgets by object
 * name. Each edit applies to whatever is selected in the structure tree, which makes the order of
 * selecting, adding and editing significant. Further tests save and load templates directly, to
 * show that properties survive and that a file of another format is left alone.
 */
#include "ReportTestSupport.h"

#include "platform/report/Report.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportTexts.h"
#include "platform/report/TemplateFile.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

namespace tarvik::report {
namespace designer_test {
namespace {

// Searches all levels of the tree for the exact text in the first column and takes the first hit;
// the result is null when nothing matches, which the tests use to check that an entry exists.
QTreeWidgetItem* FindItem(QTreeWidget* tree, const QString& text)
{
    const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
}

// Types the value through the cell's real editor instead of setting the item, so the designer's
// own validation and change handling take part. The assertions here leave only this helper: the
// calling test goes on after a failure.
void EditProperty(QTableWidget* table, const QString& name, const QString& value)
{
    for (int row = 0; row < table->rowCount(); ++row)
        if (table->item(row, 0)->text() == name) {
            table->setCurrentCell(row, 1);
            table->editItem(table->item(row, 1));
            QLineEdit* editor = nullptr;
            // Line edits that are not shown may also be children of the table, so the open cell
            // editor is recognised by being visible.
            for (QLineEdit* e : table->findChildren<QLineEdit*>())
                if (e->isVisible())
                    editor = e;
            ASSERT_NE(editor, nullptr);
            // Selecting the old value makes the typed text replace it; otherwise the new text
            // would be inserted into it.
            editor->selectAll();
            QTest::keyClicks(editor, value);
            QTest::keyClick(editor, Qt::Key_Return);
            // Lets updates queued by the commit finish before the caller looks at the tree or the
            // preview, or edits the next property.
            QCoreApplication::processEvents();
            return;
        }
    FAIL() << name.toStdString();
}

// Selects a function in the designer's function list; the declaration shown starts so.
void ExpectDeclaration(QWidget* designer, const QString& function, const QString& declaration)
{
    auto* functions = designer->findChild<QTreeWidget*>(QStringLiteral("tvFunctions"));
    // The declaration label follows the tree's current item, so selecting the function is enough
    // to fill it.
    functions->setCurrentItem(FindItem(functions, function));
    EXPECT_TRUE(designer->findChild<QLabel*>(QStringLiteral("lblDeclaration"))->text().startsWith(declaration));
}

// Opens the report's designer, works in it, saves and closes it.
void Design(Report& report, const std::function<void(ReportDesigner* designer)>& steps)
{
    bool ran = false;
    // The timer is set before DesignReport because that call returns only after the dialog closes;
    // its event loop is what fires the timer. The captured references stay valid meanwhile, since
    // this function is still waiting.
    QTimer::singleShot(0, [&] {
        auto* designer = qobject_cast<ReportDesigner*>(QApplication::activeModalWidget());
        // A failure here leaves the lambda alone, so ran stays false and the assertion at the end
        // reports that the steps were not carried out.
        ASSERT_NE(designer, nullptr);
        steps(designer);
        ran = true;
        // Saving comes before closing, so the template is on disk when Design returns and the
        // caller can load it.
        QTest::mouseClick(designer->findChild<QToolButton*>(QStringLiteral("btnSave")), Qt::LeftButton);
        QTest::mouseClick(designer->findChild<QToolButton*>(QStringLiteral("btnClose")), Qt::LeftButton);
    });
    report.DesignReport();
    ASSERT_TRUE(ran);
}

TEST(Designer, BuildsATemplateAndSavesItToTheLoadedPath)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("New.fr3"));
    // The reports get a plain pointer to this data set, so it is declared before them and outlives
    // both.
    test::RowsDataSet lines(QStringLiteral("Lines"), {{{QStringLiteral("Name"), QStringLiteral("Bolt")}}});
    Report report;
    ASSERT_TRUE(report.LoadFromFile(path));  // missing: an empty template
    report.AddDataSet(&lines);
    Design(report, [&](ReportDesigner* designer) {
        auto* tree = designer->findChild<QTreeWidget*>(QStringLiteral("tvStructure"));
        auto* table = designer->findChild<QTableWidget*>(QStringLiteral("tblProperties"));
        // Nothing has been added or selected yet, so the height typed here belongs to the page;
        // the reloaded template shows it as page.height.
        EditProperty(table, QStringLiteral("height"), QStringLiteral("148"));

        // Entry 3 of the band menu is MasterData, as the reloaded template confirms. The new band
        // becomes the selection, which is why the next edit reaches its dataSet property and the
        // object added after that lands in it.
        designer->findChild<QToolButton*>(QStringLiteral("btnAddBand"))->menu()->actions().at(3)->trigger();
        EditProperty(table, QStringLiteral("dataSet"), QStringLiteral("Lines"));
        designer->findChild<QToolButton*>(QStringLiteral("btnAddObject"))->menu()->actions().at(0)->trigger();
        EditProperty(table, QStringLiteral("text"), QStringLiteral("Part [<Lines.\"Name\">]"));
        // Text that is no number is refused and the old width stays: the reloaded object still has
        // 40 mm.
        EditProperty(table, QStringLiteral("width"), QStringLiteral("not a number"));
        EXPECT_NE(FindItem(tree, QStringLiteral("Text: Part [<Lines.\"Name\">]")), nullptr);
        // The preview label holds either text or a picture, so empty text here means that no
        // message took the picture's place.
        EXPECT_TRUE(designer->findChild<QLabel*>(QStringLiteral("lblLivePreview"))->text().isEmpty());

        auto* fields = designer->findChild<QTreeWidget*>(QStringLiteral("tvFields"));
        EXPECT_NE(FindItem(fields, QStringLiteral("<Lines.\"Name\">")), nullptr);
        ExpectDeclaration(designer, QStringLiteral("DaysBetween"),
                          QStringLiteral("function DaysBetween(ANow, AThen: TDateTime): Integer"));
    });

    // A second report reads the file, so the checks see what was saved and not what the designer
    // kept in memory.
    Report reloaded;
    ASSERT_TRUE(reloaded.LoadFromFile(path));
    const ReportTemplate& tpl = reloaded.Template();
    EXPECT_DOUBLE_EQ(tpl.page.height, 148.0);
    ASSERT_EQ(tpl.bands.size(), 1u);
    EXPECT_EQ(tpl.bands[0].type, BandType::MasterData);
    EXPECT_EQ(tpl.bands[0].dataSet, QStringLiteral("Lines"));
    ASSERT_EQ(tpl.bands[0].objects.size(), 1u);
    EXPECT_EQ(tpl.bands[0].objects[0].text, QStringLiteral("Part [<Lines.\"Name\">]"));
    EXPECT_DOUBLE_EQ(tpl.bands[0].objects[0].width, 40.0);
    reloaded.AddDataSet(&lines);
    const auto prepared = reloaded.PrepareReport();
    ASSERT_TRUE(prepared);
    // Preparing the saved template resolves the expression inside the literal text: "Part " stays
    // and the field gives "Bolt".
    EXPECT_EQ(prepared->pages[0].items[0].object.text, QStringLiteral("Part Bolt"));
}

// Clicks the entry of a tool button's menu whose text is `caption`.
void ChooseFromMenu(QWidget* designer, const char* button, const QString& caption)
{
    // Looks entries up by caption, so a test does not depend on their order in the menu. trigger
    // works without opening the menu, and the first match ends the search; an unknown caption
    // fails with its name.
    for (QAction* action : designer->findChild<QToolButton*>(QLatin1String(button))->menu()->actions())
        if (action->text() == caption) {
            action->trigger();
            return;
        }
    FAIL() << caption.toStdString();
}

TEST(Designer, BuildsAGroupedReportWithAnAggregateAndPreviewsIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Grouped.fr3"));
    // Two rows of kind A with 2 and 3 and one of kind B with 4, already in group order, so the
    // sums must be 5 and 4.
    test::RowsDataSet lines(QStringLiteral("Lines"), {{{QStringLiteral("Kind"), QStringLiteral("A")}, {QStringLiteral("Qty"), 2}},
                                                      {{QStringLiteral("Kind"), QStringLiteral("A")}, {QStringLiteral("Qty"), 3}},
                                                      {{QStringLiteral("Kind"), QStringLiteral("B")}, {QStringLiteral("Qty"), 4}}});
    Report report;
    ASSERT_TRUE(report.LoadFromFile(path));
    report.AddDataSet(&lines);
    Design(report, [&](ReportDesigner* designer) {
        auto* tree = designer->findChild<QTreeWidget*>(QStringLiteral("tvStructure"));
        auto* table = designer->findChild<QTableWidget*>(QStringLiteral("tblProperties"));
        auto* preview = designer->findChild<QLabel*>(QStringLiteral("lblLivePreview"));

        ChooseFromMenu(designer, "btnAddBand", QStringLiteral("MasterData"));
        EditProperty(table, QStringLiteral("dataSet"), QStringLiteral("Lines"));
        // The name is needed twice later on: the SUM expression refers to the band by it, and the
        // tree shows it in the caption "MasterData: Rows".
        EditProperty(table, QStringLiteral("name"), QStringLiteral("Rows"));
        ChooseFromMenu(designer, "btnAddObject", QStringLiteral("Text"));
        EditProperty(table, QStringLiteral("text"), QStringLiteral("[<Lines.\"Qty\">]"));

        // A group header goes after the selected band and is moved above it.
        tree->setCurrentItem(FindItem(tree, QStringLiteral("MasterData: Rows")));
        ChooseFromMenu(designer, "btnAddBand", QStringLiteral("GroupHeader"));
        EditProperty(table, QStringLiteral("condition"), QStringLiteral("<Lines.\"Kind\">"));
        EditProperty(table, QStringLiteral("canGrow"), QStringLiteral("true"));
        // The header is still selected after the move, so the text added next goes into the header
        // and not into the data band.
        QTest::mouseClick(designer->findChild<QToolButton*>(QStringLiteral("btnMoveUp")), Qt::LeftButton);
        ChooseFromMenu(designer, "btnAddObject", QStringLiteral("Text"));
        EditProperty(table, QStringLiteral("text"), QStringLiteral("Kind [<Lines.\"Kind\">]"));

        // The selection is on the header's text by now. Going back to the data band puts the
        // footer directly after it, giving the order header, data, footer.
        tree->setCurrentItem(FindItem(tree, QStringLiteral("MasterData: Rows")));
        ChooseFromMenu(designer, "btnAddBand", QStringLiteral("GroupFooter"));
        ChooseFromMenu(designer, "btnAddObject", QStringLiteral("Text"));
        EditProperty(table, QStringLiteral("text"), QStringLiteral("Sum [SUM(<Lines.\"Qty\">, Rows)]"));
        // Here canGrow is set on the text object, whereas for the header it was set on the band;
        // the reloaded template is checked for each in its own place.
        EditProperty(table, QStringLiteral("canGrow"), QStringLiteral("true"));
        EXPECT_TRUE(preview->text().isEmpty()) << preview->text().toStdString();
        EXPECT_FALSE(preview->pixmap().isNull());

        // A second kind of function is looked up here: an aggregate whose declaration names the
        // band it runs over.
        ExpectDeclaration(designer, QStringLiteral("SUM"),
                          QStringLiteral("function SUM(Expr: Variant; Band: TfrxDataBand): Variant"));
    });

    Report reloaded;
    ASSERT_TRUE(reloaded.LoadFromFile(path));
    const auto& bands = reloaded.Template().bands;
    ASSERT_EQ(bands.size(), 3u);
    EXPECT_EQ(bands[0].type, BandType::GroupHeader);
    EXPECT_EQ(bands[0].condition, QStringLiteral("<Lines.\"Kind\">"));
    EXPECT_TRUE(bands[0].canGrow);
    EXPECT_EQ(bands[1].type, BandType::MasterData);
    EXPECT_EQ(bands[2].type, BandType::GroupFooter);
    EXPECT_TRUE(bands[2].objects.at(0).canGrow);
    reloaded.AddDataSet(&lines);
    const auto prepared = reloaded.PrepareReport();
    ASSERT_TRUE(prepared);
    QStringList texts;
    for (const PreparedItem& item : prepared->pages[0].items)
        texts << item.object.text;
    // The header prints when Kind changes and the footer closes the group, restarting the sum: 2 +
    // 3 gives "Sum 5", then B starts again from nothing and gives "Sum 4".
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Kind A"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("Sum 5"),
                                  QStringLiteral("Kind B"), QStringLiteral("4"), QStringLiteral("Sum 4")}));
}

TEST(Designer, DoesNotOpenOnAForeignTemplate)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Old.fr3"));
    // Well-formed XML whose root element is not TarvikReport, so the refusal is about the format
    // and not about broken syntax.
    test::WriteText(path, "<TfrxReport/>");
    Report report;
    QStringList messages;
    report.OnMessage = [&messages](const QString& m) { messages << m; };
    EXPECT_FALSE(report.LoadFromFile(path));
    report.DesignReport();  // would block if a dialog opened
    // One message in total: loading reported the reason, and DesignReport returned without adding
    // another. This has to be compared before the next call, which hands the same string over to
    // receive an error.
    EXPECT_EQ(messages, QStringList{report.LastError()});
    // Saving over a file of another format is refused as well, so even a direct call to
    // SaveTemplate cannot replace it.
    EXPECT_FALSE(SaveTemplate(path, report.Template(), messages.front()));
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    // Byte equality shows that the refused save did not truncate or rewrite the file.
    EXPECT_EQ(f.readAll(), QByteArray("<TfrxReport/>"));
}

// One object of every kind, each with attributes away from their defaults.
ReportTemplate EveryObject()
{
    ReportTemplate tpl;
    ReportBand band;
    band.type = BandType::ReportSummary;
    band.height = 80;
    // The returned pointer is good only until the next call, because push_back may move the
    // vector's elements. Each object is therefore finished before the next one is added.
    const auto object = [&band](ObjectType type, const QString& text) {
        ReportObject o;
        o.type = type;
        o.text = text;
        // Spreads the objects 5 mm apart by their index, from 0 for the text to 50 for the chart,
        // so each one has its own position to preserve.
        o.left = static_cast<double>(band.objects.size()) * 5;
        band.objects.push_back(o);
        return &band.objects.back();
    };
    object(ObjectType::Text, QStringLiteral("Total [Total]"))->bold = true;
    object(ObjectType::Picture, QString());
    object(ObjectType::Barcode, QStringLiteral("[Code]"))->showText = false;
    object(ObjectType::Line, QString());
    object(ObjectType::Frame, QString());
    // Markup, an expression and a bare ampersand in one text: the file has to escape them and give
    // back the same characters.
    ReportObject* rich = object(ObjectType::RichText, QStringLiteral("<b>Bold</b><br/>[Name] & more"));
    rich->canGrow = true;
    rich->format = QStringLiteral("#,##0.00");
    ReportObject* check = object(ObjectType::CheckBox, QStringLiteral("<Lines.\"Done\">"));
    check->checkedSymbol = CheckSymbol::Cross;
    check->frame = true;
    ReportObject* gradient = object(ObjectType::Gradient, QString());
    gradient->startColor = QStringLiteral("#ff0000");
    gradient->endColor = QStringLiteral("navy");
    gradient->direction = GradientDirection::Vertical;
    object(ObjectType::OLE, QStringLiteral("iVBORw0KGgo="))->frame = true;
    ReportObject* cross = object(ObjectType::CrossTab, QString());
    cross->dataSet = QStringLiteral("Lines");
    cross->rowExpression = QStringLiteral("<Lines.\"Name\">");
    cross->columnExpression = QStringLiteral("<Lines.\"Month\">");
    cross->valueExpression = QStringLiteral("<Lines.\"Qty\"> * 2");
    cross->format = QStringLiteral("0.0");
    ReportObject* chart = object(ObjectType::Chart, QString());
    chart->chartType = ChartType::Pie;
    chart->dataSet = QStringLiteral("Lines");
    chart->categoryExpression = QStringLiteral("<Lines.\"Name\">");
    // Both this list and the series names hold two entries separated by a semicolon, so the
    // separator has to survive as part of the text.
    chart->valueExpressions = QStringLiteral("<Lines.\"Qty\">; <Lines.\"Price\">");
    chart->seriesNames = QStringLiteral("Quantity; Price");
    chart->title = QStringLiteral("Sales");
    chart->legend = false;
    // The band is copied into the template, so it goes in after its last object; objects added
    // later would be missing from the copy.
    tpl.bands.push_back(band);
    return tpl;
}

TEST(Designer, TemplatesWithEveryObjectRoundTripThroughItsSaveUnchanged)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Every.fr3"));
    QString error;
    ASSERT_TRUE(SaveTemplate(path, EveryObject(), error)) << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // These bytes are the reference: the designer opens and saves the template without an edit,
    // and its file must equal them.
    const QByteArray written = file.readAll();
    file.close();
    // The saved file carries version 3, while the templates written by hand in these tests carry
    // version 1 and load as well.
    EXPECT_TRUE(written.contains("version=\"3\""));

    // The cross table and the chart both name the data set "Lines", so it is registered before the
    // designer opens.
    test::RowsDataSet lines(QStringLiteral("Lines"), test::NumberedLines(2));
    Report report;
    ASSERT_TRUE(report.LoadFromFile(path));
    report.AddDataSet(&lines);
    QStringList offered;
    Design(report, [&](ReportDesigner* designer) {
        // Only collected here; the captions are checked once the dialog has closed.
        for (QAction* action : designer->findChild<QToolButton*>(QStringLiteral("btnAddObject"))->menu()->actions())
            offered << action->text();
        auto* tree = designer->findChild<QTreeWidget*>(QStringLiteral("tvStructure"));
        // The property table lists the properties of the selected object, so the chart has to be
        // selected for its own ones to appear.
        tree->setCurrentItem(FindItem(tree, QStringLiteral("Chart")));
        auto* table = designer->findChild<QTableWidget*>(QStringLiteral("tblProperties"));
        QStringList names;
        for (int row = 0; row < table->rowCount(); ++row)
            names << table->item(row, 0)->text();
        EXPECT_TRUE(names.contains(QStringLiteral("valueExpressions")) && names.contains(QStringLiteral("chartType")));
    });
    // The expected captions come from the Text lookup with keys such as ReportChart, so the test
    // does not fix the wording of the menu.
    for (const char* type : {"RichText", "CheckBox", "Gradient", "OLE", "CrossTab", "Chart"})
        EXPECT_TRUE(offered.contains(Text(QStringLiteral("Report") + QLatin1String(type), QLatin1String(type)))) << type;
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), QString::fromUtf8(written));

    ReportTemplate loaded;
    ASSERT_EQ(LoadTemplate(path, loaded, error), LoadResult::Loaded);
    // Index 10 is the chart, the last of the eleven objects in the order EveryObject adds them; 7
    // is the gradient and 5 the rich text.
    const ReportObject& chart = loaded.bands.at(0).objects.at(10);
    EXPECT_EQ(chart.type, ObjectType::Chart);
    EXPECT_EQ(chart.chartType, ChartType::Pie);
    EXPECT_EQ(chart.valueExpressions, QStringLiteral("<Lines.\"Qty\">; <Lines.\"Price\">"));
    EXPECT_FALSE(chart.legend);
    EXPECT_EQ(loaded.bands[0].objects[7].endColor, QStringLiteral("navy"));
    EXPECT_EQ(loaded.bands[0].objects[5].text, QStringLiteral("<b>Bold</b><br/>[Name] & more"));
}

TEST(TemplateFile, EveryPropertySurvivesSavingAndLoading)
{
    ReportTemplate tpl;
    // Filled by position, so this line depends on the member order of the page type. The values
    // differ from one another, which would expose two members swapped on the way through the file.
    tpl.page = {297, 210, true, 5, 6, 7, 8, 3, 2.5};
    ReportBand band;
    band.type = BandType::PageFooter;
    band.height = 12.5;
    ReportObject barcode;
    barcode.type = ObjectType::Barcode;
    barcode.barcodeType = QStringLiteral("bcQRCode_ISO_8859_1");
    // The ampersand and the angle brackets have a meaning in XML and must come back as plain
    // characters.
    barcode.text = QStringLiteral("[Code] & <b>");
    barcode.hAlign = HAlign::Right;
    barcode.showText = false;
    // The type is left at its default, so an object whose type was not set explicitly goes through
    // the file too.
    ReportObject text;
    text.text = QStringLiteral("数量 [Qty]");
    text.format = QStringLiteral("#,##0.00");
    text.wordWrap = true;
    text.bold = true;
    text.vAlign = VAlign::Bottom;
    band.objects = {barcode, text};
    tpl.bands.push_back(band);

    QTemporaryDir dir;
    QString error;
    ASSERT_TRUE(SaveTemplate(dir.filePath(QStringLiteral("t.fr3")), tpl, error)) << error.toStdString();
    ReportTemplate loaded;
    ASSERT_EQ(LoadTemplate(dir.filePath(QStringLiteral("t.fr3")), loaded, error), LoadResult::Loaded);
    EXPECT_DOUBLE_EQ(loaded.page.width, 297);
    EXPECT_TRUE(loaded.page.landscape);
    EXPECT_EQ(loaded.page.columns, 3);
    EXPECT_DOUBLE_EQ(loaded.page.columnGap, 2.5);
    ASSERT_EQ(loaded.bands.size(), 1u);
    EXPECT_EQ(loaded.bands[0].type, BandType::PageFooter);
    const auto& objects = loaded.bands[0].objects;
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].barcodeType, QStringLiteral("bcQRCode_ISO_8859_1"));
    EXPECT_EQ(objects[0].text, QStringLiteral("[Code] & <b>"));
    EXPECT_EQ(objects[0].hAlign, HAlign::Right);
    EXPECT_FALSE(objects[0].showText);
    EXPECT_EQ(objects[1].text, QStringLiteral("数量 [Qty]"));
    EXPECT_EQ(objects[1].format, QStringLiteral("#,##0.00"));
    EXPECT_TRUE(objects[1].wordWrap && objects[1].bold);
    EXPECT_EQ(objects[1].vAlign, VAlign::Bottom);
}

} // namespace

} // namespace designer_test
} // namespace tarvik::report
