#include "plateforme.h"

#include <FL/Fl.H>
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

void copierPressePapiers(const std::string& texte)
{
    // Destination 1 is the clipboard; 0 would be the mouse's PRIMARY selection.
    // The toolkit keeps its own copy and serves it to whoever asks.
    Fl::copy(texte.data(), static_cast<int>(texte.size()), 1);
}
