#include "rackpilot/link/grouprecord.h"

#include <algorithm>

#include "common/device/devicerecords.h"
#include "common/device/programimage.h"
#include "rackpilot/link/blockranges.h"
#include "rackpilot/link/commonhelpers.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/groupservices.h"

namespace Grouping {
std::array<GroupRecord, kGroupCount> GroupTable{};
std::array<qint32, kGroupCount> WindowTop{};
std::array<qint32, kGroupCount> WindowLeft{};
std::array<qint16, GroupRecord::kMembers> ChannelConflict{};
std::array<qint16, GroupRecord::kMembers> ClaimLeftOnDevice{};
std::array<qint16, GroupRecord::kMembers> ChannelPeqOutOfStep{};

void SetGroupPeqFlat(GroupRecord& g) {
    constexpr std::array<quint16, GroupRecord::kBands> kFreq = {62,   125,  250,  500,  1000, 2000,
                                                                4000, 4000, 4000, 4000, 4000, 4000};
    g.Mute = 0;
    g.Gain = 120;
    g.PeqBypass = 0;
    for (int b = 0; b < GroupRecord::kBands; ++b) {
        g.PeqType[b] = 0;
        g.PeqFreqHigh[b] = quint8(kFreq[b] >> 8);
        g.PeqFreqLow[b] = quint8(kFreq[b] & 0xFF);
        g.PeqQ[b] = 21;
        g.PeqGain[b] = 30;
    }
    g.ChannelExtra = {};
}

GroupRecord EmptyGroupRecord() {
    GroupRecord g;
    g.WindowHandle = 255;
    g.WindowHandle2 = 255;
    SetGroupPeqFlat(g);
    for (std::size_t k = 0; k < g.Extra1.size(); k += 2) {  // 256 little-endian words of 255
        g.Extra1[k] = 0xFF;
        g.Extra1[k + 1] = 0;
    }
    g.SyncMode = 2;
    return g;
}

void ResetAllGroups() {
    GroupTable.fill(EmptyGroupRecord());
    ChannelConflict.fill(0);
    ClaimLeftOnDevice.fill(0);
    ChannelPeqOutOfStep.fill(0);
}

void ResetState() {
    ResetAllGroups();
    WindowTop = {};
    WindowLeft = {};
    GroupServices = {};
    WindowGroup = 0;
    AddGroupMode = 0;
    CurrentGroup = EditGroup = ClosingByProgram = RefreshingGroupWindow = 0;
    GroupWindowMode = {};
    GroupCursorFlags = {};
    GroupPlotRange.fill({-30.0f, 30.0f});
}

void SendDeviceGroupByte(qint16 slot) {
    if (slot < 1 || slot >= DeviceTables::kSlotCount) return;
    DeviceLink::TxPayload[0] =
        DeviceTables::DeviceSettings[slot][DeviceTables::SettingsField::kDeviceGroupBits];
    CommonHelpers::LastResult =
        DeviceLink::SendCommand(slot, DeviceLink::CmdWriteBlock, 0, 0,
                                DeviceTables::SettingsField::kDeviceGroupBits, 0, 1, 0, 0, 0);
}
}  // namespace Grouping

bool EncodeGroupRecord(Platform::ByteWriter& out, const GroupRecord& g) {
    Platform::ByteWriter w;
    if (!EncodeFileText(w, g.Name)) return false;
    w.I16LE(g.InUse);
    w.I16LE(g.WindowState);
    w.I32LE(g.WindowHandle);
    w.I32LE(g.WindowHandle2);
    w.U8(g.Mute);
    w.U8(g.Gain);
    w.U8(g.PeqBypass);
    for (const auto* t : {&g.PeqType, &g.PeqFreqHigh, &g.PeqFreqLow, &g.PeqQ, &g.PeqGain})
        w.Put(*t);
    w.Put(g.ChannelExtra);
    EncodeWords(w, g.ChannelWords);
    EncodeWords(w, g.Members);
    w.Put(g.Extra1);
    w.I16LE(g.PeqCount);
    w.Put(g.Extra2);
    w.I16LE(g.SyncMode);
    out.Put(w.Bytes());
    return true;
}

bool GroupRecordIsSane(const GroupRecord& g) {
    constexpr int kMaxGain = 240, kMaxType = BlockRanges::kPeqTypeMax,
                  kMinFreq = BlockRanges::kPeqFreqMin, kMaxFreq = BlockRanges::kPeqFreqMax,
                  kMaxQ = BlockRanges::kPeqQIndexMax, kMaxBandGain = BlockRanges::kPeqGainIndexMax;
    auto isFlag = [](qint16 v) { return v == 0 || v == -1; };
    if (!isFlag(g.InUse)) return false;
    if (g.InUse == 0) return true;  // an unused record is never sent; a new group resets it
    if (g.Mute > 1 || g.PeqBypass > 1 || g.Gain > kMaxGain) return false;
    if (g.PeqCount < 0 || g.PeqCount > GroupRecord::kBands) return false;
    for (int b = 0; b < GroupRecord::kBands; ++b) {
        const int freq = g.PeqFreqHigh[b] * 256 + g.PeqFreqLow[b];
        if (g.PeqType[b] > kMaxType || freq < kMinFreq || freq > kMaxFreq || g.PeqQ[b] > kMaxQ ||
            (g.PeqGain[b] & 0x7F) > kMaxBandGain)
            return false;
    }
    return std::all_of(g.ChannelWords.begin(), g.ChannelWords.end(), isFlag) &&
           std::all_of(g.Members.begin(), g.Members.end(), isFlag);
}

bool DecodeGroupRecord(Platform::ByteReader& r, GroupRecord& out) {
    GroupRecord g;
    const bool ok = DecodeFileText(r, g.Name) && r.I16LE(g.InUse) && r.I16LE(g.WindowState) &&
                    r.I32LE(g.WindowHandle) && r.I32LE(g.WindowHandle2) && r.U8(g.Mute) &&
                    r.U8(g.Gain) && r.U8(g.PeqBypass) && r.Take(g.PeqType) &&
                    r.Take(g.PeqFreqHigh) && r.Take(g.PeqFreqLow) && r.Take(g.PeqQ) &&
                    r.Take(g.PeqGain) && r.Take(g.ChannelExtra) && DecodeWords(r, g.ChannelWords) &&
                    DecodeWords(r, g.Members) && r.Take(g.Extra1) && r.I16LE(g.PeqCount) &&
                    r.Take(g.Extra2) && r.I16LE(g.SyncMode);
    if (!ok) return false;
    out = std::move(g);
    return true;
}
