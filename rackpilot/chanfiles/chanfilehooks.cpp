// The channel-file hooks, empty until the composition root fills them.
#include "rackpilot/chanfiles/chanfilehooks.h"

namespace BlockCommands {
ChannelFileHooks ChannelFiles;
}  // namespace BlockCommands
