/*
 * Describes the settable properties of pages, bands and objects as names with functions that turn
 * a field into text and back. The tables PageDefs, BandDefs and ObjectDefs are built once, on
 * first use, from small factories such as Number and Choice, and Only limits an entry to certain
 * items. List walks a table to produce name and value pairs; Set finds an entry by name and lets
 * it check and store the value. As both read the same tables and filters, the names listed for an
 * item are also the names it accepts.
 */
#include "platform/report/TemplateProperties.h"

#include "platform/report/Barcode.h"

#include <QColor>
#include <functional>

namespace tarvik::report {

namespace {

// One row of a property table. The functions take the item as an argument and hold no item
// themselves, so one static table serves all items of its kind.
template <class T>
struct PropertyDef {
    QString name;
    std::function<QString(const T&)> get;
    // Returns false without touching the item when the text does not fit; the setters below check
    // first and assign last.
    std::function<bool(T&, const QString&)> set;
    // Empty means the property applies to every item; calling an empty std::function would throw,
    // so List and Set test it first.
    std::function<bool(const T&)> applies;
};

QString NumberText(double v) { return QString::number(v, 'g', 10); }

// The minimum itself is allowed: with the default of 0, "0" is taken and "-0.5" refused. Text such
// as "12 mm" fails the conversion and is refused too.
template <class T>
PropertyDef<T> Number(const QString& name, double T::*member, double minimum = 0)
{
    return {name, [member](const T& t) { return NumberText(t.*member); },
            [member, minimum](T& t, const QString& v) {
                bool ok = false;
                const double d = v.trimmed().toDouble(&ok);
                if (!ok || d < minimum)
                    return false;
                t.*member = d;
                return true;
            },
            {}};
}

// Takes whole numbers: "2.5" fails toInt, as does a number too large for int. For columns, with a
// minimum of 1, "0" is refused and "1" taken.
template <class T>
PropertyDef<T> Integer(const QString& name, int T::*member, int minimum)
{
    return {name, [member](const T& t) { return QString::number(t.*member); },
            [member, minimum](T& t, const QString& v) {
                bool ok = false;
                const int i = v.trimmed().toInt(&ok);
                if (!ok || i < minimum)
                    return false;
                t.*member = i;
                return true;
            },
            {}};
}

// Takes true and false in any letter case with blanks around them; "1" or "yes" is refused rather
// than read as false.
template <class T>
PropertyDef<T> Flag(const QString& name, bool T::*member)
{
    return {name, [member](const T& t) { return t.*member ? QStringLiteral("true") : QStringLiteral("false"); },
            [member](T& t, const QString& v) {
                const QString s = v.trimmed().toLower();
                if (s != QLatin1String("true") && s != QLatin1String("false"))
                    return false;
                t.*member = s == QLatin1String("true");
                return true;
            },
            {}};
}

// Takes any text as it is, untrimmed and unchecked, so expressions are not verified when they are
// set.
template <class T>
PropertyDef<T> String(const QString& name, QString T::*member)
{
    return {name, [member](const T& t) { return t.*member; },
            [member](T& t, const QString& v) {
                t.*member = v;
                return true;
            },
            {}};
}

// The name list is copied into both functions because they outlive the call that passes it.
// Reading a value that has no name gives an empty text, which the setter would refuse; a new enum
// value therefore needs its entry in the list.
template <class T, class E>
PropertyDef<T> Choice(const QString& name, E T::*member, std::vector<std::pair<E, QString>> names)
{
    return {name,
            [member, names](const T& t) {
                for (const auto& [e, n] : names)
                    if (e == t.*member)
                        return n;
                return QString();
            },
            [member, names](T& t, const QString& v) {
                for (const auto& [e, n] : names)
                    if (n.compare(v.trimmed(), Qt::CaseInsensitive) == 0) {
                        t.*member = e;
                        return true;
                    }
                return false;
            },
            {}};
}

// Accepts what QColor can parse, such as "#ff8800" or "red", and stores the trimmed text itself
// rather than a normalized colour, so the property reads back as it was entered.
template <class T>
PropertyDef<T> Color(const QString& name, QString T::*member)
{
    return {name, [member](const T& t) { return t.*member; },
            [member](T& t, const QString& v) {
                if (!QColor::isValidColorName(v.trimmed()))
                    return false;
                t.*member = v.trimmed();
                return true;
            },
            {}};
}

// Where the filter says no, the property is neither listed nor settable, so changing a band's type
// can hide a value that the field still holds.
template <class T>
PropertyDef<T> Only(PropertyDef<T> def, std::function<bool(const T&)> applies)
{
    def.applies = std::move(applies);
    return def;
}

// These names are the values of a band's type attribute in saved templates; renaming one makes
// files that use it unreadable.
const std::vector<std::pair<BandType, QString>>& BandTypeNames()
{
    static const std::vector<std::pair<BandType, QString>> names = {
        {BandType::ReportTitle, QStringLiteral("ReportTitle")},
        {BandType::PageHeader, QStringLiteral("PageHeader")},
        {BandType::ColumnHeader, QStringLiteral("ColumnHeader")},
        {BandType::MasterData, QStringLiteral("MasterData")},
        {BandType::PageFooter, QStringLiteral("PageFooter")},
        {BandType::ReportSummary, QStringLiteral("ReportSummary")},
        {BandType::GroupHeader, QStringLiteral("GroupHeader")},
        {BandType::GroupFooter, QStringLiteral("GroupFooter")},
        {BandType::DetailData, QStringLiteral("DetailData")},
        {BandType::Child, QStringLiteral("Child")}};
    return names;
}

// Doubles as the set of element names allowed inside a Band, so an object type without an entry
// could not be saved and read back.
const std::vector<std::pair<ObjectType, QString>>& ObjectTypeNames()
{
    static const std::vector<std::pair<ObjectType, QString>> names = {
        {ObjectType::Text, QStringLiteral("Text")},
        {ObjectType::Picture, QStringLiteral("Picture")},
        {ObjectType::Barcode, QStringLiteral("Barcode")},
        {ObjectType::Line, QStringLiteral("Line")},
        {ObjectType::Frame, QStringLiteral("Frame")},
        {ObjectType::RichText, QStringLiteral("RichText")},
        {ObjectType::CheckBox, QStringLiteral("CheckBox")},
        {ObjectType::Gradient, QStringLiteral("Gradient")},
        {ObjectType::OLE, QStringLiteral("OLE")},
        {ObjectType::CrossTab, QStringLiteral("CrossTab")},
        {ObjectType::Chart, QStringLiteral("Chart")}};
    return names;
}

// The order counts for the attributes in the file as well as for display, as List keeps it. Width,
// height and columns start at 1, which keeps zero out; margins and the gap may be 0.
const std::vector<PropertyDef<ReportPage>>& PageDefs()
{
    static const std::vector<PropertyDef<ReportPage>> defs = {
        Number(QStringLiteral("width"), &ReportPage::width, 1),
        Number(QStringLiteral("height"), &ReportPage::height, 1),
        Flag(QStringLiteral("landscape"), &ReportPage::landscape),
        Number(QStringLiteral("leftMargin"), &ReportPage::leftMargin),
        Number(QStringLiteral("topMargin"), &ReportPage::topMargin),
        Number(QStringLiteral("rightMargin"), &ReportPage::rightMargin),
        Number(QStringLiteral("bottomMargin"), &ReportPage::bottomMargin),
        Integer(QStringLiteral("columns"), &ReportPage::columns, 1),
        Number(QStringLiteral("columnGap"), &ReportPage::columnGap)};
    return defs;
}

const std::vector<PropertyDef<ReportBand>>& BandDefs()
{
    // The page footer's height is reserved on every page before its values are known.
    const auto canResize =
        std::function<bool(const ReportBand&)>([](const ReportBand& b) { return b.type != BandType::PageFooter; });
    // The type comes first because filters of later entries look at it: reading condition before
    // type="GroupHeader" would test it against the band's initial type.
    static const std::vector<PropertyDef<ReportBand>> defs = {
        Choice(QStringLiteral("type"), &ReportBand::type, BandTypeNames()),
        String(QStringLiteral("name"), &ReportBand::name),
        Number(QStringLiteral("height"), &ReportBand::height),
        Only(String(QStringLiteral("dataSet"), &ReportBand::dataSet),
             std::function<bool(const ReportBand&)>([](const ReportBand& b) { return b.IsDataBand(); })),
        Only(String(QStringLiteral("condition"), &ReportBand::condition),
             std::function<bool(const ReportBand&)>([](const ReportBand& b) { return b.type == BandType::GroupHeader; })),
        Only(Flag(QStringLiteral("canGrow"), &ReportBand::canGrow), canResize),
        Only(Flag(QStringLiteral("canShrink"), &ReportBand::canShrink), canResize)};
    return defs;
}

const std::vector<PropertyDef<ReportObject>>& ObjectDefs()
{
    using O = ReportObject;
    const auto is = [](std::initializer_list<ObjectType> types) {
        // A copy is needed because the array behind an initializer_list is gone after the call,
        // while the predicate stays in the static table.
        std::vector<ObjectType> list(types);
        return std::function<bool(const O&)>([list](const O& o) {
            return std::find(list.begin(), list.end(), o.type) != list.end();
        });
    };
    const auto textual = is({ObjectType::Text});
    const auto overData = is({ObjectType::CrossTab, ObjectType::Chart});
    const auto chart = is({ObjectType::Chart});
    const auto crossTab = is({ObjectType::CrossTab});
    // The object's type is not in the table, so it cannot be changed through SetObjectProperty;
    // the template reader sets it from the element name. The entries left, top, width and height
    // go down to -1000000 and so may be negative, while fontSize starts at 1 and lineWidth at 0.
    static const std::vector<PropertyDef<O>> defs = {
        String(QStringLiteral("name"), &O::name),
        Number(QStringLiteral("left"), &O::left, -1e6),
        Number(QStringLiteral("top"), &O::top, -1e6),
        Number(QStringLiteral("width"), &O::width, -1e6),
        Number(QStringLiteral("height"), &O::height, -1e6),
        Only(String(QStringLiteral("text"), &O::text),
             is({ObjectType::Text, ObjectType::Barcode, ObjectType::Picture, ObjectType::RichText, ObjectType::CheckBox,
                 ObjectType::OLE})),
        Only(String(QStringLiteral("format"), &O::format), is({ObjectType::Text, ObjectType::RichText, ObjectType::CrossTab})),
        Only(String(QStringLiteral("fontName"), &O::fontName),
             is({ObjectType::Text, ObjectType::Barcode, ObjectType::RichText, ObjectType::CrossTab, ObjectType::Chart})),
        Only(Number(QStringLiteral("fontSize"), &O::fontSize, 1),
             is({ObjectType::Text, ObjectType::Barcode, ObjectType::RichText, ObjectType::CrossTab, ObjectType::Chart})),
        Only(Flag(QStringLiteral("bold"), &O::bold), is({ObjectType::Text, ObjectType::CrossTab})),
        Only(Flag(QStringLiteral("italic"), &O::italic), is({ObjectType::Text, ObjectType::CrossTab})),
        Only(Choice(QStringLiteral("hAlign"), &O::hAlign,
                    {{HAlign::Left, QStringLiteral("left")}, {HAlign::Center, QStringLiteral("center")},
                     {HAlign::Right, QStringLiteral("right")}}),
             is({ObjectType::Text, ObjectType::Barcode, ObjectType::Picture})),
        Only(Choice(QStringLiteral("vAlign"), &O::vAlign,
                    {{VAlign::Top, QStringLiteral("top")}, {VAlign::Center, QStringLiteral("center")},
                     {VAlign::Bottom, QStringLiteral("bottom")}}),
             textual),
        Only(Flag(QStringLiteral("wordWrap"), &O::wordWrap), textual),
        Only(Flag(QStringLiteral("canGrow"), &O::canGrow), is({ObjectType::Text, ObjectType::RichText})),
        Only(Flag(QStringLiteral("canShrink"), &O::canShrink), textual),
        Only(Flag(QStringLiteral("frame"), &O::frame),
             is({ObjectType::Text, ObjectType::Picture, ObjectType::RichText, ObjectType::CheckBox, ObjectType::OLE,
                 ObjectType::Chart})),
        Only(Number(QStringLiteral("lineWidth"), &O::lineWidth),
             is({ObjectType::Text, ObjectType::Picture, ObjectType::Line, ObjectType::Frame, ObjectType::RichText,
                 ObjectType::CheckBox, ObjectType::OLE, ObjectType::CrossTab, ObjectType::Chart})),
        Only(PropertyDef<O>{QStringLiteral("barcodeType"), [](const O& o) { return o.barcodeType; },
                            [](O& o, const QString& v) {
                                if (!BarcodeTypeFromName(v.trimmed()))
                                    return false;
                                o.barcodeType = v.trimmed();
                                return true;
                            },
                            {}},
             is({ObjectType::Barcode})),
        Only(Flag(QStringLiteral("showText"), &O::showText), is({ObjectType::Barcode})),
        Only(Choice(QStringLiteral("checkedSymbol"), &O::checkedSymbol,
                    {{CheckSymbol::Tick, QStringLiteral("tick")}, {CheckSymbol::Cross, QStringLiteral("cross")}}),
             is({ObjectType::CheckBox})),
        Only(Color(QStringLiteral("startColor"), &O::startColor), is({ObjectType::Gradient})),
        Only(Color(QStringLiteral("endColor"), &O::endColor), is({ObjectType::Gradient})),
        Only(Choice(QStringLiteral("direction"), &O::direction,
                    {{GradientDirection::Horizontal, QStringLiteral("horizontal")},
                     {GradientDirection::Vertical, QStringLiteral("vertical")}}),
             is({ObjectType::Gradient})),
        Only(String(QStringLiteral("dataSet"), &O::dataSet), overData),
        Only(String(QStringLiteral("rowExpression"), &O::rowExpression), crossTab),
        Only(String(QStringLiteral("columnExpression"), &O::columnExpression), crossTab),
        Only(String(QStringLiteral("valueExpression"), &O::valueExpression), crossTab),
        Only(Choice(QStringLiteral("chartType"), &O::chartType,
                    {{ChartType::Bar, QStringLiteral("bar")}, {ChartType::Line, QStringLiteral("line")},
                     {ChartType::Pie, QStringLiteral("pie")}}),
             chart),
        Only(String(QStringLiteral("categoryExpression"), &O::categoryExpression), chart),
        Only(String(QStringLiteral("valueExpressions"), &O::valueExpressions), chart),
        Only(String(QStringLiteral("seriesNames"), &O::seriesNames), chart),
        Only(String(QStringLiteral("title"), &O::title), chart),
        Only(Flag(QStringLiteral("legend"), &O::legend), chart)};
    return defs;
}

// Entries keep the table's order. For a Line object the result is name, left, top, width, height
// and lineWidth; the rest is filtered out by type.
template <class T>
std::vector<PropertyValue> List(const std::vector<PropertyDef<T>>& defs, const T& item)
{
    std::vector<PropertyValue> out;
    for (const auto& def : defs)
        if (!def.applies || def.applies(item))
            out.push_back({def.name, def.get(item)});
    return out;
}

// Names match in any letter case, so "WIDTH" sets width. An entry that does not apply is passed
// over as if it were missing: condition on a MasterData band ends in false, just like an unknown
// name.
template <class T>
bool Set(const std::vector<PropertyDef<T>>& defs, T& item, const QString& name, const QString& value)
{
    for (const auto& def : defs)
        if (def.name.compare(name, Qt::CaseInsensitive) == 0 && (!def.applies || def.applies(item)))
            return def.set(item, value);
    return false;
}

// Ignores letter case but, unlike the setter in Choice, does not trim: "text" gives
// ObjectType::Text, " text" gives nullopt.
template <class E>
std::optional<E> FromName(const std::vector<std::pair<E, QString>>& names, const QString& name)
{
    for (const auto& [e, n] : names)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return e;
    return std::nullopt;
}

// The reverse of FromName, with the spelling of the table; a value without an entry gives an empty
// text.
template <class E>
QString ToName(const std::vector<std::pair<E, QString>>& names, E value)
{
    for (const auto& [e, n] : names)
        if (e == value)
            return n;
    return {};
}

} // namespace

std::vector<PropertyValue> PageProperties(const ReportPage& page) { return List(PageDefs(), page); }
// The filters look at the band as it is now, so after its type changes the list has to be fetched
// anew.
std::vector<PropertyValue> BandProperties(const ReportBand& band) { return List(BandDefs(), band); }
std::vector<PropertyValue> ObjectProperties(const ReportObject& object) { return List(ObjectDefs(), object); }

bool SetPageProperty(ReportPage& page, const QString& name, const QString& value)
{
    return Set(PageDefs(), page, name, value);
}
bool SetBandProperty(ReportBand& band, const QString& name, const QString& value)
{
    return Set(BandDefs(), band, name, value);
}
bool SetObjectProperty(ReportObject& object, const QString& name, const QString& value)
{
    return Set(ObjectDefs(), object, name, value);
}

QString BandTypeName(BandType type) { return ToName(BandTypeNames(), type); }
std::optional<BandType> BandTypeFromName(const QString& name) { return FromName(BandTypeNames(), name); }
QString ObjectTypeName(ObjectType type) { return ToName(ObjectTypeNames(), type); }
// ReadBand relies on nullopt to refuse an element that is not an object type.
std::optional<ObjectType> ObjectTypeFromName(const QString& name) { return FromName(ObjectTypeNames(), name); }

} // namespace tarvik::report
