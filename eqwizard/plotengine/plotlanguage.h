// eqwizard/plotengine/plotlanguage.h — what the plots need of the tool's language: the text of a
// key in the current language, the language index (0 English, else Chinese) and the decimal
// separator numbers are shown and typed with. The tool's language table fills one; tests load
// a small file of the same shape.
#pragma once
#include <QChar>
#include <QHash>
#include <QString>
#include <QtGlobal>
#include <array>

class PlotLanguage {
public:
    qint16 Language = 0;  // 0 English, any other value Chinese
    QChar Decimal = '.';

    // Reads "[StringEN]" and "[StringCN]" sections of key=text lines (UTF-8; CR LF, CR or LF).
    // False when the file cannot be read; the table then stays as it was.
    bool LoadFile(const QString& path);
    void SetText(qint16 language, const QString& key, const QString& text);
    // Text of key in the current language; the English text when the Chinese one is missing,
    // the key itself when neither exists.
    QString GetLangText(const QString& key) const;
    bool DecimalComma() const { return Decimal != '.'; }
    // The six plot kind names, as FillPlotTypeNames left them.
    std::array<QString, 6> PlotTypeNames;

private:
    QHash<QString, QString> m_en, m_cn;
};

// Keys of the six plot kind names.
inline constexpr const char* kPlotTypeKeys[6] = {"StrUcMenu_0", "StrMAGNITUDE", "StrPHASE",
                                                 "StrUcMenu_3", "StrUcMenu_4", "StrUcMenu_5"};
// Fills lang.PlotTypeNames from the language.
void FillPlotTypeNames(PlotLanguage& lang);
