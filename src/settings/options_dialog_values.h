#pragma once
// What the Options dialog shows and stores: the date format, the graph speed, the logging
// interval and five switches of the display and the trip.
#include <cstdint>
#include <string>

struct OptionsDialogValues {
    int32_t dateIndex = -1;    // "dd/mm/yyyy", "mm/dd/yyyy", "yyyymmdd"; -1 for none
    int32_t graphIndex = -1;   // "Low", "Normal", "High"; -1 for none
    std::string intervalText;  // seconds
    bool showSpeedDecimal = false;
    bool cycleView = false;
    bool alwaysMoveGraph = false;
    bool invertScreen = false;
    bool saveTopSpeed = false;
};

// The values the dialog opens with: the graph list shows "GraphUpdateSpeed" 1 as its
// first item.
OptionsDialogValues optionsDialogValues();

// Stores what the confirmed dialog shows and saves the group. "GraphUpdateSpeed" is the
// index plus one, so nothing selected stores 0. "SaveTopSpeed" is not among the values
// the group's save writes: it is set now and reaches the file with the run state at exit.
// `opened` is what the dialog showed on opening, so an interval left as shown keeps its
// setting.
void storeOptionsDialogValues(const OptionsDialogValues& confirmed,
                              const OptionsDialogValues& opened);
