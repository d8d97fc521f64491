/*
 * Takes the place of a real drawing target, so that a test can run the program's drawing code and
 * then look through what it asked for. Each drawing method appends one entry to a single public
 * list and fills in just the fields its kind of call uses; measuring leaves no trace there. A test
 * then filters the list, looks up a text in it, or turns it into lines of plain text to compare a
 * whole drawing. Pointers into the list last only until the next drawing call.
 */
#pragma once
// A Surface that keeps every drawing call with its arguments, in order, so tests can
// assert exact positions, texts and colours. Texts measure as if every character were
// six tenths of the font's pixel height wide, and one line is the pixel height tall.
#include <string>
#include <string_view>
#include <vector>

#include "display/colour_scheme.h"
#include "display/surface.h"
#include "nav/text_format.h"

enum class DrawKind {
    Picture,
    PictureInverted,
    Text,
    Line,
    Polyline,
    Polygon,
    Ellipse,
    RoundRect,
    FillRect,
};

// One record serves all kinds of call: a field that the kind does not use keeps its default, so an
// ellipse has an empty text and no points, and `kind` must be read before the rest means anything.
struct DrawCall {
    DrawKind kind = DrawKind::Picture;
    int pictureId = 0;
    Point at;  // a picture's top-left
    std::string text;
    Rect rect;  // text, ellipse, rounded and filled rectangles
    FontId font = FontId::Small;
    Colour colour;  // text and fillRect
    unsigned align = 0;
    std::vector<Point> points;  // a line's two ends, a polyline, a polygon
    Pen pen;
    Brush brush;
    int cornerWidth = 0;
    int cornerHeight = 0;
};

class RecordingSurface final : public Surface {
  public:
    RecordingSurface(int width, int height) : width_(width), height_(height) {}

    std::vector<DrawCall> calls;

    int width() const override { return width_; }
    int height() const override { return height_; }

    void drawPicture(int pictureId, int x, int y) override {
        DrawCall& call = record(DrawKind::Picture);
        call.pictureId = pictureId;
        call.at = {x, y};
    }
    void drawPictureInverted(int pictureId, int x, int y) override {
        DrawCall& call = record(DrawKind::PictureInverted);
        call.pictureId = pictureId;
        call.at = {x, y};
    }
    void drawText(std::string_view text, const Rect& rect, FontId font, Colour colour,
                  unsigned align) override {
        DrawCall& call = record(DrawKind::Text);
        call.text = text;
        call.rect = rect;
        call.font = font;
        call.colour = colour;
        call.align = align;
    }
    // Shares textSize with the tests, so a position worked out in a test follows the same
    // arithmetic as the drawing code.
    Size measureText(std::string_view text, FontId font) const override {
        return textSize(text, font);
    }
    void drawLine(Point from, Point to, const Pen& pen) override {
        DrawCall& call = record(DrawKind::Line);
        call.points = {from, to};
        call.pen = pen;
    }
    void drawPolyline(std::span<const Point> points, const Pen& pen) override {
        DrawCall& call = record(DrawKind::Polyline);
        call.points.assign(points.begin(), points.end());
        call.pen = pen;
    }
    void drawPolygon(std::span<const Point> points, const Pen& pen, const Brush& brush) override {
        DrawCall& call = record(DrawKind::Polygon);
        call.points.assign(points.begin(), points.end());
        call.pen = pen;
        call.brush = brush;
    }
    void drawEllipse(const Rect& rect, const Pen& pen, const Brush& brush) override {
        DrawCall& call = record(DrawKind::Ellipse);
        call.rect = rect;
        call.pen = pen;
        call.brush = brush;
    }
    void drawRoundRect(const Rect& rect, int cornerWidth, int cornerHeight, const Pen& pen,
                       const Brush& brush) override {
        DrawCall& call = record(DrawKind::RoundRect);
        call.rect = rect;
        call.cornerWidth = cornerWidth;
        call.cornerHeight = cornerHeight;
        call.pen = pen;
        call.brush = brush;
    }
    void fillRect(const Rect& rect, Colour colour) override {
        DrawCall& call = record(DrawKind::FillRect);
        call.rect = rect;
        call.colour = colour;
    }

    // The measuring rule, for tests that work out where a measured label lands.
    static Size textSize(std::string_view text, FontId font) {
        const int height = fontDescriptor(font).pixelHeight;
        // Multiplied before it is divided, in whole numbers that round down: 5 characters at pixel
        // height 12 give 5 * 12 * 6 / 10 = 36 wide, and a single one gives 7, not 7.2. The height
        // is that of one line whatever the text holds.
        return {static_cast<int>(characterCount(text)) * height * 6 / 10, height};
    }

    std::vector<DrawCall> callsOf(DrawKind kind) const {
        std::vector<DrawCall> found;
        for (const DrawCall& call : calls) {
            if (call.kind == kind) {
                found.push_back(call);
            }
        }
        return found;
    }

    // The first text call drawing exactly `text`, or null.
    const DrawCall* findText(std::string_view text) const {
        for (const DrawCall& call : calls) {
            if (call.kind == DrawKind::Text && call.text == text) {
                // The pointer leads into `calls`: another drawing call may move the records, and a
                // surface that is destroyed takes them with it.
                return &call;
            }
        }
        return nullptr;
    }

  private:
    // The caller fills in the rest through the reference, which holds until the next record is
    // added, so each drawing method finishes its entry before another begins.
    DrawCall& record(DrawKind kind) {
        calls.emplace_back();
        calls.back().kind = kind;
        return calls.back();
    }

    int width_;
    int height_;
};

// One line per call, for comparing whole drawings in order: the kind, the text, the
// rectangle or points, the font and the alignment; colours are left to the tests.
inline std::string describeCall(const DrawCall& call) {
    auto rect = [](const Rect& r) {
        return std::to_string(r.left) + ',' + std::to_string(r.top) + ',' +
               std::to_string(r.right) + ',' + std::to_string(r.bottom);
    };
    auto point = [](const Point& p) { return std::to_string(p.x) + ',' + std::to_string(p.y); };
    switch (call.kind) {
        case DrawKind::Picture:
            return "picture " + std::to_string(call.pictureId) + " at " + point(call.at);
        case DrawKind::PictureInverted:
            return "inverted picture " + std::to_string(call.pictureId) + " at " + point(call.at);
        case DrawKind::Text: {
            // Indexed by the number of the FontId, so the names must stand in the order of its
            // enumerators, and a new font needs its name at the same place.
            static const char* const kFonts[] = {"fixed", "small", "medium",
                                                 "large", "huge",  "giant"};
            std::string text = "text '" + call.text + "' in " + rect(call.rect) + ' ' +
                               kFonts[static_cast<int>(call.font)];
            // Centring is tested first, so it wins if both flags are set; with neither flag the
            // text is said to be left, and likewise top for the vertical pair.
            text += (call.align & AlignHCenter) ? " hcentre"
                    : (call.align & AlignRight) ? " right"
                                                : " left";
            text += (call.align & AlignVCenter)  ? " vcentre"
                    : (call.align & AlignBottom) ? " bottom"
                                                 : " top";
            if (call.align & SingleLine) {
                text += " single";
            }
            if (call.align & WordBreak) {
                text += " wordbreak";
            }
            if (call.align & NoClip) {
                text += " noclip";
            }
            return text;
        }
        case DrawKind::Line:
            return "line " + point(call.points.at(0)) + " to " + point(call.points.at(1));
        case DrawKind::Polyline:
        case DrawKind::Polygon: {
            std::string text = call.kind == DrawKind::Polyline ? "polyline" : "polygon";
            for (const Point& p : call.points) {
                text += ' ' + point(p);
            }
            return text;
        }
        case DrawKind::Ellipse:
            return "ellipse " + rect(call.rect);
        case DrawKind::RoundRect:
            return "roundrect " + rect(call.rect) + " corner " + std::to_string(call.cornerWidth) +
                   'x' + std::to_string(call.cornerHeight);
        case DrawKind::FillRect:
            return "fill " + rect(call.rect);
    }
    // Reached only by a kind outside the enumeration; a switch without a default lets the compiler
    // warn when a new kind has no case.
    return "?";
}

// Keeps the drawing order, so two drawings can be compared with a single assertion; drawings that
// differ only in pens, brushes or colours come out equal.
inline std::vector<std::string> describeCalls(const std::vector<DrawCall>& calls) {
    std::vector<std::string> lines;
    for (const DrawCall& call : calls) {
        lines.push_back(describeCall(call));
    }
    return lines;
}
