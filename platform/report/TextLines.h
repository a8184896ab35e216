#pragma once
// Breaks the texts of growing and shrinking text objects into lines. The engine draws these
// lines where they were measured, so what is measured is what prints on every output.

#include "platform/report/PreparedReport.h"

#include <QFontMetricsF>
#include <QString>
#include <array>
#include <unordered_map>
#include <vector>

namespace tarvik::report {

// The lines of texts in one font. A line breaks at a line break of the text and, with word
// wrap, where the next character would pass the width: after the last space or hyphen, or
// next to a CJK character (not before closing or after opening punctuation); a word longer
// than the line breaks where the line ends. Widths are the sums of the characters' own
// advances (kerning leaves them a little narrower when drawn).
class TextLines {
public:
    // The font of a text object (family, points, bold, italic).
    explicit TextLines(const ReportObject& object);

    // Tops and heights in millimetres from the first line's top; none for an empty text.
    std::vector<PreparedLine> Lines(const QString& text, double widthMm, bool wrap) const;
    // The width of a text on one line (millimetres).
    double Width(const QString& text) const;

private:
    double Advance(char32_t c) const;  // millimetres

    QFontMetricsF m_metrics;
    double m_lineHeight = 0;
    std::array<double, 128> m_ascii{};
    mutable std::unordered_map<char32_t, double> m_advances;
};

} // namespace tarvik::report
