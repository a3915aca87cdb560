// Helpers shared by the GUI tests: locale switching, synthesized keys and
// pixels read back from an offscreen drawing.
#ifndef AIDE_GUI_H
#define AIDE_GUI_H

#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Widget.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <clocale>
#include <cstring>
#include <string>
#include <vector>

// Switches every locale category for the life of the object, back to "C" after.
// Widgets that depend on the locale must be built while it is in force.
class LocaleTemporaire {
public:
    explicit LocaleTemporaire(const char* nom)
    {
        actif = std::setlocale(LC_ALL, nom) != nullptr;
    }
    ~LocaleTemporaire() { std::setlocale(LC_ALL, "C"); }
    bool actif;
};

#define EXIGER_LOCALE(loc) \
    ASSERT_TRUE((loc).actif) << "locale missing: scripts/test generates fr_FR.UTF-8"

// Sends one key press to a widget as the toolkit would deliver it.
inline int envoyerTouche(Fl_Widget* w, int touche, const char* texte = "", int etat = 0)
{
    static char tampon[16];
    std::strncpy(tampon, texte, sizeof tampon - 1);
    tampon[sizeof tampon - 1] = '\0';
    Fl::e_keysym = touche;
    Fl::e_text = tampon;
    Fl::e_length = static_cast<int>(std::strlen(tampon));
    Fl::e_state = etat;
    return w->handle(FL_KEYDOWN);
}

// Types each character of s as a plain key press.
inline void taper(Fl_Widget* w, const std::string& s)
{
    for (char c : s) {
        char t[2] = {c, '\0'};
        envoyerTouche(w, static_cast<unsigned char>(c), t);
    }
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

// Plays a key sequence on a widget: '\b' is Backspace, '\r' is Enter, any
// other character is typed as itself.
inline void jouer(Fl_Widget* w, const std::string& s)
{
    for (char c : s) {
        if (c == '\b') envoyerTouche(w, FL_BackSpace, "\b");
        else if (c == '\r') envoyerTouche(w, FL_Enter, "\r");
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
    static char tampon[16];
    std::strncpy(tampon, texte, sizeof tampon - 1);
    tampon[sizeof tampon - 1] = '\0';
    Fl::e_keysym = touche;
    Fl::e_text = tampon;
    Fl::e_length = static_cast<int>(std::strlen(tampon));
    Fl::e_state = etat;
    return Fl::handle(FL_KEYBOARD, f);
}

// Shows a window and lets the server map it, so that it can take the focus.
inline void montrer(Fl_Window* f)
{
    f->show();
    for (int i = 0; i < 20 && !f->shown(); ++i) Fl::wait(0.01);
    pomper();
}

#endif
