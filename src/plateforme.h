// What the desktop offers beyond the toolkit's portable calls: the program's
// window icon.
#ifndef PLATEFORME_H
#define PLATEFORME_H

class Fl_Window;

// Gives the window the program icon; call before the window is shown, so
// that the window manager finds it (_NET_WM_ICON on X11).
void appliquerIcone(Fl_Window* fenetre);

#endif
