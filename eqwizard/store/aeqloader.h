// eqwizard/store/aeqloader.h — reading a stored AEQ back: the whole file decoded and checked
// into a buffer of its own and the check against the channel it is meant for; the file read is
// returned only when everything was accepted, so a refused file changes nothing.
#pragma once
#include <QString>
#include <QtGlobal>
#include <optional>

#include "eqwizard/store/aeqdeviceblock.h"
#include "eqwizard/store/aeqprojectfile.h"

namespace eqwizard {
struct DeviceState;
struct LanguageTable;
}  // namespace eqwizard

// The summary of a stored AEQ, for the session information panel.
struct StoredAeqInfoRecord {
    qint16 CorrectionType = 0;  // 0 FIR, 1 IIR, 2 FIR + IIR
    qint16 MagnCorrOn = 0, PhaseCorrOn = 0;  // 1 when the stored design corrects it
    qint16 TapCount = 0, IirCount = 0;
    qint16 Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0;
};

// A stored AEQ as read: the file's items, its decoded block and the summary.
struct StoredAeq {
    QString Path;  // the file it was read from
    AeqProjectFile::AeqProject File;
    AeqDeviceBlock::Decoded Block;
    StoredAeqInfoRecord Info;
};

namespace AeqLoader {

enum class Result {
    Loaded,
    Unreadable,         // missing or unreadable file
    WrongFormat,        // another version than 20
    Damaged,            // a count, a length or the block does not hold
    FirNotPossible,     // a FIR correction for a channel that takes IIR only
    IirNotPossible,     // an IIR correction for a channel that takes none
    FirIirNotPossible,  // FIR + IIR for a channel that cannot take both
    TooManyTaps,
    TooManySections,
};

// What a channel can take: 0 nothing, 1 IIR only (inputs, outputs with crossover mode 1 or
// 2), 2 FIR and IIR (outputs with crossover mode 0). From the program image of device.
qint32 GetChannelAeqCapability(const eqwizard::DeviceState& device, qint16 channel);

// Reads and decodes path into out; out is written only on Loaded. A file larger than any
// stored AEQ (Damaged) is refused from its size, one of another version (WrongFormat), or whose
// block or lengths do not hold (Damaged), from its head, before the rest is read.
Result ReadStoredAeq(const QString& path, StoredAeq& out);
// The channel check of a read file, in the order the messages are given.
Result CheckForChannel(const StoredAeq& aeq, qint32 capability, qint32 firTapsMax,
                       qint32 peqBands);

// The language key of a result's message and of its title ("" for Loaded).
QString MessageKey(Result r);
QString TitleKey(Result r);

// Sections and taps about to be sent to a device must be values it takes: 20..20000 Hz,
// Q code 0..100, gain code 0..60, at most maxSections sections and 512 taps.
bool SectionsAreSendable(const std::vector<qint32>& freq, const std::vector<qint32>& qCode,
                         const std::vector<qint32>& gainCode, qint32 maxSections);

}  // namespace AeqLoader

namespace StateFileStore {
// The project loader: reads newFile, checks it for channel ch of device and shows the message of a
// refusal (exclamation, OK). The file read when it was accepted, none when it was refused.
std::optional<StoredAeq> LoadAEQFromPrj(const eqwizard::LanguageTable& language,
                                        const eqwizard::DeviceState& device, qint16 ch,
                                        const QString& newFile);
}  // namespace StateFileStore
