// rackpilot/blockcmd/editviews.h — what the block routines show on the device edit window, the
// plot editor and the group windows. The routines see those windows only through these
// interfaces; the windows fill them in when they exist.
#pragma once
#include <QColor>
#include <QString>
#include <QtGlobal>
#include <array>
#include <functional>

struct LanguageTexts;

// The edit window's toolbar items, by their place in its ToolbarImages and ToolbarCaptions
// arrays; places 7 to 11 hold nothing.
namespace EditToolbar {
enum Item : int {
    Load = 0,
    Save = 1,
    Store = 2,
    Recall = 3,
    UiLock = 4,
    Login = 5,
    Version = 6,
    FirmwareUpdate = 12,
    Settings = 13,
    FactoryRecall = 14,
    FrontPanelLock = 15,
    CopyChannels = 16,
    Restore = 17,
    Backup = 18,
};
inline constexpr int kCount = 19;
}  // namespace EditToolbar

namespace BlockCommands {

// Control arrays of the edit window addressed by element number (0 for a single control).
enum class EditButton {
    BtnMute,
    BtnPolarity,
    BtnOutPEQByp,
    BtnOutTargetPEQByp,
    BtnFirByp,
    BtnLatency
};
enum class EditCombo { ComboInpSrc, ComboSrc, ComboEqMode, ComboXpLp };
// Text boxes addressed by element number.
enum class EditEntry { TextHpLp };
enum class EditUpDown { UpDownDlyA, UpDownDlyF };
// Elements shown, hidden or brought to the front whole.
enum class EditElement { LineSource, LineRout, FramePar, FrameBtnIcon, PageBar, FramePage };
// Load shapes of the speaker drive, in the order of the load codes 0..4.
enum class SpeakerShape {
    ShapeSpeakerDrive8Ohm,
    ShapeSpeakerDrive100,
    ShapeSpeakerDrive70,
    ShapeSpeakerDrive4Ohm,
    ShapeSpeakerDrive2Ohm
};

using PeqBandBytes = std::array<quint8, 5>;      // type, frequency high, low, Q index, gain byte
using OutputPeqBytes = std::array<quint8, 110>;  // 22 bands of PeqBandBytes

// The single edit window, which always shows its Slots.CurrentDevice. Every member only
// changes what a control shows; none raises the control's change event.
class EditViews {
public:
    virtual ~EditViews() = default;

    // The texts of the language the window shows.
    virtual const LanguageTexts& Texts() const = 0;
    // The page the device shows in the window: channel 0..7, 8 the overview, 9 none.
    virtual qint16 ShownChannel(qint16 device) const = 0;
    // The channel selected for the device, 0..7, whose curves the docked plot shows.
    virtual qint16 SelectedChannel(qint16 device) const = 0;
    // FlatPushButton.eStatus, ChoiceBox.cCaption / eEnabled, UpDownStepper.SetValues.
    virtual void ButtonStatus(EditButton button, int element, qint16 state,
                              const QString& caption) = 0;
    virtual void ComboCaption(EditCombo combo, int element, const QString& text) = 0;
    virtual void ComboEnabled(EditCombo combo, int element, bool enabled) = 0;
    virtual void UpDownValue(EditUpDown upDown, qint16 value) = 0;
    virtual void SetVisible(EditElement element, int index, bool visible) = 0;
    virtual void BringToFront(EditElement element, int index) = 0;
    virtual void SourceLabelCaption(int output, const QString& text) = 0;  // RoutingNames
    virtual void DelayText(const QString& text) = 0;                       // TextDly
    virtual void EntryText(EditEntry entry, int element, const QString& text) = 0;
    virtual void ShapeColor(SpeakerShape shape, int output, const QColor& color) = 0;
    // ImageStandby takes picture element 0 (operating) or 1 (standby) of
    // GeometryPictures.ImgStandBy; -1 shows no picture (a state without one).
    virtual void StandbyPicture(int element) = 0;

    // Channel strip: block captions (cCaption), the speaker-drive caption of an output block,
    // the noise generator (SignalGeneratorPanel.Upload) and the latency strip
    // (LatencyStrip.SetLatency).
    virtual void BlockInputCaption(int input, qint16 state, const QString& caption) = 0;
    virtual void BlockOutputCaption(int output, qint16 state, const QString& caption) = 0;
    virtual void BlockOutputSpeakerDrive(int output, const QString& text) = 0;
    virtual void NoiseGeneratorUpload(quint8 enable, quint8 level, quint8 type) = 0;
    virtual void LatencyShow(int output, const QString& text, qint16 linked) = 0;

    // Level and dynamics editors: GainFaders(element) 0..7 the channels, 8 the page's fader.
    virtual void GainUpload(int element, quint8 high, quint8 low) = 0;
    virtual void GainGroupText(int element, quint8 value) = 0;  // SetStringGroupGain
    virtual void GateUpload(quint8 threshold, quint8 release, quint8 attack, quint8 ampGain) = 0;
    virtual void DlfUpload(quint8 low, quint8 high, quint8 speed) = 0;
    virtual void RmsCmpUpload(qint16 device, qint16 channel, quint8 threshold, quint8 ratio,
                              quint8 knee, quint8 release, quint8 attack, quint8 makeup,
                              quint8 autoFlags) = 0;
    virtual void PeakLimiterUpload(qint16 device, qint16 channel, quint8 threshold, quint8 release,
                                   quint8 attack) = 0;

    // Input PEQ editor InpPeq (bands 0..11).
    virtual void InpPeqUploadEQByp(qint16 bit) = 0;
    virtual void InpPeqUploadSingleFilter(int band, const PeqBandBytes& bytes) = 0;
    virtual void InpPeqMarkOut(qint16 band, bool mark) = 0;
    // Output PEQ editor OutPeq (bands 0..21; MarkOut takes the plot handle 12..33).
    virtual void OutPeqUpload(qint16 mode, qint16 bypass, qint16 targetBypass,
                              const OutputPeqBytes& bands) = 0;
    virtual void OutPeqUploadEQByp(qint16 bit) = 0;
    virtual void OutPeqUploadEQTargetByp(qint16 bit) = 0;
    virtual void OutPeqUploadSingleFilter(int band, const PeqBandBytes& bytes) = 0;
    virtual void OutPeqMarkOut(qint16 handle, bool mark) = 0;
};

// What the routines need of the plot editor and the channel groups. The composition root owns
// the table, fills each entry for the subsystem behind it and hands the table to the routines'
// callers; an empty one acts as stated.
struct ServiceHooks {
    // Plot editor (created on first use): the handle flag of the shown channel, then the
    // handle positions of a channel. Empty: nothing.
    std::function<void(qint16 flag)> SetLabelCursor;
    std::function<void(qint16 device, qint16 channel)> SetAllPosCursor;
    // True when group 0..7 is in use and input 0..3 of the device is one of its members.
    // Empty: false.
    std::function<bool(qint16 group, qint16 device, qint16 input)> GroupHasMember;
    std::function<qint16(qint16 group)> GroupPeqCount;     // filters of the group PEQ; empty: 0
    std::function<void(qint16 group)> RefreshGroupWindow;  // empty: nothing
    // -1 while the group module refreshes its windows itself. Empty: 0.
    std::function<qint16()> GroupRefreshActive;
};

// Every entry of ServiceHooks by name; the composition root's test checks each is filled.
template <class Visit>
void ForEachHook(const ServiceHooks& h, Visit&& v) {
    v("BlockCommands::Services.SetLabelCursor", h.SetLabelCursor);
    v("BlockCommands::Services.SetAllPosCursor", h.SetAllPosCursor);
    v("BlockCommands::Services.GroupHasMember", h.GroupHasMember);
    v("BlockCommands::Services.GroupPeqCount", h.GroupPeqCount);
    v("BlockCommands::Services.RefreshGroupWindow", h.RefreshGroupWindow);
    v("BlockCommands::Services.GroupRefreshActive", h.GroupRefreshActive);
}
static_assert(sizeof(ServiceHooks) == 6 * sizeof(std::function<void()>),
              "a new entry of ServiceHooks belongs in ForEachHook too");

}  // namespace BlockCommands
