// rackpilot/mainwin/liveviews.h — what the meter poll and the device change follow-up need of
// the main window, the edit window, the group windows and the AEQ tool bridge. The owners of
// those windows fill it in; every member has a harmless default (nothing shown, nothing sent,
// flags 0), so the device logic runs without windows.
#pragma once
#include <QString>
#include <QtGlobal>

#include "common/device/programimage.h"
#include "rackpilot/blockcmd/editviews.h"

struct LanguageTexts;

namespace AutoUpdates {

class LiveViews {
public:
    virtual ~LiveViews() = default;

    // The texts of the language the windows show; without windows, empty ones.
    virtual const LanguageTexts& Texts() const;

    // Main window: the "GUI updating..........." label, the connect-dialog guard, the output
    // unit (2 Vrms, 3 watts, 5 dBu) and the highlight colour of a selected tile.
    virtual void ShowGuiUpdating(bool visible) {}
    virtual qint16 ConnectDialogOpen() { return 0; }
    virtual qint16 OutputUnit() { return 5; }
    // Tile name label text colour (Windows colour value); set only when it differs.
    virtual qint32 TileNameColor(qint16 slot) { return 0; }
    virtual void SetTileNameColor(qint16 slot, qint32 color) {}

    // AEQ tool bridge and the window lock while the tool is connected.
    virtual qint16 AeqConnected() { return 0; }
    virtual void SetAeqConnected(qint16 value) {}
    virtual qint16 AeqLockState() { return 0; }
    virtual void SetAeqLockState(qint16 value) {}
    virtual qint16 ClientFlag(qint16 slot) { return 0; }  // 1 while bridge client slot is up
    virtual qint16 AeqDevice() { return 0; }
    virtual qint16 AeqChannel() { return 0; }
    virtual void WriteBinIni(qint16 device, qint16 channel) {}
    // Sends the 6-byte change notice [device, 0x46, 35, 0, 0, flags] and waits for the answer;
    // returns the exchange result and puts byte 5 of the answer in replyByte5.
    virtual qint16 NotifyTool(qint16 device, qint16 flags, quint8& replyByte5) { return 0; }
    virtual QString HandOverPath() { return {}; }

    // Edit window (the window always shows the slot of its Slots.CurrentDevice).
    // The window the block routines show on; nullptr: none, and they show nothing.
    virtual BlockCommands::EditViews* EditWindow() { return nullptr; }
    // The page the slot shows there: channel 0..7, 8 the overview, 9 none.
    virtual qint16 ShownChannel(qint16 slot) { return 9; }
    // The channel selected for the slot, 0..7, whose curves the plots show.
    virtual qint16 SelectedChannel(qint16 slot) { return 0; }
    virtual void RefreshDeviceView(qint16 device) {}
    virtual void FillEditWindow(qint16 device) {}
    // The channel's total recomputed in the main window's curves and the plot editor redrawn.
    virtual void RefreshChannelPlot(qint16 device, qint16 channel) {}
    virtual QString LinkCaption(qint16 device) { return {}; }
    virtual void SetProgramCaption(qint16 device, const QString& caption) {}
    virtual void SetEditCaption(qint16 device, const QString& caption) {}
    virtual void SyncCrossoverFromDevice(qint16 device, const DeviceTables::ProgramImage& received,
                                         qint16 channel, quint8 mode) {}
    virtual void SyncHpLpFromDevice(qint16 device, const DeviceTables::ProgramImage& received,
                                    qint16 channel, qint16 which) {}
    virtual void SyncFirHpLpFromDevice(qint16 device, const DeviceTables::ProgramImage& received,
                                       qint16 channel) {}
    virtual void SyncFirBypassFromDevice(qint16 device, const DeviceTables::ProgramImage& received,
                                         qint16 channel) {}
    virtual void ShowCrossover(qint16 device, qint16 channel) {}
    virtual void CalcOutputFir(qint16 device, qint16 channel) {}
    virtual void ShowChannelNames(qint16 device) {}
    virtual QString ChannelName(qint16 device, qint16 channel) { return {}; }
    virtual void ApplyModelAndLockState(qint16 device) {}
    virtual void RefreshMeterScales(qint16 device) {}
    // Toolbar button 4 (user-interface lock) or 15 (front-panel lock): text colour, tool tip.
    virtual void SetLockButton(qint16 index, qint32 color, const QString& toolTip) {}
    // BtnLinkGain(index): eStatus and eEnabled; InpLink / OutLink (side 0 / 1) Upload.
    virtual void LinkGainStatus(qint16 index, qint16 status, const QString& caption) {}
    virtual void LinkGainEnabled(qint16 index, bool enabled) {}
    virtual void LinkUpload(qint16 side, quint8 linkByte, qint16 model) {}
    virtual void RoutSetValues(qint16 cell, quint8 value, qint16 status) {}  // MixerCells(2o + a)
    // Indicators: ShapeAutoSleep / ShapeAutoStandby 0..3, ShapeProtect 0..3 fill colours,
    // LabelStatusEdit, LabelTemp 0..3. The window writes each only when it differs.
    virtual void SetAutoSleepShape(qint16 index, qint32 color) {}
    virtual void SetAutoStandbyShape(qint16 index, qint32 color) {}
    virtual void SetProtectShape(qint16 index, qint32 color) {}
    virtual void SetStatusLabel(const QString& caption, qint32 color) {}
    virtual void SetTemperature(qint16 index, const QString& caption) {}
    // Meters of the edit window and the output dynamics lamps (values as decoded).
    virtual void MeterChannel(qint16 device, qint16 ch, qint16 point, qint16 db, qint16 clip,
                              qint16 limit) {}
    virtual void MeterLevel(qint16 device, qint16 ch, qint16 db, qint16 clip, qint16 limit) {}
    // Scale codes of LevelMeters(ch) and MeterPanel, then the dynamics unit texts.
    virtual void MeterLevelScale(qint16 device, qint16 ch, qint16 code) {}
    virtual void MeterChannelScale(qint16 device, qint16 ch, qint16 code) {}
    virtual void RefreshDynamicsUnits(qint16 device, qint16 ch) {}
    virtual void CompressorMeter(double db, qint16 led) {}
    virtual void PeakLimiterMeter(double db, qint16 led) {}

    // Channel groups. Member index m = device x 4 + input.
    virtual bool GroupInUse(qint16 group) { return false; }
    virtual bool GroupMember(qint16 group, qint16 member) { return false; }
    virtual qint16 GroupPeqCount(qint16 group) { return 0; }
    virtual void SetChannelConflict(qint16 member, qint16 value) {}
    virtual bool CanApplyToChannel(qint16 group, qint16 device, qint16 channel) { return true; }
    virtual void SendChannelGain(qint16 group, qint16 device, qint16 channel) {}
    virtual void SendChannelMute(qint16 group, qint16 device, qint16 channel) {}
    virtual void ApplyChannelPeqBand(qint16 group, qint16 device, qint16 channel, qint16 band) {}
    virtual void SendChannelPeqEnable(qint16 group, qint16 device, qint16 channel) {}
    virtual void SendChannelGroupBytes(qint16 device, qint16 channel) {}
    virtual void SendDeviceGroupByte(qint16 device) {}
    virtual void RefreshGroupList(qint16 group, qint16 device) {}
    // Group windows: the member's clip lamp (picture 0 or 3) and level bar (width in twips,
    // hidden when width < 0); the sync display. The windows write only what differs.
    virtual void GroupMeter(qint16 group, qint16 member, qint16 lamp, qint32 width) {}
    virtual bool SameGroupPeqBand(qint16 group, qint16 device, qint16 channel, qint16 band) {
        return true;
    }
    virtual void SetChannelPeqOutOfStep(qint16 member, qint16 value) {}
    virtual void RefreshSyncToGroup(qint16 group) {}
};

}  // namespace AutoUpdates
