#pragma once
// What an OpenStreetMap `maxspeed` value says about a camera's speed limit.
#include <string_view>

enum class MaxspeedKind {
    Missing,     // no maxspeed tag
    Limit,       // one number, in km/h or mph
    Several,     // "50;70": the lowest is taken, since a warning too early is harmless
    None,        // "none": no limit (German motorways)
    Signals,     // "signals": set by variable signs
    Variable,    // "variable": the same, written differently
    Unreadable,  // "fast", "walk", "RU:urban", "0", "50 mpg"...
};

struct Maxspeed {
    MaxspeedKind kind = MaxspeedKind::Missing;
    double value = 0.0;  // for Limit and Several, in `inMph ? mph : km/h`
    bool inMph = false;
};

Maxspeed parseMaxspeed(std::string_view text);

// The limit in the camera file's unit, rounded to a whole number; 0 when there is none.
int limitInUnits(const Maxspeed& maxspeed, bool outputInMph);

// A few words for the report: "a limit", "several values", "none", ...
const char* maxspeedKindName(MaxspeedKind kind);
