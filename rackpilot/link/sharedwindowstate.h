// rackpilot/link/sharedwindowstate.h — module SharedWindowState: what the main window shares with
// the tiles and the windows it opens: the start-up and test flags and the highlight colour.
#pragma once
#include <QtGlobal>

namespace SharedWindowState {

extern qint16 TestMode;       // -1 once the hidden key pair was pressed on the start-up form
extern qint16 StartupFailed;  // -1 when the main window's start-up could not load its data
extern qint16 TestFormShown;  // -1 while the engineering window is shown
extern qint32 SelectedColor;  // highlight of selected items, a Windows colour value

// Every variable above back to its start-up value.
void ResetState();

}  // namespace SharedWindowState
