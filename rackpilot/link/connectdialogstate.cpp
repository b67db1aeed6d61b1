#include "rackpilot/link/connectdialogstate.h"

namespace ConnectDialogState {

qint16 ConnectDialogOpen = 0;
qint16 ConnectAll = 0;
qint16 ConnectDevice = 0;
std::array<qint16, 8> SearchInit = kDefaultSearchRange;

void ResetState() {
    ConnectDialogOpen = 0;
    ConnectAll = 0;
    ConnectDevice = 0;
    SearchInit = kDefaultSearchRange;
}

}  // namespace ConnectDialogState
