#pragma once
// Text for the XML inside the spreadsheet files: escaped, and without the control characters
// that XML 1.0 cannot hold (tab, line feed and carriage return stay).

#include <QByteArray>
#include <QStringView>

namespace tarvik::exporting {

void AppendXmlText(QByteArray& out, QStringView text);

} // namespace tarvik::exporting
