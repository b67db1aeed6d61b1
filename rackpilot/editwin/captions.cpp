// Captions and tool tips that follow the interface language, and the few that show device
// state (on-line status, keep-offset switches, bypass buttons of the shown output, FIR labels).
#include "common/widgets/flatpushbutton.h"
#include "common/widgets/uilayout.h"
#include "rackpilot/dynamics/gainfader.h"
#include "rackpilot/dynamics/loudnessfilterpanel.h"
#include "rackpilot/dynamics/noisegatepanel.h"
#include "rackpilot/dynamics/peaklimiterpanel.h"
#include "rackpilot/dynamics/rmscompressorpanel.h"
#include "rackpilot/editwin/editpopulation.h"
#include "rackpilot/editwin/editwindowcontrols.h"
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

// A keep-offset byte outside 0..1 shows the off text.
QString OffOn(const LanguageTexts& t, int i) { return t.OffOnNames[i == 1 ? 1 : 0]; }

// A null label is skipped, so the label arrays may have empty places.
void Text(QLabel* l, const QString& t) {
    if (l) l->setText(t);
}
}  // namespace

namespace BlockCommands {

// Rewrites the texts of the whole edit window for the language now in w.Language. Most come
// straight from the language tables; the link, bypass and status texts also depend on the device's
// program image or connection, so the function needs a device slot as well as a language. It can
// be called again at any time, since it sets texts anew and adds nothing to them.
void RefreshLanguageGUI(EditWindowControls& w, qint16 device) {
    const LanguageTable::TextOf S{w.Language.Table};
    const LanguageTexts& LS = w.Language;
    // Has to come before the tables below are indexed with the slot; for an invalid slot no text
    // changes at all.
    if (!DeviceTables::IsValidSlot(device)) return;
    const qint16 d = device;
    const qint16 lang = LS.Table.Language;
    // A reference, not a copy: the switch and bypass captions below show the image as it stands at
    // this moment.
    const DeviceTables::ProgramImage& image = DeviceTables::ProgramImages[d];

    // 1. Toolbar.
    struct Tool {
        EditToolbar::Item index;
        const char* caption;  // nullptr: not set here
        // Also nullptr where the tip depends on state: UiLock and FrontPanelLock get theirs from
        // ShowLockToolTips.
        const char* tip;
    };
    // Each row carries its own Item, which indexes the caption and image arrays, so the order of
    // rows does not matter. Login has no row because only its tip is written, in ShowLockToolTips.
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
        if (t.caption) w.ToolbarCaptions[t.index]->setText(S(t.caption));
        if (t.tip) w.ToolbarImages[t.index]->setToolTip(S(t.tip));
    }
    ShowLockToolTips(w, d);
    w.LblButtonIdentify->setText(S("StrIdentifylc"));
    w.ImageButtonIdentify->setToolTip(S("StrDeviceIdentifylc"));
    w.LblButtonIdentify->setToolTip(S("StrDeviceIdentifylc"));

    // 2.-3. Level page and status panels.
    for (QLabel* l : w.KeepLinkedCaptions) Text(l, LS.KeepLinkedOffset);
    // The caption follows the keep-offset byte in the program image, so a language change keeps
    // showing the present switch position: byte 1 gives the on text.
    w.BtnLinkGain[0]->cCaption(OffOn(LS, image[DeviceTables::ProgramField::kLinkFlag1]));
    w.BtnLinkGain[1]->cCaption(OffOn(LS, image[DeviceTables::ProgramField::kLinkFlag2]));
    for (GainFader* g : w.GainFaders) g->ChangeLanguage(lang);
    for (FlatPushButton* b : w.BtnMute) b->cCaption(LS.Mute);
    UiLayout::SetDashedLegend(w.SectionTitles[18], LS.InputsMeterLegend);
    UiLayout::SetDashedLegend(w.SectionTitles[20], LS.OutputsMeterLegend);
    Text(w.PanelCaptions[0], LS.PowerSave);
    Text(w.PanelCaptions[5], LS.PowerSave);
    // The same caption stands in two places of the window, so both indices of a pair must be kept
    // together when the labels are rearranged.
    for (int i : {4, 36}) Text(w.StatusCaptions[i], LS.AutoSleepMode);
    for (int i : {5, 35}) Text(w.StatusCaptions[i], LS.AutoStandbyMode);
    for (int i : {20, 34}) Text(w.StatusCaptions[i], LS.Enabled);
    for (int i : {21, 33}) Text(w.StatusCaptions[i], LS.Status);
    for (FlatPushButton* b : w.BtnPowerSave) b->cCaption(LS.Edit);
    Text(w.PanelCaptions[1], LS.Protection);
    Text(w.PanelCaptions[2], LS.Protection);
    Text(w.PanelCaptions[6], LS.MasterMute);
    Text(w.PanelCaptions[17], LS.MasterMute);
    Text(w.PanelCaptions[3], LS.BridgeMode);
    Text(w.PanelCaptions[16], LS.Temperature);
    Text(w.PanelCaptions[15], LS.SpeakerDrive);

    // 4. Block diagram, sources, routing, noise generator, standby.
    for (InputStrip* b : w.BlockInp) b->RefreshCaptions(LS);
    for (OutputStrip* b : w.BlockOut) b->RefreshCaptions(LS);
    // Joined from two table entries with a space between them, so the word order is the same in
    // every language.
    Text(w.RoutingTitles[2], S("StrINPUT") + " " + S("StrSOURCE"));
    Text(w.RoutingTitles[0], S("StrINPUT") + " " + LS.Routing);
    w.SignalGenerator->ChangeLanguage(lang);
    Text(w.RoutingTitles[3], S("StrOUTPUT") + " " + LS.Routing);
    Text(w.RoutingTitles[1], LS.Mixing);
    Text(w.StandbyCaption, LS.Standby);
    w.BtnWake->eStatus(0, S("StrWAKEUP"));  // centred anew in the other language

    // 5. Channel page: input editors, AEQ, polarity, channel preset, output EQ.
    w.InpGate->ChangeLanguage(lang);
    w.InpDLF->ChangeLanguage(lang);
    w.InpPeq->ChangeLanguage(lang);
    Text(w.SectionTitles[7], LS.Aeq);
    w.ButtonAEQ->cCaption(LS.Aeq);
    w.ButtonAEQ->cToolTipText(S("StrOpenAutoEQ"));
    Text(w.SectionTitles[5], LS.Polarity);
    w.BtnPolarity->cCaption(LS.Inv);
    // Language 0 uses fixed English wording with the short "CH"; the other languages build the
    // title and both tips from single table words.
    if (lang == 0) {
        Text(w.SectionTitles[21], "CH " + S("StrPRESET"));
        w.ImageLoadChnPreset->setToolTip("Load Channel Preset");
        w.ImageSaveChnPreset->setToolTip("Save Channel Preset");
    } else {
        Text(w.SectionTitles[21], S("StrCHANNEL") + " " + S("StrPRESET"));
        w.ImageLoadChnPreset->setToolTip(S("StrLoadlc") + " " + S("StrCHANNEL") + " " +
                                         S("StrPRESET"));
        w.ImageSaveChnPreset->setToolTip(S("strSavelc") + " " + S("StrCHANNEL") + " " +
                                         S("StrPRESET"));
    }
    w.OutPeq->ChangeLanguage(lang);
    Text(w.SectionTitles[8], LS.Mode);
    Text(w.SectionTitles[3], LS.Mode);
    w.BtnEqOpen[0]->cCaption(LS.OpenCloseNames[0]);
    w.BtnEqOpen[1]->cCaption(LS.OpenCloseNames[1]);
    Text(w.SectionTitles[4], LS.Equalizer);
    // These two titles have no table entry here: language 0 gets the English literal and any other
    // language the Chinese one.
    Text(w.SectionTitles[12],
         lang == 0 ? QStringLiteral("TARGET PEQ") : QStringLiteral("目标 PEQ"));
    Text(w.SectionTitles[14], lang == 0 ? QStringLiteral("PEQ") : QStringLiteral("均衡器"));

    // 6. Bypass buttons of the shown output, by the state rule: on while not bypassed.
    const qint16 ch = w.Slots.SelChannel[d];
    // Outputs are channels 4 to 7, so k runs from 0 to 3 and selects the output's bit in the
    // bypass bytes. With an input selected the buttons keep what they had.
    if (ch >= 4 && ch <= 7) {
        const int k = ch - 4;
        // The stored bit means bypassed and the button means active, so the bit is inverted. For
        // channel 6, k is 2: a set bit 2 gives 1 - 1 = 0 and the off text.
        const qint16 target =
            qint16(1 - BitBytes::GetBit(k, image[DeviceTables::ProgramField::kTargetPeqBypass]));
        const qint16 peq =
            qint16(1 - BitBytes::GetBit(k, image[DeviceTables::ProgramField::kOutputPeqBypass]));
        // State and caption come from the same value, so the button's look and its text cannot
        // disagree after a refresh.
        w.BtnOutTargetPEQByp->eStatus(target, OffOn(LS, target));
        w.BtnOutPEQByp->eStatus(peq, OffOn(LS, peq));
    }

    // 7. EQ files, output dynamics, delay, crossover titles, FIR files.
    w.ImageLoadEQ[0]->setToolTip(S("StrLoadPEQ"));
    w.ImageLoadEQ[1]->setToolTip(S("StrLoadTargetlc"));
    w.OutRmsCmp->ChangeLanguage(lang);
    w.OutPeakLimiter->ChangeLanguage(lang);
    Text(w.SectionTitles[10], S("StrDELAY"));
    Text(w.AdjustCaptions[8], S("StrAdjlc"));
    Text(w.FineCaptions[8], S("StrFinelc"));
    Text(w.SectionTitles[2], LS.Xover + " " + LS.Mode);
    Text(w.SectionTitles[13], "FIR");
    Text(w.SectionTitles[0], "FIR");
    Text(w.SectionTitles[15], "MIR");
    for (QLabel* l : w.ImageSaveFirFix) l->setToolTip(S("StrSaveFIRlc"));
    w.ImageLoadFIR->setToolTip(LS.ImportFir);
    // The high-pass and low-pass titles each appear on three panels, and all three indices take
    // the same text.
    for (int i : {9, 19, 16}) Text(w.SectionTitles[i], S("StrHIGHPASSFILTER"));
    for (int i : {11, 1, 17}) Text(w.SectionTitles[i], S("StrLOWPASSFILTER"));

    // 8. FIR of the shown output.
    if (ch >= 4 && ch <= 7) {
        const int k = ch - 4;
        // Inverted like the PEQ bits, so 1 stands for an active FIR and selects the on text.
        const qint16 fir =
            qint16(1 - BitBytes::GetBit(k, image[DeviceTables::ProgramField::kFirBypass]));
        w.BtnFirByp->cCaption(OffOn(LS, fir));
        // The taps, name and latency labels contain words as well as values, so they are written
        // again from the device's data.
        DeviceSlots::ShowFirTaps(w.SlotViews, d, ch);
        DeviceSlots::ShowFirName(w.SlotViews, d, ch);
        DeviceSlots::ShowFirLatency(w.SlotViews, d, ch,
                                    image[DeviceTables::ProgramField::kXoverMode + k]);
    }

    // 9. FIR design and the other crossover panels.
    for (int i = 0; i < 4; ++i) w.ImgFirType[i]->setToolTip(LS.FirTypeNames[i]);
    Text(w.PanelCaptions[28], S("StrWindowTypelc"));
    Text(w.PanelCaptions[29], S("StrAttlc") + " [dB]");
    Text(w.PanelCaptions[24], S("StrNumTaps"));
    Text(w.PanelCaptions[27], S("StrLFreqlc") + " [Hz]");
    Text(w.PanelCaptions[26], S("StrHFreqlc") + " [Hz]");
    // One caption for the slope type and one for the frequency, repeated over the crossover
    // panels; the indices follow the label array, not the order on screen.
    for (int i : {2, 5, 38, 0, 7, 8}) Text(w.XoverCaptions[i], S("StrSlopeTypelc"));
    for (int i : {3, 4, 37, 1, 6, 9}) Text(w.XoverCaptions[i], LS.Frequency + " [Hz]");
    w.BtnLatency->cCaption(LS.LowLatency);

    // 10. Status line.
    Text(w.LabelStatusEdit, LS.OnlineNames[DeviceTables::DeviceTable[d].Connected != 0 ? 1 : 0]);
    Text(w.LabelInLink, S("StrINPLINK"));
    Text(w.LabelOutLink, S("StrOUTLINK"));
    Text(w.LabelOutLatency, LS.LinkLatency);
}

// The three tool tips name what a click does in the present state; the language refresh
// writes them through here too, so they never fall back to a fixed text.
void ShowLockToolTips(EditWindowControls& w, qint16 d) {
    const LanguageTable::TextOf S{w.Language.Table};
    const DeviceTables::SettingsBlock& s = DeviceTables::DeviceSettings[d];
    // The tip names the action, not the state: a stored 1 means locked, so it offers to unlock.
    // Any other value offers to lock.
    w.ToolbarImages[EditToolbar::FrontPanelLock]->setToolTip(S(
        s[DeviceTables::SettingsField::kFrontPanelLock] == 1 ? "StrunLockPanel" : "StrLockPanel"));
    // AdminState 0 offers the login; every other value counts as logged in and offers the logout.
    w.ToolbarImages[EditToolbar::Login]->setToolTip(
        S(DeviceTables::ProgramLists[d].AdminState == 0 ? "StrLoginasAdmin" : "StrAdminLogout"));
    w.ToolbarImages[EditToolbar::UiLock]->setToolTip(
        S(s[DeviceTables::SettingsField::kUiLock] == 1 ? "StrUnLockGUI" : "StrLockGUI"));
}

}  // namespace BlockCommands
