// The steps of one channel copy and their undo.
#include "rackpilot/copych/copystep.h"

namespace CopyCh {
namespace {
bool Connected(qint16 device) { return DeviceTables::DeviceTable[device].Connected == -1; }
}  // namespace

CopyRun::CopyRun(qint16 device, PlotCurves::CurveStore& curves)
    : m_device(device), m_curves(curves), m_online(Connected(device)) {}

bool CopyRun::Acknowledged(bool result) const {
    // For a slot off-line at the start the result alone decides; otherwise a connection lost
    // during the exchange counts as failure.
    return result && (!m_online || Connected(m_device));
}

CopyRun::Snapshot CopyRun::Take(int output) const {
    Snapshot s;
    s.Output = output;
    s.Image = DeviceTables::ProgramImages[m_device];
    if (output >= 0) {
        s.Taps = DeviceTables::FirTaps[DeviceTables::FirTapIndex(m_device, output)];
        s.FirCurve = m_curves.Fir(m_device, output);
    }
    return s;
}

// Puts back the whole program image, not just the step's bytes, so any other change made to it
// since Take is lost too.
void CopyRun::Restore(const Snapshot& s) const {
    DeviceTables::ProgramImages[m_device] = s.Image;
    if (s.Output < 0) return;
    DeviceTables::FirTaps[DeviceTables::FirTapIndex(m_device, s.Output)] = s.Taps;
    m_curves.Fir(m_device, s.Output) = s.FirCurve;
}

}  // namespace CopyCh
