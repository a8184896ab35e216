// A Chinese text the code puts on a control is only its built-in text: the operator of another
// language sees the language file's text for that control instead. A control whose built-in text
// is Chinese and for which the English file has no text shows Chinese in the English interface.
// The scan finds the statements that give a control a caption, hint or tab text with a Chinese
// literal, works out the control's name the way the language component does (the name given by
// setObjectName; the window's own title is the section's "Caption") and looks the key up in the
// sections of the window classes the file defines, or in any section for shared code.
// A statement that reads the language strings itself (the literal being only the fallback) is
// not a finding.

#include "platform/ini/TMemIniFile.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace built_in_texts_test {

namespace {

QString SourceDir() { return qEnvironmentVariable("TARVIK_SOURCE_DIR"); }

bool HasChinese(const QString& s) {
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if ((u >= 0x3400 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF)) return true;
    }
    return false;
}

struct TStatement {
    int Line;
    QString Text;
};

// Statements of a source file (split at ; { }), comments dropped, string and character literals
// kept whole.
QList<TStatement> Statements(const QString& t) {
    QList<TStatement> out;
    QString cur;
    int line = 1, start = 1;
    const qsizetype n = t.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = t[i];
        if (c == u'/' && i + 1 < n && t[i + 1] == u'/') {
            const qsizetype j = t.indexOf(u'\n', i);
            i = j < 0 ? n : j;
            continue;
        }
        if (c == u'/' && i + 1 < n && t[i + 1] == u'*') {
            const qsizetype j = t.indexOf(QLatin1String("*/"), i);
            line += int(t.mid(i, (j < 0 ? n : j) - i).count(u'\n'));
            i = j < 0 ? n : j + 2;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            qsizetype j = i + 1;
            while (j < n && t[j] != c) j += t[j] == u'\\' ? 2 : 1;
            cur += t.mid(i, j + 1 - i);
            i = j + 1;
            continue;
        }
        if (c == u'\n') ++line;
        if (c == u';' || c == u'{' || c == u'}') {
            out.append({start, cur});
            cur.clear();
            start = line;
            ++i;
            continue;
        }
        cur += c;
        ++i;
    }
    return out;
}

QStringList SourceFiles() {
    QStringList files;
    const QString root = SourceDir();
    QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString relative = file.mid(root.size() + 1);
        static const QStringList skipped = {"build", "tests/", "var/", "bench/", ".git"};
        if (std::any_of(skipped.begin(), skipped.end(), [&](const QString& s) { return relative.startsWith(s); }))
            continue;
        files << file;
    }
    return files;
}

QString Read(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

const QRegularExpression& ObjectNameRx() {
    static const QRegularExpression rx(QStringLiteral(
        R"re((\w+)(?:\[[^\]]*\])?\s*->\s*setObjectName\s*\(\s*(?:QStringLiteral|QLatin1String)?\s*\(?\s*"([A-Za-z_][\w%]*)"\s*\)?\s*(\+)?)re"));
    return rx;
}

// Control variable -> object name ("btn*" for a name completed at run time).
void CollectNames(const QString& text, QHash<QString, QString>& names) {
    for (auto m = ObjectNameRx().globalMatch(text); m.hasNext();) {
        const auto x = m.next();
        if (!names.contains(x.captured(1)))
            names.insert(x.captured(1), x.captured(2) + (x.captured(3).isEmpty() ? QString() : QStringLiteral("*")));
    }
}

class TLanguageKeys {
public:
    explicit TLanguageKeys(const QString& file) {
        const TMemIniFile ini(file);
        for (const QString& section : ini.ReadSections()) {
            QStringList& keys = FSections[section.toLower()];
            for (const QString& key : ini.ReadSection(section)) keys << key.toLower();
        }
    }
    bool HasSection(const QString& s) const { return FSections.contains(s.toLower()); }
    // `name` may hold "%1" (a number) or end in "*" (anything); a frame's control is also found
    // under "<frame>.<name>".
    bool Has(const QStringList& sections, const QString& key) const {
        QString pattern = QRegularExpression::escape(key.toLower());
        pattern.replace(QRegularExpression(QStringLiteral(R"(\\%\d)")), QStringLiteral(R"(\d+)"));
        pattern.replace(QLatin1String(R"(\*)"), QLatin1String(R"(\w*)"));
        const QRegularExpression rx(QStringLiteral(R"(^(?:[\w\[\]]+\.)*)") + pattern + QLatin1Char('$'));
        const auto look = [&](const QStringList& keys) {
            return std::any_of(keys.begin(), keys.end(), [&](const QString& k) { return rx.match(k).hasMatch(); });
        };
        if (sections.isEmpty()) {
            for (auto it = FSections.cbegin(); it != FSections.cend(); ++it)
                if (look(it.value())) return true;
            return false;
        }
        return std::any_of(sections.begin(), sections.end(), [&](const QString& s) { return look(FSections.value(s)); });
    }

private:
    QHash<QString, QStringList> FSections;
};

QStringList ChineseCaptionsWithoutLanguageText() {
    const TLanguageKeys english(SourceDir() + "/resources/Lang/ENGLISH.ini");
    static const QRegularExpression setter(QStringLiteral(
        R"(\b(setText|setWindowTitle|setTitle|setToolTip|setStatusTip|setPlaceholderText|setTabText|addTab|insertTab|setItemText)\s*\()"));
    static const QRegularExpression control(QStringLiteral(
        R"(\bnew\s+(QLabel|QCheckBox|QRadioButton|QPushButton|QToolButton|QGroupBox|QAction|QCommandLinkButton)\s*\()"));
    static const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\]|\\.)*)")re"));
    static const QRegularExpression identifier(QStringLiteral(R"(^[A-Za-z_][A-Za-z0-9_%]*$)"));
    static const QRegularExpression target(
        QStringLiteral(R"(^\s*(?:auto\s*\*\s*|const\s+)?(?:\w+(?:\.|->))*(\w+)(?:\[[^\]]*\])?\s*(?:=[^=]|->))"));
    static const QRegularExpression page(QStringLiteral(R"(^\s*(?:[\w\s+\-]+,\s*)?(\w+)\s*,)"));
    static const QRegularExpression classOf(QStringLiteral(R"(\b(T\w+)::~?\w+\s*\()"));
    static const QRegularExpression readsLanguage(QStringLiteral(R"(\b(?:ReadLangString|GetLangString|GetLangFileString)\s*\()"));

    const QStringList files = SourceFiles();
    QHash<QString, QString> globalNames;
    QHash<QString, QString> texts;
    for (const QString& f : files) {
        texts.insert(f, Read(f));
        CollectNames(texts[f], globalNames);
    }
    QStringList findings;
    for (const QString& file : files) {
        const QString& text = texts[file];
        QHash<QString, QString> names;
        CollectNames(text, names);
        QSet<QString> sectionSet;
        for (auto m = classOf.globalMatch(text); m.hasNext();) {
            const QString section = m.next().captured(1).mid(1);
            if (english.HasSection(section)) sectionSet.insert(section.toLower());
        }
        const QStringList sections = sectionSet.values();
        for (const TStatement& st : Statements(text)) {
            QStringList literals;
            for (auto m = literal.globalMatch(st.Text); m.hasNext();) literals << m.next().captured(1);
            if (std::none_of(literals.begin(), literals.end(), HasChinese)) continue;
            const auto s = setter.match(st.Text);
            const auto c = control.match(st.Text);
            if (!s.hasMatch() && !c.hasMatch()) continue;
            if (readsLanguage.match(st.Text).hasMatch()) continue;
            const QString what = s.hasMatch() ? s.captured(1) : c.captured(1);
            const auto t = target.match(st.Text);
            const QString var = t.hasMatch() ? t.captured(1) : QString();
            QString name;
            if (s.hasMatch() && what == QLatin1String("setWindowTitle") && (var.isEmpty() || var == QLatin1String("this"))) {
                name = QString();  // the window's own caption
            } else if (s.hasMatch() && (what == QLatin1String("addTab") || what == QLatin1String("insertTab"))) {
                const auto p = page.match(st.Text.mid(s.capturedEnd()));
                const QString v = p.hasMatch() ? p.captured(1) : QString();
                name = names.value(v, globalNames.value(v, v));
            } else {
                const auto id = std::find_if(literals.begin(), literals.end(),
                                             [](const QString& l) { return identifier.match(l).hasMatch(); });
                name = id != literals.end() ? *id : names.value(var, globalNames.value(var, var));
                if (name.isEmpty()) name = QStringLiteral("(unnamed)");
            }
            const bool hint = what == QLatin1String("setToolTip") || what == QLatin1String("setStatusTip");
            const QString key = (name.isEmpty() ? QString() : name + QLatin1Char('.')) +
                                (hint ? QStringLiteral("Hint") : QStringLiteral("Caption"));
            if (english.Has(sections, key)) continue;
            const QString chinese = *std::find_if(literals.begin(), literals.end(), HasChinese);
            findings << QStringLiteral("%1:%2 %3 \"%4\" (ENGLISH.ini has no %5 in %6)")
                            .arg(file.mid(SourceDir().size() + 1), QString::number(st.Line), what, chinese, key,
                                 sections.isEmpty() ? QStringLiteral("any section") : sections.join(u'/'));
        }
    }
    return findings;
}

TEST(BuiltInChineseTexts, EachHasItsEnglishTextInTheLanguageFile) {
    ASSERT_FALSE(SourceDir().isEmpty());
    const QStringList findings = ChineseCaptionsWithoutLanguageText();
    EXPECT_TRUE(findings.isEmpty()) << findings.size() << " controls would show Chinese under ENGLISH:\n"
                                    << findings.join(u'\n').toStdString();
}

// The scan itself: it must see the shapes the code uses, or it would pass on anything.
TEST(BuiltInChineseTexts, TheScanSeesTheShapesTheCodeUses) {
    const QList<TStatement> st = Statements(QStringLiteral(
        "a = 1; // b; \"c\"\n s = QStringLiteral(\"x;y\"); /* z; */ f('{');"));
    ASSERT_EQ(st.size(), 3);
    EXPECT_EQ(st[1].Text.trimmed(), QStringLiteral("s = QStringLiteral(\"x;y\")"));
    EXPECT_EQ(st[1].Line, 1);
    EXPECT_TRUE(HasChinese(QStringLiteral("区分大小写")));
    EXPECT_FALSE(HasChinese(QStringLiteral("Match case")));
    QHash<QString, QString> names;
    CollectNames(QStringLiteral("rbAnd->setObjectName(QStringLiteral(\"rbAnd\"));"
                                "button->setObjectName(QStringLiteral(\"btn\") + kind);"),
                 names);
    EXPECT_EQ(names.value("rbAnd"), "rbAnd");
    EXPECT_EQ(names.value("button"), "btn*");
}

} // namespace

} // namespace built_in_texts_test
