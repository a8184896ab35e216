#include "foundation/common/Rounding.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

QString FormatFloatFixed(double value, int decimals) {
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    const std::size_t places = decimals > 0 ? static_cast<std::size_t>(decimals) : 0;

    // The shortest decimal text that reads back as the same double: the value the operator sees.
    std::array<char, 400> text;
    const char* const begin = text.data();
    const char* const end = std::to_chars(text.data(), text.data() + text.size(), std::fabs(value), std::chars_format::fixed).ptr;
    const char* const dot = std::find(begin, end, '.');
    const char* const fraction = dot == end ? end : dot + 1;
    const auto fractionSize = static_cast<std::size_t>(end - fraction);

    // A carry place, the whole digits and `places` decimals; rounding adds one unit in the last
    // place when the first decimal dropped is 5 or more, carrying through the whole digits.
    // Formatting runs for every number of every statement a posting builds: the usual number
    // fits the string's own buffer.
    std::string digits(1, '0');
    digits.append(begin, dot);
    const std::size_t point = digits.size();
    for (std::size_t i = 0; i < places; ++i) digits += i < fractionSize ? fraction[i] : '0';
    if (fractionSize > places && fraction[places] >= '5')
        for (std::size_t i = digits.size(); i-- > 0;) {
            if (digits[i] != '9') {
                ++digits[i];
                break;
            }
            digits[i] = '0';
        }

    const std::size_t first = digits[0] == '0' ? 1 : 0;
    const bool zero = digits.find_first_not_of('0', first) == std::string::npos;
    std::string result;
    result.reserve(digits.size() + 2);
    if (value < 0 && !zero) result += '-';
    result.append(digits, first, point - first);
    if (places > 0) {
        result += '.';
        result.append(digits, point, std::string::npos);
    }
    return QString::fromLatin1(result.data(), static_cast<qsizetype>(result.size()));
}

double RoundHalfAway(double value, int decimals) {
    if (!std::isfinite(value)) return value;
    return FormatFloatFixed(value, decimals).toDouble();
}
