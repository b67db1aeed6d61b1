// eqwizard/measure/listenfileinfo.h — ListenFileInfo: the information of the stored correction
// loaded on the listen page, its check against the tool's channel and the session and
// verification buttons that follow from it, and the channel's limits as captions.
#pragma once
#include <QObject>
#include <QString>
#include <array>

class QLabel;
class QWidget;
class FlatPushButton;
struct PlotViewState;
struct ListenState;
struct SessionList;

namespace eqwizard {

struct LanguageTable;

struct AudioChoice;
struct DeviceState;

class CaptionLabel;

// The window's controls; null entries are skipped.
struct ListenFileInfoControls {
    std::array<FlatPushButton*, 6> BtnSession{};  // 2 delete, 3 rename, 4 STORE, 5 EDIT
    std::array<FlatPushButton*, 4> BtnAsio{};     // 2 verification measurement, 3 verify view
    QLabel* LabelErr = nullptr;               // the mismatch text
    std::array<QLabel*, 5> LabelInfosFix{};   // captions of the values
    CaptionLabel* ComboLabelChannel = nullptr;
    CaptionLabel* ComboLabelIIRMax = nullptr;
    CaptionLabel* ComboLabelFIRMax = nullptr;
};

class ListenFileInfo : public QObject {
    Q_OBJECT
public:
    // Builds the value labels and the mismatch mark in infoFrame and places the captions there;
    // views (not owned, outlives this) tells which stored correction the channel holds, listen
    // (likewise) the file loaded for listening, sessions (likewise) the current session, audio
    // (likewise) whether a verification exists, device (likewise) the channel and what it takes,
    // language (likewise) the texts.
    ListenFileInfo(ListenFileInfoControls controls, const PlotViewState& views, ListenState& listen,
                   const SessionList& sessions, const AudioChoice& audio, const DeviceState& device,
                   const LanguageTable& language, QWidget* infoFrame);

    // True: the loaded file's type, mode, taps, filters and date; false: the loaded-file state
    // cleared and "--" everywhere. Both end with CheckAeqDeviceMatch.
    void ShowListenFileInfo(bool Show);
    // Marks a loaded file that does not fit the channel and enables the buttons its state allows;
    // a fitting file of the current session that is not in the device makes STORE blink.
    void CheckAeqDeviceMatch();
    // "Inp CH-x"/"Out CH-x", "Max P PEQ" and "Max F Taps" (or "not available") of a channel.
    void ShowChannelLimits(qint16 Channel);

    std::array<QLabel*, 5> LabelInfos{};
    QLabel* ImageErr = nullptr;
    bool StoreBlink = false;

private:
    void ShowMismatch(bool shown);
    void DisableVerify();

    // The text of key in the tool's language.
    QString T(const char* key) const;

    ListenFileInfoControls m_c;
    const PlotViewState& m_views;
    ListenState& m_listen;
    const SessionList& m_sessions;
    const AudioChoice& m_audio;
    const DeviceState& m_device;
    const LanguageTable& m_language;
};

}  // namespace eqwizard
