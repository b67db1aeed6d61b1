// Loading the edit window from a device's images.
#include <array>

#include "common/widgets/ucbutton.h"
#include "platform/color.h"
#include "rackpilot/blockcmd/modeditdevice.h"
#include "rackpilot/dspmath/modfilter.h"
#include "rackpilot/dspmath/modmirfir.h"
#include "rackpilot/dspmath/peqcurvecache.h"
#include "rackpilot/dynamics/ucgain.h"
#include "rackpilot/dynamics/uchlimiter.h"
#include "rackpilot/dynamics/ucmakeup.h"
#include "rackpilot/dynamics/ucpeaklimiter.h"
#include "rackpilot/dynamics/ucrmscmp.h"
#include "rackpilot/editwin/designparts.h"
#include "rackpilot/editwin/edithandlers.h"
#include "rackpilot/editwin/editpopulation.h"
#include "rackpilot/editwin/frmeditdevice.h"
#include "rackpilot/editwin/stripcontrols.h"
#include "rackpilot/editwin/ucblockinput.h"
#include "rackpilot/editwin/ucblockoutput.h"
#include "rackpilot/editwin/xoverdisplay.h"
#include "rackpilot/link/connectsequence.h"
#include "rackpilot/link/modcommon.h"
#include "rackpilot/link/moddevice.h"
#include "rackpilot/link/modlanguagestrings.h"
#include "rackpilot/link/modvar.h"
#include "rackpilot/meters/ucmeterchn.h"
#include "rackpilot/plots/frmplotedit.h"
#include "rackpilot/widgets/uccombo.h"
#include "rackpilot/widgets/ucpeqinp.h"
#include "rackpilot/widgets/ucpeqout.h"

namespace ModEditDevice {
namespace {
namespace PF = ModVar::ProgramField;
namespace SF = ModVar::SettingsField;
constexpr quint8 kNoGroupGain = 120;  // 0 dB: outputs have no group gain

// Channel colours as Windows colour values, by channel 0..7.
constexpr std::array<quint32, 8> kChannelColors = {0x0000FF, 0xFF0000, 0xFF00FF, 0x00FFFF,
                                                   0xC0C000, 0x00FF00, 0xC00000, 0x0080FF};

QString OffOn(int i) { return ModLanguageStrings::OffOnNames[i == 1 ? 1 : 0]; }

// The side's link modes into ProgramListRecord words first..first+3; true when one changed.
bool StoreLinkModes(qint16 device, quint8 linkByte, int first) {
    bool changed = false;
    for (int i = 0; i < 4; ++i) {
        const qint16 mode = EditHandlers::LinkModeOf(linkByte, i);  // an invalid 3 as none
        qint16& word = ModVar::ProgramLists[device].LinkMode[first + i];
        if (word != mode) changed = true;
        word = mode;
    }
    return changed;
}

// A side without links cannot keep linked offsets: its flag is cleared and the button greyed.
void ShowLinkGain(FrmEditDevice& w, qint16 device, int side) {
    ModVar::ProgramImage& image = ModVar::ProgramImages[device];
    const quint8 links = image[side == 0 ? PF::kInputLink : PF::kOutputLink];
    quint8& flag = image[side == 0 ? PF::kLinkFlag1 : PF::kLinkFlag2];
    UCButton* b = w.UCBtnLinkGain[side];
    if (links == 0) {
        flag = 0;
        b->eStatus(0, OffOn(0));
        b->eEnabled(false);
    } else {
        b->eEnabled(true);
        b->eStatus(flag, OffOn(flag));
    }
}

// Compressor and limiter thresholds (index + 15) pinned into the model's range.
void ClampThreshold(qint16 model, quint8& byte) {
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

void FillInputPage(FrmEditDevice& w, qint16 device, qint16 ch) {
    const ModVar::ProgramImage& image = ModVar::ProgramImages[device];
    ShowDlf(device, ch);
    ShowGate(device, ch);
    w.UCGains[8]->Upload(image[PF::kInputGainHigh + ch], image[PF::kInputGainLow + ch]);
    w.UCGains[8]->SetStringGroupGain(ModVar::DeviceSettings[device][SF::kGroupGain + ch]);
    ShowMuteState(device, ch, ModCommon::GetBit(ch, image[PF::kInputMute]));
    w.UCBtnPolarity->eStatus(ModCommon::GetBit(ch, image[PF::kInputPolarity]),
                             ModLanguageStrings::Inv);
    RefreshPlotCursors(device, ch);
    std::array<quint8, 60> bands{};
    for (int b = 0; b < 12; ++b) {
        int k = 0;
        for (int base :
             {PF::kInPeqType, PF::kInPeqFreqHigh, PF::kInPeqFreqLow, PF::kInPeqQ, PF::kInPeqGain})
            bands[5 * b + k++] = image[base + 4 * b + ch];
        ModFilter::CalcPeqBandResponse(device, ch, qint16(b));
    }
    w.UCInpPeq->Upload(ModCommon::GetBit(ch, image[PF::kInputPeqBypass]), bands);
    RefreshPlotCursors(device, ch);
    ModCommon::SyncChannelToggle(device, ch);
}

void FillOutputPage(FrmEditDevice& w, qint16 device, qint16 ch) {
    ModVar::ProgramImage& image = ModVar::ProgramImages[device];
    const int o = ch - 4;
    const qint16 model = ModVar::DeviceTable[device].ModelCode;
    w.UCGains[8]->Upload(image[PF::kOutputGainHigh + o], image[PF::kOutputGainLow + o]);
    w.UCGains[8]->SetStringGroupGain(kNoGroupGain);
    ShowMuteState(device, ch, ModCommon::GetBit(o, image[PF::kOutputMute]));
    w.UCBtnPolarity->eStatus(ModCommon::GetBit(o, image[PF::kOutputPolarity]),
                             ModLanguageStrings::Inv);
    // A threshold stored beyond the scale shows at the scale's end; the copy keeps what the
    // amplifier holds until an edit sends the shown value.
    quint8 compThreshold = image[PF::kCompThreshold + o];
    ClampThreshold(model, compThreshold);
    w.UCOutRmsCmp->Upload(device, ch, compThreshold, image[PF::kCompRatio + o],
                          image[PF::kCompKnee + o], image[PF::kCompRelease + o],
                          image[PF::kCompAttack + o], image[PF::kCompMakeup + o],
                          image[PF::kCompAuto + o]);
    quint8 peakThreshold = image[PF::kPeakThreshold + o];
    ClampThreshold(model, peakThreshold);
    w.UCOutPeakLimiter->Upload(device, ch, peakThreshold,
                               image[PF::kPeakRelease + o], image[PF::kPeakAttack + o]);
    w.UCHardLimiter->Upload(quint8(22 - image[PF::kHardLimitLevel + o]),
                            image[PF::kHardLimitAttack + o]);
    w.UCOutMakeup->Upload(image[PF::kMakeupHigh + o], image[PF::kMakeupLow + o]);
    w.LabelDelayGroup->setVisible(false);
    const qint16 unit = ModVar::ProgramLists[device].DelayUnit;
    w.UCBtnDelayUnit[0]->eStatus(unit == 0 ? 1 : 0, "ms");
    w.UCBtnDelayUnit[1]->eStatus(unit == 1 ? 1 : 0, "m");
    SendDelay(device, ch);
    RefreshPlotCursors(device, ch);
    std::array<quint8, 110> bands{};
    for (int b = 0; b < 22; ++b) {
        int k = 0;
        for (int base : {PF::kOutPeqType, PF::kOutPeqFreqHigh, PF::kOutPeqFreqLow, PF::kOutPeqQ,
                         PF::kOutPeqGain})
            bands[5 * b + k++] = image[base + 4 * b + o];
        ModFilter::CalcPeqBandResponse(device, ch, qint16(b));
    }
    const qint16 m = ModCommon::GetBit(o, image[PF::kOutputEqMode]);
    const qint16 e = ModCommon::GetBit(o, image[PF::kOutputPeqBypass]);
    const qint16 t = ModCommon::GetBit(o, image[PF::kTargetPeqBypass]);
    w.UCOutPeq->Upload(m, e, t, bands);
    RefreshPlotCursors(device, ch);
    w.UCBtnOutPEQByp->eStatus(qint16(1 - e), OffOn(1 - e));
    w.UCBtnOutTargetPEQByp->eStatus(qint16(1 - t), OffOn(1 - t));
    for (UCCombo* c : w.UCComboEqMode) c->cCaption(ModLanguageStrings::EqModeNames[m]);
    w.FramePar[11]->setVisible(m == 1);
    ShowCrossover(w, device, ch);
    if (image[PF::kXoverMode + o] >= 2) ModMirFir::CalcCrossoverFir(device, ch);
    ModFilter::CalcCrossoverResponse(device, ch, 0);
    ModFilter::CalcCrossoverResponse(device, ch, 1);
}
}  // namespace

void RefreshDeviceView(FrmEditDevice& w, qint16 device) {
    if (!ModVar::IsValidSlot(device)) return;
    ModVar::ProgramImage& image = ModVar::ProgramImages[device];
    const ModVar::SettingsBlock& settings = ModVar::DeviceSettings[device];
    const qint16 model = ModVar::DeviceTable[device].ModelCode;
    for (int i = 0; i < 4; ++i) {
        w.UCGains[i]->Upload(image[PF::kInputGainHigh + i], image[PF::kInputGainLow + i]);
        w.UCGains[i]->SetStringGroupGain(settings[SF::kGroupGain + i]);
    }
    for (int o = 0; o < 4; ++o) {
        w.UCGains[4 + o]->Upload(image[PF::kOutputGainHigh + o], image[PF::kOutputGainLow + o]);
        w.UCGains[4 + o]->SetStringGroupGain(kNoGroupGain);
    }
    for (int i = 0; i < 4; ++i)
        ShowMuteState(device, qint16(i), ModCommon::GetBit(i, image[PF::kInputMute]));
    for (int o = 0; o < 4; ++o)
        ShowMuteState(device, qint16(4 + o), ModCommon::GetBit(o, image[PF::kOutputMute]));
    ShowMuteState(device, 9, settings[SF::kMasterMute]);
    w.UCNoiseGenerator->Upload(settings[SF::kNoiseGenerator], settings[SF::kNoiseGenerator + 2],
                               settings[SF::kNoiseGenerator + 1]);
    ShowInputSource(device, 0);
    ShowInputSource(device, 1);
    ShowOutputSources(device);
    for (int b = 0; b < 4; ++b)
        for (int a = 0; a < 2; ++a) {
            const quint8 v = image[PF::kMixMatrix + 4 * a + b];
            w.UCRout1[2 * b + a]->SetValues(v & 127, (v & 128) ? 1 : 0);
            ShowRoutingPoint(device, qint16(a), qint16(b));
        }
    ShowSpeakerDrive(device, 0);
    ShowSpeakerDrive(device, 2);
    StoreLinkModes(device, image[PF::kInputLink], 0);
    ShowLinkGain(w, device, 0);
    StoreLinkModes(device, image[PF::kOutputLink], 4);
    ShowLinkGain(w, device, 1);
    w.UCInpLink->Upload(image[PF::kInputLink], 0, model);
    w.UCOutLink->Upload(image[PF::kOutputLink], 0, model);
    ShowChannelNames(w, device);
    RefreshPageLayout(w, device);
    UpdateLatencyAlignment(device);
    ModVar::ClearPeqCurveCache(device);
}

void ShowChannelNames(FrmEditDevice& w, qint16 device) {
    if (!ModVar::IsValidSlot(device)) return;
    for (int ch = 0; ch < 8; ++ch) {
        const QString name = ModDevice::GetChannelName(device, qint16(ch));
        ModVar::ProgramLists[device].ChannelNames[ch] = name;
        if (ch < 4) {
            w.UCBlockInp[ch]->cCaptionInp(name, kChannelColors[ch]);
            w.LabelSrc[ch]->setText(name);
            EditDesign::SetTextColor(w.LabelSrc[ch], Platform::ColorFromVb(kChannelColors[ch]));
        } else {
            w.UCBlockOut[ch - 4]->cCaptionOut(name, kChannelColors[ch]);
        }
        w.LabelRout[ch]->setText(name);
        EditDesign::SetTextColor(w.LabelRout[ch], Platform::ColorFromVb(kChannelColors[ch]));
    }
}

void FillEditWindow(FrmEditDevice& w, qint16 device) {
    if (!ModVar::IsValidSlot(device)) return;
    const qint16 ch = ModDevice::SelChannel[device];
    if (ch < 0 || ch > 7) return;
    const ModVar::ProgramImage& image = ModVar::ProgramImages[device];
    const qint16 model = ModVar::DeviceTable[device].ModelCode;
    if (w.PlotWindow()) w.PlotWindow()->PrintExtIR(device, ch);
    const bool inputChanged = StoreLinkModes(device, image[PF::kInputLink], 0);
    ShowLinkGain(w, device, 0);
    StoreLinkModes(device, image[PF::kOutputLink], 4);
    ShowLinkGain(w, device, 1);
    if (inputChanged) w.UCInpLink->Upload(image[PF::kInputLink], 0, model);
    w.UCOutLink->Upload(image[PF::kOutputLink], 0, model);
    w.UCMeterChannel->ChangeLabelMeterType(ch);
    if (ch < 4)
        FillInputPage(w, device, ch);
    else
        FillOutputPage(w, device, ch);
    LockBlockControls(w, device, ch);
    UpdateLatencyAlignment(device);
    RefreshMeterScales(w, device);
}

void ShowCrossover(FrmEditDevice& w, qint16 device, qint16 channel) {
    if (!ModVar::IsValidSlot(device) || channel < 4 || channel > 7) return;
    const ModVar::ProgramImage& image = ModVar::ProgramImages[device];
    const int o = channel - 4;
    const int mode = image[PF::kXoverMode + o];
    // A mode the list does not name (taken over from an amplifier) shows no caption rather than
    // the one of the output shown before.
    w.UCComboXoverMode->cCaption(mode <= 2 ? ModLanguageStrings::XoverModeNames[mode] : QString());
    for (int m = 0; m < 3; ++m) w.FrameXoverMode[m]->setVisible(m == mode);
    auto slope = [](quint8 code) {
        return code < ModLanguageStrings::SlopeNames.size() ? ModLanguageStrings::SlopeNames[code]
                                                            : QString();
    };
    for (int m = 0; m < 2; ++m) {
        w.UCComboXpLp[2 * m]->cCaption(slope(image[PF::kHighPassSlope + o]));
        w.UCComboXpLp[2 * m + 1]->cCaption(slope(image[PF::kLowPassSlope + o]));
    }
    w.UCComboXpLp[4]->cCaption(slope(image[PF::kFirHighPassSlope + o]));
    w.UCComboXpLp[5]->cCaption(slope(image[PF::kFirLowPassSlope + o]));
    const qint16 firOn = qint16(1 - ModCommon::GetBit(o, image[PF::kFirBypass]));
    w.UCBtnFirByp->eStatus(firOn, OffOn(firOn));
    w.UCBtnLatency->eStatus(ModCommon::GetBit(o, image[PF::kLowLatency]),
                            ModLanguageStrings::LowLatency);
    ShowCrossoverEntries(w, device, channel);
}

}  // namespace ModEditDevice
