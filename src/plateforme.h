// What the program asks of the desktop: the window icon, and the system
// clipboard through which other programs read what the grids copy.
#ifndef PLATEFORME_H
#define PLATEFORME_H

#include <string>

class Fl_Window;

// Gives the window the program icon; call before the window is shown, so
// that the window manager finds it (_NET_WM_ICON on X11).
void appliquerIcone(Fl_Window* fenetre);

// Replaces the system clipboard's contents (the CLIPBOARD selection on X11,
// the one that "Paste" menus read) with exactly that text, as plain text.
void copierPressePapiers(const std::string& texte);

#endif
