#pragma once
// What a printed PDF holds: its text (laid out as on the page) and its pictures.

#include <QProcess>
#include <QString>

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
