#include "settings/save_kml_values.h"

#include "nav/text_format.h"
#include "settings/settings.h"

void storeSnapshotPlacemark(std::string_view name, std::string_view description) {
    assignCut(settings.KMLName, name, kPathCapacity);
    assignCut(settings.KMLDescription, description, kPathCapacity);
}
