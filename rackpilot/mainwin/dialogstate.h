// rackpilot/mainwin/dialogstate.h — choices the add-device, search and change-link dialogs share
// with their openers and with the edit window's title.
#pragma once
#include <QString>
#include <QtGlobal>
#include <array>
#include <functional>

#include "common/device/programimage.h"
#include "rackpilot/link/modcommon.h"
#include "rackpilot/link/moddevice.h"

namespace ModMainWin {
inline constexpr int kGenericMenuItems = 33;

// One item of the shared popup menu GenericMenu; its owner fills the items before each use.
struct GenericMenuItem {
    QString Caption = QStringLiteral("---");
    bool Visible = false;
    bool Checked = false;
    bool Enabled = true;  // false: shown greyed, not choosable, for the next showing only
};
extern std::array<GenericMenuItem, kGenericMenuItems> GenericMenu;

// What the dialogs and menu actions call of windows and subsystems built elsewhere. Each owner
// fills its entries; an empty one does nothing (or answers as stated).
struct DialogHooks {
    // Pops GenericMenu up below the given global point (x, y in pixels).
    std::function<void(int x, int y)> PopupGenericMenu;
    std::function<void(qint16 slot)> InitEditGui;            // the edit window shows the slot anew
    std::function<void(qint16 slot, const QString& title)> SetEditTitle;
    std::function<void()> ShowProgramPasswordDialog;          // modal, for the current device
    // Member label of the group window g (created when missing) for member m = slot x 4 + input.
    std::function<void(qint16 group, qint16 member, const QString& address)> SetGroupMemberAddress;
    std::function<void(qint16 slot)> RefreshTileLanguage;
    std::function<void()> ShowSearchDialog;    // modal
    std::function<void()> ShowAddGroupDialog;  // modal
    // Whole-device dialogs and steps of the edit window's toolbar and the main window's menus,
    // each for device slot d. A false answer means cancelled or refused (the callee said why).
    std::function<bool(qint16 d)> LoadProgramFile;        // program file into the device
    std::function<bool(qint16 d)> SaveProgramFile;        // the device's program to a file
    // Modal export options and passwords; true once the dialog ran, whether OK or CANCEL
    // closed it (ModCommon::ExportConfirmed tells which).
    std::function<bool(qint16 d)> ShowExportProgram;
    std::function<void(qint16 d, bool store)> ShowStoreDialog;  // modal, store or recall
    // Copies the items the recall-mode keep bits protect from d's image into ModVar::ProgramCopy.
    std::function<void(qint16 d)> SaveRecallKeepValues;
    std::function<void(qint16 d)> ShowCopyChannelDialog;  // modal
    std::function<bool(qint16 d)> ChooseBackupFile;       // asks for the backup file name
    std::function<void(qint16 d)> ShowBackupDialog;       // modal
    std::function<void(qint16 d)> ShowRestoreDialog;      // modal
    // Modal: 0 user-interface lock, 1 administrator login, 10 front-panel lock.
    std::function<void(qint16 d, int mode)> ShowPasswordDialog;
    std::function<void(qint16 d)> ShowVersionDialog;      // modal
    std::function<void(qint16 d)> ShowFirmwareUpdate;    // modal
    std::function<void(qint16 d, bool powerSavePage)> ShowSettingsDialog;  // modal
    // Handlers of the popup owners other than the add-device dialog and the main window,
    // by owner code.
    std::array<std::function<void(qint16 index)>, 22> PopupHandlers;
};
extern DialogHooks Dialogs;

// The popup handlers by owner code, named where the owner's choices go to a handler (owners 7,
// 15, 17, 18 and 20 have none).
inline constexpr std::array<const char*, 22> kPopupHandlerNames = {
    "ModMainWin::Dialogs.PopupHandlers[0]",  "ModMainWin::Dialogs.PopupHandlers[1]",
    "ModMainWin::Dialogs.PopupHandlers[2]",  "ModMainWin::Dialogs.PopupHandlers[3]",
    "ModMainWin::Dialogs.PopupHandlers[4]",  "ModMainWin::Dialogs.PopupHandlers[5]",
    "ModMainWin::Dialogs.PopupHandlers[6]",  nullptr,
    "ModMainWin::Dialogs.PopupHandlers[8]",  "ModMainWin::Dialogs.PopupHandlers[9]",
    "ModMainWin::Dialogs.PopupHandlers[10]", "ModMainWin::Dialogs.PopupHandlers[11]",
    "ModMainWin::Dialogs.PopupHandlers[12]", "ModMainWin::Dialogs.PopupHandlers[13]",
    "ModMainWin::Dialogs.PopupHandlers[14]", nullptr,
    "ModMainWin::Dialogs.PopupHandlers[16]", nullptr,
    nullptr,                                 "ModMainWin::Dialogs.PopupHandlers[19]",
    nullptr,                                 "ModMainWin::Dialogs.PopupHandlers[21]",
};

// Every entry of DialogHooks by name, the popup handlers of the owners that have one included.
template <class Visit>
void ForEachHook(const DialogHooks& h, Visit&& v) {
    v("ModMainWin::Dialogs.PopupGenericMenu", h.PopupGenericMenu);
    v("ModMainWin::Dialogs.InitEditGui", h.InitEditGui);
    v("ModMainWin::Dialogs.SetEditTitle", h.SetEditTitle);
    v("ModMainWin::Dialogs.ShowProgramPasswordDialog", h.ShowProgramPasswordDialog);
    v("ModMainWin::Dialogs.SetGroupMemberAddress", h.SetGroupMemberAddress);
    v("ModMainWin::Dialogs.RefreshTileLanguage", h.RefreshTileLanguage);
    v("ModMainWin::Dialogs.ShowSearchDialog", h.ShowSearchDialog);
    v("ModMainWin::Dialogs.ShowAddGroupDialog", h.ShowAddGroupDialog);
    v("ModMainWin::Dialogs.LoadProgramFile", h.LoadProgramFile);
    v("ModMainWin::Dialogs.SaveProgramFile", h.SaveProgramFile);
    v("ModMainWin::Dialogs.ShowExportProgram", h.ShowExportProgram);
    v("ModMainWin::Dialogs.ShowStoreDialog", h.ShowStoreDialog);
    v("ModMainWin::Dialogs.SaveRecallKeepValues", h.SaveRecallKeepValues);
    v("ModMainWin::Dialogs.ShowCopyChannelDialog", h.ShowCopyChannelDialog);
    v("ModMainWin::Dialogs.ChooseBackupFile", h.ChooseBackupFile);
    v("ModMainWin::Dialogs.ShowBackupDialog", h.ShowBackupDialog);
    v("ModMainWin::Dialogs.ShowRestoreDialog", h.ShowRestoreDialog);
    v("ModMainWin::Dialogs.ShowPasswordDialog", h.ShowPasswordDialog);
    v("ModMainWin::Dialogs.ShowVersionDialog", h.ShowVersionDialog);
    v("ModMainWin::Dialogs.ShowFirmwareUpdate", h.ShowFirmwareUpdate);
    v("ModMainWin::Dialogs.ShowSettingsDialog", h.ShowSettingsDialog);
    for (std::size_t owner = 0; owner < h.PopupHandlers.size(); ++owner)
        if (kPopupHandlerNames[owner]) v(kPopupHandlerNames[owner], h.PopupHandlers[owner]);
}
static_assert(sizeof(DialogHooks) ==
                  21 * sizeof(std::function<void()>) + sizeof(DialogHooks::PopupHandlers),
              "a new entry of DialogHooks belongs in ForEachHook too");
}  // namespace ModMainWin
