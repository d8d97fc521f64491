// The frame: everything around the content panel, the same on every screen.
#include <cstdint>
#include <optional>
#include <string>

#include "display/pictures.h"
#include "display/renderer.h"
#include "nav/text_format.h"
#include "settings/settings.h"

namespace {

void drawPositionStrip(Surface& surface, const RenderState& state, const FixState& fix) {
    const Rect& strip = state.layout.positionStrip;
    const Colour colour = state.colours.textColour;
    constexpr unsigned kLine = SingleLine | AlignVCenter;
    auto drawPair = [&](const std::string& latitude, const std::string& longitude) {
        surface.drawText(latitude, strip, FontId::Medium, colour, kLine | AlignLeft);
        surface.drawText(longitude, strip, FontId::Medium, colour, kLine | AlignRight);
    };
    // A format the list does not know leaves the strip empty.
    const std::optional<PositionFormat> format = positionFormat();
    if (!format) {
        return;
    }
    switch (*format) {
        case PositionFormat::Dms:
            drawPair(fix.latitude.dmsText, fix.longitude.dmsText);
            break;
        case PositionFormat::Decimal:
            drawPair(fix.latitude.decimalText, fix.longitude.decimalText);
            break;
        case PositionFormat::Dmm:
            drawPair(fix.latitude.dmmText, fix.longitude.dmmText);
            break;
        case PositionFormat::GridLocator:
            surface.drawText(fix.gridLocatorText, strip, FontId::Medium, colour,
                             kLine | AlignHCenter);
            break;
        case PositionFormat::Osgb:
            surface.drawText(fix.osgbText, strip, FontId::Medium, colour, kLine | AlignHCenter);
            break;
    }
}

void drawLimitButtons(Surface& surface, const RenderState& state) {
    const int32_t limits[kLimitButtonCount] = {settings.SpeedLimit0, settings.SpeedLimit1,
                                               settings.SpeedLimit2, settings.SpeedLimit3,
                                               settings.SpeedLimit4, settings.SpeedLimit5};
    const int32_t selected = settings.SelectedLimit;
    const FontId font =
        state.layout.orientation == Orientation::Square ? FontId::Medium : FontId::Large;
    std::string text;
    for (int i = 0; i < kLimitButtonCount; ++i) {
        const Rect& button = state.layout.limitButtons[i];
        const Brush& fill =
            i == selected ? state.colours.limitSelectedFill : state.colours.limitFill;
        surface.drawRoundRect(button, 10, 10, kLimitButtonOutline, fill);
        formatInt(text, limits[i]);
        surface.drawText(text, button, font, state.colours.textColour,
                         SingleLine | AlignHCenter | AlignVCenter);
    }
}

void drawSpeedReadout(Surface& surface, const Rect& button, const FixState& fix) {
    int32_t limit = 0;
    const bool overLimit = selectedSpeedLimit(limit) && fix.speed > limit;
    surface.drawPicture(overLimit ? kPictureSpeedSquareRed : kPictureSpeedSquareWhite, button.left,
                        button.top);
    const int32_t digits[] = {fix.speedHundreds, fix.speedTens, fix.speedOnes};
    constexpr int kDigitPitch = 10;  // pixels
    for (int i = 0; i < 3; ++i) {
        if (digits[i] >= 0 && digits[i] <= 9) {
            surface.drawPicture(kPictureDigits[digits[i]], button.left + i * kDigitPitch,
                                button.top);
        }
    }
}

// The pointer that shows where north lies with the direction of travel up: the red
// triangle turns against the course, in eight sectors of 45 degrees.
int northPointerPicture(double course) {
    if (course == -1.0) {
        return kPictureNoCourse;
    }
    if (!(course >= 0.0 && course < 360.0)) {
        return 0;
    }
    if (course >= 337.5) {
        return kPictureNorthPointers[0];
    }
    for (int sector = 0; sector < 8; ++sector) {
        if (course < 22.5 + 45.0 * sector) {
            return kPictureNorthPointers[sector];
        }
    }
    return 0;
}

// Each sentence kind that came since the last paint lights its quarter of the ring. The
// counters fall by 2 per paint while a kind is fresh, so one that stops shows for about
// five paints; the live counters are changed, the reader sets them again on receipt. A
// refresh shows the quarters as they are.
void drawSentenceQuarters(Surface& surface, const Rect& button, bool fixValid,
                          Composition composition) {
    struct Kind {
        SharedValue<int32_t>& freshness;
        SharedValue<bool>& seen;
        int dx, dy;  // pixels from the button's top-left
    };
    Kind kinds[] = {
        {fixState.rmcFreshness, fixState.rmcSeen, 0, 0},
        {fixState.ggaFreshness, fixState.ggaSeen, 16, 0},
        {fixState.gsaFreshness, fixState.gsaSeen, 16, 16},
        {fixState.gsvFreshness, fixState.gsvSeen, 0, 16},
    };
    const int* quarters = fixValid ? kPictureQuartersValid : kPictureQuartersInvalid;
    const bool repaint = composition == Composition::Repaint;
    for (int i = 0; i < 4; ++i) {
        Kind& kind = kinds[i];
        if (kind.freshness > 0) {
            surface.drawPicture(quarters[i], button.left + kind.dx, button.top + kind.dy);
            if (repaint) {
                kind.seen = false;
                kind.freshness.fetch_sub(1);
            }
        }
    }
    if (!repaint) {
        return;
    }
    for (Kind& kind : kinds) {
        kind.freshness.fetch_sub(1);
    }
}

}  // namespace

void drawFrame(Surface& surface, const RenderState& state, const FixState& fix,
               Composition composition) {
    const ScreenLayout& layout = state.layout;
    const Colour text = state.colours.textColour;
    const bool square = layout.orientation == Orientation::Square;
    constexpr unsigned kCentred = SingleLine | AlignHCenter | AlignVCenter;

    const Rect toggle = menuBarToggle(surface.height(), state.menuBarVisible);
    surface.drawPicture(state.menuBarVisible ? kPictureMenuBarShown : kPictureMenuBarHidden,
                        toggle.left, toggle.top);

    if (!square) {
        drawPositionStrip(surface, state, fix);
    }

    drawLimitButtons(surface, state);

    const bool night = settings.NightMode > 0;
    const int nightIcon = square ? (night ? kPictureSunSmall : kPictureMoonSmall)
                                 : (night ? kPictureSun : kPictureMoon);
    surface.drawPicture(nightIcon, layout.nightButton.left, layout.nightButton.top);

    if (square) {
        surface.drawPicture(kPictureGlobe, layout.coordinatesButton.left,
                            layout.coordinatesButton.top);
    }

    surface.drawPicture(kPictureSpeedGraph, layout.speedGraphButton.left,
                        layout.speedGraphButton.top);

    const Rect& elevation = layout.elevationGraphButton;
    surface.drawPicture(kPictureMountain, elevation.left, elevation.top);
    surface.drawText(fix.elevationText, elevation, FontId::Small, text,
                     SingleLine | AlignRight | AlignTop);

    drawSpeedReadout(surface, layout.speedButton, fix);

    const Rect& compass = layout.compassButton;
    if (const int pointer = northPointerPicture(fix.course); pointer != 0) {
        surface.drawPicture(pointer, compass.left, compass.top);
    }
    surface.drawText(fix.compassPointText, compass, FontId::Small, text, kCentred);

    const Rect& status = layout.statusButton;
    surface.drawPicture(kPictureStatusRing, status.left, status.top);
    drawSentenceQuarters(surface, status, fix.fixValid, composition);
    surface.drawText(fix.satellitesUsedText, status, FontId::Small, text, kCentred);

    const bool muted = isSet(settings.Mute);
    const int muteIcon = square ? (muted ? kPictureSpeakerMutedSmall : kPictureSpeakerSmall)
                                : (muted ? kPictureSpeakerMuted : kPictureSpeaker);
    surface.drawPicture(muteIcon, layout.muteButton.left, layout.muteButton.top);
}
