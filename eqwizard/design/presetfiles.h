// eqwizard/design/presetfiles.h — the target and post-target preset files: the folder lists,
// the tolerant line reader, the writers and the check of a typed preset name. Pure text and
// file work; applying a read preset to the design page is DesignPage's.
#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace eqwizard::PresetFiles {

enum class Kind { Target, PostTarget };

// Limits the reader enforces (inclusive). The Q range is the band grids' one, so a preset the
// tool saved always reads back.
inline constexpr double kSegStartMin = -1, kSegMax = 24000;
inline constexpr double kBandFreqMin = 20, kBandFreqMax = 20000;
inline constexpr double kBandQMin = 0.1, kBandQMax = 50;
inline constexpr double kBandGainMin = -15, kBandGainMax = 15;
// Rows kept of a file; further valid lines are read and checked, then dropped.
inline constexpr int kMaxSegments = 40, kMaxBands = 10;
inline constexpr int kMaxNameLength = 64;
inline constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;

// One data line: its three texts as read (after the separator conversion) and their values.
// Band lines keep the file order: frequency, Q, gain.
struct Line {
    QString FirstText, SecondText, ThirdText;
    double FirstValue = 0, SecondValue = 0, ThirdValue = 0;
};

struct Preset {
    std::vector<Line> Segments;  // at most kMaxSegments
    std::vector<Line> Bands;     // at most kMaxBands
};

// Reads a preset's text (any of CR LF, CR, LF). decimalComma: the locale writes "1,5"; every
// "." or "," of a data line becomes the locale's separator before the numbers are read.
// fileMode: a target file's mode line ("0", "1", "2" before the first segment) is written here
// as it is read, also when a later line makes the file wrong. nullopt: a wrong file.
std::optional<Preset> ParsePreset(const QString& text, Kind kind, bool decimalComma,
                                  qint16& fileMode);

// The file texts the writers produce, lines ended by CR LF. segments: start, stop, slope;
// bands: frequency, Q, gain (a post-target file has no segment section and no mode).
struct NumberRow {
    double A = 0, B = 0, C = 0;
};
QString TargetFileText(qint16 mode, const std::vector<NumberRow>& segments,
                       const std::vector<NumberRow>& bands, bool decimalComma);
QString PostTargetFileText(const std::vector<NumberRow>& bands, bool decimalComma);

// The folder of a kind under the AEQ data folder: "<aeq>/Target" or "<aeq>/Post Target".
QString Folder(const QString& aeqFolder, Kind kind);

// "FLAT" (and "AUTO" for the target), then the name of every "*.txt" of the folder without its
// last four characters, in the directory's order. A missing folder gives the fixed entries.
QStringList ListPresets(const QString& aeqFolder, Kind kind);

// A typed name is one plain path component: trimmed, not empty, at most kMaxNameLength
// characters, no "/", "\", ":" or control characters, not starting with ".", and every
// character with a single-byte form.
bool IsPresetName(const QString& name);
// The file of a preset name inside its folder; nullopt for a refused name or a path that would
// not lie directly in the folder.
std::optional<QString> PresetPath(const QString& aeqFolder, Kind kind, const QString& name);
// The file of a name taken from the folder's list, as listed (spaces kept, any length): nullopt
// when the name holds a "/" or the path would not lie directly in the folder.
std::optional<QString> ListedPresetPath(const QString& aeqFolder, Kind kind, const QString& name);

// The text of a preset file (single-byte text); nullopt when it cannot be read or is too big.
std::optional<QString> ReadPresetText(const QString& path);
// Writes the text as single bytes through the whole-file writer; false on any failure.
bool WritePresetText(const QString& path, const QString& text);

}  // namespace eqwizard::PresetFiles
