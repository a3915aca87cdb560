// How typed texts and pasted fields, read by one rule, become numbers under
// each locale the lab may run: the plain C locale, English, French and German.
#include <gtest/gtest.h>

#include "nombre.h"

#include <clocale>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// Every category switched for the life of the object, back to "C" after.
class Locale {
public:
    explicit Locale(const char* nom) : actif(std::setlocale(LC_ALL, nomSysteme(nom)) != nullptr) {}
    ~Locale() { std::setlocale(LC_ALL, "C"); }
    bool actif;

private:
    static const char* nomSysteme(const char* nom)
    {
#ifdef _WIN32
        if (std::strcmp(nom, "en_US.UTF-8") == 0) return "English_United States.1252";
        if (std::strcmp(nom, "fr_FR.UTF-8") == 0) return "French_France.1252";
        if (std::strcmp(nom, "de_DE.UTF-8") == 0) return "German_Germany.1252";
#endif
        return nom;
    }
};

const char* const nbsp = "\xC2\xA0";
const char* const nnbsp = "\xE2\x80\xAF";

struct Cas {
    std::string champ;
    std::optional<double> c, en, fr, de;   // none: not a number
};

const std::optional<double> non = std::nullopt;

} // namespace

// One row per field, one column per locale.
TEST(Nombre, ChampsCollesDansLesQuatreLocales)
{
    const std::vector<Cas> cas = {
        // Plain numbers, with either separator alone as the decimal one.
        {"42", 42, 42, 42, 42},
        {"-0.5", -0.5, -0.5, -0.5, -0.5},
        {"+3", 3, 3, 3, 3},
        {"15,6", 15.6, 15.6, 15.6, 15.6},
        {"1.52", 1.52, 1.52, 1.52, 1.52},
        {".5", 0.5, 0.5, 0.5, 0.5},
        {"  2.5 ", 2.5, 2.5, 2.5, 2.5},
        {std::string(nbsp) + "7" + nnbsp, 7, 7, 7, 7},
        // The locale's grouping, read whole.
        {"1,520", non, 1520, 1.52, 1.52},
        {"149,800", non, 149800, 149.8, 149.8},
        {"1,520.00", non, 1520, non, non},
        {"149,800.00", non, 149800, non, non},
        {"1,234,567.5", non, 1234567.5, non, non},
        {"1,520.5", non, 1520.5, non, non},
        {"-1,520", non, -1520, -1.52, -1.52},
        {"1 520,5", non, non, 1520.5, non},
        {std::string("1") + nbsp + "520,5", non, non, 1520.5, non},
        {std::string("1") + nnbsp + "520,5", non, non, 1520.5, non},
        {"149 800", non, non, 149800, non},
        {"1 234 567", non, non, 1234567, non},
        {"1.520,5", non, non, non, 1520.5},
        {"1.520", 1.52, 1.52, 1.52, 1520},
        {"1.234.567", non, non, non, 1234567},
        // Groups of three after a first of one to three: anything else is
        // the single-separator rule, or nothing.
        {"1,5200", 1.52, 1.52, 1.52, 1.52},
        {"1234,567", 1234.567, 1234.567, 1234.567, 1234.567},
        {"0,125", 0.125, 0.125, 0.125, 0.125},
        {"1,52,000", non, non, non, non},
        {"1,2,3", non, non, non, non},
        {"12 mg", non, non, non, non},
        // Exponents stay numbers.
        {"1e5", 1e5, 1e5, 1e5, 1e5},
        {"2,5E-3", 2.5e-3, 2.5e-3, 2.5e-3, 2.5e-3},
        {"-2.5e+3", -2500, -2500, -2500, -2500},
        {"1e", non, non, non, non},
        {"e5", non, non, non, non},
        // Never numbers, in any case and with any sign.
        {"0x10", non, non, non, non},
        {"-0X1p3", non, non, non, non},
        {"nan", non, non, non, non},
        {"-NaN", non, non, non, non},
        {"inf", non, non, non, non},
        {"+Inf", non, non, non, non},
        {"-INFINITY", non, non, non, non},
        {"1e999", non, non, non, non},
        {"Conc (ng/mL)", non, non, non, non},
        {"12abc", non, non, non, non},
        {"o.5", non, non, non, non},
        {"abc", non, non, non, non},
        {"0x1p4", non, non, non, non},
        {"", non, non, non, non},
        {"-", non, non, non, non},
        {".", non, non, non, non},
        {"4\r5", non, non, non, non},
    };
    const char* const locales[] = {"C", "en_US.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8"};
    for (int l = 0; l < 4; ++l) {
        Locale loc(locales[l]);
        ASSERT_TRUE(loc.actif) << "locale missing: scripts/test generates " << locales[l];
        for (const Cas& k : cas) {
            const std::optional<double> attendu[] = {k.c, k.en, k.fr, k.de};
            SCOPED_TRACE(std::string(locales[l]) + " \"" + k.champ + "\"");
            const std::optional<double> lu = lireNombre(k.champ);
            ASSERT_EQ(lu.has_value(), attendu[l].has_value()) << (lu ? *lu : 0.0);
            if (lu) {
                EXPECT_DOUBLE_EQ(*lu, *attendu[l]);
            }
        }
    }
}

TEST(Nombre, EspacesAutour)
{
    EXPECT_EQ(sansEspacesAutour(" \t 1 2 \n"), "1 2");
    EXPECT_EQ(sansEspacesAutour(std::string(nbsp) + nnbsp + "x" + nnbsp + nbsp), "x");
    EXPECT_EQ(sansEspacesAutour("   "), "");
    EXPECT_EQ(sansEspacesAutour("4\r5"), "4\r5");
}
