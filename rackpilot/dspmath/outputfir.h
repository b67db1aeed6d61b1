// rackpilot/dspmath/outputfir.h — module OutputFir: an output's FIR brought up to date from the
// image (window-method design or stored taps in crossover modes 0 and 1, crossover FIR in mode 2),
// quantised into its tap record, its latency and curve kept, and written to the amplifier.
// Neither routine sends the FIR load command; callers that need it send it afterwards.
#pragma once
#include <QtGlobal>

#include "common/device/programimage.h"

namespace DeviceSlots {
class DeviceViews;
}
namespace PlotCurves {
class CurveStore;
}

namespace OutputFir {

// Crossover modes 0 and 1; device 0..32, output 4..7. The FIR type (image 496 + o) picks a
// window-method design (0..2), the first stored tap alone (3) or the first N stored taps (4);
// then the taps, latency (peak index), name and FIR fields go to the image, the tap record,
// the amplifier (name, counts, type, for types 0..2 edges, attenuation and window, latencies,
// then the 1536 tap bytes) and the output's FIR curve in curves. Before anything is written, a
// tap count outside 1..512 (types other than 3) or a name that is longer than 16 characters or
// has no single-byte form is reported and the call returns false; so does a design the engine
// refuses ("Wrong XOver paramaters"). True once everything was written (sends are not checked).
//
// With `before` (the device's image and the output's tap record as they were before the
// caller changed them) the writes are checked: at the first one the device does not
// acknowledge, the rest are not sent, the fields of that write and of every later one (the
// taps from the first one not taken) take back their values from `before`, so the image and
// the tap record hold what the device holds, and the call returns false.
// views: where the new latency shows when the edit window shows the output (nullptr: nowhere).
struct FirFieldsBefore {
    DeviceTables::ProgramImage Image;
    DeviceTables::FirTapRecord Taps;
};
bool CalcOutputFir(PlotCurves::CurveStore& curves, DeviceSlots::DeviceViews* views, qint16 device,
                   qint16 output, const FirFieldsBefore* before = nullptr);

// Crossover mode 2: the FIR from the FIR-mode high-pass and low-pass slope codes and frequencies
// and the low-latency bit. Without a design (both codes 0, or the engine designs nothing) the FIR
// is a unit impulse with latency 0. Keeps the FIR curve (IIR crossover curves plus the FIR), the
// latency, and writes latencies, low-latency bits, the FIR-mode frequencies and codes, then the
// taps. False for arguments out of range, with nothing changed.
bool CalcCrossoverFir(PlotCurves::CurveStore& curves, qint16 device, qint16 output);

}  // namespace OutputFir
