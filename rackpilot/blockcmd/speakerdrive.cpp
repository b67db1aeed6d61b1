// Output load mode (speaker drive): nibble storage by the model's pair rule, command, display.
#include "rackpilot/blockcmd/blockcommands.h"
#include "rackpilot/blockcmd/blockpattern.h"
#include "rackpilot/blockcmd/blocktexts.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/starttables.h"

namespace BlockCommands {
namespace {
namespace PF = DeviceTables::ProgramField;

constexpr int kLoadCount = 5;
const QColor kShapeOn{0, 0, 255};
const QColor kShapeOff{64, 64, 64};

bool IsOutputIndex(qint16 output) { return output >= 0 && output < 4; }
bool IsNibble(qint16 value) { return value >= 0 && value <= 15; }
// Two outputs share one byte: outputs 0 and 1 use the first, 2 and 3 the second. The even output
// has the low nibble, so output 3 is the high nibble of byte kOutputModes + 1.
int ModeByte(qint16 output) { return PF::kOutputModes + output / 2; }
int NibbleShift(qint16 output) { return output % 2 == 0 ? 0 : 4; }
qint16 Nibble(quint8 byte, qint16 output) { return qint16((byte >> NibbleShift(output)) & 0x0F); }

// Models whose two outputs of a pair always share one load mode.
bool SharesPairMode(qint16 model) {
    return model == 0 || model == 1 || model == 2 || model == 4 || model == 5 || model == 8;
}

// A load the model does not offer shows as load 0; an unknown model shows 0 throughout.
qint16 ShownLoad(qint16 model, qint16 mode) {
    // Only the display is changed here; the stored nibble keeps its value. Model 8 with mode 4
    // shows 0, while mode 2 passes through.
    switch (model) {
        case 0:
        case 2:
        case 5:
            return (mode == 1 || mode == 2) ? 0 : mode;
        case 1:
        case 4:
            return (mode == 1 || mode == 2 || mode == 4) ? 0 : mode;
        case 3:
        case 8:
            return (mode == 1 || mode == 4) ? 0 : mode;
        case 6:
        case 7:
            return mode == 4 ? 0 : mode;
        default:
            return 0;
    }
}
}  // namespace

// The 0 for a bad slot or output looks the same as a stored mode 0, so a caller that must tell
// them apart checks the arguments first.
qint16 GetOutputMode(qint16 device, qint16 output) {
    if (!IsSlot(device) || !IsOutputIndex(output)) return 0;
    return Nibble(Image(device)[ModeByte(output)], output);
}

qint16 GetReceivedOutputMode(const DeviceTables::ProgramImage& received, qint16 output) {
    if (!IsOutputIndex(output)) return 0;
    return Nibble(received[ModeByte(output)], output);
}

void SetOutputMode(qint16 device, qint16 output, qint16 value) {
    if (!IsSlot(device)) return;
    const qint16 model = DeviceTables::DeviceTable[device].ModelCode;
    if (model < 0 || model > 8) return;
    if (SharesPairMode(model))
        SetOutputModeShared(device, output, value);
    else
        SetOutputModeSingle(device, output, value);
}

void SetOutputModeShared(qint16 device, qint16 output, qint16 value) {
    if (!IsSlot(device) || !IsOutputIndex(output) || !IsNibble(value)) return;
    // Writes both nibbles at once, so the pair cannot differ: 3 becomes 0x33. The nibble check
    // keeps the largest result at 15 * 17 = 255, which still fits the byte.
    Image(device)[ModeByte(output)] = quint8(value * 16 + value);
}

void SetOutputModeSingle(qint16 device, qint16 output, qint16 value) {
    if (!IsSlot(device) || !IsOutputIndex(output) || !IsNibble(value)) return;
    quint8& byte = Image(device)[ModeByte(output)];
    const int shift = NibbleShift(output);
    // Clears this output's nibble before setting it, so the neighbour survives: 0x21 with output 1
    // and value 4 becomes 0x01, then 0x41.
    byte = quint8((byte & ~(0x0F << shift)) | (value << shift));
}

qint16 SendSpeakerDrive(qint16 device, qint16 output) {
    if (!IsSlot(device) || !IsOutputIndex(output)) return -1;
    // Names the pair by its even output and sends the whole byte, so outputs 2 and 3 both give
    // first parameter 2 and the same command.
    return Send(device, DeviceLink::CmdSpeakerDrive,
                {quint8(2 * (output / 2)), Image(device)[ModeByte(output)]});
}

void ShowSpeakerDrive(EditViews* views, qint16 device, qint16 output) {
    if (!IsSlot(device) || !IsOutputIndex(output) || !views) return;
    const qint16 model = DeviceTables::DeviceTable[device].ModelCode;
    // Both outputs are redrawn whichever was asked for, since a shared write changes both.
    const std::array<qint16, 2> pair = {qint16(2 * (output / 2)), qint16(2 * (output / 2) + 1)};
    std::array<qint16, 2> shown{};
    for (int i = 0; i < 2; ++i) {
        shown[i] = ShownLoad(model, GetOutputMode(device, pair[i]));
        views->BlockOutputSpeakerDrive(pair[i], CodeText(DeviceTables::LoadNames, shown[i]));
    }
    // Colours all five shapes for each output, so the formerly lit one goes dark. A stored value
    // above 4 that ShownLoad passes on lights none.
    for (int load = 0; load < kLoadCount; ++load)
        for (int i = 0; i < 2; ++i)
            views->ShapeColor(SpeakerShape(load), pair[i], shown[i] == load ? kShapeOn : kShapeOff);
}

void SyncSpeakerDriveFromDevice(EditViews* views, qint16 device,
                                const DeviceTables::ProgramImage& received, qint16 output) {
    if (!SyncAllowed(device) || !IsOutputIndex(output)) return;
    const qint16 mode = GetReceivedOutputMode(received, output);
    // Only the asked output's nibble decides; if it is equal, neither image nor views are touched.
    // Otherwise SetOutputMode applies the pair rule, so on a shared model the received mode lands
    // in both nibbles. With null views the image is still updated.
    if (mode == GetOutputMode(device, output)) return;
    SetOutputMode(device, output, mode);
    ShowSpeakerDrive(views, device, output);
}

}  // namespace BlockCommands
