// One-time set-up of the hosted controls at load: captions, colours, sizes, ranges and neutral
// start values. Re-targeting the window to another device does not repeat it.
#include <vector>

#include "common/widgets/ucbutton.h"
#include "common/widgets/ucupdown.h"
#include "common/widgets/uilayout.h"
#include "rackpilot/dynamics/ucdlf.h"
#include "rackpilot/dynamics/ucgain.h"
#include "rackpilot/dynamics/ucgate.h"
#include "rackpilot/dynamics/uchlimiter.h"
#include "rackpilot/dynamics/ucmakeup.h"
#include "rackpilot/dynamics/ucpeaklimiter.h"
#include "rackpilot/dynamics/ucrmscmp.h"
#include "rackpilot/editwin/frmeditdevice.h"
#include "rackpilot/editwin/stripcontrols.h"
#include "rackpilot/editwin/ucblockinput.h"
#include "rackpilot/editwin/ucblockoutput.h"
#include "rackpilot/link/moddevice.h"
#include "rackpilot/link/modlanguage.h"
#include "rackpilot/link/modlanguagestrings.h"
#include "rackpilot/link/modvar.h"
#include "rackpilot/link/starttables.h"
#include "rackpilot/meters/ucmeterlabel.h"
#include "rackpilot/plots/frmplotedit.h"
#include "rackpilot/plots/modexpandewin.h"
#include "rackpilot/widgets/ucbtnpage.h"
#include "rackpilot/widgets/uccombo.h"
#include "rackpilot/widgets/ucpeqinp.h"
#include "rackpilot/widgets/ucpeqout.h"

namespace {
constexpr quint32 kBack = 0x141414;
constexpr quint32 kComboFore = 0xC0C0C0;
constexpr float kHeight = 285;
// Gain placeholder: code 600 is 0 dB (index 180).
constexpr quint8 kNeutralGainHigh = 2, kNeutralGainLow = 88;

void InitButton(UCButton* b, const QString& caption, float width, const QString& tip = {},
                qint16 status = 0) {
    b->Initialize(caption, 8, tip, status, kBack, 0, true, kHeight, width);
}

void InitCombo(UCCombo* c, const QString& caption, float width) {
    c->Initialize(caption, 8, QString(), kBack, kComboFore, true, kHeight, width);
}
}  // namespace

void FrmEditDevice::InitHostedControls() {
    namespace LS = ModLanguageStrings;
    const qint16 d = ModDevice::CurrentDevice;
    const ModVar::ProgramImage& image = ModVar::ProgramImages[d];

    UCLatencyShow->Inizialize(0);
    UCInpGate->Inizialize(0, 0);
    UCInpGate->Upload(0, 5, 5, image[ModVar::ProgramField::kAmpGain]);
    UCInpDLF->Inizialize(0, 0);
    UCInpDLF->Upload(100, 100, 0);
    UCInpPeq->Inizialize(0, 0, 0);
    std::vector<quint8> inBands;
    for (int b = 0; b < 12; ++b) inBands.insert(inBands.end(), {0, 1, 223, 21, 30});
    UCInpPeq->Upload(0, inBands);
    UCOutPeq->Inizialize(0, 0);
    std::vector<quint8> outBands;
    for (int b = 0; b < 22; ++b)
        for (int base : {527, 615, 703, 791, 879}) outBands.push_back(image[base + 4 * b]);
    UCOutPeq->Upload(0, 0, 0, outBands);
    ModDevice::LimiterFlag = 0;
    UCHardLimiter->Inizialize(0, 0);
    UCHardLimiter->Upload(0, 2);
    UCHardLimiter->VuMeter(0);
    UCOutMakeup->Inizialize(0, 0);
    UCOutMakeup->Upload(0, 0);
    PlaceOutputDynamics();
    UCButtonPage->Inizialize(0, 0);
    UCButtonPage->Upload(0, 0);
    UCNoiseGenerator->Inizialize(0, 0);
    UCNoiseGenerator->Upload(0, 0, 0);

    InitButton(UCButtonAEQ, LS::Aeq, 855, ModLanguage::GetString("StrOpenAutoEQ"));
    for (UCButton* b : UCBtnPowerSave) InitButton(b, LS::Edit, 855);
    UCBtnWake->Initialize(ModLanguage::GetString("StrWAKEUP"), 10, QString(), 0, kBack, 0, true,
                          405, 1500);
    for (int i = 0; i < 8; ++i) UCMeterLevel[i]->Inizialize(qint16(i));
    UCInpLink->Inizialize("A", "B", "C", "D", "A && B", "C && D");
    UCOutLink->Inizialize("1", "2", "3", "4", "1 && 2", "3 && 4");
    for (UCButton* b : UCBtnLinkGain) InitButton(b, LS::OffOnNames[0], 855);
    for (int i = 0; i < 4; ++i) {
        UCBlockInp[i]->Initialize("M", 0, ModCommon::ConstTableA[i],
                                  QStringLiteral("CH-") + QChar(65 + i), 0);
        UCBlockOut[i]->Initialize("M", 0, ModCommon::ConstTableA[i + 4],
                                  QStringLiteral("CH-") + QChar(49 + i));
        UCBlockOut[i]->BridgeGUI(0);
    }
    for (int i = 0; i < 2; ++i) InitCombo(UCComboInpSrc[i], LS::InputSourceNames[i], 1575);
    for (int i = 0; i < 4; ++i) InitCombo(UCComboSrc[i], LS::SourceNames[i], 1875);
    for (UCRout* r : UCRout1) r->Inizialize(30, 1);
    // Wide enough for the longest mode name before the arrow; it ends before CLOSE.
    for (UCCombo* c : UCComboEqMode) InitCombo(c, LS::EqModeNames[0], 2475);
    InitButton(UCBtnEqOpen[0], LS::OpenCloseNames[0], 825);
    InitButton(UCBtnEqOpen[1], LS::OpenCloseNames[1], 795);
    InitButton(UCBtnOutTargetPEQByp, LS::OffOnNames[0], 825);
    InitButton(UCBtnOutPEQByp, LS::OffOnNames[0], 825);
    const qint16 unit = ModVar::ProgramLists[d].DelayUnit;
    InitButton(UCBtnDelayUnit[0], "ms", 405, ModLanguage::GetString("StrTimems"), unit == 0);
    InitButton(UCBtnDelayUnit[1], "m", 405, ModLanguage::GetString("StrDistancem"), unit == 1);
    UCUpDownDlyA->Inizialize(0, 40, 0, true, 420, 225);
    UCUpDownDlyF->Inizialize(0, 47, 0, true, 420, 225);
    for (int i = 0; i < 9; ++i) {
        UCGains[i]->Inizialize(0, 0, i < 4 || i == 8);
        UCGains[i]->Upload(kNeutralGainHigh, kNeutralGainLow);
    }
    for (UCButton* b : UCBtnMute) InitButton(b, LS::Mute, 855);
    InitButton(UCBtnPolarity, LS::Inv, 855);
    InitCombo(UCComboXoverMode, LS::XoverModeNames[0], 1995);
    for (UCCombo* c : UCComboXpLp) InitCombo(c, QStringLiteral("Bypass"), 1515);
    InitButton(UCBtnLatency, LS::LowLatency, 1455, {}, 1);
    InitButton(UCBtnFirByp, LS::OffOnNames[0], 855);
    InitCombo(UCComboWinType, LS::FirWindowNames[1], 1815);
    UCUpDownAtt->Inizialize(0, 99, 0, true, 435, 225);
    UCUpDownTaps->Inizialize(1, 512, 1, true, 435, 225);

    EnsurePlotWindow();
    ModExpandeWin::DockState = 2;
    m_plot->PlotInitialize(d);
}

void FrmEditDevice::PlaceOutputDynamics() {
    UiLayout::SetLeft(UCOutRmsCmp, 7410);
    UiLayout::SetLeft(UCOutPeakLimiter, 13680);
    UCHardLimiter->setVisible(false);
    UCOutMakeup->setVisible(false);
}
