// eqwizard/measure/micsetuppicture.h — the microphone test's pictures, drawn rather than stored:
// the measurement set-up (audio interface, amplifier, loudspeaker, microphone and their cables)
// and the background of the level meter with a tick at each scale mark.
#pragma once
#include <QPixmap>
#include <QSize>

namespace eqwizard {

// The set-up at size (pixels): the interface's output to the amplifier, the amplifier to the
// loudspeaker, the microphone in front of the loudspeaker back to the interface's input.
QPixmap MicSetupPicture(QSize size);

// The meter's background at size (pixels). barLeft is where the level bar starts (pixels from
// the left edge) and pxPerDb its scale; the ticks stand at -40, -30, -20, -10, -5, -2 and 0 dBFS.
QPixmap MeterBackground(QSize size, double barLeft, double pxPerDb);

}  // namespace eqwizard
