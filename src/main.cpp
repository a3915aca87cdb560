#include "main.h"

#include "plateforme.h"
#include "stdgui.h"

#include <FL/Fl.H>

#include <clocale>

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    StdGui* gui = new StdGui();    // lives for the whole run
    appliquerIcone(gui->fenetre);
    gui->fenetre->show(argc, argv);
    return Fl::run();
}
