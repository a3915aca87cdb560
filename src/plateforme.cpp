#include "plateforme.h"

#include <FL/Fl_Image.H>
#include <FL/Fl_Pixmap.H>
#include <FL/Fl_Window.H>

#include "icone.xpm"

void appliquerIcone(Fl_Window* fenetre)
{
    Fl_Pixmap dessin(icone_xpm);
    Fl_RGB_Image image(&dessin, FL_WHITE);
    fenetre->icon(&image);    // the window keeps its own copy
}
