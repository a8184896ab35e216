#pragma once
// The properties of pages, bands and objects by name, as texts: the one description that
// the template file (attributes) and the designer (property table) both use.

#include "platform/report/ReportTemplate.h"

#include <QString>
#include <optional>
#include <vector>

namespace tarvik::report {

struct PropertyValue {
    QString name;
    QString value;
};

// Properties that apply to the item, in the order the designer lists them.
std::vector<PropertyValue> PageProperties(const ReportPage& page);
std::vector<PropertyValue> BandProperties(const ReportBand& band);
std::vector<PropertyValue> ObjectProperties(const ReportObject& object);

// False for an unknown name or a value of the wrong kind; the item is then unchanged.
bool SetPageProperty(ReportPage& page, const QString& name, const QString& value);
bool SetBandProperty(ReportBand& band, const QString& name, const QString& value);
bool SetObjectProperty(ReportObject& object, const QString& name, const QString& value);

QString BandTypeName(BandType type);
std::optional<BandType> BandTypeFromName(const QString& name);
QString ObjectTypeName(ObjectType type);
std::optional<ObjectType> ObjectTypeFromName(const QString& name);

} // namespace tarvik::report
