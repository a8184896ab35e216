#include "foundation/common/Rounding.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace {

// The shortest decimal text that reads back as the same double: the value the operator sees.
std::string ShortestFixed(double magnitude) {
    std::array<char, 400> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                   std::chars_format::fixed).ptr;
    return std::string(buffer.data(), end);
}

// Adds one unit in the last place of a run of decimal digits; true when it carries out.
bool Increment(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    return true;
}

} // namespace

QString FormatFloatFixed(double value, int decimals) {
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    const std::size_t places = decimals > 0 ? static_cast<std::size_t>(decimals) : 0;

    const std::string text = ShortestFixed(std::fabs(value));
    const std::size_t dot = text.find('.');
    std::string whole = text.substr(0, dot);
    std::string fraction = dot == std::string::npos ? std::string() : text.substr(dot + 1);

    const bool roundUp = fraction.size() > places && fraction[places] >= '5';
    fraction.resize(places, '0');
    if (roundUp && Increment(fraction) && Increment(whole)) whole.insert(whole.begin(), '1');

    std::string result = whole;
    if (places > 0) result += '.' + fraction;
    const bool zero = result.find_first_not_of("0.") == std::string::npos;
    if (value < 0 && !zero) result.insert(result.begin(), '-');
    return QString::fromStdString(result);
}

double RoundHalfAway(double value, int decimals) {
    if (!std::isfinite(value)) return value;
    return FormatFloatFixed(value, decimals).toDouble();
}
