// The file dialogs of both windows: what each asks for (title, type, folder,
// proposed name), what comes back (the extension added, the question before
// replacing a file), what a read or a save leaves in the window (its file and
// title), and the toolkit's own chooser typed into as a user would.
#include <gtest/gtest.h>

#include "aide_gui.h"
#include "plateforme.h"

#include <FL/Fl_File_Chooser.H>
#include <FL/Fl_Native_File_Chooser.H>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

const std::vector<unsigned char> enteteStandard = {
    'S', 'T', 'A', 'N', 'D', 'A', 'R', 'D', ' ', 'C', 'U', 'R', 'B', 'E', 0, 0};

std::string titre(Fl_Window* f)
{
    return f->label() ? f->label() : "";
}

} // namespace

// First in this program: no file has been read or saved in the run yet.
TEST(DossierDesDialogues, HomeFirstThenTheFolderOfTheLastFileReadOrSaved)
{
    DossierTemporaire maison, plaque, autre;
#ifndef _WIN32
    setenv("HOME", maison.chemin.c_str(), 1);
#endif
    DialoguesSimules dialogues;
    FenetreStandards gui;
    readStandardFileCb(nullptr, gui.gui);
#ifdef _WIN32
    EXPECT_EQ(dialogues.demandes.at(0).dossier, dossierDocuments());
    EXPECT_NE(dialogues.demandes.at(0).dossier, "");
#else
    EXPECT_EQ(dialogues.demandes.at(0).dossier, maison.chemin);
#endif

    // A save in one folder: the next dialogs, of either window, open there.
    gui->tableau->setValeur(1, 1, 2);
    dialogues.chemins = {plaque / "plate-12.stdcurve"};
    saveStandardFileCb(nullptr, gui.gui);
    DataGui d;
    readDataFileCb(nullptr, &d);
    EXPECT_EQ(dialogues.demandes.at(2).dossier, plaque.chemin);

    // Unknowns read from another folder: a new window's read opens there; the
    // window with a file reads and saves as in its own folder, a save as
    // proposing its file.
    ecrireOctets(autre / "inconnus.unknowns",
                 {'D', 'A', 'T', 'A', '_', '_', '_', '_', 'F', 'I', 'L', 'E', '_', '_', '_', 0, 0});
    dialogues.chemins = {autre / "inconnus.unknowns"};
    readDataFileCb(nullptr, &d);
    FenetreStandards neuve;
    readStandardFileCb(nullptr, neuve.gui);
    readStandardFileCb(nullptr, gui.gui);
    saveAsStandardFileCb(nullptr, gui.gui);
    ASSERT_EQ(dialogues.demandes.size(), 7u);
    EXPECT_EQ(dialogues.demandes[4].dossier, autre.chemin);
    EXPECT_EQ(dialogues.demandes[4].nomPropose, "");
    EXPECT_EQ(dialogues.demandes[5].dossier, plaque.chemin);
    EXPECT_EQ(dialogues.demandes[5].nomPropose, "") << "a read preselects no file";
    EXPECT_EQ(dialogues.demandes[6].dossier, plaque.chemin);
    EXPECT_EQ(dialogues.demandes[6].nomPropose, "plate-12.stdcurve");
    EXPECT_TRUE(dialogues.alertes.empty());
}

TEST(DemandeFichier, EachDialogHasItsTitleItsTypeAndSavesProposeTheWindowsFile)
{
    struct Cas {
        DemandeFichier demande;
        bool enregistrer;
        const char* titre;
        const char* nomFiltre;
        const char* motif;
        const char* extension;
        const char* nomPropose;
        const char* dossier;
    };
    FenetreStandards sansFichier, avecFichier;
    avecFichier->fichier = "/data/assays/plate-12.stdcurve";
    DataGui dSans, dAvec;
    dAvec.fichier = "/data/assays/samples.unknowns";
    const Cas table[] = {
        {demandeStandards(sansFichier.gui, false), false, "Read standards", "Standards", "*.stdcurve", ".stdcurve", "", ""},
        {demandeStandards(avecFichier.gui, false), false, "Read standards", "Standards", "*.stdcurve", ".stdcurve", "", "/data/assays"},
        {demandeStandards(sansFichier.gui, true), true, "Save standards", "Standards", "*.stdcurve", ".stdcurve", "", ""},
        {demandeStandards(avecFichier.gui, true), true, "Save standards", "Standards", "*.stdcurve", ".stdcurve", "plate-12.stdcurve", "/data/assays"},
        {demandeData(&dSans, false), false, "Read unknowns", "Unknowns", "*.unknowns", ".unknowns", "", ""},
        {demandeData(&dAvec, false), false, "Read unknowns", "Unknowns", "*.unknowns", ".unknowns", "", "/data/assays"},
        {demandeData(&dSans, true), true, "Save unknowns", "Unknowns", "*.unknowns", ".unknowns", "", ""},
        {demandeData(&dAvec, true), true, "Save unknowns", "Unknowns", "*.unknowns", ".unknowns", "samples.unknowns", "/data/assays"},
    };
    for (const Cas& c : table) {
        SCOPED_TRACE(std::string(c.titre) + " " + c.nomPropose);
        EXPECT_EQ(c.demande.enregistrer, c.enregistrer);
        EXPECT_EQ(c.demande.titre, c.titre);
        EXPECT_EQ(c.demande.nomFiltre, c.nomFiltre);
        EXPECT_EQ(c.demande.motif, c.motif);
        EXPECT_EQ(c.demande.extension, c.extension);
        EXPECT_EQ(c.demande.nomPropose, c.nomPropose);
        // A window with a file reads and saves in its folder; one without opens
        // where the run left off.
        EXPECT_EQ(c.demande.dossier, c.dossier);
    }
}

TEST(ChoixFichier, ANameSavedWithoutAnExtensionTakesTheTypes)
{
    DossierTemporaire dossier;
    struct Cas {
        bool enregistrer;
        std::string choisi, attendu;
    };
    const Cas table[] = {
        {true, dossier / "plate12", dossier / "plate12.stdcurve"},
        {true, dossier / "plate-12.std", dossier / "plate-12.std"},
        {true, dossier / "plate 1.5", dossier / "plate 1.5"},
        {true, dossier / ".hidden", dossier / ".hidden.stdcurve"},
        {false, dossier / "plate12", dossier / "plate12"},
        {true, "", ""},
        // Picked as it is in the chooser: an existing file keeps its name.
        {true, dossier / "old", dossier / "old"},
    };
    ecrireOctets(dossier / "old", enteteStandard);
    for (const Cas& c : table) {
        SCOPED_TRACE(c.choisi);
        DialoguesSimules dialogues;
        dialogues.chemins = {c.choisi};
        DemandeFichier d;
        d.enregistrer = c.enregistrer;
        d.extension = ".stdcurve";
        EXPECT_EQ(choisirFichier(d), c.attendu);
        EXPECT_TRUE(dialogues.questions.empty());
    }
}

TEST(ChoixFichier, AFileThatExistsOnlyUnderTheLongerNameIsReplacedOnlyIfTheUserSaysSo)
{
    DossierTemporaire dossier;
    const std::string existant = dossier / "plate12.stdcurve";
    ecrireOctets(existant, enteteStandard);
    for (bool accepte : {false, true}) {
        SCOPED_TRACE(accepte);
        DialoguesSimules dialogues;
        dialogues.accepte = accepte;
        dialogues.chemins = {dossier / "plate12"};
        FenetreStandards gui;
        gui->tableau->setValeur(1, 1, 4);
        saveStandardFileCb(nullptr, gui.gui);
        EXPECT_EQ(dialogues.questions,
                  std::vector<std::string>{"plate12.stdcurve already exists. Do you want to replace it?"});
        EXPECT_EQ(lireOctets(existant).size(), accepte ? 32u : 16u);
        EXPECT_EQ(gui->fichier, accepte ? existant : "");
    }
}

TEST(FichierDeLaFenetre, AReadOrASaveNamesTheFileInTheTitleACancelChangesNothing)
{
    DossierTemporaire dossier;
    DialoguesSimules dialogues;
    FenetreStandards gui;
    EXPECT_EQ(titre(gui->fenetre), " Standard curve");
    gui->tableau->setValeur(1, 1, 1);
    gui->tableau->setValeur(1, 2, 0.1);
    gui->tableau->setValeur(2, 1, 2);
    gui->tableau->setValeur(2, 2, 0.2);

    dialogues.chemins = {dossier / "plate12"};
    saveStandardFileCb(nullptr, gui.gui);
    EXPECT_EQ(gui->fichier, dossier / "plate12.stdcurve");
    EXPECT_EQ(titre(gui->fenetre), "plate12.stdcurve \u2014 Standard curve");

    // Cancelled: the file, the title and the fit stay.
    curfit(gui.gui);
    ASSERT_NE(gui->ajustement.get(), nullptr);
    readStandardFileCb(nullptr, gui.gui);
    saveStandardFileCb(nullptr, gui.gui);
    EXPECT_EQ(gui->fichier, dossier / "plate12.stdcurve");
    EXPECT_EQ(titre(gui->fenetre), "plate12.stdcurve \u2014 Standard curve");
    EXPECT_NE(gui->ajustement.get(), nullptr);

    // A file that is not one of standards names nothing.
    ecrireOctets(dossier / "other.stdcurve", {'n', 'o'});
    dialogues.chemins = {dossier / "other.stdcurve"};
    readStandardFileCb(nullptr, gui.gui);
    EXPECT_EQ(dialogues.alertes, std::vector<std::string>{"FILE ERROR"});
    EXPECT_EQ(gui->fichier, dossier / "plate12.stdcurve");

    FenetreStandards lue;
    dialogues.chemins = {dossier / "plate12.stdcurve"};
    readStandardFileCb(nullptr, lue.gui);
    EXPECT_EQ(titre(lue->fenetre), "plate12.stdcurve \u2014 Standard curve");

    // The evaluation window likewise, with its own file.
    DataGui d;
    EXPECT_EQ(titre(d.fenetre), " Unknown evaluation");
    dialogues.chemins = {dossier / "samples"};
    saveDataFileCb(nullptr, &d);
    EXPECT_EQ(titre(d.fenetre), "samples.unknowns \u2014 Unknown evaluation");
    DataGui relue;
    dialogues.chemins = {dossier / "samples.unknowns"};
    readDataFileCb(nullptr, &relue);
    EXPECT_EQ(relue.fichier, dossier / "samples.unknowns");
    EXPECT_EQ(titre(relue.fenetre), "samples.unknowns \u2014 Unknown evaluation");
    EXPECT_EQ(dialogues.alertes.size(), 1u);
}

TEST(DossierDe, TheFolderOfAPathKeepsTheRoot)
{
    const std::pair<std::string, std::string> table[] = {
        {"/data/assays/plate.stdcurve", "/data/assays"},
        {"/plate.stdcurve", "/"},
        {"plate.stdcurve", ""},
#ifdef _WIN32
        {"C:\\Users\\lab\\plate.stdcurve", "C:\\Users\\lab"},
        {"C:\\plate.stdcurve", "C:\\"},
#endif
    };
    for (const auto& [chemin, dossier] : table) EXPECT_EQ(dossierDe(chemin), dossier) << chemin;
}

#ifndef _WIN32
namespace {

// What the user met in the toolkit's own chooser, and what was left behind.
struct Rencontre {
    bool vu = false;
    std::string titre, dossier, nom;
};
Rencontre rencontre;

// Stands in for the user at every tick: the first time the chooser shows, it
// reads what the chooser offers, types a bare name over the selected one and
// presses Enter, through the toolkit's dispatch as the keyboard would.
void taperDansLeChooser(void*)
{
    Fl::repeat_timeout(0.02, taperDansLeChooser);
    for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w)) {
        if (rencontre.vu || !w->shown() || !w->user_data()) continue;
        Fl_File_Chooser* fc = static_cast<Fl_File_Chooser*>(w->user_data());
        rencontre.vu = true;
        rencontre.titre = fc->label() ? fc->label() : "";
        rencontre.dossier = fc->directory() ? fc->directory() : "";
        rencontre.nom = fc->value() ? fc->value() : "";
        envoyerToucheFenetre(w, 'p', "plate12");
        envoyerToucheFenetre(w, FL_Enter, "\r");
        return;
    }
}

} // namespace

// Where GTK is missing, the toolkit's own chooser opens in a real folder with
// the window's file proposed, and a name typed there is saved in that folder,
// whatever the program's working folder.
TEST(ChooserDeLaBoiteAOutils, ANameTypedIsSavedInTheFolderShown)
{
    Fl::option(Fl::OPTION_FNFC_USES_GTK, false);
    DossierTemporaire dossier, ailleurs;
    const std::string avant = dossierDeTravail();
    ASSERT_TRUE(allerDans(ailleurs.chemin));

    FenetreStandards gui;
    gui->fichier = dossier / "old.stdcurve";
    gui->tableau->setValeur(1, 1, 3);
    rencontre = Rencontre();
    Fl::add_timeout(0.02, taperDansLeChooser);
    saveAsStandardFileCb(nullptr, gui.gui);
    Fl::remove_timeout(taperDansLeChooser);

    EXPECT_TRUE(rencontre.vu);
    EXPECT_EQ(rencontre.titre, "Save standards");
    EXPECT_EQ(rencontre.dossier, dossier.chemin);
    EXPECT_EQ(rencontre.nom, dossier / "old.stdcurve");
    EXPECT_EQ(lireOctets(dossier / "plate12.stdcurve").size(), 32u);
    EXPECT_EQ(gui->fichier, dossier / "plate12.stdcurve");
    EXPECT_TRUE(std::filesystem::is_empty(ailleurs.chemin));
    EXPECT_EQ(dossierDeTravail(), ailleurs.chemin) << "the working folder comes back";
    allerDans(avant);
}
#endif

#ifndef _WIN32
namespace {

// What the user met in the toolkit's Read dialog: its folder, the name it
// offered, and whether Enter left it open.
struct LectureVue {
    bool vu = false, resteOuvert = false;
    std::string dossier, nom;
};
LectureVue lecture;

// The first time the chooser shows, reads what it offers and presses Enter;
// the next time it is still shown, cancels it.
void entreeDansLeChooser(void*)
{
    Fl::repeat_timeout(0.05, entreeDansLeChooser);
    for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w)) {
        if (!w->shown() || !w->user_data()) continue;
        Fl_File_Chooser* fc = static_cast<Fl_File_Chooser*>(w->user_data());
        if (!lecture.vu) {
            lecture.vu = true;
            lecture.dossier = fc->directory() ? fc->directory() : "";
            lecture.nom = fc->value() ? fc->value() : "";
            envoyerToucheFenetre(w, FL_Enter, "\r");
        } else {
            lecture.resteOuvert = true;
            fc->value("");
            fc->hide();
        }
        return;
    }
}

} // namespace

// Where GTK is missing, the toolkit's own Read dialog opens in the folder of
// the window's file with no file chosen: Enter there reads nothing, and the
// window keeps its file and standards.
TEST(ChooserDeLaBoiteAOutils, EnterInTheReadDialogReadsNothing)
{
    Fl::option(Fl::OPTION_FNFC_USES_GTK, false);
    DossierTemporaire dossier;
    ecrireOctets(dossier / "aaa.stdcurve", enteteStandard);
    ecrireOctets(dossier / "plate.stdcurve", enteteStandard);
    FenetreStandards gui;
    gui->fichier = dossier / "plate.stdcurve";
    gui->tableau->setValeur(1, 1, 3);
    lecture = LectureVue();
    Fl::add_timeout(0.05, entreeDansLeChooser);
    readStandardFileCb(nullptr, gui.gui);
    Fl::remove_timeout(entreeDansLeChooser);

    ASSERT_TRUE(lecture.vu);
    EXPECT_EQ(lecture.dossier, dossier.chemin);
    EXPECT_TRUE(lecture.nom.empty() || lecture.nom.back() == '/') << "preselected: " << lecture.nom;
    EXPECT_TRUE(lecture.resteOuvert) << "Enter chose a file";
    EXPECT_EQ(gui->fichier, dossier / "plate.stdcurve");
    ASSERT_NE(gui->tableau->getValeur(1, 1), nullptr);
    EXPECT_EQ(*gui->tableau->getValeur(1, 1), 3);
}
#endif
