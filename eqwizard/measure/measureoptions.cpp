// eqwizard/measure/measureoptions.cpp — the options' start values of the measurement dialogs.
#include "eqwizard/measure/measureenv.h"

namespace eqwizard {

// Picks the dialogs' start options from channel, xover mode and save mode; with a non-zero save
// mode only the first option starts on.
MeasureOptionSet InitialMeasureOptions(qint16 channel, quint8 xoverMode, qint16 saveFileMode) {
    MeasureOptionSet s;
    const bool measurement = saveFileMode == 0;
    s.Options = {true, measurement, false};
    if (channel >= 0 && channel <= 3) {
        s.FirVisible = false;
    } else if (channel >= 4 && channel <= 7 && (xoverMode == 1 || xoverMode == 2)) {
        s.FirVisible = false;
    } else if (channel >= 4 && channel <= 7 && xoverMode == 0) {
        s.Options[2] = measurement;
        s.FirVisible = measurement;
    }
    // Channels outside 0..7 keep FirVisible true, as do channels 4..7 with a mode above 2.
    return s;
}

}  // namespace eqwizard
