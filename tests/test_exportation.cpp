// The export and print items of both windows: where they sit in the menus,
// what a cancelled chooser and a failed write do, and that nothing in the
// window changes with an export or a print.
#include "aide_gui.h"

#include <FL/Fl_Menu_Item.H>
#include <FL/Fl_Printer.H>

#include "exportation.h"
#include "graphe.h"

#include <png.h>

#include <filesystem>

namespace {

// Rows and columns count from 1 here, so the third pair, "4" and "0.4", lands in row 3, columns 1
// and 2. Each text goes through validerSaisie.
void taperStandards(StdGui* gui)
{
    const char* standards[][2] = {{"1", "0.1"}, {"2", "0.21"}, {"4", "0.4"}, {"8", "0.83"}};
    int ligne = 1;
    for (const auto& s : standards) {
        validerSaisie(gui->tableau, ligne, 1, s[0]);
        validerSaisie(gui->tableau, ligne, 2, s[1]);
        ++ligne;
    }
}

// Everything of the window that an export must leave as it was.
struct Etat {
    std::vector<std::string> cellules;
    std::vector<double> fit;
    // Held by value: with pointers to the graph's own axes, both snapshots would read the same
    // live objects and always compare equal.
    AxeValeurs x, y;
    bool modifie;
    std::string titre;

    // The window must already have a label, since a std::string is built from it. The copy keeps
    // the old title even if the label changes later.
    explicit Etat(StdGui* gui) : x(*gui->graphe->getAxeXValeurs()), y(*gui->graphe->getAxeYValeurs()),
                                 modifie(gui->modifie), titre(gui->fenetre->label())
    {
        Tableau* t = gui->tableau;
        // Cells are flattened row by row, so a row added by an export lengthens the vector and
        // breaks equality even if its cells are blank.
        for (int r = 1; r <= t->getNbLigne(); ++r)
            for (int c = 1; c <= t->getNbColonne(); ++c) cellules.push_back(*t->getTexte(r, c));
        // Without a fit the vector stays empty, so coefficients that appear or vanish between two
        // snapshots also count as a change.
        if (gui->ajustement.get())
            fit.assign(gui->ajustement->coefficients.valeurs, gui->ajustement->coefficients.valeurs + gui->ajustement->coefficients.taille);
    }
    bool operator==(const Etat& o) const
    {
        // The doubles are compared exactly, without tolerance, because an untouched axis keeps the
        // very same values.
        auto memeAxe = [](const AxeValeurs& a, const AxeValeurs& b) {
            return a.valeurMin == b.valeurMin && a.valeurMax == b.valeurMax
                   && a.premiereMarque == b.premiereMarque && a.intervalle == b.intervalle
                   && a.nbMarques == b.nbMarques;
        };
        return cellules == o.cellules && fit == o.fit && memeAxe(x, o.x) && memeAxe(y, o.y)
               && modifie == o.modifie && titre == o.titre;
    }
};

const Fl_Menu_Item* article(Fl_Menu_Bar* m, const char* chemin)
{
    return m->find_item(chemin);
}

// Paths travel as UTF-8 strings; u8path keeps accented names right where the system's narrow
// encoding is something else.
bool existe(const std::string& chemin)
{
    return std::filesystem::exists(std::filesystem::u8path(chemin));
}

// Searches depth first through nested groups for an exact label and returns the first match, or
// nullptr. Buttons without a label are skipped, as a std::string cannot be built from null.
Fl_Button* boutonNomme(Fl_Group* g, const char* nom)
{
    for (int i = 0; i < g->children(); ++i) {
        if (auto* b = dynamic_cast<Fl_Button*>(g->child(i)); b && b->label() && std::string(b->label()) == nom)
            return b;
        if (Fl_Group* sous = g->child(i)->as_group())
            if (Fl_Button* b = boutonNomme(sous, nom)) return b;
    }
    return nullptr;
}

// Presses the Cancel button of the toolkit's print dialog.
void annulerImpression(void*)
{
    for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w)) {
        if (!w->shown() || !w->label() || std::string(w->label()) != Fl_Printer::dialog_title) continue;
        if (Fl_Button* b = boutonNomme(w, Fl_Printer::dialog_cancel_button)) {
            // Returning right after the press leaves the timer unarmed, so the dialog is cancelled
            // once.
            b->do_callback();
            return;
        }
    }
    // The dialog is not up yet, so look again in 0.05 s.
    Fl::repeat_timeout(0.05, annulerImpression);
}

} // namespace

TEST(Exportation, ArticlesDesMenusEtRaccourcis)
{
    FenetreStandards gui;
    const struct {
        const char* chemin;
        int raccourci;
    } articles[] = {
        {"File/Export report\xE2\x80\xA6", FL_COMMAND + 'e'},
        {"File/Export CSV\xE2\x80\xA6", 0},
        {"File/Print\xE2\x80\xA6", FL_COMMAND + 'p'},
        {"Graph/Export plot\xE2\x80\xA6", 0},
    };
    for (const auto& a : articles) {
        const Fl_Menu_Item* m = article(gui->menuBar, a.chemin);
        ASSERT_NE(m, nullptr) << a.chemin;
        EXPECT_EQ(m->shortcut(), a.raccourci) << a.chemin;
        // FLTK hands this pointer to the item's callback, so it has to be the window that owns the
        // menu.
        EXPECT_EQ(m->user_data(), gui.gui) << a.chemin;
    }
    EvaluationOuverte e(0, {0, 10});
    // Only the first three entries apply to this window; the fourth, the plot export, is checked
    // to be absent below.
    for (int i = 0; i < 3; ++i) {
        const Fl_Menu_Item* m = article(e.d->menuBar, articles[i].chemin);
        ASSERT_NE(m, nullptr) << articles[i].chemin;
        EXPECT_EQ(m->shortcut(), articles[i].raccourci);
        EXPECT_EQ(m->user_data(), e.d.get());
    }
    EXPECT_EQ(article(e.d->menuBar, "Graph/Export plot\xE2\x80\xA6"), nullptr);
}

TEST(Exportation, RienNeChangeDansLaFenetre)
{
    DossierTemporaire dossier;
    FenetreStandards gui;
    taperStandards(gui.gui);
    curfit(gui.gui);
    // Set before the snapshot so that an export which cleared the flag, as a save might, would
    // show up in the comparison.
    marquerModifie(gui.gui, true);
    const Etat avant(gui.gui);
    DialoguesSimules dialogues;
    // The answers are queued in the order of the articles below. The two without an extension,
    // "rapport" and "graphe", are expected on disk as rapport.pdf and graphe.png.
    dialogues.chemins = {dossier / "rapport", dossier / "table.csv", dossier / "graphe.pdf",
                         dossier / "graphe"};
    const Fl_Menu_Item* articles[] = {
        article(gui->menuBar, "File/Export report\xE2\x80\xA6"),
        article(gui->menuBar, "File/Export CSV\xE2\x80\xA6"),
        article(gui->menuBar, "Graph/Export plot\xE2\x80\xA6"),
        article(gui->menuBar, "Graph/Export plot\xE2\x80\xA6"),
    };
    for (const Fl_Menu_Item* a : articles) a->do_callback(gui->menuBar);
    EXPECT_TRUE(dialogues.alertes.empty());
    EXPECT_TRUE(Etat(gui.gui) == avant);

    // ".pdf" added to the report, the plot in the format its name asks for.
    for (const char* nom : {"rapport.pdf", "graphe.pdf"}) {
        const std::vector<unsigned char> pdf = lireOctets(dossier / nom);
        // Stops the test before the five-byte signature is read from a file that is too short.
        ASSERT_GT(pdf.size(), 5u) << nom;
        EXPECT_EQ(std::string(pdf.begin(), pdf.begin() + 5), "%PDF-") << nom;
    }
    const std::vector<unsigned char> image = lireOctets(dossier / "graphe.png");
    png_image p{};
    // libpng refuses the structure unless the version is set and the rest is zeroed before the
    // read begins.
    p.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&p, image.data(), image.size()));
    // The image has twice the plot's size in each direction: a plot 400 wide must give 800 pixels.
    EXPECT_EQ(int(p.width), 2 * gui->graphe->w());
    EXPECT_EQ(int(p.height), 2 * gui->graphe->h());
    // Only the header was read, so the read is never finished and its state must be released here.
    png_image_free(&p);
    EXPECT_TRUE(existe(dossier / "table.csv"));
}

TEST(Exportation, AnnulerNeFaitRienEtUnEchecLaisseLeFichier)
{
    DossierTemporaire dossier;
    FenetreStandards gui;
    taperStandards(gui.gui);
    curfit(gui.gui);
    EvaluationOuverte e(0, {0, 10});
    e.d->standards = gui.gui;
    const Etat avant(gui.gui);
    DialoguesSimules dialogues;     // an empty queue: every chooser is cancelled
    for (const char* chemin : {"File/Export report\xE2\x80\xA6", "File/Export CSV\xE2\x80\xA6",
                               "Graph/Export plot\xE2\x80\xA6"})
        article(gui->menuBar, chemin)->do_callback(gui->menuBar);
    for (const char* chemin : {"File/Export report\xE2\x80\xA6", "File/Export CSV\xE2\x80\xA6"})
        article(e.d->menuBar, chemin)->do_callback(e.d->menuBar);
    // An assertion rather than an expectation, because the loop below indexes five requests: three
    // from the standards window, then two from the evaluation window.
    ASSERT_EQ(dialogues.demandes.size(), 5u);
    const char* extensions[] = {".pdf", ".csv", ".png", ".pdf", ".csv"};
    const char* proposes[] = {"standard-curve.pdf", "standards.csv", "plot.png", "unknowns.pdf", "unknowns.csv"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(dialogues.demandes[i].enregistrer);
        EXPECT_EQ(dialogues.demandes[i].extension, extensions[i]);
        // The pattern is a star before the extension, for example "*.pdf".
        EXPECT_EQ(dialogues.demandes[i].motif, std::string("*") + extensions[i]);
        EXPECT_EQ(dialogues.demandes[i].nomPropose, proposes[i]);
    }
    // Cancelling is not an error, so no alert may appear. The list must also be empty here for the
    // count of three further down to hold.
    EXPECT_TRUE(dialogues.alertes.empty());
    EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::u8path(dossier.chemin)));
    EXPECT_TRUE(Etat(gui.gui) == avant);

    // A folder that is not there, and a name a folder holds: nothing is
    // written, nothing is left behind, and the user is told.
    std::filesystem::create_directory(std::filesystem::u8path(dossier / "rapport.pdf"));
    // The file inside makes the folder non-empty, and reading it back later shows that the failed
    // export neither replaced nor emptied the folder.
    ecrireOctets(dossier / "rapport.pdf/dedans", {'x'});
    // The export functions are called directly with a path, so no chooser takes part and the
    // return value can be checked.
    EXPECT_FALSE(exporterRapport(gui.gui, dossier / "rapport.pdf"));
    EXPECT_FALSE(exporterCsv(e.d.get(), dossier / "absent/table.csv"));
    EXPECT_FALSE(exporterGraphe(gui.gui, dossier / "absent/graphe.png"));
    EXPECT_EQ(dialogues.alertes, (std::vector<std::string>{"FILE ERROR", "FILE ERROR", "FILE ERROR"}));
    EXPECT_EQ(lireOctets(dossier / "rapport.pdf/dedans"), std::vector<unsigned char>{'x'});
    // The count is needed besides the name check, which would pass on an empty directory; together
    // they also catch a leftover partial file.
    int entrees = 0;
    for (const auto& f : std::filesystem::directory_iterator(std::filesystem::u8path(dossier.chemin))) {
        EXPECT_EQ(f.path().filename(), "rapport.pdf");
        ++entrees;
    }
    EXPECT_EQ(entrees, 1);
    EXPECT_TRUE(Etat(gui.gui) == avant);
}

#ifndef _WIN32
// Left out on Windows, where the print dialog belongs to the system and is not an Fl_Window that
// annulerImpression could find.
TEST(Exportation, ImpressionAnnuleeNeChangeRien)
{
    FenetreStandards gui;
    taperStandards(gui.gui);
    curfit(gui.gui);
    const Etat avant(gui.gui);
    // Armed before the menu callback, which does not return until the dialog closes; the timer
    // fires from the dialog's own event loop.
    Fl::add_timeout(0.05, annulerImpression);
    article(gui->menuBar, "File/Print\xE2\x80\xA6")->do_callback(gui->menuBar);
    // If no dialog was ever found, the timer is still rearming itself and would otherwise run on
    // into later tests.
    Fl::remove_timeout(annulerImpression);
    EXPECT_TRUE(Etat(gui.gui) == avant);
}
#endif
