/*
 * Scans the template once from left to right and hands out the arguments in order, whichever of
 * the two marks asks for them.
 */
#include "shell/FormatText.h"

QString FormatText(const QString& AFormat, const QStringList& AArgs) {
    QString out;
    int next = 0;
    for (int i = 0; i < AFormat.size(); ++i) {
        const QChar c = AFormat.at(i);
        if (c == QLatin1Char('%') && i + 1 < AFormat.size()) {
            const QChar k = AFormat.at(i + 1);
            if (k == QLatin1Char('%')) {
                out += k;
                ++i;
                continue;
            }
            if (k == QLatin1Char('s') || k == QLatin1Char('d')) {
                // A mark beyond the last argument becomes empty text: "%d of %s" with only "3"
                // gives "3 of ".
                out += next < AArgs.size() ? AArgs.at(next) : QString();
                ++next;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}
