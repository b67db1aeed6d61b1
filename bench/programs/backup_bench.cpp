// A whole-amplifier backup against the simulator on loopback: the 50 stored programs read as the
// backup dialog reads them (program block and four tap tables each), packed and written to a
// .bck file. Reports the time, the frames exchanged and the frames per second.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include "common/device/tapcode.h"
#include "rackpilot/link/backupfile.h"
#include "rackpilot/link/blockpack.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/devicememory.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/exchangeoutcome.h"
#include "rackpilot/link/projectslot.h"
#include "tools/ampsim/simulator.h"

namespace {
constexpr qint16 kSlot = 1;
constexpr int kPrograms = 50;
constexpr int kRuns = 3;

// One backup; false when a read or the write failed. frames counts the simulator's frames.
bool Backup(AmpSim::Simulator& sim, const QString& path, std::size_t& frames) {
    // Entry 0 is an all-zero block and program p follows as entry p + 1, so a full backup passes
    // 51 entries to the writer.
    std::vector<DeviceSlots::BackupEntry> entries;
    entries.push_back({0, std::vector<quint8>(DeviceTables::kProgramFileBlockSize, 0)});
    for (qint16 p = 0; p < kPrograms; ++p) {
        // Emptied for each program, so that the frame count added at the end of the round covers
        // this program alone.
        sim.ClearLog();
        const auto stored = DeviceSlots::ReadStoredProgram(kSlot, p);
        if (!stored) return false;
        // Starts as zeros, so the settings part in front of the program and any gap between the
        // tables stay zero in the file.
        std::vector<quint8> block(DeviceTables::kProgramFileBlockSize, 0);
        std::ranges::copy(DeviceTables::PackProgram(*stored),
                          block.begin() + DeviceTables::kSettingsBlockSize);
        // Taps are read for channels 4 to 7, while their tables in the block count from 0, hence
        // ch - 4 in the offset below.
        for (qint16 ch = 4; ch < 8; ++ch) {
            const auto stored = DeviceSlots::ReadFirTapsForBackup(kSlot, p, ch);
            if (!stored) return false;
            const auto& taps = stored->Taps;
            for (int t = 0; t < DeviceTables::kFirTapCount; ++t) {
                // Taps lie three bytes apart: tap 2 of channel 5 starts at kFirBlockOffset +
                // kFirBlockStride + 6.
                const auto bytes = TapCode::ToBytes(taps[t]);
                std::copy(bytes.begin(), bytes.end(),
                          block.begin() + DeviceTables::kFirBlockOffset +
                              DeviceTables::kFirBlockStride * (ch - 4) + 3 * t);
            }
        }
        entries.push_back({0, std::move(block)});
        frames += sim.Frames().size();
    }
    return DeviceSlots::WriteBackupFile(path, DeviceTables::DeviceTable[kSlot].ModelCode, entries);
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    AmpSim::Simulator sim;
    if (!dir.isValid() || !sim.Start()) {
        std::fprintf(stderr, "backup_bench: no simulator\n");
        return 1;
    }
    // Program p gets 16192 bytes that start 192 bytes into its own 16384-byte stretch, so program
    // 0 starts at 16576 and program 49 at 819392, and no area runs into the next. The mask keeps
    // values within 0 to 127, and p * 7 shifts the pattern so that programs differ: byte 1 of
    // program 2 is 13 + 14 = 27.
    for (int p = 0; p < kPrograms; ++p) {
        std::vector<quint8> area(16384 - 192);
        for (std::size_t i = 0; i < area.size(); ++i) area[i] = quint8((i * 13 + p * 7) & 0x7F);
        sim.SetMemory(16384 * (p + 1) + 192, area);
    }
    const ExchangeOutcome::Quiet quiet;  // the bench reports failures itself
    // Init comes first, and a failure there skips Connect; both return 0 on success.
    if (DeviceLink::TcpLink.Init(DeviceTables::kSlotCount) != 0 ||
        DeviceLink::TcpLink.Connect(kSlot, "127.0.0.1", sim.Port(), 2000) != 0) {
        std::fprintf(stderr, "backup_bench: no link\n");
        return 1;
    }
    // The bench fills the table entry by hand once the link is up. Backup later takes ModelCode
    // from it for the file.
    DeviceEntry& e = DeviceTables::DeviceTable[kSlot];
    e.Connected = -1;
    e.Listed = -1;
    e.Link = 2;
    e.Address = QStringLiteral("127.0.0.1");
    e.ModelCode = 2;
    e.BusId = 1;

    std::printf("full backup of %d stored programs over TCP loopback (%d runs)\n", kPrograms, kRuns);
    // Each run starts with its own frame count and clock but writes to the same path, in a
    // directory that QTemporaryDir removes at the end.
    for (int run = 0; run < kRuns; ++run) {
        std::size_t frames = 0;
        QElapsedTimer t;
        t.start();
        if (!Backup(sim, dir.filePath(QStringLiteral("amp.bck")), frames)) {
            std::fprintf(stderr, "backup_bench: the backup failed\n");
            return 1;
        }
        // Read after Backup has returned, so the time includes packing and writing the file as
        // well as the exchanges. As an example, 1000 frames in 0.5 s print as 2000 frames/s.
        const double s = double(t.nsecsElapsed()) * 1e-9;
        std::printf("run %d: %.3f s, %zu frames, %.0f frames/s\n", run + 1, s, frames,
                    double(frames) / s);
    }
    DeviceLink::TcpLink.Close(kSlot);
    return 0;
}
