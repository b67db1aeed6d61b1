// rackpilot/dspmath/responsefileimport.h — module ResponseFileImport: import of a measured
// loudspeaker response (SMAART transfer-function text, RiTA impulse-response text) onto the plot
// grid, its fractional-octave smoothing and preview, and attaching it to a channel.
#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "platform/textlines.h"
#include "rackpilot/link/installpaths.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/link/projectslot.h"

namespace PlotCurves {
class CurveStore;
}

class QLabel;
class PreviewPicture;

namespace ResponseFileImport {

inline constexpr int kGridPoints = 8193;  // plot points 0..8192
inline constexpr int kImportPoints = 8194;
inline constexpr double kRadToDeg = 57.2957795130823;

// Frequency of bin i in Hz, i x 2.9296875, bins 0..8193.
const std::array<double, kImportPoints>& GridFrequencies();

// A text read: frequency (Hz), magnitude (dB), phase (degrees), one entry per row or bin;
// Fourth is the fourth SMAART column, kept but not used.
struct ImportColumns {
    std::vector<double> Frequency, Magnitude, Phase, Fourth;
};

// An import smoothed onto the plot grid, kGridPoints values each.
struct SmoothedImport {
    std::vector<double> MagnitudeDb = std::vector<double>(kGridPoints, 0.0);  // dB
    std::vector<double> PhaseDeg = std::vector<double>(kGridPoints, 0.0);     // wrapped, +-180
    std::vector<double> Phase = std::vector<double>(kGridPoints, 0.0);        // radians, continuous
};

// A file opened and smoothed: its columns, their smoothing and the file's name.
struct ImportedFile {
    ImportColumns Columns;
    SmoothedImport Smoothed;
    QString Title;
};

// What the import dialog keeps between its events: the last file read there (none at load),
// its smoothing, whether an import is ready (the confirm button blinks) and the title shown.
struct ImportState {
    std::optional<ImportColumns> Columns;
    SmoothedImport Smoothed;
    bool Ready = false;
    QString Title;
};

// Captions of the smoothing choices 0..5.
inline constexpr std::array<const char*, 6> kSmoothingCaptions = {"OFF", "1",   "1/2",
                                                                  "1/3", "1/6", "1/12"};
// Smoothing widths in octaves of the choices 0..5 (0 = none).
inline constexpr std::array<double, 6> SmoothingTable = {0, 1, 0.5, 0.33, 0.166, 0.083};

// Most rows either text export gives, and the largest file read: 64 bytes a row at the most rows.
// A larger file is refused from its size; a text with more rows stops at the row past the limit.
inline constexpr qsizetype kMaxImportRows = qsizetype(1) << 21;
inline constexpr qint64 kMaxImportTextBytes = 64 * qint64(kMaxImportRows);

// Readers. Each returns the columns only when the whole text was read. decimalComma is the
// user's locale (LocaleFacts); numbers read in either notation. The *Lines forms walk the lines
// they are given (from memory or from the file in pieces); every form refuses a line longer
// than Platform::kMaxExportLineBytes.
// SMAART: two header lines, then rows of TAB-separated frequency, magnitude, phase and a fourth
// value; lines end in CR LF, LF or CR. The first row must be numeric; a later non-numeric field
// repeats the row before.
std::optional<ImportColumns> ReadSmaartText(const QByteArray& text, bool decimalComma);
std::optional<ImportColumns> ReadSmaartLines(const Platform::LineWalk& lines, bool decimalComma);
// RiTA: a "FREQUENCY,VALUES" header, then "time ms,sample" lines. The sample rate comes from the
// first time step and must round to 1000..768000 Hz; 2..kMaxImportRows samples, transformed at the
// next power of two. The response engine's sample rate is 48000 again on return, whatever the
// outcome.
std::optional<ImportColumns> ReadRitaText(const QByteArray& text, bool decimalComma);
std::optional<ImportColumns> ReadRitaLines(const Platform::LineWalk& lines, bool decimalComma);
std::optional<ImportColumns> ReadRitaFile(const QString& path, bool decimalComma);

// Runs the open dialog in userFolder's IR, reads the chosen file and smooths it over width octaves.
// Cancel, an empty file or one that does not open: nothing, no message. A name not ending in TXT or
// a text that does not read, or whose rows do not fit the grid: "StrWrongFileFormat" and nothing.
// filterIndex picks the filter offered first (2 RiTA, else SMAART) and becomes the format the
// chosen file's head shows. decimalComma as the readers take it; the refusal is in table's
// language.
std::optional<ImportedFile> OpenImportFile(const QString& userFolder, double width,
                                           qint16& filterIndex, bool decimalComma,
                                           const LanguageTable::Table& table);

// Interpolation onto the grid and smoothing over width octaves. Nothing when no row fits the
// grid, a value does not fit a curve or the width is refused.
std::optional<SmoothedImport> SmoothImport(const ImportColumns& columns, double width);

// Preview plots: the dialog's two pictures (0 magnitude, 1 phase), its label arrays
// (LblFreqGraph 0..21, LblAmpGraph 0..36), and the scale each grid drawing sets for the curves
// after it: picture units per dB and per degree, the y of the centre line, units per decade.
struct PreviewView {
    std::array<PreviewPicture*, 2> PreviewPictures{};
    std::array<QLabel*, 22> LblFreqGraph{};
    std::array<QLabel*, 37> LblAmpGraph{};
    double ScaleMagnitude = 0.0;
    double ScalePhase = 0.0;
    double ZeroY = 0.0;
    double ScaleX = 0.0;
};

// Previews the response attached to the channel; returns its name (empty for no channel).
QString ShowChannelIr(const PlotCurves::CurveStore& curves, PreviewView& view, qint16 device,
                      qint16 channel);
// Previews a smoothed import: magnitude and phase each on a fresh grid.
void ShowSmoothedImport(PreviewView& view, const SmoothedImport& smoothed);

// The smoothed import becomes the channel's imported response: curve, attached flag and name
// (the shown flag is left alone), then the channel's plot is refreshed.
void AttachImportedIr(PlotCurves::CurveStore& curves, qint16 device, qint16 channel,
                      const SmoothedImport& smoothed, const QString& title);

void ClearPreviewPlot(PreviewView& view, qint16 plot);  // clears plot (0, 1), draws its grid
void DrawPreviewGrid(PreviewView& view, qint16 plot);   // grid, labels and the plot scale
// One curve of kind 0 import magnitude, 1 import phase, 2 channel magnitude, 3 channel phase,
// over points 0..8192 of both arrays, with the scale of the grid drawn last.
void DrawImportCurve(PreviewView& view, qint16 kind, std::span<const double> freq,
                     std::span<const double> values);
void DrawChannelIrCurve(PreviewView& view, qint16 kind, std::span<const float> freq,
                        std::span<const float> values);

// Picture coordinates of a point of a curve of kind with the view's current scale: x = -1 at
// 0 Hz; magnitudes put 0 dB at a third of the height.
double PreviewX(const PreviewView& view, double freq);
double PreviewY(const PreviewView& view, qint16 kind, double value);

}  // namespace ResponseFileImport
