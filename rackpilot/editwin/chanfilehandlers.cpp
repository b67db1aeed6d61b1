// Channel files of the edit window (channel presets, PEQ and target files, FIR files) and the
// launch of the AEQ tool for the shown channel.
#include <QFile>
#include <algorithm>

#include "common/widgets/ucbutton.h"
#include "common/widgets/uilayout.h"
#include "platform/msgbox.h"
#include "rackpilot/chanfiles/chanfilehooks.h"
#include "rackpilot/chanfiles/firfile.h"
#include "rackpilot/dspmath/modmirfir.h"
#include "rackpilot/editwin/edithandlers.h"
#include "rackpilot/editwin/frmeditdevice.h"
#include "rackpilot/editwin/pictureclick.h"
#include "rackpilot/link/devicememory.h"
#include "rackpilot/link/hooks.h"
#include "rackpilot/link/modcommon.h"
#include "rackpilot/link/moddevice.h"
#include "rackpilot/link/modinterproc.h"
#include "rackpilot/link/modlanguage.h"
#include "rackpilot/link/modlanguagestrings.h"
#include "rackpilot/link/modrxtx.h"
#include "rackpilot/link/modvar.h"
#include "rackpilot/plots/frmplotedit.h"
#include "rackpilot/widgets/ucpeqinp.h"
#include "rackpilot/widgets/ucpeqout.h"

namespace {
namespace PF = ModVar::ProgramField;

constexpr int kFirNameChars = 16;
// 13 characters and three dots make up exactly kFirNameChars, so the two constants must change
// together.
constexpr int kShortNameChars = 13;  // a longer name keeps these, then "..."
constexpr qint16 kBusyPointer = 11, kHandPointer = 99;

QString S(const char* key) { return ModLanguage::GetString(QString::fromLatin1(key)); }

// The FIR name a loaded file gives: its title less the extension, shortened to 16 characters.
QString FirNameOf(const QString& title) {
    // Cuts four characters, a dot and a three-letter extension: "filter.txt" becomes "filter". A
    // title shorter than that gives an empty name instead of a negative length.
    const QString name = title.left(std::max<int>(0, title.size() - 4));
    return name.size() > kFirNameChars ? name.left(kShortNameChars) + QStringLiteral("...") : name;
}

// A file command, busy around it. One whose subsystem has not filled its hook says the
// function is not available and does nothing else. A load keeps what the amplifier took of it;
// an answer lost on the way is settled at the end.
template <class F, class... A>
void FileCommand(FrmEditDevice& w, const std::function<F>& hook, const char* name, A... args) {
    // Calling an empty std::function would throw, so an unset hook is reported and ends the
    // command before Busy or the edit scope is touched.
    if (!hook) {
        Hooks::ReportUnset(name);
        Platform::MsgBox(S("StrNotAvailable"), Platform::MsgButtons::Ok,
                         Platform::MsgIcon::Information, S("StrLoadlc"));
        return;
    }
    // Declared before the hook runs and destroyed on return, so it spans the whole command and
    // closes only after Busy is back to 0.
    const EditHandlers::EditScope scope(w, EditHandlers::EditScope::Unreachable::KeepConfirmed);
    ModRxTx::Busy = -1;
    hook(args...);
    ModRxTx::Busy = 0;
}
}  // namespace

void FrmEditDevice::ConnectFileHandlers() {
    using Files = ModEditDevice::ChannelFileHooks;
    // Takes a pointer to the member, not the hook itself, so the hook is looked up at each click
    // and one filled after this connection still works. Device and channel are read at the click
    // too.
    auto preset = [this](std::function<bool(qint16, qint16)> Files::*hook, const char* name) {
        return [this, hook, name] {
            const qint16 d = ModDevice::CurrentDevice;
            if (ModVar::IsValidSlot(d))
                FileCommand(*this, ModEditDevice::ChannelFiles.*hook, name, d,
                            ModDevice::SelChannel[d]);
        };
    };
    PictureClick::OnClick(ImageLoadChnPreset,
                          preset(&Files::LoadChannelPreset,
                                 "ModEditDevice::ChannelFiles.LoadChannelPreset"));
    PictureClick::OnClick(ImageSaveChnPreset,
                          preset(&Files::SaveChannelPreset,
                                 "ModEditDevice::ChannelFiles.SaveChannelPreset"));
    // kind tells the hooks which equalizer the file belongs to: 0 is the input PEQ, and 1 and 2
    // are the output editor's items 0 and 1.
    auto peq = [this](bool load, qint16 kind) {
        const qint16 d = ModDevice::CurrentDevice;
        if (!ModVar::IsValidSlot(d)) return;
        const auto& f = ModEditDevice::ChannelFiles;
        if (load)
            FileCommand(*this, f.LoadPeqFile, "ModEditDevice::ChannelFiles.LoadPeqFile", d,
                        ModDevice::SelChannel[d], kind);
        else
            FileCommand(*this, f.SavePeqFile, "ModEditDevice::ChannelFiles.SavePeqFile", d,
                        ModDevice::SelChannel[d], kind);
    };
    connect(UCInpPeq, &UCPeqInp::PEQLoadFile, this, [peq] { peq(true, 0); });
    connect(UCInpPeq, &UCPeqInp::PEQSaveFile, this, [peq] { peq(false, 0); });
    connect(UCOutPeq, &UCPeqOut::PEQLoadFile, this,
            [peq](qint16 item) { peq(true, qint16(item + 1)); });
    connect(UCOutPeq, &UCPeqOut::PEQSaveFile, this,
            [peq](qint16 item) { peq(false, qint16(item + 1)); });
    // The two load pictures use the same kinds as the output editor: picture 0 gives kind 1 and
    // picture 1 gives kind 2.
    for (int i = 0; i < 2; ++i)
        PictureClick::OnClick(ImageLoadEQ[i], [peq, i] { peq(true, qint16(i + 1)); });
    PictureClick::OnClick(ImageLoadFIR, [this] { ImageLoadFIR_Click(); });
    for (QLabel* save : ImageSaveFirFix)
        PictureClick::OnClick(save, [this] { ImageSaveFirFix_Click(); });
    connect(UCButtonAEQ, &UCButton::Click, this, [this] { UCButtonAEQ_Click(); });
}

// Loads a FIR file into the shown output: the import buffer is copied into the program image and
// the tap record, then sent, and both are restored if SendFIR refuses.
void FrmEditDevice::ImageLoadFIR_Click() {
    const qint16 d = ModDevice::CurrentDevice;
    if (!ModVar::IsValidSlot(d)) return;
    const qint16 ch = ModDevice::SelChannel[d];
    if (!ModEditDevice::LoadFirFile(d, ch)) return;
    // o offsets the image fields and picks the tap record, so only output channels 4 to 7 may
    // pass.
    if (ch < 4 || ch > 7) return;
    const int o = ch - 4;
    const EditHandlers::EditScope scope(*this);  // an upload the amplifier drops is put back
    ModVar::ProgramImage& image = ModVar::ProgramImages[d];
    ModVar::FirTapRecord& record = ModVar::FirTaps[ModVar::FirTapIndex(d, o)];
    // Both copies must be taken before the first write below, as they are all that the refusal
    // branch can restore from.
    const ModVar::ProgramImage imageBefore = image;
    const ModVar::FirTapRecord recordBefore = record;
    const int n = ModVar::FirImportCount;
    record.Name = FirNameOf(ModCommon::LastFirFile);
    image[PF::kFirType + o] = 4;
    // The count is split over two bytes, high and low: 300 taps are stored as 1 and 44.
    image[PF::kFirTapCountHigh + o] = quint8(n >> 8);
    image[PF::kFirTapCountLow + o] = quint8(n & 255);
    // Runs over the full record, so a short filter overwrites the tail of a longer one with zeros.
    for (int k = 0; k < ModVar::kFirTapCount; ++k)
        record.Taps[k] = k < n ? ModMirFir::CoefficientToTap(ModVar::FirImport[k]) : 0;
    if (!SendFIR(d, ch)) {  // refused before anything was written: keep the FIR the device has
        image = imageBefore;
        record = recordBefore;
    }
    // Reached after success and refusal alike, so the labels show whichever FIR the image and
    // record now hold.
    ModDevice::ShowFirName(d, ch);
    ModDevice::ShowFirTaps(d, ch);
    ModDevice::ShowFirLatency(d, ch, 0);
}

void FrmEditDevice::ImageSaveFirFix_Click() {
    const qint16 d = ModDevice::CurrentDevice;
    if (!ModVar::IsValidSlot(d)) return;
    ModEditDevice::SaveFirFile(d, ModDevice::SelChannel[d]);
}

// AEQ tool ---------------------------------------------------------------------------------

void FrmEditDevice::UCButtonAEQ_Click() {
    // Comes before the checks, so the plot window exists and its cursor is reset even when no
    // launch follows.
    EnsurePlotWindow();
    m_plot->ResetCursorBig();
    const qint16 d = ModDevice::CurrentDevice;
    // A tool already connected or a launch still under way blocks a second start.
    if (!ModVar::IsValidSlot(d) || ModDevice::AeqConnected == -1 || ModInterproc::LaunchUnderWay())
        return;
    // Button and window turn busy before the launch; on success they stay so until AeqToolStarted
    // restores the pointer.
    UCButtonAEQ->MousePointer(kBusyPointer);
    UCButtonAEQ->eStatus(1, ModLanguageStrings::Aeq);
    setCursor(UiLayout::PointerCursor(kBusyPointer));
    if (LaunchAeqTool(d)) {
        // Remembers which device and channel the tool was started for, since the user may select
        // another meanwhile.
        ModDevice::AeqDevice = d;
        ModDevice::AeqChannel = ModDevice::SelChannel[d];
        return;
    }
    // A failed launch removes the hand-over file and puts button and pointer back before the
    // message appears.
    if (QFile::exists(ModInterproc::HandOverPath)) QFile::remove(ModInterproc::HandOverPath);
    UCButtonAEQ->eStatus(0, ModLanguageStrings::Aeq);
    UCButtonAEQ->MousePointer(kHandPointer);
    unsetCursor();
    Platform::MsgBox(ModLanguage::GetString(QStringLiteral("StrAeqNotStarted")),
                     Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation);
}

bool FrmEditDevice::LaunchAeqTool(qint16 idx) {
    return ModInterproc::LaunchTool(idx, ModDevice::SelChannel[idx]);
}

// Only the pointer changes here; the button's state and caption arrive through AeqButtonStatus. A
// slot other than the shown one is ignored.
void FrmEditDevice::AeqToolStarted(qint16 slot) {
    if (!m_loaded || slot != ModDevice::CurrentDevice) return;
    UCButtonAEQ->MousePointer(kHandPointer);
    unsetCursor();
}

// The window shows one device at a time, so a status for another slot must not change this button.
void FrmEditDevice::AeqButtonStatus(qint16 slot, qint16 state, const QString& caption) {
    if (!m_loaded || slot != ModDevice::CurrentDevice) return;
    UCButtonAEQ->eStatus(state, caption);
}
