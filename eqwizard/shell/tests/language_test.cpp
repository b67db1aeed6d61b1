// The tool's language table: section matching, entry rules, English by position, the lookup by
// language index and the missing file.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "common/text/languagefile.h"
#include "eqwizard/shell/wizardlanguagetable.h"
#include "eqwizard/shell/wizardlanguagetexts.h"
#include "platform/textlines.h"

namespace {

using namespace eqwizard;

class LanguageTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(home.isValid()); }
    void Load(const QByteArray& text) {
        QFile f(home.filePath("RackLanguagesAeq.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        f.close();
        table = LoadLanguageFile(home.path());
    }
    QTemporaryDir home;
    LanguageTable table;  // what the last load returned
};

// LF-only lines; indented headers; a header holding the name between other words; a duplicate
// section (ignored); an entry with a second "="; an empty text; a comment line without "=";
// the English section listing two keys in the other order.
const QByteArray kTable =
    "  [StringEN]  \n"
    "StrA=Alpha\n"
    "; remark without an equals sign\n"
    "StrC=Gamma=ignored\n"
    "StrB=Beta\n"
    "StrEmpty=\n"
    "[xxStringCNyy]\n"
    "StrA=甲\n"
    "StrB=乙\n"
    "StrC=丙=x\n"
    "StrEmpty=\n"
    ";StrRemark=注\n"
    "[StringCN]\n"
    "StrA=duplicate section\n";

TEST_F(LanguageTest, ParserAndLookup) {
    Load(kTable);
    EXPECT_EQ(table.LangKeys, QStringList({"StrA", "StrB", "StrC", "StrEmpty", ";StrRemark"}));
    struct Case {
        qint16 language;
        const char* key;
        QString text;
    };
    const Case kCases[] = {
        {0, "StrA", "Alpha"},
        {0, "StrB", "Gamma"},  // English by position: StrB is the second key
        {0, "StrC", "Beta"},
        {0, "StrEmpty", ""},
        {0, ";StrRemark", ""},  // the English section is shorter
        {1, ";StrRemark", "注"},
        {1, "StrA", "甲"},
        {1, "StrC", "丙"},     // text ends at the second "="
        {2, "StrA", "Alpha"},  // only 1 is Chinese
        {-1, "StrA", "Alpha"},
        {1, "stra", ""},  // case-sensitive
        {0, "StrMissing", ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.key);
        table.LanguageIndex = c.language;
        EXPECT_EQ(table.GetLangText(QString::fromUtf8(c.key)), c.text);
    }
}

TEST_F(LanguageTest, CrLfAndCrLinesAndOtherLetterCase) {
    Load("[StringEN]\r\nStrA=Alpha\r\n[StringCN]\rStrA=甲\r[stringcn]\rStrA=wrong\r");
    table.LanguageIndex = 1;
    EXPECT_EQ(table.GetLangText("StrA"), "甲");
    // A header in other letter case opens nothing.
    EXPECT_TRUE(LanguageFile::SectionKeys(table.LanguageLines, "STRINGCN").isEmpty());
}

TEST_F(LanguageTest, MissingFileGivesBlanks) {
    table = LoadLanguageFile(home.path());
    EXPECT_EQ(table.LangKeys.size(), 501);
    EXPECT_EQ(table.GetLangText(" "), " ");
    EXPECT_EQ(table.GetLangText("StrLevellc"), "");
    // Texts built without a table keep only their fixed parts.
    const LanguageTexts texts = BuildLanguageTexts(table);
    EXPECT_EQ(texts.TargetTexts.value(0), " [dB]");
    EXPECT_EQ(texts.MainButtonTexts.value(1), "IR");
    EXPECT_EQ(texts.AddButtonText, "ADD");
}

// A table larger than any of ours is not read (the missing table stands); a section's entries
// beyond the key limit are not parsed.
TEST_F(LanguageTest, HostileTablesStopAtTheSizeAndKeyLimits) {
    QByteArray cn = "[StringCN]\n", en = "[StringEN]\n";
    for (qsizetype i = 0; i < Platform::kMaxTextTableKeys + 10; ++i) {
        cn += "K" + QByteArray::number(i) + "=c\n";
        en += "K" + QByteArray::number(i) + "=e\n";
    }
    ASSERT_LE(cn.size() + en.size(), Platform::kMaxTextTableBytes);
    Load(cn + en);
    EXPECT_EQ(table.LangKeys.size(), Platform::kMaxTextTableKeys);
    EXPECT_EQ(table.LangTextsEN.size(), Platform::kMaxTextTableKeys);
    EXPECT_EQ(table.GetLangText("K32767"), "e");
    EXPECT_EQ(table.GetLangText("K32768"), "");

    QByteArray large = kTable;
    large += QByteArray(Platform::kMaxTextTableBytes + 1 - large.size(), ';');
    Load(large);
    EXPECT_EQ(table.LangKeys.size(), 501);
    EXPECT_EQ(table.GetLangText("StrA"), "");
    EXPECT_TRUE(table.LanguageLines.isEmpty());
}

TEST_F(LanguageTest, ShippedTableHasEveryKeyInBothLanguages) {
    QFile shipped(QStringLiteral(EQWIZARD_DATA_DIR "/RackLanguagesAeq.ini"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    Load(shipped.readAll());
    EXPECT_EQ(table.LangTextsEN.size(), table.LangKeys.size());
    const QStringList en = LanguageFile::SectionKeys(table.LanguageLines, "StringEN");
    EXPECT_EQ(en, table.LangKeys);  // the same keys in the same order
    LanguageTexts texts;
    for (qint16 language : {0, 1}) {
        table.LanguageIndex = language;
        texts = BuildLanguageTexts(table);
        for (const QStringList* list :
             {&texts.InfoPageTexts, &texts.MessageTexts, &texts.SaveDialogTexts,
              &texts.MicTestDialogTexts, &texts.SettingsDialogTexts, &texts.OffOnTexts})
            for (const QString& t : *list) EXPECT_FALSE(t.trimmed().isEmpty()) << language;
    }
    EXPECT_EQ(texts.MicTestDialogTexts.size(), 11);
    EXPECT_EQ(texts.MessageTexts.size(), 31);
    EXPECT_EQ(texts.SaveDialogTexts.size(), 16);
    EXPECT_EQ(texts.MainButtonTexts[2], texts.PanelTitleTexts[8]);
    EXPECT_EQ(texts.MicTestDialogTexts[5], texts.MeasureDialogTexts[8]);
}

}  // namespace
