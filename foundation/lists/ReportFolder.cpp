/*
 * Builds the paths of report templates from the program folder, the current language name and a
 * form's section, and keeps each form's default template in report.ini. The path helpers only
 * compose text; EnsureReportLanguageDir creates what is missing on disk. Since the language is
 * read at each call, paths follow a change of language.
 */
#include "foundation/lists/ReportFolder.h"

#include "foundation/common/IniRoutines.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"

#include <QDir>
#include <QFile>

namespace {
const QString kDefaultSection = QStringLiteral("default");
}

QString ReportLanguageDir() { return GetExePath() + QStringLiteral("report/") + GetLanguageName() + QLatin1Char('/'); }

QString StdReportFileName(const QString& Section) { return ReportLanguageDir() + Section + QStringLiteral(".fr3"); }

QString ReportFilesDir(const QString& Section) { return ReportLanguageDir() + Section + QLatin1Char('/'); }

QString ReportIniFileName() { return ReportLanguageDir() + QStringLiteral("report.ini"); }

void EnsureReportLanguageDir() {
    const QString dir = ReportLanguageDir();
    if (!QDir(dir).exists()) QDir().mkdir(dir);
    QFile ini(ReportIniFileName());
    // An existing report.ini is left alone, so the recorded choices survive.
    if (!ini.exists() && ini.open(QIODevice::WriteOnly)) ini.write("[default]\r\n");
}

QStringList CustomReportNames(const QString& Section) {
    QStringList names;
    const QDir dir(ReportFilesDir(Section));
    for (const QString& file : dir.entryList({QStringLiteral("*.fr3")}, QDir::Files, QDir::NoSort))
        names << file.left(file.size() - 4);
    return names;
}

QString DefaultReportName(const QString& AKey) {
    return IniReadString(ReportIniFileName(), kDefaultSection, AKey, QString());
}

void SetDefaultReportName(const QString& AKey, const QString& AName) {
    IniWriteString(ReportIniFileName(), kDefaultSection, AKey, AName);
}

bool IsSafeTemplateName(const QString& AName) {
    // Trimming serves only the test for emptiness; surrounding blanks in an otherwise accepted
    // name are not removed.
    return !AName.trimmed().isEmpty() && !AName.contains(QLatin1Char('/')) && !AName.contains(QLatin1Char('\\')) &&
           !AName.contains(QLatin1String("..")) && !AName.contains(QChar(0));
}
