/*
 * Holds four plain window-state globals, all zero at start, and ResetState puts them back to zero.
 */
#include "rackpilot/link/sharedwindowstate.h"

namespace SharedWindowState {

qint16 TestMode = 0;
qint16 StartupFailed = 0;
qint16 TestFormShown = 0;
qint32 SelectedColor = 0;

void ResetState() {
    TestMode = 0;
    StartupFailed = 0;
    TestFormShown = 0;
    SelectedColor = 0;
}

}  // namespace SharedWindowState
