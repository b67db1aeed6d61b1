// Captions and tool tips that follow the interface language, and the few that show device
// state (on-line status, keep-offset switches, bypass buttons of the shown output, FIR labels).
#include "common/widgets/flatpushbutton.h"
#include "common/widgets/uilayout.h"
#include "rackpilot/dynamics/gainfader.h"
#include "rackpilot/dynamics/loudnessfilterpanel.h"
#include "rackpilot/dynamics/noisegatepanel.h"
#include "rackpilot/dynamics/peaklimiterpanel.h"
#include "rackpilot/dynamics/rmscompressorpanel.h"
#include "rackpilot/editwin/deviceeditwindow.h"
#include "rackpilot/editwin/inputstrip.h"
#include "rackpilot/editwin/outputstrip.h"
#include "rackpilot/editwin/stripcontrols.h"
#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/devicememory.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/widgets/inputpeqeditor.h"
#include "rackpilot/widgets/outputpeqeditor.h"

namespace {
QString S(const char* key) { return LanguageTable::GetString(QString::fromLatin1(key)); }

// A keep-offset byte outside 0..1 shows the off text.
QString OffOn(int i) { return LanguageTexts::OffOnNames[i == 1 ? 1 : 0]; }

void Text(QLabel* l, const QString& t) {
    if (l) l->setText(t);
}
}  // namespace

void DeviceEditWindow::RefreshLanguageGUI(qint16& device) {
    namespace LS = LanguageTexts;
    if (!DeviceTables::IsValidSlot(device)) return;
    const qint16 d = device;
    const qint16 lang = LanguageTable::Language;
    const DeviceTables::ProgramImage& image = DeviceTables::ProgramImages[d];

    // 1. Toolbar.
    struct Tool {
        EditToolbar::Item index;
        const char* caption;  // nullptr: not set here
        const char* tip;
    };
    const Tool kTools[] = {
        {EditToolbar::Load, "StrLoadlc", "StrLoadProgramlc"},
        {EditToolbar::Save, "strSavelc", "strSaveProgramlc"},
        {EditToolbar::Store, "StrStorelc", "StrStoreProgram"},
        {EditToolbar::Recall, "StrRecalllc", "StrRecallProgram"},
        {EditToolbar::FactoryRecall, "StrFactorylc", "StrRecallFactoryProgramlc"},
        {EditToolbar::CopyChannels, "StrCopylc", "StrCopylc"},
        {EditToolbar::FirmwareUpdate, "StrFWUpdatelc", "StrFirmwareUpdate"},
        {EditToolbar::Settings, "StrSettingsLC", "StrSettingsLC"},
        {EditToolbar::UiLock, "StrGUI", nullptr},
        {EditToolbar::FrontPanelLock, "StrPanellc", nullptr},
        {EditToolbar::Backup, "StrBackuplc", "StrDeviceBackuplc"},
        {EditToolbar::Restore, "StrRestorelc", "StrDeviceRestorelc"},
        {EditToolbar::Version, "StrVersionlc", "StrAbout"}};
    for (const Tool& t : kTools) {
        if (t.caption) ToolbarCaptions[t.index]->setText(S(t.caption));
        if (t.tip) ToolbarImages[t.index]->setToolTip(S(t.tip));
    }
    ShowLockToolTips(d);
    LblButtonIdentify->setText(S("StrIdentifylc"));
    ImageButtonIdentify->setToolTip(S("StrDeviceIdentifylc"));
    LblButtonIdentify->setToolTip(S("StrDeviceIdentifylc"));

    // 2.-3. Level page and status panels.
    for (QLabel* l : KeepLinkedCaptions) Text(l, LS::KeepLinkedOffset);
    BtnLinkGain[0]->cCaption(OffOn(image[DeviceTables::ProgramField::kLinkFlag1]));
    BtnLinkGain[1]->cCaption(OffOn(image[DeviceTables::ProgramField::kLinkFlag2]));
    for (GainFader* g : GainFaders) g->ChangeLanguage(lang);
    for (FlatPushButton* b : BtnMute) b->cCaption(LS::Mute);
    UiLayout::SetDashedLegend(SectionTitles[18], LS::InputsMeterLegend);
    UiLayout::SetDashedLegend(SectionTitles[20], LS::OutputsMeterLegend);
    Text(PanelCaptions[0], LS::PowerSave);
    Text(PanelCaptions[5], LS::PowerSave);
    for (int i : {4, 36}) Text(StatusCaptions[i], LS::AutoSleepMode);
    for (int i : {5, 35}) Text(StatusCaptions[i], LS::AutoStandbyMode);
    for (int i : {20, 34}) Text(StatusCaptions[i], LS::Enabled);
    for (int i : {21, 33}) Text(StatusCaptions[i], LS::Status);
    for (FlatPushButton* b : BtnPowerSave) b->cCaption(LS::Edit);
    Text(PanelCaptions[1], LS::Protection);
    Text(PanelCaptions[2], LS::Protection);
    Text(PanelCaptions[6], LS::MasterMute);
    Text(PanelCaptions[17], LS::MasterMute);
    Text(PanelCaptions[3], LS::BridgeMode);
    Text(PanelCaptions[16], LS::Temperature);
    Text(PanelCaptions[15], LS::SpeakerDrive);

    // 4. Block diagram, sources, routing, noise generator, standby.
    for (InputStrip* b : BlockInp) b->RefreshCaptions();
    for (OutputStrip* b : BlockOut) b->RefreshCaptions();
    Text(RoutingTitles[2], S("StrINPUT") + " " + S("StrSOURCE"));
    Text(RoutingTitles[0], S("StrINPUT") + " " + LS::Routing);
    SignalGenerator->ChangeLanguage(lang);
    Text(RoutingTitles[3], S("StrOUTPUT") + " " + LS::Routing);
    Text(RoutingTitles[1], LS::Mixing);
    Text(StandbyCaption, LS::Standby);
    BtnWake->eStatus(0, S("StrWAKEUP"));  // centred anew in the other language

    // 5. Channel page: input editors, AEQ, polarity, channel preset, output EQ.
    InpGate->ChangeLanguage(lang);
    InpDLF->ChangeLanguage(lang);
    InpPeq->ChangeLanguage(lang);
    Text(SectionTitles[7], LS::Aeq);
    ButtonAEQ->cCaption(LS::Aeq);
    ButtonAEQ->cToolTipText(S("StrOpenAutoEQ"));
    Text(SectionTitles[5], LS::Polarity);
    BtnPolarity->cCaption(LS::Inv);
    if (lang == 0) {
        Text(SectionTitles[21], "CH " + S("StrPRESET"));
        ImageLoadChnPreset->setToolTip("Load Channel Preset");
        ImageSaveChnPreset->setToolTip("Save Channel Preset");
    } else {
        Text(SectionTitles[21], S("StrCHANNEL") + " " + S("StrPRESET"));
        ImageLoadChnPreset->setToolTip(S("StrLoadlc") + " " + S("StrCHANNEL") + " " +
                                       S("StrPRESET"));
        ImageSaveChnPreset->setToolTip(S("strSavelc") + " " + S("StrCHANNEL") + " " +
                                       S("StrPRESET"));
    }
    OutPeq->ChangeLanguage(lang);
    Text(SectionTitles[8], LS::Mode);
    Text(SectionTitles[3], LS::Mode);
    BtnEqOpen[0]->cCaption(LS::OpenCloseNames[0]);
    BtnEqOpen[1]->cCaption(LS::OpenCloseNames[1]);
    Text(SectionTitles[4], LS::Equalizer);
    Text(SectionTitles[12], lang == 0 ? QStringLiteral("TARGET PEQ") : QStringLiteral("目标 PEQ"));
    Text(SectionTitles[14], lang == 0 ? QStringLiteral("PEQ") : QStringLiteral("均衡器"));

    // 6. Bypass buttons of the shown output, by the state rule: on while not bypassed.
    const qint16 ch = DeviceSlots::SelChannel[d];
    if (ch >= 4 && ch <= 7) {
        const int k = ch - 4;
        const qint16 target =
            qint16(1 - BitBytes::GetBit(k, image[DeviceTables::ProgramField::kTargetPeqBypass]));
        const qint16 peq =
            qint16(1 - BitBytes::GetBit(k, image[DeviceTables::ProgramField::kOutputPeqBypass]));
        BtnOutTargetPEQByp->eStatus(target, OffOn(target));
        BtnOutPEQByp->eStatus(peq, OffOn(peq));
    }

    // 7. EQ files, output dynamics, delay, crossover titles, FIR files.
    ImageLoadEQ[0]->setToolTip(S("StrLoadPEQ"));
    ImageLoadEQ[1]->setToolTip(S("StrLoadTargetlc"));
    OutRmsCmp->ChangeLanguage(lang);
    OutPeakLimiter->ChangeLanguage(lang);
    Text(SectionTitles[10], S("StrDELAY"));
    Text(AdjustCaptions[8], S("StrAdjlc"));
    Text(FineCaptions[8], S("StrFinelc"));
    Text(SectionTitles[2], LS::Xover + " " + LS::Mode);
    Text(SectionTitles[13], "FIR");
    Text(SectionTitles[0], "FIR");
    Text(SectionTitles[15], "MIR");
    for (QLabel* l : ImageSaveFirFix) l->setToolTip(S("StrSaveFIRlc"));
    ImageLoadFIR->setToolTip(LS::ImportFir);
    for (int i : {9, 19, 16}) Text(SectionTitles[i], S("StrHIGHPASSFILTER"));
    for (int i : {11, 1, 17}) Text(SectionTitles[i], S("StrLOWPASSFILTER"));

    // 8. FIR of the shown output.
    if (ch >= 4 && ch <= 7) {
        const int k = ch - 4;
        const qint16 fir =
            qint16(1 - BitBytes::GetBit(k, image[DeviceTables::ProgramField::kFirBypass]));
        BtnFirByp->cCaption(OffOn(fir));
        DeviceSlots::ShowFirTaps(d, ch);
        DeviceSlots::ShowFirName(d, ch);
        DeviceSlots::ShowFirLatency(d, ch, image[DeviceTables::ProgramField::kXoverMode + k]);
    }

    // 9. FIR design and the other crossover panels.
    for (int i = 0; i < 4; ++i) ImgFirType[i]->setToolTip(LS::FirTypeNames[i]);
    Text(PanelCaptions[28], S("StrWindowTypelc"));
    Text(PanelCaptions[29], S("StrAttlc") + " [dB]");
    Text(PanelCaptions[24], S("StrNumTaps"));
    Text(PanelCaptions[27], S("StrLFreqlc") + " [Hz]");
    Text(PanelCaptions[26], S("StrHFreqlc") + " [Hz]");
    for (int i : {2, 5, 38, 0, 7, 8}) Text(XoverCaptions[i], S("StrSlopeTypelc"));
    for (int i : {3, 4, 37, 1, 6, 9}) Text(XoverCaptions[i], LS::Frequency + " [Hz]");
    BtnLatency->cCaption(LS::LowLatency);

    // 10. Status line.
    Text(LabelStatusEdit, LS::OnlineNames[DeviceTables::DeviceTable[d].Connected != 0 ? 1 : 0]);
    Text(LabelInLink, S("StrINPLINK"));
    Text(LabelOutLink, S("StrOUTLINK"));
    Text(LabelOutLatency, LS::LinkLatency);
}
