// The dialogs behind the seams: fl_alert, fl_choice_n and a modal Fl_File_Chooser.
#include "dialogue.h"

#include <FL/Fl.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/fl_ask.H>

#include <memory>
#include <string>

void (*fonctionAlerte)(const char* message) = alerteBoite;
ReponseAbandon (*fonctionDemandeAbandon)(const char* question) = demanderAbandonBoite;
std::string (*fonctionChoixFichier)(int type) = choisirFichierBoite;

void alerte(const char* message)
{
    fonctionAlerte(message);
}

ReponseAbandon demanderAbandon(const char* question)
{
    return fonctionDemandeAbandon(question);
}

std::string choisirFichier(int type)
{
    return fonctionChoixFichier(type);
}

void alerteBoite(const char* message)
{
    // The message is text, never a format; and the box would read "@" as the
    // start of a drawn symbol and cut the text there, so "@@" shows each one.
    std::string texte;
    for (const char* c = message; *c; ++c) texte += *c == '@' ? "@@" : std::string(1, *c);
    fl_alert("%s", texte.c_str());
}

ReponseAbandon demanderAbandonBoite(const char* question)
{
    // The middle button is the one Return presses: "Cancel", so that no key
    // pressed by habit throws work away; Escape and the close button give -1
    // and -2, which cancel too.
    switch (fl_choice_n("%s", "Save\u2026", "Cancel", "Discard", question)) {
    case 0: return ReponseAbandon::Enregistrer;
    case 2: return ReponseAbandon::Abandonner;
    default: return ReponseAbandon::Annuler;
    }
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
