#include "foundation/common/LangFormat.h"

#include "foundation/common/Rounding.h"

#include <QRegularExpression>

QString FormatLangText(const QString& AFormat, const QVariantList& AArgs) {
    static const QRegularExpression holder(QStringLiteral("%(%|s|d|f|\\.(\\d+)f)"));
    QString out;
    qsizetype from = 0;
    int next = 0;
    for (auto it = holder.globalMatch(AFormat); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += AFormat.mid(from, m.capturedStart() - from);
        from = m.capturedEnd();
        const QString kind = m.captured(1);
        if (kind == QLatin1String("%")) {
            out += QLatin1Char('%');
            continue;
        }
        const QVariant value = next < AArgs.size() ? AArgs.at(next) : QVariant();
        ++next;
        if (!value.isValid()) continue;
        if (kind.endsWith(QLatin1Char('f')))
            out += FormatFloatFixed(value.toDouble(), kind == QLatin1String("f") ? 2 : m.captured(2).toInt());
        else
            out += value.toString();
    }
    return out + AFormat.mid(from);
}
