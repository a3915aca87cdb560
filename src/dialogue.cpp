// The dialogs behind the seams: fl_alert, fl_choice, fl_choice_n and the
// platform's file chooser, and what every file dialog does alike around the chooser.
#include "dialogue.h"

#include "plateforme.h"

#include <FL/Fl_Native_File_Chooser.H>
#include <FL/filename.H>
#include <FL/fl_ask.H>

#include <filesystem>
#include <string>

void (*fonctionAlerte)(const char* message) = alerteBoite;
ReponseAbandon (*fonctionDemandeAbandon)(const char* question) = demanderAbandonBoite;
bool (*fonctionConfirmation)(const std::string& question, const char* accepter) = confirmerBoite;
std::string (*fonctionChoixFichier)(const DemandeFichier& demande) = choisirFichierBoite;

namespace {

// The folder of the last file read or saved in this run; empty before any.
std::string dossierRetenu;

bool sansExtension(const std::string& chemin)
{
    // A leading dot names a hidden file, not an extension.
    const std::string nom = fl_filename_name(chemin.c_str());
    return nom.find('.', 1) == std::string::npos;
}

// A link counts, dangling or not: saving would write through it.
bool existe(const std::string& chemin)
{
    std::error_code erreur;
    return std::filesystem::exists(std::filesystem::symlink_status(std::filesystem::u8path(chemin), erreur));
}

// The toolkit's own chooser, used where GTK is missing, makes a typed name
// absolute against the working folder, not the folder it shows: it runs in
// that folder, and the program's folder comes back afterwards.
class DansLeDossier {
public:
    explicit DansLeDossier(const std::string& dossier)
        : avant(dossierDeTravail()), change(allerDans(dossier)) {}
    ~DansLeDossier()
    {
        if (change) allerDans(avant);
    }

private:
    std::string avant;
    bool change;
};

} // namespace

void alerte(const char* message)
{
    fonctionAlerte(message);
}

ReponseAbandon demanderAbandon(const char* question)
{
    return fonctionDemandeAbandon(question);
}

bool confirmer(const std::string& question, const char* accepter)
{
    return fonctionConfirmation(question, accepter);
}

std::string choisirFichier(DemandeFichier demande)
{
    if (demande.dossier.empty())
        demande.dossier = dossierRetenu.empty() ? dossierDocuments() : dossierRetenu;
    std::string chemin = fonctionChoixFichier(demande);
    // A file picked as it is, extension or not, is the one meant.
    if (chemin.empty() || !demande.enregistrer || !sansExtension(chemin) || existe(chemin))
        return chemin;
    // The chooser asked about the name typed; this one it has not seen.
    chemin += demande.extension;
    if (existe(chemin)
        && !confirmer(std::string(fl_filename_name(chemin.c_str()))
                          + " already exists. Do you want to replace it?", "Replace"))
        return "";
    return chemin;
}

void retenirDossier(const std::string& chemin)
{
    const std::string dossier = dossierDe(chemin);
    if (!dossier.empty()) dossierRetenu = dossier;
}

std::string dossierDe(const std::string& chemin)
{
    // fl_filename_name knows the separators of the platform ("\" and "/" on Windows).
    std::size_t n = fl_filename_name(chemin.c_str()) - chemin.c_str();
    if (n > 1 && chemin[n - 2] != ':') --n;    // the separator goes, but not the root's
    return chemin.substr(0, n);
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

bool confirmerBoite(const std::string& question, const char* accepter)
{
    return fl_choice("%s", "Cancel", accepter, nullptr, question.c_str()) == 1;
}

std::string choisirFichierBoite(const DemandeFichier& demande)
{
    Fl_Native_File_Chooser chooser(demande.enregistrer ? Fl_Native_File_Chooser::BROWSE_SAVE_FILE
                                                       : Fl_Native_File_Chooser::BROWSE_FILE);
    chooser.title(demande.titre.c_str());
    // The type's files first; every platform's chooser adds "All files" beside it.
    chooser.filter((demande.nomFiltre + "\t" + demande.motif).c_str());
    chooser.directory(demande.dossier.c_str());
    // A whole path, so that every chooser opens in its folder with the name preset.
    const std::string propose = cheminDans(demande.dossier, demande.nomPropose);
    if (!demande.nomPropose.empty()) chooser.preset_file(propose.c_str());
    if (demande.enregistrer)
        chooser.options(Fl_Native_File_Chooser::SAVEAS_CONFIRM | Fl_Native_File_Chooser::NEW_FOLDER);
    DansLeDossier ici(demande.dossier);
    if (chooser.show() != 0) return "";
    const char* choisi = chooser.filename();
    return choisi ? std::string(choisi) : std::string();
}
