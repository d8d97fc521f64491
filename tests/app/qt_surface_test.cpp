// The Qt surface keeps the shapes' contract on real pixels: an outlined rectangle,
// rounded rectangle or ellipse covers left..right-1 and top..bottom-1, and nothing beside.
#include "app/qt_surface.h"

#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "display/layout.h"
#include "support/qt_application.h"

namespace {

// Doubles as the mark for "untouched" in paintedBounds, so nothing under test may be painted
// white. qRgb gives alpha 255, as pixel() does for a Format_RGB32 image, which makes plain
// equality enough.
const QRgb kBackground = qRgb(255, 255, 255);
const QRgb kOutline = qRgb(0, 0, 0);
const QRgb kFill = qRgb(255, 0, 0);
// The black here and the red of kRedFill must stay equal to kOutline and kFill, since the pixel
// checks compare against those.
const Pen kThinPen{{0, 0, 0}, 1};
const Brush kRedFill{{255, 0, 0}};

enum class Shape { RoundRect, Ellipse };

QImage blankImage(int width, int height) {
    qtApplication();
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels; without the fill, paintedBounds would pick up stray
    // values.
    image.fill(kBackground);
    return image;
}

// The surface lives only inside this call, so it is gone before the caller reads any pixels. The
// corner serves both directions of a rounded rectangle and is ignored for an ellipse.
void paint(QImage& image, Shape shape, const Rect& rect, int corner) {
    QtSurface surface(image);
    if (shape == Shape::RoundRect) {
        surface.drawRoundRect(rect, corner, corner, kThinPen, kRedFill);
    } else {
        surface.drawEllipse(rect, kThinPen, kRedFill);
    }
}

// The smallest rectangle (left, top, right, bottom, exclusive) holding every pixel that
// is not the background.
Rect paintedBounds(const QImage& image) {
    // Starts inside out, so the first painted pixel sets all four edges. An image with nothing
    // painted returns width,height,0,0, for instance 320,294,0,0, which matches no expected row.
    Rect bounds{image.width(), image.height(), 0, 0};
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != kBackground) {
                bounds.left = std::min(bounds.left, x);
                bounds.top = std::min(bounds.top, y);
                // The added one makes the edge exclusive: columns 35 to 97 painted give a right of
                // 98.
                bounds.right = std::max(bounds.right, x + 1);
                bounds.bottom = std::max(bounds.bottom, y + 1);
            }
        }
    }
    return bounds;
}

// Comparing texts makes a failure print both rectangles as four readable numbers.
std::string describe(const Rect& r) {
    return std::to_string(r.left) + ',' + std::to_string(r.top) + ',' + std::to_string(r.right) +
           ',' + std::to_string(r.bottom);
}

TEST(QtSurfaceTest, OutlinedShapesCoverLeftToRightLessOneAndTopToBottomLessOne) {
    struct Row {
        const char* legend;
        Shape shape;
        Rect rect;
        int corner;  // pixels, rounded rectangles
        // Kept apart from rect because two rows differ: top and bottom both 200 still paint row
        // 200, giving a bottom of 201, and a top of 207 over a bottom of 200 is swapped.
        Rect covered;
    };
    const Row rows[] = {
        {"portrait limit button 0", Shape::RoundRect, {35, 218, 98, 251}, 10, {35, 218, 98, 251}},
        {"landscape limit button 1, 28 tall",
         Shape::RoundRect,
         {243, 60, 315, 88},
         10,
         {243, 60, 315, 88}},
        {"square limit button", Shape::RoundRect, {18, 1, 48, 21}, 10, {18, 1, 48, 21}},
        {"signal bar of eight satellites",
         Shape::RoundRect,
         {38, 165, 65, 200},
         6,
         {38, 165, 65, 200}},
        {"corners as large as the shape", Shape::RoundRect, {10, 10, 20, 20}, 10, {10, 10, 20, 20}},
        {"corners larger than a narrow bar",
         Shape::RoundRect,
         {11, 150, 21, 200},
         54,
         {11, 150, 21, 200}},
        {"a bar one pixel tall", Shape::RoundRect, {11, 199, 38, 200}, 6, {11, 199, 38, 200}},
        {"a flat bar is one row", Shape::RoundRect, {11, 200, 38, 200}, 6, {11, 200, 38, 201}},
        {"a bar below its baseline is turned the right way up",
         Shape::RoundRect,
         {11, 207, 38, 200},
         6,
         {11, 200, 38, 207}},
        {"sky view circle", Shape::Ellipse, {143, 68, 233, 158}, 0, {143, 68, 233, 158}},
        {"a wide flat ellipse", Shape::Ellipse, {30, 108, 210, 185}, 0, {30, 108, 210, 185}},
        {"small circle", Shape::Ellipse, {10, 10, 20, 20}, 0, {10, 10, 20, 20}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        // A fresh image for each row, so the bounds belong to one shape; its size exceeds the
        // largest right (315) and bottom (251) in the table.
        QImage image = blankImage(320, 294);
        paint(image, row.shape, row.rect, row.corner);
        EXPECT_EQ(describe(paintedBounds(image)), describe(row.covered));

        // The outline itself lies on the first and last covered column and row.
        const Rect& c = row.covered;
        // Edges are probed at their middle because rounded corners leave the ends unpainted. For
        // 35..98 by 218..251 the probes use column 66 and row 234.
        const int midX = (c.left + c.right) / 2;
        const int midY = (c.top + c.bottom) / 2;
        EXPECT_EQ(image.pixel(c.left, midY), kOutline) << "left edge";
        EXPECT_EQ(image.pixel(c.right - 1, midY), kOutline) << "right edge";
        EXPECT_EQ(image.pixel(midX, c.top), kOutline) << "top edge";
        EXPECT_EQ(image.pixel(midX, c.bottom - 1), kOutline) << "bottom edge";
        // A shape one or two pixels across has no inside: in the bar from 199 to 200 the centre is
        // the outline itself.
        if (c.right - c.left > 2 && c.bottom - c.top > 2) {
            EXPECT_EQ(image.pixel(midX, midY), kFill) << "filled inside";
        }
    }
}

// The landscape column of limit buttons: the first 30 pixels tall, the others 28, with
// two untouched rows between buttons.
TEST(QtSurfaceTest, LandscapeLimitButtonsKeepTheirHeightsAndGaps) {
    const ScreenLayout layout = computeLayout(320, 240);
    QImage image = blankImage(320, 214);
    // All the buttons share one image, so an overlap or a filled gap shows up in the column read
    // below.
    for (const Rect& button : layout.limitButtons) {
        paint(image, Shape::RoundRect, button, 10);
    }
    // The first button's middle column stands for the whole stack, which holds only while the
    // buttons lie under one another.
    const int column = (layout.limitButtons[0].left + layout.limitButtons[0].right) / 2;
    std::string rows;  // one character per row of the column: '#' painted, '.' not
    for (int y = 0; y < image.height(); ++y) {
        rows += image.pixel(column, y) == kBackground ? '.' : '#';
    }
    // Adds up to the image height: 28 empty rows, 30 for the first button, then five times 2 + 28
    // make 208, and 6 empty rows reach 214.
    const std::string expected = std::string(28, '.') + std::string(30, '#') + ".." +
                                 std::string(28, '#') + ".." + std::string(28, '#') + ".." +
                                 std::string(28, '#') + ".." + std::string(28, '#') + ".." +
                                 std::string(28, '#') + std::string(214 - 208, '.');
    EXPECT_EQ(rows, expected);
}

}  // namespace
