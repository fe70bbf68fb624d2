/*
 * Implements the number rules of the stored files. LeadingNumber scans the text by hand into a
 * plain ASCII number and converts it with std::from_chars, so the process locale plays no part.
 * RoundHalfEven feeds the clamping integer conversions. FormatNumber writes zero-padded whole
 * numbers.
 */
#include "core/numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace kalmora::platform
{

namespace
{

bool IsBlank(QChar c)
{
    // Only space and tab are skipped, so "\n12" reads as 0.
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}
bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

template <typename Int> Int ToInt(double value)
{
    // Rounds before clamping, so ToInt16(32767.4) stays 32767; 1e10 and infinity saturate at the
    // maximum, and -infinity at the minimum.
    if (std::isnan(value))
        return 0;
    const double rounded = RoundHalfEven(value);
    if (rounded <= double(std::numeric_limits<Int>::min()))
        return std::numeric_limits<Int>::min();
    if (rounded >= double(std::numeric_limits<Int>::max()))
        return std::numeric_limits<Int>::max();
    return Int(rounded);
}

} // namespace

double LeadingNumber(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && IsBlank(text[i]))
        ++i;
    // Collects only the sign, the digits and one point, all ASCII, so the converter sees nothing
    // else.
    std::string number;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        number += char(text[i].unicode());
        ++i;
    }
    bool anyDigit = false;
    while (i < n && IsDigit(text[i])) {
        number += char(text[i].unicode());
        anyDigit = true;
        ++i;
    }
    if (i < n && text[i] == QLatin1Char('.')) {
        number += '.';
        ++i;
        while (i < n && IsDigit(text[i])) {
            number += char(text[i].unicode());
            anyDigit = true;
            ++i;
        }
    }
    // A bare "-", "+" or "." has no digit and reads as 0.
    if (!anyDigit)
        return 0.0;
    // from_chars always reads "." as the decimal point. strtod would follow LC_NUMERIC, which the
    // toolkit sets from the user's locale at start-up ("," under de_DE: "1201.5" would read 1201).
    if (number.front() == '+')
        number.erase(0, 1);
    // The "+" was dropped above because from_chars refuses a leading plus; a "-" is accepted.
    double value = 0.0;
    const std::from_chars_result result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large (a non-zero digit before the point) or too small to hold, as strtod gives them.
        const std::string whole = number.substr(0, number.find('.'));
        // A run of 400 digits gives infinity; "0." followed by 400 zeros and a 1 gives 0.
        const bool large = whole.find_first_of("123456789") != std::string::npos;
        const double magnitude = large ? std::numeric_limits<double>::infinity() : 0.0;
        return number.front() == '-' ? -magnitude : magnitude;
    }
    return value;
}

double RoundHalfEven(double value)
{
    // Infinities and NaN come back unchanged; ToInt maps NaN to 0.
    if (!std::isfinite(value))
        return value;
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction < 0.5)
        return below;
    if (fraction > 0.5)
        return below + 1.0;
    // The floor keeps the tie rule right for negatives: -2.5 has below -3 and fraction 0.5, and
    // fmod(-3, 2) is -1, so the result is -2.
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

std::int32_t ToInt32(double value)
{
    return ToInt<std::int32_t>(value);
}
std::int16_t ToInt16(double value)
{
    return ToInt<std::int16_t>(value);
}

QString FormatNumber(std::int64_t value, const QString &pattern)
{
    // Only the zeros count; any other character in the pattern is ignored.
    const int width = int(pattern.count(QLatin1Char('0')));
    const bool negative = value < 0;
    // The magnitude in unsigned arithmetic, so that the most negative number has one too.
    const std::uint64_t magnitude = negative ? std::uint64_t(0) - std::uint64_t(value) : std::uint64_t(value);
    QString digits = QString::number(magnitude);
    if (digits.size() < width)
        digits.prepend(QString(width - digits.size(), QLatin1Char('0')));
    return negative ? QLatin1Char('-') + digits : digits;
}

} // namespace kalmora::platform
