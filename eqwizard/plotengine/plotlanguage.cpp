// eqwizard/plotengine/plotlanguage.cpp — language texts of the plots.
#include "eqwizard/plotengine/plotlanguage.h"

#include <QStringList>

#include "common/text/languagefile.h"

// Keeps one text table per language and looks keys up with a fallback from Chinese to English to
// the key itself. LoadFile fills fresh tables and swaps them in at the end, so a file that yields
// no lines changes nothing, while a successful load also drops texts added through SetText.
bool PlotLanguage::LoadFile(const QString& path) {
    const QStringList lines = LanguageFile::ReadLines(path);
    if (lines.isEmpty()) return false;
    QHash<QString, QString> en, cn;
    for (const auto& [key, text] : LanguageFile::SectionEntries(lines, QStringLiteral("StringEN")))
        en.insert(key, text);
    for (const auto& [key, text] : LanguageFile::SectionEntries(lines, QStringLiteral("StringCN")))
        cn.insert(key, text);
    m_en = std::move(en);
    m_cn = std::move(cn);
    return true;
}

void PlotLanguage::SetText(qint16 language, const QString& key, const QString& text) {
    (language == 0 ? m_en : m_cn).insert(key, text);
}

QString PlotLanguage::GetLangText(const QString& key) const {
    if (Language != 0) {
        const auto it = m_cn.constFind(key);
        if (it != m_cn.constEnd()) return *it;
    }
    const auto it = m_en.constFind(key);
    return it != m_en.constEnd() ? *it : key;
}

// Stores copies of the texts, so it has to run again after the language or the tables change.
void FillPlotTypeNames(PlotLanguage& lang) {
    for (int i = 0; i < 6; ++i)
        lang.PlotTypeNames[std::size_t(i)] = lang.GetLangText(kPlotTypeKeys[i]);
}
