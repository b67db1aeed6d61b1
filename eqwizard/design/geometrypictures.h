// eqwizard/design/geometrypictures.h — the set-up pictures of the three loudspeaker geometries,
// drawn rather than stored: where the loudspeaker stands, where the microphone goes and how
// far obstacles must stay.
#pragma once
#include <QPixmap>

namespace eqwizard::GeometryPictures {

// Side view of geometry index (0 suspended P.A., 1 P.A. on the ground, 2 ground monitor).
QPixmap ImgSpeaker(int index);
// Top view: 0 for the two P.A. geometries, 1 for the ground monitor.
QPixmap ImgSpeakerTop(int index);

// Picture sizes, pixels.
inline constexpr int kGeoPictureWidth = 240, kGeoPictureHeight = 180;

}  // namespace eqwizard::GeometryPictures
