#include "rackpilot/programs/programfile.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "platform/blockcodec.h"
#include "platform/bytes.h"
#include "platform/msgbox.h"
#include "platform/savefile.h"
#include "rackpilot/dspmath/curvestore.h"
#include "rackpilot/dspmath/outputfir.h"
#include "rackpilot/link/blockpack.h"
#include "rackpilot/link/blockranges.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/devicememory.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/link/lostreply.h"
#include "rackpilot/link/projectslot.h"
#include "rackpilot/mainwin/liveviews.h"
#include "rackpilot/mainwin/lostreplywatch.h"
#include "rackpilot/programs/filestep.h"
#include "rackpilot/programs/programrefresh.h"

namespace Programs {
namespace {
namespace PF = DeviceTables::ProgramField;
namespace SF = DeviceTables::SettingsField;
constexpr qint16 kRawUpperBound = DeviceTables::kProgramFileBlockSize - 1;
constexpr int kProgramBase = DeviceTables::kSettingsBlockSize;  // block offset of the program part

void Warn(const QString& text, const QString& title) {
    Platform::MsgBox(text, Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation, title);
}

FileStepRequest ProgramFileRequest(bool save) {
    return {save, QStringLiteral("file program (*.Mlc)|*.mlc"), 0, QStringLiteral("Preset")};
}

// The hourglass over the whole program while a load runs; back to normal on every way out.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};
}  // namespace

std::optional<std::vector<quint8>> EncodeProgramFile(qint16 modelCode,
                                                     std::span<const quint8> block) {
    if (block.size() != std::size_t(DeviceTables::kProgramFileBlockSize)) return std::nullopt;
    const auto encoded = Platform::BlockCodec().Encode(block);
    if (!encoded || encoded->empty() || encoded->size() > 32767) return std::nullopt;
    Platform::ByteWriter w;
    w.I16LE(kProgramFileTag);
    w.I16LE(modelCode);
    w.I16LE(qint16(encoded->size() - 1));
    w.I16LE(kRawUpperBound);
    w.Put(*encoded);
    return w.Bytes();
}

ProgramFileStatus CheckProgramFileHead(std::span<const quint8> head, qint64 fileSize,
                                       qint16 modelCode) {
    Platform::ByteReader r(head);
    qint16 tag = 0, model = 0, bound = 0, rawBound = 0;
    if (!r.I16LE(tag) || tag != kProgramFileTag || !r.I16LE(model))
        return ProgramFileStatus::WrongFormat;
    if (model != modelCode) return ProgramFileStatus::WrongModel;
    // The size is fixed by the encoded bound: nothing may follow the block.
    if (!r.I16LE(bound) || !r.I16LE(rawBound) || bound < 0 || rawBound != kRawUpperBound ||
        fileSize != kProgramFileHeaderSize + qint64(bound) + 1)
        return ProgramFileStatus::WrongFormat;
    return ProgramFileStatus::Ok;
}

DecodedProgramFile DecodeProgramFile(std::span<const quint8> bytes, qint16 modelCode) {
    DecodedProgramFile out;
    const std::size_t headSize = std::min<std::size_t>(bytes.size(), kProgramFileHeaderSize);
    out.Status = CheckProgramFileHead(bytes.first(headSize), qint64(bytes.size()), modelCode);
    if (out.Status != ProgramFileStatus::Ok) return out;
    out.Status = ProgramFileStatus::WrongFormat;
    auto block = Platform::BlockCodec().Decode(bytes.subspan(kProgramFileHeaderSize),
                                               DeviceTables::kProgramFileBlockSize);
    if (!block || block->size() != std::size_t(DeviceTables::kProgramFileBlockSize)) return out;
    out.Status = ProgramFileStatus::Ok;
    out.Block = std::move(*block);
    return out;
}

std::optional<std::array<quint8, 16>> NameFromTitle(const QString& title) {
    std::array<quint8, 16> name;
    name.fill(' ');
    const QString used = title.left(16);
    for (qsizetype i = 0; i < used.size(); ++i) {
        const char16_t c = used[i].unicode();
        if (c > 127) return std::nullopt;
        name[std::size_t(i)] = quint8(c);
    }
    return name;
}

}  // namespace Programs

namespace BlockCommands {
using namespace Programs;

bool SaveProgramFile(const QString& userFolder, qint16 d,
                     const std::optional<MainWindowState::ExportChoice>& choice,
                     const LanguageTable::Table& table) {
    if (!DeviceTables::IsValidSlot(d)) return false;
    const LanguageTable::TextOf S{table};
    const auto chosen = RunFileStep(userFolder, ProgramFileRequest(true), table);
    if (!chosen) return false;

    std::vector<quint8> block = BuildProgramFileBlock(d);
    if (const auto name = NameFromTitle(chosen->Name))
        std::copy(name->begin(), name->end(), block.begin() + kProgramBase + PF::kName);
    if (DeviceTables::ProgramLists[d].AdminState == 1 && choice) {
        std::copy(choice->Password.begin(), choice->Password.end(),
                  block.begin() + kProgramBase + PF::kProgramPassword);
        block[kProgramBase + PF::kProgramLockBits] = choice->LockBits[0];
        block[kProgramBase + PF::kProgramLockBits + 1] = choice->LockBits[1];
    }
    // A program file goes to other people and other devices: the device's own passwords stay.
    std::fill_n(block.begin() + SF::kAdminPassword, SF::kPasswordLength, 0);
    std::fill_n(block.begin() + SF::kUserPassword, SF::kPasswordLength, 0);

    const auto bytes = EncodeProgramFile(DeviceTables::DeviceTable[d].ModelCode, block);
    if (!bytes || !Platform::SaveWholeFile(chosen->Path, *bytes, Platform::FileMode::OwnerOnly)) {
        Warn(S("StrProgramFileNotSaved") + QStringLiteral("\r\n") + chosen->Path, S("strSavelc"));
        return false;
    }
    return true;
}

namespace {
bool RefuseLoad(const char* textKey, const LanguageTable::Table& table) {
    Warn(table.Text(textKey), table.Text("StrCantloadFile"));
    return false;
}

// A whole program as it goes to the device: its image and the taps of its outputs.
struct WholeProgram {
    DeviceTables::ProgramImage Image{};
    std::array<DeviceTables::FirTapRecord, DeviceTables::kChannelCount> Taps{};
    bool DesignMir = true;  // outputs in crossover mode 2 design their FIR instead
};

// Outputs in crossover modes 0 and 1 (and 2 unless it designs them) take the program's taps,
// mode 2 designs its FIR from the crossover settings; false as soon as a device that was on line
// stops answering.
bool LoadOutputFirs(PlotCurves::CurveStore& curves, qint16 d, const WholeProgram& p, bool online) {
    for (qint16 o = 0; o < DeviceTables::kChannelCount; ++o) {
        const quint8 mode = DeviceTables::ProgramImages[d][PF::kXoverMode + o];
        if (mode == 2 && p.DesignMir) {
            OutputFir::CalcCrossoverFir(curves, d, qint16(o + 4));
        } else if (mode <= 2) {
            DeviceTables::FirTaps[DeviceTables::FirTapIndex(d, o)].Taps = p.Taps[o].Taps;
            if (!DeviceSlots::WriteFirTaps(d, qint16(o + 4))) return false;
            DeviceSlots::ComputeFirResponse(curves.DeviceHooks, d, qint16(o + 4));
        }
        if (online && !IsConnected(d)) return false;
    }
    return true;
}

// Program block, taps and commit; the image takes the program once the device took the block.
// True when every step was answered (always for a device off line, which is sent nothing).
bool WriteWholeProgram(PlotCurves::CurveStore& curves, qint16 d, const WholeProgram& p,
                       AutoUpdates::LiveViews& views) {
    const bool online = IsConnected(d);
    const auto answering = [d, online] { return !online || IsConnected(d); };
    const bool written = DeviceSlots::WriteProgramBlock(d, p.Image) && answering();
    if (written) DeviceTables::ProgramImages[d] = p.Image;
    const bool done =
        written && LoadOutputFirs(curves, d, p, online) &&
        DeviceLink::SendCommand(d, DeviceLink::CmdCommitProgram, 0, 0, 0, 0, 0, 0, 0, 0) == 0 &&
        answering();
    if (written) RefreshAfterProgramChange(curves, d, views);
    return done;
}

enum class MixAnswer { Finish, Undo, Keep };

MixAnswer AskAboutMix(qint16 d, const QString& file, const LanguageTable::Table& table) {
    const LanguageTable::TextOf S{table};
    const auto answer = Platform::MsgBox(
        DeviceSlots::DeviceLine(d, table) + S("StrProgramFilePartlyLoaded").arg(file) +
            QStringLiteral("\r\n\r\n") + S("StrProgramFileFinishOrUndo"),
        Platform::MsgButtons::YesNoCancel, Platform::MsgIcon::Question, S("StrCantloadFile"));
    if (answer == Platform::MsgResult::Yes) return MixAnswer::Finish;
    if (answer == Platform::MsgResult::No) return MixAnswer::Undo;
    return MixAnswer::Keep;
}

// A load a device did not see through: the file's program and what the program held before.
struct LoadUnderWay {
    WholeProgram File;
    QString Title;
    DeviceSlots::HeldState Before;
    QString BeforeCaption;
    QString UniqueId;  // of the device it was meant for
    PlotCurves::CurveStore* Curves = nullptr;  // the curves the load keeps up to date
    AutoUpdates::LiveViews* Views = nullptr;   // the windows the load shows on
};

// Per slot, a load left unfinished because its device stopped answering; offered again once the
// device is connected again.
std::array<std::shared_ptr<const LoadUnderWay>, DeviceTables::kSlotCount> g_unfinished;
bool g_offerScheduled = false;
constexpr int kOfferPollMs = 200;

void ScheduleOffer();

// Writes target (the file's program or the previous one) into a connected device. A write the
// device leaves unanswered is settled at once: the device is reached again and read back, so the
// windows show what it holds. When that is part of each program, the user finishes the load,
// puts the previous program back, or keeps the mix (the title then says so); each is one step and
// settled the same way. A device that cannot be reached keeps the load to be offered again once
// it answers.
bool RunLoad(qint16 d, const std::shared_ptr<const LoadUnderWay>& load, const WholeProgram* target,
             AutoUpdates::LiveViews& views) {
    const LanguageTable::TextOf S{views.Texts().Table};
    PlotCurves::CurveStore& curves = *load->Curves;
    const WholeProgram previous{load->Before.Image, load->Before.Taps, false};
    if (target != &load->File) target = &previous;
    for (;;) {
        if (WriteWholeProgram(curves, d, *target, views)) {
            SetProgramTitle(
                d,
                target == &load->File ? QStringLiteral(" - ") + load->Title : load->BeforeCaption,
                views);
            return target == &load->File;
        }
        const DeviceSlots::Settled settled =
            AfterLostReply::SettleChange(curves.DeviceHooks, views, d, load->Before);
        const QString device = DeviceSlots::DeviceLine(d, S.Of);
        if (settled == DeviceSlots::Settled::Unreachable) {
            g_unfinished[d] = load;
            ScheduleOffer();
            Warn(device + S("StrProgramFileNotLoaded") + QStringLiteral("\r\n") +
                     S("StrProgramFileReadWhenAnswering"),
                 S("StrCantloadFile"));
            return false;
        }
        // Reached again (here or already by the link) and read back: it holds what it held, or
        // part of each program.
        if (!DeviceSlots::BlocksDiffering(load->Before, DeviceSlots::TakeHeldState(d)).Any()) {
            SetProgramTitle(d, load->BeforeCaption, views);
            Warn(device + S("StrProgramFileNotLoaded"), S("StrCantloadFile"));
            return false;
        }
        SetProgramTitle(
            d,
            QStringLiteral(" - ") + load->Title + QStringLiteral(" (") + S("StrPartlyLoaded") + ")",
            views);
        switch (AskAboutMix(d, load->Title, S.Of)) {
            case MixAnswer::Finish:
                target = &load->File;
                break;
            case MixAnswer::Undo:
                target = &previous;
                break;
            case MixAnswer::Keep:
                return false;
        }
        if (!IsConnected(d)) return false;
    }
}

bool WriteLoadIntoDevice(PlotCurves::CurveStore& curves, qint16 d, const WholeProgram& file,
                         const QString& title, AutoUpdates::LiveViews& views) {
    auto load = std::make_shared<LoadUnderWay>();
    load->File = file;
    load->Title = title;
    load->Before = DeviceSlots::TakeHeldState(d);
    load->BeforeCaption = DeviceTables::DeviceTable[d].ProgramCaption;
    load->UniqueId = DeviceTables::DeviceTable[d].UniqueId;
    load->Curves = &curves;
    load->Views = &views;
    return RunLoad(d, load, &load->File, views);
}

// No exchange, dialog or menu under way: a question now interrupts nothing.
bool Idle(AutoUpdates::LiveViews& views) {
    return DeviceLink::Busy == 0 && DeviceLink::CommDisabled == 0 &&
           views.ConnectDialogOpen() == 0 && !QApplication::activeModalWidget() &&
           !QApplication::activePopupWidget();
}

// An unfinished load whose device answers again (read back by the program or connected by the
// user): the window shows what the device holds, and the user finishes the load, undoes it or
// keeps the device as it is. A device that still holds its previous program is offered the load
// with a Yes or No.
void OfferUnfinishedLoad(qint16 d) {
    const std::shared_ptr<const LoadUnderWay> load = std::move(g_unfinished[d]);
    AutoUpdates::LiveViews& views = *load->Views;
    const LanguageTable::TextOf S{views.Texts().Table};
    if (!DeviceSlots::BlocksDiffering(load->Before, DeviceSlots::TakeHeldState(d)).Any()) {
        if (Platform::MsgBox(
                DeviceSlots::DeviceLine(d, S.Of) + S("StrProgramFileLoadNow").arg(load->Title),
                Platform::MsgButtons::YesNo, Platform::MsgIcon::Question,
                S("StrCantloadFile")) == Platform::MsgResult::Yes &&
            IsConnected(d))
            RunLoad(d, load, &load->File, views);
        return;
    }
    SetProgramTitle(
        d, QStringLiteral(" - ") + load->Title + QStringLiteral(" (") + S("StrPartlyLoaded") + ")",
        views);
    const MixAnswer answer = AskAboutMix(d, load->Title, S.Of);
    if (answer == MixAnswer::Keep || !IsConnected(d)) return;
    RunLoad(d, load, answer == MixAnswer::Finish ? &load->File : nullptr, views);
}

void OfferDue() {
    g_offerScheduled = false;
    bool left = false;
    for (qint16 d = 1; d < DeviceTables::kSlotCount; ++d) {
        if (!g_unfinished[d]) continue;
        const DeviceEntry& e = DeviceTables::DeviceTable[d];
        if (e.Listed == 0 || e.UniqueId != g_unfinished[d]->UniqueId) {
            g_unfinished[d].reset();  // the device is gone from its slot
            continue;
        }
        if (e.Connected == -1 && Idle(*g_unfinished[d]->Views))
            OfferUnfinishedLoad(d);
        else
            left = true;
    }
    if (left) ScheduleOffer();
}

void ScheduleOffer() {
    if (g_offerScheduled || !QCoreApplication::instance()) return;
    g_offerScheduled = true;
    QTimer::singleShot(kOfferPollMs, QCoreApplication::instance(), [] { OfferDue(); });
}
}  // namespace

bool LoadProgramFile(PlotCurves::CurveStore& curves, const QString& userFolder, qint16 d,
                     AutoUpdates::LiveViews& views) {
    if (!DeviceTables::IsValidSlot(d)) return false;
    const LanguageTable::TextOf S{views.Texts().Table};
    // Off line the program goes into the image alone, as every off-line edit does (the link
    // sends nothing to an unconnected slot); connecting with the program's settings writes it.
    const bool online = IsConnected(d);
    const auto chosen = RunFileStep(userFolder, ProgramFileRequest(false), S.Of);
    if (!chosen) return false;

    const QFileInfo info(chosen->Path);
    if (!info.exists()) {
        Warn(QStringLiteral(" File not found. Try again."), S("StrERROR"));
        return false;
    }
    // Judged from its size and head before the rest is read.
    const qint64 size = info.size();
    const qint16 model = DeviceTables::DeviceTable[d].ModelCode;
    const auto bytes = Platform::ReadWholeFile(
        chosen->Path, kMaxProgramFileSize, kProgramFileHeaderSize,
        [size, model](std::span<const quint8> head) {
            return CheckProgramFileHead(head, size, model) == ProgramFileStatus::Ok;
        });
    if (!bytes) return RefuseLoad("StrWrongFileFormat", S.Of);
    const DecodedProgramFile file =
        DecodeProgramFile(*bytes, DeviceTables::DeviceTable[d].ModelCode);
    if (file.Status != ProgramFileStatus::Ok) return RefuseLoad("StrWrongFileFormat", S.Of);

    // The program part only: the device's own settings never change by a program load.
    DeviceTables::ProgramImage copy{};
    DeviceTables::UnpackProgram(std::span<const quint8>(file.Block)
                                    .subspan<kProgramBase, DeviceTables::kProgramBlockSize>(),
                                copy);
    // What is sent is what the edit window will show: values beyond a control's range at its end.
    if (BlockRanges::BringProgramIntoRange(copy, DeviceTables::DeviceTable[d].ModelCode).Refused)
        return RefuseLoad("StrFileValueNotShown", S.Of);

    g_unfinished[d].reset();  // this load replaces one left unfinished
    const WaitCursor wait;
    if (const auto name = NameFromTitle(chosen->Name))
        std::copy(name->begin(), name->end(), copy.begin() + PF::kName);
    SaveRecallKeepValues(d, copy);
    if (copy[PF::kEqToolFlags] == 0)
        copy[PF::kEqToolFlags] = DeviceTables::ProgramImages[d][PF::kEqToolFlags];
    WholeProgram program{copy, FileBlockTaps(file.Block), true};

    QString title = chosen->Title;
    while (title.startsWith(QLatin1Char(' '))) title.remove(0, 1);
    if (online) return WriteLoadIntoDevice(curves, d, program, title, views);
    WriteWholeProgram(curves, d, program, views);
    SetProgramTitle(d, QStringLiteral(" - ") + title, views);
    // Written by the next connect, which asks before it would read over it.
    DeviceTables::DeviceTable[d].PendingProgramFile = title;
    return true;
}

void SaveRecallKeepValues(qint16 d, DeviceTables::ProgramImage& copy) {
    if (!DeviceTables::IsValidSlot(d)) return;
    const quint8 keep = DeviceTables::DeviceSettings[d][SF::kRecallOptions];
    const DeviceTables::ProgramImage& live = DeviceTables::ProgramImages[d];
    const auto keepBytes = [&](int at, int count) {
        std::copy_n(live.begin() + at, count, copy.begin() + at);
    };
    if (keep & 0x01) keepBytes(PF::kInputMute, 1);
    if (keep & 0x02) keepBytes(PF::kInputSource, 1);
    if (keep & 0x08)
        copy[PF::kOutputMute] = 255;
    else if (keep & 0x04)
        keepBytes(PF::kOutputMute, 1);
    if (keep & 0x10) keepBytes(PF::kInputLink, 4);
    if (keep & 0x20) keepBytes(PF::kAmpGain, 1);
    if (keep & 0x40) keepBytes(PF::kOutputModes, 2);
}

void ForgetUnfinishedLoads() { g_unfinished = {}; }

}  // namespace BlockCommands
