// One-time set-up of the hosted controls at load: captions, colours, sizes, ranges and neutral
// start values. Re-targeting the window to another device does not repeat it.
#include "rackpilot/editwin/hostedcontrolsetup.h"

#include <vector>

#include "common/widgets/choicebox.h"
#include "common/widgets/flatpushbutton.h"
#include "common/widgets/uilayout.h"
#include "common/widgets/updownstepper.h"
#include "rackpilot/dynamics/gainfader.h"
#include "rackpilot/dynamics/hardlimiterpanel.h"
#include "rackpilot/dynamics/loudnessfilterpanel.h"
#include "rackpilot/dynamics/makeupfader.h"
#include "rackpilot/dynamics/noisegatepanel.h"
#include "rackpilot/dynamics/peaklimiterpanel.h"
#include "rackpilot/dynamics/rmscompressorpanel.h"
#include "rackpilot/editwin/editwindowcontrols.h"
#include "rackpilot/editwin/inputstrip.h"
#include "rackpilot/editwin/outputstrip.h"
#include "rackpilot/editwin/plotdock.h"
#include "rackpilot/editwin/stripcontrols.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/link/starttables.h"
#include "rackpilot/meters/barmeter.h"
#include "rackpilot/plots/channelplotwindow.h"
#include "rackpilot/widgets/editpagebar.h"
#include "rackpilot/widgets/inputpeqeditor.h"
#include "rackpilot/widgets/outputpeqeditor.h"

namespace {
// Both greys have three equal bytes, so they give the same colour whether a control reads the
// number red first or blue first.
constexpr quint32 kBack = 0x141414;
constexpr quint32 kComboFore = 0xC0C0C0;
constexpr float kHeight = 285;
// Gain placeholder: code 600 is 0 dB (index 180).
constexpr quint8 kNeutralGainHigh = 2, kNeutralGainLow = 88;

// Fixes what the ordinary buttons share (background, height, enabled look), so the calls below
// differ in caption, width, tip and status. The wake button needs another height and therefore
// calls Initialize itself.
void InitButton(FlatPushButton* b, const QString& caption, float width, const QString& tip = {},
                qint16 status = 0) {
    b->Initialize(caption, 8, tip, status, kBack, 0, true, kHeight, width);
}

void InitCombo(ChoiceBox* c, const QString& caption, float width) {
    c->Initialize(caption, 8, QString(), kBack, kComboFore, true, kHeight, width);
}
}  // namespace

void HostedControlSetup::InitHostedControls() {
    const LanguageTexts& LS = m_c.Language;
    // The slot number indexes ProgramImages and ProgramLists below without a check, so the current
    // device must already be a valid slot when this runs.
    const qint16 d = m_c.Slots.CurrentDevice;
    const DeviceTables::ProgramImage& image = DeviceTables::ProgramImages[d];

    m_c.LatencyInfo->Initialize(0);
    // The pattern from here on is Initialize first, then Upload with start values. Most of these
    // are constants; the amplifier gain, the output bands and the delay unit come from the current
    // device's tables.
    m_c.InpGate->Initialize(0, 0);
    m_c.InpGate->Upload(0, 5, 5, image[DeviceTables::ProgramField::kAmpGain]);
    m_c.InpDLF->Initialize(0, 0);
    m_c.InpDLF->Upload(100, 100, 0);
    m_c.InpPeq->Initialize(0, 0, 0);
    std::vector<quint8> inBands;
    // Each band adds five bytes, so the editor receives 12 * 5 = 60 bytes, band after band.
    for (int b = 0; b < 12; ++b) inBands.insert(inBands.end(), {0, 1, 223, 21, 30});
    m_c.InpPeq->Upload(0, inBands);
    m_c.OutPeq->Initialize(0, 0);
    std::vector<quint8> outBands;
    // The image keeps one field of all bands together, while the editor wants the five fields of a
    // band side by side. The bases lie 88 apart, which is 22 bands times a stride of 4, so each
    // step takes the first byte of a group of four. Band 1 reads 531, 619, 707, 795 and 883; band
    // 21 ends its first field at 611, still below 615.
    for (int b = 0; b < 22; ++b)
        for (int base : {527, 615, 703, 791, 879}) outBands.push_back(image[base + 4 * b]);
    m_c.OutPeq->Upload(0, 0, 0, outBands);
    m_c.Slots.LimiterFlag = 0;
    m_c.HardLimiter->Initialize(0, 0);
    m_c.HardLimiter->Upload(0, 2);
    m_c.HardLimiter->VuMeter(0);
    m_c.OutMakeup->Initialize(0, 0);
    m_c.OutMakeup->Upload(0, 0);
    PlaceOutputDynamics();
    m_c.PageBar->Initialize(0, 0);
    m_c.PageBar->Upload(0, 0);
    m_c.SignalGenerator->Initialize(0, 0);
    m_c.SignalGenerator->Upload(0, 0, 0);

    InitButton(m_c.ButtonAEQ, LS.Aeq, 855, LS.Table.Text("StrOpenAutoEQ"));
    for (FlatPushButton* b : m_c.BtnPowerSave) InitButton(b, LS.Edit, 855);
    m_c.BtnWake->Initialize(LS.Table.Text("StrWAKEUP"), 10, QString(), 0, kBack, 0, true, 405,
                            1500);
    for (int i = 0; i < 8; ++i) m_c.LevelMeters[i]->Initialize(qint16(i));
    // The ampersands are doubled because Qt button texts take a single one as the mark of a
    // shortcut key.
    m_c.InpLink->Initialize("A", "B", "C", "D", "A && B", "C && D");
    m_c.OutLink->Initialize("1", "2", "3", "4", "1 && 2", "3 && 4");
    for (FlatPushButton* b : m_c.BtnLinkGain) InitButton(b, LS.OffOnNames[0], 855);
    // Inputs take entries 0 to 3 of the mark table and outputs 4 to 7. The names come from
    // character codes: 65 + 2 gives CH-C for the third input, 49 + 2 gives CH-3 for the third
    // output.
    for (int i = 0; i < 4; ++i) {
        m_c.BlockInp[i]->Initialize("M", 0, ChannelMarks::ConstTableA[i],
                                    QStringLiteral("CH-") + QChar(65 + i), 0);
        m_c.BlockOut[i]->Initialize("M", 0, ChannelMarks::ConstTableA[i + 4],
                                    QStringLiteral("CH-") + QChar(49 + i));
        m_c.BlockOut[i]->BridgeGUI(0);
    }
    for (int i = 0; i < 2; ++i) InitCombo(m_c.ComboInpSrc[i], LS.InputSourceNames[i], 1575);
    for (int i = 0; i < 4; ++i) InitCombo(m_c.ComboSrc[i], LS.SourceNames[i], 1875);
    for (RoutingCell* r : m_c.MixerCells) r->Initialize(30, 1);
    // Wide enough for the longest mode name before the arrow; it ends before CLOSE.
    for (ChoiceBox* c : m_c.ComboEqMode) InitCombo(c, LS.EqModeNames[0], 2475);
    InitButton(m_c.BtnEqOpen[0], LS.OpenCloseNames[0], 825);
    InitButton(m_c.BtnEqOpen[1], LS.OpenCloseNames[1], 795);
    InitButton(m_c.BtnOutTargetPEQByp, LS.OffOnNames[0], 825);
    InitButton(m_c.BtnOutPEQByp, LS.OffOnNames[0], 825);
    // The comparison becomes the button status, so a stored unit of 0 lights ms and 1 lights m.
    // LevelEditor::BtnDelayUnit_Click keeps the same pairing later.
    const qint16 unit = DeviceTables::ProgramLists[d].DelayUnit;
    InitButton(m_c.BtnDelayUnit[0], "ms", 405, LS.Table.Text("StrTimems"), unit == 0);
    InitButton(m_c.BtnDelayUnit[1], "m", 405, LS.Table.Text("StrDistancem"), unit == 1);
    // The two steppers split one delay: 0 to 40 whole milliseconds and 0 to 47 fine steps of one
    // 48 kHz sample. At their ends they give 40 + 47 / 48, about 40.979 ms, which is the limit
    // LevelEditor applies to typed values.
    m_c.UpDownDlyA->Initialize(0, 40, 0, true, 420, 225);
    m_c.UpDownDlyF->Initialize(0, 47, 0, true, 420, 225);
    // Faders 0 to 7 belong to the channels and fader 8 to whichever channel is selected. The flag
    // is set for the four inputs and for fader 8. Upload takes the raw code in two bytes, here 2 *
    // 256 + 88 = 600.
    for (int i = 0; i < 9; ++i) {
        m_c.GainFaders[i]->Initialize(0, 0, i < 4 || i == 8);
        m_c.GainFaders[i]->Upload(kNeutralGainHigh, kNeutralGainLow);
    }
    for (FlatPushButton* b : m_c.BtnMute) InitButton(b, LS.Mute, 855);
    InitButton(m_c.BtnPolarity, LS.Inv, 855);
    InitCombo(m_c.ComboXoverMode, LS.XoverModeNames[0], 1995);
    for (ChoiceBox* c : m_c.ComboXpLp) InitCombo(c, QStringLiteral("Bypass"), 1515);
    // The empty tip is spelled out so that the status can follow it: this button starts with
    // status 1.
    InitButton(m_c.BtnLatency, LS.LowLatency, 1455, {}, 1);
    InitButton(m_c.BtnFirByp, LS.OffOnNames[0], 855);
    InitCombo(m_c.ComboWinType, LS.FirWindowNames[1], 1815);
    m_c.UpDownAtt->Initialize(0, 99, 0, true, 435, 225);
    m_c.UpDownTaps->Initialize(1, 512, 1, true, 435, 225);

    ChannelPlotWindow* plot = m_dock.Plot();
    m_dock.State().DockState = 2;
    plot->PlotInitialize(d);
}

// Runs after InitHostedControls has initialised and filled HardLimiter and OutMakeup, so both
// already hold their start values while hidden. Moving the call before those steps would leave the
// later calls to act on hidden panels.
void HostedControlSetup::PlaceOutputDynamics() {
    UiLayout::SetLeft(m_c.OutRmsCmp, 7410);
    UiLayout::SetLeft(m_c.OutPeakLimiter, 13680);
    m_c.HardLimiter->setVisible(false);
    m_c.OutMakeup->setVisible(false);
}
