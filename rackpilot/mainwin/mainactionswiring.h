// rackpilot/mainwin/mainactionswiring.h — connects the main window's toolbar, language button
// and shared popup menu to MainActions, and pops the shared menu up.
#pragma once
#include <QtGlobal>

class RackMainWindow;

// Clicks on the toolbar labels (LOAD, SAVE, NEW, FIND, ADD, CONN, DISC, GROUP, ON, STBY) and the
// language button run their actions; GenericMenu items go to the popup dispatcher and show what
// their owner filled in MainWindowState::GenericMenu. Call once after the window is built.
void InstallMainActions(RackMainWindow& window);

// Pops the window's GenericMenu up at the global point (x, y) in pixels for owner and its arg,
// showing the items as their owner filled MainWindowState::GenericMenu.
void ShowGenericMenu(RackMainWindow& window, int x, int y, qint16 owner, qint16 arg);
