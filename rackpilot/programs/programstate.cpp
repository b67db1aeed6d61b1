#include "rackpilot/programs/programstate.h"

namespace Programs {
qint16 ExportConfirmed = 0;
std::array<quint8, 6> ExportPassword{};
std::array<quint8, 2> ExportLockBits{};

void ResetProgramState() {
    Programs::ExportConfirmed = 0;
    Programs::ExportPassword = {};
    Programs::ExportLockBits = {};
    DeviceLink::StoreBusy = 0;
}
}  // namespace Programs
