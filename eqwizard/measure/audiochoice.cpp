/*
 * Lists the audio drivers and channels for a choice the caller owns, and mirrors that choice in
 * the combos of both pages. ListAudio checks and opens the chosen driver, then has ListChannels
 * read its inputs and outputs. Names travel back as return values, while indexes that no longer
 * fit are corrected in the AudioChoice passed by reference, so no state is held here between
 * calls.
 */
#include "eqwizard/measure/audiochoice.h"

#include "eqwizard/widgets/wizardchoicebox.h"
#include "platform/audio/audiodevicelist.h"

namespace eqwizard {

namespace {

// Keeps list positions within qint16, the type of the indexes in AudioChoice.
constexpr int kMaxListed = 32767;

// The caption of a combo with a list but no valid choice ("Choose sound card ..."): the
// language text already ends in " ...".

void Caption(const AudioCombos& combos, int first, const QString& text) {
    for (int i : {first, first + 3})
        if (combos[std::size_t(i)]) combos[std::size_t(i)]->cCaption(text);
}

// Entries first and first + 3 are the same combo on the two pages, so both are switched together:
// first = 2 reaches 2 and 5.
void Enable(const AudioCombos& combos, int first, bool on) {
    for (int i : {first, first + 3})
        if (combos[std::size_t(i)]) combos[std::size_t(i)]->eEnabled(on);
}

QStringList ListChannels(Platform::AudioDeviceList& devices, AudioChoice& choice,
                         const AudioCombos& combos, const QString& prompt, bool input) {
    // Bound by reference, so the -1 set below lands in the caller's choice.
    qint16& index = input ? choice.InputChannel : choice.OutputChannel;
    const int combo = input ? 1 : 2;
    const qint16 driver = choice.DriverIndex;
    const qint32 n = input ? devices.GetInputCount(driver) : devices.GetOutputCount(driver);
    // Without channels the combo is disabled and blank instead of prompting for a choice that
    // cannot be made.
    if (n <= 0) {
        Enable(combos, combo, false);
        Caption(combos, combo, QString());
        index = -1;
        return {};
    }
    QStringList names = input ? devices.GetInputNames(driver) : devices.GetOutputNames(driver);
    if (names.size() > kMaxListed) names = names.mid(0, kMaxListed);
    Enable(combos, combo, true);
    // The old index is tested against the list after the cut: index 4 stays with five names and
    // becomes -1 with four.
    if (index < 0 || index >= names.size()) {
        Caption(combos, combo, prompt);
        index = -1;
    } else {
        Caption(combos, combo, names[index]);
    }
    return names;
}

}  // namespace

AudioLists ListAudio(Platform::AudioDeviceList& devices, AudioChoice& choice,
                     const AudioCombos& combos, const QString& prompt) {
    AudioLists lists;
    lists.DriverNames = devices.GetDriverNames();
    if (lists.DriverNames.size() > kMaxListed)
        lists.DriverNames = lists.DriverNames.mid(0, kMaxListed);
    const qint16 driver = choice.DriverIndex;
    // The driver must be open before its channels are listed; the range test in front keeps a
    // stale index from reaching OpenDriver.
    if (driver >= 0 && driver < lists.DriverNames.size() && devices.OpenDriver(driver)) {
        Caption(combos, 0, lists.DriverNames[driver]);
        Enable(combos, 1, true);
        Enable(combos, 2, true);
        lists.InputNames = ListAudioInputs(devices, choice, combos, prompt);
        lists.OutputNames = ListAudioOutputs(devices, choice, combos, prompt);
        return lists;
    }
    // The driver names are still returned after a failed open; only the channel lists stay empty.
    choice.DriverIndex = choice.InputChannel = choice.OutputChannel = -1;
    Caption(combos, 0, prompt);
    Caption(combos, 1, QString());
    Caption(combos, 2, QString());
    return lists;
}

QStringList ListAudioInputs(Platform::AudioDeviceList& devices, AudioChoice& choice,
                            const AudioCombos& combos, const QString& prompt) {
    return ListChannels(devices, choice, combos, prompt, true);
}

QStringList ListAudioOutputs(Platform::AudioDeviceList& devices, AudioChoice& choice,
                             const AudioCombos& combos, const QString& prompt) {
    return ListChannels(devices, choice, combos, prompt, false);
}

}  // namespace eqwizard
