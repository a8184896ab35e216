#pragma once
// What a printed PDF holds: its text (laid out as on the page), its words with their boxes and
// its pictures.

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <vector>

inline QString PdfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The number of pictures in the PDF (soft masks are not counted).
inline int PdfImageCount(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
    p.waitForFinished(30000);
    int count = 0;
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QStringList cols = line.simplified().split(QLatin1Char(' '));
        if (cols.size() > 2 && cols.at(0).toInt() > 0 && cols.at(2) == QLatin1String("image")) ++count;
    }
    return count;
}

// A word of a printed page and the box it takes (points, from the page's top left).
struct TPdfWord {
    int Page = 0;
    QString Text;
    double XMin = 0, YMin = 0, XMax = 0, YMax = 0;
};

// Every word of the PDF with its box, as pdftotext places them.
inline std::vector<TPdfWord> PdfWords(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression word(
        QStringLiteral(R"re(<page\b|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<TPdfWord> words;
    int page = 0;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        QString text = m.captured(5);
        text.replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\"")).replace(QLatin1String("&amp;"), QLatin1String("&"));
        words.push_back({page, text, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                         m.captured(4).toDouble()});
    }
    return words;
}

// The pairs of words printed over each other ("a" / "b"): a text that runs into the next one.
inline QStringList OverlappingWords(const std::vector<TPdfWord>& words) {
    QStringList pairs;
    constexpr double slack = 0.5;
    for (std::size_t i = 0; i < words.size(); ++i)
        for (std::size_t j = i + 1; j < words.size(); ++j) {
            const TPdfWord& a = words[i];
            const TPdfWord& b = words[j];
            if (a.Page != b.Page) continue;
            if (a.XMin + slack < b.XMax && b.XMin + slack < a.XMax && a.YMin + slack < b.YMax && b.YMin + slack < a.YMax)
                pairs << a.Text + QStringLiteral(" / ") + b.Text;
        }
    return pairs;
}
