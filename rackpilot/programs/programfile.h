// rackpilot/programs/programfile.h — program files (.mlc): one device program (settings, program
// block, the four outputs' FIR taps) saved from a device and loaded into a device of the same
// model, with the recall options that keep chosen live values.
//
// File, little-endian: i16 tag 131, i16 model code, i16 n = encoded length - 1, i16 8191, then the
// n + 1 bytes of Platform::BlockCodec over the 8192-byte program file block (projectslot.h).
// The settings part carries no device passwords: its bytes 39..44 and 48..53 are written as
// zero, and a load never uses the settings part.
#pragma once
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "rackpilot/link/languagetable.h"
#include "rackpilot/mainwin/dialogstate.h"

namespace AutoUpdates {
class LiveViews;
}
namespace PlotCurves {
class CurveStore;
}

namespace Programs {

inline constexpr qint16 kProgramFileTag = 131;
inline constexpr int kProgramFileHeaderSize = 8;
// A file is never larger than its header and the codec's largest form of one block.
inline constexpr qint64 kMaxProgramFileSize = kProgramFileHeaderSize + 32768;

// The file bytes of a raw block; nullopt when it is not a program file block or does not encode
// within the 16-bit length field.
std::optional<std::vector<quint8>> EncodeProgramFile(qint16 modelCode,
                                                     std::span<const quint8> block);

enum class ProgramFileStatus { Ok, WrongFormat, WrongModel };
struct DecodedProgramFile {
    ProgramFileStatus Status = ProgramFileStatus::WrongFormat;
    std::vector<quint8> Block;  // the raw block when Status is Ok
};
// The head (the first kProgramFileHeaderSize bytes) of a file of fileSize bytes: tag, model,
// bounds and the size the encoded bound fixes, in that order. Ok when the rest may follow.
ProgramFileStatus CheckProgramFileHead(std::span<const quint8> head, qint64 fileSize,
                                       qint16 modelCode);
// The head as CheckProgramFileHead takes it, then the encoded block.
DecodedProgramFile DecodeProgramFile(std::span<const quint8> bytes, qint16 modelCode);

// The 16 name bytes a file title gives a program: its first 16 characters, blank padded; nullopt
// when one of them has a code outside 0..127 (the program keeps its own name then).
std::optional<std::array<quint8, 16>> NameFromTitle(const QString& title);

}  // namespace Programs

namespace BlockCommands {
// Asks for a file (under userFolder) and writes the device's live program into it, named after
// the file, with the export choice in place of its password and locks when there is one and an
// administrator is logged in. The device's image does not change and nothing is sent. False when
// cancelled, refused or not written (the user is told why in table's language, apart from a
// cancel).
bool SaveProgramFile(const QString& userFolder, qint16 device,
                     const std::optional<MainWindowState::ExportChoice>& choice,
                     const LanguageTable::Table& table);
// Asks for a file and loads it into the device: program block write, FIR taps written or designed
// per output, commit; then the views refreshed with sending held off and the title. A device off
// line takes it into its image alone (nothing is sent). Stops at the first failed step of a
// connected device and reports it; the image and the title change only once the device has taken
// the program block. False when cancelled, refused or failed. A device that stops answering
// part-way keeps the load: once it is connected again and read back, the user is asked to finish
// or undo it.
// curves: the main window's, kept up to date with the program taken. The user is told things in
// the language of views' texts.
bool LoadProgramFile(PlotCurves::CurveStore& curves, const QString& userFolder, qint16 device,
                     AutoUpdates::LiveViews& views);
// Drops the loads that wait for their devices to answer again.
void ForgetUnfinishedLoads();
// For each set bit of the device's recall options (settings byte 56) copies the bytes it keeps
// from the device's program image into program; bit 3 mutes every output there.
void SaveRecallKeepValues(qint16 device, DeviceTables::ProgramImage& program);
}  // namespace BlockCommands
