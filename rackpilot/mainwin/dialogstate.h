// rackpilot/mainwin/dialogstate.h — what the dialogs, menus and plots call of windows built
// elsewhere (the dialog hooks the main window holds), the shared popup's items and the export
// choice.
#pragma once
#include <QString>
#include <QtGlobal>
#include <array>
#include <functional>
#include <optional>

#include "common/device/programimage.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"

namespace MainWindowState {
inline constexpr int kGenericMenuItems = 33;

// One item of the shared popup menu; its owner fills the items for each showing.
struct GenericMenuItem {
    QString Caption = QStringLiteral("---");
    bool Visible = false;
    bool Checked = false;
    bool Enabled = true;  // false: shown greyed, not choosable
};
using GenericMenuItems = std::array<GenericMenuItem, kGenericMenuItems>;

// An administrator's export choice: the program password and lock bytes a saved file carries.
struct ExportChoice {
    std::array<quint8, 6> Password{};  // six character codes; all 0 = no password
    std::array<quint8, 2> LockBits{};  // [0] bits 8..15 (image 1046), [1] bits 0..7
};
// The export dialog's answer: whether it ran, and the choice when OK closed it.
struct ExportAnswer {
    bool Ran = false;
    std::optional<ExportChoice> Choice;
};

// What the dialogs and menu actions call of windows and subsystems built elsewhere. The main
// window holds the table and hands it to its dialogs, the edit window and the plots; the
// composition root fills it. An empty entry does nothing (or answers as stated).
struct DialogHooks {
    // Pops the shared menu up with items below the given global point (x, y in pixels) for
    // owner; the chosen item goes to the owner's handler with arg (the owner's channel, pair or
    // output).
    std::function<void(int x, int y, qint16 owner, qint16 arg, const GenericMenuItems& items)>
        PopupGenericMenu;
    std::function<void(qint16 slot)> InitEditGui;            // the edit window shows the slot anew
    std::function<void(qint16 slot, const QString& title)> SetEditTitle;
    std::function<void()> ShowProgramPasswordDialog;          // modal, for the current device
    // Member label of the group window g (created when missing) for member m = slot x 4 + input.
    std::function<void(qint16 group, qint16 member, const QString& address)> SetGroupMemberAddress;
    std::function<void(qint16 slot)> RefreshTileLanguage;
    // Modal; the results when the opener takes them.
    std::function<std::optional<DeviceTables::SearchResults>()> ShowSearchDialog;
    std::function<void()> ShowAddGroupDialog;  // modal
    // Whole-device dialogs and steps of the edit window's toolbar and the main window's menus,
    // each for device slot d. A false answer means cancelled or refused (the callee said why).
    std::function<bool(qint16 d)> LoadProgramFile;        // program file into the device
    // The device's program to a file, with the export choice when there is one.
    std::function<bool(qint16 d, const std::optional<ExportChoice>& choice)> SaveProgramFile;
    // Modal export options and passwords: ran once the dialog ran, whether OK or CANCEL closed
    // it; the choice with OK.
    std::function<ExportAnswer(qint16 d)> ShowExportProgram;
    std::function<void(qint16 d, bool store)> ShowStoreDialog;  // modal, store or recall
    // Copies the items the recall-mode keep bits protect from d's image into program.
    std::function<void(qint16 d, DeviceTables::ProgramImage& program)> SaveRecallKeepValues;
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
    std::array<std::function<void(qint16 index, qint16 arg)>, 22> PopupHandlers;
};

// The popup handlers by owner code, named where the owner's choices go to a handler (owners 7,
// 15, 17, 18 and 20 have none).
inline constexpr std::array<const char*, 22> kPopupHandlerNames = {
    "MainWindowState::Dialogs.PopupHandlers[0]",
    "MainWindowState::Dialogs.PopupHandlers[1]",
    "MainWindowState::Dialogs.PopupHandlers[2]",
    "MainWindowState::Dialogs.PopupHandlers[3]",
    "MainWindowState::Dialogs.PopupHandlers[4]",
    "MainWindowState::Dialogs.PopupHandlers[5]",
    "MainWindowState::Dialogs.PopupHandlers[6]",
    nullptr,
    "MainWindowState::Dialogs.PopupHandlers[8]",
    "MainWindowState::Dialogs.PopupHandlers[9]",
    "MainWindowState::Dialogs.PopupHandlers[10]",
    "MainWindowState::Dialogs.PopupHandlers[11]",
    "MainWindowState::Dialogs.PopupHandlers[12]",
    "MainWindowState::Dialogs.PopupHandlers[13]",
    "MainWindowState::Dialogs.PopupHandlers[14]",
    nullptr,
    "MainWindowState::Dialogs.PopupHandlers[16]",
    nullptr,
    nullptr,
    "MainWindowState::Dialogs.PopupHandlers[19]",
    nullptr,
    "MainWindowState::Dialogs.PopupHandlers[21]",
};

// Every entry of DialogHooks by name, the popup handlers of the owners that have one included.
template <class Visit>
void ForEachHook(const DialogHooks& h, Visit&& v) {
    v("MainWindowState::Dialogs.PopupGenericMenu", h.PopupGenericMenu);
    v("MainWindowState::Dialogs.InitEditGui", h.InitEditGui);
    v("MainWindowState::Dialogs.SetEditTitle", h.SetEditTitle);
    v("MainWindowState::Dialogs.ShowProgramPasswordDialog", h.ShowProgramPasswordDialog);
    v("MainWindowState::Dialogs.SetGroupMemberAddress", h.SetGroupMemberAddress);
    v("MainWindowState::Dialogs.RefreshTileLanguage", h.RefreshTileLanguage);
    v("MainWindowState::Dialogs.ShowSearchDialog", h.ShowSearchDialog);
    v("MainWindowState::Dialogs.ShowAddGroupDialog", h.ShowAddGroupDialog);
    v("MainWindowState::Dialogs.LoadProgramFile", h.LoadProgramFile);
    v("MainWindowState::Dialogs.SaveProgramFile", h.SaveProgramFile);
    v("MainWindowState::Dialogs.ShowExportProgram", h.ShowExportProgram);
    v("MainWindowState::Dialogs.ShowStoreDialog", h.ShowStoreDialog);
    v("MainWindowState::Dialogs.SaveRecallKeepValues", h.SaveRecallKeepValues);
    v("MainWindowState::Dialogs.ShowCopyChannelDialog", h.ShowCopyChannelDialog);
    v("MainWindowState::Dialogs.ChooseBackupFile", h.ChooseBackupFile);
    v("MainWindowState::Dialogs.ShowBackupDialog", h.ShowBackupDialog);
    v("MainWindowState::Dialogs.ShowRestoreDialog", h.ShowRestoreDialog);
    v("MainWindowState::Dialogs.ShowPasswordDialog", h.ShowPasswordDialog);
    v("MainWindowState::Dialogs.ShowVersionDialog", h.ShowVersionDialog);
    v("MainWindowState::Dialogs.ShowFirmwareUpdate", h.ShowFirmwareUpdate);
    v("MainWindowState::Dialogs.ShowSettingsDialog", h.ShowSettingsDialog);
    for (std::size_t owner = 0; owner < h.PopupHandlers.size(); ++owner)
        if (kPopupHandlerNames[owner]) v(kPopupHandlerNames[owner], h.PopupHandlers[owner]);
}
static_assert(sizeof(DialogHooks) ==
                  21 * sizeof(std::function<void()>) + sizeof(DialogHooks::PopupHandlers),
              "a new entry of DialogHooks belongs in ForEachHook too");
}  // namespace MainWindowState
