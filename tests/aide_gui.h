// Helpers shared by the GUI tests: locale switching, synthesized keys and
// mouse events, pixels read back from an offscreen drawing, dialogs answered
// in the user's place, temporary files, and the windows under test.
#ifndef AIDE_GUI_H
#define AIDE_GUI_H

#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Widget.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include "datagui.h"
#include "fenetre_standards.h"
#include "dialogue.h"
#include "matrice.h"
#include "stdgui.h"
#include "tableau.h"

#include <clocale>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

// Switches every locale category for the life of the object, back to "C" after.
// Widgets that depend on the locale must be built while it is in force.
class LocaleTemporaire {
public:
    explicit LocaleTemporaire(const char* nom)
    {
        actif = std::setlocale(LC_ALL, nomSysteme(nom)) != nullptr;
    }
    ~LocaleTemporaire() { std::setlocale(LC_ALL, "C"); }
    bool actif;

private:
    // Windows names its locales after the language and the country.
    static const char* nomSysteme(const char* nom)
    {
#ifdef _WIN32
        if (std::strcmp(nom, "fr_FR.UTF-8") == 0) return "French_France.1252";
        if (std::strcmp(nom, "en_US.UTF-8") == 0) return "English_United States.1252";
        if (std::strcmp(nom, "de_DE.UTF-8") == 0) return "German_Germany.1252";
#endif
        return nom;
    }
};

#define EXIGER_LOCALE(loc) \
    ASSERT_TRUE((loc).actif) << "locale missing: scripts/test generates fr_FR, en_US and de_DE.UTF-8"

// Fills the toolkit's event fields as a key press delivers them.
inline void preparerTouche(int touche, const char* texte, int etat)
{
    static char tampon[16];
    std::strncpy(tampon, texte, sizeof tampon - 1);
    tampon[sizeof tampon - 1] = '\0';
    Fl::e_keysym = touche;
    Fl::e_text = tampon;
    Fl::e_length = static_cast<int>(std::strlen(tampon));
    Fl::e_state = etat;
}

// Sends one key press to a widget as the toolkit would deliver it.
inline int envoyerTouche(Fl_Widget* w, int touche, const char* texte = "", int etat = 0)
{
    preparerTouche(touche, texte, etat);
    return w->handle(FL_KEYDOWN);
}


inline void pomper(int fois = 5)
{
    for (int i = 0; i < fois; ++i) Fl::wait(0.01);
}

// The RGB pixels of what a widget draws, in window coordinates, from (0, 0)
// to (largeur, hauteur) of its window.
class Pixels {
public:
    Pixels(Fl_Widget* w, int largeur, int hauteur) : l(largeur), h(hauteur)
    {
        Fl_Offscreen o = fl_create_offscreen(largeur, hauteur);
        fl_begin_offscreen(o);
        fl_color(FL_MAGENTA);
        fl_rectf(0, 0, largeur, hauteur);
        w->draw();
        uchar* rgb = fl_read_image(nullptr, 0, 0, largeur, hauteur);
        fl_end_offscreen();
        fl_delete_offscreen(o);
        donnees.assign(rgb, rgb + largeur * hauteur * 3);
        delete[] rgb;
    }
    // Packed 0xRRGGBB of pixel (x, y).
    unsigned at(int x, int y) const
    {
        const unsigned char* p = &donnees[(y * l + x) * 3];
        return (unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2];
    }
    int l, h;
    std::vector<unsigned char> donnees;
};

// Plays a key sequence on a cell: '\b' is Backspace, '\r' ends the entry as
// Enter does where the grid cannot move, any other character is typed as
// itself.
inline void taper(Cellule* w, const std::string& s)
{
    for (char c : s) {
        if (c == '\b') envoyerTouche(w, FL_BackSpace, "\b");
        else if (c == '\r') w->terminerSaisie();
        else {
            char t[2] = {c, '\0'};
            envoyerTouche(w, static_cast<unsigned char>(c), t);
        }
    }
}

// Sends one key press through the toolkit's dispatch, as the X server would:
// to the focused widget first, then to its parents.
inline int envoyerToucheFenetre(Fl_Window* f, int touche, const char* texte = "", int etat = 0)
{
    preparerTouche(touche, texte, etat);
    return Fl::handle(FL_KEYBOARD, f);
}

// Synthesized events leave the time of the last real X event, and the X server
// ignores a claim on the clipboard older than another program's: the next
// copy claims it now (CurrentTime). Windows hands the clipboard over at once.
inline void revendiquerPressePapiersMaintenant()
{
#ifndef _WIN32
    fl_event_time = 0;
#endif
}

// Shows a window and lets the server map it, so that it can take the focus.
inline void montrer(Fl_Window* f)
{
    f->show();
    for (int i = 0; i < 20 && !f->shown(); ++i) Fl::wait(0.01);
    pomper();
}

// ------------------------------------------------------------ dialogs and files



// Answers the dialogs in the user's place for the life of the object: keeps
// every alert's message, every question and every file request, answers the
// yes-or-no questions with `accepte`, those asked before changes are lost with
// the queued answers (an empty queue being the default, Cancel), and hands the
// chooser the queued paths, an empty path (or an empty queue) being a cancel.
class DialoguesSimules {
public:
    DialoguesSimules()
        : alerteAvant(fonctionAlerte), confirmationAvant(fonctionConfirmation),
          questionAvant(fonctionDemandeAbandon),
          choixAvant(fonctionChoixFichier)
    {
        actif() = this;
        fonctionAlerte = [](const char* m) { actif()->alertes.push_back(m); };
        fonctionConfirmation = [](const std::string& q, const char* accepter) {
            actif()->questions.push_back(q);
            actif()->boutons.push_back(accepter);
            return actif()->accepte;
        };
        fonctionDemandeAbandon = [](const char* q) { return actif()->repondreQuestion(q); };
        fonctionChoixFichier = [](const DemandeFichier& d) { return actif()->repondre(d); };
    }
    ~DialoguesSimules()
    {
        fonctionAlerte = alerteAvant;
        fonctionConfirmation = confirmationAvant;
        fonctionDemandeAbandon = questionAvant;
        fonctionChoixFichier = choixAvant;
        actif() = nullptr;
    }
    std::vector<std::string> alertes;
    std::vector<std::string> questions;
    std::vector<std::string> boutons;     // the button that accepts each yes-or-no question
    bool accepte = true;
    std::deque<ReponseAbandon> reponses;
    std::deque<std::string> chemins;
    std::vector<DemandeFichier> demandes;

    // Whether each request was a save, in order.
    std::vector<bool> enregistrements() const
    {
        std::vector<bool> e;
        for (const DemandeFichier& d : demandes) e.push_back(d.enregistrer);
        return e;
    }

private:
    ReponseAbandon repondreQuestion(const char* q)
    {
        questions.push_back(q);
        if (reponses.empty()) return ReponseAbandon::Annuler;
        const ReponseAbandon r = reponses.front();
        reponses.pop_front();
        return r;
    }
    std::string repondre(const DemandeFichier& d)
    {
        demandes.push_back(d);
        if (chemins.empty()) return "";
        std::string c = chemins.front();
        chemins.pop_front();
        return c;
    }
    static DialoguesSimules*& actif()
    {
        static DialoguesSimules* d = nullptr;
        return d;
    }
    void (*alerteAvant)(const char*);
    bool (*confirmationAvant)(const std::string&, const char*);
    ReponseAbandon (*questionAvant)(const char*);
    std::string (*choixAvant)(const DemandeFichier&);
};

// A fresh folder under the system's temporary folder, removed with its content.
// Paths are UTF-8, as the program's file functions take them.
class DossierTemporaire {
public:
    DossierTemporaire()
    {
        std::random_device alea;
        const std::filesystem::path tmp = std::filesystem::temp_directory_path();
        for (int essai = 0; essai < 100 && chemin.empty(); ++essai) {
            const std::filesystem::path p = tmp / ("stdcurve." + std::to_string(alea()));
            std::error_code erreur;
            if (std::filesystem::create_directory(p, erreur)) chemin = p.u8string();
        }
    }
    ~DossierTemporaire()
    {
        std::error_code ignore;
        if (!chemin.empty()) std::filesystem::remove_all(std::filesystem::u8path(chemin), ignore);
    }
    std::string operator/(const std::string& nom) const { return chemin + "/" + nom; }
    std::string chemin;
};

inline std::vector<unsigned char> lireOctets(const std::string& chemin)
{
    std::ifstream f(std::filesystem::u8path(chemin), std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(f),
                                      std::istreambuf_iterator<char>());
}

inline void ecrireOctets(const std::string& chemin, const std::vector<unsigned char>& octets)
{
    std::ofstream f(std::filesystem::u8path(chemin), std::ios::binary);
    f.write(reinterpret_cast<const char*>(octets.data()),
            static_cast<std::streamsize>(octets.size()));
}

// ------------------------------------------------------------ the windows

// Sends a mouse event through the toolkit's dispatch, as the X server would:
// a press goes to the widget under the mouse, drags and the release to the
// one that took the press. (x, y) are window coordinates.
inline int envoyerSouris(Fl_Window* f, int evenement, int x, int y, int bouton = 1)
{
    Fl::e_x = x;
    Fl::e_y = y;
    Fl::e_x_root = f->x_root() + x;
    Fl::e_y_root = f->y_root() + y;
    Fl::e_keysym = FL_Button + bouton;
    Fl::e_state = evenement == FL_RELEASE ? 0 : FL_BUTTON(bouton);
    Fl::e_clicks = 0;
    return Fl::handle(evenement, f);
}

// ------------------------------------------------------------ keys and menus

// The keys of a sequence: a plain character is typed as itself, a name in
// braces is that key ("S-" Shift, "C-" Ctrl, "CS-" both).
struct Touche {
    int code;
    const char* texte;
    int etat;
};

inline const std::map<std::string, Touche>& touchesNommees()
{
    static const std::map<std::string, Touche> t = {
        {"Enter", {FL_Enter, "\r", 0}},       {"S-Enter", {FL_Enter, "\r", FL_SHIFT}},
        {"KPEnter", {FL_KP_Enter, "\r", 0}},  {"Tab", {FL_Tab, "\t", 0}},
        {"S-Tab", {FL_Tab, "\t", FL_SHIFT}},  {"F2", {FL_F + 2, "", 0}},
        {"Left", {FL_Left, "", 0}},           {"Right", {FL_Right, "", 0}},
        {"Up", {FL_Up, "", 0}},               {"Down", {FL_Down, "", 0}},
        {"Home", {FL_Home, "", 0}},           {"End", {FL_End, "", 0}},
        {"Del", {FL_Delete, "", 0}},          {"BS", {FL_BackSpace, "\b", 0}},
        {"C-a", {'a', "\x01", FL_CTRL}},      {"C-c", {'c', "\x03", FL_CTRL}},
        {"C-x", {'x', "\x18", FL_CTRL}},      {"C-v", {'v', "\x16", FL_CTRL}},
        {"C-z", {'z', "\x1a", FL_CTRL}},      {"C-y", {'y', "\x19", FL_CTRL}},
        {"CS-z", {'z', "\x1a", FL_CTRL | FL_SHIFT}},
        {"C-s", {'s', "\x13", FL_CTRL}},      {"C-o", {'o', "\x0f", FL_CTRL}},
        {"C-e", {'e', "\x05", FL_CTRL}},      {"C-p", {'p', "\x10", FL_CTRL}},
        {"Esc", {FL_Escape, "\x1b", 0}},
    };
    return t;
}

// Plays the keys through the toolkit's dispatch, as the X server delivers them.
inline void jouer(Fl_Window* f, const std::string& touches)
{
    for (std::size_t i = 0; i < touches.size(); ++i) {
        if (touches[i] == '{') {
            const std::size_t fin = touches.find('}', i);
            const Touche& t = touchesNommees().at(touches.substr(i + 1, fin - i - 1));
            envoyerToucheFenetre(f, t.code, t.texte, t.etat);
            i = fin;
        } else {
            const char texte[2] = {touches[i], '\0'};
            envoyerToucheFenetre(f, static_cast<unsigned char>(touches[i]), texte);
        }
    }
}

// Chooses "Title/Item" in a menu bar with the mouse: a press on the title
// opens the menu (which runs its own loop), a press and release on the item
// picks it.
struct ChoixBarre {
    Fl_Window* fenetre;
    int nbItems;
    int rang;
    bool fait = false;
};

inline void choisirItem(void* d)
{
    ChoixBarre* choix = static_cast<ChoixBarre*>(d);
    // The items' window is the one shown last, the first of the toolkit's
    // list; the bar's title shown over the bar is a window too, one line high.
    Fl_Window* menu = Fl::first_window();
    if (menu == nullptr || menu == choix->fenetre || menu->h() < 20 * choix->nbItems) {
        Fl::repeat_timeout(0.02, choisirItem, d);
        return;
    }
    const int x = menu->w() / 2, y = menu->h() * (2 * choix->rang + 1) / (2 * choix->nbItems);
    envoyerSouris(menu, FL_PUSH, x, y);
    envoyerSouris(menu, FL_RELEASE, x, y);
    choix->fait = true;
}

inline void choisirDansLaBarre(Fl_Menu_Bar* barre, const std::string& chemin)
{
    const std::string titre = chemin.substr(0, chemin.find('/'));
    const std::string item = chemin.substr(chemin.find('/') + 1);
    // Titles sit side by side from 6 pixels in, each as wide as it measures plus 16.
    fl_font(barre->textfont(), barre->textsize());
    int x = barre->x() + 6;
    const Fl_Menu_Item* sousMenu = nullptr;
    for (const Fl_Menu_Item* m = barre->menu(); m->text; m = m->next()) {
        const int largeur = m->measure(nullptr, barre) + 16;
        if (titre == m->text) {
            sousMenu = m;
            break;
        }
        x += largeur;
    }
    ASSERT_NE(sousMenu, nullptr) << titre;
    Fl_Window* fenetre = barre->window();
    ChoixBarre choix{fenetre, 0, -1};
    int rang = 0;
    for (const Fl_Menu_Item* m = sousMenu + 1; m->text; m = m->next(), ++rang)
        if (item == m->text) choix.rang = rang;
    choix.nbItems = rang;
    ASSERT_GE(choix.rang, 0) << item;

    Fl::add_timeout(0.05, choisirItem, &choix);
    envoyerSouris(fenetre, FL_PUSH, x + 10, barre->y() + barre->h() / 2);
    Fl::remove_timeout(choisirItem, &choix);
    envoyerSouris(fenetre, FL_RELEASE, x + 10, barre->y() + barre->h() / 2);
    pomper();
    ASSERT_TRUE(choix.fait) << "the menu " << titre << " did not open";
    ASSERT_NE(barre->mvalue(), nullptr);
    ASSERT_EQ(item, barre->mvalue()->text) << "another item was picked";
}

// ------------------------------------------------------------ grids and the evaluation window



// A cell's number as "%g" writes it, its text when it holds none.
inline std::string texteG(Tableau* t, int ligne, int colonne)
{
    const double* v = t->getValeur(ligne, colonne);
    if (!v) return *t->getTexte(ligne, colonne);
    char g[40];
    std::snprintf(g, sizeof g, "%g", *v);
    return g;
}

// A cell's tooltip without the whole number that leads it where the cell
// hides digits: the program's note or the refusal; "" when it has none.
inline std::string noteCellule(Cellule* c)
{
    std::string t = c->tooltip() ? c->tooltip() : "";
    const std::string tete = c->getTexte() + "\n";
    if (t.rfind(tete, 0) == 0) t.erase(0, tete.size());
    else if (t == c->getTexte()) t.clear();
    return t;
}

inline std::string titreColonne(Tableau* t, int colonne)
{
    for (NoeudCellule* n = t->entetesColonnes; n; n = n->suivant)
        if (n->colonne == colonne) return n->cellule->getTexte();
    return "<no header>";
}

inline std::vector<std::string> titresColonnes(Tableau* t)
{
    std::vector<std::string> r;
    for (int c = 1; c <= t->getNbColonne(); ++c) r.push_back(titreColonne(t, c));
    return r;
}

// The user types a text into a cell and commits it, which fires the grid's callback.
inline void validerSaisie(Tableau* t, int ligne, int colonne, const std::string& texte)
{
    Cellule* cellule = t->trouverCellule(ligne, colonne);
    cellule->setTexte(texte);
    cellule->terminerSaisie();
}

// A fit of these coefficients under that kind, as if made from standards
// whose readings span the whole line: nothing is extrapolated.
inline Ajustement ajustementDe(int kind, const std::vector<double>& coefficients)
{
    Vecteur b(static_cast<int>(coefficients.size()));
    for (size_t k = 0; k < coefficients.size(); ++k) b.valeurs[k] = coefficients[k];
    const double infini = std::numeric_limits<double>::infinity();
    return Ajustement{b.taille - 1, kind, {}, {}, {}, b, {}, {}, {-infini, infini}, {}};
}

// An evaluation window as its opener leaves it: the kind set, the fit lent.
struct EvaluationOuverte {
    EvaluationOuverte(int kind, const std::vector<double>& coefficients)
        : fit(ajustementDe(kind, coefficients)), d(new DataGui())
    {
        d->setTransformation(kind);
        d->ajustement = &fit;
    }
    Ajustement fit;
    std::unique_ptr<DataGui> d;
};

#endif
