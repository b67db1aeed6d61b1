// The channel-file hooks, empty until their subsystem fills them.
#include "rackpilot/chanfiles/chanfilehooks.h"

namespace ModEditDevice {
ChannelFileHooks ChannelFiles;
}  // namespace ModEditDevice
