/*
 * Keeps one window per channel group in an array of guarded pointers and routes calls addressed by
 * group number to it. Window() is the hub: it builds, connects and loads a missing window, and the
 * forwarding calls go through it, so even a meter or refresh call for a valid group can create
 * one. RefreshMemberNames, SetEnabled and UnloadGroupWindow touch existing windows only. A closing
 * window reports through Unloaded, which empties its slot, so the next call for that group starts
 * afresh.
 */
#include "rackpilot/groups/groupwindows.h"

#include <QGuiApplication>

#include "common/widgets/uilayout.h"
#include "platform/windowplacement.h"
#include "rackpilot/groups/groupmembersdialog.h"
#include "rackpilot/groups/groupwindow.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/devicetables.h"

namespace {
bool ValidGroup(qint16 g) { return g >= 0 && g < Grouping::kGroupCount; }

constexpr int kCascadeStep = 30;  // px: a title bar's height, right and down

// Wayland gives a window no say over its place; elsewhere (X11, offscreen) it keeps it.
bool CanPlaceWindows() {
    // A prefix test, because Qt's Wayland plugins also go by longer names such as wayland-egl.
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}
}  // namespace

GroupWindowSet::GroupWindowSet(QWidget* parent, Grouping::GroupState& groups,
                               PlotCurves::CurveStore& curves,
                               const BlockCommands::ServiceHooks& blockServices,
                               const MainWindowState::DialogHooks& dialogs,
                               const LanguageTexts& texts,
                               std::function<void(qint16, qint16)> openMember,
                               std::function<void(qint16, bool)> highlightDevice)
    : m_parent(parent),
      m_groups(groups),
      m_curves(curves),
      m_blockServices(blockServices),
      m_dialogs(dialogs),
      m_texts(texts),
      m_openMember(std::move(openMember)),
      m_highlightDevice(std::move(highlightDevice)) {}

GroupWindowSet::~GroupWindowSet() {
    // The windows hold references to m_state and to this set, so they must go before the members
    // do. A slot whose window is already destroyed reads as null, and deleting null does nothing.
    for (auto& w : m_windows) delete w.data();
}

GroupWindow* GroupWindowSet::Existing(qint16 g) const {
    return ValidGroup(g) ? m_windows[g].data() : nullptr;
}

GroupWindow* GroupWindowSet::Window(qint16 g) {
    if (!ValidGroup(g)) return nullptr;
    if (m_windows[g]) return m_windows[g];
    GroupWindowActions actions;
    actions.EditSettings = [this](qint16 group) { ShowSettingsDialog(group); };
    actions.ShowMember = [this](qint16 device, qint16 channel) { m_openMember(device, channel); };
    actions.HighlightDevice = [this](qint16 device, bool shown) {
        if (m_highlightDevice) m_highlightDevice(device, shown);
    };
    auto* w = new GroupWindow(m_state, m_groups, m_curves, m_blockServices, *this, m_dialogs,
                              *m_live, m_texts, std::move(actions), m_nextHandle++, m_parent);
    w->setEnabled(m_enabled);
    // Stored before Form_Load, so a view call made for g during loading finds this window instead
    // of building a second one.
    m_windows[g] = w;
    // The window may still be running its own close code when it emits this, so it is hidden now
    // and deleted later from the event loop. With the slot cleared, Window() builds a new one even
    // while the old object still exists.
    connect(w, &GroupWindow::Unloaded, this, [this, w](qint16) {
        for (auto& slot : m_windows)
            if (slot == w) slot = nullptr;
        w->hide();
        w->deleteLater();
    });
    w->Form_Load(g);
    return w;
}

// A window at its remembered place, moved onto the screen where the place is off it (another
// screen size); one without a place yet (0, 0) beside the main window.
void GroupWindowSet::ShowGroupWindow(qint16 g) {
    if (!ValidGroup(g)) return;
    GroupWindow* w = Window(g);
    if (CanPlaceWindows()) {
        const QPoint remembered(UiLayout::Px(m_groups.Places.WindowLeft[g]),
                                UiLayout::Px(m_groups.Places.WindowTop[g]));
        // isNull holds only when both coordinates are 0, so a window at the left edge, say (0,
        // 40), counts as placed.
        if (remembered.isNull()) {
            Platform::PlaceBeside(w, m_parent);
            // Other new group windows opened at the same place: step past them, so none is
            // hidden whole behind another.
            QPoint at = w->pos();
            // One pass is not enough, since a step can land on a window already looked at. With
            // slot 0 at (130, 130), slot 1 at (100, 100) and a start of (100, 100), the first pass
            // moves to (130, 130), the second to (160, 160) and the third finds nothing.
            for (bool taken = true; taken;) {
                taken = false;
                for (const auto& other : m_windows) {
                    if (!other || other == w || !other->isVisible() || other->pos() != at) continue;
                    at += QPoint(kCascadeStep, kCascadeStep);
                    taken = true;
                }
            }
            if (at != w->pos()) Platform::PlaceAt(w, at, m_parent);
        } else {
            Platform::PlaceAt(w, remembered, m_parent);
        }
    }
    w->show();
    m_groups.GroupTable[g].WindowState = 0;
}

void GroupWindowSet::UnloadGroupWindow(qint16 g) {
    GroupWindow* w = Existing(g);
    if (!w) {
        if (ValidGroup(g)) m_groups.GroupTable[g].InUse = 0;
        return;
    }
    // Saved and put back rather than reset to 0, so an unload inside another program close leaves
    // the outer flag standing.
    const qint16 keep = m_state.ClosingByProgram;
    m_state.ClosingByProgram = -1;
    w->UnloadByProgram();
    m_state.ClosingByProgram = keep;
}

void GroupWindowSet::InitGroupWindow(qint16 g) {
    if (GroupWindow* w = Window(g)) w->InitGroupWindow(g);
}

void GroupWindowSet::RefreshGroupList(qint16 g, qint16 device) {
    if (GroupWindow* w = Window(g)) w->RefreshGroupList(device);
}

void GroupWindowSet::RefreshSyncToGroup(qint16 g) {
    if (GroupWindow* w = Window(g)) w->refreshSyncToGroup();
}

void GroupWindowSet::GroupMeter(qint16 g, qint16 member, qint16 lamp, qint32 width) {
    if (GroupWindow* w = Window(g)) w->ShowMeter(member, lamp, width);
}

void GroupWindowSet::SetMemberAddress(qint16 g, qint16 member, const QString& address) {
    if (GroupWindow* w = Window(g)) w->SetMemberAddress(member, address);
}

void GroupWindowSet::RefreshMemberNames() {
    for (auto& w : m_windows) {
        if (!w) continue;
        for (qint16 d = 1; d < DeviceTables::kSlotCount; ++d)
            w->SetMemberName(d, DeviceTables::DeviceTable[d].Name);
    }
}

void GroupWindowSet::RefreshPlot(qint16 g) {
    if (GroupWindow* w = Window(g)) w->RefreshPlot();
}

void GroupWindowSet::SetEnabled(bool enabled) {
    m_enabled = enabled;
    // Only windows whose record is in use (-1) change now; m_enabled is kept so that Window()
    // gives later ones the same state.
    for (qint16 g = 0; g < Grouping::kGroupCount; ++g)
        if (m_windows[g] && m_groups.GroupTable[g].InUse == -1) m_windows[g]->setEnabled(enabled);
}

void GroupWindowSet::ShowAddGroupDialog() {
    GroupMembersDialog dialog(*this, GroupMembersDialog::kNewGroup, m_parent);
    dialog.exec();
}

void GroupWindowSet::ShowSettingsDialog(qint16 g) {
    if (!ValidGroup(g)) return;
    // exec() runs its own event loop, so other events still arrive while the dialog is open; Busy
    // stays -1 all that time. The inner scope destroys the dialog before Busy goes back to 0.
    DeviceLink::Busy = -1;
    {
        GroupMembersDialog dialog(*this, g, m_parent);
        dialog.exec();
    }
    DeviceLink::Busy = 0;
}

void GroupWindowSet::ShowGain(qint16 g, quint8 code) {
    if (GroupWindow* w = Window(g)) w->ShowGain(code);
}
void GroupWindowSet::ShowMute(qint16 g, qint32 fill, qint32 border, qint16 picture) {
    if (GroupWindow* w = Window(g)) w->ShowMute(fill, border, picture);
}
void GroupWindowSet::ShowPeqBand(qint16 g, qint16 b, const std::array<quint8, 5>& band) {
    if (GroupWindow* w = Window(g)) w->ShowPeqBand(b, band);
}
void GroupWindowSet::ShowPeqEnable(qint16 g, quint8 bypass) {
    if (GroupWindow* w = Window(g)) w->ShowPeqEnable(bypass);
}
void GroupWindowSet::MarkPeqBand(qint16 g, qint16 b, bool flag) {
    if (GroupWindow* w = Window(g)) w->MarkPeqBand(b, flag);
}
