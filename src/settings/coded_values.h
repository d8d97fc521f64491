#pragma once
// The settings that store a code chosen from a short list, as enums. The registry keeps
// the number, and the file may hold anything, so each accessor gives no value for a
// number outside its list; every caller says what such a number does at its place.
#include <cstdint>
#include <optional>

// "Units": the speed and distance units together.
enum class UnitSystem : int32_t {
    Nautical = 0,  // knots and nautical miles
    Metric = 1,    // km/h and kilometres
    Imperial = 2,  // mph and statute miles
};

// "ElevUnits"
enum class ElevationUnit : int32_t { Metres = 0, Feet = 1 };

// "LocDisplay": how the position strip and the coordinates show the position.
enum class PositionFormat : int32_t {
    Dms = 0,          // "D M S"
    Decimal = 1,      // "DD.D"
    Dmm = 2,          // "DM.M"
    GridLocator = 3,  // "Grid Locator"
    Osgb = 4,         // "OSGB (UK Only)"
};

// "DateFormat"
enum class DateOrder : int32_t {
    DayMonthYear = 0,  // "dd/mm/yyyy"
    MonthDayYear = 1,  // "mm/dd/yyyy"
    YearMonthDay = 2,  // "yyyymmdd"
};

// "Button": what the left soft key does.
enum class SoftKeyAction : int32_t {
    Gps = 0,  // connect or disconnect
    ResetTrip = 1,
    LogCsv = 2,  // "Log (CSV)": one record now
    LogKml = 3,  // "Log (KML)": a position snapshot now
    Mute = 4,
    Exit = 5,
    LogCamera = 6,
};

// "SelectedDisplay": the screens, by id. What each shows, its name and its button are
// its row of the screen table (display/screens.h).
enum class ScreenId : int32_t {
    Coordinates = 0,
    SpeedGraph,
    ElevationGraph,
    Compass,
    Speed,
    Status,
    Count  // not a screen: how many there are, so a new screen goes before it
};
constexpr int kScreenCount = static_cast<int>(ScreenId::Count);

std::optional<UnitSystem> unitSystem();
std::optional<ElevationUnit> elevationUnit();
std::optional<PositionFormat> positionFormat();
std::optional<DateOrder> dateOrder();
std::optional<SoftKeyAction> softKeyAction();
