// One-time set-up of the hosted controls at load: captions, colours, sizes, ranges and neutral
// start values. Re-targeting the window to another device does not repeat it.
#include <vector>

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
#include "rackpilot/editwin/deviceeditwindow.h"
#include "rackpilot/editwin/inputstrip.h"
#include "rackpilot/editwin/outputstrip.h"
#include "rackpilot/editwin/stripcontrols.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/link/starttables.h"
#include "rackpilot/meters/barmeter.h"
#include "rackpilot/plots/channelplotwindow.h"
#include "rackpilot/plots/plotdocking.h"
#include "rackpilot/widgets/choicebox.h"
#include "rackpilot/widgets/editpagebar.h"
#include "rackpilot/widgets/inputpeqeditor.h"
#include "rackpilot/widgets/outputpeqeditor.h"

namespace {
// All three colour bytes are equal here and in kComboFore, so red-first and blue-first byte orders
// give the same grey.
constexpr quint32 kBack = 0x141414;
constexpr quint32 kComboFore = 0xC0C0C0;
constexpr float kHeight = 285;
// Gain placeholder: code 600 is 0 dB (index 180).
constexpr quint8 kNeutralGainHigh = 2, kNeutralGainLow = 88;

// Shared look of the small buttons; tip and status are optional. BtnWake calls Initialize itself
// because its height and other settings differ.
void InitButton(FlatPushButton* b, const QString& caption, float width, const QString& tip = {},
                qint16 status = 0) {
    b->Initialize(caption, 8, tip, status, kBack, 0, true, kHeight, width);
}

void InitCombo(ChoiceBox* c, const QString& caption, float width) {
    c->Initialize(caption, 8, QString(), kBack, kComboFore, true, kHeight, width);
}
}  // namespace

void DeviceEditWindow::InitHostedControls() {
    namespace LS = LanguageTexts;
    // The slot must be valid before this runs: it indexes ProgramImages here and ProgramLists
    // further down without a check.
    const qint16 d = DeviceSlots::CurrentDevice;
    const DeviceTables::ProgramImage& image = DeviceTables::ProgramImages[d];

    LatencyInfo->Initialize(0);
    InpGate->Initialize(0, 0);
    // Only the last argument comes from the device image; the others are fixed start values.
    InpGate->Upload(0, 5, 5, image[DeviceTables::ProgramField::kAmpGain]);
    InpDLF->Initialize(0, 0);
    InpDLF->Upload(100, 100, 0);
    InpPeq->Initialize(0, 0, 0);
    std::vector<quint8> inBands;
    // Every band gets the same five start bytes, whatever the image holds, giving 12 * 5 = 60
    // bytes.
    for (int b = 0; b < 12; ++b) inBands.insert(inBands.end(), {0, 1, 223, 21, 30});
    InpPeq->Upload(0, inBands);
    OutPeq->Initialize(0, 0);
    std::vector<quint8> outBands;
    // The five tables are 88 bytes apart, 22 bands of 4 bytes, and the first byte of each group of
    // four is taken. The result is ordered by band: bytes 527, 615, 703, 791, 879, then 531, 619
    // and so on, up to 879 + 84 = 963, 110 bytes in all.
    for (int b = 0; b < 22; ++b)
        for (int base : {527, 615, 703, 791, 879}) outBands.push_back(image[base + 4 * b]);
    OutPeq->Upload(0, 0, 0, outBands);
    DeviceSlots::LimiterFlag = 0;
    HardLimiter->Initialize(0, 0);
    HardLimiter->Upload(0, 2);
    HardLimiter->VuMeter(0);
    OutMakeup->Initialize(0, 0);
    OutMakeup->Upload(0, 0);
    // Runs after the hard limiter and make-up fader are set up, as it hides both.
    PlaceOutputDynamics();
    PageBar->Initialize(0, 0);
    PageBar->Upload(0, 0);
    SignalGenerator->Initialize(0, 0);
    SignalGenerator->Upload(0, 0, 0);

    InitButton(ButtonAEQ, LS::Aeq, 855, LanguageTable::GetString("StrOpenAutoEQ"));
    for (FlatPushButton* b : BtnPowerSave) InitButton(b, LS::Edit, 855);
    BtnWake->Initialize(LanguageTable::GetString("StrWAKEUP"), 10, QString(), 0, kBack, 0, true,
                        405, 1500);
    for (int i = 0; i < 8; ++i) LevelMeters[i]->Initialize(qint16(i));
    InpLink->Initialize("A", "B", "C", "D", "A && B", "C && D");
    OutLink->Initialize("1", "2", "3", "4", "1 && 2", "3 && 4");
    for (FlatPushButton* b : BtnLinkGain) InitButton(b, LS::OffOnNames[0], 855);
    for (int i = 0; i < 4; ++i) {
        // Inputs take table entries 0..3 and the captions CH-A to CH-D (65 is the letter A);
        // outputs take entries 4..7 and CH-1 to CH-4 (49 is the digit 1).
        BlockInp[i]->Initialize("M", 0, CommonHelpers::ConstTableA[i],
                                QStringLiteral("CH-") + QChar(65 + i), 0);
        BlockOut[i]->Initialize("M", 0, CommonHelpers::ConstTableA[i + 4],
                                QStringLiteral("CH-") + QChar(49 + i));
        BlockOut[i]->BridgeGUI(0);
    }
    // These captions are only start texts: each selector shows the name at its own index, not the
    // source stored in the image.
    for (int i = 0; i < 2; ++i) InitCombo(ComboInpSrc[i], LS::InputSourceNames[i], 1575);
    for (int i = 0; i < 4; ++i) InitCombo(ComboSrc[i], LS::SourceNames[i], 1875);
    for (RoutingCell* r : MixerCells) r->Initialize(30, 1);
    // Wide enough for the longest mode name before the arrow; it ends before CLOSE.
    for (ChoiceBox* c : ComboEqMode) InitCombo(c, LS::EqModeNames[0], 2475);
    InitButton(BtnEqOpen[0], LS::OpenCloseNames[0], 825);
    InitButton(BtnEqOpen[1], LS::OpenCloseNames[1], 795);
    InitButton(BtnOutTargetPEQByp, LS::OffOnNames[0], 825);
    InitButton(BtnOutPEQByp, LS::OffOnNames[0], 825);
    // The comparison result becomes the button status, so unit 0 marks "ms" and unit 1 marks "m";
    // another value would mark neither.
    const qint16 unit = DeviceTables::ProgramLists[d].DelayUnit;
    InitButton(BtnDelayUnit[0], "ms", 405, LanguageTable::GetString("StrTimems"), unit == 0);
    InitButton(BtnDelayUnit[1], "m", 405, LanguageTable::GetString("StrDistancem"), unit == 1);
    UpDownDlyA->Initialize(0, 40, 0, true, 420, 225);
    UpDownDlyF->Initialize(0, 47, 0, true, 420, 225);
    for (int i = 0; i < 9; ++i) {
        // The last flag is true for faders 0..3 and 8, and false for 4..7.
        GainFaders[i]->Initialize(0, 0, i < 4 || i == 8);
        // The two bytes combine as 2 * 256 + 88 = 600. All nine faders start there; the gains
        // stored in the image are not read here.
        GainFaders[i]->Upload(kNeutralGainHigh, kNeutralGainLow);
    }
    for (FlatPushButton* b : BtnMute) InitButton(b, LS::Mute, 855);
    InitButton(BtnPolarity, LS::Inv, 855);
    InitCombo(ComboXoverMode, LS::XoverModeNames[0], 1995);
    // Start text only; the stored slope code is not consulted.
    for (ChoiceBox* c : ComboXpLp) InitCombo(c, QStringLiteral("Bypass"), 1515);
    // The empty braces fill the tip so that status 1 can follow; this button starts with it
    // regardless of the low-latency bit in the image.
    InitButton(BtnLatency, LS::LowLatency, 1455, {}, 1);
    InitButton(BtnFirByp, LS::OffOnNames[0], 855);
    InitCombo(ComboWinType, LS::FirWindowNames[1], 1815);
    UpDownAtt->Initialize(0, 99, 0, true, 435, 225);
    UpDownTaps->Initialize(1, 512, 1, true, 435, 225);

    // Must come before m_plot is used below. The dock state is also set before PlotInitialize
    // runs.
    EnsurePlotWindow();
    PlotDocking::DockState = 2;
    m_plot->PlotInitialize(d);
}

// Fixes the left edges of the RMS compressor and peak limiter and hides the other two output
// panels. Hiding does not undo their set-up, so they keep their start values.
void DeviceEditWindow::PlaceOutputDynamics() {
    UiLayout::SetLeft(OutRmsCmp, 7410);
    UiLayout::SetLeft(OutPeakLimiter, 13680);
    HardLimiter->setVisible(false);
    OutMakeup->setVisible(false);
}
