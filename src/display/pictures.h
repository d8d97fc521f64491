#pragma once
// Asset numbers of the pictures and icons of the frame and the camera views, as
// Surface::drawPicture takes them. The bundled picture files carry the same numbers.

// Backgrounds, 320 x 320 (portrait and landscape) and 240 x 214 (square, no title strip).
constexpr int kPictureBackgroundNight = 137;
constexpr int kPictureBackgroundDay = 138;
constexpr int kPictureBackgroundSquareNight = 186;
constexpr int kPictureBackgroundSquareDay = 187;

// Night button: the moon turns night mode on, the sun turns it off; 32 x 32 and 16 x 16.
constexpr int kPictureMoon = 116;
constexpr int kPictureSun = 115;
constexpr int kPictureMoonSmall = 183;
constexpr int kPictureSunSmall = 181;

// Mute button: loudspeaker, and with a red cross while muted; 32 x 32 and 16 x 16.
constexpr int kPictureSpeaker = 151;
constexpr int kPictureSpeakerMuted = 152;
constexpr int kPictureSpeakerSmall = 184;
constexpr int kPictureSpeakerMutedSmall = 185;

// Screen buttons, 32 x 32.
constexpr int kPictureGlobe = 182;  // coordinates button, square displays only
constexpr int kPictureSpeedGraph = 129;
constexpr int kPictureMountain = 132;

// Speed button: the square shows through the transparent segments of the digits.
constexpr int kPictureSpeedSquareWhite = 191;
constexpr int kPictureSpeedSquareRed = 190;
// Seven-segment digits 0 to 9, each glyph 12 wide and 31 tall at the picture's left edge.
constexpr int kPictureDigits[10] = {163, 164, 165, 166, 167, 168, 169, 170, 171, 162};

// Compass button: grey arrows before any course, else the north pointer whose red
// triangle points up, up-left, left, down-left, down, down-right, right, up-right.
constexpr int kPictureNoCourse = 172;
constexpr int kPictureNorthPointers[8] = {175, 177, 173, 180, 178, 179, 174, 176};

// Status button: the grey ring, and its quarters (16 x 16) top-left, top-right,
// bottom-right, bottom-left, green while the fix is valid and red otherwise.
constexpr int kPictureStatusRing = 230;
constexpr int kPictureQuartersValid[4] = {226, 232, 228, 229};
constexpr int kPictureQuartersInvalid[4] = {233, 234, 235, 236};

// Menu-bar toggle, 16 x 16: pointing down while the bar is shown, up while hidden.
constexpr int kPictureMenuBarShown = 188;
constexpr int kPictureMenuBarHidden = 189;

// The camera views. Each camera type's radar icon (16 x 16, centred on a camera's point)
// and close-view pictogram (80 x 80) are in its row of the camera-type table
// (cameras/camera_types.h).
// 32 x 32, a 24 x 24 red-bordered square at its top left, behind the current camera.
constexpr int kPictureCurrentCameraFrame = 206;
