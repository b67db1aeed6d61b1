// rackpilot/mainwin/mainactionswiring.h — connects the main window's toolbar, language button
// and shared popup menu to MainActions, and lets the tiles open the connect and change-link
// dialogs.
#pragma once

class MDIFrmMain;

// Clicks on the toolbar labels (LOAD, SAVE, NEW, FIND, ADD, CONN, DISC, GROUP, ON, STBY) and the
// language button run their actions; GenericMenu items go to the popup dispatcher and show what
// their owner filled in ModMainWin::GenericMenu. Call once after the window is built.
void InstallMainActions(MDIFrmMain& window);
