// Shared pieces of the edit handlers: the quiet scope, the popup builder, helpers.
#include "rackpilot/editwin/edithandlers.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/hooks.h"
#include "rackpilot/mainwin/dialogstate.h"

namespace EditHandlers {

// Fills and pops up the shared menu, and gives the edit handlers access to image bytes and link
// modes. ShowPopup turns the widget's lower left corner into a global point and leaves the rest to
// ShowPopupAt, while PopupMenuBelow takes finished items and passes 0 as the argument. LinkModeOf
// decodes a raw link byte; IsLinked reads the mode already held in the program list.
void ShowPopup(const MainWindowState::DialogHooks& dialogs, QWidget* below,
               const QStringList& captions, int checked, qint16 owner, qint16 arg, int greyed) {
    ShowPopupAt(dialogs, below->mapToGlobal(QPoint(0, below->height())), captions, checked, owner,
                arg, greyed);
}

void ShowPopupAt(const MainWindowState::DialogHooks& dialogs, const QPoint& at,
                 const QStringList& captions, int checked, qint16 owner, qint16 arg, int greyed) {
    MainWindowState::GenericMenuItems menu;
    // The loop covers the whole item array, not just the captions: with three captions, items 0 to
    // 2 are visible and the rest hidden. Captions beyond the array size are left out.
    for (int i = 0; i < int(menu.size()); ++i) {
        const bool shown = i < captions.size();
        menu[i].Visible = shown;
        menu[i].Checked = shown && i == checked;
        // The default of -1 matches no index, so all items stay enabled.
        menu[i].Enabled = i != greyed;
        if (shown) menu[i].Caption = captions[i];
    }
    Hooks::Call(dialogs.PopupGenericMenu, "MainWindowState::Dialogs.PopupGenericMenu", at.x(),
                at.y(), owner, arg, menu);
}

void PopupMenuBelow(const MainWindowState::DialogHooks& dialogs, QWidget* control, qint16 owner,
                    const MainWindowState::GenericMenuItems& menu) {
    const QPoint at = control->mapToGlobal(QPoint(0, control->height()));
    Hooks::Call(dialogs.PopupGenericMenu, "MainWindowState::Dialogs.PopupGenericMenu", at.x(),
                at.y(), owner, qint16(0), menu);
}

// These return references into the live tables, so assigning to the result changes the table.
// Device and offset are not checked.
quint8& Image(qint16 device, int offset) { return DeviceTables::ProgramImages[device][offset]; }
quint8& Setting(qint16 device, int offset) { return DeviceTables::DeviceSettings[device][offset]; }

qint16 LinkModeOf(quint8 linkByte, int field) {
    const qint16 mode = BitBytes::GetBitPair(field, linkByte);
    return mode == 3 ? 0 : mode;
}

// The channel is checked before it is used as an index, but the device is not: pass a valid slot.
bool IsLinked(qint16 device, qint16 channel) {
    if (channel < 0 || channel > 7) return false;
    const qint16 mode = DeviceTables::ProgramLists[device].LinkMode[channel];
    return mode == 1 || mode == 2;
}

}  // namespace EditHandlers
