// What waits for a person: the alert box, the question before unsaved
// changes are lost, and the file chooser. Each goes
// through a replaceable function, so that tests can answer in the user's place.
#ifndef DIALOGUE_H
#define DIALOGUE_H

#include <string>

// Shows a short message and waits until the user dismisses it.
void alerte(const char* message);

// What the user answers before unsaved changes would be lost.
enum class ReponseAbandon {
    Annuler,        // "Cancel", the default, and Escape: nothing happens
    Enregistrer,    // "Save…": save first, go on only if that worked
    Abandonner,     // "Discard": go on
};
// Asks the question with the three buttons and waits for the answer.
ReponseAbandon demanderAbandon(const char* question);

// Asks for a path with the toolkit's file chooser of the given type
// (Fl_File_Chooser::SINGLE to read a file, Fl_File_Chooser::CREATE to save
// one); empty when the user cancelled.
std::string choisirFichier(int type);

// The toolkit's dialogs, which alerte and choisirFichier use by default.
void alerteBoite(const char* message);
ReponseAbandon demanderAbandonBoite(const char* question);
std::string choisirFichierBoite(int type);

// What alerte and choisirFichier call.
extern void (*fonctionAlerte)(const char* message);
extern ReponseAbandon (*fonctionDemandeAbandon)(const char* question);
extern std::string (*fonctionChoixFichier)(int type);

#endif
