// Parsing report expressions and the template texts around them. The deep and long inputs
// are those a damaged or hostile template holds: each must be refused at once. Ordinary
// template text is parsed at 100 KB and at 1 MB: the time per megabyte must stay the same.
// Prints the median time per input and per megabyte, and the ratio of 1 MB to 100 KB.

#include "platform/report/Expression.h"

#include <QCoreApplication>
#include <QString>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using tarvik::report::Expression;
using tarvik::report::TextTemplate;

namespace {

QString Nested(const char* open, const char* middle, const char* close, int times)
{
    return QString::fromLatin1(open).repeated(times) + QLatin1String(middle) + QString::fromLatin1(close).repeated(times);
}

struct Input {
    std::string name;
    QString source;
};

// Refused with "nested more than 256 levels deep".
const std::vector<Input>& DeepInputs()
{
    static const std::vector<Input> inputs = {
        {"paren_x5000", Nested("(", "1", ")", 5000)},
        {"paren_x20000", Nested("(", "1", ")", 20000)},
        {"abs_x5000", Nested("Abs(", "1", ")", 5000)},
        {"minus_x50000", Nested("-", "1", "", 50000)},
        {"not_x50000", Nested("not ", "true", "", 50000)},
        {"plus_1_x100000", QStringLiteral("1") + QStringLiteral(" + 1").repeated(100000)},
    };
    return inputs;
}

// The text of an invoice's bands, repeated up to `length` characters.
QString OrdinaryTemplate(int length)
{
    const QString band = QStringLiteral(
        "Invoice No. [<Head.\"BillNo\">]   Date [FormatDateTime('yyyy-mm-dd', <Head.\"BillDate\">)]\n"
        "Customer: [<Head.\"CustomerName\">]  Tel. [<Head.\"Phone\">]  客户地址：[<Head.\"Address\">]\n"
        "[<Lines.\"GoodsCode\">] [<Lines.\"GoodsName\">] [<Lines.\"Quantity\"> * <Lines.\"Price\">] "
        "[IIF(<Lines.\"Quantity\"> > 0, 'in stock', 'none')] [Round(<Lines.\"Amount\"> * 1.17, 2)]\n"
        "Total [SUM(<Lines.\"Amount\">, MasterData1)]  items [COUNT(MasterData1)]  "
        "discount [(<Head.\"Discount\"> - 1) * -100 div 1] %  [not (Page = 1) and (TotalPages >= 2 or False)]\n"
        "Received in good order; the buyer signs below. 货物已验收，请签字确认。\n");
    QString text;
    text.reserve(length + band.size());
    while (text.size() < length)
        text += band;
    return text.left(length);
}

const std::vector<Input>& TemplateInputs()
{
    static const std::vector<Input> inputs = {
        {"template_100KB", OrdinaryTemplate(100'000)},
        {"template_1MB", OrdinaryTemplate(1'000'000)},
    };
    return inputs;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

std::map<std::string, double> g_medianMs;

// A megabyte of text: a million characters, as many bytes as a template file of mostly
// Latin text holds.
double MegabytesOf(const QString& s) { return static_cast<double>(s.size()) / 1e6; }

// The processor time of this thread: a parse the machine's other work interrupts is not
// counted as longer.
double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Times each parse, not the freeing of what it built; counts the median per input and per
// megabyte.
template <typename Parse, typename Check>
void Measure(benchmark::State& state, const char* kind, const std::vector<Input>& inputs, Parse parse, Check check)
{
    const size_t index = static_cast<size_t>(state.range(0));
    const Input& input = inputs[index];
    std::vector<double> ms;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        const auto parsed = parse(input.source);
        const double seconds = ThreadSeconds() - start;
        state.SetIterationTime(seconds);
        ms.push_back(seconds * 1000.0);
        if (!check(parsed)) {
            state.SkipWithError("unexpected result of parsing");
            return;
        }
    }
    const double median = Median(ms);
    g_medianMs[kind + std::to_string(index)] = median;
    state.counters["ms_per_input"] = median;
    state.counters["ms_per_MB"] = median / MegabytesOf(input.source);
}

bool RefusedAsTooDeep(const QString& error)
{
    return error.endsWith(QLatin1String("nested more than 256 levels deep"));
}

// The deep inputs as the text of a report object.
const std::vector<Input>& DeepTemplates()
{
    static const std::vector<Input> inputs = [] {
        std::vector<Input> out;
        for (const Input& deep : DeepInputs())
            out.push_back({deep.name, QStringLiteral("Total: [") + deep.source + QStringLiteral("] end")});
        return out;
    }();
    return inputs;
}

template <typename Parsed>
struct WithError {
    Parsed parsed;
    QString error;
};

void BM_ExpressionRefused(benchmark::State& state)
{
    Measure(
        state, "ExpressionRefused", DeepInputs(),
        [](const QString& source) {
            WithError<Expression> r;
            r.parsed = Expression::Parse(source, r.error);
            return r;
        },
        [](const WithError<Expression>& r) { return !r.parsed.IsValid() && RefusedAsTooDeep(r.error); });
}

void BM_TemplateRefused(benchmark::State& state)
{
    Measure(
        state, "TemplateRefused", DeepTemplates(),
        [](const QString& source) {
            WithError<TextTemplate> r;
            r.parsed = TextTemplate::Parse(source, r.error);
            return r;
        },
        [](const WithError<TextTemplate>& r) { return RefusedAsTooDeep(r.error); });
}

void BM_TemplateParsed(benchmark::State& state)
{
    Measure(
        state, "TemplateParsed", TemplateInputs(),
        [](const QString& source) {
            WithError<TextTemplate> r;
            r.parsed = TextTemplate::Parse(source, r.error);
            return r;
        },
        [](const WithError<TextTemplate>& r) { return r.error.isEmpty() && r.parsed.HasExpressions(); });
}

void Names(benchmark::internal::Benchmark* b, const std::vector<Input>& inputs)
{
    for (size_t i = 0; i < inputs.size(); ++i)
        b->Arg(static_cast<int64_t>(i));
    b->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(0.5);
}

} // namespace

BENCHMARK(BM_ExpressionRefused)->Apply([](benchmark::internal::Benchmark* b) { Names(b, DeepInputs()); });
BENCHMARK(BM_TemplateRefused)->Apply([](benchmark::internal::Benchmark* b) { Names(b, DeepInputs()); });
BENCHMARK(BM_TemplateParsed)->Apply([](benchmark::internal::Benchmark* b) { Names(b, TemplateInputs()); });

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\n%-40s %14s %14s\n", "input", "ms per input", "ms per MB");
    const auto row = [](const char* kind, const std::vector<Input>& inputs) {
        for (size_t i = 0; i < inputs.size(); ++i) {
            const auto it = g_medianMs.find(kind + std::to_string(i));
            if (it == g_medianMs.end())
                continue;
            std::printf("%-40s %14.3f %14.3f\n", (std::string(kind) + " " + inputs[i].name).c_str(),
                        it->second, it->second / MegabytesOf(inputs[i].source));
        }
    };
    row("ExpressionRefused", DeepInputs());
    row("TemplateRefused", DeepTemplates());
    row("TemplateParsed", TemplateInputs());

    // The ratio: both sizes parsed in turn, so that both see the same load of the machine.
    std::vector<double> small, large;
    for (int round = 0; round < 21; ++round)
        for (size_t i = 0; i < 2; ++i) {
            QString error;
            const double start = ThreadSeconds();
            const TextTemplate parsed = TextTemplate::Parse(TemplateInputs()[i].source, error);
            (i == 0 ? small : large).push_back((ThreadSeconds() - start) * 1000.0);
        }
    std::printf("template text, 1 MB / 100 KB (medians of 21 alternating runs): %.3f ms / %.3f ms = %.2f "
                "(linear: 10)\n",
                Median(large), Median(small), Median(large) / Median(small));
    return 0;
}
