// platform/twips.h — sizes and positions stay in twips in the code and become pixels here only:
// 15 twips = 1 px at 96 dpi, scaled by the screen's logical dpi.
#pragma once

namespace Platform {

inline constexpr int kTwipsPerInch = 1440;

// Logical dpi of the primary screen; 96 without a screen.
double LogicalDpi();

// Pixels of a twips length at the given dpi, rounded to the nearest pixel.
int TwipsToPx(double twips, double dpi);
int TwipsToPx(double twips);  // at LogicalDpi()

// Twips of a pixel length at the given dpi.
double PxToTwips(double px, double dpi);
double PxToTwips(double px);  // at LogicalDpi()

}  // namespace Platform
