// rackpilot/mainwin/mainmenus.h — the main window's global actions (add, search, connect and
// disconnect all, power on and standby all, the project and group buttons, the language) and
// the dispatcher of the shared popup menu. The main window (RackMainWindow) handlers call these.
#pragma once
#include <QtGlobal>

#include "rackpilot/link/grouprecord.h"
#include "rackpilot/link/groupservices.h"
#include "rackpilot/link/languagetable.h"

struct AddDeviceChoice;
namespace DeviceSlots {
struct CurveStoreHooks;
}
namespace MainWindowState {
struct DialogHooks;
}
struct DiscoveryLists;
namespace PlotCurves {
class CurveStore;
}
struct LanguageState;
struct LanguageTexts;
struct SharedWindowState;

namespace MainActions {

// Popup owner codes: the add-device dialog's model list (its choice goes to the dialog hooks'
// PopupHandlers like the other owners') and the language, handled here.
inline constexpr qint16 kOwnerAddDevice = 0;
inline constexpr qint16 kOwnerLanguage = 7;

// choice: the model and link the add-device dialog opens with and keeps (the main window's).
// dialogs: the dialog hooks (the main window's). curves: the store hooks of the main window's
// curves, which a listed device's curves are laid out in. table: the language table of the
// messages and dialogs (the main window's).
void ImageAdd_Click(AddDeviceChoice& choice, const MainWindowState::DialogHooks& dialogs,
                    const DeviceSlots::CurveStoreHooks& curves, const LanguageTable::Table& table);
void ImgSearchDev_Click(const MainWindowState::DialogHooks& dialogs,
                        const DeviceSlots::CurveStoreHooks& curves,
                        const LanguageTable::Table& table);
// lists, groups and groupServices: the main window's; the connect dialog and each device
// disconnected add to the lists, and join or leave the groups.
void ImageConnect_Click(SharedWindowState& shared, DiscoveryLists& lists,
                        Grouping::GroupState& groups,
                        const Grouping::GroupServiceHooks& groupServices,
                        const MainWindowState::DialogHooks& dialogs, PlotCurves::CurveStore& curves,
                        const LanguageTable::Table& table);
// texts: the language shown (the question asked).
void ImageDisconnect_Click(DiscoveryLists& lists, Grouping::GroupState& groups,
                           const Grouping::GroupServiceHooks& groupServices,
                           const LanguageTexts& texts);
void ImagePowerOn_Click();
void ImageStandby_Click();
// 0 add group, 1 load project, 2 save project, 7 new project; other indices do nothing. A
// project keeps the groups with their windows' places and the curves of curves (the main
// window's store hooks); its file dialog starts under userFolder.
void ImageButton_Click(const QString& userFolder, qint16 index, Grouping::GroupState& groups,
                       const Grouping::GroupServiceHooks& groupServices,
                       const MainWindowState::DialogHooks& dialogs,
                       const DeviceSlots::CurveStoreHooks& curves,
                       const LanguageTable::Table& table);
// Fills the language items of the shared popup, the one of table checked, and pops it up at the
// given global point.
void LabelButtonLanguage_Click(int x, int y, const MainWindowState::DialogHooks& dialogs,
                               const LanguageTable::Table& table);
// Switches the language when k differs from the current one, rebuilds language (the main
// window's) and refreshes every window, the windows of the groups in use among them.
void SetLanguage(qint16 k, const Grouping::GroupState& groups,
                 const Grouping::GroupServiceHooks& groupServices,
                 const MainWindowState::DialogHooks& dialogs, LanguageState& language);
// Item index of the shared popup was chosen: hands it and arg to owner's handler among
// dialogs.PopupHandlers.
void GenericMenuItem_Click(qint16 owner, qint16 arg, qint16 index,
                           const Grouping::GroupState& groups,
                           const Grouping::GroupServiceHooks& groupServices,
                           const MainWindowState::DialogHooks& dialogs, LanguageState& language);

}  // namespace MainActions
