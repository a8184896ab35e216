#include "platform/report/ReportEngine.h"

#include "platform/report/Barcode.h"
#include "platform/report/Expression.h"
#include "platform/report/FunctionRegistry.h"
#include "platform/report/ReportDataSet.h"
#include "platform/report/ReportTexts.h"

#include <QPixmap>

namespace tarvik::report {

namespace {

// A band with its texts split into [expression] parts once, before the run.
struct CompiledBand {
    const ReportBand* band = nullptr;
    std::vector<TextTemplate> texts;        // text and barcode objects
    std::vector<Expression> pictures;       // picture objects
    ReportDataSet* dataSet = nullptr;       // master data
};

class Runner : public ExpressionContext {
public:
    Runner(const std::vector<ReportDataSet*>& dataSets, const FunctionRegistry& functions,
           const ValueCallback& onGetValue)
        : m_dataSets(dataSets), m_functions(functions), m_onGetValue(onGetValue)
    {
    }

    QVariant Variable(const QString& name) override
    {
        if (name.compare(QLatin1String("PageNo"), Qt::CaseInsensitive) == 0)
            return static_cast<qlonglong>(m_result->pages.size());
        if (name.compare(QLatin1String("LineNo"), Qt::CaseInsensitive) == 0)
            return static_cast<qlonglong>(m_line);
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

    ReportDataSet* Find(const QString& name) const
    {
        for (ReportDataSet* ds : m_dataSets)
            if (ds->UserName().compare(name, Qt::CaseInsensitive) == 0)
                return ds;
        return nullptr;
    }

    void Compile(const ReportTemplate& tpl, QString& errorMessage)
    {
        for (const ReportBand& band : tpl.bands) {
            CompiledBand c;
            c.band = &band;
            if (band.type == BandType::MasterData) {
                c.dataSet = Find(band.dataSet);
                if (!c.dataSet) {
                    errorMessage = UnknownDataSet(band.dataSet);
                    return;
                }
            }
            for (const ReportObject& o : band.objects) {
                c.texts.push_back(o.type == ObjectType::Text || o.type == ObjectType::Barcode
                                      ? TextTemplate::Parse(o.text, errorMessage)
                                      : TextTemplate());
                c.pictures.push_back(o.type == ObjectType::Picture && !o.text.trimmed().isEmpty()
                                         ? Expression::Parse(o.text, errorMessage)
                                         : Expression());
                if (!errorMessage.isEmpty())
                    return;
            }
            m_bands.push_back(std::move(c));
        }
    }

    const CompiledBand* FirstOf(BandType type) const
    {
        for (const CompiledBand& c : m_bands)
            if (c.band->type == type)
                return &c;
        return nullptr;
    }

    double Bottom() const { return m_tpl->page.height - m_tpl->page.bottomMargin; }
    double Limit() const
    {
        const CompiledBand* footer = FirstOf(BandType::PageFooter);
        return Bottom() - (footer ? footer->band->height : 0);
    }

    void StartPage()
    {
        PreparedPage page;
        page.width = m_tpl->page.width;
        page.height = m_tpl->page.height;
        page.landscape = m_tpl->page.landscape;
        m_result->pages.push_back(std::move(page));
        m_y = m_tpl->page.topMargin;
        if (m_result->pages.size() == 1)
            if (const CompiledBand* title = FirstOf(BandType::ReportTitle))
                Print(*title, m_tpl->page.leftMargin);
        for (BandType type : {BandType::PageHeader, BandType::ColumnHeader})
            if (const CompiledBand* band = FirstOf(type))
                Print(*band, m_tpl->page.leftMargin);
        m_bodyTop = m_y;
    }

    // The one evaluation of the page footer of the page being finished.
    void EndPage()
    {
        if (const CompiledBand* footer = FirstOf(BandType::PageFooter)) {
            m_y = Bottom() - footer->band->height;
            Print(*footer, m_tpl->page.leftMargin);
        }
    }

    void Layout()
    {
        const ReportPage& page = m_tpl->page;
        const int columns = std::max(1, page.columns);
        const double columnWidth =
            (page.width - page.leftMargin - page.rightMargin - (columns - 1) * page.columnGap) / columns;
        StartPage();
        for (const CompiledBand& band : m_bands) {
            if (band.band->type != BandType::MasterData)
                continue;
            ReportDataSet& ds = *band.dataSet;
            const double height = band.band->height;
            int column = 0;
            m_line = 0;
            for (ds.First(); !ds.Eof(); ds.Next()) {
                ++m_line;
                if (column == 0 && m_y + height > Limit() + 1e-9 && m_y > m_bodyTop) {
                    EndPage();
                    StartPage();
                }
                Print(band, page.leftMargin + column * (columnWidth + page.columnGap), false);
                if (++column == columns) {
                    column = 0;
                    m_y += height;
                }
            }
            if (column != 0)
                m_y += height;
        }
        if (const CompiledBand* summary = FirstOf(BandType::ReportSummary)) {
            if (m_y + summary->band->height > Limit() + 1e-9 && m_y > m_bodyTop) {
                EndPage();
                StartPage();
            }
            Print(*summary, page.leftMargin);
        }
        EndPage();
    }

    void Print(const CompiledBand& band, double x, bool advance = true)
    {
        PreparedPage& page = m_result->pages.back();
        for (size_t i = 0; i < band.band->objects.size(); ++i) {
            PreparedItem item;
            item.object = band.band->objects[i];
            ReportObject& o = item.object;
            o.left += x;
            o.top += m_y;
            try {
                if (o.type == ObjectType::Text)
                    o.text = band.texts[i].Evaluate(*this, o.format);
                else if (o.type == ObjectType::Barcode)
                    o.text = band.texts[i].Evaluate(*this, QString());
                else if (o.type == ObjectType::Picture)
                    item.picture = Picture(band.pictures[i].IsValid() ? band.pictures[i].Evaluate(*this) : QVariant());
            } catch (const ExpressionError& error) {
                throw ExpressionError(Text(QStringLiteral("ReportExpressionError"),
                                           QStringLiteral("Error in expression \"%1\": %2"))
                                          .arg(band.band->objects[i].text, error.Message()));
            }
            if (o.type == ObjectType::Barcode)
                MakeSquare(o);
            page.items.push_back(std::move(item));
        }
        if (advance)
            m_y += band.band->height;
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
    double m_y = 0;
    double m_bodyTop = 0;
    int m_line = 0;
};

} // namespace

bool RunReport(const ReportTemplate& tpl, const std::vector<ReportDataSet*>& dataSets,
               const FunctionRegistry& functions, const ValueCallback& onGetValue, PreparedReport& result,
               QString& errorMessage)
{
    errorMessage.clear();
    return Runner(dataSets, functions, onGetValue).Run(tpl, result, errorMessage);
}

} // namespace tarvik::report
