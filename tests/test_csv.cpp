// The CSV writer: numbers that read back to the same double under the
// locale, the field separator a spreadsheet of that locale expects, and the
// quoting of RFC 4180.
#include <gtest/gtest.h>

#include "csv.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// The locale belongs to the whole process, so the destructor puts "C" back even when a failed
// ASSERT leaves the test early. Tests that expect a decimal point depend on it.
struct Locale {
    explicit Locale(const char* nom)
    {
#ifdef _WIN32
        if (std::strcmp(nom, "fr_FR.UTF-8") == 0) nom = "French_France.1252";
#endif
        // setlocale returns null and changes nothing when the system lacks the name, so the caller
        // must check this flag.
        actif = std::setlocale(LC_ALL, nom) != nullptr;
    }
    ~Locale() { std::setlocale(LC_ALL, "C"); }
    bool actif;
};

} // namespace

TEST(Csv, NombresExactsEtCourts)
{
    // The texts carry just enough digits: 1/3 reads back from 16, while 0.1 + 0.2 needs 17 to stay
    // distinct from 0.3.
    const struct {
        double v;
        const char* texte;
    } cas[] = {
        {0.1, "0.1"},
        {1.5, "1.5"},
        {-2, "-2"},
        {1.0 / 3.0, "0.3333333333333333"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e-9, "1e-09"},
        {123456789012.5, "123456789012.5"},
        {5e-324, "5e-324"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(texteExact(c.v), c.texte);
        // The comparison is exact, so a text that loses even the last bit fails.
        EXPECT_EQ(std::strtod(texteExact(c.v).c_str(), nullptr), c.v);
    }
    EXPECT_EQ(separateurChamps(), ',');
}

TEST(Csv, VirguleDecimaleEtPointVirgule)
{
    Locale fr("fr_FR.UTF-8");
    ASSERT_TRUE(fr.actif) << "locale missing: scripts/test generates fr_FR.UTF-8";
    EXPECT_EQ(texteExact(1.5), "1,5");
    EXPECT_EQ(texteExact(1.0 / 3.0), "0,3333333333333333");
    EXPECT_EQ(separateurChamps(), ';');
    // The comma in 0,25 needs no quotes because the separator is ';'. The expected literal is
    // split after \xBF because the C of Concentration is a hex digit and would be taken into the
    // escape.
    EXPECT_EQ(texteCsv({{"Concentration", texteExact(0.25)}}, separateurChamps()),
              "\xEF\xBB\xBF" "Concentration;0,25\r\n");
}

TEST(Csv, GuillemetsSelonRfc4180)
{
    const std::string bom = "\xEF\xBB\xBF";
    const struct {
        std::vector<std::vector<std::string>> lignes;
        char separateur;
        std::string attendu;
    } cas[] = {
        {{{"a", "b"}, {"1", "2"}}, ',', "a,b\r\n1,2\r\n"},
        {{{"1,5", "2"}}, ',', "\"1,5\",2\r\n"},            // the separator
        {{{"1,5", "2"}}, ';', "1,5;2\r\n"},                // not the separator here
        {{{"a;b"}}, ';', "\"a;b\"\r\n"},
        {{{"say \"hi\""}}, ',', "\"say \"\"hi\"\"\"\r\n"}, // quotes doubled
        {{{"two\nlines", "x"}}, ',', "\"two\nlines\",x\r\n"},
        {{{"µg/mL", "R²"}, {}, {"x"}}, ',', "µg/mL,R²\r\n\r\nx\r\n"},   // a blank line stays
        {{{"", "", "3"}}, ',', ",,3\r\n"},
    };
    for (const auto& c : cas) EXPECT_EQ(texteCsv(c.lignes, c.separateur), bom + c.attendu);
}
