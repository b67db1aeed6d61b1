// rackpilot/mainwin/discoverylists.h — DiscoveryLists: the devices the announce handler leaves
// alone because the user released or removed them.
#pragma once
#include "rackpilot/link/devicelink.h"

// Unique ids (key) and link kinds (value) from index 1. The main window owns them and empties
// each to one entry per slot when it loads; disconnecting and removing a device add to them.
struct DiscoveryLists {
    DeviceLink::StringPairList LanUdidList;      // devices released
    DeviceLink::StringPairList RemovedUdidList;  // devices removed
};
