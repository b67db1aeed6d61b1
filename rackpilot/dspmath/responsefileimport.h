// rackpilot/dspmath/responsefileimport.h — module ResponseFileImport: import of a measured
// loudspeaker response (SMAART transfer-function text, RiTA impulse-response text) onto the plot
// grid, its fractional-octave smoothing and preview, and attaching it to a channel.
#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <array>
#include <functional>
#include <span>
#include <vector>

#include "platform/textlines.h"
#include "rackpilot/link/installpaths.h"
#include "rackpilot/link/projectslot.h"

class QLabel;
class PreviewPicture;

namespace ResponseFileImport {

inline constexpr int kGridPoints = 8193;  // plot points 0..8192
inline constexpr int kImportPoints = 8194;
inline constexpr double kRadToDeg = 57.2957795130823;

// Frequency of bin i in Hz, i x 2.9296875, bins 0..8193; built by PlotCurves::InitGraphArrays.
extern std::array<double, kImportPoints> GridFrequencies;

// The last file read: frequency (Hz), magnitude (dB), phase (degrees), one entry per row or bin;
// ColFourth is the fourth SMAART column, kept but not used.
extern std::vector<double> ColFrequency, ColMagnitude, ColPhase, ColFourth;
extern std::array<double, kGridPoints> SmoothedMagnitudeDb;  // dB
extern std::array<double, kGridPoints> SmoothedPhaseDeg;     // wrapped into +-180
extern std::array<double, kGridPoints> SmoothedPhase;        // radians, continuous
extern qint16 ImportPresent;   // -1 once a file was read; 0 at every dialog load
extern qint16 ImportReady;     // -1 after a successful import; makes the confirm button blink
extern qint16 SmoothingIndex;  // 0..5 into ResponseFileImport::SmoothingTable; 2 at start-up
extern QString IrTitle;

// Captions of the smoothing choices 0..5.
inline constexpr std::array<const char*, 6> kSmoothingCaptions = {"OFF", "1",   "1/2",
                                                                  "1/3", "1/6", "1/12"};
// Smoothing widths in octaves of the choices 0..5 (0 = none).
inline constexpr std::array<double, 6> SmoothingTable = {0, 1, 0.5, 0.33, 0.166, 0.083};

// Most rows either text export gives, and the largest file read: 64 bytes a row at the most rows.
// A larger file is refused from its size; a text with more rows stops at the row past the limit.
inline constexpr qsizetype kMaxImportRows = qsizetype(1) << 21;
inline constexpr qint64 kMaxImportTextBytes = 64 * qint64(kMaxImportRows);

// Readers. Each fills the columns only when the whole text was read; false leaves them as they
// were. decimalComma follows LocaleFacts::DecimalComma; numbers read in either notation. The
// *Lines forms walk the lines they are given (from memory or from the file in pieces); every
// form refuses a line longer than Platform::kMaxExportLineBytes.
// SMAART: two header lines, then rows of TAB-separated frequency, magnitude, phase and a fourth
// value; lines end in CR LF, LF or CR. The first row must be numeric; a later non-numeric field
// repeats the row before.
bool ReadSmaartText(const QByteArray& text, bool decimalComma);
bool ReadSmaartLines(const Platform::LineWalk& lines, bool decimalComma);
// RiTA: a "FREQUENCY,VALUES" header, then "time ms,sample" lines. The sample rate comes from the
// first time step and must round to 1000..768000 Hz; 2..kMaxImportRows samples, transformed at the
// next power of two. The response engine's sample rate is 48000 again on return, whatever the
// outcome.
bool ReadRitaText(const QByteArray& text, bool decimalComma);
bool ReadRitaLines(const Platform::LineWalk& lines, bool decimalComma);
bool ReadRitaFile(const QString& path);

// Runs the open dialog and reads the chosen file. Cancel, an empty file or one that does not
// open: false, nothing changed, no message. A name not ending in TXT or a text that does not
// read, or whose rows do not fit the grid: "StrWrongFileFormat" and false, the previous import
// untouched. Success: smoothed, previewed, titled, ImportReady set.
bool OpenImportFile();

// Interpolation onto the grid, smoothing over width octaves, preview and the smoothed arrays;
// only while ImportPresent. False, with the preview and the smoothed arrays unchanged, when no
// row fits the grid or the width is refused.
bool SmoothImport(double width);

// Previews the response attached to the channel and takes its name as IrTitle.
void ShowChannelIr(qint16 device, qint16 channel);

// The smoothed import becomes the channel's imported response: curve, attached flag and name
// (the shown flag is left alone), then the channel's plot is refreshed.
void AttachImportedIr(qint16 device, qint16 channel);

// Has the plot editor show the channel's imported-response caption; filled by the plot editor.
extern std::function<void(qint16 device, qint16 channel)> PrintExtIR;

// Preview plots: the dialog's two pictures (0 magnitude, 1 phase) and its label arrays
// (LblFreqGraph 0..21, LblAmpGraph 0..36), installed by ImportResponseDialog while it exists.
struct PreviewView {
    std::array<PreviewPicture*, 2> PreviewPictures{};
    std::array<QLabel*, 22> LblFreqGraph{};
    std::array<QLabel*, 37> LblAmpGraph{};
};
extern PreviewView* Preview;  // nullptr: nothing is drawn

// Start-up values: no import, smoothing index 2, no preview and no caption hook.
void ResetState();

void ClearPreviewPlot(qint16 plot);  // clears picture plot (0, 1) and draws its grid
void DrawPreviewGrid(qint16 plot);   // grid, labels and the plot scale
// One curve of kind 0 import magnitude, 1 import phase, 2 channel magnitude, 3 channel phase,
// over points 0..8192 of both arrays, with the scale of the grid drawn last.
void DrawImportCurve(qint16 kind, std::span<const double> freq, std::span<const double> values);
void DrawChannelIrCurve(qint16 kind, std::span<const float> freq, std::span<const float> values);

// Picture coordinates of a point of a curve of kind with the current scale: x = -1 at 0 Hz;
// magnitudes put 0 dB at a third of the height.
double PreviewX(double freq);
double PreviewY(qint16 kind, double value);

}  // namespace ResponseFileImport
