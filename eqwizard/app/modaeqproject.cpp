/*
 * Keeps two small state files, Asio.tmp and extra.tmp, in step with module-level variables. Each
 * file opens with a 16-bit tag, and a load changes no variable unless that tag matches. The
 * session name crosses over on its way through the disk: a save writes CurrentSessionName, and a
 * load puts it in LastSessionName. AeqFolder must be set before any of the paths are built.
 */
#include "eqwizard/app/modaeqproject.h"

#include <QDir>

#include "eqwizard/shell/modcommon.h"
#include "platform/bytes.h"
#include "platform/cp1252.h"
#include "platform/savefile.h"

namespace ModAEQAsio {
qint16 DriverIndex = -1;
qint16 InputChannel = -1;
qint16 OutputChannel = -1;
void ResetState() { DriverIndex = InputChannel = OutputChannel = -1; }
}  // namespace ModAEQAsio

namespace ModAEQSession {
QString LastSessionName;
QString CurrentSessionName;
void ResetState() {
    LastSessionName.clear();
    CurrentSessionName.clear();
}
}  // namespace ModAEQSession

namespace ModAEQProject {

QString TmpPath(const QString& name) {
    return eqwizard::ModCommon::AeqFolder + QStringLiteral("/Tmp/") + name;
}

// The file is four 16-bit fields, 8 bytes: the tag, then driver, input and output. They are read
// into locals first, so a file that ends early cannot leave a mix of old and new indexes.
bool LoadAsioTmp() {
    const auto bytes = Platform::ReadWholeFile(TmpPath(QStringLiteral("Asio.tmp")));
    if (!bytes) return false;
    Platform::ByteReader r(*bytes);
    quint16 tag = 0;
    qint16 driver = 0, input = 0, output = 0;
    if (!r.U16LE(tag) || tag != kAsioTag || !r.I16LE(driver) || !r.I16LE(input) ||
        !r.I16LE(output))
        return false;
    ModAEQAsio::DriverIndex = driver;
    ModAEQAsio::InputChannel = input;
    ModAEQAsio::OutputChannel = output;
    return true;
}

bool LoadExtraTmp() {
    const auto bytes = Platform::ReadWholeFile(TmpPath(QStringLiteral("extra.tmp")));
    // The size check also keeps subspan(2) valid; a file of exactly 2 bytes carries the tag and no
    // name.
    if (!bytes || bytes->size() < 2) return false;
    Platform::ByteReader r(*bytes);
    quint16 tag = 0;
    if (!r.U16LE(tag) || tag != kExtraTag) return false;
    ModAEQSession::LastSessionName =
        Platform::DecodeCp1252(std::span<const quint8>(*bytes).subspan(2));
    return true;
}

bool SaveAllTmp() {
    QDir().mkpath(eqwizard::ModCommon::AeqFolder + QStringLiteral("/Tmp"));
    Platform::ByteWriter extra;
    // The tag goes out in any case, so a name that cannot be encoded leaves a file holding the tag
    // alone.
    extra.U16LE(kExtraTag);
    // Session names are folder names the wizard accepted as single-byte text.
    if (const auto name = Platform::EncodeCp1252(ModAEQSession::CurrentSessionName)) extra.Put(*name);
    Platform::ByteWriter asio;
    asio.U16LE(kAsioTag);
    asio.I16LE(ModAEQAsio::DriverIndex);
    asio.I16LE(ModAEQAsio::InputChannel);
    asio.I16LE(ModAEQAsio::OutputChannel);
    // Both writes finish before their results are combined; joined in one && expression, a failed
    // first write would skip the second.
    const bool extraSaved = Platform::SaveWholeFile(TmpPath(QStringLiteral("extra.tmp")), extra.Bytes());
    const bool asioSaved = Platform::SaveWholeFile(TmpPath(QStringLiteral("Asio.tmp")), asio.Bytes());
    return extraSaved && asioSaved;
}

}  // namespace ModAEQProject
