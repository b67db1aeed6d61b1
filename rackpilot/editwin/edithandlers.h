// rackpilot/editwin/edithandlers.h — what the edit window's handlers share: the scope that shows
// what the amplifier holds when the device exchange fails during an edit, the builder of the shared
// popup, and the small image helpers. Internal to the edit window.
#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <functional>

#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/lostreply.h"

class DeviceEditWindow;
class QLineEdit;
class QPoint;
class QWidget;

namespace EditHandlers {

// Held for one user edit of the current device. When the device was on-line at the start and an
// exchange failed during the edit (the link then marks it off-line and tells the user once), the
// end of the scope finds out what the amplifier holds: it is reached again and the blocks the
// edit touched are read back, so the window shows what the amplifier took (its reply was lost) or
// did not take (the frame was lost). An amplifier that cannot be reached stays off-line, its
// images back as it confirmed them last (or, for a command that keeps what each of its own steps
// confirmed, as the command left them), to be read back once it answers again. The window is
// shown again without sending. An off-line device keeps the edit: nothing was sent, nothing
// failed.
class EditScope {
public:
    enum class Unreachable { PutBack, KeepConfirmed };
    explicit EditScope(DeviceEditWindow& w, Unreachable whenUnreachable = Unreachable::PutBack);
    ~EditScope();
    EditScope(const EditScope&) = delete;
    EditScope& operator=(const EditScope&) = delete;

private:
    DeviceEditWindow& m_w;
    qint16 m_device;
    bool m_online;
    Unreachable m_whenUnreachable;
    DeviceSlots::HeldState m_before;
};

// Holds DeviceLink::CommDisabled at -1 for a scope and puts back what it found.
class NoSend {
public:
    NoSend();
    ~NoSend();

private:
    qint16 m_saved;
};

// The shared popup: items 0..n-1 show the captions, item `checked` carries the check mark, item
// `greyed` (when one of them) is shown disabled, the others up to 32 are hidden; the owner and
// its argument are set (the chosen item goes to the owner's entry of
// MainWindowState::Dialogs.PopupHandlers), and the menu pops up below the lower left corner of
// `below`.
void ShowPopup(QWidget* below, const QStringList& captions, int checked, qint16 owner, qint16 arg,
               int greyed = -1);
// The same at a global point (pixels).
void ShowPopupAt(const QPoint& at, const QStringList& captions, int checked, qint16 owner,
                 qint16 arg, int greyed = -1);

// The shared popup, filled by the caller, popped up for `owner` below the lower left corner of
// `control`.
void PopupMenuBelow(QWidget* control, qint16 owner);

// Image byte of the current device.
quint8& Image(qint16 device, int offset);
quint8& Setting(qint16 device, int offset);

// A field of a link byte as a channel link mode: 0 none, 1 group, 2 pair; the invalid 3 counts
// as not linked.
qint16 LinkModeOf(quint8 linkByte, int field);
// The channel takes part in its side's links (mode 1 or 2).
bool IsLinked(qint16 device, qint16 channel);

}  // namespace EditHandlers
