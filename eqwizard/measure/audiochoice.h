// eqwizard/measure/audiochoice.h — AudioChoice: the chosen audio interface and channels and
// whether a verification exists; AudioLists: the driver and channel lists of the audio object.
#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>

namespace Platform {
class AudioDeviceList;
}

namespace eqwizard {

class ChoiceBox;

// One per window, handed by reference to what reads or changes it.
struct AudioChoice {
    qint16 DriverIndex = -1;    // -1: none
    qint16 InputChannel = -1;   // microphone input; -1: none
    qint16 OutputChannel = -1;  // line output; -1: none
    // -1 once a verification was computed; never cleared during the run.
    qint16 VerifyAvailable = 0;

    // True when all three indexes are chosen.
    bool Complete() const { return DriverIndex >= 0 && InputChannel >= 0 && OutputChannel >= 0; }
};

// The driver names and the channel names of the chosen driver.
struct AudioLists {
    QStringList DriverNames;
    QStringList InputNames;
    QStringList OutputNames;
};

// The six combos: 0..2 driver, input, output of the measure page, 3..5 of the listen page.
// Null entries are skipped.
using AudioCombos = std::array<ChoiceBox*, 6>;

// Lists the drivers, opens the chosen one and lists its channels; indexes that do not fit their
// lists become -1. The combos show the names, the selection prompt (prompt) or nothing.
AudioLists ListAudio(Platform::AudioDeviceList& devices, AudioChoice& choice,
                     const AudioCombos& combos, const QString& prompt);
// The channels of choice.DriverIndex (empty when it has none); the chosen channel is kept only
// when it lies in the new list.
QStringList ListAudioInputs(Platform::AudioDeviceList& devices, AudioChoice& choice,
                            const AudioCombos& combos, const QString& prompt);
QStringList ListAudioOutputs(Platform::AudioDeviceList& devices, AudioChoice& choice,
                             const AudioCombos& combos, const QString& prompt);

}  // namespace eqwizard
