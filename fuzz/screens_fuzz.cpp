// Outside input into the pictures: arbitrary bytes cut into lines and handed to the
// reader's dispatch, with the display settings that a hand-edited registry may hold, and
// after every RMC sentence one picture composed; at the end every screen on every display
// shape, by day and by night, with the camera views drawn from whatever the camera watch
// and the detection settings hold. Whatever the numbers, the drawing arithmetic stays in
// range and every drawing lands within a million pixels of the screen.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <span>
#include <string_view>

#include "bytes_port.h"
#include "cameras/camera_records.h"
#include "display/colour_scheme.h"
#include "display/graphs.h"
#include "display/layout.h"
#include "display/renderer.h"
#include "display/surface.h"
#include "gps/reader.h"
#include "nav/fix_state.h"
#include "nav/text_format.h"
#include "nav/trip.h"
#include "platform/pause.h"
#include "settings/settings.h"
#include "shell/global_records.h"

namespace {

struct DisplayShape {
    int width, height;  // pixels of the whole display
};
constexpr DisplayShape kShapes[] = {{240, 320}, {320, 240}, {240, 240}};
constexpr int kShapeCount = 3;
constexpr int kPictureKinds = kShapeCount * 2 * (kScreenCount + 1);  // shapes, day/night, ids

// A setting from one byte: the extremes a registry value can hold, or a small value
// around the usual ones, in steps of `step`.
int32_t chosenInt(uint8_t byte, int32_t step = 1) {
    switch (byte % 8) {
        case 0:
            return std::numeric_limits<int32_t>::max();
        case 1:
            return std::numeric_limits<int32_t>::min();
        case 2:
            return 0;
        case 3:
            return -1;
        default:
            return byte / 8 * step;
    }
}

// The first bytes choose the settings; they are read as part of the stream all the same.
void chooseSettings(const uint8_t* data, std::size_t size) {
    auto at = [&](std::size_t i) { return i < size ? data[i] : uint8_t{0}; };
    settings.Units = at(0) % 4;
    settings.ElevUnits = at(1) % 3;
    settings.DateFormat = at(2) % 4;
    settings.ShowSpeedDecimal = at(3) % 2;
    settings.MovementTolerance = at(4) % 8;
    settings.ElevOffset = static_cast<int8_t>(at(5));
    settings.GraphUpdateSpeed = chosenInt(at(6));
    settings.MaxSpeed = chosenInt(at(7), 10);
    settings.MaxElev = chosenInt(at(8), 10);
    settings.SpeedLimit0 = chosenInt(at(9), 10);
    settings.SpeedLimit5 = chosenInt(at(10));
    settings.SelectedLimit = static_cast<int8_t>(at(11)) % 8;
    settings.LocDisplay = at(12) % 6;
    settings.AlwaysMoveGraph = at(13) % 3;
}

// A number for a camera's distance or bearing or a detection distance: the values no
// receiver gives and the camera watch might still hold, or an ordinary one.
double chosenReal(uint8_t byte) {
    constexpr double kSpecial[] = {std::numeric_limits<double>::quiet_NaN(),
                                   std::numeric_limits<double>::infinity(),
                                   -std::numeric_limits<double>::infinity(),
                                   std::numeric_limits<double>::max(),
                                   -1.0,
                                   0.0,
                                   1.0e-30,
                                   -500.0};
    return byte < 8 ? kSpecial[byte] : (byte - 8) * 4.0;
}

// A detection distance as a hand-edited registry may hold it.
float chosenFloat(uint8_t byte) {
    constexpr float kSpecial[] = {std::numeric_limits<float>::quiet_NaN(),
                                  std::numeric_limits<float>::infinity(),
                                  std::numeric_limits<float>::max(),
                                  std::numeric_limits<float>::denorm_min(),
                                  -1.0F,
                                  0.0F,
                                  1.0e-30F,
                                  -500.0F};
    return byte < 8 ? kSpecial[byte] : static_cast<float>(byte - 8) * 4.0F;
}

// The next bytes fill the camera watch's results and its settings, so screen 4 shows the
// camera views with whatever the watch and a hand-edited registry may hold.
void chooseCameras(const uint8_t* data, std::size_t size) {
    auto at = [&](std::size_t i) { return i < size ? data[i] : uint8_t{0}; };
    cameraDatabaseLoaded = at(14) % 4 != 0;
    settings.DetectDistance1 = chosenFloat(at(15));
    settings.DetectDistance2 = chosenFloat(at(16));
    settings.DetectAngle = chosenInt(at(17), 5);
    constexpr int kCameras = 3;
    std::lock_guard lock(nearbyCamerasMutex);
    for (int i = 0; i < kCameras; ++i) {
        NearbyCamera& camera = nearbyCameras.cameras[i];
        camera.type = static_cast<int16_t>(static_cast<int8_t>(at(18 + 5 * i)));
        camera.id = chosenInt(at(19 + 5 * i));
        camera.speed = static_cast<int16_t>(chosenInt(at(20 + 5 * i), 10));
        camera.distance = chosenReal(at(21 + 5 * i));
        camera.bearing = chosenReal(at(22 + 5 * i));
    }
    nearbyCameras.nearbyCount = kCameras;
    nearbyCameras.currentCamera = at(33) % (kCameras + 2) - 1;  // -1 to one past the table
}

// A surface that keeps nothing: it stops the run at the first drawing that lands more
// than a million pixels from the screen, which only a wrapped or unbounded number does.
class CheckingSurface final : public Surface {
  public:
    CheckingSurface(int width, int height) : width_(width), height_(height) {}

    int width() const override { return width_; }
    int height() const override { return height_; }
    void drawPicture(int, int x, int y) override { check(Point{x, y}); }
    void drawPictureInverted(int, int x, int y) override { check(Point{x, y}); }
    void drawText(std::string_view, const Rect& rect, FontId, Colour, unsigned) override {
        check(rect);
    }
    // As the recording surface of the tests measures: six tenths of the font's height per
    // character.
    Size measureText(std::string_view text, FontId font) const override {
        const int height = fontDescriptor(font).pixelHeight;
        return {static_cast<int>(characterCount(text)) * height * 6 / 10, height};
    }
    void drawLine(Point from, Point to, const Pen&) override {
        check(from);
        check(to);
    }
    void drawPolyline(std::span<const Point> points, const Pen&) override { check(points); }
    void drawPolygon(std::span<const Point> points, const Pen&, const Brush&) override {
        check(points);
    }
    void drawEllipse(const Rect& rect, const Pen&, const Brush&) override { check(rect); }
    void drawRoundRect(const Rect& rect, int, int, const Pen&, const Brush&) override {
        check(rect);
    }
    void fillRect(const Rect& rect, Colour) override { check(rect); }

  private:
    static void check(int coordinate) {
        constexpr int kFarOff = 1'000'000;  // pixels
        if (coordinate > kFarOff || coordinate < -kFarOff) {
            std::abort();
        }
    }
    static void check(Point point) {
        check(point.x);
        check(point.y);
    }
    static void check(const Rect& rect) {
        check(Point{rect.left, rect.top});
        check(Point{rect.right, rect.bottom});
    }
    static void check(std::span<const Point> points) {
        for (const Point& point : points) {
            check(point);
        }
    }

    int width_;
    int height_;
};

// Picture `kind` of kPictureKinds: a display shape, day or night, and a screen id (one
// past the last names no screen).
void composePicture(int kind) {
    const DisplayShape& shape = kShapes[kind % kShapeCount];
    const int32_t nightMode = (kind / kShapeCount) % 2;
    settings.SelectedDisplay = (kind / (kShapeCount * 2)) % (kScreenCount + 1);
    settings.NightMode = nightMode;
    RenderState state;
    state.layout = computeLayout(shape.width, shape.height);
    state.colours = applyColourScheme(nightMode, state.layout.orientation);
    state.menuBarVisible = kind % 5 == 0;
    CheckingSurface surface(shape.width, shape.height - 26);
    paintScreen(surface, state);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    setTimeScale(0.0);
    resetGlobalRecords();
    chooseSettings(data, size);
    chooseCameras(data, size);
    fixState.connected = true;

    BytesPort port(data, size);
    NmeaLine line;
    int picture = 0;
    while (readNmeaLine(port, line)) {
        // A picture a second, as the program paints after each second's sentences.
        if (dispatchLine(line.text(), fixState) == SentenceKind::Rmc) {
            composePicture(picture++ % kPictureKinds);
        }
    }
    for (int kind = 0; kind < kPictureKinds; ++kind) {
        composePicture(kind);
    }
    return 0;
}
