// The frame: everything around the content panel, the same on every screen.
#include <cstdint>
#include <optional>
#include <string>

#include "display/pictures.h"
#include "display/renderer.h"
#include "display/screens.h"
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

}  // namespace

void drawFrame(Surface& surface, const RenderState& state, const FixState& fix,
               Composition composition) {
    const ScreenLayout& layout = state.layout;
    const bool square = layout.orientation == Orientation::Square;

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

    for (const ScreenId id : frameButtonOrder()) {
        screenRow(id).drawButton(surface, screenButton(layout, id), state, fix, composition);
    }

    const bool muted = isSet(settings.Mute);
    const int muteIcon = square ? (muted ? kPictureSpeakerMutedSmall : kPictureSpeakerSmall)
                                : (muted ? kPictureSpeakerMuted : kPictureSpeaker);
    surface.drawPicture(muteIcon, layout.muteButton.left, layout.muteButton.top);
}
