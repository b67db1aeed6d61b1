// rackpilot/groups/groupwindows.h — GroupWindowSet: the eight group windows, each created on
// first use for its group, and the openers of the add and edit group dialog. It is what the
// group operations show on (Grouping::GroupViews) and what the composition root's group hooks
// call.
#pragma once
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

#include "rackpilot/groups/grouping.h"
#include "rackpilot/mainwin/liveviews.h"

class GroupWindow;
struct LanguageTexts;
namespace MainWindowState {
struct DialogHooks;
}

class GroupWindowSet : public QObject, public Grouping::GroupViews {
    Q_OBJECT
public:
    // Windows float over parent (not owned) and show and edit groups (the main window's: the
    // records and window places the session and project files keep, the members' marks) with
    // the main window's curves (the group curves their plots draw, the members' channel curves).
    // openMember(device, channel) shows the member channel in the device edit window;
    // highlightDevice(device, shown) marks the device's tile while a member row of it is pressed.
    // blockServices: the block routines' hooks (the composition root's). dialogs: the main
    // window's hooks (the plots' popup). texts: the language the windows show (the main window's).
    GroupWindowSet(QWidget* parent, Grouping::GroupState& groups, PlotCurves::CurveStore& curves,
                   const BlockCommands::ServiceHooks& blockServices,
                   const MainWindowState::DialogHooks& dialogs, const LanguageTexts& texts,
                   std::function<void(qint16, qint16)> openMember,
                   std::function<void(qint16, bool)> highlightDevice);
    ~GroupWindowSet() override;

    // The window of group g, created (and loaded for g) when missing; nullptr for g outside 0..7.
    GroupWindow* Window(qint16 g);
    GroupWindow* Existing(qint16 g) const;  // nullptr when not created

    // Shows the window of g at its stored place (where the platform lets a window place itself);
    // one without a place beside the main window, past other group windows already there.
    void ShowGroupWindow(qint16 g);
    // Closes the window of g without a question; its record's in-use word becomes 0.
    void UnloadGroupWindow(qint16 g);
    void InitGroupWindow(qint16 g);
    void RefreshGroupList(qint16 g, qint16 device);
    void RefreshSyncToGroup(qint16 g);
    void GroupMeter(qint16 g, qint16 member, qint16 lamp, qint32 width);
    void SetMemberAddress(qint16 g, qint16 member, const QString& address);
    void RefreshMemberNames();
    // The program's live views, handed to the windows made from now on (before: views with every
    // default). Not owned; they outlive the set's windows.
    void SetLiveViews(AutoUpdates::LiveViews& live) { m_live = &live; }
    void RefreshPlot(qint16 g);
    void SetEnabled(bool enabled);

    // The add and edit group dialog, modal: a new group or the settings of group g.
    void ShowAddGroupDialog();
    void ShowSettingsDialog(qint16 g);

    QWidget* Parent() const { return m_parent; }
    // The texts of the language the windows show.
    const LanguageTexts& Texts() const { return m_texts; }
    // The group records and member marks the windows and the group dialog show and edit.
    Grouping::GroupState& Groups() { return m_groups; }
    PlotCurves::CurveStore& Curves() { return m_curves; }
    const BlockCommands::ServiceHooks& BlockServices() const { return m_blockServices; }
    // The edit window the members show on: the live views' (nullptr: none).
    BlockCommands::EditViews* EditWindow() const { return m_live->EditWindow(); }
    // What the windows, their plots and the group dialog keep between calls.
    Grouping::GroupWindowState& State() { return m_state; }

    // Grouping::GroupViews
    void ShowGain(qint16 g, quint8 code) override;
    void ShowMute(qint16 g, qint32 fill, qint32 border, qint16 picture) override;
    void ShowPeqBand(qint16 g, qint16 b, const std::array<quint8, 5>& band) override;
    void ShowPeqEnable(qint16 g, quint8 bypass) override;
    void MarkPeqBand(qint16 g, qint16 b, bool flag) override;

private:
    QWidget* m_parent;
    Grouping::GroupState& m_groups;
    PlotCurves::CurveStore& m_curves;
    const BlockCommands::ServiceHooks& m_blockServices;
    const MainWindowState::DialogHooks& m_dialogs;
    AutoUpdates::LiveViews m_noViews;
    AutoUpdates::LiveViews* m_live = &m_noViews;
    const LanguageTexts& m_texts;
    Grouping::GroupWindowState m_state;
    std::function<void(qint16, qint16)> m_openMember;
    std::function<void(qint16, bool)> m_highlightDevice;
    std::array<QPointer<GroupWindow>, Grouping::kGroupCount> m_windows;
    qint32 m_nextHandle = 0x4000;
    bool m_enabled = true;
};
