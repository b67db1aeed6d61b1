// rackpilot/editwin/edithandlers.h — what the edit window's handlers share: the quiet scope that
// sends nothing, the builder of the shared popup, and the small image helpers. Internal to the edit
// window.
#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <functional>

#include "rackpilot/link/devicetables.h"
#include "rackpilot/mainwin/dialogstate.h"

class QLineEdit;
class QPoint;
class QWidget;

namespace EditHandlers {

// The shared popup of dialogs (the main window's hooks): items 0..n-1 show the captions, item
// `checked` carries the check mark, item `greyed` (when one of them) is shown disabled, the others
// up to 32 are hidden; the menu pops up below the lower left corner of `below` for the owner and
// its argument (the chosen item goes to the owner's entry of dialogs.PopupHandlers with the
// argument).
void ShowPopup(const MainWindowState::DialogHooks& dialogs, QWidget* below,
               const QStringList& captions, int checked, qint16 owner, qint16 arg, int greyed = -1);
// The same at a global point (pixels).
void ShowPopupAt(const MainWindowState::DialogHooks& dialogs, const QPoint& at,
                 const QStringList& captions, int checked, qint16 owner, qint16 arg,
                 int greyed = -1);

// The shared popup with the caller's items, popped up for `owner` below the lower left corner of
// `control`.
void PopupMenuBelow(const MainWindowState::DialogHooks& dialogs, QWidget* control, qint16 owner,
                    const MainWindowState::GenericMenuItems& menu);

// Image byte of the current device.
quint8& Image(qint16 device, int offset);
quint8& Setting(qint16 device, int offset);

// A field of a link byte as a channel link mode: 0 none, 1 group, 2 pair; the invalid 3 counts
// as not linked.
qint16 LinkModeOf(quint8 linkByte, int field);
// The channel takes part in its side's links (mode 1 or 2).
bool IsLinked(qint16 device, qint16 channel);

}  // namespace EditHandlers
