/*
 * Runs small report templates from XML to output and checks where the bands land and what their
 * expressions give. The table cases are exported to PDF and checked on the text read back page by
 * page; later tests stop at the prepared pages, where positions and single items can be read, or
 * at the error message. ReportRun carries a table case's data sets and program values from its
 * data function, through the report's callbacks, to its check function. The last test only saves
 * and reloads a template.
 */
#include "ReportTestSupport.h"

#include "platform/report/Report.h"
#include "platform/report/TemplateFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>

namespace tarvik::report {
namespace band_layout_test {
namespace {

using test::NumberedLines;
using test::PdfPages;
using test::RowsDataSet;
using test::RunningSubtotal;

// ---- Data ----------------------------------------------------------------------------------

// Sales lines of two regions, three customers each, two goods each, two to four lines each,
// sorted by region, customer and goods.
std::vector<QVariantMap> SalesLines()
{
    // The goods groups get 2 to 4 lines by the remainder: R1C1G1 has (1 + 2 + 1) % 3 = 1 and so 3
    // lines, R1C2G1 has 6 % 3 = 0 and so 2. Each region comes to 18 lines, 36 in all. The uneven
    // sizes let page breaks fall at different places in the groups.
    std::vector<QVariantMap> rows;
    int no = 0;
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 3; ++c)
            for (int g = 1; g <= 2; ++g)
                for (int l = 0; l < 2 + (r + 2 * c + g) % 3; ++l) {
                    ++no;
                    rows.push_back({{QStringLiteral("Region"), QStringLiteral("R%1").arg(r)},
                                    {QStringLiteral("Customer"), QStringLiteral("R%1C%2").arg(r).arg(c)},
                                    {QStringLiteral("Goods"), QStringLiteral("R%1C%2G%3").arg(r).arg(c).arg(g)},
                                    {QStringLiteral("No"), no},
                                    {QStringLiteral("Quantity"), no * 7 % 23 + 1}});
                }
    return rows;
}

// Numbered words "w0001 w0002 …", as many as make `length` characters.
QString Memo(int length)
{
    // A word takes six characters with its space, so Memo(600) holds w0001 to w0100.
    QString memo;
    for (int i = 1; memo.size() < length; ++i)
        memo += QStringLiteral("w%1 ").arg(i, 4, 10, QLatin1Char('0'));
    // The cut can leave the stub of a word: 2000 characters are 333 whole words and "w0". Trimming
    // drops the space that remains when the cut falls right after one. A length of 0 gives an
    // empty memo.
    return memo.left(length).trimmed();
}

// Gives the whole words in the order they stand in the text. A stub left by the cut in Memo, such
// as "w0", lacks the four digits and so drops out of both sides of a comparison.
QStringList MemoWords(const QString& text)
{
    QStringList words;
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("\\bw\\d{4}\\b")).globalMatch(text);
    while (it.hasNext())
        words << it.next().captured();
    return words;
}

// The rows of a detail data set that belong to the master's current record.
class DetailRows : public UserDataSet {
public:
    // The handlers capture this object and the master by reference. The master must outlive this
    // data set, and the data set must stay where it was built, since a copied handler would still
    // work on the old object.
    DetailRows(const QString& userName, std::vector<QVariantMap> rows, RowsDataSet& master, QString key)
        : UserDataSet(userName), m_rows(std::move(rows))
    {
        // A rewind selects the rows whose key equals that of the master's current record. The
        // master must therefore already stand on a record, because its row number is used as an
        // index. The matches keep their order in m_rows, which need not be sorted by the key.
        OnFirst = [this, &master, key] {
            ++firsts;
            m_current.clear();
            const QVariant masterKey = master.Rows()[static_cast<size_t>(master.Row())].value(key);
            for (const QVariantMap& row : m_rows)
                if (row.value(key) == masterKey)
                    m_current.push_back(&row);
            m_pos = 0;
        };
        OnNext = [this] { ++m_pos; };
        OnPrior = [this] { --m_pos; };
        OnCheckEOF = [this] { return m_pos >= m_current.size(); };
        // Past the last matching row the value is left as the caller passed it in.
        OnGetValue = [this](const QString& name, QVariant& value) {
            if (m_pos < m_current.size())
                value = m_current[m_pos]->value(name);
        };
    }
    // Counts the rewinds. The master-detail case expects exactly one for each master record.
    int firsts = 0;

private:
    std::vector<QVariantMap> m_rows;
    // Points into m_rows, so that vector must not change after construction; a reallocation would
    // leave these pointers dangling.
    std::vector<const QVariantMap*> m_current;
    size_t m_pos = 0;
};

// ---- The table --------------------------------------------------------------------------

// What a case's data sets and the program's values saw while the report ran.
struct ReportRun {
    // The sets are held through pointers, so a reference returned by Rows() stays valid when later
    // sets make the vector grow. Their order matters to the checks: CheckGrouped takes the first
    // as a RowsDataSet, and the master-detail case takes the second as a DetailRows.
    std::vector<std::unique_ptr<ReportDataSet>> dataSets;
    // Null in the cases without a running subtotal; the OnGetValue handler tests for that before
    // asking it for a value.
    std::unique_ptr<RunningSubtotal> subtotal;
    std::map<QString, QString> variables;  // values of plain variables
    std::map<QString, int> evaluations;    // how often each plain variable was asked for

    RowsDataSet& Rows(const QString& name, std::vector<QVariantMap> rows)
    {
        dataSets.push_back(std::make_unique<RowsDataSet>(name, std::move(rows)));
        return static_cast<RowsDataSet&>(*dataSets.back());
    }
};

// A row of the table: a template, a function that fills a fresh ReportRun, the expected number of
// pages and a check of their text. The check runs only once the number of pages has been found
// right, so it may index that many pages without asking.
struct LayoutCase {
    const char* name;
    QByteArray xml;
    std::function<void(ReportRun&)> data;
    int pages;
    std::function<void(const QStringList& pages, const ReportRun& run)> check;
};

// GoogleTest finds this function by the type of its argument and prints the case's name in
// failures, where it would otherwise dump the bytes of the struct.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

// Every match of a pattern over the pages in order, with the page it stands on.
struct Found {
    int page;
    QRegularExpressionMatch match;
};

// Each page is searched on its own, so a match cannot reach across a page break. The results come
// by page and then by position, and CheckGrouped relies on that print order to pair subtotals by
// index.
std::vector<Found> FindAll(const QStringList& pages, const QString& pattern)
{
    std::vector<Found> out;
    const QRegularExpression re(pattern);
    for (int p = 0; p < pages.size(); ++p) {
        QRegularExpressionMatchIterator it = re.globalMatch(pages[p]);
        while (it.hasNext())
            out.push_back({p, it.next()});
    }
    return out;
}

// Group 1 is the first bracketed part of the pattern. Text that is not a number would give 0, so
// the groups read here are captured as \d+.
int Number(const Found& f, int group) { return f.match.captured(group).toInt(); }

// The body lines of a page: its non-empty lines without the page header and footer.
QStringList BodyLines(const QString& page)
{
    // The two markers are looked for anywhere in a line, so a body band of a template checked this
    // way must not contain either of them, or its line would be dropped.
    QStringList lines;
    for (const QString& line : page.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty() && !line.contains(QLatin1String("Region Customer Goods"))
            && !line.contains(QLatin1String("Page ")))
            lines << line.trimmed();
    return lines;
}

// A 100 mm page: 80 mm between the margins, 5 mm bands.
const QByteArray kGrouped = R"(<TarvikReport version="2">
  <Page width="150" height="100" leftMargin="10" topMargin="10" rightMargin="10" bottomMargin="10"/>
  <Band type="ReportTitle" height="5"><Text width="120" height="5">Sales by region</Text></Band>
  <Band type="PageHeader" height="5"><Text width="120" height="5">Region Customer Goods Qty</Text></Band>
  <Band type="GroupHeader" name="ByRegion" height="5" condition="&lt;Lines.&quot;Region&quot;&gt;">
    <Text width="120" height="5">Region [&lt;Lines."Region"&gt;]</Text>
  </Band>
  <Band type="GroupHeader" name="ByCustomer" height="5" condition="&lt;Lines.&quot;Customer&quot;&gt;">
    <Text width="120" height="5">Customer [&lt;Lines."Customer"&gt;]</Text>
  </Band>
  <Band type="GroupHeader" name="ByGoods" height="5" condition="&lt;Lines.&quot;Goods&quot;&gt;">
    <Text width="120" height="5">Goods [&lt;Lines."Goods"&gt;]</Text>
  </Band>
  <Band type="MasterData" name="MasterData1" height="5" dataSet="Lines">
    <Text width="120" height="5">Line [&lt;Lines."No"&gt;] qty [&lt;Lines."Quantity"&gt;]</Text>
  </Band>
  <Band type="GroupFooter" height="5">
    <Text width="120" height="5">Goods subtotal [&lt;Lines."Goods"&gt;]: [SUM(&lt;Lines."Quantity"&gt;, MasterData1)]</Text>
  </Band>
  <Band type="GroupFooter" height="5">
    <Text width="120" height="5">Customer subtotal [&lt;Lines."Customer"&gt;]: [SUM(&lt;Lines."Quantity"&gt;)]</Text>
  </Band>
  <Band type="GroupFooter" height="5">
    <Text width="120" height="5">Region subtotal [&lt;Lines."Region"&gt;]: [SUM(&lt;Lines."Quantity"&gt;, MasterData1)] in [COUNT(MasterData1)] lines</Text>
  </Band>
  <Band type="ReportSummary" height="5">
    <Text width="120" height="5">Grand total: [SUM(&lt;Lines."Quantity"&gt;, MasterData1)]</Text>
  </Band>
  <Band type="PageFooter" height="5">
    <Text width="130" height="5">Page [PageNo] of [TotalPages] qty [SUM(&lt;Lines."Quantity"&gt;, MasterData1)] running [SubTotalQty]</Text>
  </Band>
</TarvikReport>)";

void CheckGrouped(const QStringList& pages, const ReportRun& run)
{
    const auto& rows = static_cast<const RowsDataSet&>(*run.dataSets.front()).Rows();
    const auto sumOf = [&rows](const char* field, const QString& key) {
        int sum = 0;
        for (const QVariantMap& row : rows)
            if (row.value(QLatin1String(field)).toString() == key)
                sum += row.value(QStringLiteral("Quantity")).toInt();
        return sum;
    };
    int all = 0;
    for (const QVariantMap& row : rows)
        all += row.value(QStringLiteral("Quantity")).toInt();

    // Each footer's subtotal is its own group's, whatever page it lands on.
    const auto goods = FindAll(pages, QStringLiteral("Goods subtotal (\\S+): (\\d+)"));
    const auto customers = FindAll(pages, QStringLiteral("Customer subtotal (\\S+): (\\d+)"));
    const auto regions = FindAll(pages, QStringLiteral("Region subtotal (\\S+): (\\d+) in (\\d+) lines"));
    // Two regions of three customers with two goods each make 12, 6 and 2 footers. These sizes
    // have to hold before the index arithmetic below reads the lists by position.
    ASSERT_EQ(goods.size(), 12u);
    ASSERT_EQ(customers.size(), 6u);
    ASSERT_EQ(regions.size(), 2u);
    for (const Found& f : goods)
        EXPECT_EQ(Number(f, 2), sumOf("Goods", f.match.captured(1))) << f.match.captured().toStdString();
    for (const Found& f : customers)
        EXPECT_EQ(Number(f, 2), sumOf("Customer", f.match.captured(1))) << f.match.captured().toStdString();
    for (const Found& f : regions)
        EXPECT_EQ(Number(f, 2), sumOf("Region", f.match.captured(1))) << f.match.captured().toStdString();

    // Subtotals add up level by level and to the grand total.
    for (size_t c = 0; c < customers.size(); ++c) {
        // Both lists are in print order, so customer c owns the goods at 2c and 2c + 1. The fifth
        // customer, R2C2 at index 4, owns the entries 8 and 9. In the same way region r owns the
        // customers from 3r to 3r + 2.
        int sum = 0;
        for (size_t g = 2 * c; g < 2 * c + 2; ++g)
            sum += Number(goods[g], 2);
        EXPECT_EQ(sum, Number(customers[c], 2));
    }
    for (size_t r = 0; r < regions.size(); ++r)
        EXPECT_EQ(Number(customers[3 * r], 2) + Number(customers[3 * r + 1], 2) + Number(customers[3 * r + 2], 2),
                  Number(regions[r], 2));
    // The count has to start again with each region: 18 and 18 make the 36 rows. A count that ran
    // on would print 36 for the second region and give 54 here.
    EXPECT_EQ(Number(regions[0], 3) + Number(regions[1], 3), static_cast<int>(rows.size()));
    const auto grand = FindAll(pages, QStringLiteral("Grand total: (\\d+)"));
    ASSERT_EQ(grand.size(), 1u);
    EXPECT_EQ(Number(grand[0], 1), all);
    EXPECT_EQ(Number(regions[0], 2) + Number(regions[1], 2), all);

    // Page footers: page N of M, the page's own quantity, the program's running subtotal
    // agreeing with it (one evaluation per page with the data set on the next record).
    const auto footers = FindAll(pages, QStringLiteral("Page (\\d+) of (\\d+) qty (\\d+) running (\\d+)"));
    ASSERT_EQ(footers.size(), static_cast<size_t>(pages.size()));
    int pageSum = 0;
    for (size_t p = 0; p < footers.size(); ++p) {
        EXPECT_EQ(Number(footers[p], 1), static_cast<int>(p) + 1);
        EXPECT_EQ(Number(footers[p], 2), pages.size());
        EXPECT_EQ(Number(footers[p], 3), Number(footers[p], 4)) << "page " << p + 1;
        // Adds up the quantities that can be read on this page, as a third figure beside the
        // footer's aggregate and the program's subtotal. The page is wrapped in a list of its own
        // so that FindAll sees no other.
        int printed = 0;
        for (const Found& line : FindAll({pages[static_cast<int>(p)]}, QStringLiteral("Line \\d+ qty (\\d+)")))
            printed += Number(line, 1);
        EXPECT_EQ(Number(footers[p], 3), printed) << "page " << p + 1;
        pageSum += Number(footers[p], 3);
    }
    // The footer sums start again on each page, and together they must cover the whole data, with
    // no row missed or counted twice at a break.
    EXPECT_EQ(pageSum, all);
    // The footer also prints [TotalPages], which is known only at the end. Evaluating the whole
    // footer again to fill it in would ask for the running subtotal a second time and raise this
    // count above the number of pages.
    EXPECT_EQ(run.subtotal->evaluations, pages.size());

    // Groups cross page breaks: a page starts inside a goods group, and another page starts
    // with a group footer (the break came just before it).
    bool startsInGroup = false, startsWithFooter = false;
    for (int p = 1; p < pages.size(); ++p) {
        const QString first = BodyLines(pages[p]).value(0);
        startsInGroup = startsInGroup || first.startsWith(QLatin1String("Line "));
        startsWithFooter = startsWithFooter || first.contains(QLatin1String("subtotal"));
    }
    EXPECT_TRUE(startsInGroup);
    EXPECT_TRUE(startsWithFooter);
}

// An A4 page: 297 mm, 10 mm margins, a 10 mm title, header and footer.
const QByteArray kMemo = R"(<TarvikReport version="2">
  <Page width="210" height="297"/>
  <Band type="PageHeader" height="10"><Text width="190" height="8">Report family</Text></Band>
  <Band type="MasterData" height="5" dataSet="Lines">
    <Text width="60" height="5">[&lt;Lines."Name"&gt;]</Text>
  </Band>
  <Band type="ReportSummary" height="6" canGrow="true">
    <Text width="190" height="6" wordWrap="true" canGrow="true">[Memo]</Text>
  </Band>
  <Band type="Child" height="8"><Text width="190" height="6">End of comments</Text></Band>
  <Band type="PageFooter" height="10"><Text width="190" height="6">Page [PageNo] of [TotalPages]</Text></Band>
</TarvikReport>)";

// firstMemoPage counts from zero and is used as an index, so it must be less than the number of
// pages.
void CheckMemo(const QStringList& pages, const ReportRun& run, int firstMemoPage)
{
    const QString memo = run.variables.at(QStringLiteral("Memo"));
    // The memo is asked for once, even when it is printed on two pages: the pieces have to come
    // from one evaluated text.
    EXPECT_EQ(run.evaluations.at(QStringLiteral("Memo")), 1);
    // Every word once, in order, none on a page before the memo begins.
    EXPECT_EQ(MemoWords(pages.join(QLatin1Char('\n'))), MemoWords(memo));
    for (int p = 0; p < firstMemoPage; ++p)
        EXPECT_TRUE(MemoWords(pages[p]).isEmpty()) << "page " << p + 1;
    EXPECT_TRUE(pages[firstMemoPage].contains(QLatin1String("w0001")));
    EXPECT_TRUE(pages.last().contains(QLatin1String("End of comments")));
    for (int p = 0; p < pages.size(); ++p)
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages.size())));
}

// Sets no subtotal, so the handler in the test answers from the variables alone.
void MemoData(ReportRun& run, int rows, int memoLength)
{
    run.Rows(QStringLiteral("Lines"), NumberedLines(rows));
    run.variables[QStringLiteral("Memo")] = Memo(memoLength);
}

// An order prints its own band, then the child band with the customer, then its detail lines.
// [LineNo] starts again at 1 under each order. COUNT with the detail band's name counts the lines
// under all masters, and COUNT() without a name counts the master records, which gives 6 and 3 in
// the summary.
const QByteArray kMasterDetail = R"(<TarvikReport version="2">
  <Page width="150" height="100"/>
  <Band type="MasterData" height="6" dataSet="Orders">
    <Text width="100" height="5">Order [&lt;Orders."Order"&gt;]</Text>
  </Band>
  <Band type="Child" height="6"><Text width="100" height="5">Customer [&lt;Orders."Customer"&gt;]</Text></Band>
  <Band type="DetailData" name="DetailData1" height="5" dataSet="OrderLines">
    <Text left="10" width="100" height="5">[&lt;OrderLines."Order"&gt;] item [&lt;OrderLines."Item"&gt;] [LineNo]</Text>
  </Band>
  <Band type="ReportSummary" height="6">
    <Text width="120" height="5">[COUNT(DetailData1)] lines of [COUNT()] orders</Text>
  </Band>
</TarvikReport>)";

// The page-subtotal template with the number of pages in its footer.
const QByteArray kPageOfPages = QByteArray(test::kSubtotalTemplate)
                                    .replace("Page [PageNo] subtotal", "page [PageNo] of [TotalPages] subtotal");

// Master records with notes of their own that grow: a page may end between a record and
// its note, and its footer still sees the first record not yet printed.
const QByteArray kNotes = R"(<TarvikReport version="2">
  <Page width="150" height="100"/>
  <Band type="MasterData" height="5" dataSet="Lines">
    <Text width="60" height="5">[&lt;Lines."Name"&gt;] qty [&lt;Lines."Quantity"&gt;]</Text>
  </Band>
  <Band type="Child" height="0" canGrow="true">
    <Text left="10" width="110" height="0" wordWrap="true" canGrow="true">[&lt;Lines."Note"&gt;]</Text>
  </Band>
  <Band type="PageFooter" height="6">
    <Text width="130" height="5">Page [PageNo] qty [SUM(&lt;Lines."Quantity"&gt;)] running [SubTotalQty]</Text>
  </Band>
</TarvikReport>)";

std::vector<QVariantMap> NotedLines()
{
    std::vector<QVariantMap> rows = NumberedLines(30);
    // The lengths run 0, 37, 74, 111, 8 and so on. The first record has an empty note, for which
    // its child band of height 0 has nothing to grow for, and the others differ in length, so the
    // page breaks fall in varied places.
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i][QStringLiteral("Note")] = Memo(static_cast<int>(i * 37 % 140));
    return rows;
}

void CheckNotes(const QStringList& pages, const ReportRun& run)
{
    const auto footers = FindAll(pages, QStringLiteral("Page (\\d+) qty (\\d+) running (\\d+)"));
    ASSERT_EQ(footers.size(), static_cast<size_t>(pages.size()));
    int sum = 0;
    for (const Found& f : footers) {
        EXPECT_EQ(Number(f, 2), Number(f, 3)) << "page " << Number(f, 1);
        sum += Number(f, 2);
    }
    // The numbered lines carry the quantities 1 to 30, which add up to 465. Reaching it shows that
    // a break between a record and its note neither loses the record nor counts it on both pages.
    EXPECT_EQ(sum, 30 * 31 / 2);
    EXPECT_EQ(run.subtotal->evaluations, pages.size());
    // Some page ends between a record and its note.
    bool split = false;
    // Record lines start with "Item" and notes with a word such as "w0001". A page that opens with
    // something other than "Item" therefore begins with a note, or with the rest of one, whose
    // record stands on the page before.
    for (int p = 1; p < pages.size(); ++p)
        split = split || !BodyLines(pages[p]).value(0).startsWith(QLatin1String("Item"));
    EXPECT_TRUE(split);
}

// The templates have to be defined above this table: objects of one source file are initialised in
// the order of their definitions, and the table copies them. In the first case 36 lines, 40 group
// headers and footers, the title and the summary make 78 bands of 5 mm. With 14 of them between
// page header and footer, that needs 6 pages.
const LayoutCase kCases[] = {
    {"ThreeLevelGroupsAddUpAcrossPageBreaks", kGrouped,
     [](ReportRun& run) { run.subtotal = std::make_unique<RunningSubtotal>(RunningSubtotal{run.Rows(QStringLiteral("Lines"), SalesLines())}); },
     6, CheckGrouped},
    {"GrowingNotesOfMasterRecordsKeepThePageFooterRule", kNotes,
     [](ReportRun& run) { run.subtotal = std::make_unique<RunningSubtotal>(RunningSubtotal{run.Rows(QStringLiteral("Lines"), NotedLines())}); },
     5, CheckNotes},
    {"MemoOf2000CharactersGrowsItsBandOntoTheNextPage", kMemo,
     [](ReportRun& run) { MemoData(run, 40, 2000); }, 2,
     [](const QStringList& pages, const ReportRun& run) {
         // The 40 rows take 200 of the 257 mm between page header and footer. The grown summary
         // does not begin in the 57 mm left over but moves as a whole to the second page, which
         // has index 1. Item40 on the first page shows that the rows themselves stayed there.
         CheckMemo(pages, run, 1);
         EXPECT_TRUE(pages[0].contains(QLatin1String("Item40")));
     }},
    {"MemoLongerThanAPageIsSplitOverTwoPages", kMemo, [](ReportRun& run) { MemoData(run, 10, 8000); }, 2,
     [](const QStringList& pages, const ReportRun& run) {
         // Ten rows take only 50 mm, and the memo begins right below them on the first page. Its
         // last whole word, w1333, must be missing there, so the text does run on to the second
         // page.
         CheckMemo(pages, run, 0);
         EXPECT_FALSE(pages[0].contains(MemoWords(run.variables.at(QStringLiteral("Memo"))).last()));
     }},
    {"DetailBandPrintsEachMastersOwnLines", kMasterDetail,
     [](ReportRun& run) {
         RowsDataSet& orders = run.Rows(QStringLiteral("Orders"),
                                        {{{QStringLiteral("Order"), QStringLiteral("SO-1")}, {QStringLiteral("Customer"), QStringLiteral("ACME")}},
                                         {{QStringLiteral("Order"), QStringLiteral("SO-2")}, {QStringLiteral("Customer"), QStringLiteral("Bolt Co")}},
                                         {{QStringLiteral("Order"), QStringLiteral("SO-3")}, {QStringLiteral("Customer"), QStringLiteral("Nut Ltd")}}});
         // The lines are not sorted by order, so DetailRows has to pick them out: SO-1 gets the
         // second, fourth and sixth entry, which are bolt, screw and rivet.
         std::vector<QVariantMap> lines;
         for (const auto& [order, item] : std::vector<std::pair<const char*, const char*>>{
                  {"SO-2", "washer"}, {"SO-1", "bolt"}, {"SO-3", "nut"}, {"SO-1", "screw"}, {"SO-2", "pin"}, {"SO-1", "rivet"}})
             lines.push_back({{QStringLiteral("Order"), QLatin1String(order)}, {QStringLiteral("Item"), QLatin1String(item)}});
         // This becomes dataSets[1], where the check below looks for it. Growing the vector moves
         // only the pointers, so the reference to the orders stays valid.
         run.dataSets.push_back(std::make_unique<DetailRows>(QStringLiteral("OrderLines"), lines, orders, QStringLiteral("Order")));
     },
     1,
     [](const QStringList& pages, const ReportRun& run) {
         QStringList body;
         // The spacing within a line of extracted text depends on the layout, so simplified()
         // reduces it to single spaces before the whole page is compared.
         for (const QString& line : pages[0].split(QLatin1Char('\n')))
             if (!line.trimmed().isEmpty())
                 body << line.simplified();
         EXPECT_EQ(body, (QStringList{QStringLiteral("Order SO-1"), QStringLiteral("Customer ACME"),
                                      QStringLiteral("SO-1 item bolt 1"), QStringLiteral("SO-1 item screw 2"),
                                      QStringLiteral("SO-1 item rivet 3"), QStringLiteral("Order SO-2"),
                                      QStringLiteral("Customer Bolt Co"), QStringLiteral("SO-2 item washer 1"),
                                      QStringLiteral("SO-2 item pin 2"), QStringLiteral("Order SO-3"),
                                      QStringLiteral("Customer Nut Ltd"), QStringLiteral("SO-3 item nut 1"),
                                      QStringLiteral("6 lines of 3 orders")}));
         EXPECT_EQ(static_cast<const DetailRows&>(*run.dataSets[1]).firsts, 3);
     }},
    {"PageNOfMOnThreePagesWithOneFooterEvaluationEach", kPageOfPages,
     [](ReportRun& run) {
         run.subtotal = std::make_unique<RunningSubtotal>(RunningSubtotal{run.Rows(QStringLiteral("frxUserDataSet1"), NumberedLines(14))});
     },
     3,
     [](const QStringList& pages, const ReportRun& run) {
         // The quantities 1 to 14 fall on the pages as 1 to 5, 6 to 11 and 12 to 14, which gives
         // 15, 51 and 39, or 105 together. The word boundary keeps 15 from matching a number such
         // as 150.
         for (int p = 0; p < 3; ++p)
             EXPECT_TRUE(pages[p].contains(QRegularExpression(
                 QStringLiteral("page %1 of 3 subtotal %2\\b").arg(p + 1).arg(QList<int>{15, 51, 39}[p]))))
                 << pages[p].toStdString();
         EXPECT_EQ(run.subtotal->evaluations, 3);
     }},
};

class BandLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(BandLayout, PrintsToPdfAsLaidOut)
{
    const LayoutCase& c = GetParam();
    QTemporaryDir dir;
    test::WriteText(dir.filePath(QStringLiteral("t.fr3")), c.xml);
    // Declared before the report and so destroyed after it, because the report is given plain
    // pointers to the data sets and a callback that refers to this object.
    ReportRun run;
    c.data(run);
    Report report;
    std::vector<QString> messages;
    report.OnMessage = [&messages](const QString& m) { messages.push_back(m); };
    ASSERT_TRUE(report.LoadFromFile(dir.filePath(QStringLiteral("t.fr3")))) << report.LastError().toStdString();
    for (const auto& ds : run.dataSets)
        report.AddDataSet(ds.get());
    report.OnGetValue = [&run](const QString& name, QVariant& value) {
        // Counts every request, whether or not it is answered below. A name found in the variables
        // never reaches the subtotal.
        ++run.evaluations[name];
        if (run.variables.count(name))
            value = run.variables.at(name);
        else if (run.subtotal)
            run.subtotal->Answer(name, value);
    };
    ASSERT_TRUE(report.ExportToPdf(dir.filePath(QStringLiteral("out.pdf"))));
    ASSERT_TRUE(messages.empty()) << messages.front().toStdString();
    const QStringList pages = PdfPages(dir.filePath(QStringLiteral("out.pdf")));
    // An ASSERT, since the check functions index pages by the expected number and must not run on
    // fewer.
    ASSERT_EQ(pages.size(), c.pages) << pages.join(QStringLiteral("\n----\n")).toStdString();
    c.check(pages, run);
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them to be
// unique, which limits what a case may be called.
INSTANTIATE_TEST_SUITE_P(Templates, BandLayout, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });


// ---- Prepared pages -------------------------------------------------------------------

std::optional<PreparedReport> Prepare(const QByteArray& xml, const std::vector<ReportDataSet*>& dataSets,
                                      QStringList* messages = nullptr,
                                      const std::function<void(const QString&, QVariant&)>& values = {})
{
    QTemporaryDir dir;
    test::WriteText(dir.filePath(QStringLiteral("t.fr3")), xml);
    Report report;
    // Takes the messages when the caller passes no list, so that the callback always has somewhere
    // to write.
    QStringList ignored;
    QStringList& shown = messages ? *messages : ignored;
    report.OnMessage = [&shown](const QString& m) { shown << m; };
    // An EXPECT, because the ASSERT macros return without a value and cannot be used in a function
    // that returns one.
    EXPECT_TRUE(report.LoadFromFile(dir.filePath(QStringLiteral("t.fr3")))) << report.LastError().toStdString();
    for (ReportDataSet* ds : dataSets)
        report.AddDataSet(ds);
    report.OnGetValue = values;
    return report.PrepareReport();
}

// Gives the first item whose text starts with the given text, or null. The pointer leads into the
// page's items, so it is valid only as long as the prepared report lives and stays unchanged.
const PreparedItem* ItemWith(const PreparedPage& page, const QString& text)
{
    for (const PreparedItem& item : page.items)
        if (item.object.text.startsWith(text))
            return &item;
    return nullptr;
}

TEST(BandLayoutItems, ShrinkingBandsCloseUpAndGrowingTextsInFixedBandsKeepTheBand)
{
    RowsDataSet lines(QStringLiteral("Lines"), {{{QStringLiteral("Name"), QStringLiteral("A")}, {QStringLiteral("Note"), QString()}},
                                                {{QStringLiteral("Name"), QStringLiteral("B")}, {QStringLiteral("Note"), QStringLiteral("one\ntwo\nthree")}},
                                                {{QStringLiteral("Name"), QStringLiteral("C")}, {QStringLiteral("Note"), QString()}}});
    const auto prepared = Prepare(R"(<TarvikReport version="2">
  <Band type="MasterData" height="5" dataSet="Lines"><Text width="40" height="5">Row [&lt;Lines."Name"&gt;]</Text></Band>
  <Band type="Child" height="20" canShrink="true" canGrow="true">
    <Text width="80" height="20" canShrink="true" canGrow="true">[&lt;Lines."Note"&gt;]</Text>
  </Band>
</TarvikReport>)",
                                  {&lines});
    ASSERT_TRUE(prepared);
    const PreparedPage& page = prepared->pages.at(0);
    const PreparedItem* a = ItemWith(page, QStringLiteral("Row A"));
    const PreparedItem* b = ItemWith(page, QStringLiteral("Row B"));
    const PreparedItem* note = ItemWith(page, QStringLiteral("one"));
    const PreparedItem* c = ItemWith(page, QStringLiteral("Row C"));
    // Checked before the positions are compared, since ItemWith gives null for a text that was not
    // printed.
    ASSERT_TRUE(a && b && note && c);
    EXPECT_DOUBLE_EQ(b->object.top, a->object.top + 5);  // the empty note took no room
    EXPECT_DOUBLE_EQ(note->object.top, b->object.top + 5);
    ASSERT_EQ(note->lines.size(), 3u);
    EXPECT_EQ(note->lines[2].text, QStringLiteral("three"));
    // The note's height comes from measuring its text, so the next row is compared with a small
    // tolerance and not for exact equality.
    EXPECT_NEAR(c->object.top, note->object.top + note->object.height, 1e-6);
    // The band was laid out 20 mm high. Three lines need less, so a band that can both grow and
    // shrink ends up at the height of its text.
    EXPECT_LT(note->object.height, 20.0);
}

TEST(BandLayoutItems, AggregatesCountAverageAndFindExtremesOverTheRecordsPrinted)
{
    RowsDataSet lines(QStringLiteral("Lines"), {{{QStringLiteral("Qty"), 4}, {QStringLiteral("Name"), QStringLiteral("pear")}},
                                                {{QStringLiteral("Qty"), QVariant()}, {QStringLiteral("Name"), QStringLiteral("apple")}},
                                                {{QStringLiteral("Qty"), 2.5}, {QStringLiteral("Name"), QStringLiteral("fig")}}});
    const auto prepared = Prepare(R"(<TarvikReport version="2">
  <Band type="MasterData" name="Rows" height="5" dataSet="Lines"><Text width="40" height="5">[SUM(&lt;Lines."Qty"&gt;, Rows)]</Text></Band>
  <Band type="ReportSummary" height="5">
    <Text width="180" height="5">[SUM(&lt;Lines."Qty"&gt;)] [COUNT(Rows)] [AVG(&lt;Lines."Qty"&gt;, Rows)] [MIN(&lt;Lines."Name"&gt;)] [MAX(&lt;Lines."Qty"&gt;, Rows)] [Min(3, 2)] [Max(1, Limit)] [LineNo]</Text>
  </Band>
</TarvikReport>)",
                                  {&lines}, nullptr, [](const QString& name, QVariant& value) {
                                      if (name == QLatin1String("Limit"))
                                          value = 7;
                                  });
    ASSERT_TRUE(prepared);
    const auto& items = prepared->pages.at(0).items;
    ASSERT_EQ(items.size(), 4u);
    // In its own data band an aggregate gives the records printed before this one.
    EXPECT_EQ(items[0].object.text, QStringLiteral("0"));
    // The first row adds its 4 before the second is printed. The second row has no quantity and
    // adds nothing, so the third still shows 4.
    EXPECT_EQ(items[1].object.text, QStringLiteral("4"));
    EXPECT_EQ(items[2].object.text, QStringLiteral("4"));
    // The record without a quantity counts in COUNT, which gives 3, but not in AVG, which is 6.5 /
    // 2 = 3.25. MIN compares the names as text and finds apple. Min(3, 2) and Max(1, Limit)
    // compare their two arguments, with Limit supplied as 7 by the program, and [LineNo] still
    // holds the number of the last record.
    EXPECT_EQ(items[3].object.text, QStringLiteral("6.5 3 3.25 apple 4 2 7 3"));
}

// The example of docs/report-templates.md that uses every new element runs as described.
TEST(BandLayoutItems, TheDocumentedExampleRuns)
{
    // The document is read from the source tree, so the environment variable has to be set for
    // this test.
    QFile doc(qEnvironmentVariable("TARVIK_SOURCE_DIR") + QStringLiteral("/docs/report-templates.md"));
    ASSERT_TRUE(doc.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(doc.readAll());
    const qsizetype start = text.indexOf(QLatin1String("<TarvikReport version=\"2\">"));
    ASSERT_GE(start, 0);
    // 15 is the length of the closing tag, which has to be part of the cut for the XML to be
    // complete.
    const QByteArray xml = text.mid(start, text.indexOf(QLatin1String("</TarvikReport>"), start) + 15 - start).toUtf8();

    std::vector<QVariantMap> orders;
    std::vector<QVariantMap> lines;
    // Integer division puts orders 1 to 10 under C1, 11 to 20 under C2 and 21 to 30 under C3. The
    // orders of a customer stay together, as grouping by customer needs.
    for (int i = 1; i <= 30; ++i) {
        orders.push_back({{QStringLiteral("Customer"), QStringLiteral("C%1").arg((i - 1) / 10 + 1)},
                          {QStringLiteral("VoucherNO"), QStringLiteral("SO-%1").arg(i)},
                          {QStringLiteral("Amount"), 1000.5 * i},
                          {QStringLiteral("Memo"), i % 7 == 0 ? Memo(600) : QString()}});
        // An order has 1, 2 or 3 lines with quantities counting up from 1, so it adds 1, 3 or 6.
        // Orders 1 to 10 hold three of the first kind, four of the second and three of the third:
        // 3 + 12 + 18 = 33.
        for (int l = 0; l < i % 3 + 1; ++l)
            lines.push_back({{QStringLiteral("VoucherNO"), QStringLiteral("SO-%1").arg(i)},
                             {QStringLiteral("PartNumber"), QStringLiteral("P%1-%2").arg(i).arg(l)},
                             {QStringLiteral("Quantity"), l + 1}});
    }
    RowsDataSet orderSet(QStringLiteral("Orders"), orders);
    DetailRows lineSet(QStringLiteral("OrderLines"), lines, orderSet, QStringLiteral("VoucherNO"));
    const auto prepared = Prepare(xml, {&orderSet, &lineSet});
    ASSERT_TRUE(prepared);
    QStringList all;
    for (const PreparedPage& page : prepared->pages)
        for (const PreparedItem& item : page.items)
            all << item.object.text;
    const int pages = static_cast<int>(prepared->pages.size());
    EXPECT_GT(pages, 1);
    EXPECT_TRUE(all.contains(QStringLiteral("Customer C2")));
    EXPECT_TRUE(all.contains(QStringLiteral("10 orders, quantity 33, amount 55,027.50")));  // orders 1 to 10
    // The order numbers 1 to 30 add up to 465, and 465 * 1000.5 = 465,232.50. The largest order is
    // the last, 30 * 1000.5 = 30,015.00. For the first customer it is 55 * 1000.5 = 55,027.50.
    EXPECT_TRUE(all.contains(QStringLiteral("Total 465,232.50, largest order 30,015.00")));
    // Each page has exactly one such footer, and all of them name the same final number of pages.
    EXPECT_EQ(all.filter(QRegularExpression(QStringLiteral("^Page \\d+ of %1, amount on this page").arg(pages))).size(), pages);
    // Orders 7, 14, 21 and 28 carry a memo of 100 words, so 400 words must appear in all, however
    // the memos are divided between pages.
    EXPECT_EQ(MemoWords(all.join(QLatin1Char(' '))).size(), 4 * MemoWords(Memo(600)).size());
}

// The bands are placed inside an otherwise empty report, and the expected text needs to be only a
// part of the message.
struct ErrorCase {
    const char* name;
    const char* bands;
    const char* expected;  // in the message
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

// The cases cover expressions that fail while the report runs and bands in an order that makes no
// sense. Both kinds load without an error, since Prepare expects loading to succeed, and are
// reported when the pages are prepared. A band without a name appears in the message under its
// type, as "GroupHeader" does below.
const ErrorCase kErrors[] = {
    {"GroupConditionThatCannotBeEvaluated",
     R"(<Band type="GroupHeader" height="5" condition="1 div 0"/><Band type="MasterData" height="5" dataSet="Lines"/>)",
     "Error in expression \"1 div 0\""},
    {"AggregateThatCannotBeEvaluated",
     R"(<Band type="MasterData" height="5" dataSet="Lines"/><Band type="ReportSummary" height="5"><Text>[SUM(1 / 0)]</Text></Band>)",
     "Error in expression \"[SUM(1 / 0)]\": Division by zero"},
    {"AggregateOverAnUnknownBand",
     R"(<Band type="MasterData" height="5" dataSet="Lines"/><Band type="ReportSummary" height="5"><Text>[COUNT(NoSuchBand)]</Text></Band>)",
     "Unknown data band \"NoSuchBand\""},
    {"TotalPagesComputedWith", R"(<Band type="ReportTitle" height="5"><Text>[TotalPages + 1]</Text></Band>)",
     "as [TotalPages]"},
    {"GroupFooterWithoutHeader", R"(<Band type="MasterData" height="5" dataSet="Lines"/><Band type="GroupFooter" name="F1" height="5"/>)",
     "The group footer \"F1\" has no group header"},
    {"GroupHeaderWithoutMaster", R"(<Band type="GroupHeader" height="5" condition="1"/>)",
     "The group header \"GroupHeader\" has no master data band after it"},
    {"DetailWithoutMaster", R"(<Band type="DetailData" name="D1" height="5" dataSet="Lines"/>)",
     "The detail band \"D1\" has no master data band before it"},
    {"ChildFirst", R"(<Band type="Child" name="C1" height="5"/>)", "The child band \"C1\" has no band before it"},
};

class BandLayoutErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(BandLayoutErrors, StopTheRunWithAMessage)
{
    RowsDataSet lines(QStringLiteral("Lines"), NumberedLines(3));
    QStringList messages;
    const auto prepared = Prepare(QByteArray(R"(<TarvikReport version="2">)") + GetParam().bands + "</TarvikReport>",
                                  {&lines}, &messages);
    EXPECT_FALSE(prepared);
    // One message although the data has three records: the run ends at the first error and does
    // not repeat it for each record.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QString::fromUtf8(GetParam().expected))) << messages[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Templates, BandLayoutErrors, ::testing::ValuesIn(kErrors),
                         [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

TEST(BandLayoutFile, NewBandsAndAttributesSurviveSavingAndOnlyThenNeedVersion2)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.fr3"));
    ReportTemplate tpl;
    ReportBand master;
    master.dataSet = QStringLiteral("Lines");
    tpl.bands.push_back(master);
    QString error;
    // The version written depends on what the template uses. A lone band with a data set and none
    // of the newer settings is still written as version 1.
    ASSERT_TRUE(SaveTemplate(path, tpl, error));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("version=\"1\""));
    file.close();

    ReportBand group;
    group.type = BandType::GroupHeader;
    // Holds angle brackets and both kinds of quotes, so it comes back unchanged only if saving
    // escapes it and loading undoes that.
    group.condition = QStringLiteral("<Lines.\"Region\"> + 'x'");
    group.canGrow = true;
    ReportBand child;
    child.type = BandType::Child;
    child.canShrink = true;
    ReportObject memo;
    memo.canGrow = true;
    memo.canShrink = true;
    child.objects.push_back(memo);
    // The group goes to the front, so the saved order is group, master, child, detail, group
    // footer. The indexes 0 to 4 checked after loading follow from this.
    tpl.bands.insert(tpl.bands.begin(), group);
    tpl.bands.push_back(child);
    for (BandType type : {BandType::DetailData, BandType::GroupFooter}) {
        ReportBand band;
        band.type = type;
        // Set on both bands on purpose: the detail band has to keep it through saving and loading,
        // while the group footer has to come back without it.
        band.dataSet = QStringLiteral("Other");
        tpl.bands.push_back(band);
    }
    ASSERT_TRUE(SaveTemplate(path, tpl, error));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("version=\"2\""));
    file.close();
    ReportTemplate loaded;
    ASSERT_EQ(LoadTemplate(path, loaded, error), LoadResult::Loaded) << error.toStdString();
    ASSERT_EQ(loaded.bands.size(), 5u);
    EXPECT_EQ(loaded.bands[0].type, BandType::GroupHeader);
    EXPECT_EQ(loaded.bands[0].condition, group.condition);
    EXPECT_TRUE(loaded.bands[0].canGrow);
    EXPECT_EQ(loaded.bands[2].type, BandType::Child);
    EXPECT_TRUE(loaded.bands[2].canShrink);
    EXPECT_TRUE(loaded.bands[2].objects.at(0).canGrow && loaded.bands[2].objects.at(0).canShrink);
    EXPECT_EQ(loaded.bands[3].type, BandType::DetailData);
    EXPECT_EQ(loaded.bands[3].dataSet, QStringLiteral("Other"));
    EXPECT_EQ(loaded.bands[4].type, BandType::GroupFooter);
    EXPECT_TRUE(loaded.bands[4].dataSet.isEmpty());  // no data set on a group footer
}

} // namespace

} // namespace band_layout_test
} // namespace tarvik::report
