#include "cameras_osm/maxspeed.h"

#include <charconv>
#include <cmath>

namespace {

constexpr double kKilometresPerMile = 1.609344;
constexpr double kKilometresPerNauticalMile = 1.852;
// No road sign shows less or more; a number outside is a typing error, not a limit.
constexpr double kLowestKmh = 5.0;
constexpr double kHighestKmh = 300.0;

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

// One number with its unit: "50", "30 mph", "50 km/h", "50kmh", "10 knots".
Maxspeed parseOneLimit(std::string_view text) {
    text = trimmed(text);
    double number = 0.0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, number, std::chars_format::fixed);
    if (result.ec != std::errc{} || text.empty() || text.front() < '0' || text.front() > '9') {
        return {MaxspeedKind::Unreadable};
    }
    const std::string_view unit = trimmed(std::string_view(result.ptr, end - result.ptr));
    Maxspeed limit{MaxspeedKind::Limit, number, false};
    double kmh = number;
    if (unit == "mph") {
        limit.inMph = true;
        kmh = number * kKilometresPerMile;
    } else if (unit == "knots") {
        limit.value = number * kKilometresPerNauticalMile;
        kmh = limit.value;
    } else if (!unit.empty() && unit != "km/h" && unit != "kmh" && unit != "kph") {
        return {MaxspeedKind::Unreadable};
    }
    if (!(kmh >= kLowestKmh) || kmh > kHighestKmh) {
        return {MaxspeedKind::Unreadable};
    }
    return limit;
}

double inKmh(const Maxspeed& limit) {
    return limit.inMph ? limit.value * kKilometresPerMile : limit.value;
}

}  // namespace

Maxspeed parseMaxspeed(std::string_view text) {
    text = trimmed(text);
    if (text.empty()) {
        return {MaxspeedKind::Missing};
    }
    if (text == "none") {
        return {MaxspeedKind::None};
    }
    if (text == "signals") {
        return {MaxspeedKind::Signals};
    }
    if (text == "variable") {
        return {MaxspeedKind::Variable};
    }
    if (text.find(';') == std::string_view::npos) {
        return parseOneLimit(text);
    }
    Maxspeed lowest{MaxspeedKind::Unreadable};
    while (true) {
        const std::size_t semicolon = text.find(';');
        const Maxspeed part = parseOneLimit(text.substr(0, semicolon));
        if (part.kind != MaxspeedKind::Limit) {
            return {MaxspeedKind::Unreadable};
        }
        if (lowest.kind == MaxspeedKind::Unreadable || inKmh(part) < inKmh(lowest)) {
            lowest = part;
        }
        if (semicolon == std::string_view::npos) {
            break;
        }
        text.remove_prefix(semicolon + 1);
    }
    lowest.kind = MaxspeedKind::Several;
    return lowest;
}

int limitInUnits(const Maxspeed& maxspeed, bool outputInMph) {
    if (maxspeed.kind != MaxspeedKind::Limit && maxspeed.kind != MaxspeedKind::Several) {
        return 0;
    }
    if (maxspeed.inMph == outputInMph) {
        return static_cast<int>(std::lround(maxspeed.value));
    }
    const double converted =
        outputInMph ? maxspeed.value / kKilometresPerMile : maxspeed.value * kKilometresPerMile;
    return static_cast<int>(std::lround(converted));
}

const char* maxspeedKindName(MaxspeedKind kind) {
    switch (kind) {
        case MaxspeedKind::Missing:
            return "no maxspeed";
        case MaxspeedKind::Limit:
            return "a limit";
        case MaxspeedKind::Several:
            return "several values, the lowest taken";
        case MaxspeedKind::None:
            return "\"none\", kept as 0";
        case MaxspeedKind::Signals:
            return "\"signals\", kept as 0";
        case MaxspeedKind::Variable:
            return "\"variable\", kept as 0";
        case MaxspeedKind::Unreadable:
            return "unreadable, kept as 0";
    }
    return "";
}
