// rackpilot/copych/copystep.h — the steps of one channel copy: each step changes the image and
// then talks to the device; its changes stand only when the device took every exchange of it.
// Internal to the copy.
#pragma once
#include <QtGlobal>

#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/link/devicetables.h"

namespace CopyCh {

class CopyRun {
public:
    // A slot that is off-line at the start is copied in its image alone, as every edit of an
    // off-line device; one that is connected must stay connected for a step to count. curves:
    // the main window's, whose curves the steps recompute and undo.
    CopyRun(qint16 device, PlotCurves::CurveStore& curves);

    // apply() changes the image and, for output 0..3 (-1: none), that output's tap record and
    // FIR curve; send() exchanges with the device and answers whether all went through. A
    // step that fails is undone (image, tap record, curve) and ends the run: later steps run
    // neither apply() nor send(). True when the step stands.
    template <class Apply, class Send>
    bool Step(int output, Apply&& apply, Send&& send) {
        if (m_failed) return false;
        const Snapshot before = Take(output);
        apply();
        if (send()) return true;
        Restore(before);
        m_failed = true;
        return false;
    }

    // The exchange succeeded (result) and the slot is still connected when it was at the start.
    bool Acknowledged(bool result) const;

    bool Failed() const { return m_failed; }
    void MarkFailed() { m_failed = true; }
    qint16 Device() const { return m_device; }
    PlotCurves::CurveStore& Curves() const { return m_curves; }

private:
    struct Snapshot {
        int Output = -1;
        DeviceTables::ProgramImage Image{};
        DeviceTables::FirTapRecord Taps;
        PlotCurves::CurvePair FirCurve;
    };
    Snapshot Take(int output) const;
    void Restore(const Snapshot& s) const;

    qint16 m_device;
    PlotCurves::CurveStore& m_curves;
    bool m_online;
    bool m_failed = false;
};

}  // namespace CopyCh
