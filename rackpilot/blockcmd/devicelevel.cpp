// Device-level blocks: channel link bytes, noise generator, input and output sources, routing.
#include "rackpilot/blockcmd/blockcommands.h"
#include "rackpilot/blockcmd/blockpattern.h"
#include "rackpilot/blockcmd/blocktexts.h"
#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/memorymap.h"
#include "rackpilot/link/starttables.h"

namespace BlockCommands {
namespace {
namespace PF = DeviceTables::ProgramField;
namespace SF = DeviceTables::SettingsField;

// Sends, shows and takes over device-wide values: the noise generator, kept in the settings block,
// and the link bytes, sources and routing points, kept in the program image. The senders read the
// stored bytes and return -1 for arguments out of range, so a caller changes the stored value
// first and sends afterwards. The show routines draw from the same stored bytes. The noise state
// ties the parts together: while it is on, the source combos are locked and the source lines
// hidden, so a change of it redraws those too.
constexpr int kNoiseOn = SF::kNoiseGenerator;        // 1 = on
constexpr int kNoiseType = SF::kNoiseGenerator + 1;  // 0 white, otherwise pink
constexpr int kNoiseLevel = SF::kNoiseGenerator + 2;
constexpr int kLinkBytes = 4;  // 1027..1030
constexpr int kSourceLines = 12;

bool NoiseOn(qint16 device) { return Settings(device)[kNoiseOn] == 1; }

// The panel takes the level before the type, while the settings block and the device command hold
// the type before the level.
void UploadNoiseGenerator(EditViews* views, qint16 device) {
    const auto& s = Settings(device);
    OnWindow(views, [&](EditViews& v) {
        v.NoiseGeneratorUpload(s[kNoiseOn], s[kNoiseLevel], s[kNoiseType]);
    });
}

// Visibility of the source lines 0..11 of the block diagram for sources s of outputs 0..3.
std::array<bool, kSourceLines> SourceLineVisibility(const std::array<quint8, 4>& s, int outputs) {
    std::array<bool, kSourceLines> on{};
    on[0] = s[0] != 1;
    on[1] = s[0] != 0;
    on[2] = s[1] != 1;
    on[3] = s[1] != 0;
    if (outputs < 4) return on;
    // Outputs 2 and 3 draw from the A/B pair (first two lines) or the C/D pair (last two).
    for (int i = 2; i < 4; ++i) {
        const int first = 4 * (i - 1);
        if (s[i] < 4) {
            on[first] = s[i] != 1;
            on[first + 1] = s[i] != 0;
        } else {
            on[first + 2] = s[i] != 5;
            on[first + 3] = s[i] != 4;
        }
    }
    return on;
}
}  // namespace

qint16 SendLinkSettings(qint16 device) {
    if (!IsSlot(device)) return -1;
    const auto& image = Image(device);
    // This is a memory write, not a block command: the target address uses the device's own field
    // offset, while the bytes are cut from the image at PF::kInputLink.
    return DeviceLink::SendWriteBlock(
        device, quint32(DeviceSlots::kLiveProgramAddress + DeviceTables::FieldOffsets().InputLink),
        std::span<const quint8>(image).subspan(PF::kInputLink, kLinkBytes));
}

qint16 SendNoiseGenerator(qint16 device) {
    if (!IsSlot(device)) return -1;
    const auto& s = Settings(device);
    return Send(device, DeviceLink::CmdNoiseGenerator,
                {s[kNoiseOn], s[kNoiseType], s[kNoiseLevel]});
}

void SyncNoiseGeneratorFromDevice(EditViews* views, qint16 device,
                                  const DeviceTables::SettingsBlock& received) {
    if (!SyncAllowed(device)) return;
    auto& s = Settings(device);
    // Switch and type are compared together because both change what the source labels read; the
    // level affects the generator panel alone.
    if (s[kNoiseOn] != received[kNoiseOn] || s[kNoiseType] != received[kNoiseType]) {
        // Stored before the redraws, which read the settings again through NoiseOn and would
        // otherwise draw the old state.
        s[kNoiseOn] = received[kNoiseOn];
        s[kNoiseType] = received[kNoiseType];
        UploadNoiseGenerator(views, device);
        // The input sources are locked while the noise plays, whoever switched it.
        ShowInputSource(views, device, 0);
        ShowInputSource(views, device, 1);
        ShowOutputSources(views, device);
    }
    // When the level changes along with the switch or type, the first upload still carries the old
    // level and this second one corrects it.
    if (s[kNoiseLevel] != received[kNoiseLevel]) {
        s[kNoiseLevel] = received[kNoiseLevel];
        UploadNoiseGenerator(views, device);
    }
}

qint16 SendInputSource(qint16 device, qint16 input) {
    if (!IsSlot(device) || !IsInput(input)) return -1;
    const qint16 bit = BitBytes::GetBit(input, Image(device)[PF::kInputSource]);
    return Send(device, DeviceLink::CmdInputSource, {0, quint8(input), quint8(bit)});
}

void ShowInputSource(EditViews* views, qint16 device, qint16 input) {
    if (!IsSlot(device) || input < 0 || input > 1) return;  // combos of inputs 0 and 1 only
    const qint16 variant = DeviceTables::DeviceTable[device].Variant;
    const qint16 bit = BitBytes::GetBit(input, Image(device)[PF::kInputSource]);
    // Variants 1 and 6 show the stored source bit; other variants show entry 0 even when the bit
    // is 1.
    const int entry = (variant == 1 || variant == 6) ? bit : 0;
    const bool enabled = !NoiseOn(device);
    OnWindow(views, [&](EditViews& v) {
        v.ComboCaption(EditCombo::ComboInpSrc, input, CodeText(v.Texts().InputSourceNames, entry));
        v.ComboEnabled(EditCombo::ComboInpSrc, input, enabled);
    });
}

qint16 SendOutputSources(qint16 device) {
    if (!IsSlot(device)) return -1;
    const auto& image = Image(device);
    const int s = PF::kOutputSource;
    // The leading 0 selects the output sources; SendRoutingPoint uses the same command with 1. All
    // four source bytes go out, for two-output models as well.
    return Send(device, DeviceLink::CmdRouting,
                {0, 0, 0, image[s], image[s + 1], image[s + 2], image[s + 3]});
}

void ShowOutputSources(EditViews* views, qint16 device) {
    // Checked here because this routine calls the window directly instead of through OnWindow.
    if (!IsSlot(device) || !views) return;
    const int outputs = DeviceSlots::IsFourChannelModel(device) ? 4 : 2;
    const auto& image = Image(device);
    const std::array<quint8, 4> sources = {image[PF::kOutputSource], image[PF::kOutputSource + 1],
                                           image[PF::kOutputSource + 2],
                                           image[PF::kOutputSource + 3]};
    const bool noise = NoiseOn(device);
    const QString noiseText =
        Settings(device)[kNoiseType] == 0 ? QStringLiteral("W. NOISE") : QStringLiteral("P. NOISE");
    for (int i = 0; i < outputs; ++i) {
        views->ComboEnabled(EditCombo::ComboSrc, i, !noise);
        // The combo keeps the caption of the stored source even while noise plays; the label is
        // what switches to the noise name.
        views->ComboCaption(EditCombo::ComboSrc, i,
                            CodeText(views->Texts().SourceNames, sources[i]));
        views->SourceLabelCaption(
            i, noise
                   ? noiseText
                   : QStringLiteral("IN-") + QString::fromLatin1(ChannelMarks::ChannelLetters[i]));
    }
    // Starts all off, so noise hides every line. The loop below writes all twelve, which also
    // clears lines left from a device with four outputs.
    std::array<bool, kSourceLines> lines{};
    if (!noise) lines = SourceLineVisibility(sources, outputs);
    for (int k = 0; k < kSourceLines; ++k) views->SetVisible(EditElement::LineSource, k, lines[k]);
}

qint16 SendRoutingPoint(qint16 device, qint16 a, qint16 b) {
    if (!IsSlot(device) || a < 0 || a > 1 || b < 0 || b > 3) return -1;
    // The matrix has four cells per a, so a = 1, b = 2 reads cell 6. The whole cell byte is sent,
    // not just the on bit.
    return Send(device, DeviceLink::CmdRouting,
                {1, quint8(a), quint8(b), Image(device)[PF::kMixMatrix + 4 * a + b]});
}

void ShowRoutingPoint(EditViews* views, qint16 device, qint16 a, qint16 b) {
    if (!IsSlot(device) || a < 0 || a > 1 || b < 0 || b > 3) return;
    const bool twoOutputs = !DeviceSlots::IsFourChannelModel(device);
    // Bit 7 of the cell decides whether the line shows; a two-output model hides b = 2 and 3 even
    // when their bit is set.
    const bool on = BitBytes::GetBit(7, Image(device)[PF::kMixMatrix + 4 * a + b]) == 1 &&
                    !(twoOutputs && b >= 2);
    OnWindow(views, [&](EditViews& v) { v.SetVisible(EditElement::LineRout, 2 * b + a, on); });
}

}  // namespace BlockCommands
