#include "rackpilot/link/modlanguage.h"

#include <array>

namespace ModLanguage {
namespace {
struct Entry {
    const char* Key;
    const char* En;
};
// Built-in English texts of the link layer until the language file is read.
constexpr std::array<Entry, 8> kTexts = {{
    {"StrCommunicationproblem", "Communication problem"},
    {"StrThesystemwillclosethecommunicationwiththisdevice",
     "The system will close the communication with this device."},
    {"StrConnectToolTip", "Connect / disconnect the device"},
    {"StrOFFLINE", "OFFLINE"},
    {"StrONLINE", "ONLINE"},
    {"StrLatencylc", "Latency"},
    {"StrTapslc", "Taps"},
    {"StrNamelc", "Name"},
}};
}  // namespace

qint16 Language = 0;

QString GetString(const QString& key) {
    for (const Entry& e : kTexts)
        if (key == QLatin1String(e.Key)) return QString::fromUtf8(e.En);
    return QString();
}
}  // namespace ModLanguage
