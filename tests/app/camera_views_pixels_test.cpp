// The camera views on real pixels: the monochrome icons invert what lies beneath them, so
// they show dark on the day panels and light on the night ones, on every display shape;
// the coloured ones keep their colours.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <mutex>
#include <string>

#include "app/qt_surface.h"
#include "cameras/camera_records.h"
#include "display/camera_views.h"
#include "display/renderer.h"
#include "settings/settings.h"
#include "shell/global_records.h"
#include "support/qt_application.h"
#include "support/run_program.h"

namespace {

class CameraViewsPixelsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        qtApplication();
        setenv("ONDIVAR_DATA_DIR", sourcePath("data").c_str(), 1);
        resetGlobalRecords();
        settings.DetectAngle = 60;
        settings.SelectedDisplay = 4;
        cameraDatabaseLoaded = true;
        fixState.course = 0.0;
        fixState.speedText = "42";
    }
    void TearDown() override { resetGlobalRecords(); }
};

NearbyCamera camera(int16_t type, double distance, double bearing) {
    NearbyCamera entry;
    entry.type = type;
    entry.id = 1234;
    entry.speed = 30;
    entry.distance = distance;
    entry.bearing = bearing;
    return entry;
}

void watchSees(std::initializer_list<NearbyCamera> cameras) {
    std::lock_guard lock(nearbyCamerasMutex);
    int count = 0;
    for (const NearbyCamera& entry : cameras) {
        nearbyCameras.cameras[count++] = entry;
    }
    nearbyCameras.nearbyCount = count;
    nearbyCameras.currentCamera = 0;
}

QImage painted(const RenderState& state, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QtSurface surface(image);
    paintScreen(surface, state, Composition::Refresh);
    return image;
}

QRgb inverted(QRgb colour) {
    return qRgb(255 - qRed(colour), 255 - qGreen(colour), 255 - qBlue(colour));
}

// Every pixel of `picture` at `at` in `with` is the pixel of `without` inverted where the
// picture is opaque and unchanged where it is transparent. Returns how many were opaque.
int expectInvertedOver(const QImage& with, const QImage& without, const QImage& picture,
                       QPoint at) {
    int opaque = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb beneath = without.pixel(at.x() + x, at.y() + y);
            const bool shape = qAlpha(picture.pixel(x, y)) != 0;
            opaque += shape ? 1 : 0;
            EXPECT_EQ(with.pixel(at.x() + x, at.y() + y), shape ? inverted(beneath) : beneath)
                << "pixel " << x << ',' << y;
            if (::testing::Test::HasFailure()) {
                return opaque;
            }
        }
    }
    return opaque;
}

TEST_F(CameraViewsPixelsTest, RadarIconsInvertThePanelInEveryShapeAndScheme) {
    struct Shape {
        const char* legend;
        int width;   // display, pixels
        int height;  // display, pixels
    };
    const Shape shapes[] = {{"portrait", 240, 320}, {"landscape", 320, 240}, {"square", 240, 240}};
    for (const Shape& shape : shapes) {
        for (const int32_t night : {0, 1}) {
            SCOPED_TRACE(std::string(shape.legend) + (night ? " night" : " day"));
            RenderState state;
            state.layout = computeLayout(shape.width, shape.height);
            state.colours = applyColourScheme(night, state.layout.orientation);
            const int height = shape.height - 26;  // the client area below the top bar
            // The same radar with and without a second camera, 450 m at 80 degrees right,
            // whose icon lies on the panel at 200,162.
            watchSees({camera(Gatso, 300, 0), camera(Specs, 450, 80)});
            const QImage with = painted(state, shape.width, height);
            watchSees({camera(Gatso, 300, 0)});
            const QImage without = painted(state, shape.width, height);
            const QRgb panel = without.pixel(200, 162);
            EXPECT_EQ(panel, night ? qRgb(0, 0, 0) : qRgb(247, 247, 247));
            EXPECT_GT(
                expectInvertedOver(with, without, pictureById(cameraTypeRow(Specs).radarPicture),
                                   {200, 162}),
                20);
        }
    }
}

// The close view of one camera of `type` on an empty panel: below the current speed and
// right of the texts only its pictogram is drawn, inverting the panel where the row says
// so and in the picture's own colours otherwise.
void expectPictogramDrawn(const CameraTypeRow& type, int32_t night) {
    const ColourScheme colours = applyColourScheme(night, Orientation::Portrait);
    const QRgb panel = night ? qRgb(0, 0, 0) : qRgb(247, 247, 247);
    QImage image(240, 294, QImage::Format_RGB32);
    image.fill(panel);
    watchSees({camera(type.type, 150, 0)});
    {
        QtSurface surface(image);
        drawCameraClose(surface, colours, fixState, copyNearbyCameras());
    }
    const QImage& picture = pictureById(type.closePicture);
    ASSERT_FALSE(picture.isNull());
    int opaque = 0;
    for (int y = 20; y < 80; ++y) {
        for (int x = 0; x < 80; ++x) {
            const QRgb source = picture.pixel(x, y);
            QRgb expected = panel;
            if (qAlpha(source) != 0) {
                ++opaque;
                expected = type.inverted ? inverted(panel)
                                         : qRgb(qRed(source), qGreen(source), qBlue(source));
            }
            ASSERT_EQ(image.pixel(145 + x, 120 + y), expected) << "pixel " << x << ',' << y;
        }
    }
    EXPECT_GT(opaque, 100);
}

TEST_F(CameraViewsPixelsTest, ThePictogramsOfTheCloseView) {
    for (const CameraTypeRow& type : kCameraTypes) {
        for (const int32_t night : {0, 1}) {
            SCOPED_TRACE(std::string(type.shownName) + (night ? " by night" : " by day"));
            expectPictogramDrawn(type, night);
        }
    }
}

}  // namespace
