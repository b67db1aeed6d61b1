#include "eqwizard/shell/devicestate.h"

#include <algorithm>

#include "rackpilot/link/programimage.h"

namespace ModAEQDevice {
qint16 DeviceSlot = 0;
qint16 AeqChannel = 0;
void ResetState() {
    DeviceSlot = 0;
    AeqChannel = 0;
}
}  // namespace ModAEQDevice

namespace eqwizard::ModVar {

DeviceEntry DeviceInfo;
std::array<quint8, kSettingsBytes> SettingsImage{};
ProgramImageFields ProgramImage;
ProgramListRecord ProgramList;

void ResetState() {
    DeviceInfo = {};
    SettingsImage = {};
    ProgramImage = {};
    ProgramList = {};
}

const ProgramField* ProgramImageFields::At(quint16 offset) const {
    const auto it = std::find_if(Fields.begin(), Fields.end(),
                                 [offset](const ProgramField& f) { return f.Offset == offset; });
    return it == Fields.end() ? nullptr : &*it;
}

std::array<quint8, kSettingsBytes> UnpackSettings(std::span<const quint8> work) {
    std::array<quint8, kSettingsBytes> out{};
    std::copy_n(work.begin(), std::min<std::size_t>(work.size(), kSettingsBytes), out.begin());
    return out;
}

ProgramImageFields UnpackProgram(std::span<const quint8> work) {
    ProgramImageFields image;
    for (const ::ModVar::BlockField& f : ::ModVar::ProgramLayout()) {
        if (std::size_t(f.Offset) + f.Size > work.size()) break;
        ProgramField field;
        field.Offset = f.Offset;
        field.Rows = f.Rows;
        const auto bytes = work.subspan(f.Offset, f.Size);
        if (f.Rows == 0) {
            field.Plain.assign(bytes.begin(), bytes.end());
        } else {
            // The block holds Rows values of channel 0, then of channels 1, 2 and 3.
            for (int c = 0; c < kChannels; ++c) {
                const auto part = bytes.subspan(std::size_t(c) * f.Rows, f.Rows);
                field.PerChannel[std::size_t(c)].assign(part.begin(), part.end());
            }
        }
        image.Fields.push_back(std::move(field));
    }
    return image;
}

}  // namespace eqwizard::ModVar
