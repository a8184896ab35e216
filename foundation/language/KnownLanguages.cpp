// The language table: which names the language menu offers and which name a locale gives.

#include "foundation/language/Language.h"
#include "foundation/language/LanguageNames.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace {

// The languages whose files the language menu lists (and the empty name).
const QSet<QString>& KnownLanguages() {
    static const QSet<QString> names{
        QString(), "AFRIKAANS", "ALBANIAN", "ARABIC", "BASQUE", "BELARUSIAN", "BULGARIAN",
        "CATALAN", "CHINESE_TRADITIONAL", "CHINESE_SIMPLIFIED", "CROATIAN", "CZECH", "DANISH",
        "DUTCH", "ENGLISH", "ESTONIAN", "FAEROESE", "FARSI", "FINNISH", "FRENCH", "GERMAN",
        "GREEK", "HEBREW", "HUNGARIAN", "ICELANDIC", "INDONESIAN", "ITALIAN", "JAPANESE",
        "KOREAN", "LATVIAN", "NORWEGIAN", "POLISH", "PORTUGUESE", "ROMANIAN", "RUSSIAN",
        "SLOVAK", "SLOVENIAN", "SPANISH", "SWEDISH", "THAI", "TURKISH", "VIETNAMESE"};
    return names;
}

// The system's table from primary language to name; LITHUANIAN has a name but no menu entry.
// Serbian and Bosnian share Croatian's primary language id, as do both Norwegian forms.
const QHash<QLocale::Language, QString>& PrimaryLanguageNames() {
    static const QHash<QLocale::Language, QString> names{
        {QLocale::Arabic, "ARABIC"}, {QLocale::Bulgarian, "BULGARIAN"}, {QLocale::Catalan, "CATALAN"},
        {QLocale::Czech, "CZECH"}, {QLocale::Danish, "DANISH"}, {QLocale::German, "GERMAN"},
        {QLocale::Greek, "GREEK"}, {QLocale::English, "ENGLISH"}, {QLocale::Spanish, "SPANISH"},
        {QLocale::Finnish, "FINNISH"}, {QLocale::French, "FRENCH"}, {QLocale::Hebrew, "HEBREW"},
        {QLocale::Hungarian, "HUNGARIAN"}, {QLocale::Icelandic, "ICELANDIC"},
        {QLocale::Italian, "ITALIAN"}, {QLocale::Japanese, "JAPANESE"}, {QLocale::Korean, "KOREAN"},
        {QLocale::Dutch, "DUTCH"}, {QLocale::NorwegianBokmal, "NORWEGIAN"},
        {QLocale::NorwegianNynorsk, "NORWEGIAN"}, {QLocale::Polish, "POLISH"},
        {QLocale::Portuguese, "PORTUGUESE"}, {QLocale::Romanian, "ROMANIAN"},
        {QLocale::Russian, "RUSSIAN"}, {QLocale::Croatian, "CROATIAN"}, {QLocale::Serbian, "CROATIAN"},
        {QLocale::Bosnian, "CROATIAN"}, {QLocale::Slovak, "SLOVAK"}, {QLocale::Albanian, "ALBANIAN"},
        {QLocale::Swedish, "SWEDISH"}, {QLocale::Thai, "THAI"}, {QLocale::Turkish, "TURKISH"},
        {QLocale::Indonesian, "INDONESIAN"}, {QLocale::Belarusian, "BELARUSIAN"},
        {QLocale::Slovenian, "SLOVENIAN"}, {QLocale::Estonian, "ESTONIAN"},
        {QLocale::Latvian, "LATVIAN"}, {QLocale::Lithuanian, "LITHUANIAN"},
        {QLocale::Persian, "FARSI"}, {QLocale::Vietnamese, "VIETNAMESE"}, {QLocale::Basque, "BASQUE"},
        {QLocale::Afrikaans, "AFRIKAANS"}, {QLocale::Faroese, "FAEROESE"}};
    return names;
}

// Chinese by the system's sub-languages: Taiwan 1, mainland 2, Hong Kong 3, Singapore 4
// (traditional except the mainland); Macau (5) and the rest give no name.
QString ChineseName(const QLocale& locale) {
    switch (locale.territory()) {
    case QLocale::China: return QStringLiteral("CHINESE_SIMPLIFIED");
    case QLocale::Taiwan:
    case QLocale::HongKong:
    case QLocale::Singapore: return QStringLiteral("CHINESE_TRADITIONAL");
    default: return QString();
    }
}

} // namespace

bool IsKnownLanguage(const QString& name) { return KnownLanguages().contains(name.toUpper()); }

QString LanguageMenuCaption(const QString& name) {
    const QString upper = name.toUpper();
    if (upper == QLatin1String("CHINESE_SIMPLIFIED")) return QStringLiteral("简体中文");
    if (upper == QLatin1String("CHINESE_TRADITIONAL")) return QStringLiteral("繁體中文");
    if (upper == QLatin1String("ENGLISH")) return QStringLiteral("English");
    const auto& names = PrimaryLanguageNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        if (it.value() != upper) continue;
        QString native = QLocale(it.key()).nativeLanguageName();
        if (native.isEmpty()) break;
        native[0] = native[0].toUpper();
        return native;
    }
    return name;
}

QString SystemLanguageName(const QLocale& locale) {
    if (locale.language() == QLocale::Chinese) return ChineseName(locale);
    return PrimaryLanguageNames().value(locale.language(), QStringLiteral("ENGLISH"));
}

QString DefaultLanguageName(const QLocale& locale, const QString& langFolder) {
    const QString name = SystemLanguageName(locale);
    // A name without a file would leave every text empty: take a language that ships.
    if (!name.isEmpty() && QFileInfo::exists(langFolder + QLatin1Char('/') + name + QStringLiteral(".ini")))
        return name;
    return locale.language() == QLocale::Chinese ? QStringLiteral("CHINESE_SIMPLIFIED")
                                                  : QStringLiteral("ENGLISH");
}
