// eqwizard/measure/measureenv.h — what the measurement dialogs work with: the bridge, the sweep
// object, the folder of the sweep files and the wizard's stores for a result.
#pragma once
#include <QString>
#include <QtGlobal>
#include <array>
#include <functional>
#include <vector>

namespace Platform {
class SweepMeasurer;
}

namespace eqwizard {

class ToolLink;

struct MeasureEnv {
    ToolLink* Link = nullptr;
    Platform::SweepMeasurer* Sweep = nullptr;
    QString SweepFolder;  // holds TS/SW.wav and TS/ISW.wav
    // Store a measured response under the name given; the name back when stored, else "".
    std::function<QString(const QString& name, const std::vector<double>& ir)> SaveMyIr;
    std::function<QString(const QString& name, const std::vector<double>& ir)> SaveMyIrVerify;
    // Shows a name as caption and tool tip of the measure page's impulse-response label.
    std::function<void(const QString& text)> ShowIrName;
};

// The options' start values and whether the FIR option shows, for the channel and mode.
struct MeasureOptionSet {
    std::array<bool, 3> Options{};
    bool FirVisible = true;
};
MeasureOptionSet InitialMeasureOptions(qint16 channel, quint8 xoverMode, qint16 saveFileMode);

}  // namespace eqwizard
