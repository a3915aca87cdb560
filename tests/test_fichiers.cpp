// The two binary files, on real files in a temporary folder: the 16-byte cell
// record, the standard file, the data file, saves that fail or cannot say
// everything, and the file chooser that asks for the path.
#include <gtest/gtest.h>

#include "aide_gui.h"
#include "enregistrement.h"
#include "plateforme.h"
#include "tableau.h"


#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <grp.h>
#include <map>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#endif

namespace {

using Octets = std::vector<unsigned char>;

std::uint64_t bits(double v)
{
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// A record built by hand for the files a test writes. This machine is
// little-endian, so the double's memory is already the file's byte order.
Octets record(double v, int ligne, int colonne)
{
    Octets o(16, 0);
    std::memcpy(o.data(), &v, 8);
    o[8] = static_cast<unsigned char>(ligne);
    o[9] = static_cast<unsigned char>(colonne);
    return o;
}

Octets operator+(Octets a, const Octets& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Octets texte(const char* s, size_t n)
{
    return Octets(s, s + n);
}

Octets debut(const Octets& o, size_t n)
{
    return Octets(o.begin(), o.begin() + static_cast<std::ptrdiff_t>(n));
}

// What a save writes with no transformation in force: byte 15 is the kind + 1.
const Octets enteteStandard = texte("STANDARD CURBE\0\1", 16);
// A header as files written before the transformation was kept have it.
const Octets enteteAncien = texte("STANDARD CURBE\0\0", 16);

Octets enteteSous(int octet15)
{
    Octets e = enteteAncien;
    e[15] = static_cast<unsigned char>(octet15);
    return e;
}
const Octets magieData = texte("DATA____FILE___\0", 16);

struct CelluleLue {
    int ligne, colonne;
    double valeur;
};

// The (row, column, value) of every record after a header.
std::vector<CelluleLue> records(const Octets& fichier, size_t entete)
{
    std::vector<CelluleLue> r;
    for (size_t i = entete; i + 16 <= fichier.size(); i += 16) {
        double v;
        std::memcpy(&v, &fichier[i], 8);
        r.push_back({fichier[i + 8], fichier[i + 9], v});
        for (size_t k = i + 10; k < i + 16; ++k) EXPECT_EQ(fichier[k], 0) << "reserved byte " << k;
    }
    return r;
}

std::vector<std::pair<int, int>> places(const std::vector<CelluleLue>& cellules)
{
    std::vector<std::pair<int, int>> p;
    for (const CelluleLue& c : cellules) p.push_back({c.ligne, c.colonne});
    return p;
}

// Every cell's text, row by row: the whole visible state of a grid's values.
std::vector<std::string> contenu(Tableau* t)
{
    std::vector<std::string> r;
    for (int l = 1; l <= t->getNbLigne(); ++l)
        for (int c = 1; c <= t->getNbColonne(); ++c) r.push_back(*t->getTexte(l, c));
    return r;
}

std::vector<std::string> fichiersDe(const std::string& dossier)
{
    std::vector<std::string> noms;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::u8path(dossier)))
        noms.push_back(e.path().filename().u8string());
    std::sort(noms.begin(), noms.end());
    return noms;
}

const double cinq[5][2] = {{0, 0.1}, {10, 0.5}, {20, 0.85}, {40, 1.4}, {80, 2.1}};

void saisirCinqStandards(StdGui* gui)
{
    for (int r = 1; r <= 5; ++r) {
        gui->tableau->setValeur(r, 1, cinq[r - 1][0]);
        gui->tableau->setValeur(r, 2, cinq[r - 1][1]);
    }
}

// A grid of the evaluation window's shape (4 columns, 20 rows), built without a window.
std::unique_ptr<Tableau> grilleData()
{
    std::unique_ptr<Tableau> t(new Tableau(0, 0, 510, 650));
    t->addColonne(2);
    t->addLigne(10);
    return t;
}

const char* const messageOmises = "Cells beyond row or column 255 were not saved.";

} // namespace

// ------------------------------------------------------------ the record

TEST(Enregistrement, LayoutIsLittleEndianRowColumnAndSixZeros)
{
    struct Cas {
        Enregistrement e;
        Octets attendu;
    } table[] = {
        {{1.0, 1, 1}, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 1, 1, 0, 0, 0, 0, 0, 0}},
        {{-2.5, 255, 3}, {0, 0, 0, 0, 0, 0, 0x04, 0xC0, 255, 3, 0, 0, 0, 0, 0, 0}},
        {{0.1, 7, 255}, {0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F, 7, 255, 0, 0, 0, 0, 0, 0}},
    };
    for (const Cas& c : table) {
        SCOPED_TRACE(c.e.valeur);
        Octets o = {0xAA};    // appends after what is there
        encoderEnregistrement(c.e, o);
        ASSERT_EQ(o.size(), 17u);
        EXPECT_EQ(Octets(o.begin() + 1, o.end()), c.attendu);
        const Enregistrement d = decoderEnregistrement(c.attendu.data());
        EXPECT_EQ(d.valeur, c.e.valeur);
        EXPECT_EQ(d.ligne, c.e.ligne);
        EXPECT_EQ(d.colonne, c.e.colonne);
    }
}

TEST(Enregistrement, EveryBitOfTheValueSurvives)
{
    const double valeurs[] = {-0.0, std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::denorm_min(),
                              std::numeric_limits<double>::max(), 6.02214076e23};
    std::uint64_t nanCharge = 0x7FF8000000ABCDEFull;
    double nan;
    std::memcpy(&nan, &nanCharge, sizeof nan);
    std::vector<double> toutes(std::begin(valeurs), std::end(valeurs));
    toutes.push_back(nan);
    for (double v : toutes) {
        Octets o;
        encoderEnregistrement({v, 2, 3}, o);
        EXPECT_EQ(o, record(v, 2, 3));
        EXPECT_EQ(bits(decoderEnregistrement(o.data()).valeur), bits(v));
    }
    // The reserved bytes say nothing on reading.
    Octets bruit = record(4.0, 9, 2);
    for (size_t i = 10; i < 16; ++i) bruit[i] = 0xFF;
    EXPECT_EQ(decoderEnregistrement(bruit.data()).ligne, 9);
    EXPECT_EQ(decoderEnregistrement(bruit.data()).colonne, 2);
}

// ------------------------------------------------------------ the standard file

TEST(FichierStandard, EmptyGridIsTheHeaderAloneAndReadsAsAnEmptyGrid)
{
    DossierTemporaire dossier;
    FenetreStandards gui;
    const std::string chemin = dossier / "vide.std";
    ASSERT_TRUE(ecrireFichierStandard(chemin, gui->tableau, 0).ecrite);
    EXPECT_EQ(lireOctets(chemin), enteteStandard);

    FenetreStandards autre;
    autre->tableau->setValeur(2, 2, 5);
    autre->tableau->setValeur(15, 3, 1);
    EXPECT_EQ(lireFichierStandard(chemin, autre->tableau).statut, Lecture::Lue);
    for (const std::string& texte : contenu(autre->tableau)) EXPECT_EQ(texte, "");
    EXPECT_EQ(autre->tableau->getNbLigne(), 15);
}

TEST(FichierStandard, FiveStandardsWithAFitGoColumnByColumn)
{
    DossierTemporaire dossier;
    DialoguesSimules dialogues;
    FenetreStandards gui;
    saisirCinqStandards(gui.gui);
    curfit(gui.gui);
    const std::string chemin = dossier / "cinq.std";
    dialogues.chemins = {chemin};

    saveStandardFileCb(nullptr, gui.gui);
    EXPECT_EQ(dialogues.enregistrements(), std::vector<bool>{true});
    EXPECT_TRUE(dialogues.alertes.empty());
    ASSERT_NE(gui->ajustement.get(), nullptr) << "saving changes nothing in the window";

    const Octets fichier = lireOctets(chemin);
    ASSERT_EQ(fichier.size(), 256u);
    EXPECT_EQ(Octets(fichier.begin(), fichier.begin() + 16), enteteStandard);
    const std::vector<CelluleLue> cellules = records(fichier, 16);
    std::vector<std::pair<int, int>> ordre;
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 5; ++r) ordre.push_back({r, c});
    EXPECT_EQ(places(cellules), ordre);
    for (const CelluleLue& c : cellules)
        EXPECT_EQ(bits(c.valeur), bits(*gui->tableau->getValeur(c.ligne, c.colonne)));
}

TEST(FichierStandard, ReadingRestoresTheColumnsThenClearsAShownFit)
{
    DossierTemporaire dossier;
    DialoguesSimules dialogues;
    FenetreStandards source;
    saisirCinqStandards(source.gui);
    curfit(source.gui);
    const std::string chemin = dossier / "cinq.std";
    ASSERT_TRUE(ecrireFichierStandard(chemin, source->tableau, 0).ecrite);

    // The file holds the error estimates of the fit it was saved with; they
    // are that fit's, and only the concentrations and readings come back.
    FenetreStandards sansFit;
    dialogues.chemins = {chemin};
    readStandardFileCb(nullptr, sansFit.gui);
    EXPECT_EQ(dialogues.enregistrements(), std::vector<bool>{false});
    std::vector<std::string> attendu = contenu(source->tableau);
    for (size_t i = 2; i < attendu.size(); i += 3) attendu[i] = "";
    EXPECT_EQ(contenu(sansFit->tableau), attendu);
    EXPECT_EQ(sansFit->tableau->getValeur(4, 3), nullptr);

    // With a fit shown: the values come in, then the fit and its column 3 go.
    FenetreStandards avecFit;
    saisirCinqStandards(avecFit.gui);
    avecFit->tableau->setValeur(1, 1, 3);
    curfit(avecFit.gui);
    dialogues.chemins = {chemin};
    readStandardFileCb(nullptr, avecFit.gui);
    EXPECT_EQ(avecFit->ajustement.get(), nullptr);
    EXPECT_STREQ(avecFit->sortie->value(), "  ");
    EXPECT_EQ(*avecFit->tableau->getTexte(1, 1), "0");
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(avecFit->tableau->getValeur(r, 3), nullptr) << r;
    EXPECT_TRUE(dialogues.alertes.empty());
}

// Reading empties every cell first; a record below the last row grows the grid
// to that row; a record that names no cell the grid can have (row 0, column 0,
// a column it lacks, the fit's error column) changes nothing, and grows nothing even when its row lies
// below the grid.
TEST(FichierStandard, ReadingEmptiesTheGridGrowsRowsAndDropsImpossibleCells)
{
    DossierTemporaire dossier;
    FenetreStandards gui;
    Tableau* t = gui->tableau;
    t->setValeur(9, 1, 1.5);
    t->setValeur(2, 1, 8);
    const std::string chemin = dossier / "main.std";
    ecrireOctets(chemin, enteteAncien + record(2.5, 2, 1) + record(20, 20, 1)
                             + record(3, 0, 1) + record(4, 1, 0) + record(5, 1, 4)
                             + record(8, 200, 0) + record(9, 240, 4) + record(10, 0, 0)
                             + record(6, 15, 3) + record(7, 2, 1));

    const LectureStandard l = lireFichierStandard(chemin, t);
    ASSERT_EQ(l.statut, Lecture::Lue);
    EXPECT_FALSE(l.transformation.has_value()) << "a file written before byte 15 was kept";
    ASSERT_EQ(t->getNbLigne(), 20);
    EXPECT_EQ(t->getNbColonne(), 3);
    EXPECT_EQ(*t->getValeur(2, 1), 7.0) << "the later record for a cell wins";
    EXPECT_EQ(t->getValeur(15, 3), nullptr) << "the error column is the fit's, never the file's";
    EXPECT_EQ(*t->getValeur(20, 1), 20.0);
    EXPECT_EQ(t->getValeur(9, 1), nullptr) << "emptied before the file came in";
    EXPECT_EQ(t->trouverEnfant(20, 0)->getTexte(), "20");
    EXPECT_FALSE(t->trouverCellule(20, 3)->isEditable()) << "new rows keep the column read-only";
    int remplies = 0;
    for (const std::string& s : contenu(t)) remplies += !s.empty();
    EXPECT_EQ(remplies, 2);
}

namespace {

// Standards typed by the user into rows 1 to n: a concentration and its reading.
void saisirStandards(StdGui* gui, int n, double pente)
{
    for (int r = 1; r <= n; ++r) {
        validerSaisie(gui->tableau, r, 1, std::to_string(10 * r));
        validerSaisie(gui->tableau, r, 2, std::to_string(pente * r + 0.01 * (r % 3)));
    }
}

} // namespace

// An 8-row assay read over a 13-row one: nothing of the old assay stays, so
// the next fit is that of the 8 standards alone.
TEST(FichierStandard, ReadingOverAnotherAssayLeavesNothingOfIt)
{
    DossierTemporaire dossier;
    DialoguesSimules dialogues;
    FenetreStandards huit;
    saisirStandards(huit.gui, 8, 0.1);
    curfit(huit.gui);
    const std::string chemin = dossier / "huit.std";
    dialogues.chemins = {chemin};
    saveStandardFileCb(nullptr, huit.gui);

    FenetreStandards gui;
    montrer(gui->fenetre);
    saisirStandards(gui.gui, 13, 0.3);
    curfit(gui.gui);
    dialogues.chemins = {chemin};
    dialogues.reponses = {ReponseAbandon::Abandonner};    // the 13 typed standards go
    readStandardFileCb(nullptr, gui.gui);
    EXPECT_EQ(dialogues.questions, std::vector<std::string>{"The standards were changed and not saved."});
    EXPECT_EQ(gui->tableau->getNbLigne(), 15) << "the row count is kept";
    for (int r = 9; r <= 15; ++r)
        for (int c = 1; c <= 3; ++c) EXPECT_EQ(gui->tableau->getValeur(r, c), nullptr) << r << "," << c;
    curfit(gui.gui);
    ASSERT_NE(gui->ajustement.get(), nullptr);
    EXPECT_STREQ(gui->sortie->value(), huit->sortie->value());
    EXPECT_EQ(contenu(gui->tableau), contenu(huit->tableau));
    EXPECT_TRUE(dialogues.alertes.empty());
}

namespace {

// The user types into a shown window: a press on cell (1, 1), then for each
// row its values from column 1 rightwards (Right between them, Left back),
// and Down to the next row, which adds a row past the last one; Up at the end.
void taperLignes(Fl_Window* f, Tableau* t, const std::vector<std::vector<std::string>>& lignes)
{
    const Cellule* d = t->trouverCellule(1, 1);
    envoyerSouris(f, FL_PUSH, d->x() + 5, d->y() + 5);
    envoyerSouris(f, FL_RELEASE, d->x() + 5, d->y() + 5);
    for (size_t r = 0; r < lignes.size(); ++r) {
        if (r > 0) envoyerToucheFenetre(f, FL_Down);
        for (size_t c = 0; c < lignes[r].size(); ++c) {
            if (c > 0) envoyerToucheFenetre(f, FL_Right);
            for (char ch : lignes[r][c]) {
                const char texte[2] = {ch, '\0'};
                envoyerToucheFenetre(f, static_cast<unsigned char>(ch), texte);
            }
        }
        for (size_t c = 1; c < lignes[r].size(); ++c) envoyerToucheFenetre(f, FL_Left);
    }
    // The last cell typed into is committed by leaving it: Enter on the last
    // row would add a row.
    envoyerToucheFenetre(f, FL_Up);
}

std::string nombre(double v)
{
    char tampon[32];
    std::snprintf(tampon, sizeof tampon, "%g", v);
    return tampon;
}

} // namespace

// Thirty standards typed row after row save as 60 records; read into a new
// window they all come back, and saving that window gives the same file.
TEST(FichierStandard, ThirtyStandardsComeBackWhole)
{
    DossierTemporaire dossier;
    DialoguesSimules dialogues;
    FenetreStandards source;
    montrer(source->fenetre);
    std::vector<std::vector<std::string>> lignes;
    for (int r = 1; r <= 30; ++r) lignes.push_back({nombre(1.5 * r), nombre(0.013 * r + 0.002)});
    taperLignes(source->fenetre, source->tableau, lignes);
    ASSERT_EQ(source->tableau->getNbLigne(), 30);
    ASSERT_EQ(*source->tableau->getTexte(30, 2), lignes[29][1]) << "typing reached row 30";

    const std::string chemin = dossier / "trente.std";
    dialogues.chemins = {chemin};
    saveStandardFileCb(nullptr, source.gui);
    const Octets fichier = lireOctets(chemin);
    ASSERT_EQ(fichier.size(), 16u + 60 * 16);

    FenetreStandards relu;
    montrer(relu->fenetre);
    dialogues.chemins = {chemin};
    readStandardFileCb(nullptr, relu.gui);
    ASSERT_EQ(relu->tableau->getNbLigne(), 30);
    EXPECT_EQ(contenu(relu->tableau), contenu(source->tableau));

    dialogues.chemins = {chemin};
    saveStandardFileCb(nullptr, relu.gui);
    EXPECT_EQ(lireOctets(chemin), fichier) << "a second save over the file keeps all 30";
    EXPECT_TRUE(dialogues.alertes.empty());
}

TEST(FichierStandard, TrailingPieceOfARecordIsIgnored)
{
    DossierTemporaire dossier;
    FenetreStandards gui;
    const Octets entier = enteteStandard + record(1, 1, 1) + record(2, 2, 1);
    const Octets coupe = entier + debut(record(3, 3, 1), 15);
    const std::string chemin = dossier / "coupe.std";
    ecrireOctets(chemin, coupe);
    ASSERT_EQ(lireFichierStandard(chemin, gui->tableau).statut, Lecture::Lue);
    EXPECT_EQ(*gui->tableau->getValeur(2, 1), 2.0);
    EXPECT_EQ(gui->tableau->getValeur(3, 1), nullptr);
}

TEST(FichierStandard, WrongHeadersAreRefusedAndChangeNothing)
{
    const struct {
        const char* nom;
        Octets octets;
    } table[] = {
        {"data file", magieData + Octets{0} + record(1, 1, 1)},
        {"empty", {}},
        {"14 bytes", texte("STANDARD CURBE", 14)},
        {"no end byte", texte("STANDARD CURBEX\0", 16) + record(1, 1, 1)},
        {"other case", texte("standard curbe\0\0", 16) + record(1, 1, 1)},
    };
    DossierTemporaire dossier;
    for (const auto& c : table) {
        SCOPED_TRACE(c.nom);
        DialoguesSimules dialogues;
        FenetreStandards gui;
        saisirCinqStandards(gui.gui);
        curfit(gui.gui);
        const std::vector<std::string> avant = contenu(gui->tableau);
        const std::string chemin = dossier / "refus";
        ecrireOctets(chemin, c.octets);
        dialogues.chemins = {chemin};

        readStandardFileCb(nullptr, gui.gui);
        EXPECT_EQ(dialogues.alertes, std::vector<std::string>{"FILE ERROR"});
        EXPECT_EQ(contenu(gui->tableau), avant);
        EXPECT_NE(gui->ajustement.get(), nullptr);
    }
}

TEST(FichierStandard, CancelKeepsTheFitAnUnreadableFileClearsItSilently)
{
    DossierTemporaire dossier;
    const std::string reponses[] = {"", dossier / "absent.std"};
    for (const std::string& reponse : reponses) {
        SCOPED_TRACE(reponse);
        DialoguesSimules dialogues;
        FenetreStandards gui;
        saisirCinqStandards(gui.gui);
        curfit(gui.gui);
        dialogues.chemins = {reponse};
        readStandardFileCb(nullptr, gui.gui);
        EXPECT_TRUE(dialogues.alertes.empty());
        EXPECT_EQ(gui->ajustement.get() == nullptr, !reponse.empty());
        EXPECT_EQ(*gui->tableau->getTexte(5, 1), "80");
    }
}

namespace {

using Menu = void (*)(Fl_Widget*, void*);

struct Sorte {
    int code;
    Menu menu;
    const char* titre;              // of column 1 of the standards
    const char* titreEvaluation;    // of column 2 of the evaluation window
};

// Each transformation as the user chooses it, with the titles it gives.
const Sorte sortes[] = {
    {0, noTransformation, "Concentration", "Fitted Value"},
    {1, transformationLn, "Ln (conc.)", " ln (Value)"},
    {2, transformationLog10, "Log (conc.)", " log (Value)"},
    {3, transformationInverse, "1/conc.", " 1/Value"},
};

// The user picks an item of a window's menu bar.
void choisirMenu(Fl_Menu_Bar* barre, const char* chemin)
{
    const Fl_Menu_Item* item = barre->find_item(chemin);
    ASSERT_NE(item, nullptr) << chemin;
    barre->picked(item);
}

// The titles of the evaluation window that "Evaluate unknown" opens, seen
// while it is shown, before it is closed.
std::vector<std::string> titresVusALEvaluation;

void noterEvaluation(void*)
{
    for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w)) {
        if (w->label() && std::string(w->label()) == " Unknown evaluation") {
            titresVusALEvaluation = titresColonnes(static_cast<DataGui*>(w->user_data())->tableau);
            w->do_callback();
            return;
        }
    }
    Fl::repeat_timeout(0.02, noterEvaluation);
}

} // namespace

// Saving writes the transformation in force into byte 15, as its kind + 1; the
// first 15 bytes stay the header every reader checks. Reading such a file into
// a new window puts that transformation in force, with its title, as if the
// user had chosen it, yet leaves every value as the file holds it.
TEST(FichierStandard, TheTransformationTravelsInByte15)
{
    DossierTemporaire dossier;
    for (const Sorte& sorte : sortes) {
        SCOPED_TRACE(sorte.titre);
        DialoguesSimules dialogues;
        FenetreStandards source;
        saisirStandards(source.gui, 5, 0.1);
        sorte.menu(nullptr, source.gui);
        ASSERT_EQ(source->transformation, sorte.code);
        const std::string chemin = dossier / "t.std";
        dialogues.chemins = {chemin};
        choisirMenu(source->menuBar, "File/Save");
        const Octets fichier = lireOctets(chemin);
        ASSERT_EQ(fichier.size(), 16u + 10 * 16);
        EXPECT_EQ(debut(fichier, 16), enteteSous(sorte.code + 1));

        FenetreStandards gui;
        montrer(gui->fenetre);
        dialogues.chemins = {chemin};
        choisirMenu(gui->menuBar, "File/Read");
        EXPECT_EQ(gui->transformation, sorte.code);
        EXPECT_EQ(titresColonnes(gui->tableau),
                  (std::vector<std::string>{sorte.titre, "Read value ", "Est. err. +/-"}));
        for (int r = 1; r <= 5; ++r)
            EXPECT_EQ(bits(*gui->tableau->getValeur(r, 1)), bits(*source->tableau->getValeur(r, 1))) << r;

        // In force as if chosen: the fit and the evaluation window use it, a
        // second transformation is refused, and the way back gives the
        // concentrations that were typed.
        curfit(gui.gui);
        ASSERT_NE(gui->ajustement.get(), nullptr);
        titresVusALEvaluation.clear();
        Fl::add_timeout(0.02, noterEvaluation);
        evaluateBoutonCallback(gui->evaluateBouton, gui.gui);
        Fl::remove_timeout(noterEvaluation);
        ASSERT_EQ(titresVusALEvaluation.size(), sorte.code == 0 ? 4u : 5u);
        EXPECT_EQ(titresVusALEvaluation[1], sorte.titreEvaluation);
        choisirMenu(gui->menuBar, "Transformation/Ln");
        if (sorte.code != 0) {
            EXPECT_EQ(dialogues.alertes, std::vector<std::string>{"Data yet transformed"});
            choisirMenu(gui->menuBar, "Transformation/No transformation");
            for (int r = 1; r <= 5; ++r) EXPECT_NEAR(*gui->tableau->getValeur(r, 1), 10.0 * r, 1e-12) << r;
        } else {
            EXPECT_TRUE(dialogues.alertes.empty());
        }
    }
}

// A file whose byte 15 says nothing (0, as older files hold) or says what this
// program does not know reads as before: the window's transformation and its
// title stay, the values come in as they are, and a fit shown is cleared.
TEST(FichierStandard, AByte15ThatSaysNothingKeepsTheWindowsTransformation)
{
    DossierTemporaire dossier;
    for (int octet : {0, 5, 255}) {
        SCOPED_TRACE(octet);
        DialoguesSimules dialogues;
        FenetreStandards gui;
        saisirStandards(gui.gui, 5, 0.1);
        transformationLog10(nullptr, gui.gui);
        curfit(gui.gui);
        const std::string chemin = dossier / "ancien.std";
        ecrireOctets(chemin, enteteSous(octet) + record(0.5, 1, 1) + record(0.2, 1, 2));
        dialogues.chemins = {chemin};
        dialogues.reponses = {ReponseAbandon::Abandonner};
        readStandardFileCb(nullptr, gui.gui);
        EXPECT_TRUE(dialogues.alertes.empty());
        EXPECT_EQ(gui->transformation, 2);
        EXPECT_EQ(titreColonne(gui->tableau, 1), "Log (conc.)");
        EXPECT_EQ(*gui->tableau->getValeur(1, 1), 0.5);
        EXPECT_EQ(gui->tableau->getValeur(2, 1), nullptr);
        EXPECT_EQ(gui->ajustement.get(), nullptr);
        EXPECT_STREQ(gui->sortie->value(), "  ");
    }
}

// A file's transformation replaces the window's whichever is in force, with
// no value rewritten, and clears the fit shown.
TEST(FichierStandard, AFilesTransformationReplacesTheOneInForce)
{
    DossierTemporaire dossier;
    for (const Sorte& fenetre : sortes) {
        for (const Sorte& fichier : sortes) {
            SCOPED_TRACE(std::string(fichier.titre) + " into " + fenetre.titre);
            DialoguesSimules dialogues;
            FenetreStandards gui;
            saisirStandards(gui.gui, 5, 0.1);
            fenetre.menu(nullptr, gui.gui);
            curfit(gui.gui);
            const std::string chemin = dossier / "f.std";
            ecrireOctets(chemin, enteteSous(fichier.code + 1) + record(-0.25, 3, 1));
            dialogues.chemins = {chemin};
            dialogues.reponses = {ReponseAbandon::Abandonner};
            readStandardFileCb(nullptr, gui.gui);
            EXPECT_TRUE(dialogues.alertes.empty());
            EXPECT_EQ(gui->transformation, fichier.code);
            EXPECT_EQ(titreColonne(gui->tableau, 1), fichier.titre);
            EXPECT_EQ(*gui->tableau->getValeur(3, 1), -0.25);
            EXPECT_EQ(gui->ajustement.get(), nullptr);
        }
    }
}

// ------------------------------------------------------------ saves that fail

#ifndef _WIN32
namespace {

// A limit on the size of the files this process writes: past it a write fails.
class TailleLimitee {
public:
    explicit TailleLimitee(rlim_t octets)
    {
        getrlimit(RLIMIT_FSIZE, &avant);
        signalAvant = signal(SIGXFSZ, SIG_IGN);
        rlimit l = avant;
        l.rlim_cur = octets;
        setrlimit(RLIMIT_FSIZE, &l);
    }
    ~TailleLimitee()
    {
        setrlimit(RLIMIT_FSIZE, &avant);
        signal(SIGXFSZ, signalAvant);
    }

private:
    rlimit avant;
    void (*signalAvant)(int);
};

} // namespace
#endif

TEST(Sauvegarde, AFailedSaveSaysSoAndLeavesTheOldFileAsItWas)
{
    DossierTemporaire dossier;
    std::filesystem::create_directory(dossier / "dossier");
    const Octets ancien = texte("the previous standards", 22);
    ecrireOctets(dossier / "ancien.std", ancien);

    struct Cas {
        const char* nom;
        std::string chemin;
        std::size_t limite;    // 0: none; Windows has no such limit to cut a write short
    } table[] = {
        {"folder missing", dossier / "absent/s.std", 0},
        {"target is a folder", dossier / "dossier", 0},
#ifndef _WIN32
        {"write cut short", dossier / "ancien.std", 100},
#endif
    };
    for (const Cas& c : table) {
        SCOPED_TRACE(c.nom);
        DialoguesSimules dialogues;
        FenetreStandards gui;
        saisirCinqStandards(gui.gui);
        curfit(gui.gui);
        dialogues.chemins = {c.chemin};
#ifndef _WIN32
        {
            std::unique_ptr<TailleLimitee> limite(c.limite ? new TailleLimitee(c.limite) : nullptr);
            saveStandardFileCb(nullptr, gui.gui);
        }
#else
        saveStandardFileCb(nullptr, gui.gui);
#endif
        EXPECT_EQ(dialogues.alertes, std::vector<std::string>{"FILE ERROR"});
        EXPECT_EQ(lireOctets(dossier / "ancien.std"), ancien);
        EXPECT_TRUE(std::filesystem::is_directory(dossier / "dossier"));
        EXPECT_EQ(fichiersDe(dossier.chemin), (std::vector<std::string>{"ancien.std", "dossier"}))
            << "no temporary file is left behind";
    }
}

#ifndef _WIN32
TEST(Sauvegarde, ReplacesTheFileBehindALinkAndKeepsItsPermissions)
{
    DossierTemporaire dossier;
    FenetreStandards gui;
    gui->tableau->setValeur(1, 1, 4);
    const std::string cible = dossier / "cible.std";
    const std::string lien = dossier / "lien.std";
    ecrireOctets(cible, texte("old", 3));
    chmod(cible.c_str(), 0640);
    std::filesystem::create_symlink(cible, lien);

    ASSERT_TRUE(ecrireFichierStandard(lien, gui->tableau, 0).ecrite);
    EXPECT_TRUE(std::filesystem::is_symlink(lien));
    EXPECT_EQ(lireOctets(cible), enteteStandard + record(4, 1, 1));
    struct stat etat;
    ASSERT_EQ(stat(cible.c_str(), &etat), 0);
    EXPECT_EQ(etat.st_mode & 07777, 0640u);
}

#endif

// The new content is written beside the target under a short name of its own:
// a target name near the system's 255-byte limit still saves.
TEST(Sauvegarde, ALongFileNameStillSaves)
{
    DossierTemporaire dossier;
    FenetreStandards gui;
    gui->tableau->setValeur(2, 1, 7);
    const std::string nom(250, 'a');
    ASSERT_TRUE(ecrireFichierStandard(dossier / nom, gui->tableau, 0).ecrite);
    EXPECT_EQ(lireOctets(dossier / nom), enteteStandard + record(7, 2, 1));
    EXPECT_EQ(fichiersDe(dossier.chemin), std::vector<std::string>{nom});
}

TEST(Sauvegarde, CancellingTheChooserSavesNothing)
{
    DossierTemporaire dossier;
    DialoguesSimules dialogues;
    FenetreStandards gui;
    DataGui d;
    saveStandardFileCb(nullptr, gui.gui);
    saveDataFileCb(nullptr, &d);
    EXPECT_EQ(dialogues.demandes.size(), 2u);
    EXPECT_TRUE(dialogues.alertes.empty());
    EXPECT_TRUE(fichiersDe(dossier.chemin).empty());
}

TEST(Sauvegarde, CellsBeyondRowOrColumn255AreLeftOutAndTheUserTold)
{
    DossierTemporaire dossier;
    struct Cas {
        const char* nom;
        int lignesEnPlus, colonnesEnPlus;
        CelluleLue garde, perdue;
    } table[] = {
        {"rows", 250, 0, {255, 1, 1.5}, {256, 1, 2.5}},
        {"columns", 0, 254, {1, 255, 1.5}, {1, 256, 2.5}},
    };
    for (const Cas& c : table) {
        SCOPED_TRACE(c.nom);
        DialoguesSimules dialogues;
        FenetreStandards gui;
        Tableau* t = gui->tableau;
        t->addLigne(c.lignesEnPlus);
        t->addColonne(c.colonnesEnPlus);
        t->setValeur(1, 1, 0.5);
        t->setValeur(c.garde.ligne, c.garde.colonne, c.garde.valeur);
        t->setValeur(c.perdue.ligne, c.perdue.colonne, c.perdue.valeur);
        const std::string chemin = dossier / (std::string(c.nom) + ".stdcurve");
        dialogues.chemins = {chemin};

        saveStandardFileCb(nullptr, gui.gui);
        EXPECT_EQ(dialogues.alertes, std::vector<std::string>{messageOmises});
        const std::vector<CelluleLue> cellules = records(lireOctets(chemin), 16);
        EXPECT_EQ(places(cellules), (std::vector<std::pair<int, int>>{
                                        {1, 1}, {c.garde.ligne, c.garde.colonne}}));

        FenetreStandards relu;
        relu->tableau->addLigne(c.lignesEnPlus);
        relu->tableau->addColonne(c.colonnesEnPlus);
        ASSERT_EQ(lireFichierStandard(chemin, relu->tableau).statut, Lecture::Lue);
        EXPECT_EQ(relu->tableau->getValeur(c.perdue.ligne, c.perdue.colonne), nullptr);
        EXPECT_EQ(*relu->tableau->getValeur(1, 1), 0.5) << "nothing lands on another cell";
    }
}

// ------------------------------------------------------------ saves keep the file's identity

#ifndef _WIN32

namespace {

struct Identite {
    ino_t inode;
    uid_t proprietaire;
    gid_t groupe;
    mode_t mode;
    nlink_t liens;
};

Identite identite(const std::string& chemin)
{
    struct stat e {};
    EXPECT_EQ(lstat(chemin.c_str(), &e), 0) << chemin;
    return {e.st_ino, e.st_uid, e.st_gid, e.st_mode & 07777, e.st_nlink};
}

constexpr uid_t PERSONNE = 65534;    // an unprivileged user and group, as Debian's nobody

enum Issue { Sauve = 0, Refuse = 1, SansPrivilegeAbandonne = 2 };

// Saves the grid from a child process that has given up root for the
// unprivileged user and group: a colleague saving in a shared folder.
Issue sauverSansPrivilege(const std::string& chemin, Tableau* t)
{
    const pid_t pid = fork();
    if (pid == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(PERSONNE) != 0 || setuid(PERSONNE) != 0)
            _exit(SansPrivilegeAbandonne);
        _exit(ecrireFichierStandard(chemin, t, 0).ecrite ? Sauve : Refuse);
    }
    int statut = 0;
    if (pid < 0 || waitpid(pid, &statut, 0) != pid || !WIFEXITED(statut)) return SansPrivilegeAbandonne;
    return static_cast<Issue>(WEXITSTATUS(statut));
}

} // namespace

TEST(IdentiteFichier, SharedFoldersAndOtherOwnersFilesUnderADroppedPrivilege)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs root to save as another user";
    struct Cas {
        const char* nom;
        mode_t modeDossier;
        uid_t proprietaire;
        gid_t groupe;
        mode_t modeFichier;
        Issue attendue;
        bool memeInode;    // written in place rather than replaced by a rename
    } table[] = {
        {"another owner's group-writable file", 0777, 0, PERSONNE, 0664, Sauve, true},
        {"folder where the user creates no file", 0755, PERSONNE, PERSONNE, 0644, Sauve, true},
        {"sticky folder, another owner's file", 01777, 0, 0, 0666, Sauve, true},
        {"own file in an open folder", 0777, PERSONNE, PERSONNE, 0640, Sauve, false},
        {"a file the user may not write", 0777, 0, 0, 0644, Refuse, true},
    };
    FenetreStandards gui;
    gui->tableau->setValeur(1, 1, 4);
    const Octets nouveau = enteteStandard + record(4, 1, 1);
    const Octets ancien = texte("the previous standards", 22);
    for (const Cas& c : table) {
        SCOPED_TRACE(c.nom);
        DossierTemporaire racine;
        ASSERT_EQ(chmod(racine.chemin.c_str(), 0755), 0);
        const std::string dossier = racine / "partage";
        const std::string chemin = dossier + "/s.std";
        ASSERT_TRUE(std::filesystem::create_directory(dossier));
        ecrireOctets(chemin, ancien);
        ASSERT_EQ(chown(chemin.c_str(), c.proprietaire, c.groupe), 0);
        ASSERT_EQ(chmod(chemin.c_str(), c.modeFichier), 0);
        ASSERT_EQ(chmod(dossier.c_str(), c.modeDossier), 0);
        const Identite avant = identite(chemin);

        ASSERT_EQ(sauverSansPrivilege(chemin, gui->tableau), c.attendue);
        const Identite apres = identite(chemin);
        EXPECT_EQ(lireOctets(chemin), c.attendue == Sauve ? nouveau : ancien);
        EXPECT_EQ(apres.proprietaire, c.proprietaire);
        EXPECT_EQ(apres.groupe, c.groupe);
        EXPECT_EQ(apres.mode, c.modeFichier);
        EXPECT_EQ(apres.inode == avant.inode, c.memeInode);
        EXPECT_EQ(fichiersDe(dossier), std::vector<std::string>{"s.std"})
            << "no temporary file is left behind";
    }
}

TEST(IdentiteFichier, AHardLinkedFileIsWrittenInPlaceUnderBothNames)
{
    DossierTemporaire dossier;
    FenetreStandards gui;
    gui->tableau->setValeur(1, 1, 4);
    const std::string un = dossier / "un.std";
    const std::string autre = dossier / "autre.std";
    ecrireOctets(un, texte("old", 3));
    std::filesystem::create_hard_link(un, autre);

    ASSERT_TRUE(ecrireFichierStandard(un, gui->tableau, 0).ecrite);
    const Octets nouveau = enteteStandard + record(4, 1, 1);
    EXPECT_EQ(lireOctets(un), nouveau);
    EXPECT_EQ(lireOctets(autre), nouveau);
    EXPECT_EQ(identite(un).inode, identite(autre).inode);
    EXPECT_EQ(identite(un).liens, 2u);

    // A save that cannot reserve its new length says so and changes not a
    // byte of the file, under either name; nothing is left beside it.
    DialoguesSimules dialogues;
    saisirCinqStandards(gui.gui);
    dialogues.chemins = {autre};
    {
        TailleLimitee limite(100);
        saveStandardFileCb(nullptr, gui.gui);
    }
    EXPECT_EQ(dialogues.alertes, std::vector<std::string>{"FILE ERROR"});
    EXPECT_EQ(lireOctets(un), nouveau);
    EXPECT_EQ(identite(un).liens, 2u);
    EXPECT_EQ(fichiersDe(dossier.chemin), (std::vector<std::string>{"autre.std", "un.std"}));

    // A shorter content is written over the old bytes, then the file is cut to it.
    FenetreStandards vide;
    ASSERT_TRUE(ecrireFichierStandard(autre, vide->tableau, 0).ecrite);
    EXPECT_EQ(lireOctets(un), enteteStandard);
    EXPECT_EQ(identite(un).inode, identite(autre).inode);
}

TEST(IdentiteFichier, ADanglingLinkGetsTheFileItNames)
{
    DossierTemporaire dossier;
    FenetreStandards gui;
    gui->tableau->setValeur(1, 1, 4);
    const Octets nouveau = enteteStandard + record(4, 1, 1);
    std::filesystem::create_directory(dossier / "sous");
    // A relative link, and a chain ending in an absolute one.
    std::filesystem::create_symlink("sous/relatif.std", dossier / "relatif");
    std::filesystem::create_symlink(dossier / "sous/absolu.std", dossier / "absolu");
    std::filesystem::create_symlink("absolu", dossier / "chaine");

    const struct {
        const char* lien;
        const char* fichier;
    } reussis[] = {{"relatif", "sous/relatif.std"}, {"chaine", "sous/absolu.std"}};
    for (const auto& c : reussis) {
        SCOPED_TRACE(c.lien);
        ASSERT_TRUE(ecrireFichierStandard(dossier / c.lien, gui->tableau, 0).ecrite);
        EXPECT_TRUE(std::filesystem::is_symlink(dossier / c.lien));
        EXPECT_EQ(lireOctets(dossier / c.fichier), nouveau);
    }
    const mode_t masque = umask(0);
    umask(masque);
    EXPECT_EQ(identite(dossier / "sous/relatif.std").mode, 0666 & ~masque);

    // Links that lead nowhere a file can be made: refused, nothing created.
    std::filesystem::create_symlink("absent/x.std", dossier / "sansDossier");
    std::filesystem::create_symlink("boucle", dossier / "boucle");
    const std::vector<std::string> avant = fichiersDe(dossier.chemin);
    for (const char* lien : {"sansDossier", "boucle"}) {
        SCOPED_TRACE(lien);
        DialoguesSimules dialogues;
        dialogues.chemins = {dossier / lien};
        saveStandardFileCb(nullptr, gui.gui);
        EXPECT_EQ(dialogues.alertes, std::vector<std::string>{"FILE ERROR"});
        EXPECT_TRUE(std::filesystem::is_symlink(dossier / lien));
    }
    EXPECT_EQ(fichiersDe(dossier.chemin), avant);
    EXPECT_EQ(fichiersDe(dossier / "sous"),
              (std::vector<std::string>{"absolu.std", "relatif.std"}));
}

// ------------------------------------------------------------ a full disk

namespace {

// A file system of a few kilobytes of its own, mounted over a temporary
// folder for one test: a disk that a test can fill.
class PetitDisque {
public:
    explicit PetitDisque(const char* taille)
    {
        if (geteuid() != 0) {
            refus = "needs root to mount a small file system";
            return;
        }
        const std::string options = std::string("size=") + taille + ",mode=0777";
        if (mount("tmpfs", dossier.chemin.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            refus = std::string("cannot mount a small tmpfs here: ") + std::strerror(errno);
            return;
        }
        monte = true;
    }
    ~PetitDisque()
    {
        if (monte) umount2(dossier.chemin.c_str(), MNT_DETACH);
    }
    // Takes every byte left with one file.
    void remplir() const
    {
        const int fd = open((dossier / "remplissage").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        const std::vector<char> bloc(4096, 'x');
        while (write(fd, bloc.data(), bloc.size()) > 0) continue;
        while (write(fd, "x", 1) == 1) continue;
        close(fd);
    }
    void liberer() const { ASSERT_EQ(unlink((dossier / "remplissage").c_str()), 0); }
    DossierTemporaire dossier;
    bool monte = false;
    std::string refus;
};

// A grid whose file (16 + 300 * 16 bytes) needs more room than a small old one.
void remplirTroisCentsCellules(Tableau* t)
{
    t->addLigne(100 - t->getNbLigne());
    for (int r = 1; r <= 100; ++r)
        for (int c = 1; c <= 3; ++c) t->setValeur(r, c, r + 0.1 * c);
}

} // namespace

namespace {

// A file system that cannot reserve room (NFS version 3, FUSE), for the life
// of the object: the save must reserve it by writing. Counts the requests.
class SansFallocate {
public:
    SansFallocate() : avant(fonctionReservation)
    {
        demandes = 0;
        fonctionReservation = [](int, off_t) {
            ++demandes;
            return EOPNOTSUPP;
        };
    }
    ~SansFallocate() { fonctionReservation = avant; }
    static int demandes;

private:
    int (*avant)(int, off_t);
};
int SansFallocate::demandes = 0;

} // namespace

// On a full disk a save changes not a byte of the old file, whichever way it
// would have gone: written in place (a file with a second name, another
// owner's file) or replaced by a rename, and whether the file system can
// reserve room or the save must reserve it by writing. Once there is room it
// goes through.
TEST(DisquePlein, ASaveThatFindsNoRoomKeepsTheOldFile)
{
    for (bool sansFallocate : {false, true}) {
    SCOPED_TRACE(sansFallocate ? "a file system without fallocate" : "fallocate");
    std::unique_ptr<SansFallocate> systeme(sansFallocate ? new SansFallocate : nullptr);
    const struct {
        const char* nom;
        bool autreUtilisateur;    // saved by the unprivileged user
        bool lienDur;
        uid_t proprietaire;
        gid_t groupe;
        mode_t mode;
        bool memeInode;
    } table[] = {
        {"hard-linked file", false, true, 0, 0, 0644, true},
        {"own file, replaced by a rename", false, false, 0, 0, 0644, false},
        {"another owner's group-writable file", true, false, 0, PERSONNE, 0664, true},
    };
    const Octets ancien = texte("the previous standards", 22);
    FenetreStandards gui;
    remplirTroisCentsCellules(gui->tableau);
    for (const auto& c : table) {
        SCOPED_TRACE(c.nom);
        PetitDisque disque("16k");
        if (!disque.monte) GTEST_SKIP() << disque.refus;
        const std::string chemin = disque.dossier / "s.std";
        const std::string second = disque.dossier / "second.std";
        ecrireOctets(chemin, ancien);
        ASSERT_EQ(chown(chemin.c_str(), c.proprietaire, c.groupe), 0);
        ASSERT_EQ(chmod(chemin.c_str(), c.mode), 0);
        if (c.lienDur) std::filesystem::create_hard_link(chemin, second);
        const Identite avant = identite(chemin);
        const std::vector<std::string> fichiers = fichiersDe(disque.dossier.chemin);
        disque.remplir();
        SansFallocate::demandes = 0;

        // The user's save: true when it went through; a failure says "FILE ERROR".
        auto sauver = [&]() -> bool {
            if (c.autreUtilisateur) return sauverSansPrivilege(chemin, gui->tableau) == Sauve;
            DialoguesSimules dialogues;
            dialogues.chemins = {chemin};
            saveAsStandardFileCb(nullptr, gui.gui);
            if (dialogues.alertes.empty()) return true;
            EXPECT_EQ(dialogues.alertes, std::vector<std::string>{"FILE ERROR"});
            return false;
        };
        EXPECT_FALSE(sauver());
        EXPECT_EQ(lireOctets(chemin), ancien);
        EXPECT_EQ(identite(chemin).inode, avant.inode);
        EXPECT_EQ(identite(chemin).liens, avant.liens);
        disque.liberer();
        EXPECT_EQ(fichiersDe(disque.dossier.chemin), fichiers) << "nothing is left beside the file";

        ASSERT_TRUE(sauver());
        const Octets nouveau = lireOctets(chemin);
        EXPECT_EQ(nouveau.size(), 16u + 300 * 16);
        EXPECT_EQ(debut(nouveau, 16), enteteStandard);
        EXPECT_EQ(identite(chemin).inode == avant.inode, c.memeInode);
        EXPECT_EQ(identite(chemin).proprietaire, c.proprietaire);
        EXPECT_EQ(identite(chemin).mode, c.mode);
        if (c.lienDur) {
            EXPECT_EQ(lireOctets(second), nouveau);
        }
        // The unprivileged user's save runs in a child process, which counts for itself.
        if (sansFallocate && !c.autreUtilisateur) {
            EXPECT_EQ(SansFallocate::demandes > 0, c.memeInode) << "only a save in place reserves";
        }
    }
    }
}

// ------------------------------------------------------------ extended attributes

namespace {

// Every extended attribute of a file, name to value: its access control list
// (system.posix_acl_access), a security label, the user's own.
std::map<std::string, std::string> attributs(const std::string& chemin)
{
    std::map<std::string, std::string> a;
    char noms[4096];
    const ssize_t n = listxattr(chemin.c_str(), noms, sizeof noms);
    EXPECT_GE(n, 0) << chemin;
    for (ssize_t i = 0; i < n; i += static_cast<ssize_t>(std::strlen(noms + i)) + 1) {
        char valeur[4096];
        const ssize_t v = getxattr(chemin.c_str(), noms + i, valeur, sizeof valeur);
        EXPECT_GE(v, 0) << noms + i;
        a[noms + i] = std::string(valeur, static_cast<std::size_t>(std::max<ssize_t>(v, 0)));
    }
    return a;
}

// Runs a command of the acl package (setfacl, getfacl) and gives its output.
std::string commande(const std::string& ligne)
{
    std::string sortie;
    FILE* p = popen((ligne + " 2>&1").c_str(), "r");
    EXPECT_NE(p, nullptr) << ligne;
    if (!p) return sortie;
    char tampon[256];
    while (std::fgets(tampon, sizeof tampon, p)) sortie += tampon;
    EXPECT_EQ(pclose(p), 0) << ligne << ": " << sortie << " (scripts/test installs the acl package)";
    return sortie;
}

std::string entreGuillemets(const std::string& chemin)
{
    return "'" + chemin + "'";
}

} // namespace

// A file replaced by a rename takes every extended attribute of the old one,
// its access control list first: a colleague given write access keeps it.
// Where the new file cannot take them all (a security label that only root
// may set), the file is written in place and keeps them. A default access
// control list of the folder, which the old file never had, is not given to it.
TEST(AttributsEtendus, ASavedFileKeepsItsAccessControlListAndLabels)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs root to save as another user and to set a security label";
    const struct {
        const char* nom;
        bool autreUtilisateur;    // saved by the unprivileged user, who owns the file
        bool etiquette;           // a security label
        bool aclDuDossier;        // the folder gives new files an access control list
        bool memeInode;
    } table[] = {
        {"its owner saves a file shared through an ACL", true, false, false, false},
        {"its owner cannot set the file's security label", true, true, false, true},
        {"root saves it, label and ACL included", false, true, false, false},
        {"the folder's default ACL stays off the new file", false, false, true, false},
    };
    FenetreStandards gui;
    gui->tableau->setValeur(1, 1, 4);
    const Octets nouveau = enteteStandard + record(4, 1, 1);
    for (const auto& c : table) {
        SCOPED_TRACE(c.nom);
        DossierTemporaire racine;
        ASSERT_EQ(chmod(racine.chemin.c_str(), 0777), 0);
        const std::string chemin = racine / "s.std";
        ecrireOctets(chemin, texte("the previous standards", 22));
        ASSERT_EQ(chown(chemin.c_str(), PERSONNE, PERSONNE), 0);
        if (c.aclDuDossier) {
            commande("setfacl -d -m u:0:rw " + entreGuillemets(racine.chemin));
        } else {
            commande("setfacl -m u:0:rw,g:0:r " + entreGuillemets(chemin));
            ASSERT_EQ(setxattr(chemin.c_str(), "user.dosage", "Bradford", 8, 0), 0);
        }
        if (c.etiquette) {
            ASSERT_EQ(setxattr(chemin.c_str(), "security.stdcurve", "labo", 4, 0), 0);
        }
        const Identite avant = identite(chemin);
        const std::map<std::string, std::string> attributsAvant = attributs(chemin);
        const std::string aclAvant = commande("getfacl -n " + entreGuillemets(chemin));

        if (c.autreUtilisateur) {
            ASSERT_EQ(sauverSansPrivilege(chemin, gui->tableau), Sauve);
        } else {
            ASSERT_TRUE(ecrireFichierStandard(chemin, gui->tableau, 0).ecrite);
        }
        EXPECT_EQ(lireOctets(chemin), nouveau);
        EXPECT_EQ(identite(chemin).inode == avant.inode, c.memeInode);
        EXPECT_EQ(attributs(chemin), attributsAvant);
        EXPECT_EQ(commande("getfacl -n " + entreGuillemets(chemin)), aclAvant);
        EXPECT_EQ(identite(chemin).proprietaire, PERSONNE);
        EXPECT_EQ(identite(chemin).mode, avant.mode);
        EXPECT_EQ(fichiersDe(racine.chemin), std::vector<std::string>{"s.std"});
    }
}

#else

// On Windows a saved file keeps what Windows attaches to it (attributes,
// security) by being replaced with ReplaceFileW; a file with other names is
// written in place, and a read-only file keeps its content.

namespace {

DWORD nombreDeNoms(const std::string& chemin)
{
    HANDLE h = CreateFileW(versUtf16(chemin).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    BY_HANDLE_FILE_INFORMATION info {};
    EXPECT_NE(h, INVALID_HANDLE_VALUE) << chemin;
    EXPECT_TRUE(GetFileInformationByHandle(h, &info));
    CloseHandle(h);
    return info.nNumberOfLinks;
}

} // namespace

TEST(IdentiteFichier, AHardLinkedFileIsWrittenInPlaceUnderBothNames)
{
    DossierTemporaire dossier;
    FenetreStandards gui;
    gui->tableau->setValeur(1, 1, 4);
    const std::string un = dossier / "un.std";
    const std::string autre = dossier / "autre.std";
    ecrireOctets(un, texte("old", 3));
    std::filesystem::create_hard_link(std::filesystem::u8path(un), std::filesystem::u8path(autre));

    ASSERT_TRUE(ecrireFichierStandard(un, gui->tableau, 0).ecrite);
    const Octets nouveau = enteteStandard + record(4, 1, 1);
    EXPECT_EQ(lireOctets(un), nouveau);
    EXPECT_EQ(lireOctets(autre), nouveau);
    EXPECT_EQ(nombreDeNoms(un), 2u);
    EXPECT_EQ(fichiersDe(dossier.chemin), (std::vector<std::string>{"autre.std", "un.std"}));
}

TEST(IdentiteFichier, AReadOnlyFileKeepsItsContent)
{
    DossierTemporaire dossier;
    DialoguesSimules dialogues;
    FenetreStandards gui;
    gui->tableau->setValeur(1, 1, 4);
    const std::string chemin = dossier / "lecture seule.std";
    const Octets ancien = texte("the previous standards", 22);
    ecrireOctets(chemin, ancien);
    ASSERT_TRUE(SetFileAttributesW(versUtf16(chemin).c_str(), FILE_ATTRIBUTE_READONLY));

    dialogues.chemins = {chemin};
    saveStandardFileCb(nullptr, gui.gui);
    EXPECT_EQ(dialogues.alertes, std::vector<std::string>{"FILE ERROR"});
    EXPECT_EQ(lireOctets(chemin), ancien);
    EXPECT_EQ(GetFileAttributesW(versUtf16(chemin).c_str()) & FILE_ATTRIBUTE_READONLY,
              static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(fichiersDe(dossier.chemin), std::vector<std::string>{"lecture seule.std"});
    SetFileAttributesW(versUtf16(chemin).c_str(), FILE_ATTRIBUTE_NORMAL);
}

#endif

// ------------------------------------------------------------ the data file

namespace {

// An evaluation window with the fit 1 + 2x.
struct Evaluation : EvaluationOuverte {
    explicit Evaluation(int kind) : EvaluationOuverte(kind, {1, 2}) {}
    void entrer(int r, int c, const char* texte) { ::validerSaisie(d->tableau, r, c, texte); }
};

// The user chooses "Read" in the evaluation window, gives up the unknowns
// typed there if asked, and picks a file holding these bytes.
void lireParLeMenu(Evaluation& e, DialoguesSimules& dialogues, const std::string& chemin,
                   const Octets& octets)
{
    ecrireOctets(chemin, octets);
    dialogues.reponses = {ReponseAbandon::Abandonner};
    dialogues.chemins = {chemin};
    readDataFileCb(nullptr, e.d.get());
}

} // namespace

TEST(FichierData, EmptyGridIsTheMagicAndTheKind)
{
    DossierTemporaire dossier;
    for (int kind = 0; kind <= 3; ++kind) {
        SCOPED_TRACE(kind);
        Evaluation e(kind);
        const std::string chemin = dossier / "vide.dat";
        ASSERT_TRUE(ecrireFichierData(chemin, e.d->tableau, e.d->transformation).ecrite);
        EXPECT_EQ(lireOctets(chemin), magieData + Octets{static_cast<unsigned char>(kind)});
    }
}

TEST(FichierData, ComputedRowsGoColumnByColumn)
{
    DossierTemporaire dossier;
    DialoguesSimules dialogues;
    Evaluation e(0);
    e.entrer(1, 1, "3");
    const std::string un = dossier / "un.dat";
    dialogues.chemins = {un};
    saveDataFileCb(nullptr, e.d.get());
    EXPECT_EQ(dialogues.enregistrements(), std::vector<bool>{true});
    EXPECT_EQ(lireOctets(un), magieData + Octets{0} + record(3, 1, 1) + record(7, 1, 2)
                                  + record(1, 1, 3) + record(7, 1, 4));

    e.entrer(2, 1, "0.5");
    const std::string deux = dossier / "deux.dat";
    ASSERT_TRUE(ecrireFichierData(deux, e.d->tableau, 0).ecrite);
    const Octets fichier = lireOctets(deux);
    EXPECT_EQ(fichier.size(), 17u + 8 * 16);
    EXPECT_EQ(places(records(fichier, 17)),
              (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {1, 2}, {2, 2},
                                                {1, 3}, {2, 3}, {1, 4}, {2, 4}}));
}

TEST(FichierData, ReadingBackRestoresValuesUnderTheWindowsTitles)
{
    DossierTemporaire dossier;
    DialoguesSimules dialogues;
    Evaluation source(0);
    source.entrer(1, 1, "3");
    source.entrer(2, 3, "10");
    source.entrer(2, 1, "0.25");
    const std::string chemin = dossier / "s.dat";
    ASSERT_TRUE(ecrireFichierData(chemin, source.d->tableau, 0).ecrite);

    Evaluation e(0);
    e.entrer(5, 1, "9");    // a row the file does not name, typed and not saved
    dialogues.reponses = {ReponseAbandon::Abandonner};
    dialogues.chemins = {chemin};
    readDataFileCb(nullptr, e.d.get());
    EXPECT_EQ(dialogues.questions, std::vector<std::string>{"The unknowns were changed and not saved."});
    EXPECT_EQ(dialogues.enregistrements(), std::vector<bool>{false});
    EXPECT_TRUE(dialogues.alertes.empty());
    EXPECT_EQ(titresColonnes(e.d->tableau),
              (std::vector<std::string>{"Read value", "Fitted Value", "Factor", "Concentration"}));
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 4; ++c)
            EXPECT_EQ(bits(*e.d->tableau->getValeur(r, c)), bits(*source.d->tableau->getValeur(r, c)));
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(e.d->tableau->getValeur(5, c), nullptr) << "emptied first";
    EXPECT_EQ(e.d->fenetre->w(), 510);
}

// Unknowns typed down to row 30 of the evaluation window (rows grown with the
// Down key) come back whole into a new window, and save as the same file.
TEST(FichierData, ThirtyUnknownsComeBackWhole)
{
    DossierTemporaire dossier;
    DialoguesSimules dialogues;
    Evaluation source(1);
    montrer(source.d->fenetre);
    std::vector<std::vector<std::string>> lignes;
    for (int r = 1; r <= 30; ++r) lignes.push_back({nombre(0.05 * r)});
    taperLignes(source.d->fenetre, source.d->tableau, lignes);
    for (int r = 3; r <= 30; r += 3) source.entrer(r, 4, "2");
    ASSERT_EQ(source.d->tableau->getNbLigne(), 30);
    ASSERT_EQ(*source.d->tableau->getTexte(30, 4), "2");

    const std::string chemin = dossier / "trente.dat";
    dialogues.chemins = {chemin};
    saveDataFileCb(nullptr, source.d.get());
    const Octets fichier = lireOctets(chemin);
    ASSERT_EQ(fichier.size(), 17u + 30 * 5 * 16);

    Evaluation relu(1);
    montrer(relu.d->fenetre);
    dialogues.chemins = {chemin};
    readDataFileCb(nullptr, relu.d.get());
    ASSERT_EQ(relu.d->tableau->getNbLigne(), 30);
    EXPECT_EQ(contenu(relu.d->tableau), contenu(source.d->tableau));

    dialogues.chemins = {chemin};
    saveDataFileCb(nullptr, relu.d.get());
    EXPECT_EQ(lireOctets(chemin), fichier);
    EXPECT_TRUE(dialogues.alertes.empty());
}

namespace {

const char* const messageAutreKind =
    "This file was saved under another transformation; results use the current fit.";

// A file of the given kind as that kind's window saves it: row 1 read 0.55
// with a factor of 2, row 2 a factor of 5 alone. Its computed cells hold 99,
// which no window would compute from them.
Octets fichierDuKind(int kind)
{
    const int facteur = kind == 0 ? 3 : 4;
    Octets o = magieData + Octets{static_cast<unsigned char>(kind)} + record(0.55, 1, 1);
    for (int c = 2; c <= (kind == 0 ? 4 : 5); ++c) {
        o = o + record(c == facteur ? 2 : 99, 1, c);
        if (c == facteur) o = o + record(5, 2, c);
    }
    return o;
}

struct CasAutreKind {
    int kindFenetre, kindFichier;
    std::vector<std::string> ligne1, ligne2;
};

// A row's numbers in "%g"'s six digits, which the results are checked to.
std::vector<std::string> ligne(Tableau* t, int r)
{
    std::vector<std::string> v;
    for (int c = 1; c <= t->getNbColonne(); ++c) v.push_back(texteG(t, r, c));
    return v;
}

} // namespace

// Reading never changes the window: the fit it was opened with decides every
// result. A file of another kind brings its read values and factors into the
// window's own columns, is computed at once, and the user is told.
TEST(FichierData, AFileOfAnotherKindIsComputedWithTheWindowsFit)
{
    // With the fit 1 + 2x, 0.55 gives 2.1; e to the 2.1 is 8.16617.
    const std::vector<std::string> ln = {"0.55", "2.1", "8.16617", "2", "16.3323"};
    const CasAutreKind table[] = {
        {1, 0, ln, {"", "", "", "5", ""}},
        {1, 2, ln, {"", "", "", "5", ""}},
        {1, 3, ln, {"", "", "", "5", ""}},
        {1, 9, {"0.55", "2.1", "8.16617", "1", "8.16617"}, {"", "", "", "", ""}},
        {0, 1, {"0.55", "2.1", "2", "4.2"}, {"", "", "5", ""}},
        {2, 1, {"0.55", "2.1", "125.893", "2", "251.785"}, {"", "", "", "5", ""}},
        {3, 0, {"0.55", "2.1", "0.47619", "2", "0.952381"}, {"", "", "", "5", ""}},
    };
    DossierTemporaire dossier;
    for (const CasAutreKind& c : table) {
        SCOPED_TRACE(std::to_string(c.kindFichier) + " into " + std::to_string(c.kindFenetre));
        DialoguesSimules dialogues;
        Evaluation e(c.kindFenetre);
        Evaluation temoin(c.kindFenetre);
        e.d->fenetre->position(30, 40);
        lireParLeMenu(e, dialogues, dossier / "kind.dat", fichierDuKind(c.kindFichier));

        EXPECT_EQ(dialogues.alertes, std::vector<std::string>{messageAutreKind});
        EXPECT_EQ(e.d->transformation, c.kindFenetre);
        EXPECT_EQ(titresColonnes(e.d->tableau), titresColonnes(temoin.d->tableau));
        for (int r : {1, 20}) {
            for (int col = 1; col <= temoin.d->tableau->getNbColonne(); ++col) {
                EXPECT_EQ(e.d->tableau->trouverCellule(r, col)->isEditable(),
                          temoin.d->tableau->trouverCellule(r, col)->isEditable()) << r << "," << col;
            }
        }
        EXPECT_EQ(e.d->tableau->getNbColonne(), temoin.d->tableau->getNbColonne());
        EXPECT_EQ(e.d->fenetre->w(), temoin.d->fenetre->w());
        EXPECT_EQ(e.d->fenetre->h(), 700);
        EXPECT_EQ(e.d->fenetre->x(), 30);
        EXPECT_EQ(ligne(e.d->tableau, 1), c.ligne1);
        EXPECT_EQ(ligne(e.d->tableau, 2), c.ligne2);

        // Saving writes the window's kind.
        const std::string copie = dossier / "copie.dat";
        ASSERT_TRUE(ecrireFichierData(copie, e.d->tableau, e.d->transformation).ecrite);
        EXPECT_EQ(lireOctets(copie).at(16), c.kindFenetre);
    }
}

namespace {

int colonneDuFacteur(int kind)
{
    return kind == 0 ? 3 : 4;
}

// Every cell's tooltip, row by row: where the window flags an extrapolation.
std::vector<std::string> bullesGrille(Tableau* t)
{
    std::vector<std::string> r;
    for (int l = 1; l <= t->getNbLigne(); ++l)
        for (int c = 1; c <= t->getNbColonne(); ++c) {
            const char* b = t->trouverCellule(l, c)->tooltip();
            r.push_back(b ? b : "");
        }
    return r;
}

// The unknowns of the fixture as the user types them: a reading of 0.5, and
// a reading of 0.05 diluted twice.
void saisirInconnus(EvaluationOuverte& e)
{
    Tableau* t = e.d->tableau;
    validerSaisie(t, 2, colonneDuFacteur(e.d->transformation), "2");
    validerSaisie(t, 1, 1, "0.5");
    validerSaisie(t, 2, 1, "0.05");
}

// The fit a file was saved under, 652.7 r over standards read from 0.1 to
// 0.4, and the window's, 731.6 r over standards read from 0.1 to 0.9: the
// reading 0.5 is 326.35 and extrapolated under the first, 365.8 and within
// the standards under the second.
const std::vector<double> fitDuFichier = {0, 652.7};
const PlageLectures plageDuFichier = {0.1, 0.4};
const std::vector<double> fitCourant = {0, 731.6};
const PlageLectures plageCourante = {0.1, 0.9};

} // namespace

// Reading unknowns shows what the file and the current fit say: the window's
// cells are emptied first, then every row read is computed with the window's
// fit and flagged afresh, whatever kind the file was saved under; the window
// then shows what it would had the user typed the file's readings and factors.
TEST(FichierData, ReadUnknownsShowTheCurrentFitsResultsAndFlags)
{
    const struct {
        int kindFichier, kindFenetre;
    } table[] = {{0, 0}, {1, 1}, {0, 1}, {2, 0}};
    DossierTemporaire dossier;
    for (const auto& c : table) {
        SCOPED_TRACE(std::to_string(c.kindFichier) + " into " + std::to_string(c.kindFenetre));
        EvaluationOuverte source(c.kindFichier, fitDuFichier);
        source.fit.plage = plageDuFichier;
        saisirInconnus(source);
        if (c.kindFichier == 0) {
            EXPECT_EQ(*source.d->tableau->getTexte(1, 2), "326.35");
        }
        EXPECT_TRUE(source.d->tableau->trouverCellule(1, 2)->estAvertie());
        const std::string chemin = dossier / "inconnus.dat";
        ASSERT_TRUE(ecrireFichierData(chemin, source.d->tableau, c.kindFichier).ecrite);

        // The window holds other unknowns, two of them flagged.
        EvaluationOuverte e(c.kindFenetre, fitCourant);
        e.fit.plage = plageCourante;
        montrer(e.d->fenetre);
        validerSaisie(e.d->tableau, 1, 1, "2");
        validerSaisie(e.d->tableau, 3, 1, "0.3");
        validerSaisie(e.d->tableau, 5, 1, "7");
        ASSERT_TRUE(e.d->tableau->trouverCellule(5, 2)->estAvertie());
        DialoguesSimules dialogues;
        dialogues.reponses = {ReponseAbandon::Abandonner};    // they were not saved
        dialogues.chemins = {chemin};
        readDataFileCb(nullptr, e.d.get());

        EvaluationOuverte temoin(c.kindFenetre, fitCourant);
        temoin.fit.plage = plageCourante;
        saisirInconnus(temoin);
        EXPECT_EQ(*e.d->tableau->getTexte(1, 2), "365.8");
        EXPECT_FALSE(e.d->tableau->trouverCellule(1, 2)->estAvertie());
        EXPECT_TRUE(e.d->tableau->trouverCellule(2, 2)->estAvertie()) << "0.05 lies below the standards";
        EXPECT_EQ(contenu(e.d->tableau), contenu(temoin.d->tableau));
        EXPECT_EQ(bullesGrille(e.d->tableau), bullesGrille(temoin.d->tableau));
        EXPECT_EQ(dialogues.alertes, c.kindFichier == c.kindFenetre
                                         ? std::vector<std::string>{}
                                         : std::vector<std::string>{messageAutreKind});
    }
}

TEST(FichierData, RowsBeyondTheGridGrowItAndAreComputedAtOnce)
{
    DossierTemporaire dossier;
    DialoguesSimules dialogues;
    Evaluation e(0);
    lireParLeMenu(e, dialogues, dossier / "trente.dat",
                  magieData + Octets{0} + record(2, 30, 1) + record(3, 30, 3) + record(4, 20, 4)
                      + record(6, 40, 7));
    EXPECT_TRUE(dialogues.alertes.empty());
    ASSERT_EQ(e.d->tableau->getNbLigne(), 30) << "row 30 read; column 7 grows nothing";
    EXPECT_EQ(ligne(e.d->tableau, 30), (std::vector<std::string>{"2", "5", "3", "15"}));
    EXPECT_EQ(e.d->tableau->getValeur(20, 4), nullptr) << "a computed cell comes from the fit, not the file";
    EXPECT_FALSE(e.d->tableau->trouverCellule(30, 2)->isEditable());
}

// A kind this program never writes lays nothing out and decides nothing: the
// read values come in and the window computes them with its own kind.
TEST(FichierData, AnUnknownKindIsReadUnderTheWindowsKind)
{
    DossierTemporaire dossier;
    DialoguesSimules dialogues;
    Evaluation e(0);
    lireParLeMenu(e, dialogues, dossier / "kind7.dat", magieData + Octets{7} + record(9, 2, 1));
    EXPECT_EQ(dialogues.alertes, std::vector<std::string>{messageAutreKind});
    EXPECT_EQ(e.d->transformation, 0);
    EXPECT_EQ(*e.d->tableau->getValeur(2, 1), 9.0);
    EXPECT_EQ(*e.d->tableau->getTexte(2, 4), "19");

    e.entrer(1, 1, "3");
    EXPECT_EQ(*e.d->tableau->getTexte(1, 2), "7");
    EXPECT_EQ(*e.d->tableau->getTexte(1, 3), "1");
    EXPECT_EQ(*e.d->tableau->getTexte(1, 4), "7");
}

TEST(FichierData, RefusedFilesLeaveTheWindowAsItWas)
{
    const struct {
        const char* nom;
        Octets octets;
    } table[] = {
        {"standard file", enteteStandard + record(1, 1, 1)},
        {"15 bytes of magic", texte("DATA____FILE___", 15)},
        {"magic without its zero", texte("DATA____FILE____", 16) + Octets{0}},
    };
    DossierTemporaire dossier;
    for (const auto& c : table) {
        SCOPED_TRACE(c.nom);
        DialoguesSimules dialogues;
        Evaluation e(0);
        e.entrer(1, 1, "3");
        const std::vector<std::string> avant = contenu(e.d->tableau);
        const std::vector<std::string> titresAvant = titresColonnes(e.d->tableau);
        lireParLeMenu(e, dialogues, dossier / "refus.dat", c.octets);
        EXPECT_EQ(dialogues.alertes, std::vector<std::string>{"FILE ERROR"});
        EXPECT_EQ(contenu(e.d->tableau), avant);
        EXPECT_EQ(titresColonnes(e.d->tableau), titresAvant);
        EXPECT_EQ(e.d->transformation, 0);
        EXPECT_EQ(e.d->fenetre->w(), 510);
    }
}

// A file that ends right after its magic holds no unknown: read, it leaves an
// empty window of the kind in force.
TEST(FichierData, MagicAloneOrACutRecordReadsAsNothingMore)
{
    DossierTemporaire dossier;
    const std::string seul = dossier / "seul.dat";
    ecrireOctets(seul, magieData);
    Evaluation e(1);
    e.entrer(1, 1, "3");
    const std::vector<std::string> titresAvant = titresColonnes(e.d->tableau);
    DialoguesSimules dialogues;
    dialogues.reponses = {ReponseAbandon::Abandonner};
    dialogues.chemins = {seul};
    readDataFileCb(nullptr, e.d.get());
    EXPECT_TRUE(dialogues.alertes.empty());
    EXPECT_EQ(e.d->transformation, 1) << "the kind in force stays";
    for (const std::string& texte : contenu(e.d->tableau)) EXPECT_EQ(texte, "");
    EXPECT_EQ(titresColonnes(e.d->tableau), titresAvant);
    EXPECT_EQ(e.d->fenetre->w(), 620);

    const std::string coupe = dossier / "coupe.dat";
    ecrireOctets(coupe, magieData + Octets{0} + record(5, 2, 1)
                            + debut(record(6, 3, 1), 10));
    std::unique_ptr<Tableau> t = grilleData();
    const LectureData l = lireFichierData(coupe, t.get(), 0);
    EXPECT_EQ(l.statut, Lecture::Lue);
    EXPECT_EQ(l.kind, 0);
    EXPECT_EQ(*t->getValeur(2, 1), 5.0);
    EXPECT_EQ(t->getValeur(3, 1), nullptr);
}

TEST(FichierData, UnreadableFileChangesNothingSilently)
{
    DossierTemporaire dossier;
    DialoguesSimules dialogues;
    Evaluation e(0);
    dialogues.chemins = {dossier / "absent.dat"};
    readDataFileCb(nullptr, e.d.get());
    readDataFileCb(nullptr, e.d.get());    // and a cancelled chooser
    EXPECT_TRUE(dialogues.alertes.empty());
    EXPECT_EQ(titreColonne(e.d->tableau, 3), "Factor");
}

TEST(FichierData, SaveFailuresAndRowsBeyond255AreReported)
{
    DossierTemporaire dossier;
    {
        DialoguesSimules dialogues;
        Evaluation e(0);
        e.entrer(1, 1, "3");
        dialogues.chemins = {dossier / "absent/u.dat"};
        saveDataFileCb(nullptr, e.d.get());
        EXPECT_EQ(dialogues.alertes, std::vector<std::string>{"FILE ERROR"});
    }
    DialoguesSimules dialogues;
    Evaluation e(2);
    e.d->tableau->addLigne(240);
    e.entrer(255, 1, "1");
    e.entrer(256, 1, "1");
    const std::string chemin = dossier / "long.dat";
    dialogues.chemins = {chemin};
    saveDataFileCb(nullptr, e.d.get());
    EXPECT_EQ(dialogues.alertes, std::vector<std::string>{messageOmises});
    const Octets fichier = lireOctets(chemin);
    ASSERT_GE(fichier.size(), 17u);
    EXPECT_EQ(fichier[16], 2);
    for (const CelluleLue& c : records(fichier, 17)) EXPECT_EQ(c.ligne, 255);
    EXPECT_EQ(records(fichier, 17).size(), 5u);
}

// ------------------------------------------------------------ names beyond ASCII

// The chooser gives names in UTF-8: a name with accents or in another script
// saves under exactly that name, through both windows' menus, and reads back.
TEST(NomsDeFichiers, AccentsAndOtherScriptsSaveAndReadBack)
{
    DossierTemporaire dossier;
    const std::string noms[] = {"étalons – mars.std", "標準曲線.std", "Проба № 2.dat"};
    for (const std::string& nom : noms) {
        SCOPED_TRACE(nom);
        const std::string chemin = dossier / nom;
        DialoguesSimules dialogues;
        dialogues.chemins = {chemin, chemin};
        if (nom.substr(nom.size() - 4) == ".std") {
            FenetreStandards source, lecteur;
            source->tableau->setValeur(2, 1, 2.5);
            saveStandardFileCb(nullptr, source.gui);
            EXPECT_EQ(lireOctets(chemin), enteteStandard + record(2.5, 2, 1));
            readStandardFileCb(nullptr, lecteur.gui);
            ASSERT_NE(lecteur->tableau->getValeur(2, 1), nullptr);
            EXPECT_EQ(*lecteur->tableau->getValeur(2, 1), 2.5);
        } else {
            Evaluation source(3), lecteur(3);
            source.entrer(1, 1, "4");
            saveDataFileCb(nullptr, source.d.get());
            EXPECT_EQ(lireOctets(chemin).at(16), 3);
            readDataFileCb(nullptr, lecteur.d.get());
            ASSERT_NE(lecteur.d->tableau->getValeur(1, 1), nullptr);
            EXPECT_EQ(*lecteur.d->tableau->getValeur(1, 1), 4);
        }
        EXPECT_TRUE(dialogues.alertes.empty());
        EXPECT_EQ(fichiersDe(dossier.chemin), std::vector<std::string>{nom});
        std::filesystem::remove(std::filesystem::u8path(chemin));
    }
}
