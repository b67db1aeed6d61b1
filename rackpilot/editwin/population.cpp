// Loading the edit window from a device's images.
#include <array>

#include "common/widgets/choicebox.h"
#include "common/widgets/flatpushbutton.h"
#include "platform/color.h"
#include "rackpilot/blockcmd/blockcommands.h"
#include "rackpilot/dspmath/filtermath.h"
#include "rackpilot/dspmath/outputfir.h"
#include "rackpilot/dynamics/gainfader.h"
#include "rackpilot/dynamics/hardlimiterpanel.h"
#include "rackpilot/dynamics/makeupfader.h"
#include "rackpilot/dynamics/peaklimiterpanel.h"
#include "rackpilot/dynamics/rmscompressorpanel.h"
#include "rackpilot/editwin/designparts.h"
#include "rackpilot/editwin/edithandlers.h"
#include "rackpilot/editwin/editpopulation.h"
#include "rackpilot/editwin/editwindowcontrols.h"
#include "rackpilot/editwin/inputstrip.h"
#include "rackpilot/editwin/outputstrip.h"
#include "rackpilot/editwin/stripcontrols.h"
#include "rackpilot/editwin/xoverdisplay.h"
#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/connectsequence.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/link/slotwindows.h"
#include "rackpilot/meters/channelmeter.h"
#include "rackpilot/plots/channelplotwindow.h"
#include "rackpilot/widgets/inputpeqeditor.h"
#include "rackpilot/widgets/outputpeqeditor.h"

namespace BlockCommands {
namespace {
namespace PF = DeviceTables::ProgramField;
namespace SF = DeviceTables::SettingsField;
// Carries a device's stored bytes from its program image and settings block into the edit window's
// controls. RefreshDeviceView fills what shows the device as a whole, such as faders, mutes,
// routing and names, while FillEditWindow fills the page of the selected channel and splits at
// channel 4 between inputs and outputs. Loading also writes: link modes and channel names go into
// ProgramLists, and a side without links loses its link flag in the image. The public functions
// check the slot before indexing the tables, and the local helpers rely on that check.
constexpr quint8 kNoGroupGain = 120;  // 0 dB: outputs have no group gain

// Channel colours as Windows colour values, by channel 0..7.
constexpr std::array<quint32, 8> kChannelColors = {0x0000FF, 0xFF0000, 0xFF00FF, 0x00FFFF,
                                                   0xC0C000, 0x00FF00, 0xC00000, 0x0080FF};

// Only 1 picks the on caption. Any other stored byte picks off, so it cannot index past the two
// names.
QString OffOn(const EditWindowControls& w, int i) { return w.Language.OffOnNames[i == 1 ? 1 : 0]; }

// The side's link modes into ProgramListRecord words first..first+3; true when one changed.
bool StoreLinkModes(qint16 device, quint8 linkByte, int first) {
    // The loop does not stop at the first difference, because all four words must be stored even
    // when the first one already differs.
    bool changed = false;
    for (int i = 0; i < 4; ++i) {
        const qint16 mode = EditHandlers::LinkModeOf(linkByte, i);  // an invalid 3 as none
        // The two sides share one array: first is 0 for the input links (words 0..3) and 4 for the
        // output links (words 4..7).
        qint16& word = DeviceTables::ProgramLists[device].LinkMode[first + i];
        if (word != mode) changed = true;
        word = mode;
    }
    return changed;
}

// A side without links cannot keep linked offsets: its flag is cleared and the button greyed.
void ShowLinkGain(EditWindowControls& w, qint16 device, int side) {
    DeviceTables::ProgramImage& image = DeviceTables::ProgramImages[device];
    const quint8 links = image[side == 0 ? PF::kInputLink : PF::kOutputLink];
    quint8& flag = image[side == 0 ? PF::kLinkFlag1 : PF::kLinkFlag2];
    FlatPushButton* b = w.BtnLinkGain[side];
    if (links == 0) {
        // flag refers into the program image, so this changes the stored program and not just the
        // button.
        flag = 0;
        b->eStatus(0, OffOn(w, 0));
        b->eEnabled(false);
    } else {
        b->eEnabled(true);
        b->eStatus(flag, OffOn(w, flag));
    }
}

// Compressor and limiter thresholds (index + 15) pinned into the model's range.
void ClampThreshold(qint16 model, quint8& byte) {
    // Since the byte is index + 15, a limit of 170 means index 155 and 165 means index 150. For
    // model 2 a byte of 200 becomes 165 and a byte of 3 becomes 15; a model not listed leaves the
    // byte as it is.
    quint8 upper = 0;
    if (model == 0 || model == 1 || model == 4 || model == 6 || model == 7 || model == 8)
        upper = 170;
    else if (model == 2 || model == 3 || model == 5)
        upper = 165;
    else
        return;
    if (byte > upper) byte = upper;
    if (byte < 15) byte = 15;
}

void FillInputPage(EditWindowControls& w, qint16 device, qint16 ch) {
    const DeviceTables::ProgramImage& image = DeviceTables::ProgramImages[device];
    ShowDlf(w.BlockViews, device, ch);
    ShowGate(w.BlockViews, device, ch);
    // Fader 8 belongs to the channel page and shows the selected channel; faders 0..7 show one
    // fixed channel each and are filled by RefreshDeviceView.
    w.GainFaders[8]->Upload(image[PF::kInputGainHigh + ch], image[PF::kInputGainLow + ch]);
    w.GainFaders[8]->SetStringGroupGain(DeviceTables::DeviceSettings[device][SF::kGroupGain + ch]);
    ShowMuteState(w.BlockServices, w.BlockViews, device, ch,
                  BitBytes::GetBit(ch, image[PF::kInputMute]));
    w.BtnPolarity->eStatus(BitBytes::GetBit(ch, image[PF::kInputPolarity]), w.Language.Inv);
    RefreshPlotCursors(w.BlockServices, device, ch);
    // The editor takes five bytes per band in the order type, frequency high, frequency low, Q,
    // gain. The image instead keeps each field as its own run with four channels per band. Band 2
    // of channel 1 is read at offset 4 * 2 + 1 = 9 of each run and lands in bands[10] to
    // bands[14].
    std::array<quint8, 60> bands{};
    for (int b = 0; b < 12; ++b) {
        int k = 0;
        for (int base :
             {PF::kInPeqType, PF::kInPeqFreqHigh, PF::kInPeqFreqLow, PF::kInPeqQ, PF::kInPeqGain})
            bands[5 * b + k++] = image[base + 4 * b + ch];
        FilterMath::CalcPeqBandResponse(w.Curves, device, ch, qint16(b));
    }
    w.InpPeq->Upload(BitBytes::GetBit(ch, image[PF::kInputPeqBypass]), bands);
    RefreshPlotCursors(w.BlockServices, device, ch);
    SlotWindows::SyncChannelToggle(w.SlotViews, device, ch);
}

void FillOutputPage(EditWindowControls& w, qint16 device, qint16 ch) {
    DeviceTables::ProgramImage& image = DeviceTables::ProgramImages[device];
    // Output fields in the image count from 0, so channel 6 reads entry 2. The calls that take a
    // channel still need ch and not o; mixing the two would address an input.
    const int o = ch - 4;
    const qint16 model = DeviceTables::DeviceTable[device].ModelCode;
    w.GainFaders[8]->Upload(image[PF::kOutputGainHigh + o], image[PF::kOutputGainLow + o]);
    w.GainFaders[8]->SetStringGroupGain(kNoGroupGain);
    ShowMuteState(w.BlockServices, w.BlockViews, device, ch,
                  BitBytes::GetBit(o, image[PF::kOutputMute]));
    w.BtnPolarity->eStatus(BitBytes::GetBit(o, image[PF::kOutputPolarity]), w.Language.Inv);
    // A threshold stored beyond the scale shows at the scale's end; the copy keeps what the
    // amplifier holds until an edit sends the shown value.
    quint8 compThreshold = image[PF::kCompThreshold + o];
    ClampThreshold(model, compThreshold);
    w.OutRmsCmp->Upload(device, ch, compThreshold, image[PF::kCompRatio + o],
                        image[PF::kCompKnee + o], image[PF::kCompRelease + o],
                        image[PF::kCompAttack + o], image[PF::kCompMakeup + o],
                        image[PF::kCompAuto + o]);
    quint8 peakThreshold = image[PF::kPeakThreshold + o];
    ClampThreshold(model, peakThreshold);
    w.OutPeakLimiter->Upload(device, ch, peakThreshold, image[PF::kPeakRelease + o],
                             image[PF::kPeakAttack + o]);
    // The stored level runs opposite to the panel's scale: stored 0 is uploaded as 22, stored 5 as
    // 17 and stored 22 as 0.
    w.HardLimiter->Upload(quint8(22 - image[PF::kHardLimitLevel + o]),
                          image[PF::kHardLimitAttack + o]);
    w.OutMakeup->Upload(image[PF::kMakeupHigh + o], image[PF::kMakeupLow + o]);
    w.LabelDelayGroup->setVisible(false);
    const qint16 unit = DeviceTables::ProgramLists[device].DelayUnit;
    // A unit other than 0 or 1 lights neither button.
    w.BtnDelayUnit[0]->eStatus(unit == 0 ? 1 : 0, "ms");
    w.BtnDelayUnit[1]->eStatus(unit == 1 ? 1 : 0, "m");
    SendDelay(w.BlockViews, device, ch);
    RefreshPlotCursors(w.BlockServices, device, ch);
    // Same packing as on the input page, with 22 bands of five bytes. The image is indexed by o
    // but the curve by ch: band 21 of channel 7 reads offset 4 * 21 + 3 = 87 and calculates the
    // response for channel 7.
    std::array<quint8, 110> bands{};
    for (int b = 0; b < 22; ++b) {
        int k = 0;
        for (int base : {PF::kOutPeqType, PF::kOutPeqFreqHigh, PF::kOutPeqFreqLow, PF::kOutPeqQ,
                         PF::kOutPeqGain})
            bands[5 * b + k++] = image[base + 4 * b + o];
        FilterMath::CalcPeqBandResponse(w.Curves, device, ch, qint16(b));
    }
    const qint16 m = BitBytes::GetBit(o, image[PF::kOutputEqMode]);
    const qint16 e = BitBytes::GetBit(o, image[PF::kOutputPeqBypass]);
    const qint16 t = BitBytes::GetBit(o, image[PF::kTargetPeqBypass]);
    w.OutPeq->Upload(m, e, t, bands);
    RefreshPlotCursors(w.BlockServices, device, ch);
    // The image stores bypass bits while the buttons show the equaliser as on, hence the
    // inversion: a set bypass bit gives status 0 and the off caption. The editor's Upload above
    // takes the bits uninverted.
    w.BtnOutPEQByp->eStatus(qint16(1 - e), OffOn(w, 1 - e));
    w.BtnOutTargetPEQByp->eStatus(qint16(1 - t), OffOn(w, 1 - t));
    // m comes from a single bit, so it is 0 or 1 and needs no range check as an index here.
    for (ChoiceBox* c : w.ComboEqMode) c->cCaption(w.Language.EqModeNames[m]);
    w.FramePar[11]->setVisible(m == 1);
    ShowCrossover(w, device, ch);
    // Modes 0 and 1 skip the FIR calculation; a mode above 2 taken over from a device is treated
    // like 2 here.
    if (image[PF::kXoverMode + o] >= 2) OutputFir::CalcCrossoverFir(w.Curves, device, ch);
    FilterMath::CalcCrossoverResponse(w.Curves, device, ch, 0);
    FilterMath::CalcCrossoverResponse(w.Curves, device, ch, 1);
}
}  // namespace

// Fills the controls that do not depend on the selected channel. The channel page with fader 8 and
// its block editors is left to FillEditWindow, so a newly loaded device needs both.
void RefreshDeviceView(EditWindowControls& w, qint16 device) {
    if (!DeviceTables::IsValidSlot(device)) return;
    DeviceTables::ProgramImage& image = DeviceTables::ProgramImages[device];
    const DeviceTables::SettingsBlock& settings = DeviceTables::DeviceSettings[device];
    const qint16 model = DeviceTables::DeviceTable[device].ModelCode;
    for (int i = 0; i < 4; ++i) {
        w.GainFaders[i]->Upload(image[PF::kInputGainHigh + i], image[PF::kInputGainLow + i]);
        w.GainFaders[i]->SetStringGroupGain(settings[SF::kGroupGain + i]);
    }
    for (int o = 0; o < 4; ++o) {
        w.GainFaders[4 + o]->Upload(image[PF::kOutputGainHigh + o], image[PF::kOutputGainLow + o]);
        w.GainFaders[4 + o]->SetStringGroupGain(kNoGroupGain);
    }
    for (int i = 0; i < 4; ++i)
        ShowMuteState(w.BlockServices, w.BlockViews, device, qint16(i),
                      BitBytes::GetBit(i, image[PF::kInputMute]));
    for (int o = 0; o < 4; ++o)
        ShowMuteState(w.BlockServices, w.BlockViews, device, qint16(4 + o),
                      BitBytes::GetBit(o, image[PF::kOutputMute]));
    // Index 9 goes with the master mute, outside the channel numbers 0..7. Its state is a whole
    // settings byte, unlike the channel mutes, which are bits of one byte per side.
    ShowMuteState(w.BlockServices, w.BlockViews, device, 9, settings[SF::kMasterMute]);
    // Upload expects switch, level, type, but the settings hold switch, type, level; that is why
    // offset 2 comes before offset 1.
    w.SignalGenerator->Upload(settings[SF::kNoiseGenerator], settings[SF::kNoiseGenerator + 2],
                              settings[SF::kNoiseGenerator + 1]);
    ShowInputSource(w.BlockViews, device, 0);
    ShowInputSource(w.BlockViews, device, 1);
    ShowOutputSources(w.BlockViews, device);
    for (int b = 0; b < 4; ++b)
        for (int a = 0; a < 2; ++a) {
            // Bit 7 is the cell's switch and the low seven bits its value: byte 200 gives value
            // 72, switched on. The image runs by row and the cells by output, so a = 1, b = 2
            // reads matrix byte 6 and fills cell 5.
            const quint8 v = image[PF::kMixMatrix + 4 * a + b];
            w.MixerCells[2 * b + a]->SetValues(v & 127, (v & 128) ? 1 : 0);
            ShowRoutingPoint(w.BlockViews, device, qint16(a), qint16(b));
        }
    ShowSpeakerDrive(w.BlockViews, device, 0);
    ShowSpeakerDrive(w.BlockViews, device, 2);
    // The result can be ignored here because both link editors are uploaded further down in any
    // case.
    StoreLinkModes(device, image[PF::kInputLink], 0);
    ShowLinkGain(w, device, 0);
    StoreLinkModes(device, image[PF::kOutputLink], 4);
    ShowLinkGain(w, device, 1);
    w.InpLink->Upload(image[PF::kInputLink], 0, model);
    w.OutLink->Upload(image[PF::kOutputLink], 0, model);
    ShowChannelNames(w, device);
    RefreshPageLayout(w, device);
    UpdateLatencyAlignment(w.BlockViews, device);
    w.Curves.ClearPeqCurveCache(device);
}

void ShowChannelNames(EditWindowControls& w, qint16 device) {
    if (!DeviceTables::IsValidSlot(device)) return;
    for (int ch = 0; ch < 8; ++ch) {
        const QString name = DeviceSlots::GetChannelName(device, qint16(ch));
        // The name is kept in ProgramLists as well as shown, so the list and the labels change
        // together.
        DeviceTables::ProgramLists[device].ChannelNames[ch] = name;
        if (ch < 4) {
            w.BlockInp[ch]->cCaptionInp(name, kChannelColors[ch]);
            w.LabelSrc[ch]->setText(name);
            // The table holds Windows colour values with red in the lowest byte, so 0x0000FF is
            // red. The text labels need them converted first, while the block captions take the
            // raw value.
            EditDesign::SetChannelTextColor(w.LabelSrc[ch],
                                            Platform::ColorFromVb(kChannelColors[ch]));
        } else {
            w.BlockOut[ch - 4]->cCaptionOut(name, kChannelColors[ch]);
        }
        w.LabelRout[ch]->setText(name);
        EditDesign::SetChannelTextColor(w.LabelRout[ch], Platform::ColorFromVb(kChannelColors[ch]));
    }
}

void FillEditWindow(EditWindowControls& w, qint16 device) {
    if (!DeviceTables::IsValidSlot(device)) return;
    const qint16 ch = w.Slots.SelChannel[device];
    // Without a selected channel in 0..7 nothing is filled, and the link modes are not stored
    // either.
    if (ch < 0 || ch > 7) return;
    const DeviceTables::ProgramImage& image = DeviceTables::ProgramImages[device];
    const qint16 model = DeviceTables::DeviceTable[device].ModelCode;
    if (w.ChannelPlot) w.ChannelPlot->PrintExtIR(device, ch);
    // The result has to be kept from this first call: StoreLinkModes overwrites the words it
    // compares with, so a second call would report no change. Only the input link editor depends
    // on it; the output one is uploaded each time.
    const bool inputChanged = StoreLinkModes(device, image[PF::kInputLink], 0);
    ShowLinkGain(w, device, 0);
    StoreLinkModes(device, image[PF::kOutputLink], 4);
    ShowLinkGain(w, device, 1);
    if (inputChanged) w.InpLink->Upload(image[PF::kInputLink], 0, model);
    w.OutLink->Upload(image[PF::kOutputLink], 0, model);
    w.MeterPanel->ChangeLabelMeterType(ch);
    if (ch < 4)
        FillInputPage(w, device, ch);
    else
        FillOutputPage(w, device, ch);
    LockBlockControls(w, device, ch);
    UpdateLatencyAlignment(w.BlockViews, device);
    RefreshMeterScales(w, device);
}

// Crossovers exist for channels 4..7 only; an input channel returns before channel - 4 could
// become a negative index.
void ShowCrossover(EditWindowControls& w, qint16 device, qint16 channel) {
    if (!DeviceTables::IsValidSlot(device) || channel < 4 || channel > 7) return;
    const DeviceTables::ProgramImage& image = DeviceTables::ProgramImages[device];
    const int o = channel - 4;
    const int mode = image[PF::kXoverMode + o];
    // A mode the list does not name (taken over from an amplifier) shows no caption rather than
    // the one of the output shown before.
    w.ComboXoverMode->cCaption(mode <= 2 ? w.Language.XoverModeNames[mode] : QString());
    // A mode above 2 matches no frame, so all three are hidden, in step with the empty caption.
    for (int m = 0; m < 3; ++m) w.FrameXoverMode[m]->setVisible(m == mode);
    // A code beyond the list gives an empty caption instead of an index past the end.
    auto slope = [&w](quint8 code) {
        return code < w.Language.SlopeNames.size() ? w.Language.SlopeNames[code] : QString();
    };
    // Combos 0, 1 and 2, 3 repeat the same pair of slopes, high-pass at the even index and
    // low-pass at the odd one. Combos 4 and 5 below read the separate FIR slopes.
    for (int m = 0; m < 2; ++m) {
        w.ComboXpLp[2 * m]->cCaption(slope(image[PF::kHighPassSlope + o]));
        w.ComboXpLp[2 * m + 1]->cCaption(slope(image[PF::kLowPassSlope + o]));
    }
    w.ComboXpLp[4]->cCaption(slope(image[PF::kFirHighPassSlope + o]));
    w.ComboXpLp[5]->cCaption(slope(image[PF::kFirLowPassSlope + o]));
    // The stored bit means bypass and the button shows the FIR as on, so a bit of 0 lights it.
    const qint16 firOn = qint16(1 - BitBytes::GetBit(o, image[PF::kFirBypass]));
    w.BtnFirByp->eStatus(firOn, OffOn(w, firOn));
    w.BtnLatency->eStatus(BitBytes::GetBit(o, image[PF::kLowLatency]), w.Language.LowLatency);
    ShowCrossoverEntries(w, device, channel);
}

}  // namespace BlockCommands
