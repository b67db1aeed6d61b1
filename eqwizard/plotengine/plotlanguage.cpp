// eqwizard/plotengine/plotlanguage.cpp — language texts of the plots.
#include "eqwizard/plotengine/plotlanguage.h"

#include <QRegularExpression>
#include <QStringList>

#include "eqwizard/plotengine/plotshared.h"
#include "platform/savefile.h"
#include "platform/textlines.h"

bool PlotLanguage::LoadFile(const QString& path) {
    const auto bytes = Platform::ReadWholeFile(path, Platform::kMaxTextTableBytes);
    if (!bytes) return false;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(bytes->data()),
                                           qsizetype(bytes->size()));
    QHash<QString, QString> en, cn;
    QHash<QString, QString>* section = nullptr;
    for (const QString& raw : text.split(QRegularExpression("\r\n|\r|\n"))) {
        const QString line = raw.trimmed();
        if (line.startsWith('[')) {
            section = line.contains("StringEN") ? &en : (line.contains("StringCN") ? &cn : nullptr);
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (section && eq > 0) section->insert(line.left(eq).trimmed(), line.mid(eq + 1));
    }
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

void FillPlotTypeNames(const PlotLanguage& lang) {
    for (int i = 0; i < 6; ++i)
        PlotShared::PlotTypeNames[std::size_t(i)] = lang.GetLangText(kPlotTypeKeys[i]);
}
