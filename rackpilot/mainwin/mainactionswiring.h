// rackpilot/mainwin/mainactionswiring.h — connects the main window's toolbar, language button
// and shared popup menu to MainActions, and pops the shared menu up.
#pragma once
#include <QtGlobal>

#include "rackpilot/mainwin/dialogstate.h"

class RackMainWindow;

// Clicks on the toolbar labels (LOAD, SAVE, NEW, FIND, ADD, CONN, DISC, GROUP, ON, STBY) and the
// language button run their actions; GenericMenu items go to the popup dispatcher. Call once
// after the window is built.
void InstallMainActions(RackMainWindow& window);

// Pops the window's GenericMenu up at the global point (x, y) in pixels for owner and its arg,
// showing the items as their owner filled them.
void ShowGenericMenu(RackMainWindow& window, int x, int y, qint16 owner, qint16 arg,
                     const MainWindowState::GenericMenuItems& items);
