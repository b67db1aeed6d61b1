// eqwizard/measure/measureenv.h — what the measurement dialogs work with: the bridge, the sweep
// object, the chosen interface and channels, the folder of the sweep files and the wizard's
// stores for a result.
#pragma once
#include <QString>
#include <QtGlobal>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "eqwizard/measure/audiochoice.h"
#include "eqwizard/measure/irfiles.h"

namespace Platform {
class SweepMeasurer;
}

namespace eqwizard {

class ToolLink;
struct DeviceState;
struct LanguageTable;

struct MeasureEnv {
    ToolLink* Link = nullptr;
    DeviceState* Device = nullptr;  // the served device: its channel and stored bytes
    const LanguageTable* Language = nullptr;  // the dialog's texts
    Platform::SweepMeasurer* Sweep = nullptr;
    AudioChoice Audio;  // the window's choice when the dialog opens
    QString SweepFolder;  // holds TS/SW.wav and TS/ISW.wav
    // 0: a response for the design; 1: a verification of the stored correction.
    qint16 SaveFileMode = 0;
    // Converts measured samples and stores the response under the name given; the response
    // when stored, nullopt otherwise.
    using StoreIr = std::function<std::optional<IrResponse>(const QString& name,
                                                            const std::vector<double>& ir)>;
    StoreIr SaveMyIr;
    StoreIr SaveMyIrVerify;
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
