// Logging: one box for each column of the CSV track log.
#include <QCheckBox>
#include <array>

#include "app/setup_dialog.h"
#include "app/setup_dialogs.h"
#include "settings/logging_dialog_values.h"

namespace {

// The boxes top to bottom, in the order of the columns' settings.
struct ColumnBox {
    int id;
    const char* text;
    int y;  // dialog units
};
constexpr std::array<ColumnBox, kLogColumnCount> kColumnBoxes = {{
    {1026, "Position (DDD.DDDDD)", 5},
    {1027, "Position (DDDMM.MMM)", 15},
    {1038, "Position (OSGB - UK Only)", 25},
    {1028, "Elevation", 35},
    {1029, "Speed (Current)", 45},
    {1030, "Speed (Average)", 55},
    {1032, "Distance (Trip)", 65},
    {1033, "Distance (Total)", 75},
    {1034, "Satellites", 85},
    {1035, "HDOP", 95},
    {1037, "Local Date/Time", 105},
    {1039, "Grid Locator", 115},
}};

}  // namespace

void runLoggingDialog(MainWindow* window) {
    SetupDialog dialog({"Logging", 142, 151}, window);
    const LogColumnBoxes opened = logColumnBoxes();
    std::array<QCheckBox*, kLogColumnCount> boxes{};
    for (int i = 0; i < kLogColumnCount; ++i) {
        const ColumnBox& box = kColumnBoxes[i];
        boxes[i] = dialog.addCheckBox(box.id, QString::fromUtf8(box.text), {5, box.y, 120, 10});
        boxes[i]->setChecked(opened[i]);
    }
    dialog.setConfirm([&] {
        LogColumnBoxes ticked{};
        for (int i = 0; i < kLogColumnCount; ++i) {
            ticked[i] = boxes[i]->isChecked();
        }
        storeLogColumnBoxes(ticked);
        return true;
    });
    dialog.run();
}
