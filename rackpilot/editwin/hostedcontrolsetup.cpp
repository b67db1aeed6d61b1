// One-time set-up of the hosted controls at load: captions, colours, sizes, ranges and neutral
// start values. Re-targeting the window to another device does not repeat it.
#include "rackpilot/editwin/hostedcontrolsetup.h"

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
#include "rackpilot/editwin/plotdock.h"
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
constexpr quint32 kBack = 0x141414;
constexpr quint32 kComboFore = 0xC0C0C0;
constexpr float kHeight = 285;
// Gain placeholder: code 600 is 0 dB (index 180).
constexpr quint8 kNeutralGainHigh = 2, kNeutralGainLow = 88;

void InitButton(FlatPushButton* b, const QString& caption, float width, const QString& tip = {},
                qint16 status = 0) {
    b->Initialize(caption, 8, tip, status, kBack, 0, true, kHeight, width);
}

void InitCombo(ChoiceBox* c, const QString& caption, float width) {
    c->Initialize(caption, 8, QString(), kBack, kComboFore, true, kHeight, width);
}
}  // namespace

void HostedControlSetup::InitHostedControls() {
    namespace LS = LanguageTexts;
    const qint16 d = DeviceSlots::CurrentDevice;
    const DeviceTables::ProgramImage& image = DeviceTables::ProgramImages[d];

    m_w.LatencyInfo->Initialize(0);
    m_w.InpGate->Initialize(0, 0);
    m_w.InpGate->Upload(0, 5, 5, image[DeviceTables::ProgramField::kAmpGain]);
    m_w.InpDLF->Initialize(0, 0);
    m_w.InpDLF->Upload(100, 100, 0);
    m_w.InpPeq->Initialize(0, 0, 0);
    std::vector<quint8> inBands;
    for (int b = 0; b < 12; ++b) inBands.insert(inBands.end(), {0, 1, 223, 21, 30});
    m_w.InpPeq->Upload(0, inBands);
    m_w.OutPeq->Initialize(0, 0);
    std::vector<quint8> outBands;
    for (int b = 0; b < 22; ++b)
        for (int base : {527, 615, 703, 791, 879}) outBands.push_back(image[base + 4 * b]);
    m_w.OutPeq->Upload(0, 0, 0, outBands);
    DeviceSlots::LimiterFlag = 0;
    m_w.HardLimiter->Initialize(0, 0);
    m_w.HardLimiter->Upload(0, 2);
    m_w.HardLimiter->VuMeter(0);
    m_w.OutMakeup->Initialize(0, 0);
    m_w.OutMakeup->Upload(0, 0);
    PlaceOutputDynamics();
    m_w.PageBar->Initialize(0, 0);
    m_w.PageBar->Upload(0, 0);
    m_w.SignalGenerator->Initialize(0, 0);
    m_w.SignalGenerator->Upload(0, 0, 0);

    InitButton(m_w.ButtonAEQ, LS::Aeq, 855, LanguageTable::GetString("StrOpenAutoEQ"));
    for (FlatPushButton* b : m_w.BtnPowerSave) InitButton(b, LS::Edit, 855);
    m_w.BtnWake->Initialize(LanguageTable::GetString("StrWAKEUP"), 10, QString(), 0, kBack, 0, true,
                            405, 1500);
    for (int i = 0; i < 8; ++i) m_w.LevelMeters[i]->Initialize(qint16(i));
    m_w.InpLink->Initialize("A", "B", "C", "D", "A && B", "C && D");
    m_w.OutLink->Initialize("1", "2", "3", "4", "1 && 2", "3 && 4");
    for (FlatPushButton* b : m_w.BtnLinkGain) InitButton(b, LS::OffOnNames[0], 855);
    for (int i = 0; i < 4; ++i) {
        m_w.BlockInp[i]->Initialize("M", 0, ChannelMarks::ConstTableA[i],
                                    QStringLiteral("CH-") + QChar(65 + i), 0);
        m_w.BlockOut[i]->Initialize("M", 0, ChannelMarks::ConstTableA[i + 4],
                                    QStringLiteral("CH-") + QChar(49 + i));
        m_w.BlockOut[i]->BridgeGUI(0);
    }
    for (int i = 0; i < 2; ++i) InitCombo(m_w.ComboInpSrc[i], LS::InputSourceNames[i], 1575);
    for (int i = 0; i < 4; ++i) InitCombo(m_w.ComboSrc[i], LS::SourceNames[i], 1875);
    for (RoutingCell* r : m_w.MixerCells) r->Initialize(30, 1);
    // Wide enough for the longest mode name before the arrow; it ends before CLOSE.
    for (ChoiceBox* c : m_w.ComboEqMode) InitCombo(c, LS::EqModeNames[0], 2475);
    InitButton(m_w.BtnEqOpen[0], LS::OpenCloseNames[0], 825);
    InitButton(m_w.BtnEqOpen[1], LS::OpenCloseNames[1], 795);
    InitButton(m_w.BtnOutTargetPEQByp, LS::OffOnNames[0], 825);
    InitButton(m_w.BtnOutPEQByp, LS::OffOnNames[0], 825);
    const qint16 unit = DeviceTables::ProgramLists[d].DelayUnit;
    InitButton(m_w.BtnDelayUnit[0], "ms", 405, LanguageTable::GetString("StrTimems"), unit == 0);
    InitButton(m_w.BtnDelayUnit[1], "m", 405, LanguageTable::GetString("StrDistancem"), unit == 1);
    m_w.UpDownDlyA->Initialize(0, 40, 0, true, 420, 225);
    m_w.UpDownDlyF->Initialize(0, 47, 0, true, 420, 225);
    for (int i = 0; i < 9; ++i) {
        m_w.GainFaders[i]->Initialize(0, 0, i < 4 || i == 8);
        m_w.GainFaders[i]->Upload(kNeutralGainHigh, kNeutralGainLow);
    }
    for (FlatPushButton* b : m_w.BtnMute) InitButton(b, LS::Mute, 855);
    InitButton(m_w.BtnPolarity, LS::Inv, 855);
    InitCombo(m_w.ComboXoverMode, LS::XoverModeNames[0], 1995);
    for (ChoiceBox* c : m_w.ComboXpLp) InitCombo(c, QStringLiteral("Bypass"), 1515);
    InitButton(m_w.BtnLatency, LS::LowLatency, 1455, {}, 1);
    InitButton(m_w.BtnFirByp, LS::OffOnNames[0], 855);
    InitCombo(m_w.ComboWinType, LS::FirWindowNames[1], 1815);
    m_w.UpDownAtt->Initialize(0, 99, 0, true, 435, 225);
    m_w.UpDownTaps->Initialize(1, 512, 1, true, 435, 225);

    ChannelPlotWindow* plot = m_w.Dock().Plot();
    PlotDocking::DockState = 2;
    plot->PlotInitialize(d);
}

void HostedControlSetup::PlaceOutputDynamics() {
    UiLayout::SetLeft(m_w.OutRmsCmp, 7410);
    UiLayout::SetLeft(m_w.OutPeakLimiter, 13680);
    m_w.HardLimiter->setVisible(false);
    m_w.OutMakeup->setVisible(false);
}
