// Captions and tool tips that follow the interface language, and the few that show device
// state (on-line status, keep-offset switches, bypass buttons of the shown output, FIR labels).
#include "common/widgets/ucbutton.h"
#include "common/widgets/uilayout.h"
#include "rackpilot/dynamics/ucdlf.h"
#include "rackpilot/dynamics/ucgain.h"
#include "rackpilot/dynamics/ucgate.h"
#include "rackpilot/dynamics/ucpeaklimiter.h"
#include "rackpilot/dynamics/ucrmscmp.h"
#include "rackpilot/editwin/frmeditdevice.h"
#include "rackpilot/editwin/stripcontrols.h"
#include "rackpilot/editwin/ucblockinput.h"
#include "rackpilot/editwin/ucblockoutput.h"
#include "rackpilot/link/devicememory.h"
#include "rackpilot/link/modcommon.h"
#include "rackpilot/link/moddevice.h"
#include "rackpilot/link/modlanguage.h"
#include "rackpilot/link/modlanguagestrings.h"
#include "rackpilot/link/modvar.h"
#include "rackpilot/widgets/ucpeqinp.h"
#include "rackpilot/widgets/ucpeqout.h"

namespace {
QString S(const char* key) { return ModLanguage::GetString(QString::fromLatin1(key)); }

// A keep-offset byte outside 0..1 shows the off text.
QString OffOn(int i) { return ModLanguageStrings::OffOnNames[i == 1 ? 1 : 0]; }

void Text(QLabel* l, const QString& t) {
    if (l) l->setText(t);
}
}  // namespace

void FrmEditDevice::RefreshLanguageGUI(qint16& device) {
    namespace LS = ModLanguageStrings;
    if (!ModVar::IsValidSlot(device)) return;
    const qint16 d = device;
    const qint16 lang = ModLanguage::Language;
    const ModVar::ProgramImage& image = ModVar::ProgramImages[d];

    // 1. Toolbar.
    struct Tool {
        int index;
        const char* caption;  // nullptr: not set here
        const char* tip;
    };
    const Tool kTools[] = {{0, "StrLoadlc", "StrLoadProgramlc"},
                           {1, "strSavelc", "strSaveProgramlc"},
                           {2, "StrStorelc", "StrStoreProgram"},
                           {3, "StrRecalllc", "StrRecallProgram"},
                           {14, "StrFactorylc", "StrRecallFactoryProgramlc"},
                           {16, "StrCopylc", "StrCopylc"},
                           {12, "StrFWUpdatelc", "StrFirmwareUpdate"},
                           {13, "StrSettingsLC", "StrSettingsLC"},
                           {4, "StrGUI", nullptr},
                           {15, "StrPanellc", nullptr},
                           {18, "StrBackuplc", "StrDeviceBackuplc"},
                           {17, "StrRestorelc", "StrDeviceRestorelc"},
                           {6, "StrVersionlc", "StrAbout"}};
    for (const Tool& t : kTools) {
        if (t.caption) LblBtn[t.index]->setText(S(t.caption));
        if (t.tip) ImageBtn[t.index]->setToolTip(S(t.tip));
    }
    ShowLockToolTips(d);
    LblButtonIdentify->setText(S("StrIdentifylc"));
    ImageButtonIdentify->setToolTip(S("StrDeviceIdentifylc"));
    LblButtonIdentify->setToolTip(S("StrDeviceIdentifylc"));

    // 2.-3. Level page and status panels.
    for (QLabel* l : Label6) Text(l, LS::KeepLinkedOffset);
    UCBtnLinkGain[0]->cCaption(OffOn(image[ModVar::ProgramField::kLinkFlag1]));
    UCBtnLinkGain[1]->cCaption(OffOn(image[ModVar::ProgramField::kLinkFlag2]));
    for (UCGain* g : UCGains) g->ChangeLanguage(lang);
    for (UCButton* b : UCBtnMute) b->cCaption(LS::Mute);
    UiLayout::SetDashedLegend(Label10[18], LS::InputsMeterLegend);
    UiLayout::SetDashedLegend(Label10[20], LS::OutputsMeterLegend);
    Text(Label13[0], LS::PowerSave);
    Text(Label13[5], LS::PowerSave);
    for (int i : {4, 36}) Text(Label8[i], LS::AutoSleepMode);
    for (int i : {5, 35}) Text(Label8[i], LS::AutoStandbyMode);
    for (int i : {20, 34}) Text(Label8[i], LS::Enabled);
    for (int i : {21, 33}) Text(Label8[i], LS::Status);
    for (UCButton* b : UCBtnPowerSave) b->cCaption(LS::Edit);
    Text(Label13[1], LS::Protection);
    Text(Label13[2], LS::Protection);
    Text(Label13[6], LS::MasterMute);
    Text(Label13[17], LS::MasterMute);
    Text(Label13[3], LS::BridgeMode);
    Text(Label13[16], LS::Temperature);
    Text(Label13[15], LS::SpeakerDrive);

    // 4. Block diagram, sources, routing, noise generator, standby.
    for (UCBlockInput* b : UCBlockInp) b->RefreshCaptions();
    for (UCBlockOutput* b : UCBlockOut) b->RefreshCaptions();
    Text(Label11[2], S("StrINPUT") + " " + S("StrSOURCE"));
    Text(Label11[0], S("StrINPUT") + " " + LS::Routing);
    UCNoiseGenerator->ChangeLanguage(lang);
    Text(Label11[3], S("StrOUTPUT") + " " + LS::Routing);
    Text(Label11[1], LS::Mixing);
    Text(Label4, LS::Standby);
    UCBtnWake->eStatus(0, S("StrWAKEUP"));  // centred anew in the other language

    // 5. Channel page: input editors, AEQ, polarity, channel preset, output EQ.
    UCInpGate->ChangeLanguage(lang);
    UCInpDLF->ChangeLanguage(lang);
    UCInpPeq->ChangeLanguage(lang);
    Text(Label10[7], LS::Aeq);
    UCButtonAEQ->cCaption(LS::Aeq);
    UCButtonAEQ->cToolTipText(S("StrOpenAutoEQ"));
    Text(Label10[5], LS::Polarity);
    UCBtnPolarity->cCaption(LS::Inv);
    if (lang == 0) {
        Text(Label10[21], "CH " + S("StrPRESET"));
        ImageLoadChnPreset->setToolTip("Load Channel Preset");
        ImageSaveChnPreset->setToolTip("Save Channel Preset");
    } else {
        Text(Label10[21], S("StrCHANNEL") + " " + S("StrPRESET"));
        ImageLoadChnPreset->setToolTip(S("StrLoadlc") + " " + S("StrCHANNEL") + " " +
                                       S("StrPRESET"));
        ImageSaveChnPreset->setToolTip(S("strSavelc") + " " + S("StrCHANNEL") + " " +
                                       S("StrPRESET"));
    }
    UCOutPeq->ChangeLanguage(lang);
    Text(Label10[8], LS::Mode);
    Text(Label10[3], LS::Mode);
    UCBtnEqOpen[0]->cCaption(LS::OpenCloseNames[0]);
    UCBtnEqOpen[1]->cCaption(LS::OpenCloseNames[1]);
    Text(Label10[4], LS::Equalizer);
    Text(Label10[12], lang == 0 ? QStringLiteral("TARGET PEQ") : QStringLiteral("目标 PEQ"));
    Text(Label10[14], lang == 0 ? QStringLiteral("PEQ") : QStringLiteral("均衡器"));

    // 6. Bypass buttons of the shown output, by the state rule: on while not bypassed.
    const qint16 ch = ModDevice::SelChannel[d];
    if (ch >= 4 && ch <= 7) {
        const int k = ch - 4;
        const qint16 target =
            qint16(1 - ModCommon::GetBit(k, image[ModVar::ProgramField::kTargetPeqBypass]));
        const qint16 peq =
            qint16(1 - ModCommon::GetBit(k, image[ModVar::ProgramField::kOutputPeqBypass]));
        UCBtnOutTargetPEQByp->eStatus(target, OffOn(target));
        UCBtnOutPEQByp->eStatus(peq, OffOn(peq));
    }

    // 7. EQ files, output dynamics, delay, crossover titles, FIR files.
    ImageLoadEQ[0]->setToolTip(S("StrLoadPEQ"));
    ImageLoadEQ[1]->setToolTip(S("StrLoadTargetlc"));
    UCOutRmsCmp->ChangeLanguage(lang);
    UCOutPeakLimiter->ChangeLanguage(lang);
    Text(Label10[10], S("StrDELAY"));
    Text(Label2[8], S("StrAdjlc"));
    Text(Label3[8], S("StrFinelc"));
    Text(Label10[2], LS::Xover + " " + LS::Mode);
    Text(Label10[13], "FIR");
    Text(Label10[0], "FIR");
    Text(Label10[15], "MIR");
    for (QLabel* l : ImageSaveFirFix) l->setToolTip(S("StrSaveFIRlc"));
    ImageLoadFIR->setToolTip(LS::ImportFir);
    for (int i : {9, 19, 16}) Text(Label10[i], S("StrHIGHPASSFILTER"));
    for (int i : {11, 1, 17}) Text(Label10[i], S("StrLOWPASSFILTER"));

    // 8. FIR of the shown output.
    if (ch >= 4 && ch <= 7) {
        const int k = ch - 4;
        const qint16 fir =
            qint16(1 - ModCommon::GetBit(k, image[ModVar::ProgramField::kFirBypass]));
        UCBtnFirByp->cCaption(OffOn(fir));
        ModDevice::ShowFirTaps(d, ch);
        ModDevice::ShowFirName(d, ch);
        ModDevice::ShowFirLatency(d, ch, image[ModVar::ProgramField::kXoverMode + k]);
    }

    // 9. FIR design and the other crossover panels.
    for (int i = 0; i < 4; ++i) ImgFirType[i]->setToolTip(LS::FirTypeNames[i]);
    Text(Label13[28], S("StrWindowTypelc"));
    Text(Label13[29], S("StrAttlc") + " [dB]");
    Text(Label13[24], S("StrNumTaps"));
    Text(Label13[27], S("StrLFreqlc") + " [Hz]");
    Text(Label13[26], S("StrHFreqlc") + " [Hz]");
    for (int i : {2, 5, 38, 0, 7, 8}) Text(Label1[i], S("StrSlopeTypelc"));
    for (int i : {3, 4, 37, 1, 6, 9}) Text(Label1[i], LS::Frequency + " [Hz]");
    UCBtnLatency->cCaption(LS::LowLatency);

    // 10. Status line.
    Text(LabelStatusEdit, LS::OnlineNames[ModVar::DeviceTable[d].Connected != 0 ? 1 : 0]);
    Text(LabelInLink, S("StrINPLINK"));
    Text(LabelOutLink, S("StrOUTLINK"));
    Text(LabelOutLatency, LS::LinkLatency);
}
