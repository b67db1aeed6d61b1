// rackpilot/chanfiles/chanfilehooks.h — the channel preset and PEQ/target file commands the edit
// window's file buttons call; the composition root owns and fills them and hands them to the edit
// window (an empty one makes its button say the function is not available).
#pragma once
#include <QtGlobal>
#include <functional>

namespace BlockCommands {

// kind of the PEQ files: 0 input PEQ, 1 output PEQ, 2 output target EQ. Each answers false
// when cancelled or refused (it said why).
struct ChannelFileHooks {
    std::function<bool(qint16 d, qint16 ch)> LoadChannelPreset;
    std::function<bool(qint16 d, qint16 ch)> SaveChannelPreset;
    std::function<bool(qint16 d, qint16 ch, qint16 kind)> LoadPeqFile;
    std::function<bool(qint16 d, qint16 ch, qint16 kind)> SavePeqFile;
};

template <class Visit>
void ForEachHook(const ChannelFileHooks& h, Visit&& v) {
    v("BlockCommands::ChannelFiles.LoadChannelPreset", h.LoadChannelPreset);
    v("BlockCommands::ChannelFiles.SaveChannelPreset", h.SaveChannelPreset);
    v("BlockCommands::ChannelFiles.LoadPeqFile", h.LoadPeqFile);
    v("BlockCommands::ChannelFiles.SavePeqFile", h.SavePeqFile);
}
static_assert(sizeof(ChannelFileHooks) == 4 * sizeof(std::function<void()>),
              "a new entry of ChannelFileHooks belongs in ForEachHook too");

}  // namespace BlockCommands
