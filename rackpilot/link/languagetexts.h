// rackpilot/link/languagetexts.h — module LanguageTexts: the captions and caption
// lists the windows share, rebuilt in the current language by SetLanguageTexts.
#pragma once
#include <QString>
#include <array>
#include <functional>

#include "rackpilot/link/starttables.h"

namespace LanguageTexts {

extern QString InputsMeterLegend, OutputsMeterLegend;
extern QString Mute, Mode, Xover, BridgeMode, Bridge, Polarity, Inv, PowerSave, AutoSleepMode,
    AutoStandbyMode, Enabled, Edit, MasterMute;
extern QString Status, Protection, SpeakerDrive, SpeakerDriveLc, Temperature;
extern std::array<QString, 5> InputBlockNames;
extern std::array<QString, 9> OutputBlockNames;
extern std::array<QString, 2> InputSourceNames;
extern QString ChannelSource;
extern std::array<QString, 8> SourceNames;
extern QString Routing, Mixing, Standby, StandbyLc, Aeq;
extern std::array<QString, 2> OpenCloseNames;
extern QString Equalizer, ImportFir, TapsLc, LatencyLc, NameLc, Frequency, LowLatency, LinkLatency;
extern std::array<QString, 2> PlotKindNames;
extern std::array<QString, 23> SlopeNames;  // by crossover slope code
extern std::array<QString, 5> FirTypeNames;
extern std::array<QString, 11> FirWindowNames;
extern std::array<QString, 2> EqModeNames;
extern std::array<QString, 3> XoverModeNames;
extern std::array<QString, 2> OnlineNames;  // 0 off-line, 1 on-line
extern QString AreYouSure;
extern std::array<QString, 2> OffOnNames;
extern QString ExternalIrOnOff;
extern std::array<QString, 2> NoiseNames;
extern std::array<QString, 3> SpeedNames;
extern std::array<QString, 3> AutoNames;
extern QString KeepLinkedOffset, MsgMaxTaps;
extern QString GroupMsg5, GroupMsg6, GroupMsg7, GroupMsg8;
extern std::array<QString, 4> GroupMsgList;

// Captions of the main window that follow the language.
struct MainWindowCaptions {
    QString LanguageButton;  // "English" or "中文"
    QString Title;
    QString AutoUpdate;
    // Tool tips: load, save, new project, search, add, connect all, disconnect all, add group,
    // all devices on, all devices standby.
    std::array<QString, 10> ToolTips;
};
// Installed by the main window; SetLanguageTexts hands it the captions.
extern std::function<void(const MainWindowCaptions&)> ApplyMainWindowCaptions;

// Refills every caption above for LanguageTable::Language, then the main window's.
void SetLanguageTexts();

}  // namespace LanguageTexts
