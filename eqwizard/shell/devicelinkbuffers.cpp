/*
 * Defines the buffers and the flag that device exchanges share; ResetState zeroes both buffers and
 * clears the flag.
 */
#include "eqwizard/shell/devicelinkbuffers.h"

namespace eqwizard::DeviceLink {

std::array<quint8, 2049> DeviceReply{};
std::array<quint8, 801> PayloadBuffer{};
bool ControlsUpdating = false;

void ResetState() {
    DeviceReply = {};
    PayloadBuffer = {};
    ControlsUpdating = false;
}

}  // namespace eqwizard::DeviceLink
