// eqwizard/store/uploadedbands.h — the PEQ bands this tool last uploaded to each amplifier
// channel, kept in AEQ/UploadedBands.txt, so that a later upload tells an earlier correction's
// bands from bands set by hand.
#pragma once
#include <QString>
#include <QtGlobal>
#include <array>
#include <vector>

namespace CorrectionUpload {

using PeqBandBytes = std::array<quint8, 5>;  // type, frequency high, low, Q code, gain code

// Whether a band changes the sound: not bypassed (bit 7 of the gain byte clear), on a frequency
// of 20..20000 Hz, and not a bell or shelf at 0 dB.
bool BandActive(const PeqBandBytes& band);

// The bands last uploaded to channel of the amplifier with uniqueId, band i at index i, from the
// record in aeqFolder (ToolContext::AeqFolder); empty when none are known (no record, an
// unreadable one, or no folder to keep it in).
std::vector<PeqBandBytes> UploadedBands(const QString& aeqFolder, const QString& uniqueId,
                                        qint16 channel);

// Keeps bands as the last uploaded to that channel (empty: none). False when the record could
// not be written.
bool RecordUploadedBands(const QString& aeqFolder, const QString& uniqueId, qint16 channel,
                         const std::vector<PeqBandBytes>& bands);

}  // namespace CorrectionUpload
