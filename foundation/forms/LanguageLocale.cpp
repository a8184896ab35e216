#include "foundation/forms/LanguageLocale.h"

#include "foundation/language/Language.h"

#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace {

// The locale whose language the system's language table names so (the first in the toolkit's
// order; ENGLISH for a name no locale gives).
QLocale LanguageLocale(const QString& AName) {
    const QString name = AName.toUpper();
    // The table gives ENGLISH for every language it lacks.
    if (name == QLatin1String("ENGLISH")) return QLocale(QLocale::English, QLocale::UnitedStates);
    if (name == QLatin1String("CHINESE_TRADITIONAL")) return QLocale(QLocale::Chinese, QLocale::Taiwan);
    for (int l = QLocale::C + 1; l <= QLocale::LastLanguage; ++l) {
        const QLocale locale(static_cast<QLocale::Language>(l));
        if (locale.language() != QLocale::C && SystemLanguageName(locale) == name) return locale;
    }
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

} // namespace

QString DateDisplayFormat() {
    const QString format = GetLangString(QStringLiteral("DateFormat")).trimmed();
    if (!format.isEmpty()) return format;
    return LanguageLocale(GetLanguageName()).dateFormat(QLocale::ShortFormat);
}

void UseDateDisplayFormat(QDateTimeEdit* AEdit) { AEdit->setDisplayFormat(DateDisplayFormat()); }

void InstallToolkitTranslations() {
    // One translator for the program's run, refilled for each language.
    static std::unique_ptr<QTranslator> translator;
    if (translator) QCoreApplication::removeTranslator(translator.get());
    translator = std::make_unique<QTranslator>();
    const QLocale locale = LanguageLocale(GetLanguageName());
    if (locale.language() == QLocale::English) return;
    if (translator->load(locale, QStringLiteral("qt"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator.get());
}
