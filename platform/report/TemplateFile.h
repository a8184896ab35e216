#pragma once
// Reading and writing templates in this program's own XML format (stored in .fr3 files).

#include "platform/report/ReportTemplate.h"

#include <QString>

namespace tarvik::report {

enum class LoadResult {
    Loaded,
    Missing,  // no file: an empty report
    Refused,  // a file that is not in this format (another program's, an older one's)
};

LoadResult LoadTemplate(const QString& path, ReportTemplate& result, QString& errorMessage);
bool SaveTemplate(const QString& path, const ReportTemplate& tpl, QString& errorMessage);

// True when the file exists and is not a template of this format: such a file is never
// overwritten.
bool IsForeignTemplate(const QString& path);

} // namespace tarvik::report
