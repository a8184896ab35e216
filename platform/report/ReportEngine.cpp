#include "platform/report/ReportEngine.h"

#include "platform/report/Barcode.h"
#include "platform/report/Expression.h"
#include "platform/report/ReportDataSet.h"
#include "platform/report/ReportObjects.h"
#include "platform/report/ReportTexts.h"
#include "platform/report/TemplateProperties.h"
#include "platform/report/TextLines.h"
#include "platform/report/Values.h"

#include <QPixmap>
#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>

namespace tarvik::report {

namespace {

constexpr double kEpsilon = 1e-9;
constexpr double kNoBody = std::numeric_limits<double>::max();  // the body top while no body prints
// A page number not known while its text is evaluated: the mark and a letter stand in the
// text until the page is (PageNo in a growing band) or the last page is (TotalPages).
constexpr char16_t kMark = 0xE000;
constexpr char16_t kPageNo = u'P';
constexpr char16_t kTotalPages = u'T';

QString Mark(char16_t which) { return QString(QChar(kMark)) + QChar(which); }

QString ExpressionMessage(const QString& source, const QString& message)
{
    return Text(QStringLiteral("ReportExpressionError"), QStringLiteral("Error in expression \"%1\": %2"))
        .arg(source, message);
}

enum class AggregateKind { Sum, Count, Avg, Min, Max };

std::optional<AggregateKind> AggregateKindOf(const QString& function)
{
    static const std::vector<std::pair<QString, AggregateKind>> kinds = {
        {QStringLiteral("SUM"), AggregateKind::Sum}, {QStringLiteral("COUNT"), AggregateKind::Count},
        {QStringLiteral("AVG"), AggregateKind::Avg}, {QStringLiteral("MIN"), AggregateKind::Min},
        {QStringLiteral("MAX"), AggregateKind::Max}};
    for (const auto& [name, kind] : kinds)
        if (name.compare(function, Qt::CaseInsensitive) == 0)
            return kind;
    return std::nullopt;
}

// One aggregate call of a report text and its figures since its last reset.
struct Aggregate {
    AggregateKind kind = AggregateKind::Sum;
    Expression::AggregateCall call;
    QString source;  // the text it stands in, for messages

    qlonglong records = 0;
    qlonglong values = 0;  // records with a value (empty values do not count)
    double sum = 0;
    qlonglong wholeSum = 0;
    bool whole = true;  // every value so far a whole number: the sum stays one
    QVariant minimum, maximum;

    void Reset()
    {
        records = values = 0;
        sum = 0;
        wholeSum = 0;
        whole = true;
        minimum = maximum = QVariant();
    }

    void Add(const QVariant& v)
    {
        ++records;
        if (kind == AggregateKind::Count || !v.isValid() || v.isNull())
            return;
        ++values;
        if (kind == AggregateKind::Min || kind == AggregateKind::Max) {
            QVariant& kept = kind == AggregateKind::Min ? minimum : maximum;
            const int order = kept.isValid() ? CompareValues(v, kept) : 0;
            if (!kept.isValid() || (kind == AggregateKind::Min ? order < 0 : order > 0))
                kept = v;
            return;
        }
        sum += ToNumber(v);
        whole = whole && IsInteger(v);
        if (whole)
            wholeSum += v.toLongLong();
    }

    QVariant Value() const
    {
        switch (kind) {
        case AggregateKind::Sum: return whole ? QVariant(wholeSum) : QVariant(sum);
        case AggregateKind::Count: return records;
        case AggregateKind::Avg: return values == 0 ? QVariant(0.0) : QVariant(sum / static_cast<double>(values));
        case AggregateKind::Min: return minimum;
        case AggregateKind::Max: return maximum;
        }
        return {};
    }
};

// The expressions of a check box, a cross tab or a chart and the data set they walk (none
// when it is missing: the object is then drawn empty).
struct ObjectExpressions {
    Expression check;
    Expression row, column, value;
    Expression category;
    std::vector<Expression> values;
    std::vector<QString> sources;  // the expressions' texts, for messages
    ReportDataSet* dataSet = nullptr;
};

// A band with its texts split into [expression] parts once, before the run.
struct CompiledBand {
    const ReportBand* band = nullptr;
    const CompiledBand* root = nullptr;      // the band a chain of child bands hangs from
    std::vector<TextTemplate> texts;         // text, rich text and barcode objects
    std::vector<Expression> pictures;        // picture objects
    std::vector<ObjectExpressions> extras;   // check boxes, cross tabs and charts
    std::vector<const TextLines*> lines;     // growing and shrinking texts: their font's lines
    ReportDataSet* dataSet = nullptr;        // master and detail data
    Expression condition;                    // group header
    std::vector<CompiledBand*> children;
    std::vector<size_t> aggregates;          // data bands: the aggregates over their records
    std::vector<size_t> arguments;           // the first of the aggregates with each distinct argument
    std::vector<size_t> argumentOf;          // by aggregate: its argument (evaluated once per record)
    bool growing = false;

    BandType Type() const { return band->type; }
    // The height with its children as designed (the page footer's reserve).
    double ChainHeight() const
    {
        double h = band->height;
        for (const CompiledBand* child : children)
            h += child->ChainHeight();
        return h;
    }
};

struct Group {
    CompiledBand* header = nullptr;
    CompiledBand* footer = nullptr;
    std::vector<size_t> aggregates;  // reset when the group starts
};

// A master band with the groups around it and the detail bands under it.
struct Block {
    std::vector<Group> groups;  // outer first
    CompiledBand* master = nullptr;
    std::vector<CompiledBand*> details;
    size_t footers = 0;  // group footers paired so far (inner first)
};

class Runner : public ExpressionContext {
public:
    Runner(const std::vector<ReportDataSet*>& dataSets, const FunctionRegistry& functions,
           const ValueCallback& onGetValue)
        : m_dataSets(dataSets), m_functions(functions), m_onGetValue(onGetValue)
    {
        m_late = [this](const QString& variable) {
            if (variable.compare(QLatin1String("TotalPages"), Qt::CaseInsensitive) == 0) {
                m_totalPagesUsed = true;
                return Mark(kTotalPages);
            }
            if (m_markPageNo && variable.compare(QLatin1String("PageNo"), Qt::CaseInsensitive) == 0)
                return Mark(kPageNo);
            return QString();
        };
    }

    QVariant Variable(const QString& name) override
    {
        if (name.compare(QLatin1String("PageNo"), Qt::CaseInsensitive) == 0)
            return static_cast<qlonglong>(m_result->pages.size());
        if (name.compare(QLatin1String("LineNo"), Qt::CaseInsensitive) == 0)
            return static_cast<qlonglong>(m_line);
        if (name.compare(QLatin1String("TotalPages"), Qt::CaseInsensitive) == 0)
            throw ExpressionError(Text(QStringLiteral("ReportTotalPagesAlone"),
                                       QStringLiteral("TotalPages is known only after the last page: it can be "
                                                      "printed on its own, as [TotalPages], not computed with")));
        QVariant value;
        if (m_onGetValue)
            m_onGetValue(name, value);
        return value;
    }

    QVariant Field(const QString& dataSet, const QString& field) override
    {
        if (ReportDataSet* ds = Find(dataSet))
            return ds->Value(field);
        throw ExpressionError(UnknownDataSet(dataSet));
    }

    const FunctionRegistry& Functions() const override { return m_functions; }

    std::optional<QVariant> AggregateValue(const void* call) override
    {
        const auto it = m_aggregateOf.find(call);
        if (it == m_aggregateOf.end())
            return std::nullopt;
        return m_aggregates[it->second].Value();
    }

    bool Run(const ReportTemplate& tpl, PreparedReport& result, QString& errorMessage)
    {
        m_tpl = &tpl;
        m_result = &result;
        result.pages.clear();
        try {
            Compile(tpl, errorMessage);
            if (!errorMessage.isEmpty())
                return false;
            Layout();
        } catch (const ExpressionError& error) {
            errorMessage = error.Message();
            result.pages.clear();
            return false;
        }
        return true;
    }

private:
    static QString UnknownDataSet(const QString& name)
    {
        return Text(QStringLiteral("ReportUnknownDataSet"), QStringLiteral("Unknown data set \"%1\"")).arg(name);
    }

    static QString BandCaption(const ReportBand& band)
    {
        return band.name.isEmpty() ? BandTypeName(band.type) : band.name;
    }

    // One measurer per font, shared by the texts in it.
    const TextLines& LinesOf(const ReportObject& o)
    {
        const QString key = QStringLiteral("%1|%2|%3|%4")
                                .arg(o.fontName, QString::number(o.fontSize), QString::number(int(o.bold)),
                                     QString::number(int(o.italic)));
        std::unique_ptr<TextLines>& lines = m_textLines[key];
        if (!lines)
            lines = std::make_unique<TextLines>(o);
        return *lines;
    }

    ReportDataSet* Find(const QString& name) const
    {
        for (ReportDataSet* ds : m_dataSets)
            if (ds->UserName().compare(name, Qt::CaseInsensitive) == 0)
                return ds;
        return nullptr;
    }

    // ---- Compiling: expressions, the bands' structure and the aggregates -----------------

    void Compile(const ReportTemplate& tpl, QString& errorMessage)
    {
        m_bands.reserve(tpl.bands.size());  // the structure points into it
        for (const ReportBand& band : tpl.bands) {
            CompiledBand c;
            c.band = &band;
            if (band.IsDataBand()) {
                c.dataSet = Find(band.dataSet);
                if (!c.dataSet) {
                    errorMessage = UnknownDataSet(band.dataSet);
                    return;
                }
            }
            if (band.type == BandType::GroupHeader) {
                c.condition = Expression::Parse(band.condition, errorMessage);
                if (!errorMessage.isEmpty())
                    return;
            }
            for (const ReportObject& o : band.objects) {
                c.texts.push_back(o.type == ObjectType::Text || o.type == ObjectType::Barcode
                                          || o.type == ObjectType::RichText
                                      ? TextTemplate::Parse(o.text, errorMessage)
                                      : TextTemplate());
                if (!errorMessage.isEmpty())
                    return;
                c.extras.push_back(CompileExtras(o, errorMessage));
                c.pictures.push_back(o.type == ObjectType::Picture && !o.text.trimmed().isEmpty()
                                         ? Expression::Parse(o.text, errorMessage)
                                         : Expression());
                if (!errorMessage.isEmpty())
                    return;
                const bool measured = o.type == ObjectType::Text && (o.canGrow || o.canShrink);
                c.lines.push_back(measured ? &LinesOf(o) : nullptr);
            }
            m_bands.push_back(std::move(c));
        }
        if (!CompileStructure(errorMessage))
            return;
        for (CompiledBand& c : m_bands)
            c.growing = c.band->IsGrowing() && c.root->Type() != BandType::PageFooter;
        m_footerHeight = m_pageFooter ? m_pageFooter->ChainHeight() : 0;
        CompileAggregates(errorMessage);
    }

    ObjectExpressions CompileExtras(const ReportObject& o, QString& errorMessage)
    {
        ObjectExpressions x;
        const auto parse = [&x, &errorMessage](const QString& source) {
            if (!errorMessage.isEmpty() || source.trimmed().isEmpty())
                return Expression();
            Expression e = Expression::Parse(source, errorMessage);
            if (!errorMessage.isEmpty())
                errorMessage = ExpressionMessage(source, errorMessage);
            x.sources.push_back(source);
            return e;
        };
        switch (o.type) {
        case ObjectType::CheckBox:
            x.check = parse(o.text);
            break;
        case ObjectType::CrossTab:
            x.row = parse(o.rowExpression);
            x.column = parse(o.columnExpression);
            x.value = parse(o.valueExpression);
            x.dataSet = Find(o.dataSet);
            break;
        case ObjectType::Chart:
            x.category = parse(o.categoryExpression);
            for (const QString& source : SplitExpressions(o.valueExpressions))
                x.values.push_back(parse(source));
            x.dataSet = Find(o.dataSet);
            break;
        default:
            break;
        }
        return x;
    }

    // Child bands hang from the band before them; group headers open groups around the next
    // master band; detail bands and group footers (inner first) follow their master band.
    bool CompileStructure(QString& errorMessage)
    {
        CompiledBand* previous = nullptr;
        std::vector<CompiledBand*> headers;
        Block* open = nullptr;
        const auto fail = [&errorMessage](const char* key, const char* fallback, const ReportBand& band) {
            errorMessage = Text(QLatin1String(key), QLatin1String(fallback)).arg(BandCaption(band));
            return false;
        };
        m_blocks.reserve(m_bands.size());
        for (CompiledBand& c : m_bands) {
            if (c.Type() == BandType::Child) {
                if (!previous)
                    return fail("ReportChildWithoutBand", "The child band \"%1\" has no band before it", *c.band);
                previous->children.push_back(&c);
                c.root = previous->root;
                previous = &c;
                continue;
            }
            c.root = &c;
            previous = &c;
            switch (c.Type()) {
            case BandType::GroupHeader:
                headers.push_back(&c);
                open = nullptr;
                break;
            case BandType::MasterData: {
                Block block;
                block.master = &c;
                for (CompiledBand* header : headers)
                    block.groups.push_back({header, nullptr, {}});
                headers.clear();
                m_blocks.push_back(std::move(block));
                open = &m_blocks.back();
                break;
            }
            case BandType::DetailData:
                if (!open || open->footers > 0)
                    return fail("ReportDetailWithoutMaster", "The detail band \"%1\" has no master data band before it",
                                *c.band);
                open->details.push_back(&c);
                break;
            case BandType::GroupFooter:
                if (!open || open->footers >= open->groups.size())
                    return fail("ReportFooterWithoutGroup", "The group footer \"%1\" has no group header", *c.band);
                open->groups[open->groups.size() - 1 - open->footers++].footer = &c;
                break;
            case BandType::ReportTitle: SetOnce(m_title, c); break;
            case BandType::PageHeader: SetOnce(m_pageHeader, c); break;
            case BandType::ColumnHeader: SetOnce(m_columnHeader, c); break;
            case BandType::PageFooter: SetOnce(m_pageFooter, c); break;
            case BandType::ReportSummary: SetOnce(m_summary, c); break;
            case BandType::Child: break;
            }
        }
        if (!headers.empty())
            return fail("ReportGroupWithoutData", "The group header \"%1\" has no master data band after it",
                        *headers.front()->band);
        return true;
    }

    static void SetOnce(CompiledBand*& slot, CompiledBand& band)
    {
        if (!slot)
            slot = &band;
    }

    CompiledBand* DataBand(const QString& name)
    {
        for (CompiledBand& c : m_bands)
            if (c.band->IsDataBand() && !c.band->name.isEmpty() && c.band->name.compare(name, Qt::CaseInsensitive) == 0)
                return &c;
        return nullptr;
    }

    Group* GroupOf(const CompiledBand* band, Block** blockOf)
    {
        for (Block& block : m_blocks)
            for (Group& group : block.groups)
                if (group.header == band || group.footer == band) {
                    *blockOf = &block;
                    return &group;
                }
        return nullptr;
    }

    // Each aggregate accumulates over its data band's records and is reset by the band it
    // stands in: its group (group header or footer), the page (page footer) or never.
    void CompileAggregates(QString& errorMessage)
    {
        for (CompiledBand& c : m_bands) {
            Block* block = nullptr;
            Group* group = GroupOf(c.root, &block);
            for (size_t i = 0; i < c.texts.size(); ++i)
                for (Expression::AggregateCall& call : c.texts[i].AggregateCalls()) {
                    const AggregateKind kind = *AggregateKindOf(call.function);
                    CompiledBand* data = call.bandNamed ? DataBand(call.band)
                                         : block        ? block->master
                                         : m_blocks.empty() ? nullptr
                                                            : m_blocks.front().master;
                    if (!data) {
                        if (call.bandNamed && (kind == AggregateKind::Min || kind == AggregateKind::Max))
                            continue;  // Min(a, b) of two values
                        errorMessage = ExpressionMessage(
                            c.band->objects[i].text,
                            Text(QStringLiteral("ReportUnknownBand"), QStringLiteral("Unknown data band \"%1\""))
                                .arg(call.bandNamed ? call.band : BandTypeName(BandType::MasterData)));
                        return;
                    }
                    const size_t slot = m_aggregates.size();
                    m_aggregateOf[call.call] = slot;
                    Aggregate aggregate;
                    aggregate.kind = kind;
                    aggregate.call = std::move(call);
                    aggregate.source = c.band->objects[i].text;
                    data->aggregates.push_back(slot);
                    size_t argument = 0;
                    while (argument < data->arguments.size()
                           && !Expression::SameArgument(m_aggregates[data->arguments[argument]].call, aggregate.call))
                        ++argument;
                    if (argument == data->arguments.size())
                        data->arguments.push_back(slot);
                    data->argumentOf.push_back(argument);
                    m_aggregates.push_back(std::move(aggregate));
                    if (group)
                        group->aggregates.push_back(slot);
                    else if (c.root->Type() == BandType::PageFooter)
                        m_pageAggregates.push_back(slot);
                }
        }
    }

    // ---- Pages ------------------------------------------------------------------------------

    double Bottom() const { return m_tpl->page.height - m_tpl->page.bottomMargin; }
    double Limit() const { return Bottom() - m_footerHeight; }
    double Left() const { return m_tpl->page.leftMargin; }
    bool Fits(double height) const { return m_y + height <= Limit() + kEpsilon; }
    bool PageEmpty() const { return m_y <= m_bodyTop + kEpsilon; }
    // False while the top bands or the page footer print: they stand where they are put.
    bool InBody() const { return m_bodyTop != kNoBody; }
    // The free height of the next page (no title, the headers as on this page).
    double NextFree() const { return Limit() - m_tpl->page.topMargin - m_headerHeight; }

    void StartPage()
    {
        PreparedPage page;
        page.width = m_tpl->page.width;
        page.height = m_tpl->page.height;
        page.landscape = m_tpl->page.landscape;
        if (!m_result->pages.empty())  // as many objects as the page before, most likely
            page.items.reserve(m_result->pages.back().items.size());
        m_result->pages.push_back(std::move(page));
        m_y = m_tpl->page.topMargin;
        m_bodyTop = kNoBody;
        if (m_result->pages.size() == 1 && m_title)
            PrintBand(*m_title, Left());
        const double headersTop = m_y;
        for (CompiledBand* band : {m_pageHeader, m_columnHeader})
            if (band)
                PrintBand(*band, Left());
        m_headerHeight = m_y - headersTop;
        m_bodyTop = m_y;
    }

    // The one evaluation of the page footer of the page being finished, with the data set on
    // the first record not yet printed: when the page ends after a master record printed
    // (below it, among its details, in a group footer) the data set moves to the next record
    // for the footer and back.
    void EndPage()
    {
        if (m_pageFooter) {
            ReportDataSet* printed = m_printed;
            if (printed)
                printed->Next();
            m_y = Bottom() - m_footerHeight;
            m_bodyTop = kNoBody;
            PrintBand(*m_pageFooter, Left());
            if (printed)
                printed->Prior();
        }
        for (size_t slot : m_pageAggregates)
            m_aggregates[slot].Reset();
    }

    void NewPage()
    {
        EndPage();
        StartPage();
    }

    // ---- The data -----------------------------------------------------------------------

    void Layout()
    {
        StartPage();
        for (Block& block : m_blocks)
            RunBlock(block);
        if (m_summary) {
            FinishRow();
            PrintBand(*m_summary, Left());
        }
        FinishRow();
        EndPage();
        if (m_totalPagesUsed)
            FillTotalPages();
    }

    std::vector<QString> Conditions(const Block& block)
    {
        std::vector<QString> values;
        values.reserve(block.groups.size());
        for (const Group& group : block.groups) {
            try {
                values.push_back(ToText(group.header->condition.Evaluate(*this)));
            } catch (const ExpressionError& error) {
                throw ExpressionError(ExpressionMessage(group.header->band->condition, error.Message()));
            }
        }
        return values;
    }

    // A new group starts where its condition's value (as text) changes, and with it every
    // group inside it. The footers of the groups that end print before the data set moves
    // on: it looks one record ahead and steps back.
    void RunBlock(Block& block)
    {
        ReportDataSet& ds = *block.master->dataSet;
        const size_t groups = block.groups.size();
        const bool footers = std::any_of(block.groups.begin(), block.groups.end(),
                                         [](const Group& g) { return g.footer != nullptr; });
        m_line = 0;
        ds.First();
        std::vector<QString> values;
        if (groups > 0 && !ds.Eof())
            values = Conditions(block);
        size_t starting = 0;  // the outermost group that starts at this record
        while (!ds.Eof()) {
            ++m_line;
            for (size_t g = starting; g < groups; ++g) {
                for (size_t slot : block.groups[g].aggregates)
                    m_aggregates[slot].Reset();
                FinishRow();
                PrintBand(*block.groups[g].header, Left());
            }
            PrintMaster(*block.master);
            for (CompiledBand* detail : block.details)
                RunDetail(*detail);
            m_printed = nullptr;
            ds.Next();
            if (groups == 0)
                continue;
            size_t ending = 0;  // the outermost group that ends at the record just printed
            if (!ds.Eof()) {
                std::vector<QString> next = Conditions(block);
                ending = static_cast<size_t>(std::mismatch(values.begin(), values.end(), next.begin()).first
                                             - values.begin());
                values = std::move(next);
            }
            if (footers && ending < groups) {
                ds.Prior();
                m_printed = &ds;
                for (size_t g = groups; g-- > ending;)
                    if (block.groups[g].footer) {
                        FinishRow();
                        PrintBand(*block.groups[g].footer, Left());
                    }
                m_printed = nullptr;
                ds.Next();
            }
            starting = ending;
        }
        FinishRow();
    }

    // The detail data set walks from its first record again for every master record.
    void RunDetail(CompiledBand& detail)
    {
        FinishRow();
        ReportDataSet& ds = *detail.dataSet;
        const int masterLine = m_line;
        m_line = 0;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            ++m_line;
            PrintBand(detail, Left());
        }
        m_line = masterLine;
    }

    // Label sheets place master records across the page's columns, at the band's height.
    void PrintMaster(CompiledBand& master)
    {
        const ReportPage& page = m_tpl->page;
        const int columns = std::max(1, page.columns);
        if (columns == 1) {
            PrintBand(master, Left());
            return;
        }
        const double height = master.band->height;
        if (m_column == 0 && !Fits(height) && !PageEmpty())
            NewPage();
        const double columnWidth =
            (page.width - page.leftMargin - page.rightMargin - (columns - 1) * page.columnGap) / columns;
        const std::vector<QVariant> record = RecordValues(master);
        Evaluate(master, Left() + m_column * (columnWidth + page.columnGap), m_y, m_result->pages.back().items);
        Commit(master, record);
        m_rowHeight = height;
        if (++m_column == columns) {
            m_column = 0;
            m_y += height;
        }
        for (CompiledBand* child : master.children) {  // across the page, after the row
            FinishRow();
            PrintBand(*child, Left());
        }
    }

    void FinishRow()
    {
        if (m_column != 0) {
            m_column = 0;
            m_y += m_rowHeight;
        }
    }

    // ---- Bands ----------------------------------------------------------------------------

    // A band and its children. In the page body a band that does not fit moves to the next
    // page; a growing band taller than an empty page is split. The top bands and the page
    // footer print where they stand.
    void PrintBand(CompiledBand& band, double x)
    {
        if (band.growing)
            PrintGrowing(band, x);
        else
            PrintFixed(band, x);
        for (CompiledBand* child : band.children)
            PrintBand(*child, x);
    }

    void PrintFixed(CompiledBand& band, double x)
    {
        const double height = band.band->height;
        if (!Fits(height) && !PageEmpty())
            NewPage();
        const std::vector<QVariant> record = RecordValues(band);
        Evaluate(band, x, m_y, m_result->pages.back().items);
        Commit(band, record);
        m_y += height;
    }

    void PrintGrowing(CompiledBand& band, double x)
    {
        const std::vector<QVariant> record = RecordValues(band);
        // Evaluated onto the page at the band's corner and measured; where it fits it only
        // takes its place.
        std::vector<PreparedItem>& onPage = m_result->pages.back().items;
        const size_t first = onPage.size();
        m_markPageNo = true;
        Evaluate(band, 0, 0, onPage);
        m_markPageNo = false;
        const double height = GrownHeight(*band.band, onPage.begin() + static_cast<std::ptrdiff_t>(first), onPage.end());
        if (Fits(height) || !InBody()) {
            Commit(band, record);
            for (size_t i = first; i < onPage.size(); ++i) {
                onPage[i].object.left += x;
                onPage[i].object.top += m_y;
                FillMark(onPage[i], kPageNo, static_cast<qlonglong>(m_result->pages.size()));
            }
            m_y += height;
            return;
        }
        std::vector<PreparedItem> items(std::make_move_iterator(onPage.begin() + static_cast<std::ptrdiff_t>(first)),
                                        std::make_move_iterator(onPage.end()));
        onPage.resize(first);
        // The column headers of cross tabs, kept for the pages their rows continue on.
        std::vector<PreparedItem> headers;
        for (const PreparedItem& item : items)
            if (item.columnHeader)
                headers.push_back(item);
        if (!PageEmpty() && height <= NextFree() + kEpsilon)
            NewPage();
        double from = 0;
        // A record split over pages counts on the page it begins on.
        const auto place = [&](double to, bool last) {
            if (from == 0)
                Commit(band, record);
            Place(items, from, to, x, last);
            m_y += to - from;
            from = to;
        };
        for (;;) {
            const bool empty = PageEmpty();
            if (from > 0 && !headers.empty())  // a new page: the rows that go on get their headers again
                RepeatHeaders(items, headers, from, x);
            const double room = Limit() - m_y;
            if (height - from <= room + kEpsilon || !InBody())
                return place(height, true);
            double cut = CutBelow(items, from, from + room);
            if (cut <= from + kEpsilon) {
                if (!empty) {
                    NewPage();
                    continue;
                }
                if (room <= kEpsilon)  // the headers fill the page: nothing can be split off
                    return place(height, true);
                cut = from + room;  // a line taller than a page is cut where the page ends
            }
            place(cut, false);
            NewPage();
        }
    }

    // Puts the column headers of the cross tabs whose rows go on below `from` at the current
    // height, above those rows. They print like a column header band of their own, which
    // the data exports take only once.
    void RepeatHeaders(const std::vector<PreparedItem>& items, const std::vector<PreparedItem>& headers, double from,
                       double x)
    {
        std::vector<int> continuing;
        for (const PreparedItem& item : items)
            if (item.crossTab >= 0 && !item.columnHeader && item.object.top >= from - kEpsilon &&
                std::find(continuing.begin(), continuing.end(), item.crossTab) == continuing.end())
                continuing.push_back(item.crossTab);
        PreparedPage& page = m_result->pages.back();
        const int band = m_printedBands++;
        double height = 0;
        for (int crossTab : continuing) {
            double top = std::numeric_limits<double>::max();
            for (const PreparedItem& header : headers)
                if (header.crossTab == crossTab && header.object.top < from - kEpsilon)
                    top = std::min(top, header.object.top);
            for (const PreparedItem& header : headers) {
                if (header.crossTab != crossTab || header.object.top < top || header.object.top >= from - kEpsilon)
                    continue;
                PreparedItem copy = header;
                copy.object.left += x;
                copy.object.top = m_y + header.object.top - top;
                copy.band = band;
                copy.bandType = BandType::ColumnHeader;
                height = std::max(height, header.object.top - top + header.object.height);
                page.items.push_back(std::move(copy));
            }
        }
        m_y += height;
    }

    // A growing band reaches its lowest object, a shrinking band no further.
    template <class It>
    static double GrownHeight(const ReportBand& band, It begin, It end)
    {
        double lowest = 0;
        for (It item = begin; item != end; ++item)
            lowest = std::max(lowest, item->object.top + item->object.height);
        double height = band.height;
        if (band.canGrow || band.HasCrossTab())
            height = std::max(height, lowest);
        if (band.canShrink)
            height = std::min(height, lowest);
        if (band.canGrow && band.canShrink)
            height = lowest;
        return std::max(0.0, height);
    }

    // The lowest place at or above `limit` where the band can be cut: between two lines of
    // its texts and above every other object that would be cut through.
    static double CutBelow(const std::vector<PreparedItem>& items, double from, double limit)
    {
        double cut = limit;
        for (bool moved = true; moved;) {
            moved = false;
            for (const PreparedItem& item : items) {
                const double top = item.object.top;
                if (item.lines.empty()) {
                    if (top >= from - kEpsilon && top < cut - kEpsilon && top + item.object.height > cut + kEpsilon) {
                        cut = std::max(from, top);
                        moved = true;
                    }
                    continue;
                }
                for (const PreparedLine& line : item.lines) {
                    const double lineTop = top + line.top;
                    if (lineTop >= from - kEpsilon && lineTop < cut - kEpsilon && lineTop + line.height > cut + kEpsilon) {
                        cut = lineTop;
                        moved = true;
                    }
                }
            }
        }
        return cut;
    }

    // Puts the part [from, to) of a band's items (tops relative to the band) on the page at
    // the current height: objects whose top lies in it, and the lines of split texts whose
    // top lies in it. The first part also takes what stands above the band's top, the last
    // what stands below its bottom.
    void Place(std::vector<PreparedItem>& items, double from, double to, double x, bool last)
    {
        PreparedPage& page = m_result->pages.back();
        const size_t firstPlaced = page.items.size();
        const auto inPart = [from, to, last](double top) {
            return (from <= 0 || top >= from - kEpsilon) && (last || top < to - kEpsilon);
        };
        for (PreparedItem& item : items) {
            const double top = item.object.top;
            const double bottom = top + item.object.height;
            const bool whole = inPart(top) && (last || bottom <= to + kEpsilon);
            if (item.lines.empty() || whole) {
                if (!inPart(top))
                    continue;
                PreparedItem placed = std::move(item);  // it belongs to this part alone
                placed.object.left += x;
                placed.object.top = m_y + top - from;
                page.items.push_back(std::move(placed));
                continue;
            }
            PreparedItem part;
            part.object = item.object;
            part.band = item.band;
            part.bandType = item.bandType;
            QStringList texts;
            double partTop = std::numeric_limits<double>::max();
            for (const PreparedLine& line : item.lines)
                if (inPart(top + line.top))
                    partTop = std::min(partTop, std::max(from, top + line.top));
            if (partTop == std::numeric_limits<double>::max())
                continue;
            partTop = std::min(partTop, std::max(from, top));
            for (const PreparedLine& line : item.lines)
                if (inPart(top + line.top)) {
                    part.lines.push_back({line.text, top + line.top - partTop, line.height});
                    texts << line.text;
                }
            part.object.text = texts.join(QLatin1Char('\n'));
            part.object.left += x;
            part.object.top = m_y + partTop - from;
            part.object.height = std::min(bottom, last ? bottom : to) - partTop;
            page.items.push_back(std::move(part));
        }
        for (size_t i = firstPlaced; i < page.items.size(); ++i)
            FillMark(page.items[i], kPageNo, static_cast<qlonglong>(m_result->pages.size()));
    }

    static void FillMark(PreparedItem& item, char16_t which, qlonglong value)
    {
        ReportObject& o = item.object;
        if (!o.text.contains(QChar(kMark)))
            return;
        const QString mark = Mark(which);
        const QString text = FormatValue(value, o.format);
        o.text.replace(mark, text);
        for (PreparedLine& line : item.lines)
            line.text.replace(mark, text);
    }

    void FillTotalPages()
    {
        const auto total = static_cast<qlonglong>(m_result->pages.size());
        for (PreparedPage& page : m_result->pages)
            for (PreparedItem& item : page.items)
                FillMark(item, kTotalPages, total);
    }

    // The values a data band's record adds to its aggregates, taken before its objects: each
    // distinct argument once.
    std::vector<QVariant> RecordValues(const CompiledBand& band)
    {
        std::vector<QVariant> values;
        values.reserve(band.arguments.size());
        for (size_t slot : band.arguments) {
            const Aggregate& a = m_aggregates[slot];
            try {
                values.push_back(Expression::EvaluateArgument(a.call, *this));
            } catch (const ExpressionError& error) {
                throw ExpressionError(ExpressionMessage(a.source, error.Message()));
            }
        }
        return values;
    }

    // The record is printed: its values go into the aggregates, and from now on a page that
    // ends sees the master data set on its next record.
    void Commit(const CompiledBand& band, const std::vector<QVariant>& values)
    {
        for (size_t i = 0; i < band.aggregates.size(); ++i)
            m_aggregates[band.aggregates[i]].Add(values[band.argumentOf[i]]);
        if (band.Type() == BandType::MasterData)
            m_printed = band.dataSet;
    }

    // Evaluates the band's objects into `target`, placed at (x, y); growing and shrinking
    // texts are laid out in lines and take their height.
    void Evaluate(const CompiledBand& band, double x, double y, std::vector<PreparedItem>& target)
    {
        const std::vector<ReportObject>& objects = band.band->objects;
        for (size_t i = 0; i < objects.size(); ++i) {
            PreparedItem item;
            item.object = objects[i];
            item.band = m_printedBands;
            item.bandType = band.band->type;
            ReportObject& o = item.object;
            o.left += x;
            o.top += y;
            try {
                if (o.type == ObjectType::Text)
                    o.text = band.texts[i].Evaluate(*this, o.format, m_late);
                else if (o.type == ObjectType::Barcode)
                    o.text = band.texts[i].Evaluate(*this, QString(), m_late);
                else if (o.type == ObjectType::Picture)
                    item.picture = Picture(band.pictures[i].IsValid() ? band.pictures[i].Evaluate(*this) : QVariant());
                else if (o.type == ObjectType::RichText)
                    o.text = band.texts[i].Evaluate(*this, o.format, m_late,
                                                    [](const QString& value) { return value.toHtmlEscaped(); });
                else if (o.type == ObjectType::CheckBox)
                    item.checked = band.extras[i].check.IsValid() && IsChecked(band.extras[i].check.Evaluate(*this));
            } catch (const ExpressionError& error) {
                throw ExpressionError(ExpressionMessage(objects[i].text, error.Message()));
            }
            if (o.type == ObjectType::OLE)
                item.picture = StoredPicture(o.text);
            if (o.type == ObjectType::RichText && o.canGrow)
                o.height = std::max(o.height, RichTextHeight(o, o.text));
            if (o.type == ObjectType::Chart)
                ChartValues(band.extras[i], item);
            if (o.type == ObjectType::CrossTab) {
                for (PreparedItem& cell : CrossTabCells(band.extras[i], o)) {
                    cell.crossTab = static_cast<int>(i);
                    cell.band = item.band;
                    cell.bandType = item.bandType;
                    target.push_back(std::move(cell));
                }
                continue;
            }
            if (o.type == ObjectType::Barcode)
                MakeSquare(o);
            if (band.lines[i])
                Measure(item, *band.lines[i]);
            target.push_back(std::move(item));
        }
        ++m_printedBands;
    }

    // Walks a data set for a cross tab or chart, calling `record` on each record. A data set
    // that a data band walks is put back on the record it stood on.
    template <class F>
    void Walk(ReportDataSet& dataSet, F record)
    {
        const bool bound = std::any_of(m_bands.begin(), m_bands.end(),
                                       [&dataSet](const CompiledBand& c) { return c.dataSet == &dataSet; });
        qsizetype remaining = 0;
        if (bound)
            for (; !dataSet.Eof(); dataSet.Next())
                ++remaining;
        qsizetype total = 0;
        for (dataSet.First(); !dataSet.Eof(); dataSet.Next(), ++total)
            record();
        if (bound && remaining > 0)
            for (dataSet.First(); total > remaining; --total)
                dataSet.Next();
    }

    // Runs an expression of an object that walks its data set, naming it in an error.
    QVariant EvaluateOf(const Expression& e, const QString& source)
    {
        if (!e.IsValid())
            return {};
        try {
            return e.Evaluate(*this);
        } catch (const ExpressionError& error) {
            throw ExpressionError(ExpressionMessage(source, error.Message()));
        }
    }

    std::vector<PreparedItem> CrossTabCells(const ObjectExpressions& x, const ReportObject& o)
    {
        CrossTabSums sums;
        if (x.dataSet)
            Walk(*x.dataSet, [&] {
                sums.Add(EvaluateOf(x.row, o.rowExpression), EvaluateOf(x.column, o.columnExpression),
                         EvaluateOf(x.value, o.valueExpression));
            });
        return sums.Cells(o, Text(QStringLiteral("ReportCrossTabTotal"), QStringLiteral("Total")));
    }

    void ChartValues(const ObjectExpressions& x, PreparedItem& item)
    {
        const ReportObject& o = item.object;
        item.series.assign(x.values.size(), {});
        if (!x.dataSet)
            return;
        const QStringList sources = SplitExpressions(o.valueExpressions);
        Walk(*x.dataSet, [&] {
            item.categories << FormatValue(EvaluateOf(x.category, o.categoryExpression), QString());
            for (size_t s = 0; s < x.values.size(); ++s) {
                bool ok = false;
                const double v = EvaluateOf(x.values[s], sources.value(static_cast<qsizetype>(s))).toDouble(&ok);
                item.series[s].push_back(ok && std::isfinite(v) ? v : 0.0);
            }
        });
    }

    static void Measure(PreparedItem& item, const TextLines& lines)
    {
        ReportObject& o = item.object;
        item.lines = lines.Lines(o.text, o.width, o.wordWrap);
        const double textHeight = item.lines.empty() ? 0 : item.lines.back().top + item.lines.back().height;
        if ((o.canGrow && textHeight > o.height) || (o.canShrink && textHeight < o.height))
            o.height = textHeight;
        const double spare = std::max(0.0, o.height - textHeight);
        const double offset = o.vAlign == VAlign::Top ? 0 : (o.vAlign == VAlign::Center ? spare / 2 : spare);
        for (PreparedLine& line : item.lines)
            line.top += offset;
    }

    // A QR symbol is square: its width follows its height, keeping the aligned edge.
    static void MakeSquare(ReportObject& o)
    {
        const auto type = BarcodeTypeFromName(o.barcodeType);
        if (!type || !IsQRCode(*type))
            return;
        const double old = o.width;
        o.width = o.height;
        if (o.hAlign == HAlign::Right)
            o.left += old - o.width;
        else if (o.hAlign == HAlign::Center)
            o.left += (old - o.width) / 2;
    }

    static QImage Picture(const QVariant& v)
    {
        if (v.typeId() == QMetaType::QImage)
            return v.value<QImage>();
        if (v.typeId() == QMetaType::QPixmap)
            return v.value<QPixmap>().toImage();
        const QString file = v.toString();
        return file.isEmpty() ? QImage() : QImage(file);
    }

    const std::vector<ReportDataSet*>& m_dataSets;
    const FunctionRegistry& m_functions;
    const ValueCallback& m_onGetValue;
    const ReportTemplate* m_tpl = nullptr;
    PreparedReport* m_result = nullptr;
    std::vector<CompiledBand> m_bands;
    std::vector<Block> m_blocks;
    CompiledBand* m_title = nullptr;
    CompiledBand* m_pageHeader = nullptr;
    CompiledBand* m_columnHeader = nullptr;
    CompiledBand* m_pageFooter = nullptr;
    CompiledBand* m_summary = nullptr;
    std::map<QString, std::unique_ptr<TextLines>> m_textLines;
    std::vector<Aggregate> m_aggregates;
    std::unordered_map<const void*, size_t> m_aggregateOf;
    std::vector<size_t> m_pageAggregates;
    std::function<QString(const QString&)> m_late;
    ReportDataSet* m_printed = nullptr;  // a master data set whose current record has printed
    double m_footerHeight = 0;
    double m_headerHeight = 0;
    double m_y = 0;
    double m_bodyTop = 0;
    double m_rowHeight = 0;
    int m_column = 0;
    int m_line = 0;
    bool m_markPageNo = false;
    bool m_totalPagesUsed = false;
    int m_printedBands = 0;  // bands printed so far: the number the next one's items carry
};

} // namespace

bool RunReport(const ReportTemplate& tpl, const std::vector<ReportDataSet*>& dataSets,
               const FunctionRegistry& functions, const ValueCallback& onGetValue, PreparedReport& result,
               QString& errorMessage)
{
    errorMessage.clear();
    return Runner(dataSets, functions, onGetValue).Run(tpl, result, errorMessage);
}

const std::vector<ReportFunction>& AggregateFunctions()
{
    static const std::vector<ReportFunction> functions = [] {
        const auto make = [](const char* name, const char* declaration, const char* description, int minArgs,
                             int maxArgs) {
            return ReportFunction{QLatin1String(name), QStringLiteral("ctAggregate"), QLatin1String(declaration),
                                  QLatin1String(description), minArgs, maxArgs, {}};
        };
        return std::vector<ReportFunction>{
            make("SUM", "function SUM(Expr: Variant; Band: TfrxDataBand): Variant",
                 "The sum of Expr over the records Band prints in the group, page or report of the band it stands in",
                 1, 2),
            make("COUNT", "function COUNT(Band: TfrxDataBand): Integer",
                 "The number of records Band prints in the group, page or report of the band it stands in", 0, 1),
            make("AVG", "function AVG(Expr: Variant; Band: TfrxDataBand): Variant",
                 "The average of Expr over the records Band prints, leaving out empty values", 1, 2),
            make("MIN", "function MIN(Expr: Variant; Band: TfrxDataBand): Variant",
                 "The least value of Expr over the records Band prints", 1, 2),
            make("MAX", "function MAX(Expr: Variant; Band: TfrxDataBand): Variant",
                 "The greatest value of Expr over the records Band prints", 1, 2)};
    }();
    return functions;
}

} // namespace tarvik::report
