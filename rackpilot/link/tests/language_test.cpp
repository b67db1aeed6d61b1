/*
 * Tests how RackLanguages.ini is parsed and looked up, how captions and their owner follow the
 * language, and how data folders and locale facts are set up. The parsing tests write a small file
 * through the fixture's Load and query the resulting table with En and Cn. Others put the
 * installed table in its place and hold it against the keys found in the program's sources. Keys
 * come from the StringCN section, while English texts are matched to them by position, so both
 * sections must keep the same order. The folder tests work in temporary folders of their own.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "common/folders/appfolders.h"
#include "platform/appinfo.h"
#include "platform/textlines.h"
#include "rackpilot/link/installpaths.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/link/localefacts.h"
#include "rackpilot/link/tests/linktestutil.h"

namespace {

class LanguageTableTest : public testing::Test {
protected:
    // Writes text as RackLanguages.ini into a fresh program folder and loads it to show language.
    void Load(const QByteArray& text, qint16 language = 1) {
        // WriteOnly truncates, so a second Load in the same test replaces the earlier file.
        QFile f(dir.filePath("RackLanguages.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        table = LanguageTable::LoadLanguageFile(dir.path(), language);
        buttonEnabled = table.ChineseUsable ? 1 : 0;
    }
    // The text of key in the loaded table, shown in English or in Chinese.
    QString In(qint16 language, const char* key) const {
        // Text follows the table's Language, so a copy is switched; the member keeps the language
        // the loader chose, which some tests check.
        LanguageTable::Table shown = table;
        shown.Language = language;
        return shown.Text(key);
    }
    QString En(const char* key) const { return In(0, key); }
    QString Cn(const char* key) const { return In(1, key); }
    QTemporaryDir dir;
    LanguageTable::Table table;
    int buttonEnabled = -1;
};

// Covers the parser's odd lines at once: spaces around key and value, an empty line, a line
// without '=' and a second '=' in a value.
const QByteArray kTwoSections =
    "[StringEN]\r\n StrDEVICE = DEVICE \r\nStrMUTE=MUTE\r\n\r\nno entry "
    "here\r\nStrEXIT=Exit=ignored\r\n"
    "[StringCN]\r\nStrDEVICE=\xe8\xae\xbe\xe5\xa4\x87\r\nStrMUTE=\xe9\x9d\x99\xe9\x9f\xb3\r\n"
    "StrEXIT=\xe9\x80\x80\xe5\x87\xba\r\n";

// A table saved with LF (Linux) or CR line ends reads as the CR LF one.
TEST_F(LanguageTableTest, EveryLineEndReadsTheSameTable) {
    // The first pass swaps CR LF for itself as the baseline; the trace shows the bytes as hex
    // because they do not print.
    for (const char* end : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(QByteArray(end).toHex().constData());
        Load(QByteArray(kTwoSections).replace("\r\n", end));
        EXPECT_EQ(table.Keys, QStringList({"StrDEVICE", "StrMUTE", "StrEXIT"}));
        EXPECT_EQ(En("StrDEVICE"), "DEVICE");
        EXPECT_EQ(En("StrEXIT"), "Exit");
        EXPECT_EQ(Cn("StrMUTE"), QString::fromUtf8("静音"));
        EXPECT_EQ(buttonEnabled, 1);
    }
}

// The line StrEXIT=Exit=ignored gives the text Exit, as the second '=' ends it, and the line
// without '=' adds no key, leaving three.
TEST_F(LanguageTableTest, EntriesAreTrimmedAndSplitAtTheFirstTwoEquals) {
    Load(kTwoSections);
    EXPECT_EQ(table.Keys, QStringList({"StrDEVICE", "StrMUTE", "StrEXIT"}));
    EXPECT_EQ(En("StrDEVICE"), "DEVICE");
    EXPECT_EQ(En("StrEXIT"), "Exit");
    EXPECT_EQ(Cn("StrMUTE"), QString::fromUtf8("静音"));
    EXPECT_EQ(buttonEnabled, 1);
}

TEST_F(LanguageTableTest, LookupCornerCases) {
    struct Case {
        const char* name;
        QByteArray file;
        const char* key;
        const char* en;  // expected in both languages when cn is null
        const char* cn;
    };
    // Keys are read from the Chinese section. With StrY, StrX there and StrX=first, StrY=second in
    // English, StrY is key 0 and so takes the English text at position 0, which is "first". A key
    // with no English text at its position, such as StrB, is empty in both languages.
    const Case kCases[] = {
        {"key only in the English section",
         "[StringEN]\r\nStrDEVICE=DEVICE\r\nStrONLY=x\r\n[StringCN]\r\nStrDEVICE="
         "\xe8\xae\xbe\xe5\xa4\x87\r\n",
         "StrONLY", "", nullptr},
        {"one Chinese entry more than English",
         "[StringEN]\r\nStrA=a\r\n[StringCN]\r\nStrA=A\r\nStrB=B\r\n", "StrB", "", nullptr},
        {"case-sensitive key", kTwoSections, "strMUTE", "", nullptr},
        {"English text taken by position, not by key",
         "[StringEN]\r\nStrX=first\r\nStrY=second\r\n[StringCN]\r\nStrY=1\r\nStrX=2\r\n", "StrY",
         "first", "1"},
        {"blank and '='-less lines keep positions", kTwoSections, "StrEXIT", "Exit",
         "\xe9\x80\x80\xe5\x87\xba"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Load(c.file);
        EXPECT_EQ(En(c.key), QString::fromUtf8(c.en));
        if (c.cn)
            EXPECT_EQ(Cn(c.key), QString::fromUtf8(c.cn));
        else
            EXPECT_EQ(Cn(c.key), QString::fromUtf8(c.en));
    }
}

TEST_F(LanguageTableTest, WithoutUsableChineseTheProgramStaysEnglish) {
    // Chinese texts that equal the English ones do not count as usable, so the requested language
    // 1 falls back to 0.
    Load("[StringEN]\r\nStrDEVICE=DEVICE\r\n[StringCN]\r\nStrDEVICE=DEVICE\r\n", 1);
    EXPECT_EQ(table.Language, 0);
    EXPECT_EQ(buttonEnabled, 0);

    // This load bypasses the fixture's Load, which sets buttonEnabled, so ChineseUsable is checked
    // instead. With no file to read, Keys still has 501 entries, but the lookup gives an empty
    // text.
    table = LanguageTable::LoadLanguageFile(dir.filePath("nowhere"), 1);
    EXPECT_EQ(table.Language, 0);
    EXPECT_FALSE(table.ChineseUsable);
    EXPECT_EQ(table.Keys.size(), 501);
    EXPECT_EQ(En("StrDEVICE"), "");
}

// A table larger than any of ours is not read; a section's entries beyond the key limit are not
// parsed.
TEST_F(LanguageTableTest, HostileTablesStopAtTheSizeAndKeyLimits) {
    QByteArray cn = "[StringCN]\n", en = "[StringEN]\n";
    // Ten entries beyond the limit; numbering starts at 0, so with 32768 keys K32767 is the last
    // one kept.
    for (qsizetype i = 0; i < Platform::kMaxTextTableKeys + 10; ++i) {
        cn += "K" + QByteArray::number(i) + "=c\n";
        en += "K" + QByteArray::number(i) + "=e\n";
    }
    // A file over the byte limit is refused whole, which would hide the key limit tested here.
    ASSERT_LE(cn.size() + en.size(), Platform::kMaxTextTableBytes);
    Load(en + cn, 0);
    EXPECT_EQ(table.Keys.size(), Platform::kMaxTextTableKeys);
    EXPECT_EQ(table.TextsEn.size(), Platform::kMaxTextTableKeys);
    EXPECT_EQ(En("K32767"), "e");
    EXPECT_EQ(En("K32768"), "");

    QByteArray large = kTwoSections;
    // Pads to exactly one byte over the limit. The valid sections still stand at the front, so the
    // empty lookup shows that the file was refused and not cut short.
    large += QByteArray(Platform::kMaxTextTableBytes + 1 - large.size(), ';');
    Load(large, 1);
    EXPECT_TRUE(table.Lines.isEmpty());
    EXPECT_EQ(En("StrDEVICE"), "");
    EXPECT_EQ(table.Language, 0);
    EXPECT_EQ(buttonEnabled, 0);
}

TEST_F(LanguageTableTest, InstalledTableHasBothTextsForEveryKeyInOneOrder) {
    table = InstalledLanguageTable();
    // English texts are found by position, so a key out of order in one section would show the
    // English text of another.
    EXPECT_EQ(LanguageTable::SectionKeys(table, "StringEN"), table.Keys);
    ASSERT_EQ(table.TextsEn.size(), table.Keys.size());
    ASSERT_EQ(table.TextsCn.size(), table.Keys.size());
    for (qsizetype i = 0; i < table.Keys.size(); ++i) {
        SCOPED_TRACE(table.Keys[i].toStdString());
        EXPECT_FALSE(table.TextsEn[i].isEmpty());
        EXPECT_FALSE(table.TextsCn[i].isEmpty());
    }
    EXPECT_EQ(table.Keys.removeDuplicates(), 0);
}

// Every "Str..." literal in the program's sources outside the tests: the keys the code looks up
// (and the keys its comments name).
QStringList KeysInProgramSources() {
    // The quotes must enclose word characters alone, so a pattern such as "StrMsgWarning_%1" is
    // passed over and the caller adds its keys by hand.
    const QRegularExpression literal(QStringLiteral("\"(Str\\w+)\""));
    QStringList keys;
    QDirIterator it(QStringLiteral(RACKPILOT_DATA_DIR "/.."), {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Tests use invented keys such as StrONLY that the installed table need not have.
        if (path.contains(QStringLiteral("/tests/"))) continue;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(f.readAll());
        for (const auto& m : literal.globalMatch(text)) keys << m.captured(1);
    }
    keys.removeAll(QStringLiteral("StringEN"));  // the section names
    keys.removeAll(QStringLiteral("StringCN"));
    keys.removeDuplicates();
    keys.sort();
    return keys;
}

TEST_F(LanguageTableTest, InstalledTableHasEveryKeyTheProgramLooksUp) {
    QStringList keys = KeysInProgramSources();
    // With a wrong source path the list would be empty, and the loop below would check only the
    // three keys added by hand.
    ASSERT_GT(keys.size(), 150);  // the sources were found
    EXPECT_TRUE(keys.contains("StrCANCEL"));
    // Keys the code builds from a number ("StrMsgWarning_%1").
    keys << "StrMsgWarning_0"
         << "StrMsgWarning_1"
         << "StrMsgWarning_2";

    table = InstalledLanguageTable();
    QStringList missingEn, missingCn;
    for (const QString& key : keys) {
        // Text gives an empty string for an unknown key, so this catches missing keys and blank
        // texts alike.
        if (En(key.toLatin1().constData()).isEmpty()) missingEn << key;
        if (Cn(key.toLatin1().constData()).isEmpty()) missingCn << key;
    }
    EXPECT_EQ(missingEn, QStringList());
    EXPECT_EQ(missingCn, QStringList());
}

TEST_F(LanguageTableTest, SharedCaptionsFollowTheLanguage) {
    table = InstalledLanguageTable();
    LanguageTexts texts = BuildLanguageTexts(table);
    EXPECT_EQ(texts.Main.LanguageButton, "English");
    EXPECT_EQ(texts.Main.Title, "Valdor Rack Line");
    EXPECT_EQ(texts.Status, "STATUS");
    EXPECT_EQ(texts.Protection, "AMP PROTECTION");
    EXPECT_EQ(texts.Mixing, En("StrMIXING") + " [dB]");
    EXPECT_EQ(texts.InputsMeterLegend, QString(35, '-') + " Inputs Meter [BG] " + QString(37, '-'));
    EXPECT_EQ(texts.SlopeNames[13], " ");
    EXPECT_EQ(texts.SlopeNames[22], "<-75dB NXF");
    EXPECT_EQ(texts.XoverModeNames[2], texts.Xover + "-MIR");

    // The table holds the texts of both languages, so a switch needs no reload, but the captions
    // have to be built again.
    table.Language = 1;
    texts = BuildLanguageTexts(table);
    EXPECT_EQ(texts.Main.LanguageButton, QString::fromUtf8("中文"));
    EXPECT_EQ(texts.Status, QString::fromUtf8("状态"));
    EXPECT_EQ(texts.Protection, Cn("StrCHANNELPROTECTION"));
    EXPECT_EQ(texts.Mute, QString::fromUtf8("静音"));
    EXPECT_EQ(texts.InputSourceNames[1], "DANTE");
    EXPECT_EQ(texts.Table.Text("StrMUTE"), texts.Mute);  // further texts in the same language
}

// The main window's owner: the language it loads and switches to is the one of every text it
// hands out, and a table without usable Chinese texts keeps it English.
TEST_F(LanguageTableTest, TheOwnerSwitchesTheTableItsTextsComeFrom) {
    LanguageState owner;
    EXPECT_TRUE(owner.Load(QStringLiteral(RACKPILOT_DATA_DIR), 1));
    EXPECT_EQ(owner.Table().Language, 1);
    EXPECT_EQ(owner.Texts.Mute, QString::fromUtf8("静音"));
    owner.SetLanguage(0);
    EXPECT_EQ(owner.Table().Language, 0);
    // InstalledText reads its own English copy of the table, so the owner's texts are compared
    // with an independent load.
    EXPECT_EQ(owner.Texts.Mute, InstalledText("StrMUTE"));
    EXPECT_EQ(owner.Texts.Table.Text("StrEXIT"), InstalledText("StrEXIT"));

    Load("[StringEN]\r\nStrDEVICE=DEVICE\r\n[StringCN]\r\nStrDEVICE=DEVICE\r\n");
    EXPECT_FALSE(owner.Load(dir.path(), 1));
    EXPECT_EQ(owner.Table().Language, 0);
    EXPECT_EQ(owner.Texts.Main.LanguageButton, "English");
}

TEST(InstallPathsTest, CreatesTheDataFoldersUnderTheProgramFolder) {
    QTemporaryDir dir;
    // With a single folder given, the user's files and the program data share it, and the
    // hand-over file and the tool lie in its Bin.
    const InstallPaths::Started portable = InstallPaths::InitInstallPaths(dir.path());
    EXPECT_EQ(portable.Missing, "");
    for (const char* f : {"AEQ/Sessions", "AEQ/Tmp", "AEQ/Target", "AEQ/Post Target", "AEQ/Project",
                          "FIR", "Preset", "Project", "Backup", "Bin"})
        EXPECT_TRUE(QDir(dir.filePath(f)).exists()) << f;
    EXPECT_FALSE(QDir(dir.filePath("AEQ/IR")).exists());
    EXPECT_EQ(portable.Paths.AppPath, dir.path());
    EXPECT_EQ(portable.Paths.DataPath, dir.path());
    EXPECT_EQ(portable.Paths.HandOverPath, dir.path() + "/Bin/bin.ini");
    EXPECT_EQ(portable.Paths.ToolExePath, dir.path() + "/Bin/eqwizard");

    QFile blocker(dir.filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where a folder should be
    blocker.close();
    EXPECT_EQ(InstallPaths::InitInstallPaths(dir.filePath("blocked")).Missing,
              dir.filePath("blocked"));
    ASSERT_TRUE(QDir(dir.path()).mkpath("user"));
    // Here the program folder exists but a file takes the place of AEQ, so Missing names that
    // subfolder and not the folder passed in.
    ASSERT_TRUE(QFile::copy(dir.filePath("blocked"), dir.filePath("user/AEQ")));
    EXPECT_EQ(InstallPaths::InitInstallPaths(dir.filePath("user")).Missing,
              dir.filePath("user/AEQ"));
}

// Installed: the user's files go to a folder that does not exist yet (an empty home), the
// hand-over file to a private folder of the runtime folder; the shipped data stay untouched.
TEST(InstallPathsTest, InstalledFoldersAreCreatedApart) {
    QTemporaryDir dir;
    // Only the data folder is made; the home, run and libexec paths do not exist when the call
    // starts.
    ASSERT_TRUE(QDir(dir.path()).mkpath("share/rackpilot"));
    const Platform::AppFolders folders{dir.filePath("share/rackpilot"),
                                       dir.filePath("home/.local/share/rackpilot"),
                                       dir.filePath("run/rackpilot/bin.ini"),
                                       dir.filePath("libexec/rackpilot/Bin/eqwizard")};
    const InstallPaths::Started installed = InstallPaths::InitInstallPaths(folders);
    EXPECT_EQ(installed.Missing, "");
    EXPECT_EQ(installed.Paths.AppPath, folders.userFolder);
    EXPECT_EQ(installed.Paths.DataPath, folders.dataFolder);
    EXPECT_EQ(installed.Paths.AeqPath, folders.userFolder + "/AEQ");
    EXPECT_EQ(installed.Paths.HandOverPath, folders.handOverFile);
    EXPECT_EQ(installed.Paths.ToolExePath, folders.toolExe);
    for (const char* f : {"AEQ/Post Target", "AEQ/Project", "FIR", "Preset", "Project", "Backup"})
        EXPECT_TRUE(QDir(folders.userFolder + "/" + f).exists()) << f;
    EXPECT_TRUE(QDir(folders.dataFolder).isEmpty());
    const QFile::Permissions p = QFileInfo(dir.filePath("run/rackpilot")).permissions();
    // In QFile::Permissions 0x0070 holds the group bits and 0x0007 those of others; none of them
    // may be set.
    EXPECT_EQ(int(p) & 0x0077, 0);  // the hand-over folder is private
}

TEST(LocaleTest, ScreenScaleAndDecimalComma) {
    // The scale is the dpi over 96: 120 / 96 = 1.25.
    const LocaleFacts::Facts comma = LocaleFacts::InitLocale(120, ",");
    EXPECT_DOUBLE_EQ(comma.ScreenScale, 1.25);
    EXPECT_EQ(comma.DecimalComma, 1);
    const LocaleFacts::Facts point = LocaleFacts::InitLocale(96, ".");
    EXPECT_DOUBLE_EQ(point.ScreenScale, 1.0);
    EXPECT_EQ(point.DecimalComma, 0);
}

}  // namespace
