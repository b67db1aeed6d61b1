/*
 * Supplies the rules and texts behind the level meters without keeping any state. A model code is
 * first reduced to a group, which then indexes the threshold and limit tables. Texts builds a
 * whole scale from the device's gain marks, replacing values above the group's limit with dashes,
 * while the lit position depends on the level alone.
 */
#include "rackpilot/meters/meterscale.h"

#include "platform/vbnum.h"
#include "rackpilot/link/levelunits.h"

namespace MeterScale {

namespace {
// The order is the scale number callers pass in, and Texts checks its range against the first and
// last entries, so entries cannot be reordered freely.
enum Scale { kInput12, kInput18, kVolts, kWatt4, kWatt8, kDbu, kWatt2 };

constexpr std::array<const char*, kSegments> kInput12Texts = {
    "+12", "+ 9", "+ 6", "+ 3", "   0", "- 3", "- 6", "- 9", "-12", "-18", "-24", "-30", "-36"};
constexpr std::array<const char*, kSegments> kInput18Texts = {
    "+18", "+15", "+12", "+ 9", "+ 6", "+ 3", "   0", "- 3", "- 6", "-12", "-18", "-24", "-30"};

// Orange thresholds per group: scale 4, scale 3, other scale; ChannelMeter then BarMeter.
constexpr std::array<std::array<int, 3>, 7> kChnThresholds = {
    {{40, 40, 40}, {31, 34, 34}, {39, 39, 37}, {43, 45, 43}, {46, 46, 46}, {48, 48, 48}, {43, 43, 43}}};
constexpr std::array<std::array<int, 3>, 7> kLabelThresholds = {
    {{40, 40, 40}, {31, 34, 34}, {37, 37, 37}, {43, 43, 42}, {46, 46, 46}, {48, 48, 48}, {43, 43, 43}}};

// Highest dBu value shown as a number: dBu, volts, 2 ohms (Chn), 2 ohms (Label), 4, 8 ohms.
constexpr std::array<std::array<int, 6>, 7> kLimits = {{{35, 35, 35, 35, 35, 35},
                                                        {30, 30, 36, 36, 30, 33},
                                                        {35, 35, 35, 36, 35, 35},
                                                        {41, 41, 41, 42, 41, 41},
                                                        {41, 41, 41, 41, 41, 41},
                                                        {43, 43, 43, 43, 43, 43},
                                                        {38, 38, 38, 38, 38, 38}}};
constexpr int kGroup14 = 1;

// Only the 2 ohm scale depends on the kind of meter, and only group 3 has differing values there:
// 41 for Chn, 42 for Label.
int Limit(Meter meter, int group, int scale) {
    const auto& row = kLimits[group];
    switch (scale) {
        case kDbu: return row[0];
        case kVolts: return row[1];
        case kWatt2: return meter == Meter::Chn ? row[2] : row[3];
        case kWatt4: return row[4];
        default: return row[5];
    }
}

QString DbuText(int v) {
    if (v == 0) return QStringLiteral("  0");
    // A negative number brings its own sign; only positive ones need the plus added.
    return v > 0 ? QStringLiteral("+%1").arg(v) : QString::number(v);
}

const char* UnitCaption(Meter meter, int scale) {
    const bool chn = meter == Meter::Chn;
    switch (scale) {
        case kVolts: return "Vrms";
        case kWatt4: return chn ? "Watt @4Ohm" : "W @4Ohm";
        case kWatt8: return chn ? "Watt @8Ohm" : "W @8Ohm";
        case kWatt2: return chn ? "Watt @2Ohm" : "W @2Ohm";
        default: return "dBu";
    }
}
}  // namespace

std::optional<int> ModelGroup(qint16 model) {
    // Codes 1 and 4 share group 1, and 2 and 5 share group 2; codes 6 to 8 therefore become 4 to
    // 6.
    constexpr std::array<int, 9> kGroups = {0, 1, 2, 3, 1, 2, 4, 5, 6};
    if (model < 0 || model > 8) return std::nullopt;
    return kGroups[model];
}

// The marks fall from top to bottom, so the first one reached is the highest lit segment and all
// below it are lit too. A level of 11 misses 12 but reaches 9, giving position 1.
int FirstLitPosition(int db) {
    for (int j = 0; j < kSegments; ++j)
        if (db >= kMarks[j]) return j;
    return kSegments;
}

bool KeepsScaleIndex(int group) { return group >= 1 && group <= 3; }

// The group must be 0..6, as ModelGroup returns it; it is not checked here. Groups that keep no
// scale use the first column throughout.
int OutputThreshold(Meter meter, int group, qint16 currentScale) {
    const auto& row = (meter == Meter::Chn ? kChnThresholds : kLabelThresholds)[group];
    if (!KeepsScaleIndex(group)) return row[0];
    return currentScale == kWatt8 ? row[0] : currentScale == kWatt4 ? row[1] : row[2];
}

QString VoltsText(double dbu) {
    // Rounding the two-decimal voltage again matters: -7 dBu gives 0.35 V and then 0.4, where
    // rounding once would give 0.3. Ties go to the even digit, so 2.45 becomes 2.4.
    return Platform::NumberToText(Platform::RoundHalfEven(LevelUnits::DbuToVrms(dbu), 1));
}

QString WattsText(double watts) {
    if (watts > 9999) {
        const double w = watts * 0.001;
        const double whole = Platform::Int(w);
        // The decimal is cut off, not rounded: 12345 W becomes 12.345, then a whole part of 12 and
        // a digit of 3, shown as 12.3K.
        return QStringLiteral("%1.%2K").arg(whole).arg(Platform::Int((w - whole) * 10));
    }
    return Platform::NumberToText(watts);
}

std::optional<ScaleTexts> Texts(Meter meter, int group, const std::array<qint16, kSegments>& t,
                                qint16 scale) {
    // Group and scale are checked before either indexes a table.
    if (group < 0 || group > 6 || scale < kInput12 || scale > kWatt2) return std::nullopt;
    ScaleTexts out;
    out.Unit = UnitCaption(meter, scale);
    if (scale == kInput12 || scale == kInput18) {
        out.LimitCaption = QStringLiteral("Comp");
        out.ClipCaption = QStringLiteral("Over");
        const auto& texts = scale == kInput12 ? kInput12Texts : kInput18Texts;
        for (int j = 0; j < kSegments; ++j) {
            out.Labels[j] = texts[j];
            out.Widths[j] = 240;
        }
        return out;
    }
    out.LimitCaption = QStringLiteral("Limit");
    out.ClipCaption = QStringLiteral("Over");
    // Group 1 on the 8 ohm scale uses its marks as they are; other cases subtract 6. Marks of 36
    // and 33 against its limit of 33 give dashes and then 150 W.
    const bool unlowered = group == kGroup14 && scale == kWatt8;
    const int limit = Limit(meter, group, scale);
    for (int j = 0; j < kSegments; ++j) {
        const int v = unlowered ? t[j] : t[j] - 6;
        // A value equal to the limit is still shown: a mark of 41 in group 0 gives 35, which meets
        // the dBu limit of 35 and reads +35.
        const bool over = v > limit;
        switch (scale) {
            case kDbu:
                out.Widths[j] = 240;
                out.Labels[j] = over ? QStringLiteral("---") : DbuText(v);
                break;
            case kVolts:  // "---" keeps the width the label had
                out.Widths[j] = over ? 0 : 330;
                // Group 1 adds 3 only for the displayed voltage, after the limit test. A mark of
                // 36 becomes 30, passes the limit of 30, and is shown as the 34.6 V of 33 dBu.
                out.Labels[j] = over ? QStringLiteral("---")
                                     : VoltsText(group == kGroup14 ? v + 3 : v);
                break;
            default: {
                out.Widths[j] = 360;
                const double w = scale == kWatt4   ? LevelUnits::DbuToWatt4Ohm(v)
                                 : scale == kWatt8 ? LevelUnits::DbuToWatt8Ohm(v)
                                                   : LevelUnits::DbuToWatt2Ohm(v);
                out.Labels[j] = over ? QStringLiteral("---") : WattsText(w);
            }
        }
    }
    return out;
}

}  // namespace MeterScale
