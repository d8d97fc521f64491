#include "display/layout.h"

Orientation detectOrientation(int displayWidth, int displayHeight) {
    if (displayWidth == displayHeight) {
        return Orientation::Square;
    }
    return displayHeight < displayWidth ? Orientation::Landscape : Orientation::Portrait;
}

ScreenLayout computeLayout(int displayWidth, int displayHeight) {
    ScreenLayout layout;
    layout.orientation = detectOrientation(displayWidth, displayHeight);
    // The position strip is common to all shapes, though square displays have no room to
    // draw it; there the night, limit and mute buttons share the top row.
    layout.positionStrip = {3, 3, 237, 19};
    layout.nightButton = {7, 24, 39, 56};
    switch (layout.orientation) {
        case Orientation::Portrait:
            layout.muteButton = {5, 231, 37, 263};
            layout.limitButtons = {{{35, 218, 98, 251},
                                    {103, 218, 166, 251},
                                    {171, 218, 234, 251},
                                    {35, 256, 98, 289},
                                    {103, 256, 166, 289},
                                    {171, 256, 234, 289}}};
            break;
        case Orientation::Landscape:
            // A column at the right; the first button is 30 tall, the others 28.
            layout.muteButton = {264, 0, 296, 32};
            layout.limitButtons = {{{243, 28, 315, 58},
                                    {243, 60, 315, 88},
                                    {243, 90, 315, 118},
                                    {243, 120, 315, 148},
                                    {243, 150, 315, 178},
                                    {243, 180, 315, 208}}};
            break;
        case Orientation::Square:
            layout.nightButton = {0, 1, 16, 17};
            layout.muteButton = {224, 1, 240, 17};
            layout.limitButtons = {{{18, 1, 48, 21},
                                    {53, 1, 83, 21},
                                    {88, 1, 118, 21},
                                    {123, 1, 153, 21},
                                    {158, 1, 188, 21},
                                    {193, 1, 223, 21}}};
            break;
    }
    return layout;
}

Rect menuBarToggle(int clientHeight, bool menuBarVisible) {
    constexpr int kIconSize = 16;       // pixels
    constexpr int kMenuBarHeight = 26;  // pixels
    const int top = clientHeight - kIconSize - (menuBarVisible ? kMenuBarHeight : 0);
    return {0, top, kIconSize, top + kIconSize};
}
