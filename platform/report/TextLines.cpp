/*
 * Splits a text into lines that fit a width in millimetres. The constructor measures the object's
 * font at a high resolution; Advance turns a character into millimetres and remembers the result.
 * Lines walks the text once, using ClassOf and BreakBetween to find where a line may end, and
 * falls back to the last such place when the next character no longer fits. Width sums the same
 * advances, so both agree on how wide a text is.
 */
#include "platform/report/TextLines.h"

#include <QFont>
#include <array>
#include <string_view>

namespace tarvik::report {

namespace {

// Fine enough that the lines hold at any output's resolution.
constexpr double kMeasureDpi = 720.0;
constexpr double kPxPerMm = kMeasureDpi / 25.4;

QFont MeasuringFont(const ReportObject& o)
{
    QFont font(o.fontName);
    // Points to pixels with rounding: 10 pt gives 10 * 720 / 72 = 100 px. The lower limit of 1 is
    // there because setPixelSize needs a size above 0.
    font.setPixelSize(std::max(1, static_cast<int>(o.fontSize * kMeasureDpi / 72.0 + 0.5)));
    font.setBold(o.bold);
    font.setItalic(o.italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// What a character means to line breaking.
enum CharClass : unsigned char {
    // The values are bits because a character can have several: U+3002 is both kWide and kCloses,
    // U+3000 both kWide and kBlank.
    kBlank = 1,
    kCloses = 2,   // punctuation that never begins a line
    kOpens = 4,    // punctuation that never ends one
    kWide = 8,     // scripts written without spaces between words, fullwidth forms
    kHyphen = 16,
    kDigit = 32,
    kLineBreak = 64,
};

bool OneOf(char32_t c, std::u32string_view set) { return set.find(c) != std::u32string_view::npos; }

unsigned char ClassOf(char32_t c)
{
    static const std::array<unsigned char, 128> ascii = [] {
        std::array<unsigned char, 128> table{};
        for (char32_t c : std::u32string_view(U" \t\r"))
            table[c] = kBlank;
        for (char32_t c : std::u32string_view(U",.;:!?)]}%"))
            table[c] = kCloses;
        for (char32_t c : std::u32string_view(U"([{"))
            table[c] = kOpens;
        for (char32_t c = U'0'; c <= U'9'; ++c)
            table[c] = kDigit;
        table[U'-'] = kHyphen;
        table[U'\n'] = kLineBreak;
        return table;
    }();
    if (c < 128)
        return ascii[c];
    if (c == 0x2028 || c == 0x2029)
        return kLineBreak;
    unsigned char k = 0;
    if ((c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3)
        || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60)
        || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD))
        k |= kWide;
    if (c == 0x3000)
        k |= kBlank;
    if (OneOf(c, U"\u3001\u3002\uFF0C\uFF0E\uFF1A\uFF1B\uFF01\uFF1F\uFF09\uFF3D\uFF5D\u300D\u300F\u3011\u3009\u300B"
                 U"\u3015\u3017\u3019\u301B\u30FB\u30FC\u2026\u201D\u2019"))
        k |= kCloses;
    else if (OneOf(c, U"\uFF08\uFF3B\uFF5B\u300C\u300E\u3010\u3008\u300A\u3014\u3016\u3018\u301A\u201C\u2018"))
        k |= kOpens;
    return k;
}

// A line may end between a character of class `before` and one of class `after`.
bool BreakBetween(unsigned char before, unsigned char after)
{
    // Checked first so that these bans win over the breaks allowed below; a blank thus stays on
    // the line it follows.
    if ((after & (kBlank | kCloses)) || (before & kOpens))
        return false;
    if (before & kBlank)
        return true;
    // "well-known" may break after the hyphen, "10-20" may not.
    if (before & kHyphen)
        return !(after & kDigit);
    return (before | after) & kWide;
}

} // namespace

TextLines::TextLines(const ReportObject& object) : m_metrics(MeasuringFont(object))
{
    m_lineHeight = m_metrics.lineSpacing() / kPxPerMm;
    for (char16_t c = 0x20; c < 0x7F; ++c)
        m_ascii[c] = m_metrics.horizontalAdvance(QChar(c)) / kPxPerMm;
    m_ascii[U'\t'] = m_ascii[U' '];
}

double TextLines::Advance(char32_t c) const
{
    if (c < m_ascii.size())
        return m_ascii[c];
    const auto found = m_advances.find(c);
    if (found != m_advances.end())
        return found->second;
    const QChar::Category category = QChar::category(c);
    // Combining marks sit on the character before them and format characters are invisible, so
    // they take no width.
    const double advance = category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing
                                   || category == QChar::Other_Format
                               ? 0
                               : m_metrics.horizontalAdvance(QString::fromUcs4(&c, 1)) / kPxPerMm;
    m_advances.emplace(c, advance);
    return advance;
}

double TextLines::Width(const QString& text) const
{
    double width = 0;
    for (const char32_t c : text.toUcs4())
        width += Advance(c);
    return width;
}

std::vector<PreparedLine> TextLines::Lines(const QString& text, double widthMm, bool wrap) const
{
    std::vector<PreparedLine> lines;
    if (text.isEmpty())
        return lines;
    const qsizetype n = text.size();
    qsizetype start = 0;     // the current line's first character
    qsizetype breakAt = -1;  // the last place in it where it may end
    double used = 0;         // the width from its start to the current character
    double usedAtBreak = 0;  // the width from its start to breakAt
    unsigned char before = 0;  // the class of the character before
    const auto endLine = [&](qsizetype end, qsizetype next) {
        // Blanks at the end are cut from the line's text; the caller adjusts used, which this
        // leaves alone.
        while (end > start && (ClassOf(text[end - 1].unicode()) & kBlank))
            --end;
        lines.push_back({text.mid(start, end - start), static_cast<double>(lines.size()) * m_lineHeight, m_lineHeight});
        start = next;
        breakAt = -1;
    };
    for (qsizetype i = 0; i < n;) {
        char32_t c = text[i].unicode();
        qsizetype units = 1;
        if (text[i].isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            units = 2;
        }
        const unsigned char kind = ClassOf(c);
        if (kind & kLineBreak) {
            endLine(i, i + 1);
            used = 0;
            before = 0;
            ++i;
            continue;
        }
        const double advance = Advance(c);
        // A line's first character is placed even if it is too wide, so the loop moves on when no
        // character fits.
        if (wrap && i > start) {
            if (BreakBetween(before, kind)) {
                breakAt = i;
                usedAtBreak = used;
            }
            // Blanks may run past the edge, since they are cut at the line's end; 1e-9 absorbs
            // rounding from the summed advances.
            if (used + advance > widthMm + 1e-9 && !(kind & kBlank)) {
                if (breakAt > start) {
                    // The part after the break moves to the new line. With 2 mm characters and a
                    // width of 10 mm, "ab cdef" overflows at e: used is 10 and usedAtBreak 6, so
                    // "cd" starts the next line with 4.
                    used -= usedAtBreak;
                    endLine(breakAt, breakAt);
                } else {  // a word longer than the line
                    used = 0;
                    endLine(i, i);
                }
            }
        }
        used += advance;
        before = kind;
        i += units;
    }
    // Closes the last line, also after a final line break: "a" followed by a line break gives "a"
    // and an empty line.
    endLine(n, n);
    return lines;
}

} // namespace tarvik::report
