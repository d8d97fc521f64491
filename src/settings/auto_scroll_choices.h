#pragma once
// What the Auto Scroll dialog shows and stores, apart from its widgets: the interval as
// an index of its list "0", "5", ... "30" (seconds), and the screens that take part as one
// tick per screen id.
#include <array>
#include <cstdint>
#include <string>

#include "settings/settings.h"

constexpr int kAutoScrollIntervalStep = 5;  // seconds between two entries of the list

// The entries of the list: every step from 0 to the top of the range of
// "AutoScrollInterval" (settings_table.h).
int autoScrollIntervalCount();

using AutoScrollTicks = std::array<bool, kScreenCount>;

// The list entry of a stored interval (seconds): whole-number division by 5, so 7 shows
// "5"; -1 (nothing selected) when that falls outside the list.
int autoScrollIntervalIndex(int32_t interval);
// The interval a list index stores: index x 5 seconds, -5 with nothing selected.
int32_t autoScrollIntervalOf(int index);

// Screen id i is ticked when character i of "AutoScrollArray" is "1"; screens past the
// end of the text are clear.
AutoScrollTicks autoScrollTicks(const std::string& array);
// "AutoScrollArray" from the ticks: "1" or "0" per screen id, from the first.
std::string autoScrollArrayOf(const AutoScrollTicks& ticks);

// Confirm: both settings, then the screens that scroll, then the group's save.
void confirmAutoScroll(int intervalIndex, const AutoScrollTicks& ticks);
