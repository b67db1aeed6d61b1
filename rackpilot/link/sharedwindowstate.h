// rackpilot/link/sharedwindowstate.h — module SharedWindowState: what the main window shares with
// the tiles and the windows it opens: the start-up and test flags, the highlight colour, a tile's
// drag and the owner of the shared popup menu.
#pragma once
#include <QtGlobal>

namespace SharedWindowState {

extern qint16 TestMode;       // -1 once the hidden key pair was pressed on the start-up form
extern qint16 StartupFailed;  // -1 when the main window's start-up could not load its data
extern qint16 TestFormShown;  // -1 while the engineering window is shown
extern qint32 SelectedColor;  // highlight of selected items, a Windows colour value
extern qint32 DragX, DragY;   // twips: where a tile's name label was grabbed
extern qint16 PopupOwner;     // who opened the shared popup menu
extern qint16 PopupArg;       // the popup owner's argument (channel, pair, output)

// Every variable above back to its start-up value.
void ResetState();

}  // namespace SharedWindowState
