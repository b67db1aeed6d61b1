// The tool's language table: section matching, entry rules, English by position, the lookup by
// language index and the missing file.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "eqwizard/shell/modcommon.h"
#include "eqwizard/shell/modlanguage.h"
#include "eqwizard/shell/modlanguagestrings.h"
#include "platform/textlines.h"

namespace {

using namespace eqwizard;

class LanguageTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        eqwizard::ModCommon::BaseFolder = home.path();
    }
    void TearDown() override {
        eqwizard::ModCommon::ResetState();
        eqwizard::ModLanguage::ResetState();
        eqwizard::ModLanguageStrings::ResetState();
    }
    void Load(const QByteArray& text) {
        QFile f(home.filePath("RackLanguagesAeq.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        f.close();
        eqwizard::ModLanguage::LoadLanguageFile();
    }
    QTemporaryDir home;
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
    EXPECT_EQ(eqwizard::ModLanguage::LangKeys,
              QStringList({"StrA", "StrB", "StrC", "StrEmpty", ";StrRemark"}));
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
        {1, "StrC", "丙"},      // text ends at the second "="
        {2, "StrA", "Alpha"},   // only 1 is Chinese
        {-1, "StrA", "Alpha"},
        {1, "stra", ""},        // case-sensitive
        {0, "StrMissing", ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.key);
        eqwizard::ModLanguage::LanguageIndex = c.language;
        EXPECT_EQ(eqwizard::ModLanguage::GetLangText(QString::fromUtf8(c.key)), c.text);
    }
}

TEST_F(LanguageTest, CrLfAndCrLinesAndOtherLetterCase) {
    Load("[StringEN]\r\nStrA=Alpha\r\n[StringCN]\rStrA=甲\r[stringcn]\rStrA=wrong\r");
    eqwizard::ModLanguage::LanguageIndex = 1;
    EXPECT_EQ(eqwizard::ModLanguage::GetLangText("StrA"), "甲");
    // A header in other letter case opens nothing.
    EXPECT_TRUE(eqwizard::ModLanguage::SectionKeys(eqwizard::ModLanguage::LanguageLines, "STRINGCN").isEmpty());
}

TEST_F(LanguageTest, MissingFileGivesBlanks) {
    eqwizard::ModLanguage::LoadLanguageFile();
    EXPECT_EQ(eqwizard::ModLanguage::LangKeys.size(), 501);
    EXPECT_EQ(eqwizard::ModLanguage::GetLangText(" "), " ");
    EXPECT_EQ(eqwizard::ModLanguage::GetLangText("StrLevellc"), "");
    // Texts built without a table keep only their fixed parts.
    eqwizard::ModLanguageStrings::BuildLanguageTexts();
    EXPECT_EQ(eqwizard::ModLanguageStrings::TargetTexts.value(0), " [dB]");
    EXPECT_EQ(eqwizard::ModLanguageStrings::MainButtonTexts.value(1), "IR");
    EXPECT_EQ(eqwizard::ModLanguageStrings::AddButtonText, "ADD");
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
    EXPECT_EQ(eqwizard::ModLanguage::LangKeys.size(), Platform::kMaxTextTableKeys);
    EXPECT_EQ(eqwizard::ModLanguage::LangTextsEN.size(), Platform::kMaxTextTableKeys);
    EXPECT_EQ(eqwizard::ModLanguage::GetLangText("K32767"), "e");
    EXPECT_EQ(eqwizard::ModLanguage::GetLangText("K32768"), "");

    QByteArray large = kTable;
    large += QByteArray(Platform::kMaxTextTableBytes + 1 - large.size(), ';');
    Load(large);
    EXPECT_EQ(eqwizard::ModLanguage::LangKeys.size(), 501);
    EXPECT_EQ(eqwizard::ModLanguage::GetLangText("StrA"), "");
    EXPECT_TRUE(eqwizard::ModLanguage::LanguageLines.isEmpty());
}

TEST_F(LanguageTest, ShippedTableHasEveryKeyInBothLanguages) {
    QFile shipped(QStringLiteral(EQWIZARD_DATA_DIR "/RackLanguagesAeq.ini"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    Load(shipped.readAll());
    EXPECT_EQ(eqwizard::ModLanguage::LangTextsEN.size(), eqwizard::ModLanguage::LangKeys.size());
    const QStringList en = eqwizard::ModLanguage::SectionKeys(eqwizard::ModLanguage::LanguageLines, "StringEN");
    EXPECT_EQ(en, eqwizard::ModLanguage::LangKeys);  // the same keys in the same order
    for (qint16 language : {0, 1}) {
        eqwizard::ModLanguage::LanguageIndex = language;
        eqwizard::ModLanguageStrings::BuildLanguageTexts();
        eqwizard::ModLanguageStrings::SetLanguageTexts();
        for (const QStringList* list :
             {&eqwizard::ModLanguageStrings::InfoPageTexts, &eqwizard::ModLanguageStrings::MessageTexts,
              &eqwizard::ModLanguageStrings::SaveDialogTexts, &eqwizard::ModLanguageStrings::MicTestDialogTexts,
              &eqwizard::ModLanguageStrings::SettingsDialogTexts, &eqwizard::ModLanguageStrings::OffOnTexts})
            for (const QString& t : *list) EXPECT_FALSE(t.trimmed().isEmpty()) << language;
    }
    EXPECT_EQ(eqwizard::ModLanguageStrings::MicTestDialogTexts.size(), 11);
    EXPECT_EQ(eqwizard::ModLanguageStrings::MessageTexts.size(), 31);
    EXPECT_EQ(eqwizard::ModLanguageStrings::SaveDialogTexts.size(), 16);
    EXPECT_EQ(eqwizard::ModLanguageStrings::MainButtonTexts[2], eqwizard::ModLanguageStrings::PanelTitleTexts[8]);
    EXPECT_EQ(eqwizard::ModLanguageStrings::MicTestDialogTexts[5], eqwizard::ModLanguageStrings::MeasureDialogTexts[8]);
}

}  // namespace
