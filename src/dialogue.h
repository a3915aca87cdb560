// What waits for a person: the alert box and the file chooser. Each goes
// through a replaceable function, so that tests can answer in the user's place.
#ifndef DIALOGUE_H
#define DIALOGUE_H

#include <string>

// Shows a short message and waits until the user dismisses it.
void alerte(const char* message);

// Asks for a path with the toolkit's file chooser of the given type
// (Fl_File_Chooser::SINGLE to read a file, Fl_File_Chooser::CREATE to save
// one); empty when the user cancelled.
std::string choisirFichier(int type);

// The toolkit's dialogs, which alerte and choisirFichier use by default.
void alerteBoite(const char* message);
std::string choisirFichierBoite(int type);

// What alerte and choisirFichier call.
extern void (*fonctionAlerte)(const char* message);
extern std::string (*fonctionChoixFichier)(int type);

#endif
