/*
 * Maps a locale to a Windows user-interface language identifier by scanning one fixed table of
 * language and territory rows. userInterfaceLanguageId picks the first of the system's interface
 * languages and hands it to windowsLanguageId. An exact language and territory row wins; otherwise
 * the language's first row in the table is used, and a language without rows gives 0.
 */
#include "translation/ui_language.h"

#include <QStringList>
#include <array>

namespace pw
{

namespace
{

// One table row; the table's order matters, because the first row of each language is the one used
// when no territory matches.
struct LanguageId {
    QLocale::Language language;
    QLocale::Territory territory; // AnyTerritory: the language's main identifier
    int id;
};

using L = QLocale;

// The languages of the language files the program knows, with the countries that Windows
// gives identifiers of their own. Each language's first row is its main identifier.
constexpr std::array kLanguageIds{
    LanguageId{L::English, L::UnitedStates, 1033},
    LanguageId{L::English, L::UnitedKingdom, 2057},
    LanguageId{L::English, L::Australia, 3081},
    LanguageId{L::English, L::Canada, 4105},
    LanguageId{L::English, L::NewZealand, 5129},
    LanguageId{L::English, L::Ireland, 6153},
    LanguageId{L::English, L::SouthAfrica, 7177},
    LanguageId{L::English, L::India, 16393},
    LanguageId{L::German, L::Germany, 1031},
    LanguageId{L::German, L::Switzerland, 2055},
    LanguageId{L::German, L::Austria, 3079},
    LanguageId{L::German, L::Luxembourg, 4103},
    LanguageId{L::German, L::Liechtenstein, 5127},
    LanguageId{L::French, L::France, 1036},
    LanguageId{L::French, L::Belgium, 2060},
    LanguageId{L::French, L::Canada, 3084},
    LanguageId{L::French, L::Switzerland, 4108},
    LanguageId{L::French, L::Luxembourg, 5132},
    LanguageId{L::French, L::Monaco, 6156},
    LanguageId{L::Spanish, L::Spain, 3082},
    LanguageId{L::Spanish, L::Mexico, 2058},
    LanguageId{L::Spanish, L::Guatemala, 4106},
    LanguageId{L::Spanish, L::CostaRica, 5130},
    LanguageId{L::Spanish, L::Panama, 6154},
    LanguageId{L::Spanish, L::DominicanRepublic, 7178},
    LanguageId{L::Spanish, L::Venezuela, 8202},
    LanguageId{L::Spanish, L::Colombia, 9226},
    LanguageId{L::Spanish, L::Peru, 10250},
    LanguageId{L::Spanish, L::Argentina, 11274},
    LanguageId{L::Spanish, L::Ecuador, 12298},
    LanguageId{L::Spanish, L::Chile, 13322},
    LanguageId{L::Spanish, L::Uruguay, 14346},
    LanguageId{L::Spanish, L::Paraguay, 15370},
    LanguageId{L::Spanish, L::Bolivia, 16394},
    LanguageId{L::Spanish, L::ElSalvador, 17418},
    LanguageId{L::Spanish, L::Honduras, 18442},
    LanguageId{L::Spanish, L::Nicaragua, 19466},
    LanguageId{L::Spanish, L::PuertoRico, 20490},
    LanguageId{L::Spanish, L::UnitedStates, 21514},
    LanguageId{L::Turkish, L::AnyTerritory, 1055},
    LanguageId{L::Albanian, L::AnyTerritory, 1052},
    LanguageId{L::Arabic, L::SaudiArabia, 1025},
    LanguageId{L::Arabic, L::Iraq, 2049},
    LanguageId{L::Arabic, L::Egypt, 3073},
    LanguageId{L::Arabic, L::UnitedArabEmirates, 14337},
    LanguageId{L::Bulgarian, L::AnyTerritory, 1026},
    LanguageId{L::Chinese, L::China, 2052},
    LanguageId{L::Chinese, L::Taiwan, 1028},
    LanguageId{L::Chinese, L::HongKong, 3076},
    LanguageId{L::Chinese, L::Singapore, 4100},
    LanguageId{L::Chinese, L::Macao, 5124},
    LanguageId{L::Czech, L::AnyTerritory, 1029},
    LanguageId{L::Danish, L::AnyTerritory, 1030},
    LanguageId{L::Dutch, L::Netherlands, 1043},
    LanguageId{L::Dutch, L::Belgium, 2067},
    LanguageId{L::Finnish, L::AnyTerritory, 1035},
    LanguageId{L::Greek, L::AnyTerritory, 1032},
    LanguageId{L::Hebrew, L::AnyTerritory, 1037},
    LanguageId{L::Hungarian, L::AnyTerritory, 1038},
    LanguageId{L::Italian, L::Italy, 1040},
    LanguageId{L::Italian, L::Switzerland, 2064},
    LanguageId{L::Japanese, L::AnyTerritory, 1041},
    LanguageId{L::Korean, L::AnyTerritory, 1042},
    LanguageId{L::NorwegianBokmal, L::AnyTerritory, 1044},
    LanguageId{L::Persian, L::AnyTerritory, 1065},
    LanguageId{L::Polish, L::AnyTerritory, 1045},
    LanguageId{L::Portuguese, L::Brazil, 1046},
    LanguageId{L::Portuguese, L::Portugal, 2070},
    LanguageId{L::Romanian, L::AnyTerritory, 1048},
    LanguageId{L::Russian, L::AnyTerritory, 1049},
    LanguageId{L::Slovak, L::AnyTerritory, 1051},
    LanguageId{L::Slovenian, L::AnyTerritory, 1060},
    LanguageId{L::Swedish, L::Sweden, 1053},
    LanguageId{L::Swedish, L::Finland, 2077},
    LanguageId{L::Ukrainian, L::AnyTerritory, 1058},
    LanguageId{L::Vietnamese, L::AnyTerritory, 1066},
};

} // namespace

// Example: German (Belgium) has no row of its own, so the scan remembers 1031 from the first
// German row and returns it. Spanish (Spain) gives 3082 even though Mexico's 2058 is smaller,
// because Spain is listed first.
int windowsLanguageId(const QLocale &locale)
{
    // The C locale has no row in the table, so without this check it would give 0.
    if (locale.language() == QLocale::C)
        return 1033;
    // 0 means that no row of the locale's language has been seen yet; no table row uses 0.
    int main = 0;
    for (const LanguageId &row : kLanguageIds) {
        if (row.language != locale.language())
            continue;
        // An exact territory match wins even after a main identifier has been remembered.
        if (row.territory == locale.territory())
            return row.id;
        // Only the first row of the language is kept. For languages listed with AnyTerritory, that
        // row is the only one.
        if (main == 0)
            main = row.id;
    }
    return main;
}

int userInterfaceLanguageId()
{
    // The display language comes first in uiLanguages (LANGUAGE / LC_MESSAGES on Unix, the
    // Windows display language on Windows); the formats locale stands in when it is empty.
    const QLocale system = QLocale::system();
    // Example: a display language of "de-CH" becomes German (Switzerland), which gives 2055.
    const QStringList ui = system.uiLanguages();
    return windowsLanguageId(ui.isEmpty() ? system : QLocale(ui.first()));
}

} // namespace pw
