// What waits for a person: the alert box, a yes-or-no question, the question
// before unsaved changes are lost, and the file chooser. Each goes through a
// replaceable function, so that tests can answer in the user's place. Alerts
// and questions stand centred over the window they concern: the modal one if
// any, else the one that last got an event.
#ifndef DIALOGUE_H
#define DIALOGUE_H

#include <string>

// Shows a short message and waits until the user dismisses it.
void alerte(const char* message);

// Asks a question that "Cancel" or `accepter` answers; true for `accepter`.
bool confirmer(const std::string& question, const char* accepter);

// What the user answers before unsaved changes would be lost.
enum class ReponseAbandon {
    Annuler,        // "Cancel", the default, and Escape: nothing happens
    Enregistrer,    // "Save…": save first, go on only if that worked
    Abandonner,     // "Discard": go on
};
// Asks the question with the three buttons and waits for the answer.
ReponseAbandon demanderAbandon(const char* question);

// What a file dialog needs: read or save, its title, the type of file it
// shows first (all files come beside it), and where it starts.
struct DemandeFichier {
    bool enregistrer = false;    // save: a new name is welcome; else read an existing file
    std::string titre;           // "Read standards"
    std::string nomFiltre;       // "Standards", the name of the filter
    std::string motif;           // "*.stdcurve", the filter's pattern
    std::string extension;       // ".stdcurve": added to a name saved without any
    // Where the dialog opens, the folder of the window's file; empty (or no
    // longer a folder): the folder of the last file read or saved in this
    // run, else that of the file named at start, else the user's documents.
    std::string dossier;
    std::string nomPropose;      // the name a save proposes, without its folder
};

// Asks for a path. What the user chose comes back with the request's extension
// added to a new name saved without one; saving over a file that exists only
// under that longer name is asked about first. Empty when the user cancelled.
std::string choisirFichier(DemandeFichier demande);

// The file a window has just read or saved: the dialogs of this run open in
// its folder from now on, where no window's file says otherwise.
void retenirDossier(const std::string& chemin);
// The file named at start, whether it was read or not: until a file is read
// or saved, the dialogs of a window without a file open in its folder.
void retenirDossierDeDepart(const std::string& chemin);

// The folder of a path as the file chooser gives it; empty for a bare name.
std::string dossierDe(const std::string& chemin);

// The real dialogs, which alerte, confirmer and choisirFichier use by
// default: a message box laid out as the toolkit's (fl_alert, fl_choice),
// with Return on the middle button and Escape as Cancel, and the platform's
// own file chooser (Fl_Native_File_Chooser) with its overwrite confirmation,
// whose Open dialog preselects no file.
void alerteBoite(const char* message);
bool confirmerBoite(const std::string& question, const char* accepter);
ReponseAbandon demanderAbandonBoite(const char* question);
std::string choisirFichierBoite(const DemandeFichier& demande);

// What alerte, confirmer and choisirFichier call; the chooser receives the
// request with its folder filled in.
extern void (*fonctionAlerte)(const char* message);
extern bool (*fonctionConfirmation)(const std::string& question, const char* accepter);
extern ReponseAbandon (*fonctionDemandeAbandon)(const char* question);
extern std::string (*fonctionChoixFichier)(const DemandeFichier& demande);

#endif
