// Starting the program: the command line's toolkit options and standards file,
// and the reading of the file named there.
#include <gtest/gtest.h>

#include "aide_gui.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Octets = std::vector<unsigned char>;

Octets enteteStandard() { return Octets{'S', 'T', 'A', 'N', 'D', 'A', 'R', 'D', ' ',
                                        'C', 'U', 'R', 'B', 'E', 0, 0}; }

// Appends one cell record: the double (little-endian here), row, column, 6 zeros.
void ajouterRecord(Octets& o, double v, int ligne, int colonne)
{
    unsigned char r[16] = {};
    std::memcpy(r, &v, 8);
    r[8] = static_cast<unsigned char>(ligne);
    r[9] = static_cast<unsigned char>(colonne);
    o.insert(o.end(), r, r + 16);
}

struct Analyse {
    std::string fichier;
    std::string erreurs;    // what the toolkit reported
};

// The toolkit reports a bad command line through Fl::error: printed on X11, a
// message box on Windows, which would wait for a click. Both are kept here.
std::string* erreursRetenues = nullptr;

void retenirErreur(const char* format, ...)
{
    char texte[4096];
    va_list args;
    va_start(args, format);
    std::vsnprintf(texte, sizeof texte, format, args);
    va_end(args);
    *erreursRetenues += texte;
}

Analyse analyser(std::vector<std::string> mots)
{
    std::vector<char*> argv;
    for (std::string& m : mots) argv.push_back(&m[0]);
    argv.push_back(nullptr);
    Analyse a;
    erreursRetenues = &a.erreurs;
    void (*erreurToolkit)(const char*, ...) = Fl::error;
    Fl::error = retenirErreur;
    a.fichier = lireLigneDeCommande(static_cast<int>(mots.size()), argv.data());
    Fl::error = erreurToolkit;
    erreursRetenues = nullptr;
    return a;
}

int cellulesRemplies(Tableau* t)
{
    int n = 0;
    for (int r = 1; r <= t->getNbLigne(); ++r)
        for (int c = 1; c <= t->getNbColonne(); ++c) n += t->getValeur(r, c) != nullptr;
    return n;
}

} // namespace

TEST(LigneDeCommande, OneWordAfterTheToolkitsOptionsNamesTheFile)
{
    const struct {
        std::vector<std::string> mots;
        const char* fichier;
    } table[] = {
        {{"stdcurve"}, ""},
        {{"stdcurve", "/tmp/assay 1.std"}, "/tmp/assay 1.std"},
        {{"stdcurve", "-title", "Assay", "assay.std"}, "assay.std"},
        {{"stdcurve", "assay.std", "-title", "Assay"}, "assay.std"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.mots.back());
        const Analyse a = analyser(c.mots);
        EXPECT_EQ(a.fichier, c.fichier);
        EXPECT_EQ(a.erreurs, "");
    }
}

TEST(LigneDeCommande, TwoFilesOrAnUnknownOptionGiveTheUsageAndNoFile)
{
    const std::vector<std::string> table[] = {
        {"stdcurve", "a.std", "b.std"},
        {"stdcurve", "-zzz", "a.std"},
        {"stdcurve", "a.std", "-zzz"},
        {"stdcurve", "a.std", "-title"},    // an option without its value
    };
    for (const auto& mots : table) {
        SCOPED_TRACE(mots[1] + " " + mots[2]);
        const Analyse a = analyser(mots);
        EXPECT_EQ(a.fichier, "");
        EXPECT_NE(a.erreurs.find("options are:"), std::string::npos) << a.erreurs;
        EXPECT_NE(a.erreurs.find("-g[eometry]"), std::string::npos) << a.erreurs;
    }
}

TEST(FichierNomme, AStandardsFileFillsTheGridWithoutAWord)
{
    DossierTemporaire dossier;
    DialoguesSimules dialogues;
    Octets octets = enteteStandard();
    ajouterRecord(octets, 0.5, 1, 1);
    ajouterRecord(octets, 12.25, 1, 2);
    ajouterRecord(octets, 8, 3, 1);
    ajouterRecord(octets, -1e-3, 3, 2);
    const std::string chemin = dossier / "assay";
    ecrireOctets(chemin, octets);

    FenetreStandards gui;
    ouvrirFichierNomme(gui.gui, chemin);
    EXPECT_TRUE(dialogues.alertes.empty());
    EXPECT_TRUE(dialogues.demandes.empty()) << "the chooser must not open";
    ASSERT_NE(gui->tableau->getValeur(1, 1), nullptr);
    EXPECT_EQ(*gui->tableau->getValeur(1, 1), 0.5);
    EXPECT_EQ(*gui->tableau->getValeur(1, 2), 12.25);
    EXPECT_EQ(*gui->tableau->getValeur(3, 1), 8);
    EXPECT_EQ(*gui->tableau->getValeur(3, 2), -1e-3);
    EXPECT_EQ(gui->tableau->getValeur(2, 1), nullptr);
    EXPECT_EQ(cellulesRemplies(gui->tableau), 4);
    EXPECT_EQ(gui->fichier, chemin);
    EXPECT_STREQ(gui->fenetre->label(), "assay \u2014 Standard curve");
}

// Told by its first bytes, whatever its name: the standards go first.
TEST(FichierNomme, AFileOfUnknownsIsNotReadTheUserIsToldWhatToDo)
{
    DossierTemporaire dossier;
    Octets data = {'D', 'A', 'T', 'A', '_', '_', '_', '_', 'F', 'I', 'L', 'E', '_', '_', '_', 0, 0};
    ajouterRecord(data, 3, 1, 1);
    for (const char* nom : {"samples.unknowns", "samples.stdcurve", "samples"}) {
        SCOPED_TRACE(nom);
        ecrireOctets(dossier / nom, data);
        DialoguesSimules dialogues;
        FenetreStandards gui;
        ouvrirFichierNomme(gui.gui, dossier / nom);
        EXPECT_EQ(dialogues.alertes, std::vector<std::string>{
            "Read the standards and fit them, then read these unknowns in the evaluation window."});
        EXPECT_EQ(cellulesRemplies(gui->tableau), 0);
        EXPECT_EQ(gui->fichier, "");
        // The dialog to read the standards then opens where the unknowns are.
        readStandardFileCb(nullptr, gui.gui);
        EXPECT_EQ(dialogues.demandes.at(0).dossier, dossier.chemin);
    }
}

TEST(FichierNomme, AnythingElseIsAFileErrorAndLeavesTheWindowEmpty)
{
    DossierTemporaire dossier;
    ecrireOctets(dossier / "empty", {});
    Octets coupe = enteteStandard();
    coupe.resize(10);
    ecrireOctets(dossier / "cut", coupe);

    const std::string chemins[] = {
        dossier / "empty", dossier / "cut", dossier / "missing", dossier.chemin, "",
    };
    for (const std::string& chemin : chemins) {
        SCOPED_TRACE(chemin);
        DialoguesSimules dialogues;
        FenetreStandards gui;
        ouvrirFichierNomme(gui.gui, chemin);
        EXPECT_EQ(dialogues.alertes, std::vector<std::string>{"FILE ERROR"});
        EXPECT_EQ(cellulesRemplies(gui->tableau), 0);
        EXPECT_EQ(gui->ajustement.get(), nullptr);
        // Read or not, the file's folder is where the user works: the Read
        // dialog opens there, while no file of this run says otherwise.
        if (dossierDe(chemin) == dossier.chemin) {
            readStandardFileCb(nullptr, gui.gui);
            EXPECT_EQ(dialogues.demandes.at(0).dossier, dossier.chemin);
        }
    }
}
