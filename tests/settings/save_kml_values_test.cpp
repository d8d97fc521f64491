// The Save KML dialog's name and description as they are kept.
#include <gtest/gtest.h>

#include <string>

#include "settings/save_kml_values.h"
#include "settings/settings.h"
#include "support/globals.h"

namespace {

// The same text goes into both fields in the table, so both limits are tried with each row.
TEST(SaveKmlValues, NameAndDescriptionAreEachKeptUpTo255Characters) {
    struct Row {
        const char* legend;
        std::string typed;
        std::string kept;
    };
    const std::string degree = "°";  // one character of two bytes
    std::string degrees255;
    // This gives 255 characters in 510 bytes. Cutting at 255 bytes would keep 127 of them and half
    // of the next.
    for (int i = 0; i < 255; ++i) {
        degrees255 += degree;
    }
    const Row rows[] = {
        {"a short name", "Home", "Home"},
        {"empty", "", ""},
        {"255 characters", std::string(255, 'a'), std::string(255, 'a')},
        {"256 characters are cut", std::string(256, 'a'), std::string(255, 'a')},
        {"characters, not bytes", degrees255 + degree, degrees255},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        resetGlobals();
        storeSnapshotPlacemark(row.typed, row.typed);
        EXPECT_EQ(settings.KMLName, row.kept);
        EXPECT_EQ(settings.KMLDescription, row.kept);
    }
    // Two different lengths show that the long description is cut to 255 while the short name
    // beside it stays whole.
    storeSnapshotPlacemark("Home", std::string(300, 'd'));
    EXPECT_EQ(settings.KMLName, "Home") << "each is cut by itself";
    EXPECT_EQ(settings.KMLDescription, std::string(255, 'd'));
}

}  // namespace
