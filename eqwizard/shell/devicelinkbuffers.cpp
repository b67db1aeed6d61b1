#include "eqwizard/shell/devicelinkbuffers.h"

namespace eqwizard::DeviceLink {

quint8 Id2 = 0x46;
std::array<quint8, 2049> DeviceReply{};
std::array<quint8, 801> PayloadBuffer{};
bool ControlsUpdating = false;

void ResetState() {
    Id2 = 0x46;
    DeviceReply = {};
    PayloadBuffer = {};
    ControlsUpdating = false;
}

}  // namespace eqwizard::DeviceLink
