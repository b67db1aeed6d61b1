// The steps of one channel copy and their undo.
#include "rackpilot/copych/copystep.h"

#include "rackpilot/link/exchangeoutcome.h"

namespace CopyCh {
namespace {
bool Connected(qint16 device) { return DeviceTables::DeviceTable[device].Connected == -1; }
std::size_t CurveIndex(qint16 device, int output) {
    return std::size_t(device + PlotCurves::kSlots * output);
}
}  // namespace

CopyRun::CopyRun(qint16 device) : m_device(device), m_online(Connected(device)) {}

bool CopyRun::Acknowledged() const { return Acknowledged(ExchangeOutcome::LastResult == 0); }

bool CopyRun::Acknowledged(bool result) const {
    return result && (!m_online || Connected(m_device));
}

CopyRun::Snapshot CopyRun::Take(int output) const {
    Snapshot s;
    s.Output = output;
    s.Image = DeviceTables::ProgramImages[m_device];
    if (output >= 0) {
        s.Taps = DeviceTables::FirTaps[DeviceTables::FirTapIndex(m_device, output)];
        s.FirCurve = PlotCurves::FirCurveArrays[CurveIndex(m_device, output)];
    }
    return s;
}

void CopyRun::Restore(const Snapshot& s) const {
    DeviceTables::ProgramImages[m_device] = s.Image;
    if (s.Output < 0) return;
    DeviceTables::FirTaps[DeviceTables::FirTapIndex(m_device, s.Output)] = s.Taps;
    PlotCurves::FirCurveArrays[CurveIndex(m_device, s.Output)] = s.FirCurve;
}

}  // namespace CopyCh
