// The evaluation window: its widgets and menu, the calculation of every row
// through the borrowed fit, and the data file of its grid.
#include "datagui.h"

#include "dialogue.h"
#include "exportation.h"
#include "figures.h"
#include "plateforme.h"
#include "tableau.h"

#include <FL/filename.H>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

const char* titreTransforme(int kind)
{
    switch (kind) {
    case 1: return " ln (Value)";
    case 2: return " log (Value)";
    default: return " 1/Value";
    }
}

// The factor of a row; an empty factor counts as 1 and is written, so that
// the user sees what was used.
double facteur(Tableau* t, int ligne, int colonne)
{
    double* f = t->getValeur(ligne, colonne);
    if (f) return *f;
    t->setValeur(ligne, colonne, 1.0);
    return 1.0;
}

// The cells that a row's calculation fills, by kind.
std::vector<int> colonnesCalculees(int kind)
{
    if (kind == 0) return {2, 4};
    if (kind >= 1 && kind <= 3) return {2, 3, 5};
    return {2};
}

std::string texteExtrapolation(const PlageLectures& p)
{
    char texte[160];
    std::snprintf(texte, sizeof texte,
                  "Extrapolated: outside the standards' readings (%g to %g)", p.basse, p.haute);
    return texte;
}

// Only the read values and the factors are typed by the user; every other
// column is computed.
void ouvrirSaisies(Tableau* t, int kind)
{
    const int colonneFacteur = kind == 0 ? 3 : 4;
    for (int c = 1; c <= t->getNbColonne(); ++c)
        t->setEditable(c, c == 1 || c == colonneFacteur);
}

} // namespace

DataGui::DataGui()
    : transformation(0)
{
    fenetre = new Fl_Double_Window(510, 700, " Unknown evaluation");
    fenetre->user_data(this);
    BarreMenu* barre = new BarreMenu(0, 0, 510, 30);
    menuBar = barre;
    tableau = new Tableau(0, 32, 510, 650);
    tableau->callback(dataTableCb, this);
    barre->commandesSur(tableau);
    fenetre->end();
    fenetre->resizable(tableau);
    fenetre->callback(closeDataGui, this);

    Fl_Menu_Item menu[17];
    std::memset(menu, 0, sizeof menu);
    auto article = [this](Fl_Menu_Item& m, const char* texte, Fl_Callback* cb, int raccourci = 0,
                          int drapeaux = 0) {
        m.text = texte;
        m.callback_ = cb;
        m.user_data_ = this;
        m.shortcut_ = raccourci;
        m.flags = drapeaux;
    };
    menu[0].text = "File";     menu[0].flags = FL_SUBMENU;
    article(menu[1], "Read", readDataFileCb, FL_CTRL + 'o');
    article(menu[2], "Save", saveDataFileCb, FL_CTRL + 's');
    article(menu[3], "Export report\u2026", exportReportDataCb, FL_CTRL + 'e');
    article(menu[4], "Export CSV\u2026", exportCsvDataCb);
    article(menu[5], "Print\u2026", printDataCb, FL_CTRL + 'p');
    article(menu[6], "Close", closeDataGui);
    menu[8].text = "Edition";  menu[8].flags = FL_SUBMENU;
    article(menu[9], "Undo", undoDataCb, FL_CTRL + 'z');
    article(menu[10], "Redo", redoDataCb, FL_CTRL + 'y', FL_MENU_DIVIDER);
    article(menu[11], "Cut", cutDataCb, FL_CTRL + 'x');
    article(menu[12], "Copy", copyDataCb, FL_CTRL + 'c');
    article(menu[13], "Paste", pasteDataCb, FL_CTRL + 'v', FL_MENU_DIVIDER);
    article(menu[14], "Select all", selectAllDataCb, FL_CTRL + 'a');
    // "Save as…" right below "Save".
    std::vector<Fl_Menu_Item> articles(std::begin(menu), std::end(menu));
    const auto enregistrer = std::find_if(articles.begin(), articles.end(), [](const Fl_Menu_Item& m) {
        return m.callback_ == saveDataFileCb;
    });
    articles.insert(enregistrer + 1, {"Save as\u2026", FL_CTRL + FL_SHIFT + 's', saveAsDataFileCb, this, 0, 0, 0, 0, 0});
    menuBar->copy(articles.data());

    tableau->addColonne(2);
    tableau->addLigne(10);
    tableau->colonneTitre(1, "Read value");
    tableau->colonneTitre(2, "Fitted Value");
    tableau->colonneTitre(3, "Factor");
    tableau->colonneTitre(4, "Concentration");
    ouvrirSaisies(tableau, 0);
    suivreHistorique(menuBar, tableau);
}

DataGui::~DataGui()
{
    delete fenetre;
}

void DataGui::setTransformation(int kind)
{
    transformation = kind;
    if (kind < 1 || kind > 3) return;
    tableau->addColonne(1);
    tableau->colonneTitre(2, titreTransforme(kind));
    tableau->colonneTitre(3, "Value");
    tableau->colonneTitre(4, "Factor");
    tableau->colonneTitre(5, "Concentration");
    ouvrirSaisies(tableau, kind);
    fenetre->resize(fenetre->x(), fenetre->y(), 620, fenetre->h());
}

void DataGui::calculation()
{
    if (!ajustement) return;
    // The row count is read again each time round: the grid may have grown.
    for (int r = 1; r <= tableau->getNbLigne(); ++r) {
        const double* lu = tableau->getValeur(r, 1);
        if (lu) calculerLigne(r, *lu);
        else viderLigne(r);
    }
}

// A row without a reading has no results, whatever it showed before.
void DataGui::viderLigne(int ligne)
{
    for (int c : colonnesCalculees(transformation)) {
        Cellule* cellule = tableau->trouverCellule(ligne, c);
        if (cellule == nullptr) continue;
        if (cellule->getValeur()) cellule->effacerValeur();
        cellule->avertir(nullptr);
    }
    if (Cellule* lu = tableau->trouverCellule(ligne, 1)) lu->avertir(nullptr);
}

void DataGui::calculerLigne(int ligne, double lu)
{
    const std::optional<double> concentration = concentrationDeLecture(*ajustement, lu);
    if (!concentration) {
        signalerPlateau(ligne);
        return;
    }
    const double y = *concentration;
    tableau->setValeur(ligne, 2, y);
    if (transformation == 0) {
        const double f = facteur(tableau, ligne, 3);
        tableau->setValeur(ligne, 4, y * f);
    } else if (transformation >= 1 && transformation <= 3) {
        const double f = facteur(tableau, ligne, 4);
        // A logistic curve gives the natural concentration itself.
        const std::optional<double> x =
            estLogistique(ajustement->courbe) ? concentrationLogistique(ajustement->logistique, lu)
                                              : std::nullopt;
        const double v = x ? *x : concentrationNaturelle(transformation, y);
        tableau->setValeur(ligne, 3, v);
        tableau->setValeur(ligne, 5, v * f);
    }
    signalerExtrapolation(ligne, lu);
}

// A reading beyond a logistic curve's plateau has no concentration: its
// results are empty, each saying so in red, with a and d in the tooltip.
void DataGui::signalerPlateau(int ligne)
{
    facteur(tableau, ligne, transformation == 0 ? 3 : 4);
    const std::string raison = texteAuDelaDuPlateau(*ajustement);
    const std::vector<int> calculees = colonnesCalculees(transformation);
    for (int c = 1; c <= tableau->getNbColonne(); ++c) {
        Cellule* cellule = tableau->trouverCellule(ligne, c);
        const bool calculee = std::find(calculees.begin(), calculees.end(), c) != calculees.end();
        if (calculee) {
            if (cellule->getValeur()) cellule->effacerValeur();
            cellule->setTexte(TEXTE_AU_DELA_DU_PLATEAU);
            cellule->avertir(raison.c_str());
        } else {
            cellule->avertir(nullptr);
        }
    }
    tableau->redraw();
}

// Decided afresh for the whole row with every calculation of it, so that a
// reading corrected back inside the standards loses its flag, and a cell
// that a file's other kind turned into a factor loses it too.
void DataGui::signalerExtrapolation(int ligne, double lu)
{
    const bool dehors = ajustement->plage.exclut(lu);
    const std::string raison = dehors ? texteExtrapolation(ajustement->plage) : std::string();
    const std::vector<int> calculees = colonnesCalculees(transformation);
    for (int c = 1; c <= tableau->getNbColonne(); ++c) {
        const bool signalee =
            dehors && std::find(calculees.begin(), calculees.end(), c) != calculees.end();
        tableau->trouverCellule(ligne, c)->avertir(signalee ? raison.c_str() : nullptr);
    }
}

void dataTableCb(Fl_Widget*, void* data)
{
    DataGui* d = static_cast<DataGui*>(data);
    marquerModifie(d, true);
    d->calculation();
}

void mettreAJourTitre(DataGui* d)
{
    d->fenetre->copy_label(titreFenetre(d->fichier, d->modifie, " Unknown evaluation").c_str());
}

void marquerModifie(DataGui* d, bool modifie)
{
    if (d->modifie == modifie) return;
    d->modifie = modifie;
    mettreAJourTitre(d);
}

void closeDataGui(Fl_Widget*, void* data)
{
    DataGui* d = static_cast<DataGui*>(data);
    // What is being typed is kept too, or a refused text mended first.
    if (d->tableau->pretPourCommande()) d->fenetre->hide();
}

bool peutAbandonnerInconnus(DataGui* d)
{
    if (!d->modifie) return true;
    switch (demanderAbandon("The unknowns were changed and not saved.")) {
    case ReponseAbandon::Enregistrer: return enregistrerInconnus(d);
    case ReponseAbandon::Abandonner: return true;
    default: return false;
    }
}

void copyDataCb(Fl_Widget*, void* data)
{
    static_cast<DataGui*>(data)->tableau->copier();
}

void cutDataCb(Fl_Widget*, void* data)
{
    static_cast<DataGui*>(data)->tableau->couper();
}

void selectAllDataCb(Fl_Widget*, void* data)
{
    static_cast<DataGui*>(data)->tableau->toutSelectionner();
}

void undoDataCb(Fl_Widget*, void* data)
{
    static_cast<DataGui*>(data)->tableau->annuler();
}

void redoDataCb(Fl_Widget*, void* data)
{
    static_cast<DataGui*>(data)->tableau->refaire();
}

// The system clipboard, not the X selection: the grid takes the text as a paste event.
void pasteDataCb(Fl_Widget*, void* data)
{
    Fl::paste(*static_cast<DataGui*>(data)->tableau, 1);
}

// ------------------------------------------------------------ the data file

namespace {

const char magieData[] = "DATA____FILE___";    // with its end byte: 16 bytes
constexpr std::size_t LONGUEUR_MAGIE = 16;

// The column where a kind keeps the dilution factor the user typed; 0 for a
// kind this program does not know.
int colonneFacteur(int kind)
{
    if (kind == 0) return 3;
    return kind >= 1 && kind <= 3 ? 4 : 0;
}

// Where a cell of a file goes in the grid: the read value and the factor,
// which the user typed, go where this grid keeps them; the computed columns
// belong to the fit the file was saved under and are left out.
int colonneTraduite(int colonne, int kindFichier, int kindGrille)
{
    if (colonne == 1) return 1;
    const int facteur = colonneFacteur(kindFichier);
    return facteur != 0 && colonne == facteur ? colonneFacteur(kindGrille) : 0;
}

} // namespace

void reprendreInconnus(DataGui& de, DataGui& vers)
{
    const int facteurDe = colonneFacteur(de.transformation);
    const int facteurVers = colonneFacteur(vers.transformation);
    const int lignes = de.tableau->getNbLigne();
    if (lignes > vers.tableau->getNbLigne()) vers.tableau->addLigne(lignes - vers.tableau->getNbLigne());
    for (int r = 1; r <= lignes; ++r) {
        if (const double* lu = de.tableau->getValeur(r, 1)) vers.tableau->setValeur(r, 1, *lu);
        const double* f = facteurDe != 0 ? de.tableau->getValeur(r, facteurDe) : nullptr;
        if (f && facteurVers != 0) vers.tableau->setValeur(r, facteurVers, *f);
    }
    vers.fichier = de.fichier;
    vers.modifie = de.modifie;
    vers.numeroAjustement = de.numeroAjustement;
    mettreAJourTitre(&vers);
}

bool contientInconnus(DataGui* d)
{
    const int facteur = colonneFacteur(d->transformation);
    for (int r = 1; r <= d->tableau->getNbLigne(); ++r)
        if (d->tableau->getValeur(r, 1) || (facteur != 0 && d->tableau->getValeur(r, facteur))) return true;
    return false;
}

LectureData lireFichierData(const std::string& chemin, Tableau* t, int kindGrille)
{
    bool pasUnFichier = false;
    std::FILE* f = ouvrirEnLecture(chemin, &pasUnFichier);
    if (!f) return {pasUnFichier ? Lecture::Refusee : Lecture::Inaccessible, std::nullopt};
    LectureData l = {Lecture::Refusee, std::nullopt};
    if (lireEntete(f, magieData, LONGUEUR_MAGIE, LONGUEUR_MAGIE)) {
        viderCellules(t);
        const int octet = std::fgetc(f);
        if (octet == EOF) {
            l.statut = Lecture::Lue;    // nothing after the magic: no kind, no cell
        } else {
            l = {Lecture::Lue, octet};
            lireCellules(f, t, [&](int c) { return colonneTraduite(c, octet, kindGrille); });
        }
    }
    std::fclose(f);
    return l;
}

Sauvegarde ecrireFichierData(const std::string& chemin, Tableau* t, int kind)
{
    std::vector<unsigned char> octets(magieData, magieData + LONGUEUR_MAGIE);
    octets.push_back(static_cast<unsigned char>(kind & 0xFF));
    const int omises = encoderCellules(t, octets);
    return {remplacerFichier(chemin, octets), omises};
}

bool estFichierData(const std::string& chemin)
{
    std::FILE* f = ouvrirEnLecture(chemin);
    if (!f) return false;
    const bool data = lireEntete(f, magieData, LONGUEUR_MAGIE, LONGUEUR_MAGIE);
    std::fclose(f);
    return data;
}

namespace {

// The window now shows this file: its name goes in the title, and the next
// dialogs open in its folder.
void adopterFichier(DataGui* d, const std::string& chemin)
{
    d->fichier = chemin;
    retenirDossier(chemin);
    mettreAJourTitre(d);
}

} // namespace

DemandeFichier demandeData(const DataGui* d, bool enregistrer)
{
    DemandeFichier demande;
    demande.enregistrer = enregistrer;
    demande.titre = enregistrer ? "Save unknowns" : "Read unknowns";
    demande.nomFiltre = "Unknowns";
    demande.motif = "*.unknowns";
    demande.extension = ".unknowns";
    if (!d->fichier.empty()) {
        demande.dossier = dossierDe(d->fichier);
        if (enregistrer) demande.nomPropose = fl_filename_name(d->fichier.c_str());
    }
    return demande;
}

void ouvrirFichierData(DataGui* d, const std::string& chemin)
{
    if (chemin.empty()) return;
    const LectureData l = lireFichierData(chemin, d->tableau, d->transformation);
    if (l.statut == Lecture::Refusee) alerte("FILE ERROR");
    if (l.statut != Lecture::Lue) return;
    adopterFichier(d, chemin);
    marquerModifie(d, false);
    // Undo must not bring back unknowns the file replaced.
    d->tableau->viderHistorique();
    // The window stays with the fit it was opened for: the unknowns just read
    // are computed with it, and the user is told when their file said otherwise.
    d->calculation();
    if (l.kind && *l.kind != d->transformation)
        alerte("This file was saved under another transformation; results use the current fit.");
}

bool sauverFichierData(DataGui* d, const std::string& chemin)
{
    if (chemin.empty()) return false;
    const Sauvegarde s = ecrireFichierData(chemin, d->tableau, d->transformation);
    signalerSauvegarde(s);
    if (s.ecrite) {
        adopterFichier(d, chemin);
        marquerModifie(d, false);
    }
    return s.ecrite;
}

bool enregistrerInconnus(DataGui* d)
{
    if (d->fichier.empty()) return enregistrerInconnusSous(d);
    return sauverFichierData(d, d->fichier);
}

bool enregistrerInconnusSous(DataGui* d)
{
    return sauverFichierData(d, choisirFichier(demandeData(d, true)));
}

// The unknowns read replace those shown: unsaved ones are asked about first.
void readDataFileCb(Fl_Widget*, void* data)
{
    DataGui* d = static_cast<DataGui*>(data);
    if (!peutAbandonnerInconnus(d)) return;
    ouvrirFichierData(d, choisirFichier(demandeData(d, false)));
}

void saveDataFileCb(Fl_Widget*, void* data)
{
    enregistrerInconnus(static_cast<DataGui*>(data));
}

void saveAsDataFileCb(Fl_Widget*, void* data)
{
    enregistrerInconnusSous(static_cast<DataGui*>(data));
}
