/*
 * Queues at most one failure message per slot and shows it from the event loop once nothing else
 * is in the way. Note marks the slot and arms a zero-delay timer; the timer runs ShowDue, which
 * shows the due messages and re-arms itself while some slot must still wait. Text and Outcome are
 * called when the box opens, so the wording gives the slot's state at that moment. The state is
 * file-wide and unlocked, so calls belong on the GUI thread.
 */
#include "rackpilot/link/failurenotice.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>

#include "platform/msgbox.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/link/linkbusy.h"
#include "rackpilot/link/lostrecord.h"

namespace FailureNotice {
namespace {

constexpr int kRetryMs = 50;

struct Waiting {
    bool Pending = false;
    bool HadModal = false;    // a dialog was up when the failure was met
    // Becomes null when the dialog is destroyed, so a later dialog at the same address is not
    // taken for this one.
    QPointer<QWidget> Modal;  // and that dialog
};

std::array<Waiting, DeviceTables::kSlotCount> g_waiting;
bool g_scheduled = false;
bool g_showing = false;
bool g_shownAlone = false;

const LanguageTable::Table& T() { return DeviceSlots::ShownTable(); }

void Schedule(int ms) {
    // One timer serves every waiting slot.
    if (g_scheduled || !QCoreApplication::instance()) return;
    g_scheduled = true;
    QTimer::singleShot(ms, QCoreApplication::instance(), [] {
        // Cleared before ShowDue, which may need to schedule the next try itself.
        g_scheduled = false;
        ShowDue();
    });
}

// Not inside an operation (which may still read the amplifier back or show a box of its own),
// no menu open, and no dialog up but the one the failure came under.
bool Due(const Waiting& w) {
    // A ShowDue that runs while a box is up finds g_showing set, so it opens no second box and
    // only tries again later.
    if (g_showing || DeviceLink::Busy != 0 || QApplication::activePopupWidget()) return false;
    QWidget* modal = QApplication::activeModalWidget();
    return !modal || (w.HadModal && modal == w.Modal);
}

}  // namespace

void Note(qint16 slot) {
    if (!DeviceTables::IsValidSlot(slot) || g_waiting[slot].Pending) return;
    QWidget* modal = QApplication::activeModalWidget();
    // Pending stays set until the box is closed, so failures met meanwhile add no second message.
    g_waiting[slot] = {true, modal != nullptr, modal};
    Schedule(0);
}

bool ShownAlone() { return g_showing && g_shownAlone; }

void ShowDue() {
    bool left = false;
    for (qint16 s = 1; s < DeviceTables::kSlotCount; ++s) {
        Waiting& w = g_waiting[s];
        if (!w.Pending) continue;
        if (!Due(w)) {
            left = true;
            continue;
        }
        g_showing = true;
        // Taken before the box opens, since the box itself would then count as the active modal
        // widget.
        g_shownAlone = !QApplication::activeModalWidget();
        Platform::MsgBox(Text(s, QString(), T()), Platform::MsgButtons::Ok,
                         Platform::MsgIcon::Exclamation, T().Text("StrCommunicationproblem"));
        g_showing = g_shownAlone = false;
        w = {};
    }
    if (left) Schedule(kRetryMs);
}

void Clear() { g_waiting.fill({}); }

QString Outcome(qint16 slot, const LanguageTable::Table& table) {
    const LanguageTable::TextOf S{table};
    // Tested before IsWaiting, so a slot already on-line again is reported as read back. The slot
    // check comes first because it guards the table index.
    if (DeviceTables::IsValidSlot(slot) && DeviceTables::DeviceTable[slot].Connected == -1)
        return S("StrReplyNotConfirmed") + QStringLiteral("\r\n") + S("StrDeviceReadBack");
    if (DeviceSlots::IsWaiting(slot))
        return S("StrReplyNotConfirmed") + QStringLiteral("\r\n") + S("StrDeviceWaitsReadBack");
    return S("StrThesystemwillclosethecommunicationwiththisdevice");
}

QString Text(qint16 slot, const QString& what, const LanguageTable::Table& table) {
    QString text = DeviceSlots::DeviceLine(slot, table);
    if (!what.isEmpty()) text += what + QStringLiteral("\r\n");
    return text + Outcome(slot, table);
}

}  // namespace FailureNotice
