// Every picture of the frame and the screens is there, loads, and has its stated size.
#include <gtest/gtest.h>

#include <QImage>
#include <fstream>
#include <sstream>
#include <string>

#include "app/qt_surface.h"
#include "display/pictures.h"
#include "support/qt_application.h"
#include "support/run_program.h"

namespace {

// Takes the index in the source tree as the reference: each entry's number is looked up through
// pictureById, and the picture's width and height, joined as in "240x26", must equal the size
// written there. The data folder variable points the lookup at the same tree.
TEST(Pictures, EveryListedPictureLoadsAtItsSize) {
    qtApplication();
    setenv("ONDIVAR_DATA_DIR", sourcePath("data").c_str(), 1);
    std::ifstream index(sourcePath("data/pictures/index.txt"));
    ASSERT_TRUE(index) << "data/pictures/index.txt";
    int pictures = 0;
    for (std::string line; std::getline(index, line);) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        int number = 0;
        std::string file;
        std::string size;
        fields >> number >> file >> size;
        SCOPED_TRACE(line);
        const QImage& picture = pictureById(number);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(std::to_string(picture.width()) + "x" + std::to_string(picture.height()), size);
        ++pictures;
    }
    // The loop would also pass on an index that had lost entries, so the total is checked too;
    // blank and # lines do not count.
    EXPECT_EQ(pictures, 60) << "the frame's and the camera screens' pictures";
    for (const int used : {kPictureBackgroundDay, kPictureBackgroundNight}) {
        EXPECT_FALSE(pictureById(used).isNull()) << used;
    }
    unsetenv("ONDIVAR_DATA_DIR");
}

}  // namespace
