/*
 * Builds the device commands that switch processing off for a sweep and those that bring it back,
 * and sends them over the bridge. PreparationFrames makes both sets from the same program bytes;
 * DevicePreparation stores the restore set when it switches off and later sends exactly that.
 * Calls therefore come in pairs, switch-off first, with m_pending marking the time between. Send
 * handles retries and gives up on the rest of a call once the bridge has timed out.
 */
#include "eqwizard/measure/preparedevice.h"

#include "eqwizard/bridge/toollink.h"
#include "eqwizard/bridge/wizarddevicelink.h"
#include "eqwizard/shell/devicestate.h"
#include "eqwizard/shell/wizardlanguagetable.h"
#include "common/bridge/bridgemessage.h"
#include "platform/msgbox.h"

namespace eqwizard {

namespace {
// Byte offsets into the program block. The dynamics parameters hold one byte per channel, four in
// a row, so the gate attack of the third input is at 59 + 2 = 61.
inline constexpr int kGateThreshold = 55, kGateAttack = 59, kGateRelease = 63;
inline constexpr int kDlfLow = 67, kDlfHigh = 71, kDlfSpeed = 75, kDlfSpeed2 = 79;
inline constexpr int kInputPeqBypass = 83, kXoverMode = 378, kFirBypass = 415;
inline constexpr int kOutputPeqBypass = 525;
inline constexpr int kCompThreshold = 967, kCompAttack = 971, kCompRelease = 975;
inline constexpr int kCompRatio = 979, kCompKnee = 983, kCompMakeup = 987, kCompAuto = 991;
inline constexpr int kLimThreshold = 995, kLimAttack = 999, kLimRelease = 1003;
inline constexpr quint8 kReleaseOff = 133;  // release index 5 with the off bit 7
inline constexpr quint8 kBoostOff = 228;    // boost 100 with the off bit 7
inline constexpr quint8 kCmdGate = 13, kCmdDlf = 34, kCmdPeakLimiter = 11;
inline constexpr quint8 kCmdRmsCompressor = 10, kCmdPeqBypass = 8, kCmdFirBypass = 33;
}  // namespace

// Both directions follow the same path, so they yield the same blocks in the same order and differ
// only in the bytes that switch a block off.
std::vector<PrepFrame> PreparationFrames(const std::array<bool, 3>& options, qint16 channel,
                                         qint16 saveFileMode, bool restore,
                                         const std::function<quint8(int)>& b) {
    const auto in = [](int i) { return QString(QChar(char16_t(u'A' + i))); };
    std::vector<PrepFrame> out;
    if (options[0]) {
        for (int i = 0; i < 4; ++i) {
            // A command carries the block's full settings, so the stored attack and threshold go
            // along even when switching off; only the release byte is replaced.
            out.push_back({kCmdGate,
                           {quint8(i), b(kGateAttack + i),
                            restore ? b(kGateRelease + i) : kReleaseOff, b(kGateThreshold + i)},
                           QStringLiteral("GATE IN ") + in(i)});
            out.push_back({kCmdDlf,
                           {quint8(i), restore ? b(kDlfLow + i) : kBoostOff, b(kDlfHigh + i),
                            b(kDlfSpeed + i), b(kDlfSpeed2 + i)},
                           QStringLiteral("DLF IN ") + in(i)});
        }
        for (int o = 0; o < 4; ++o) {
            const QString out1 = QString::number(o + 1);
            out.push_back({kCmdPeakLimiter,
                           {quint8(o), b(kLimAttack + o), restore ? b(kLimRelease + o) : kReleaseOff,
                            b(kLimThreshold + o)},
                           QStringLiteral("LIMITER OUT ") + out1});
            out.push_back({kCmdRmsCompressor,
                           {quint8(o), b(kCompAttack + o),
                            restore ? b(kCompRelease + o) : kReleaseOff, b(kCompThreshold + o),
                            b(kCompRatio + o), b(kCompKnee + o), b(kCompMakeup + o),
                            b(kCompAuto + o)},
                           QStringLiteral("COMPRESSOR OUT ") + out1});
        }
    }
    const bool input = channel >= 0 && channel <= 3;
    const bool output = channel >= 4 && channel <= 7;
    // Channel 6 becomes output index 2. For a channel outside 0 to 7 the result is meaningless,
    // but the conditions below then keep it from being used.
    const int index = input ? channel : channel - 4;
    const quint8 active = saveFileMode == 0 ? 1 : 0;
    if (options[1] && (input || output)) {
        // The bypass byte holds one bit per channel. With a stored value of 4 and index 2, (4 >>
        // 2) & 1 gives 1, so a filter that was bypassed before the sweep stays bypassed after the
        // restore.
        const int bits = b(input ? kInputPeqBypass : kOutputPeqBypass);
        const quint8 v = restore ? quint8((bits >> index) & 1) : active;
        out.push_back({kCmdPeqBypass, {quint8(input ? 0 : 1), quint8(index), v},
                       QStringLiteral("PEQ")});
    }
    // The output test must precede the crossover read, since the index counts from the first
    // output only for an output channel.
    if (options[2] && output && b(kXoverMode + index) == 0) {
        const quint8 v = restore ? quint8((b(kFirBypass) >> index) & 1) : active;
        out.push_back({kCmdFirBypass, {quint8(index), v}, QStringLiteral("FIR")});
    }
    return out;
}


bool DevicePreparation::Send(const PrepFrame& f) {
    if (!m_link || !m_device || m_silent) return false;
    // Sent twice at most: a frame counts only when the bridge answered and the amplifier stayed
    // connected.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // P is zero-initialised, so parameters a shorter command does not set go out as 0.
        const auto reply = DeviceLink::SendDeviceCommandViaBridge(
            *m_link, f.Command, f.P[0], f.P[1], f.P[2], f.P[3], f.P[4], f.P[5], f.P[6], f.P[7]);
        if (reply) {
            // Follows each answer, including one that reports the amplifier as disconnected; that
            // case still gets the second attempt.
            m_device->DeviceInfo.Connected = reply->Connected ? -1 : 0;
            if (reply->Connected) return true;
        }
        // A bridge that let a frame wait its whole time-out answers the next ones no sooner: the
        // rest of the call is not sent, so the dialog is not held for a time-out per frame.
        if (m_link->LastStatus == Platform::BridgeStatus::TimedOut) {
            m_silent = true;
            return false;
        }
    }
    return false;
}

void DevicePreparation::PrepareDeviceForMeasure(const std::array<bool, 3>& options, qint16 channel,
                                                qint16 saveFileMode, bool restore) {
    // Cleared for each call, so a time-out while switching off does not keep the later restore
    // from being tried.
    m_silent = false;
    if (restore) {
        // A restore without a preceding switch-off does nothing, which lets the dialogs call it on
        // every way out. The other arguments are ignored here, so options changed during the sweep
        // do not affect what is restored.
        if (!m_pending) return;
        m_pending = false;
        m_unrestored.clear();
        // After a time-out Send refuses the remaining frames at once, and their blocks are listed
        // too: if the third of 18 frames times out, it and the 15 after it are named.
        for (const PrepFrame& f : m_restore)
            if (!Send(f)) m_unrestored << f.Block;
        m_restore.clear();
        if (!m_unrestored.isEmpty()) {
            const auto text = [this](const QString& key) {
                return m_language ? m_language->GetLangText(key) : QString();
            };
            Platform::MsgBox(text(QStringLiteral("StrMisNotRestored")) + QStringLiteral(" ") +
                                 m_unrestored.join(QStringLiteral(", ")),
                             Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                             text(QStringLiteral("StrIRTitleFrame_1")));
        }
        return;
    }
    // The stored values as they are now: the restore sends these whatever changes meanwhile.
    const auto image = [this](int at) {
        return m_device ? m_device->ProgramImage.ByteAt(at) : quint8(0);
    };
    m_restore = PreparationFrames(options, channel, saveFileMode, true, image);
    // Set before the first frame goes out, so a switch-off that gets only partly through is still
    // followed by a restore of all its blocks.
    m_pending = true;
    for (const PrepFrame& f : PreparationFrames(options, channel, saveFileMode, false, image))
        Send(f);
}

}  // namespace eqwizard
