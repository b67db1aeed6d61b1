#include "rackpilot/programs/programstate.h"

namespace ModCommon {
qint16 StoreMode = 0;
qint16 ExportConfirmed = 0;
std::array<quint8, 6> ExportPassword{};
std::array<quint8, 2> ExportLockBits{};
}  // namespace ModCommon

namespace Programs {
void ResetProgramState() {
    ModCommon::StoreMode = 0;
    ModCommon::ExportConfirmed = 0;
    ModCommon::ExportPassword = {};
    ModCommon::ExportLockBits = {};
    ModRxTx::StoreBusy = 0;
}
}  // namespace Programs
