// Every text key the code looks up must exist in both shipped language files, or the operator
// sees an empty message. The scan collects the keys written as a literal in a lookup call:
//   GetLangString("key")                  GetLangString(QStringLiteral("key"))
//   GetLangFileString("key")              GetLangFileString(QStringLiteral("key"))
//   GetLangString(QLatin1String("key"))   GetLangString(u"key"_s)
// Keys put together at run time (a prefix plus a name) are not collected.

#include "platform/ini/TMemIniFile.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace lang_keys_test {

namespace {

QString SourceDir() { return qEnvironmentVariable("TARVIK_SOURCE_DIR"); }

QSet<QString> KeysUsedByTheCode() {
    static const QRegularExpression lookup(QStringLiteral(
        R"re(\bGetLang(?:File)?String\s*\(\s*(?:(?:QStringLiteral|QLatin1String|QString)\s*\(\s*)?u?"([^"\\]+)"(?:_s)?\s*\)?\s*\))re"));
    QSet<QString> keys;
    const QString root = SourceDir();
    QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString relative = file.mid(root.size() + 1);
        if (relative.startsWith(QLatin1String("build")) || relative.startsWith(QLatin1String("tests/")) ||
            relative.startsWith(QLatin1String("var/")))
            continue;
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = lookup.globalMatch(text); m.hasNext();) keys.insert(m.next().captured(1));
    }
    return keys;
}

TEST(ShippedLanguageFiles, HoldEveryKeyTheCodeLooksUp) {
    ASSERT_FALSE(SourceDir().isEmpty());
    const QSet<QString> keys = KeysUsedByTheCode();
    ASSERT_FALSE(keys.isEmpty());
    for (const char* language : {"CHINESE_SIMPLIFIED", "ENGLISH"}) {
        const TMemIniFile file(SourceDir() + "/resources/Lang/" + language + ".ini");
        QStringList missing;
        for (const QString& key : keys)
            if (file.ReadString("strings", key, {}).isEmpty()) missing << key;
        missing.sort();
        EXPECT_TRUE(missing.isEmpty()) << language << " lacks: " << missing.join(", ").toStdString();
    }
}

// A text only one language has leaves the other language's window with a built-in text.
TEST(ShippedLanguageFiles, NameTheSameSectionsAndKeys) {
    ASSERT_FALSE(SourceDir().isEmpty());
    const TMemIniFile chinese(SourceDir() + "/resources/Lang/CHINESE_SIMPLIFIED.ini");
    const TMemIniFile english(SourceDir() + "/resources/Lang/ENGLISH.ini");
    const auto keysOf = [](const TMemIniFile& file) {
        QSet<QString> keys;
        for (const QString& section : file.ReadSections())
            for (const QString& key : file.ReadSection(section)) keys.insert(section.toLower() + "/" + key.toLower());
        return keys;
    };
    const QSet<QString> zh = keysOf(chinese), en = keysOf(english);
    QStringList onlyChinese = (zh - en).values(), onlyEnglish = (en - zh).values();
    onlyChinese.sort();
    onlyEnglish.sort();
    EXPECT_TRUE(onlyChinese.isEmpty()) << "only in Chinese: " << onlyChinese.join(", ").toStdString();
    EXPECT_TRUE(onlyEnglish.isEmpty()) << "only in English: " << onlyEnglish.join(", ").toStdString();
}

TEST(ShippedLanguageFiles, NameNoLanguageSoTheFirstStartDecides) {
    const TMemIniFile pointer(SourceDir() + "/resources/Lang/Lang.ini");
    EXPECT_TRUE(pointer.ValueExists("Default", "Language"));
    EXPECT_EQ(pointer.ReadString("Default", "Language", "x"), "");
}

} // namespace

} // namespace lang_keys_test
