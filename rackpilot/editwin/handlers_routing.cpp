// Edit handlers of the input sources, the routing sources, the mixing cells and the noise
// generator.

#include "rackpilot/blockcmd/modeditdevice.h"
#include "rackpilot/editwin/edithandlers.h"
#include "rackpilot/editwin/frmeditdevice.h"
#include "rackpilot/link/modcommon.h"
#include "rackpilot/link/moddevice.h"
#include "rackpilot/link/modlanguagestrings.h"
#include "rackpilot/link/modvar.h"
#include "rackpilot/widgets/uccombo.h"

namespace {
namespace PF = ModVar::ProgramField;
namespace SF = ModVar::SettingsField;
using EditHandlers::EditScope;

constexpr int kNoiseOn = SF::kNoiseGenerator;        // 0 off, 1 on
constexpr int kNoiseType = SF::kNoiseGenerator + 1;  // 0 white, 1 pink
constexpr int kNoiseLevel = SF::kNoiseGenerator + 2;

qint16 Dev() { return ModDevice::CurrentDevice; }
bool HasSecondInputSource(qint16 d) {
    const qint16 v = ModVar::DeviceTable[d].Variant;
    return v == 1 || v == 6;
}
// Sources offered to routing channel k: the A/B sources to CH-A and CH-B, all eight to CH-C, CH-D.
int SourceCount(qint16 k) { return k < 2 ? 4 : 8; }
}  // namespace

// ---- Input source (pairs IN-A/B and IN-C/D) ----

void FrmEditDevice::UCComboInpSrc_Click(qint16 Index) {
    const qint16 d = Dev();
    if (!ModVar::IsValidSlot(d) || Index < 0 || Index > 1) return;
    const qint16 bit = ModCommon::GetBit(Index, ModVar::ProgramImages[d][PF::kInputSource]);
    const auto& names = ModLanguageStrings::InputSourceNames;
    const bool second = HasSecondInputSource(d);
    EditHandlers::ShowPopup(
        UCComboInpSrc[Index], {names[0], names[1]}, second ? bit : 0, kOwnerInputSource, Index,
        second ? -1 : 1);  // without the network input its item shows greyed
}

// A variant without the second source offers it greyed: choosing changes nothing.
void FrmEditDevice::InpSrcSelectedItem(qint16 item) {
    const qint16 d = Dev();
    const qint16 p = ModCommon::PopupArg;
    if (!ModVar::IsValidSlot(d) || !HasSecondInputSource(d) || p < 0 || p > 1 || item < 0 ||
        item > 1)
        return;
    quint8& bits = ModVar::ProgramImages[d][PF::kInputSource];
    if (ModCommon::GetBit(p, bits) == item) return;
    const EditScope scope(*this);
    ModCommon::SetBit(p, item, bits);
    ModEditDevice::ShowInputSource(d, p);
    ModEditDevice::SendInputSource(d, p);
}

// ---- Routing sources CH-A .. CH-D ----

void FrmEditDevice::UCComboSrc_Click(qint16 Index) {
    const qint16 d = Dev();
    if (!ModVar::IsValidSlot(d) || Index < 0 || Index > 3) return;
    QStringList captions;
    for (int k = 0; k < SourceCount(Index); ++k) captions << ModLanguageStrings::SourceNames[k];
    EditHandlers::ShowPopup(UCComboSrc[Index], captions,
                            ModVar::ProgramImages[d][PF::kOutputSource + Index],
                            kOwnerRoutingSource, Index);
}

void FrmEditDevice::SrcRoutSelectedItem(qint16 item) {
    const qint16 d = Dev();
    const qint16 k = ModCommon::PopupArg;
    if (!ModVar::IsValidSlot(d) || k < 0 || k > 3 || item < 0 || item >= SourceCount(k)) return;
    auto& image = ModVar::ProgramImages[d];
    if (image[PF::kOutputSource + k] == item) return;
    const EditScope scope(*this);
    image[PF::kOutputSource + k] = quint8(item);
    if (k >= 2) {
        // CH-C and CH-D draw from one input pair: the other follows, keeping its kind of source.
        quint8& other = image[PF::kOutputSource + 5 - k];
        if (item < 4 && other >= 4) other = quint8(other - 4);
        else if (item >= 4 && other < 4) other = quint8(other + 4);
    }
    ModEditDevice::ShowOutputSources(d);
    ModEditDevice::SendOutputSources(d);
}

// ---- Mixing cells: UCRout1(i) is row a = i And 1 of output b = i \ 2 ----

void FrmEditDevice::UCRout1_StatusChanged(qint16 Index, qint16 status) {
    const qint16 d = Dev();
    if (!ModVar::IsValidSlot(d) || Index < 0 || Index > 7) return;
    const qint16 a = Index & 1, b = Index / 2;
    const EditScope scope(*this);
    ModCommon::SetBit(7, status, ModVar::ProgramImages[d][PF::kMixMatrix + 4 * a + b]);
    ModEditDevice::ShowRoutingPoint(d, a, b);
    ModEditDevice::SendRoutingPoint(d, a, b);
}

void FrmEditDevice::UCRout1_ValueChanged(qint16 Index, qint16 value) {
    const qint16 d = Dev();
    if (!ModVar::IsValidSlot(d) || Index < 0 || Index > 7) return;
    const qint16 a = Index & 1, b = Index / 2;
    const EditScope scope(*this);
    quint8& cell = ModVar::ProgramImages[d][PF::kMixMatrix + 4 * a + b];
    cell = quint8(ModCommon::GetBit(7, cell) * 128 + (value & 127));
    ModEditDevice::ShowRoutingPoint(d, a, b);
    ModEditDevice::SendRoutingPoint(d, a, b);
}

// ---- Noise generator (device-wide, settings bytes 57..59) ----

void FrmEditDevice::UCNoiseGenerator_LevelChanged(quint8 level) {
    const qint16 d = Dev();
    if (!ModVar::IsValidSlot(d)) return;
    const EditScope scope(*this);
    ModVar::DeviceSettings[d][kNoiseLevel] = level;
    ModEditDevice::SendNoiseGenerator(d);
}

void FrmEditDevice::UCNoiseGenerator_TypeChanged(quint8 type) {
    const qint16 d = Dev();
    if (!ModVar::IsValidSlot(d)) return;
    const EditScope scope(*this);
    ModVar::DeviceSettings[d][kNoiseType] = type;
    ModEditDevice::ShowOutputSources(d);
    ModEditDevice::SendNoiseGenerator(d);
}

void FrmEditDevice::UCNoiseGenerator_EnableChanged(quint8 on) {
    const qint16 d = Dev();
    if (!ModVar::IsValidSlot(d)) return;
    const EditScope scope(*this);
    ModVar::DeviceSettings[d][kNoiseOn] = on;
    ModEditDevice::ShowInputSource(d, 0);
    ModEditDevice::ShowInputSource(d, 1);
    ModEditDevice::ShowOutputSources(d);
    ModEditDevice::SendNoiseGenerator(d);
}
