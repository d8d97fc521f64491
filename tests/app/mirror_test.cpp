// "Mirror screen": the window shows the composed picture flipped left to right, texts
// included, and nothing else changes.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "app/main_window.h"
#include "display/colour_scheme.h"
#include "display/layout.h"
#include "settings/settings.h"
#include "support/globals.h"
#include "support/qt_application.h"

namespace {

// Draws the same window with InvertScreen off and on and compares the two grabs pixel by pixel.
// The setting, layout and colours are in place before the repaint, and both grabs are converted to
// one pixel format so that they can be compared directly.
QImage shownPicture(bool mirrored) {
    resetGlobals();
    settings.InvertScreen = mirrored ? 1 : 0;
    MainWindow window(240, 294, 1, "");
    window.renderState().layout = computeLayout(240, 320);
    window.renderState().colours = applyColourScheme(0, Orientation::Portrait);
    window.repaint();
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(Mirror, TheWindowShowsThePictureFlippedLeftToRight) {
    qtApplication();
    const QImage plain = shownPicture(false);
    const QImage mirrored = shownPicture(true);
    ASSERT_EQ(plain.size(), QSize(240, 294));
    EXPECT_NE(plain, mirrored) << "the frame is not symmetric, so a flip shows";
    EXPECT_EQ(mirrored, plain.mirrored(true, false));
    for (int x : {0, 10, 120, 239}) {
        SCOPED_TRACE(x);
        // In a picture 240 wide, a flip moves column 0 to 239 and column 10 to 229; mirroredX has
        // to agree with that.
        EXPECT_EQ(mirrored.pixel(mirroredX(x, 240), 40), plain.pixel(x, 40));
    }
    // The setting is global, so it is put back for later tests.
    settings.InvertScreen = 0;
}

}  // namespace
