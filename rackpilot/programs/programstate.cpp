#include "rackpilot/programs/programstate.h"

namespace CommonHelpers {
qint16 StoreMode = 0;
qint16 ExportConfirmed = 0;
std::array<quint8, 6> ExportPassword{};
std::array<quint8, 2> ExportLockBits{};
}  // namespace CommonHelpers

namespace Programs {
void ResetProgramState() {
    CommonHelpers::StoreMode = 0;
    CommonHelpers::ExportConfirmed = 0;
    CommonHelpers::ExportPassword = {};
    CommonHelpers::ExportLockBits = {};
    DeviceLink::StoreBusy = 0;
}
}  // namespace Programs
