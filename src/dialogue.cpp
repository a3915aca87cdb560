// The dialogs behind the seams: the message box of alerts and questions,
// centred over the window they concern, the platform's file chooser, and
// what every file dialog does alike around the chooser.
#include "dialogue.h"

#include "plateforme.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Native_File_Chooser.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Window.H>
#include <FL/filename.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

void (*fonctionAlerte)(const char* message) = alerteBoite;
ReponseAbandon (*fonctionDemandeAbandon)(const char* question) = demanderAbandonBoite;
bool (*fonctionConfirmation)(const std::string& question, const char* accepter) = confirmerBoite;
std::string (*fonctionChoixFichier)(const DemandeFichier& demande) = choisirFichierBoite;

namespace {

// The folder of the last file read or saved in this run; empty before any.
std::string dossierRetenu;
// The folder of the file named at start, read or not; empty without one.
std::string dossierDeDepart;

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

bool estUnDossier(const std::string& chemin)
{
    std::error_code erreur;
    return !chemin.empty() && std::filesystem::is_directory(std::filesystem::u8path(chemin), erreur);
}

// A folder as the choosers want it: absolute (GTK's takes no other).
std::string absolu(const std::string& dossier)
{
    std::error_code erreur;
    const std::filesystem::path p = std::filesystem::absolute(std::filesystem::u8path(dossier), erreur);
    return erreur ? dossier : p.u8string();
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

// ------------------------------------------------------------ the message box

// The window a message concerns: the one in front of the user, that is the
// modal one if any (the evaluation window), else the last one to get an
// event (the window whose menu, key or close button asked). Menus and
// tooltips are no such window.
Fl_Window* fenetreConcernee()
{
    if (Fl_Window* modale = Fl::modal(); modale && !modale->override()) return modale;
    for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w))
        if (w->shown() && w->visible() && !w->override() && !w->parent()) return w;
    return nullptr;
}

// The text as a label shows it: "@" would start a drawn symbol and "&" mark
// a shortcut, so each is doubled.
std::string texteDeLabel(const char* texte)
{
    std::string label;
    for (const char* c = texte; *c; ++c) {
        label += *c;
        if (*c == '@' || *c == '&') label += *c;
    }
    return label;
}

// The box's answer, kept in its window's user data: the button pressed, 0,
// 1 or 2; -1 for Escape, -2 for the window manager's close button.
void boutonBoite(Fl_Widget* bouton, long numero)
{
    *static_cast<int*>(bouton->window()->user_data()) = static_cast<int>(numero);
    bouton->window()->hide();
}

void fermetureBoite(Fl_Widget* fenetre, void* reponse)
{
    const bool echap = (Fl::event() == FL_KEYBOARD || Fl::event() == FL_SHORTCUT)
                       && Fl::event_key() == FL_Escape;
    *static_cast<int*>(reponse) = echap ? -1 : -2;
    fenetre->hide();
}

constexpr int BORDURE = 10, ICONE = 50;

// The sizes of a box as the toolkit's own lays them out: the text at least
// 340 by 30, each button its label and a margin (more for the one Return
// presses), the whole as wide as the widest of the two rows.
struct Mesures {
    int largeurTexte, hauteurTexte;
    int largeurs[3] = {0, 0, 0};
    int hauteurBoutons = 25;
    int largeur, hauteur;
};

Mesures mesurer(const std::string& label, const char* const boutons[3])
{
    Mesures m;
    fl_font(FL_HELVETICA, FL_NORMAL_SIZE);
    int l = 0, h = 0;
    fl_measure(label.c_str(), l, h);
    int total = 0;
    for (int i = 0; i < 3; ++i) {
        if (!boutons[i]) continue;
        int lb = 0, hb = 0;
        fl_measure(boutons[i], lb, hb);
        m.largeurs[i] = lb + 30 + (i == 1 ? 20 : 0);
        m.hauteurBoutons = std::max(m.hauteurBoutons, hb + 10);
        total += m.largeurs[i];
    }
    const int contenu = std::max(std::max(l + 10, 340) + BORDURE + ICONE, total - BORDURE);
    m.largeurTexte = contenu - BORDURE - ICONE;
    m.hauteurTexte = std::max(h + 10, 30);
    m.largeur = contenu + 2 * BORDURE;
    m.hauteur = m.hauteurBoutons + 3 * BORDURE + m.hauteurTexte;
    return m;
}

// The buttons, from the right `boutons[0]`, `boutons[1]` (an Fl_Return_Button)
// and `boutons[2]`, created left to right so that Tab goes the way the eye
// reads; the one Return presses is given back.
Fl_Button* ajouterBoutons(const Mesures& m, const char* const boutons[3])
{
    Fl_Button* retour = nullptr;
    int x = m.largeur;
    for (int i = 0; i < 3; ++i) x -= m.largeurs[i];
    const int y = m.hauteur - BORDURE - m.hauteurBoutons;
    for (int i = 2; i >= 0; --i) {
        if (!boutons[i]) continue;
        const int l = m.largeurs[i] - BORDURE;
        Fl_Button* b = i == 1 ? new Fl_Return_Button(x, y, l, m.hauteurBoutons, boutons[i])
                              : new Fl_Button(x, y, l, m.hauteurBoutons, boutons[i]);
        b->align(FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
        b->callback(boutonBoite, i);
        if (i == 1) retour = b;
        x += m.largeurs[i];
    }
    return retour;
}

// Centred over the window the box concerns, kept inside that window's
// screen; with no window, in the middle of the screen.
void placer(Fl_Window* boite)
{
    int X, Y, W, H;
    if (Fl_Window* concernee = fenetreConcernee()) {
        int fx, fy;
        positionALEcran(concernee, fx, fy);
        const int cx = fx + concernee->w() / 2, cy = fy + concernee->h() / 2;
        Fl::screen_work_area(X, Y, W, H, cx, cy);
        X = std::max(X, std::min(cx - boite->w() / 2, X + W - boite->w()));
        Y = std::max(Y, std::min(cy - boite->h() / 2, Y + H - boite->h()));
    } else {
        Fl::screen_work_area(X, Y, W, H);
        X += (W - boite->w()) / 2;
        Y += (H - boite->h()) / 2;
    }
    boite->position(X, Y);
}

// Shows the modal box and waits for its answer.
int attendreReponse(Fl_Window* boite, const int& reponse)
{
    Fl::pushed(nullptr);    // a drag in progress stops here
    // A popup menu's grab would keep every event from the box.
    Fl_Window* saisie = Fl::grab();
    if (saisie) Fl::grab(nullptr);
    boite->show();
    while (boite->shown()) Fl::wait();
    if (saisie) Fl::grab(saisie);
    return reponse;
}

// A modal box laid out as the toolkit's own (fl_choice): an icon, the text
// and up to three buttons, the middle one taking Return and the focus;
// centred over the window it concerns. Gives the box's answer.
int boite(const char* icone, const char* texte, const char* const boutons[3])
{
    const std::string label = texteDeLabel(texte);
    const Mesures m = mesurer(label, boutons);
    int reponse = -2;
    Fl_Group* groupe = Fl_Group::current();
    Fl_Group::current(nullptr);
    // The window first: it is destroyed last, after the boxes declared
    // below, and deletes the buttons with itself.
    Fl_Window fenetre(m.largeur, m.hauteur);
    Fl_Box symbole(BORDURE, BORDURE, ICONE, ICONE, icone);
    symbole.box(FL_THIN_UP_BOX);
    symbole.labelfont(FL_TIMES_BOLD);
    symbole.labelsize(ICONE - 10);
    symbole.color(FL_WHITE);
    symbole.labelcolor(FL_BLUE);
    Fl_Box message(2 * BORDURE + ICONE, BORDURE, m.largeurTexte, m.hauteurTexte);
    message.copy_label(label.c_str());
    message.align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
    message.labelfont(FL_HELVETICA);
    message.labelsize(FL_NORMAL_SIZE);
    Fl_Button* retour = ajouterBoutons(m, boutons);
    fenetre.end();
    fenetre.callback(fermetureBoite, &reponse);
    fenetre.set_modal();
    Fl_Group::current(groupe);
    placer(&fenetre);
    if (retour) retour->take_focus();
    return attendreReponse(&fenetre, reponse);
}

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
    // The window's own folder, else where this run last read or saved, else
    // where the file named at start is, else the documents: the first that
    // is a folder.
    for (const std::string& dossier : {demande.dossier, dossierRetenu, dossierDeDepart, dossierDocuments()}) {
        if (!estUnDossier(dossier)) continue;
        demande.dossier = absolu(dossier);
        break;
    }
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
    if (!dossier.empty()) dossierRetenu = absolu(dossier);
}

void retenirDossierDeDepart(const std::string& chemin)
{
    const std::string dossier = dossierDe(chemin);
    dossierDeDepart = dossier.empty() ? dossierDeTravail() : absolu(dossier);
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
    fl_beep(FL_BEEP_ERROR);
    const char* const boutons[3] = {nullptr, "Close", nullptr};
    boite("!", message, boutons);
}

ReponseAbandon demanderAbandonBoite(const char* question)
{
    // The middle button is the one Return presses: "Cancel", so that no key
    // pressed by habit throws work away; Escape and the close button cancel too.
    fl_beep(FL_BEEP_QUESTION);
    const char* const boutons[3] = {"Save\u2026", "Cancel", "Discard"};
    switch (boite("?", question, boutons)) {
    case 0: return ReponseAbandon::Enregistrer;
    case 2: return ReponseAbandon::Abandonner;
    default: return ReponseAbandon::Annuler;
    }
}

bool confirmerBoite(const std::string& question, const char* accepter)
{
    fl_beep(FL_BEEP_QUESTION);
    const char* const boutons[3] = {"Cancel", accepter, nullptr};
    return boite("?", question.c_str(), boutons) == 1;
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
    std::unique_ptr<SansPreselection> rienDeChoisi(demande.enregistrer ? nullptr
                                                                      : new SansPreselection(demande.dossier));
    if (chooser.show() != 0) return "";
    const char* choisi = chooser.filename();
    return choisi ? std::string(choisi) : std::string();
}
