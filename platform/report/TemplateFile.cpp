/*
 * Loads a report template from XML into pages, bands and objects and writes it back. LoadTemplate
 * parses into a local template and hands it over once the report has been read without error, so a
 * refused file leaves the caller with an empty one. SaveTemplate first runs the same loader on the
 * target path and stops if the file there is refused. Attributes go through the property functions
 * by name, and the version written is the lowest that covers what the template contains.
 */
#include "platform/report/TemplateFile.h"

#include "platform/report/ReportTexts.h"
#include "platform/report/TemplateProperties.h"

#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace tarvik::report {

namespace {

const QString kRoot = QStringLiteral("TarvikReport");
// Version 2 added group, detail and child bands and growing and shrinking; a template that
// uses none of them is still written as version 1, which older installations read. Version 3
// added rich texts, check boxes, gradients, OLE objects, cross tabs and charts.
constexpr int kFirstVersion = 1;
constexpr int kBandsVersion = 2;
constexpr int kVersion = 3;

bool IsExtraObject(ObjectType type)
{
    return type != ObjectType::Text && type != ObjectType::Picture && type != ObjectType::Barcode
           && type != ObjectType::Line && type != ObjectType::Frame;
}

// The first pass looks through all bands for the highest version before the second may settle for
// less: with a GroupHeader band followed by a band holding a Chart, a single pass would stop at 2
// where 3 is needed.
int VersionNeeded(const ReportTemplate& tpl)
{
    for (const ReportBand& band : tpl.bands)
        for (const ReportObject& object : band.objects)
            if (IsExtraObject(object.type))
                return kVersion;
    for (const ReportBand& band : tpl.bands) {
        if (band.type == BandType::GroupHeader || band.type == BandType::GroupFooter
            || band.type == BandType::DetailData || band.type == BandType::Child || band.canGrow || band.canShrink)
            return kBandsVersion;
        for (const ReportObject& object : band.objects)
            if (object.canGrow || object.canShrink)
                return kBandsVersion;
    }
    return kFirstVersion;
}

QString ForeignMessage(const QString& path)
{
    return Text(QStringLiteral("ReportForeignTemplate"),
                QStringLiteral("The file \"%1\" is not a report template of this program (it may come from another "
                               "program or an older installation). It cannot be used and is left unchanged."))
        .arg(path);
}

// The setter reports whether it took the pair. The first refusal puts the reader into its error
// state and ends the load, so an unknown attribute refuses the file instead of being dropped at
// the next save.
template <class T, class Setter>
bool ReadAttributes(QXmlStreamReader& xml, T& item, Setter set)
{
    for (const QXmlStreamAttribute& a : xml.attributes())
        if (!set(item, a.name().toString(), a.value().toString())) {
            xml.raiseError(QStringLiteral("bad attribute %1=\"%2\"").arg(a.name(), a.value()));
            return false;
        }
    return true;
}

bool ReadObject(QXmlStreamReader& xml, ObjectType type, ReportBand& band)
{
    ReportObject object;
    // Must come before the attributes, because SetObjectProperty accepts a property by the
    // object's type.
    object.type = type;
    if (!ReadAttributes(xml, object, [](ReportObject& o, const QString& n, const QString& v) {
            return n == QLatin1String("text") ? false : SetObjectProperty(o, n, v);
        }))
        return false;
    // Also moves the reader to the object's end tag; a child element here raises a reader error,
    // which ReadReport finds at its end.
    object.text = xml.readElementText();
    band.objects.push_back(std::move(object));
    return true;
}

bool ReadBand(QXmlStreamReader& xml, ReportTemplate& tpl)
{
    ReportBand band;
    // Attributes are applied in file order, so type has to stand before those that depend on it,
    // such as condition.
    if (!ReadAttributes(xml, band, SetBandProperty))
        return false;
    while (xml.readNextStartElement()) {
        const auto type = ObjectTypeFromName(xml.name().toString());
        if (!type) {
            xml.raiseError(QStringLiteral("unknown object %1").arg(xml.name()));
            return false;
        }
        if (!ReadObject(xml, *type, band))
            return false;
    }
    tpl.bands.push_back(std::move(band));
    return true;
}

bool ReadReport(QXmlStreamReader& xml, ReportTemplate& tpl)
{
    if (!xml.readNextStartElement() || xml.name() != kRoot)
        return false;
    // A missing or non-numeric version becomes 0 and is refused like one above kVersion.
    const int version = xml.attributes().value(QStringLiteral("version")).toInt();
    if (version < kFirstVersion || version > kVersion)
        return false;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("Page")) {
            if (!ReadAttributes(xml, tpl.page, SetPageProperty))
                return false;
            // Without this the next readNextStartElement would meet the end of Page, return false
            // and end the loop before the bands.
            xml.skipCurrentElement();
        } else if (xml.name() == QLatin1String("Band")) {
            if (!ReadBand(xml, tpl))
                return false;
        } else {
            return false;
        }
    }
    // The loop ends on broken XML as well as at the closing tag, so a truncated file is told apart
    // here.
    return !xml.hasError();
}

void WriteAttributes(QXmlStreamWriter& xml, const std::vector<PropertyValue>& values)
{
    // The text goes out as element content; ReadObject refuses it as an attribute.
    for (const PropertyValue& p : values)
        if (p.name != QLatin1String("text"))
            xml.writeAttribute(p.name, p.value);
}

} // namespace

LoadResult LoadTemplate(const QString& path, ReportTemplate& result, QString& errorMessage)
{
    result = ReportTemplate();
    errorMessage.clear();
    QFile file(path);
    if (!file.exists())
        return LoadResult::Missing;
    // A file that exists but cannot be opened counts as refused, so SaveTemplate leaves it alone
    // too.
    if (!file.open(QIODevice::ReadOnly)) {
        errorMessage = ForeignMessage(path);
        return LoadResult::Refused;
    }
    QXmlStreamReader xml(&file);
    ReportTemplate tpl;
    if (!ReadReport(xml, tpl)) {
        errorMessage = ForeignMessage(path);
        return LoadResult::Refused;
    }
    result = std::move(tpl);
    return LoadResult::Loaded;
}

bool IsForeignTemplate(const QString& path)
{
    ReportTemplate ignored;
    QString message;
    return LoadTemplate(path, ignored, message) == LoadResult::Refused;
}

bool SaveTemplate(const QString& path, const ReportTemplate& tpl, QString& errorMessage)
{
    if (IsForeignTemplate(path)) {
        errorMessage = ForeignMessage(path);
        return false;
    }
    // Writes to a temporary file that replaces the target at commit, so a failed save keeps the
    // existing template.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        errorMessage = Text(QStringLiteral("ReportCannotSave"), QStringLiteral("The template \"%1\" cannot be saved: %2"))
                           .arg(path, file.errorString());
        return false;
    }
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(kRoot);
    xml.writeAttribute(QStringLiteral("version"), QString::number(VersionNeeded(tpl)));
    xml.writeStartElement(QStringLiteral("Page"));
    WriteAttributes(xml, PageProperties(tpl.page));
    xml.writeEndElement();
    for (const ReportBand& band : tpl.bands) {
        xml.writeStartElement(QStringLiteral("Band"));
        WriteAttributes(xml, BandProperties(band));
        for (const ReportObject& object : band.objects) {
            xml.writeStartElement(ObjectTypeName(object.type));
            WriteAttributes(xml, ObjectProperties(object));
            if (!object.text.isEmpty())
                xml.writeCharacters(object.text);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    // Earlier write errors surface here as well.
    if (!file.commit()) {
        errorMessage = Text(QStringLiteral("ReportCannotSave"), QStringLiteral("The template \"%1\" cannot be saved: %2"))
                           .arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace tarvik::report
