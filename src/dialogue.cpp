// The dialogs behind the seams: fl_alert and a modal Fl_File_Chooser.
#include "dialogue.h"

#include <FL/Fl.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/fl_ask.H>

#include <memory>

void (*fonctionAlerte)(const char* message) = alerteBoite;
std::string (*fonctionChoixFichier)(int type) = choisirFichierBoite;

void alerte(const char* message)
{
    fonctionAlerte(message);
}

std::string choisirFichier(int type)
{
    return fonctionChoixFichier(type);
}

void alerteBoite(const char* message)
{
    fl_alert("%s", message);    // the message is text, never a format
}

std::string choisirFichierBoite(int type)
{
    // An empty pattern lists every file; the chooser goes with this scope.
    std::unique_ptr<Fl_File_Chooser> chooser(new Fl_File_Chooser("~", "", type, ""));
    chooser->show();
    while (chooser->shown()) Fl::wait();
    const char* choisi = chooser->value(1);
    return choisi ? std::string(choisi) : std::string();
}
