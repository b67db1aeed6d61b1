// The edit window's part of the live views.
#include "rackpilot/editwin/editliveviews.h"

#include "common/widgets/flatpushbutton.h"
#include "platform/color.h"
#include "rackpilot/blockcmd/blockcommands.h"
#include "rackpilot/dspmath/filtermath.h"
#include "rackpilot/dspmath/outputfir.h"
#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/dynamics/peaklimiterpanel.h"
#include "rackpilot/dynamics/rmscompressorpanel.h"
#include "rackpilot/editwin/designparts.h"
#include "rackpilot/editwin/deviceeditwindow.h"
#include "rackpilot/editwin/editpopulation.h"
#include "rackpilot/editwin/stripcontrols.h"
#include "rackpilot/link/connectsequence.h"
#include "rackpilot/link/devicememory.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/meters/barmeter.h"
#include "rackpilot/meters/channelmeter.h"
#include "rackpilot/plots/channelplotwindow.h"

namespace {
namespace PF = DeviceTables::ProgramField;

// Keeps the edit window in step with live data: meter readings, indicators and program bytes read
// back from the device. The sync routines compare the received image with the live one, take over
// a group of fields when it differs, recalculate the curves where needed and redraw if the channel
// is on show. SyncAllowed gates the filter and bypass syncs: valid slot, output 4 to 7, and a
// table entry with both Listed and EditOpen at -1. Most display members instead drop the call
// unless the window is loaded or shows the device.
bool SyncAllowed(qint16 device, qint16 channel) {
    if (!DeviceTables::IsValidSlot(device) || channel < 4 || channel > 7) return false;
    const DeviceEntry& e = DeviceTables::DeviceTable[device];
    return e.Listed == -1 && e.EditOpen == -1;
}

// Takes the fields over from the block read back when any of them differs; true when it did.
bool TakeOver(qint16 device, const DeviceTables::ProgramImage& received,
              std::initializer_list<int> offsets) {
    // This is a reference, so the copy below changes the live image itself.
    DeviceTables::ProgramImage& live = DeviceTables::ProgramImages[device];
    bool differs = false;
    // The whole group is compared before anything is copied. One differing byte is enough to take
    // over all the listed fields and report a change, so callers recalculate once per group.
    for (int at : offsets) differs = differs || live[at] != received[at];
    if (!differs) return false;
    for (int at : offsets) live[at] = received[at];
    return true;
}

// Bit n of a byte taken over; true when it differed.
bool TakeOverBit(qint16 device, const DeviceTables::ProgramImage& received, int at, int n) {
    quint8& live = DeviceTables::ProgramImages[device][at];
    // For n = 2 the mask is 0x04: a live 0x0B and a received 0x04 give 0x0F. The other bits keep
    // their live values, and a difference in them does not count as a change.
    const quint8 mask = quint8(1 << n);
    if ((live & mask) == (received[at] & mask)) return false;
    live = quint8((live & ~mask) | (received[at] & mask));
    return true;
}
}  // namespace

// The validity test matters when no device is current: an invalid slot number never counts as
// shown, even if CurrentDevice holds the same value.
bool EditLiveViews::Shows(qint16 device) const {
    return m_w.Loaded() && DeviceTables::IsValidSlot(device) && device == m_w.Slots.CurrentDevice;
}

BlockCommands::EditViews* EditLiveViews::EditWindow() { return &m_w; }
qint16 EditLiveViews::ShownChannel(qint16 slot) { return m_w.ShownChannel(slot); }
qint16 EditLiveViews::SelectedChannel(qint16 slot) { return m_w.SelectedChannel(slot); }

void EditLiveViews::RefreshDeviceView(qint16 device) {
    if (Shows(device)) BlockCommands::RefreshDeviceView(m_w, device);
}

void EditLiveViews::FillEditWindow(qint16 device) {
    if (Shows(device)) BlockCommands::FillEditWindow(m_w, device);
}

// There is no Shows test here: the request is passed on for whichever device is named, along with
// the window's curves.
void EditLiveViews::RefreshChannelPlot(qint16 device, qint16 channel) {
    PlotCurves::RefreshChannelPlot(m_w.Curves, device, channel);
}

QString EditLiveViews::LinkCaption(qint16 device) {
    return DeviceTables::IsValidSlot(device) ? DeviceTables::DeviceTable[device].LinkCaption
                                             : QString();
}

// The caption goes into the device table, not to a widget, so it is kept for devices that are not
// on show as well.
void EditLiveViews::SetProgramCaption(qint16 device, const QString& caption) {
    if (DeviceTables::IsValidSlot(device))
        DeviceTables::DeviceTable[device].ProgramCaption = caption;
}

void EditLiveViews::SetEditCaption(qint16 device, const QString& caption) {
    if (Shows(device)) m_w.setWindowTitle(caption);
}

// Nothing here is sent: the follow-up holds CommDisabled at -1 around the sync routines.
void EditLiveViews::SyncCrossoverFromDevice(qint16 device,
                                            const DeviceTables::ProgramImage& received,
                                            qint16 channel, quint8 mode) {
    // This checks less than SyncAllowed does: Listed and EditOpen are not tested. The mode byte
    // can therefore be stored even when the nested syncs below refuse to run.
    if (!DeviceTables::IsValidSlot(device) || channel < 4 || channel > 7) return;
    const int o = channel - 4;
    if (m_w.PlotWindow()) m_w.PlotWindow()->ResetCursorBig();
    // The mode is stored before the nested syncs, because they may redraw the crossover and should
    // find the new mode in the image.
    DeviceTables::ProgramImages[device][PF::kXoverMode + o] = mode;
    // Modes 0 and 1 take over the high-pass (0) and low-pass (1) separately and then the FIR
    // fields; mode 2 takes both filters in one step. For another mode no filter fields are copied.
    if (mode == 0 || mode == 1) {
        SyncHpLpFromDevice(device, received, channel, 0);
        SyncHpLpFromDevice(device, received, channel, 1);
        // Mode 1 takes over the five fields of mode 0 plus attenuation, window and two
        // frequencies. Each frequency has two bytes per output, the second lying 4 further on:
        // channel 5 has o = 1 and uses kFirFreq1 + 1 and kFirFreq1 + 5.
        const bool changed =
            mode == 0
                ? TakeOver(device, received,
                           {PF::kFirTapCountLow + o, PF::kFirTapCountHigh + o, PF::kFirType + o,
                            PF::kFirLatencyHigh + o, PF::kFirLatencyLow + o})
                : TakeOver(device, received,
                           {PF::kFirTapCountLow + o, PF::kFirTapCountHigh + o, PF::kFirType + o,
                            PF::kFirAttenuation + o, PF::kFirWindow + o, PF::kFirFreq1 + o,
                            PF::kFirFreq1 + 4 + o, PF::kFirFreq2 + o, PF::kFirFreq2 + 4 + o,
                            PF::kFirLatencyHigh + o, PF::kFirLatencyLow + o});
        if (changed) OutputFir::CalcOutputFir(m_w.Curves, m_w.SlotViews, device, channel);
    } else if (mode == 2) {
        SyncFirHpLpFromDevice(device, received, channel);
    }
    // This redraw is needed even though the nested syncs may have drawn already: if only the mode
    // changed, they found no difference and returned without drawing.
    if (Shows(device) && ShownChannel(device) == channel) {
        BlockCommands::ShowCrossover(m_w, device, channel);
        DeviceSlots::ShowFirLatency(m_w.SlotViews, device, channel, mode);
    }
    // Runs for a valid device whether or not it is on show, and whether or not a field changed.
    BlockCommands::UpdateLatencyAlignment(&m_w, device);
}

void EditLiveViews::SyncHpLpFromDevice(qint16 device, const DeviceTables::ProgramImage& received,
                                       qint16 channel, qint16 which) {
    if (!SyncAllowed(device, channel)) return;
    const int o = channel - 4;
    // A value of 0 for which selects the high-pass fields, anything else the low-pass fields. Both
    // frequency bytes and the slope form one group, so a new frequency is never taken over by
    // halves.
    const bool changed =
        which == 0
            ? TakeOver(
                  device, received,
                  {PF::kHighPassFreqLow + o, PF::kHighPassFreqHigh + o, PF::kHighPassSlope + o})
            : TakeOver(device, received,
                       {PF::kLowPassFreqLow + o, PF::kLowPassFreqHigh + o, PF::kLowPassSlope + o});
    // With equal bytes the stored curve still fits the image, so both the recalculation and the
    // redraw are skipped.
    if (!changed) return;
    FilterMath::CalcCrossoverResponse(m_w.Curves, device, channel, which);
    if (Shows(device) && ShownChannel(device) == channel)
        BlockCommands::ShowCrossover(m_w, device, channel);
}

void EditLiveViews::SyncFirHpLpFromDevice(qint16 device, const DeviceTables::ProgramImage& received,
                                          qint16 channel) {
    if (!SyncAllowed(device, channel)) return;
    const int o = channel - 4;
    // The frequency bytes are the same ones that SyncHpLpFromDevice uses, but the slopes have
    // fields of their own for the FIR crossover.
    const bool bytes =
        TakeOver(device, received,
                 {PF::kHighPassFreqHigh + o, PF::kHighPassFreqLow + o, PF::kFirHighPassSlope + o,
                  PF::kLowPassFreqHigh + o, PF::kLowPassFreqLow + o, PF::kFirLowPassSlope + o});
    // Kept as a separate statement on purpose: joined to the call above with ||, it would be
    // skipped whenever the bytes differ, and the low latency bit would stay old.
    const bool bit = TakeOverBit(device, received, PF::kLowLatency, o);
    if (!bytes && !bit) return;
    OutputFir::CalcCrossoverFir(m_w.Curves, device, channel);
    if (Shows(device) && ShownChannel(device) == channel)
        BlockCommands::ShowCrossover(m_w, device, channel);
}

void EditLiveViews::SyncFirBypassFromDevice(qint16 device,
                                            const DeviceTables::ProgramImage& received,
                                            qint16 channel) {
    if (!SyncAllowed(device, channel)) return;
    // The four outputs share one bypass byte, one bit each: channel 7 uses bit 3. A change here
    // leads to a redraw only; no curve is recalculated.
    if (!TakeOverBit(device, received, PF::kFirBypass, channel - 4)) return;
    if (Shows(device) && ShownChannel(device) == channel) {
        BlockCommands::ShowCrossover(m_w, device, channel);
        DeviceSlots::ShowFirLatency(m_w.SlotViews, device, channel, 0);
    }
}

void EditLiveViews::ShowCrossover(qint16 device, qint16 channel) {
    if (Shows(device)) BlockCommands::ShowCrossover(m_w, device, channel);
}

// Needs only a valid slot and an output channel; the device does not have to be on show.
void EditLiveViews::CalcOutputFir(qint16 device, qint16 channel) {
    if (DeviceTables::IsValidSlot(device) && channel >= 4 && channel <= 7)
        OutputFir::CalcOutputFir(m_w.Curves, m_w.SlotViews, device, channel);
}

void EditLiveViews::ShowChannelNames(qint16 device) {
    if (Shows(device)) BlockCommands::ShowChannelNames(m_w, device);
}

QString EditLiveViews::ChannelName(qint16 device, qint16 channel) {
    return DeviceSlots::GetChannelName(device, channel);
}

void EditLiveViews::ApplyModelAndLockState(qint16 device) {
    if (Shows(device)) BlockCommands::ApplyModelAndLockState(m_w, device);
}

void EditLiveViews::RefreshMeterScales(qint16 device) {
    if (Shows(device)) BlockCommands::RefreshMeterScales(m_w, device);
}

void EditLiveViews::SetLockButton(qint16 index, qint32 color, const QString& toolTip) {
    // The index is checked against the array size before the entry is read, and an empty entry is
    // skipped.
    if (!m_w.Loaded() || index < 0 || index >= int(m_w.ToolbarCaptions.size()) ||
        !m_w.ToolbarCaptions[index])
        return;
    EditDesign::SetTextColor(m_w.ToolbarCaptions[index], Platform::ColorFromVb(quint32(color)));
    m_w.ToolbarImages[index]->setToolTip(toolTip);
}

void EditLiveViews::LinkGainStatus(qint16 index, qint16 status, const QString& caption) {
    if (m_w.Loaded() && (index == 0 || index == 1))
        m_w.BtnLinkGain[index]->eStatus(status, caption);
}

void EditLiveViews::LinkGainEnabled(qint16 index, bool enabled) {
    if (m_w.Loaded() && (index == 0 || index == 1)) m_w.BtnLinkGain[index]->eEnabled(enabled);
}

// Side 0 is the input link control; any other value goes to the output one.
void EditLiveViews::LinkUpload(qint16 side, quint8 linkByte, qint16 model) {
    if (!m_w.Loaded()) return;
    (side == 0 ? m_w.InpLink : m_w.OutLink)->Upload(linkByte, 0, model);
}

// The cells are numbered 0 to 7 across the mixer; others are dropped.
void EditLiveViews::RoutSetValues(qint16 cell, quint8 value, qint16 status) {
    if (m_w.Loaded() && cell >= 0 && cell < 8) m_w.MixerCells[cell]->SetValues(value, status);
}

// Only the first colour follows the state; the second is a fixed mid-grey.
void EditLiveViews::SetAutoSleepShape(qint16 index, qint32 color) {
    if (m_w.Loaded() && index >= 0 && index < 4)
        EditDesign::SetShapeColors(m_w.ShapeAutoSleep[index], Platform::ColorFromVb(quint32(color)),
                                   QColor(128, 128, 128));
}

void EditLiveViews::SetAutoStandbyShape(qint16 index, qint32 color) {
    if (m_w.Loaded() && index >= 0 && index < 4)
        EditDesign::SetShapeColors(m_w.ShapeAutoStandby[index],
                                   Platform::ColorFromVb(quint32(color)), QColor(128, 128, 128));
}

// Each index colours two shapes, index and index + 4: index 1 sets shapes 1 and 5. The limit is
// therefore 3 although the array is used up to 7.
void EditLiveViews::SetProtectShape(qint16 index, qint32 color) {
    if (!m_w.Loaded() || index < 0 || index > 3) return;
    const QColor c = Platform::ColorFromVb(quint32(color));
    EditDesign::SetShapeColors(m_w.ShapeProtect[index], c, QColor(128, 128, 128));
    EditDesign::SetShapeColors(m_w.ShapeProtect[index + 4], c, QColor(128, 128, 128));
}

// No device is passed, so the caller must make sure the text belongs to the device on show.
// EditDeviceViews::SetEditOnline writes to a label of the same name.
void EditLiveViews::SetStatusLabel(const QString& caption, qint32 color) {
    if (!m_w.Loaded()) return;
    m_w.LabelStatusEdit->setText(caption);
    EditDesign::SetTextColor(m_w.LabelStatusEdit, Platform::ColorFromVb(quint32(color)));
}

void EditLiveViews::SetTemperature(qint16 index, const QString& caption) {
    if (m_w.Loaded() && index >= 0 && index < 4) m_w.LabelTemp[index]->setText(caption);
}

// The channel is handed to the meter panel unchecked, unlike in MeterLevel, where it indexes an
// array of meters.
void EditLiveViews::MeterChannel(qint16 device, qint16 ch, qint16 point, qint16 db, qint16 clip,
                                 qint16 limit) {
    if (Shows(device)) m_w.MeterPanel->ShowMeterLevel(device, ch, point, db, clip, limit);
}

// Channels 0 to 7 each have their own meter, so the range is tested before indexing.
void EditLiveViews::MeterLevel(qint16 device, qint16 ch, qint16 db, qint16 clip, qint16 limit) {
    if (Shows(device) && ch >= 0 && ch < 8)
        m_w.LevelMeters[ch]->ShowMeterLevel(device, ch, db, clip, limit);
}

void EditLiveViews::MeterLevelScale(qint16 device, qint16 ch, qint16 code) {
    if (Shows(device) && ch >= 0 && ch < 8) m_w.LevelMeters[ch]->SetLabelScale(device, ch, code);
}

void EditLiveViews::MeterChannelScale(qint16 device, qint16 ch, qint16 code) {
    if (Shows(device)) m_w.MeterPanel->SetLabelScale(device, ch, code);
}

// Both panels are refreshed together, so their units cannot differ after a change.
void EditLiveViews::RefreshDynamicsUnits(qint16 device, qint16 ch) {
    if (!Shows(device)) return;
    m_w.OutRmsCmp->refreshCmpUnit(device, ch);
    m_w.OutPeakLimiter->refreshLimiterUnit(device, ch);
}

// Only loading is tested here: the reading is shown whichever device or output the window has
// selected.
void EditLiveViews::CompressorMeter(double db, qint16 led) {
    if (m_w.Loaded()) m_w.OutRmsCmp->VuMeter(db, led);
}

void EditLiveViews::PeakLimiterMeter(double db, qint16 led) {
    if (m_w.Loaded()) m_w.OutPeakLimiter->VuMeter(db, led);
}
