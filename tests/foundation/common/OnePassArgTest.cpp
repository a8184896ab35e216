// Every text of the program that is put together from values is put together in one pass:
// a later `.arg` scans the value an earlier one inserted and replaces a "%5" it finds there,
// so an operator's part number or memo could move another value out of its quotes or change
// a search. The sources (outside the tests and benchmarks) hold no chained `.arg(...).arg(`.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringList>

namespace one_pass_arg_test {

namespace {

// The source text with comments and the contents of string and character literals blanked
// (line breaks kept), so that a ".arg(" inside a literal or a comment is not code.
QString CodeOnly(const QString& s) {
    QString out = s;
    const qsizetype n = s.size();
    const auto blank = [&](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to && k < n; ++k)
            if (out[k] != u'\n') out[k] = u' ';
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c == u'/' && i + 1 < n && s[i + 1] == u'/') {
            qsizetype j = s.indexOf(u'\n', i);
            if (j < 0) j = n;
            blank(i, j);
            i = j;
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            qsizetype j = s.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            blank(i, j);
            i = j;
        } else if (c == u'R' && i + 1 < n && s[i + 1] == u'"' && (i == 0 || !(s[i - 1].isLetterOrNumber() || s[i - 1] == u'_') ||
                                                                   s[i - 1] == u'u' || s[i - 1] == u'8' || s[i - 1] == u'L')) {
            const qsizetype open = s.indexOf(u'(', i + 2);
            if (open < 0) break;
            const QString close = u')' + s.mid(i + 2, open - i - 2) + u'"';
            qsizetype j = s.indexOf(close, open + 1);
            j = j < 0 ? n : j + close.size();
            blank(i + 2, j - 1);
            i = j;
        } else if (c == u'"' || (c == u'\'' && !(i > 0 && s[i - 1].isDigit()))) {
            qsizetype j = i + 1;
            while (j < n && s[j] != c && s[j] != u'\n') j += s[j] == u'\\' ? 2 : 1;
            blank(i + 1, j);
            i = j + 1;
        } else {
            ++i;
        }
    }
    return out;
}

// The end of the parenthesised group that opens just before `from`.
qsizetype GroupEnd(const QString& code, qsizetype from) {
    int depth = 1;
    qsizetype j = from;
    while (j < code.size() && depth > 0) {
        if (code[j] == u'(') ++depth;
        else if (code[j] == u')') --depth;
        ++j;
    }
    return j;
}

// "line N" for every `.arg(` group directly followed by another `.arg(` in the text.
QList<int> ChainedArgLines(const QString& source) {
    const QString code = CodeOnly(source);
    const QString arg = QStringLiteral(".arg(");
    QList<int> lines;
    int line = 1;
    qsizetype counted = 0;  // line breaks are counted up to here
    qsizetype i = code.indexOf(arg);
    while (i >= 0) {
        qsizetype j = GroupEnd(code, i + arg.size());
        while (j < code.size() && code[j].isSpace()) ++j;
        if (QStringView(code).mid(j, arg.size()) == arg) {
            for (; counted < i; ++counted)
                if (code[counted] == u'\n') ++line;
            lines << line;
        }
        i = code.indexOf(arg, i + arg.size());
    }
    return lines;
}

TEST(OnePassArg, TheCheckFindsChainsAcrossLinesAndNotInLiteralsOrComments) {
    struct Case {
        const char* Source;
        QList<int> Lines;
    };
    const Case cases[] = {
        {R"x(q = QString("update t set a=%1 where b=%2").arg(x).arg(y);)x", {1}},
        {"q = QString(\"%1 %2 %3\")\n    .arg(a, b)\n    .arg(c)\n    .arg(d);", {2, 3}},
        {R"x(q = QString("%1 %2").arg(a, QString::number(f(1).size())); r = g(".arg(x).arg(y)");)x", {}},
        {"// .arg(x).arg(y) in a comment\n/* .arg(a)\n.arg(b) */ q = QString(\"%1\").arg(R\"(.arg(1).arg(2))\");", {}},
        {R"x(a = QString("%1").arg(x); b = y.arg(z);)x", {}},
        {"c = '\"'; q = QString(\"%1%2\").arg(ch).arg(n);", {1}},
    };
    for (const Case& c : cases) EXPECT_EQ(ChainedArgLines(QString::fromUtf8(c.Source)), c.Lines) << c.Source;
}

TEST(OnePassArg, NoSourceOfTheProgramChainsArg) {
    const QString root = qEnvironmentVariable("TARVIK_SOURCE_DIR");
    ASSERT_FALSE(root.isEmpty()) << "TARVIK_SOURCE_DIR names the source folder";
    const QDir top(root);
    ASSERT_TRUE(top.exists(QStringLiteral("foundation"))) << root.toStdString();
    QStringList found;
    int scanned = 0;
    QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = top.relativeFilePath(path);
        const QString first = relative.section(u'/', 0, 0);
        if (first == QLatin1String("tests") || first == QLatin1String("bench") || first.startsWith(u'.') ||
            first.startsWith(QLatin1String("build")))
            continue;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        ++scanned;
        for (const int line : ChainedArgLines(QString::fromUtf8(file.readAll())))
            found << QStringLiteral("%1:%2").arg(relative, QString::number(line));
    }
    EXPECT_GT(scanned, 100) << "the program's sources were not found under " << root.toStdString();
    EXPECT_TRUE(found.isEmpty()) << "chained .arg( (build the text in one pass: all values in one .arg(a, b, ...)):\n"
                                 << found.join(u'\n').toStdString();
}

} // namespace

} // namespace one_pass_arg_test
