/*
 * Keeps the chosen audio driver and channels in namespace-wide variables and shows them in paired
 * combos on two pages. InitAsio refills the driver list, checks the saved index against it and
 * opens that driver; both channel functions then go through ListChannels, which keeps a fitting
 * channel index or sets it to -1. The channel lists are read for DriverIndex, so it must be
 * settled before they are asked for.
 */
#include "eqwizard/measure/asiochoice.h"

#include "eqwizard/shell/wizardlanguagetexts.h"
#include "eqwizard/widgets/wizardchoicebox.h"
#include "platform/audio/audiodevicelist.h"

namespace AsioChoice {

qint16 DriverIndex = -1;
qint16 InputChannel = -1;
qint16 OutputChannel = -1;
QStringList DriverNames;
qint16 DriverCount = 0;
QStringList InputNames;
qint16 InputCount = 0;
QStringList OutputNames;
qint16 OutputCount = 0;
qint16 VerifyAvailable = 0;

namespace {

// Largest qint16 value: a list cut to this length has a size and indexes that still fit the qint16
// counts and choices.
constexpr int kMaxListed = 32767;

// The caption of a combo with a list but no valid choice ("Choose sound card ..."): the
// language text already ends in " ...".
QString SelectPrompt() { return eqwizard::LanguageTexts::MainBtn4Text; }

// Writes a combo and its twin on the other page, three places further on: first = 1 sets entries 1
// and 4.
void Caption(const AsioCombos& combos, int first, const QString& text) {
    for (int i : {first, first + 3})
        if (combos[std::size_t(i)]) combos[std::size_t(i)]->cCaption(text);
}

void Enable(const AsioCombos& combos, int first, bool on) {
    for (int i : {first, first + 3})
        if (combos[std::size_t(i)]) combos[std::size_t(i)]->eEnabled(on);
}

void ListChannels(Platform::AudioDeviceList& devices, const AsioCombos& combos, bool input) {
    // These are references to the shared variables, so assigning index below changes InputChannel
    // or OutputChannel itself.
    QStringList& names = input ? InputNames : OutputNames;
    qint16& count = input ? InputCount : OutputCount;
    qint16& index = input ? InputChannel : OutputChannel;
    const int combo = input ? 1 : 2;
    const qint32 n =
        input ? devices.GetInputCount(DriverIndex) : devices.GetOutputCount(DriverIndex);
    if (n <= 0) {
        Enable(combos, combo, false);
        Caption(combos, combo, QString());
        index = -1;
        return;
    }
    names = input ? devices.GetInputNames(DriverIndex) : devices.GetOutputNames(DriverIndex);
    if (names.size() > kMaxListed) names = names.mid(0, kMaxListed);
    count = qint16(names.size());
    Enable(combos, combo, true);
    // With two channels only 0 and 1 pass; an index of 2 kept from a longer list becomes -1 and
    // the prompt shows.
    if (index < 0 || index >= count) {
        Caption(combos, combo, SelectPrompt());
        index = -1;
    } else {
        Caption(combos, combo, names[index]);
    }
}

}  // namespace

void InitAsio(Platform::AudioDeviceList& devices, const AsioCombos& combos) {
    DriverNames = devices.GetDriverNames();
    if (DriverNames.size() > kMaxListed) DriverNames = DriverNames.mid(0, kMaxListed);
    DriverCount = qint16(DriverNames.size());
    // The range test runs before OpenDriver, so the driver is opened only with an index that lies
    // in the list just read.
    if (DriverIndex >= 0 && DriverIndex < DriverCount && devices.OpenDriver(DriverIndex)) {
        Caption(combos, 0, DriverNames[DriverIndex]);
        Enable(combos, 1, true);
        Enable(combos, 2, true);
        ListAsioInputs(devices, combos);
        ListAsioOutputs(devices, combos);
        return;
    }
    // A channel index has meaning only for an open driver, so all three choices are dropped
    // together.
    DriverIndex = InputChannel = OutputChannel = -1;
    Caption(combos, 0, SelectPrompt());
    Caption(combos, 1, QString());
    Caption(combos, 2, QString());
}

void ListAsioInputs(Platform::AudioDeviceList& devices, const AsioCombos& combos) {
    ListChannels(devices, combos, true);
}

void ListAsioOutputs(Platform::AudioDeviceList& devices, const AsioCombos& combos) {
    ListChannels(devices, combos, false);
}

bool ChoiceComplete() { return DriverIndex >= 0 && InputChannel >= 0 && OutputChannel >= 0; }

void ResetState() {
    DriverIndex = InputChannel = OutputChannel = -1;
    DriverNames.clear();
    InputNames.clear();
    OutputNames.clear();
    DriverCount = InputCount = OutputCount = 0;
    VerifyAvailable = 0;
}

}  // namespace AsioChoice
