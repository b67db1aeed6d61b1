// rackpilot/meters/meterscale.h — what the two level-meter controls share: the segment marks,
// the model groups, the orange thresholds of output bars and the texts of the scale labels.
#pragma once
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

namespace MeterScale {

inline constexpr int kSegments = 13;
// dB mark of segment position j (0 = top); a segment lights when the level is at or above it.
inline constexpr std::array<int, kSegments> kMarks = {12, 9, 6, 3, 0, -3, -6, -9, -12,
                                                      -18, -24, -30, -36};

enum class Meter { Chn, Label };  // ChannelMeter (three bars) or BarMeter (one bar)
// The seven model groups 0, 1/4, 2/5, 3, 6, 7, 8 as 0..6; nullopt for a code outside 0..8.
std::optional<int> ModelGroup(qint16 model);

// First lit position for a level in dB: 0 at +12 and above, 13 below -36 (none lit).
int FirstLitPosition(int db);

// Output segments light orange where T(j) >= this threshold (T from LevelUnits::GetAmpGainDb).
int OutputThreshold(Meter meter, int group, qint16 currentScale);

// Only groups 1/4, 2/5 and 3 remember the output scale for the colour thresholds.
bool KeepsScaleIndex(int group);

// Texts of one scale: 13 labels with their widths (twips; 0 = keep the width it has), the unit
// caption and, for BarMeter, the two lamp captions.
struct ScaleTexts {
    std::array<QString, kSegments> Labels;
    std::array<int, kSegments> Widths{};
    QString Unit;
    QString LimitCaption, ClipCaption;
};
// t: the device's 13 dBu marks (LevelUnits::GetAmpGainDb). scale 0..6, else nullopt.
std::optional<ScaleTexts> Texts(Meter meter, int group, const std::array<qint16, kSegments>& t,
                                qint16 scale);

// Label values: volts to one decimal from the 2-decimal Vrms; watts; the kilowatt form.
QString VoltsText(double dbu);
QString WattsText(double watts);

}  // namespace MeterScale
