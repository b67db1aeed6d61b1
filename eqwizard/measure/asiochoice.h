// eqwizard/measure/asiochoice.h — AsioChoice: the chosen audio interface and channels,
// the driver and channel lists of the audio object, and whether a verification exists.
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
}

namespace AsioChoice {

extern qint16 DriverIndex;    // -1: none
extern qint16 InputChannel;   // microphone input; -1: none
extern qint16 OutputChannel;  // line output; -1: none
extern QStringList DriverNames;
extern qint16 DriverCount;
extern QStringList InputNames;
extern qint16 InputCount;
extern QStringList OutputNames;
extern qint16 OutputCount;
// -1 once a verification was computed; never cleared during the run.
extern qint16 VerifyAvailable;

// The six combos: 0..2 driver, input, output of the measure page, 3..5 of the listen page.
// Null entries are skipped.
using AsioCombos = std::array<eqwizard::ChoiceBox*, 6>;

// Lists the drivers, opens the saved one and lists its channels; indexes that do not fit their
// lists become -1. The combos show the names, the selection prompt or nothing.
void InitAsio(Platform::AudioDeviceList& devices, const AsioCombos& combos);
// The channels of DriverIndex; the chosen channel is kept only when it lies in the new list.
void ListAsioInputs(Platform::AudioDeviceList& devices, const AsioCombos& combos);
void ListAsioOutputs(Platform::AudioDeviceList& devices, const AsioCombos& combos);

// True when all three indexes are chosen.
bool ChoiceComplete();

void ResetState();

}  // namespace AsioChoice
