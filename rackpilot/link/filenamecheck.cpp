/*
 * Stops at the first character outside the range and only then picks language and title and shows
 * the box, so a good name passes silently.
 */
#include "rackpilot/link/filenamecheck.h"

#include "platform/cp1252.h"
#include "platform/msgbox.h"

namespace BlockCommands {

bool CheckFileNameChars(const QString& name, bool saving, const LanguageTable::Table& table) {
    bool ok = true;
    for (QChar c : name) {
        const auto code = Platform::CharToCp1252(c);
        // Having a code is not enough: é has code 233 and is refused. The code is tested for
        // presence before it is read. An empty name never gets here and passes.
        if (!code || *code < 32 || *code > 127) {
            ok = false;
            break;
        }
    }
    if (ok) return true;
    const bool chinese = table.Language == 1;
    const QString text =
        chinese ? QStringLiteral("该文件名字包含不支持的字符.\r\n请修改文件名.")
                : QStringLiteral("Didn\u2019t support the character of the file name.\r\n"
                                 "Please change the file name.");
    QString title;
    if (saving)
        title = chinese ? QStringLiteral("无法保存文件") : QStringLiteral("Can't save the file.");
    else
        title = chinese ? QStringLiteral("无法调入文件.") : QStringLiteral("Can't load the file.");
    Platform::MsgBox(text, Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation, title);
    return false;
}

}  // namespace BlockCommands
