// rackpilot/link/tests/fakeviews.h — tile and window stand-ins that log what they are told.
#pragma once
#include <QStringList>

#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/link/slotstate.h"
#include "rackpilot/link/tests/installedlanguage.h"
#include "rackpilot/link/tileset.h"

// Records what a tile is told, partly in the log and partly in public fields. The log is the one
// owned by FakeViews, so tile and window calls end up in a single list in the order they were
// made.
class FakeTile : public DeviceSlots::DeviceTile {
public:
    explicit FakeTile(QStringList& log) : m_log(log) {}
    const LanguageTexts& Texts() const override { return m_texts; }
    void ShowTile() override { m_log << "tile.show"; }
    // A bool goes through arg as a number, so the log reads 0 or 1.
    void SetTileEnabled(bool on) override { m_log << QString("tile.enabled %1").arg(on); }
    void SetAddress(const QString& a) override { m_log << "tile.address " + a; }
    // Gives back the last caption set, so code that compares the shown state with the new one sees
    // its own earlier writes.
    QString StatusCaption() const override { return Caption; }
    // The colour is kept in Back but not logged, so a test that cares about it must hold on to the
    // tile.
    void SetStatus(qint16 state, const QString& caption, const QColor& back) override {
        Caption = caption;
        Back = back;
        m_log << QString("tile.status %1 %2").arg(state).arg(caption);
    }
    QString StatusToolTip() const override { return ToolTip; }
    // Only the fact of the call is logged; the text has to be read from ToolTip.
    void SetStatusToolTip(const QString& t) override {
        ToolTip = t;
        m_log << "tile.tooltip";
    }
    void SetNameLabel(const QString& n) override { m_log << "tile.name " + n; }
    void MoveTile(double top, double left) override {
        Top = top;
        Left = left;
        m_log << QString("tile.move %1 %2").arg(top).arg(left);
    }

    QString Caption, ToolTip;
    double Top = -1, Left = -1;
    QColor Back;

private:
    QStringList& m_log;
    LanguageTexts m_texts = BuildLanguageTexts(InstalledLanguageTable());  // English
};

// Hands out real TileSet and SlotState objects, so the code under test works on actual slot data,
// and turns window calls into lines of the same Log its tiles write to.
class FakeViews : public DeviceSlots::DeviceViews {
public:
    const LanguageTexts& Texts() const override { return m_texts; }
    std::unique_ptr<DeviceSlots::DeviceTile> CreateTile(qint16 slot) override {
        Log << QString("create %1").arg(slot);
        return std::make_unique<FakeTile>(Log);
    }
    DeviceSlots::TileSet& Tiles() override { return m_tiles; }
    DeviceSlots::SlotState& Slots() override { return m_slots; }
    void PlaceTile(qint16 slot) override { Log << QString("place %1").arg(slot); }
    void UnloadEditWindow(qint16 slot) override { Log << QString("unload edit %1").arg(slot); }
    void SetEditOnline(qint16 slot, const QString& caption, const QColor&) override {
        Log << QString("edit.online %1 %2").arg(slot).arg(caption);
    }
    void SetEditWindowEnabled(qint16 slot, bool on) override {
        Log << QString("edit.enabled %1 %2").arg(slot).arg(on);
    }
    void ShowMuteState(qint16 slot, qint16 ch, qint16 v) override {
        Log << QString("mute %1 %2 %3").arg(slot).arg(ch).arg(v);
    }
    void ShowStandbyState(qint16 slot) override { Log << QString("standby %1").arg(slot); }
    void RefreshGroupMemberNames() override { Log << "group names"; }
    void SetGroupWindowsEnabled(bool on) override { Log << QString("groups.enabled %1").arg(on); }
    void SetMainWindowLockControl(bool on) override { Log << QString("main.enabled %1").arg(on); }
    // A query leaves no log entry; the answer is whatever the test put in PeqEnabled, and
    // SetInputPeqGrouped does not change it.
    bool InputPeqEnabled(qint16) override { return PeqEnabled; }
    void SetInputPeqGrouped(qint16 slot, bool g) override {
        Log << QString("peq.grouped %1 %2").arg(slot).arg(g);
    }
    void SetFirLatencyCaption(qint16 slot, qint16 i, const QString& c) override {
        Log << QString("fir.latency %1 %2 %3").arg(slot).arg(i).arg(c);
    }
    void SetFirTapsCaption(qint16 slot, const QString& c) override {
        Log << QString("fir.taps %1 %2").arg(slot).arg(c);
    }
    void SetFirNameCaption(qint16 slot, const QString& c) override {
        Log << QString("fir.name %1 %2").arg(slot).arg(c);
    }

    QStringList Log;
    bool PeqEnabled = false;

private:
    // Declared after Log so that it is destroyed first: tiles in the set hold a reference to that
    // list.
    DeviceSlots::TileSet m_tiles{*this};
    DeviceSlots::SlotState m_slots;
    LanguageTexts m_texts = BuildLanguageTexts(InstalledLanguageTable());  // English
};
