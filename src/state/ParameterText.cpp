/*
 * Converts between text and parameter values in the parameters' own units. readValueText trims the
 * text and picks a grammar by the parameter's kind, and parseValue adds the range check and an
 * error message on top of it. formatValue goes the other way, and normalise is a separate step for
 * callers that need 0 to 1.
 */
#include "state/ParameterText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace brimlow
{

namespace
{
std::string lowerCase (std::string s)
{
    // The unsigned char parameter matters: std::tolower is undefined for the negative values a
    // plain char can hold.
    std::transform (s.begin(), s.end(), s.begin(), [] (unsigned char c) { return (char) std::tolower (c); });
    return s;
}

std::string trim (const std::string& s)
{
    const auto first = s.find_first_not_of (" \t");
    if (first == std::string::npos)
        return {};
    // A non-blank character exists by now, so this search succeeds. For "  -6 dB " first is 2 and
    // last is 6, which gives the five characters "-6 dB".
    const auto last = s.find_last_not_of (" \t");
    return s.substr (first, last - first + 1);
}

// A plain decimal number (optional sign, digits, point, exponent) and nothing else.
bool parseNumber (const std::string& text, double& value)
{
    // std::from_chars takes a leading minus but no plus, so a plus is skipped for good and a minus
    // only until the next character has been checked.
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+')
        ++begin;
    else if (begin != end && *begin == '-' && begin + 1 != end)
        ++begin; // checked below, parsed with the sign
    // Keeps out "inf" and "nan", which std::from_chars would accept, and doubled signs such as
    // "+-5".
    if (begin == end || ! (std::isdigit ((unsigned char) *begin) || *begin == '.'))
        return false;
    if (begin != text.data() && *text.data() == '-')
        --begin;

    const auto result = std::from_chars (begin, end, value, std::chars_format::general);
    // The whole text must be used up, so "5x" fails, and a number too large for a double fails
    // through the error code.
    return result.ec == std::errc() && result.ptr == end && std::isfinite (value);
}

std::string rangeText (const ParameterInfo& p)
{
    char buffer[64];
    std::snprintf (buffer, sizeof (buffer), "%g..%g%s%s", (double) p.start, (double) p.end,
                   *p.unit != 0 ? " " : "", p.unit);
    return buffer;
}

bool parseOnOff (const std::string& text, float& value)
{
    const auto t = lowerCase (text);
    // The comma expression sets value and returns true. Text that matches neither list leaves
    // value as it was.
    if (t == "on" || t == "1" || t == "true" || t == "yes")
        return (value = 1.0f), true;
    if (t == "off" || t == "0" || t == "false" || t == "no")
        return (value = 0.0f), true;
    return false;
}
} // namespace

const ParameterInfo* findParameter (const std::string& id)
{
    // The result points into the static table, so it stays valid and must not be deleted.
    const auto wanted = lowerCase (trim (id));
    for (const auto& p : parameterTable())
        if (lowerCase (p.id) == wanted)
            return &p;
    return nullptr;
}

std::optional<float> readValueText (const ParameterInfo& p, const std::string& rawText)
{
    const auto text = trim (rawText);

    if (p.kind == ValueKind::onOff)
    {
        float value = 0.0f;
        return parseOnOff (text, value) ? std::optional<float> (value) : std::nullopt;
    }

    if (p.kind == ValueKind::circuitType)
    {
        for (int t = 0; t < numCircuitTypes(); ++t)
            if (lowerCase (text) == lowerCase (circuitTypeName (t)))
                return (float) t;

        double number = 0.0;
        // "2" and "2.0" both give type 2, while "1.5" fails the floor test and "-1" the lower
        // bound.
        if (parseNumber (text, number) && number == std::floor (number) && number >= 0.0 && number < numCircuitTypes())
            return (float) number;
        return std::nullopt;
    }

    // A number, optionally followed by the parameter's unit ("-6 dB", "70%").
    auto numberText = text;
    const std::string unit = p.unit;
    // The size test comes first so that the subtraction cannot wrap. "-6 dB" loses its last two
    // characters and then the blank, leaving "-6"; "dB" alone leaves nothing and is refused as a
    // number.
    if (! unit.empty() && numberText.size() >= unit.size()
        && lowerCase (numberText.substr (numberText.size() - unit.size())) == lowerCase (unit))
        numberText = trim (numberText.substr (0, numberText.size() - unit.size()));

    double number = 0.0;
    if (! parseNumber (numberText, number))
        return std::nullopt;
    return (float) number;
}

bool parseValue (const ParameterInfo& p, const std::string& text, float& value, std::string& error)
{
    // value is written only on success and error only on failure.
    const auto read = readValueText (p, text);
    if (! read)
    {
        if (p.kind == ValueKind::onOff)
            error = "expected on or off";
        else if (p.kind == ValueKind::circuitType)
        {
            error = "expected ";
            for (int t = 0; t < numCircuitTypes(); ++t)
                error += circuitTypeName (t) + ", ";
            // Overwrites the trailing comma and blank: with three types, "Default, Hot, Fat, "
            // ends up as "Default, Hot, Fat or 0..2".
            error.replace (error.size() - 2, 2, " or 0.." + std::to_string (numCircuitTypes() - 1));
        }
        else
            error = "not a number (" + rangeText (p) + ")";
        return false;
    }
    // Both ends of the range are allowed.
    if (*read < p.start || *read > p.end)
    {
        error = "out of range " + rangeText (p);
        return false;
    }
    value = *read;
    return true;
}

float normalise (const ParameterInfo& p, float value)
{
    // An input gain of 6 dB gives (6 + 24) / 48 = 0.625. The clamp keeps values beyond the range
    // at 0 or 1.
    const float proportion = (value - p.start) / (p.end - p.start);
    return std::clamp (proportion, 0.0f, 1.0f);
}

std::string formatValue (const ParameterInfo& p, float value)
{
    if (p.kind == ValueKind::onOff)
        return value != 0.0f ? "on" : "off";
    // Expects the type's number, not a normalised value; 1.0 gives "Hot", and a number without a
    // type gives empty text.
    if (p.kind == ValueKind::circuitType)
        return circuitTypeName ((int) std::lround (value));

    char buffer[64];
    std::snprintf (buffer, sizeof (buffer), "%g%s%s", (double) value, *p.unit != 0 ? " " : "", p.unit);
    return buffer;
}
} // namespace brimlow
