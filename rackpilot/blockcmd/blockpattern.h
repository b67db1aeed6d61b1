// rackpilot/blockcmd/blockpattern.h — the pieces every block routine of BlockCommands shares:
// slot and channel checks, the command send, the linked-channel walk and the sync guard.
// Internal to the module.
#pragma once
#include <QtGlobal>
#include <array>
#include <initializer_list>
#include <span>
#include <vector>

#include "common/device/programimage.h"
#include "rackpilot/blockcmd/editviews.h"

namespace BlockCommands {

inline constexpr qint16 kFirstOutput = 4;

inline bool IsInput(qint16 channel) { return channel >= 0 && channel < 4; }
inline bool IsOutput(qint16 channel) { return channel >= 4 && channel < 8; }
inline int OutputIndex(qint16 channel) { return channel - kFirstOutput; }
// A channel's element in the per-channel tables of its side: the input, or o.
inline int SideIndex(qint16 channel) { return IsInput(channel) ? channel : OutputIndex(channel); }

bool IsSlot(qint16 device);
DeviceTables::ProgramImage& Image(qint16 device);      // device must be a slot
DeviceTables::SettingsBlock& Settings(qint16 device);  // device must be a slot

// One command with p1.. as given (the rest 0); returns its result.
qint16 Send(qint16 device, quint8 cmd, std::initializer_list<quint8> params);

// The channels a change of channel is repeated on, in sending order; empty for link mode 0 or
// a channel outside 0..7. Pair partners are taken whatever their own mode.
std::vector<qint16> LinkedChannels(qint16 device, qint16 channel);

// The slot is listed and its edit window open (both -1).
bool SyncAllowed(qint16 device);
// The edit window (views) shows the channel's page of the device.
bool IsShown(const EditViews* views, qint16 device, qint16 channel);

// Bytes base + element of each base, compared with or copied from another image.
bool SameBytes(const DeviceTables::ProgramImage& a, const DeviceTables::ProgramImage& b,
               std::span<const int> bases, int element);
void CopyBytes(DeviceTables::ProgramImage& to, int toElement,
               const DeviceTables::ProgramImage& from, int fromElement, std::span<const int> bases);
// The five PeqBand bytes at element of the band tables at bases (type .. gain).
PeqBandBytes ReadPeqBand(qint16 device, const std::array<int, 5>& bases, int element);
// Bit `from` of a byte copied into bit `to` of the same byte.
void CopyBit(quint8& byte, int from, int to);

// Takes the block's bytes at element over from the block read back; true when any differed.
bool TakeOverBlock(qint16 device, const DeviceTables::ProgramImage& received, int element,
                   std::span<const int> bases);
// The same for bit `bit` of image byte `byte`.
bool TakeOverBit(qint16 device, const DeviceTables::ProgramImage& received, int byte, int bit);

// Link routine of a block in per-channel tables (bases, plus offset such as 4 x band): copies
// the bytes from channel to each linked channel k, then calls send(k).
template <class SendFn>
void ApplyBlockToLinked(qint16 device, qint16 channel, std::span<const int> bases, int offset,
                        SendFn&& send) {
    for (qint16 k : LinkedChannels(device, channel)) {
        CopyBytes(Image(device), SideIndex(k) + offset, Image(device), SideIndex(channel) + offset,
                  bases);
        send(k);
    }
}

// The edit window, when there is one.
template <class F>
void OnWindow(EditViews* views, F&& f) {
    if (views) f(*views);
}

}  // namespace BlockCommands
