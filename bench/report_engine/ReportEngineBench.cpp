// Preparing a 10,000-row report: three group levels with subtotal footers and growing memo
// texts against the same rows and objects in fixed bands without groups, measured in the
// same run. Prints the ratio of the medians and the memory each prepared report holds.

#include "foundation/common/LocalTimeZone.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDataSet.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <map>
#include <optional>
#include <vector>

using namespace tarvik::report;

namespace {

// Sizes the data, the goods groups worked out from it and the rows/s counter alike, so both
// templates are measured on the same number of rows.
constexpr int kRows = 10000;

// All fields are QVariant so that one pointer-to-member type can reach each of them in
// Rows::Value.
struct Row {
    QVariant region, customer, goods, quantity, amount, memo;
};

// Sales lines sorted by region, customer and goods: 3 regions, 12 customers each, 25 goods
// each; memos of 0 to 180 characters.
std::vector<Row> MakeRows()
{
    std::vector<Row> rows;
    rows.reserve(kRows);
    const QString words = QStringLiteral("deliver in two parts, the second after the customer's inspection; keep the "
                                         "packing list with the goods and call before unloading at the rear gate ");
    for (int i = 0; i < kRows; ++i) {
        // Integer division keeps the numbers rising with i, so the rows of a group are adjacent.
        // Row 5000 gives goods 450, customer 18 and region 1; row 9999 gives 899, 35 and 2. A
        // larger kRows must keep i * 900 and i * 7919 within int.
        const int goods = i * 900 / kRows;  // 900 goods groups of about 11 rows
        const int customer = goods / 25, region = customer / 12;
        // The memo length jumps from row to row: 0 for row 0, 136 for row 1 (7919 % 181), 91 for
        // row 2. left() gives the whole text when asked for more than it holds.
        rows.push_back({QStringLiteral("Region %1").arg(region), QStringLiteral("Customer %1").arg(customer),
                        QStringLiteral("P%1").arg(goods, 6, 10, QLatin1Char('0')), QVariant(i % 37 + 1),
                        QVariant((i % 37 + 1) * 12.5), words.left(i * 7919 % 181)});
    }
    return rows;
}

// A cursor over rows it does not own: the vector must outlive it and stay unchanged while a report
// reads it.
class Rows : public ReportDataSet {
public:
    explicit Rows(const std::vector<Row>& rows) : ReportDataSet(QStringLiteral("Lines")), m_rows(rows) {}
    void First() override { m_pos = 0; }
    void Next() override { ++m_pos; }
    // The position is unsigned, so stepping back from row 0 wraps it past the end: Eof turns true
    // and Value returns an empty variant.
    void Prior() override { --m_pos; }
    bool Eof() override { return m_pos >= m_rows.size(); }
    QVariant Value(const QString& field) override
    {
        if (m_pos >= m_rows.size())
            return {};
        const Row& r = m_rows[m_pos];
        // Built once and shared, since Value runs for single fields. The keys must match the names
        // in the template expressions, case included; an unknown name gives an empty variant.
        static const std::map<QString, QVariant Row::*> fields = {
            {QStringLiteral("Region"), &Row::region},     {QStringLiteral("Customer"), &Row::customer},
            {QStringLiteral("Goods"), &Row::goods},       {QStringLiteral("Quantity"), &Row::quantity},
            {QStringLiteral("Amount"), &Row::amount},     {QStringLiteral("Memo"), &Row::memo}};
        const auto it = fields.find(field);
        return it == fields.end() ? QVariant() : r.*(it->second);
    }
    QStringList FieldNames() const override { return {}; }

private:
    const std::vector<Row>& m_rows;
    size_t m_pos = 0;
};

// The six texts of a line; `grow` makes the memo and its band grow and shrink.
QByteArray MasterBand(bool grow)
{
    // These attributes go on both the band and its memo text, and are the only difference between
    // the two master bands.
    const QByteArray growing = grow ? R"( canGrow="true" canShrink="true")" : "";
    return R"(  <Band type="MasterData" name="MasterData1" height="5" dataSet="Lines")" + growing + R"(>
    <Text width="25" height="5">[&lt;Lines."Region"&gt;]</Text>
    <Text left="25" width="30" height="5">[&lt;Lines."Customer"&gt;]</Text>
    <Text left="55" width="20" height="5">[&lt;Lines."Goods"&gt;]</Text>
    <Text left="75" width="15" height="5" hAlign="right">[&lt;Lines."Quantity"&gt;]</Text>
    <Text left="90" width="30" height="5" hAlign="right" format="#,##0.00">[&lt;Lines."Amount"&gt;]</Text>
    <Text left="125" width="65" height="5" wordWrap="true")" + growing + R"(>[&lt;Lines."Memo"&gt;]</Text>
  </Band>
)";
}

QByteArray Group(const char* field)
{
    // The QByteArray must come first, as two plain C strings cannot be joined with +. Inside the
    // condition attribute the quotes are written as entities, or they would end the attribute.
    return QByteArray(R"(  <Band type="GroupHeader" height="6" condition="&lt;Lines.&quot;)") + field + R"(&quot;&gt;">
    <Text width="120" height="5" bold="true">[&lt;Lines.")" + field + R"("&gt;]</Text>
  </Band>
)";
}

QByteArray Footer(const char* field)
{
    // The sums name the band MasterData1, so that name must stay the same as in MasterBand. One
    // footer text serves all three levels; only the field differs.
    return QByteArray(R"(  <Band type="GroupFooter" height="6">
    <Text width="75" height="5">Subtotal [&lt;Lines.")") + field + R"("&gt;]</Text>
    <Text left="75" width="15" height="5" hAlign="right">[SUM(&lt;Lines."Quantity"&gt;, MasterData1)]</Text>
    <Text left="90" width="30" height="5" hAlign="right" format="#,##0.00">[SUM(&lt;Lines."Amount"&gt;, MasterData1)]</Text>
  </Band>
)";
}

QByteArray Template(bool grouped)
{
    QByteArray xml = R"(<TarvikReport version="2">
  <Page width="210" height="297"/>
  <Band type="PageHeader" height="6"><Text width="190" height="5">Region Customer Goods Quantity Amount Memo</Text></Band>
  <Band type="PageFooter" height="6"><Text width="190" height="5">Page [PageNo]</Text></Band>
)";
    // Headers run from the outermost group to the innermost and the footers below in reverse, so
    // that the levels nest.
    if (grouped)
        xml += Group("Region") + Group("Customer") + Group("Goods");
    xml += MasterBand(grouped);
    if (grouped)
        xml += Footer("Goods") + Footer("Customer") + Footer("Region");
    return xml + "</TarvikReport>\n";
}

// Bytes in allocated blocks by glibc's count; large blocks that malloc maps separately are not in
// this field.
size_t HeapInUse() { return mallinfo2().uordblks; }

// A report on the rows with one of the two templates.
class Prepared {
public:
    // Rows() here is the static member below, not the data set class, which the member hides and
    // which is therefore written ::Rows. The file is closed before loading so that its buffered
    // content is on disk, and OnMessage is set first so that messages from loading are printed
    // too.
    explicit Prepared(bool grouped) : m_data(Rows()), m_grouped(grouped)
    {
        const QString path = m_dir.filePath(QStringLiteral("t.fr3"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(Template(grouped));
        file.close();
        m_report.OnMessage = [](const QString& m) { std::fprintf(stderr, "%s\n", qPrintable(m)); };
        m_report.LoadFromFile(path);
        m_report.AddDataSet(&m_data);
        m_report.PrepareReport();  // fonts and glyph caches loaded once, for both alike
    }

    // Seconds for one preparation; the pages and the heap the prepared report holds.
    double Run(size_t& pages, double& megabytes)
    {
        // The heap is read again while the prepared report is still alive, so the difference
        // includes it. That reading and the report's destruction fall outside the timed span.
        const size_t before = HeapInUse();
        const auto start = std::chrono::steady_clock::now();
        const std::optional<PreparedReport> prepared = m_report.PrepareReport();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        megabytes = static_cast<double>(HeapInUse() - before) / (1024.0 * 1024.0);
        // No prepared report counts as 0 pages.
        pages = prepared ? prepared->pages.size() : 0;
        return seconds;
    }

private:
    static const std::vector<Row>& Rows()
    {
        // Made on first use and shared by all instances, so both templates read the very same
        // rows.
        static const std::vector<Row> rows = MakeRows();
        return rows;
    }
    QTemporaryDir m_dir;
    ::Rows m_data;
    bool m_grouped;
    // Declared last, so it is destroyed first, before the data set it was given a pointer to and
    // the directory of its template.
    Report m_report;
};

// The library may call this several times with more iterations, and each call builds its own
// report outside the timed loop. Pages and megabytes are those of the last iteration.
void Prepare(benchmark::State& state, bool grouped)
{
    Prepared report(grouped);
    size_t pages = 0;
    double megabytes = 0;
    for (auto _ : state)
        state.SetIterationTime(report.Run(pages, megabytes));
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["prepared_MB"] = megabytes;
    // The row count is per iteration: at 0.5 s for one preparation the rate is 20,000 rows/s.
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(kRows), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_FixedBandsNoGroups(benchmark::State& state) { Prepare(state, false); }
void BM_ThreeGroupLevelsGrowingMemos(benchmark::State& state) { Prepare(state, true); }

// Takes a copy, so sorting leaves the caller's samples in order. For 15 samples it is the eighth;
// for an even count, the mean of the middle two.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : (v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2);
}

} // namespace

// Manual time makes the library use the seconds Run returns, leaving out the heap readings and the
// release of each report.
BENCHMARK(BM_FixedBandsNoGroups)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
BENCHMARK(BM_ThreeGroupLevelsGrowingMemos)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

int main(int argc, char** argv)
{
    PinLocalTimeZone();
    // Must exist before any report is prepared, since fonts need it, and it outlives the two
    // reports declared later in main.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The ratio: both preparations in turn, so that both see the same load of the machine.
    Prepared fixed(false), grouped(true);
    std::vector<double> fixedSeconds, groupedSeconds;
    size_t fixedPages = 0, groupedPages = 0;
    double fixedMB = 0, groupedMB = 0;
    for (int i = 0; i < 15; ++i) {
        // Each run overwrites pages and megabytes, so the lines below print those of the last run
        // beside the median time of all 15.
        fixedSeconds.push_back(fixed.Run(fixedPages, fixedMB));
        groupedSeconds.push_back(grouped.Run(groupedPages, groupedMB));
    }
    std::printf("fixed bands, no groups:           median %.3f s, %zu pages, prepared report %.1f MB\n",
                Median(fixedSeconds), fixedPages, fixedMB);
    std::printf("three group levels, growing memo: median %.3f s, %zu pages, prepared report %.1f MB\n",
                Median(groupedSeconds), groupedPages, groupedMB);
    std::printf("grouped / fixed (medians of 15 alternating runs): %.2f\n",
                Median(groupedSeconds) / Median(fixedSeconds));
    return 0;
}
