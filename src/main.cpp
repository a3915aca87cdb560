#include "main.h"

#include "plateforme.h"
#include "stdgui.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <clocale>
#include <string>

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    const std::string fichier = lireLigneDeCommande(argc, argv);
    // The last part of the application's identifier, as its desktop entry's
    // StartupWMClass says: docks group every window with the launcher.
    Fl_Window::default_xclass("StdCurve");
    StdGui* gui = new StdGui();    // lives for the whole run
    appliquerIcone(gui->fenetre);
    gui->fenetre->show(argc, argv);
    if (!fichier.empty()) ouvrirFichierNomme(gui, fichier);
    return Fl::run();
}
