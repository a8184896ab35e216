/*
 * Copies text to the output as UTF-8 in runs, converting a run only when a character to escape or
 * drop, or the end of the text, is reached.
 */
#include "platform/export/XmlText.h"

#include <QString>

namespace tarvik::exporting {

void AppendXmlText(QByteArray& out, QStringView text)
{
    qsizetype plain = 0;  // start of the run of characters that need nothing
    const auto flush = [&](qsizetype end) {
        if (end > plain)
            out.append(text.mid(plain, end - plain).toUtf8());
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const char* replacement = nullptr;
        switch (c) {
        case u'&': replacement = "&amp;"; break;
        case u'<': replacement = "&lt;"; break;
        case u'>': replacement = "&gt;"; break;
        case u'"': replacement = "&quot;"; break;
        // This continues the loop, not the switch, so the character stays in the current run.
        case u'\t': case u'\n': case u'\r': continue;
        default:
            if (c >= 0x20 && c != 0xfffe && c != 0xffff)
                continue;
            // An empty replacement drops the character, as the run before it is still written and
            // the next starts after it.
            replacement = "";
        }
        flush(i);
        out.append(replacement);
        plain = i + 1;
    }
    flush(text.size());
}

} // namespace tarvik::exporting
