#include "stdgui.h"

#include "datagui.h"
#include "dialogue.h"
#include "exportation.h"
#include "figures.h"
#include "graphe.h"
#include "plateforme.h"
#include "recalculs.h"
#include "tableau.h"

#include <FL/filename.H>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

void construireMenu(StdGui* gui)
{
    Fl_Menu_Item menu[28];
    std::memset(menu, 0, sizeof menu);
    auto item = [&](int i, const char* texte, Fl_Callback* cb, int raccourci = 0, int drapeaux = 0) {
        menu[i].text = texte;
        menu[i].callback_ = cb;
        menu[i].user_data_ = gui;
        menu[i].shortcut_ = raccourci;
        menu[i].flags = drapeaux;
    };
    menu[0].text = "File";            menu[0].flags = FL_SUBMENU;
    item(1, "Read", readStandardFileCb, FL_CTRL + 'o');
    item(2, "Save", saveStandardFileCb, FL_CTRL + 's');
    item(3, "Export report\u2026", exportReportCb, FL_CTRL + 'e');
    item(4, "Export CSV\u2026", exportCsvCb);
    item(5, "Print\u2026", printCb, FL_CTRL + 'p');
    menu[7].text = "Edition";         menu[7].flags = FL_SUBMENU;
    item(8, "Undo", annulerStandardCb, FL_CTRL + 'z');
    item(9, "Redo", refaireStandardCb, FL_CTRL + 'y', FL_MENU_DIVIDER);
    item(10, "Cut", couperStandardCb, FL_CTRL + 'x');
    item(11, "Copy", copierStandardCb, FL_CTRL + 'c');
    item(12, "Paste", collerStandardCb, FL_CTRL + 'v', FL_MENU_DIVIDER);
    item(13, "Select all", toutSelectionnerStandardCb, FL_CTRL + 'a');
    menu[15].text = "Graph";          menu[15].flags = FL_SUBMENU;
    item(16, "X axis", axeXCb);
    item(17, "Y axis", axeYCb);
    item(18, "Reset axis position", resetAxePositionCb);
    item(19, "Export plot\u2026", exportPlotCb);
    // The kind in force is the one radio item set.
    menu[21].text = "Transformation"; menu[21].flags = FL_SUBMENU;
    item(22, "Log 10 ", transformationLog10, 0, FL_MENU_RADIO);
    item(23, "Ln", transformationLn, 0, FL_MENU_RADIO);
    item(24, "1/Data", transformationInverse, 0, FL_MENU_RADIO);
    item(25, "No transformation", noTransformation, 0, FL_MENU_RADIO | FL_MENU_VALUE);
    // "Save as…" right below "Save".
    std::vector<Fl_Menu_Item> articles(std::begin(menu), std::end(menu));
    const auto enregistrer = std::find_if(articles.begin(), articles.end(), [](const Fl_Menu_Item& m) {
        return m.callback_ == saveStandardFileCb;
    });
    articles.insert(enregistrer + 1, {"Save as\u2026", FL_CTRL + FL_SHIFT + 's', saveAsStandardFileCb, gui, 0, 0, 0, 0, 0});
    gui->menuBar->copy(articles.data());
}

void construireMenuCourbe(StdGui* gui);

// One axis dialog in its own top-level window, styled as the window wants it.
DefAxes* construireDialogueAxe(Fl_Double_Window*& fenetre)
{
    fenetre = new Fl_Double_Window(350, 325);
    DefAxes* d = new DefAxes(0, 0, 350, 325);
    d->box(FL_FLAT_BOX);
    d->color(FL_BACKGROUND_COLOR);
    d->selection_color(FL_BACKGROUND_COLOR);
    d->labeltype(FL_NORMAL_LABEL);
    d->labelfont(0);
    d->labelsize(14);
    d->labelcolor(FL_FOREGROUND_COLOR);
    d->align(Fl_Align(FL_ALIGN_TOP));
    d->when(FL_WHEN_RELEASE);
    d->end();
    fenetre->end();
    return d;
}

// The complete rows of the standards grid: both a concentration and a read value.
struct Standards {
    std::vector<int> lignes;
    std::vector<double> concentrations;
    std::vector<double> lectures;
};

Standards lireStandards(Tableau* t)
{
    Standards s;
    for (int r = 1; r <= t->getNbLigne(); ++r) {
        double* x = t->getValeur(r, 1);
        double* y = t->getValeur(r, 2);
        if (!x || !y) continue;
        s.lignes.push_back(r);
        s.concentrations.push_back(*x);
        s.lectures.push_back(*y);
    }
    return s;
}

// The error column shows the fit's own figures.
void ecrireErreurs(Tableau* t, const Ajustement& a)
{
    for (size_t i = 0; i < a.lignes.size(); ++i) {
        // Beyond a plateau there is no error to give: the cell's note says why.
        const StandardRecalcule* f = figuresDeLigne(a, a.lignes[i]);
        if (f && f->auDelaDuPlateau) continue;
        t->setValeur(a.lignes[i], 3, a.erreurs[i]);
    }
}

std::string texteFit(const Ajustement& a)
{
    std::string texte;
    for (const std::string& ligne : a.texte) texte += ligne + "\n";
    return texte;
}

// The notes of the error column belong to the fit that wrote them.
void effacerNotes(Tableau* t)
{
    for (int r = 1; r <= t->getNbLigne(); ++r) t->trouverCellule(r, 3)->annoter(nullptr, false);
}

// Each standard's error cell tells where the curve puts it back, in red
// when that lies outside its limit or its replicates disagree.
void noterStandards(Tableau* t, const Ajustement& a)
{
    effacerNotes(t);
    for (const StandardRecalcule& s : a.bilan.standards) {
        std::string note = texteRecalcul(s);
        const NiveauStandards* n = niveauDeLigne(a, s.ligne);
        const bool cvHors = n && n->cvHorsLimite;
        if (cvHors) note += ": " + texteCvNiveau(*n);
        t->trouverCellule(s.ligne, 3)->annoter(note.c_str(), s.horsLimite || cvHors);
    }
}

} // namespace

StdGui::StdGui()
{
    // The plot's column starts right of the standards and their figures.
    const int droite = 405 + LARGEUR_RECALCULS;
    fenetre = new Fl_Double_Window(droite + 395, 720, " Standard curve");
    BarreMenu* barre = new BarreMenu(0, 0, droite + 395, 30);
    menuBar = barre;

    groupeTableau = new Fl_Group(0, 30, droite, 690);
    tableau = new Tableau(2, 32, 402, 496);
    tableau->accepterRepliques(true);
    recalculs = new Recalculs(405, 32, LARGEUR_RECALCULS - 2, 496, tableau);
    tableau->suivreDefilement(recalculs);
    groupeSortie = new Fl_Group(2, 534, droite - 4, 180);
    sortie = new Fl_Multiline_Output(2, 534, droite - 4, 180);
    sortie->box(FL_FLAT_BOX);
    // The acceptance rule's line is wider than the area: it wraps on screen
    // and is still copied as one line.
    sortie->wrap(1);
    groupeSortie->end();
    groupeTableau->resizable(tableau);
    groupeTableau->end();

    groupeGraphe = new Fl_Group(droite, 30, 395, 690);
    graphe = new Graphe(droite, 30, 395, 500);
    graphe->callback(grapheCb, this);
    groupeBoutons = new Fl_Group(droite, 535, 395, 180);
    evaluateBouton = new Fl_Button(droite + 20, 630, 150, 35, "Evaluate unknown");
    evaluateBouton->callback([](Fl_Widget* w, void* d) { evaluateBoutonCallback(static_cast<Fl_Button*>(w), d); }, this);
    curfitBouton = new Fl_Button(droite + 20, 545, 150, 35, "Fit");
    curfitBouton->callback([](Fl_Widget* w, void* d) { curfitBoutonCallback(static_cast<Fl_Button*>(w), d); }, this);
    degreeSpinner = new Fl_Spinner(droite + 20, 590, 60, 25, "Degree of polynomial");
    degreeSpinner->maximum(5.0);
    degreeSpinner->when(FL_WHEN_CHANGED);
    degreeSpinner->align(FL_ALIGN_RIGHT);
    degreeSpinner->callback([](Fl_Widget* w, void* d) { degreeSpinnerCallback(static_cast<Fl_Spinner*>(w), d); }, this);
    groupeBoutons->end();
    groupeBoutons->resizable(nullptr);
    groupeGraphe->end();
    groupeGraphe->resizable(graphe);

    fenetre->end();
    fenetre->resizable(groupeGraphe);
    fenetre->size_range(LARGEUR_MINIMALE, HAUTEUR_MINIMALE);
    fenetre->callback(fermerStandardCb, this);
    graphe->tableau = tableau;

    defAxeX = construireDialogueAxe(fenetreAxeX);
    defAxeY = construireDialogueAxe(fenetreAxeY);
    defAxeX->titreSortie->value(" X axis");
    defAxeY->titreSortie->value(" Y axis");
    defAxeX->appliquerBouton->callback(axeXAppliquerCb, this);
    defAxeY->appliquerBouton->callback(axeYAppliquerCb, this);

    construireMenu(this);
    construireMenuCourbe(this);

    tableau->addLigne(5);
    tableau->addColonne(1);
    tableau->colonneTitre(3, "Est. err. +/-");
    tableau->setEditable(3, false);
    tableau->callback(tableauCb, this);
    barre->commandesSur(tableau);
    suivreHistorique(menuBar, tableau);

    degre = 1;
    transformation = 0;
    evaluation = nullptr;
    montrerEtatEvaluation(this);
}

StdGui::~StdGui() = default;

void mettreAJourTitre(StdGui* gui)
{
    gui->fenetre->copy_label(titreFenetre(gui->fichier, gui->modifie, " Standard curve").c_str());
}

void marquerModifie(StdGui* gui, bool modifie)
{
    if (gui->modifie == modifie) return;
    gui->modifie = modifie;
    mettreAJourTitre(gui);
}

void montrerEtatEvaluation(StdGui* gui)
{
    if (gui->ajustement) {
        gui->evaluateBouton->activate();
        gui->evaluateBouton->tooltip(nullptr);
    } else {
        gui->evaluateBouton->deactivate();
        gui->evaluateBouton->tooltip("Fit the standards first.");
    }
}

void StdGui::updateFittingCurbe()
{
    const bool polynome = ajustement && !estLogistique(ajustement->courbe);
    graphe->coefficients = polynome ? &ajustement->coefficients : nullptr;
    graphe->ajustement = ajustement.get();
    graphe->redraw();
    recalculs->ajustement = ajustement.get();
    recalculs->redraw();
}

void effacerFit(StdGui* gui)
{
    if (!gui->ajustement || gui->evaluation) return;
    gui->ajustement.reset();
    gui->sortie->value("  ");
    gui->updateFittingCurbe();
    gui->tableau->effacerColonne(3);
    effacerNotes(gui->tableau);
    gui->tableau->redraw();
    montrerEtatEvaluation(gui);
}

namespace {

// The fewest complete rows the curve chosen is fitted from: one per parameter.
int standardsMinimum(const ChoixCourbe& c)
{
    switch (c.type) {
    case TypeCourbe::Logistique4: return 4;
    case TypeCourbe::Logistique5: return 5;
    default: return c.degre + 1;
    }
}

} // namespace

void curfit(StdGui* gui)
{
    const ChoixCourbe choix = choixCourbe(gui);
    if (gui->evaluation || gui->tableau->nbElements() < standardsMinimum(choix)) return;
    const Standards s = lireStandards(gui->tableau);
    Ajustement fait = ajuster(s.lignes, s.concentrations, s.lectures, choix, gui->transformation);
    if (!fait.determine) {
        // No fit is kept: the output area says why.
        effacerFit(gui);
        gui->sortie->value(texteFit(fait).c_str());
        return;
    }
    gui->ajustement = std::make_unique<Ajustement>(std::move(fait));
    ++gui->numeroAjustement;
    const Ajustement& a = *gui->ajustement;
    gui->sortie->value(texteFit(a).c_str());
    gui->graphe->suivreStandards();
    gui->updateFittingCurbe();
    gui->tableau->effacerColonne(3);
    ecrireErreurs(gui->tableau, a);
    noterStandards(gui->tableau, a);
    montrerEtatEvaluation(gui);
}

void tableauCb(Fl_Widget*, void* data)
{
    StdGui* gui = static_cast<StdGui*>(data);
    marquerModifie(gui, true);
    effacerFit(gui);
    gui->graphe->suivreStandards();
    gui->graphe->redraw();
}

void curfitBoutonCallback(Fl_Button*, void* data)
{
    StdGui* gui = static_cast<StdGui*>(data);
    if (gui->tableau->pretPourCommande()) curfit(gui);
}

// A degree chosen over a refused entry goes back: the entry must be mended first.
void degreeSpinnerCallback(Fl_Spinner* s, void* data)
{
    StdGui* gui = static_cast<StdGui*>(data);
    if (!gui->tableau->pretPourCommande()) {
        s->value(gui->degre);
        return;
    }
    const int32_t degre = static_cast<int32_t>(s->value());
    // Saved with the standards: a new degree is a change of them.
    if (degre != gui->degre) marquerModifie(gui, true);
    gui->degre = degre;
    if (gui->ajustement) curfit(gui);
}

namespace {

// The unknowns stay from one opening to the next; a window laid out for
// another transformation hands them over to one laid out for the fit's.
DataGui* fenetreEvaluation(StdGui* gui)
{
    const int kind = gui->ajustement->transformation;
    if (gui->inconnus && gui->inconnus->transformation == kind) return gui->inconnus.get();
    auto nouvelle = std::make_unique<DataGui>();
    nouvelle->setTransformation(kind);
    nouvelle->standards = gui;
    if (gui->inconnus) reprendreInconnus(*gui->inconnus, *nouvelle);
    gui->inconnus = std::move(nouvelle);
    return gui->inconnus.get();
}

} // namespace

// While the window is open it computes with the fit as it was shown: the
// grid takes no late paste, and the fit is neither replaced nor freed.
void evaluateBoutonCallback(Fl_Button*, void* data)
{
    StdGui* gui = static_cast<StdGui*>(data);
    if (!gui->tableau->pretPourCommande() || !gui->ajustement) return;
    DataGui* evaluation = fenetreEvaluation(gui);
    const bool refait = evaluation->numeroAjustement != 0
                        && evaluation->numeroAjustement != gui->numeroAjustement;
    evaluation->ajustement = gui->ajustement.get();
    evaluation->numeroAjustement = gui->numeroAjustement;
    evaluation->calculation();
    gui->evaluation = evaluation;
    gui->tableau->bloquerCollage(true);
    evaluation->fenetre->set_modal();
    evaluation->fenetre->show();
    if (refait && contientInconnus(evaluation))
        alerte("The fit changed since these unknowns were computed: they now use the current fit.");
    while (evaluation->fenetre->shown()) Fl::wait();
    gui->tableau->bloquerCollage(false);
    gui->evaluation = nullptr;
    evaluation->ajustement = nullptr;
}

// The system clipboard, not the X selection: the grid takes the text as a paste event.
void collerStandardCb(Fl_Widget*, void* data)
{
    Fl::paste(*static_cast<StdGui*>(data)->tableau, 1);
}

void copierStandardCb(Fl_Widget*, void* data)
{
    static_cast<StdGui*>(data)->tableau->copier();
}

void couperStandardCb(Fl_Widget*, void* data)
{
    static_cast<StdGui*>(data)->tableau->couper();
}

void toutSelectionnerStandardCb(Fl_Widget*, void* data)
{
    static_cast<StdGui*>(data)->tableau->toutSelectionner();
}

void annulerStandardCb(Fl_Widget*, void* data)
{
    static_cast<StdGui*>(data)->tableau->annuler();
}

void refaireStandardCb(Fl_Widget*, void* data)
{
    static_cast<StdGui*>(data)->tableau->refaire();
}

// The toolkit turns Escape into the window's close; here it would end the
// program, which a stray key must not do.
void fermerStandardCb(Fl_Widget*, void* data)
{
    if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
    StdGui* gui = static_cast<StdGui*>(data);
    // What is being typed is a change too.
    if (!gui->tableau->pretPourCommande() || !peutAbandonnerStandards(gui)) return;
    // The unknowns kept in the evaluation window end with the program.
    if (gui->inconnus && !peutAbandonnerInconnus(gui->inconnus.get())) return;
    gui->fenetre->hide();
}

bool peutAbandonnerStandards(StdGui* gui)
{
    if (!gui->modifie) return true;
    switch (demanderAbandon("The standards were changed and not saved.")) {
    case ReponseAbandon::Enregistrer: return enregistrerStandards(gui);
    case ReponseAbandon::Abandonner: return true;
    default: return false;
    }
}

// ------------------------------------------------------------ transformations

namespace {

// One way of rewriting the concentrations, by kind code from 1; the formulas
// are in figures.
struct Transformation {
    const char* titre;          // of column 1 while it is in force
    const char* message;        // when a concentration cannot take it
};

const Transformation transformations[] = {
    {"Ln (conc.)", "logarithm of 0 or negative number"},
    {"Log (conc.)", "logarithme  of 0 or negative number"},
    {"1/conc.", "0 cannot be inverted"},
};

const Transformation& transformationDeCode(int code)
{
    return transformations[code - 1];
}

int compterBloquees(Tableau* t, int code)
{
    int n = 0;
    for (int r = 1; r <= t->getNbLigne(); ++r) {
        const double* v = t->getValeur(r, 1);
        if (v && transformationImpossible(code, *v)) ++n;
    }
    return n;
}

// The menu item of each kind, by its callback.
Fl_Callback* const articlesTransformation[] = {noTransformation, transformationLn,
                                               transformationLog10, transformationInverse};

// The Transformation menu marks the kind in force, whatever the last pick:
// the toolkit sets a picked radio item even when the transformation is refused.
void montrerTransformation(StdGui* gui)
{
    const Fl_Menu_Item* menu = gui->menuBar->menu();
    for (int i = 0; i < gui->menuBar->size(); ++i) {
        for (int kind = 0; kind < 4; ++kind) {
            if (menu[i].callback_ != articlesTransformation[kind]) continue;
            const int mode = gui->menuBar->mode(i);
            gui->menuBar->mode(i, kind == gui->transformation ? mode | FL_MENU_VALUE : mode & ~FL_MENU_VALUE);
        }
    }
}

const char* titreConcentrations(int kind)
{
    return kind == 0 ? "Concentration" : transformationDeCode(kind).titre;
}

// The window under a transformation kind: its kind and column title. The
// values are the change's; the fit goes with the change's notice.
void passerA(StdGui* gui, int kind)
{
    gui->transformation = kind;
    gui->tableau->colonneTitre(1, titreConcentrations(kind));
    gui->tableau->redraw();
    montrerTransformation(gui);
}

// The fit was made on the old values: it goes, and the window shows the new ones.
void montrerConcentrations(StdGui* gui, int kind)
{
    passerA(gui, kind);
    effacerFit(gui);
    gui->graphe->suivreStandards();
    gui->graphe->redraw();
}

// Rewrites the concentrations as one change of the grid, whose undo and redo
// bring the window's kind back with the values. With no value to rewrite,
// only the kind changes.
void basculer(StdGui* gui, int avant, int apres, std::vector<ChangementCellule> changement)
{
    const bool change = gui->tableau->appliquer(std::move(changement), [gui, avant, apres](bool annulee) {
        passerA(gui, annulee ? avant : apres);
    });
    if (!change) montrerConcentrations(gui, apres);
}

void transformer(StdGui* gui, int code)
{
    if (gui->transformation != 0) {
        alerte("Data yet transformed");
        return;
    }
    const Transformation& tr = transformationDeCode(code);
    if (compterBloquees(gui->tableau, code) > 0) {
        alerte(tr.message);
        return;
    }
    std::vector<ChangementCellule> changement;
    gui->naturelles.clear();
    for (int r = 1; r <= gui->tableau->getNbLigne(); ++r) {
        const double* v = gui->tableau->getValeur(r, 1);
        if (!v) continue;
        const double t = concentrationTransformee(code, *v);
        gui->naturelles[r] = {t, *v};
        changement.push_back({r, 1, std::nullopt, t});
    }
    basculer(gui, 0, code, std::move(changement));
}

// The natural value of a row: the one the transformation replaced while the
// cell still holds what it wrote, else computed back.
double naturelle(StdGui* gui, int ligne, double v)
{
    const auto n = gui->naturelles.find(ligne);
    if (n != gui->naturelles.end() && memesValeurs(n->second.first, v)) return n->second.second;
    return concentrationNaturelle(gui->transformation, v);
}

void detransformer(StdGui* gui)
{
    if (gui->transformation == 0) return;
    std::vector<ChangementCellule> changement;
    for (int r = 1; r <= gui->tableau->getNbLigne(); ++r) {
        const double* v = gui->tableau->getValeur(r, 1);
        if (v) changement.push_back({r, 1, std::nullopt, naturelle(gui, r, *v)});
    }
    basculer(gui, gui->transformation, 0, std::move(changement));
}

} // namespace

void transformationLn(Fl_Widget*, void* data)
{
    StdGui* gui = static_cast<StdGui*>(data);
    transformer(gui, 1);
    montrerTransformation(gui);
}

void transformationLog10(Fl_Widget*, void* data)
{
    StdGui* gui = static_cast<StdGui*>(data);
    transformer(gui, 2);
    montrerTransformation(gui);
}

void transformationInverse(Fl_Widget*, void* data)
{
    StdGui* gui = static_cast<StdGui*>(data);
    transformer(gui, 3);
    montrerTransformation(gui);
}

void noTransformation(Fl_Widget*, void* data)
{
    StdGui* gui = static_cast<StdGui*>(data);
    detransformer(gui);
    montrerTransformation(gui);
}

// ------------------------------------------------------------ the file of standards

namespace {

// "STANDARD CURBE" and its end byte, which identify the file, then the byte
// that tells the transformation.
const char enteteStandard[] = "STANDARD CURBE\0";
constexpr std::size_t LONGUEUR_ENTETE = 16;
constexpr std::size_t ENTETE_SIGNIFICATIF = 15;
constexpr std::size_t OCTET_TRANSFORMATION = 15;

// The curve's half of the header, laid out as a record of row 0.
const char marqueCourbe[8] = {'C', 'U', 'R', 'V', 'E', 0, 0, 0};
constexpr std::size_t OCTET_COURBE = 10;
constexpr std::size_t OCTET_POIDS = 11;
constexpr std::size_t OCTET_DEGRE = 12;
constexpr int DEGRE_MAX = 5;

void ecrireEnteteCourbe(std::vector<unsigned char>& octets, const ChoixCourbe& c)
{
    unsigned char bloc[TAILLE_ENREGISTREMENT] = {};
    std::memcpy(bloc, marqueCourbe, sizeof marqueCourbe);
    bloc[OCTET_COURBE] = static_cast<unsigned char>(static_cast<int>(c.type) + 1);
    bloc[OCTET_POIDS] = static_cast<unsigned char>(static_cast<int>(c.poids) + 1);
    bloc[OCTET_DEGRE] = static_cast<unsigned char>(std::clamp(c.degre, 0, DEGRE_MAX) + 1);
    for (unsigned char o : bloc) octets.push_back(o);
}

// The curve's block where the file has one: the position then lies past
// it; elsewhere it is left where it was, on the first record.
std::optional<ChoixCourbe> lireEnteteCourbe(std::FILE* f)
{
    const long debut = std::ftell(f);
    unsigned char bloc[TAILLE_ENREGISTREMENT];
    const bool lu = std::fread(bloc, 1, sizeof bloc, f) == sizeof bloc;
    if (!lu || std::memcmp(bloc, marqueCourbe, sizeof marqueCourbe) != 0 || bloc[8] != 0 || bloc[9] != 0) {
        std::fseek(f, debut, SEEK_SET);
        return std::nullopt;
    }
    ChoixCourbe c;
    // Codes a later version may add are read as the defaults.
    if (bloc[OCTET_COURBE] >= 1 && bloc[OCTET_COURBE] <= 3)
        c.type = static_cast<TypeCourbe>(bloc[OCTET_COURBE] - 1);
    if (bloc[OCTET_POIDS] >= 1 && bloc[OCTET_POIDS] <= 5)
        c.poids = static_cast<Ponderation>(bloc[OCTET_POIDS] - 1);
    if (bloc[OCTET_DEGRE] >= 1 && bloc[OCTET_DEGRE] <= DEGRE_MAX + 1) c.degre = bloc[OCTET_DEGRE] - 1;
    return c;
}

// 1 none, 2 ln, 3 log10, 4 reciprocal; 0, as older files hold, says nothing.
unsigned char octetTransformation(int transformation)
{
    return transformation >= 0 && transformation <= 3 ? static_cast<unsigned char>(transformation + 1)
                                                       : 0;
}

std::optional<int> transformationDeOctet(int octet)
{
    if (octet >= 1 && octet <= 4) return octet - 1;
    return std::nullopt;
}

// The header, whole or as far as the file goes: recognised by its first 15 bytes.
bool lireEnteteStandard(std::FILE* f, unsigned char (&entete)[LONGUEUR_ENTETE])
{
    const std::size_t lu = std::fread(entete, 1, LONGUEUR_ENTETE, f);
    if (lu < LONGUEUR_ENTETE) entete[OCTET_TRANSFORMATION] = 0;
    return lu >= ENTETE_SIGNIFICATIF && std::memcmp(entete, enteteStandard, ENTETE_SIGNIFICATIF) == 0;
}

// What the file's transformation does to the window: as if the user had
// chosen it, with the same titles and the fit cleared, but no value rewritten.
void adopterTransformation(StdGui* gui, int code)
{
    gui->naturelles.clear();
    montrerConcentrations(gui, code);
}

} // namespace

LectureStandard lireFichierStandard(const std::string& chemin, Tableau* t)
{
    bool pasUnFichier = false;
    std::FILE* f = ouvrirEnLecture(chemin, &pasUnFichier);
    if (!f) return {pasUnFichier ? Lecture::Refusee : Lecture::Inaccessible, std::nullopt, std::nullopt};
    unsigned char entete[LONGUEUR_ENTETE];
    LectureStandard l = {Lecture::Refusee, std::nullopt, std::nullopt};
    if (lireEnteteStandard(f, entete)) {
        l = {Lecture::Lue, transformationDeOctet(entete[OCTET_TRANSFORMATION]), std::nullopt};
        l.courbe = lireEnteteCourbe(f);
        viderCellules(t);
        // The errors that older files hold belong to a fit this window did not make.
        lireCellules(f, t, [](int colonne) { return colonne <= 2 ? colonne : 0; });
    }
    std::fclose(f);
    return l;
}

Sauvegarde ecrireFichierStandard(const std::string& chemin, Tableau* t, int transformation,
                                 const ChoixCourbe& courbe)
{
    std::vector<unsigned char> octets(enteteStandard, enteteStandard + LONGUEUR_ENTETE);
    octets[OCTET_TRANSFORMATION] = octetTransformation(transformation);
    // The default curve's file is byte for byte what earlier versions wrote.
    if (courbe != ChoixCourbe()) ecrireEnteteCourbe(octets, courbe);
    const int omises = encoderCellules(t, octets);
    return {remplacerFichier(chemin, octets), omises};
}

namespace {

// The window now shows this file: its name goes in the title, and the next
// dialogs open in its folder.
void adopterFichier(StdGui* gui, const std::string& chemin)
{
    gui->fichier = chemin;
    retenirDossier(chemin);
    mettreAJourTitre(gui);
}

} // namespace

DemandeFichier demandeStandards(const StdGui* gui, bool enregistrer)
{
    DemandeFichier d;
    d.enregistrer = enregistrer;
    d.titre = enregistrer ? "Save standards" : "Read standards";
    d.nomFiltre = "Standards";
    d.motif = "*.stdcurve";
    d.extension = ".stdcurve";
    if (!gui->fichier.empty()) {
        d.dossier = dossierDe(gui->fichier);
        if (enregistrer) d.nomPropose = fl_filename_name(gui->fichier.c_str());
    }
    return d;
}

void ouvrirFichierStandard(StdGui* gui, const std::string& chemin)
{
    if (chemin.empty()) return;    // cancelled
    const LectureStandard l = lireFichierStandard(chemin, gui->tableau);
    if (l.statut == Lecture::Refusee) {
        alerte("FILE ERROR");
        return;
    }
    if (l.statut == Lecture::Lue) {
        adopterFichier(gui, chemin);
        marquerModifie(gui, false);
        // Undo must not bring back cells of the assay the file replaced.
        gui->tableau->viderHistorique();
        gui->naturelles.clear();
    }
    if (l.transformation) adopterTransformation(gui, *l.transformation);
    if (l.statut == Lecture::Lue) {
        // A file without the curve's half of the header holds the default
        // curve: a polynomial of degree 1 without weights.
        adopterChoixCourbe(gui, l.courbe.value_or(ChoixCourbe()));
    }
    // Read or unreadable alike: the fit no longer matches what is shown.
    effacerFit(gui);
    gui->graphe->suivreStandards();
    gui->graphe->redraw();
}

bool sauverFichierStandard(StdGui* gui, const std::string& chemin)
{
    if (chemin.empty()) return false;
    const Sauvegarde s = ecrireFichierStandard(chemin, gui->tableau, gui->transformation, choixCourbe(gui));
    signalerSauvegarde(s);
    if (s.ecrite) {
        adopterFichier(gui, chemin);
        marquerModifie(gui, false);
    }
    return s.ecrite;
}

bool enregistrerStandards(StdGui* gui)
{
    if (gui->fichier.empty()) return enregistrerStandardsSous(gui);
    return sauverFichierStandard(gui, gui->fichier);
}

bool enregistrerStandardsSous(StdGui* gui)
{
    return sauverFichierStandard(gui, choisirFichier(demandeStandards(gui, true)));
}

// The standards read replace those shown: unsaved ones are asked about first.
void readStandardFileCb(Fl_Widget*, void* data)
{
    StdGui* gui = static_cast<StdGui*>(data);
    if (!peutAbandonnerStandards(gui)) return;
    ouvrirFichierStandard(gui, choisirFichier(demandeStandards(gui, false)));
}

void saveStandardFileCb(Fl_Widget*, void* data)
{
    enregistrerStandards(static_cast<StdGui*>(data));
}

void saveAsStandardFileCb(Fl_Widget*, void* data)
{
    enregistrerStandardsSous(static_cast<StdGui*>(data));
}

// ------------------------------------------------------------ the command line

namespace {

// The toolkit's parser takes no user data: the words it hands over go here
// while lireLigneDeCommande runs.
std::vector<std::string>* motsNonOptions = nullptr;

// Called by the toolkit at each word before it tries its own options.
int prendreFichier(int, char** argv, int& i)
{
    const char* mot = argv[i];
    if (mot[0] == '-' && mot[1] != '\0') return 0;    // an option: the toolkit's
    motsNonOptions->push_back(mot);
    ++i;
    return 1;
}

bool ouvrable(const std::string& chemin)
{
    std::FILE* f = ouvrirEnLecture(chemin);
    if (!f) return false;
    std::fclose(f);
    return true;
}

} // namespace

std::string lireLigneDeCommande(int argc, char** argv)
{
    std::vector<std::string> fichiers;
    motsNonOptions = &fichiers;
    int i = 0;
    const bool toutCompris = Fl::args(argc, argv, i, prendreFichier) == argc;
    motsNonOptions = nullptr;
    if (toutCompris && fichiers.size() <= 1) return fichiers.empty() ? "" : fichiers.front();
    // Parsing again without our words stops where we did not fit the toolkit's
    // syntax and prints the toolkit's own usage message.
    Fl::args(argc, argv);
    return "";
}

void ouvrirFichierNomme(StdGui* gui, const std::string& chemin)
{
    // Read or not, its folder is where the user works: the dialogs open there.
    retenirDossierDeDepart(chemin);
    if (!ouvrable(chemin)) {
        alerte("FILE ERROR");
        return;
    }
    if (estFichierData(chemin)) {
        // Unknowns need a fit first; the dialogs will open where they are.
        alerte("Read the standards and fit them, then read these unknowns in the evaluation window.");
        return;
    }
    ouvrirFichierStandard(gui, chemin);
}

// ------------------------------------------------------------ the curve chosen

namespace {

// The "Curve" menu: the curve, a divider, the weights; each a radio item.
struct ArticleCourbe {
    const char* etiquette;
    bool courbe;            // sets the curve; else the weights
    int code;
};

const ArticleCourbe articlesCourbe[] = {
    {"Polynomial", true, static_cast<int>(TypeCourbe::Polynome)},
    {"4-parameter logistic (4PL)", true, static_cast<int>(TypeCourbe::Logistique4)},
    {"5-parameter logistic (5PL)", true, static_cast<int>(TypeCourbe::Logistique5)},
    {"No weights", false, static_cast<int>(Ponderation::Aucune)},
    {"Weights 1/x", false, static_cast<int>(Ponderation::InverseX)},
    {"Weights 1/x²", false, static_cast<int>(Ponderation::InverseX2)},
    {"Weights 1/y", false, static_cast<int>(Ponderation::InverseY)},
    {"Weights 1/y²", false, static_cast<int>(Ponderation::InverseY2)},
};

const char* const CHEMIN_AXE_LOG = "Graph/Logarithmic concentration axis";

Fl_Menu_Item* articleMenu(StdGui* gui, const std::string& chemin)
{
    return const_cast<Fl_Menu_Item*>(gui->menuBar->find_item(chemin.c_str()));
}

// An item of the "Curve" menu by its label, which may hold a slash.
Fl_Menu_Item* articleCourbe(StdGui* gui, const char* etiquette)
{
    Fl_Menu_Item* sous = articleMenu(gui, "Curve");
    if (!sous) return nullptr;
    for (Fl_Menu_Item* m = sous + 1; m->label(); m = m->next())
        if (std::strcmp(m->label(), etiquette) == 0) return m;
    return nullptr;
}

// The menu's marks and the spinner say what the window holds.
void montrerChoixCourbe(StdGui* gui)
{
    for (const ArticleCourbe& a : articlesCourbe) {
        Fl_Menu_Item* m = articleCourbe(gui, a.etiquette);
        if (!m) continue;
        const bool choisi = a.courbe ? static_cast<int>(gui->courbe) == a.code
                                     : static_cast<int>(gui->ponderation) == a.code;
        if (choisi) m->set();
        else m->clear();
    }
    if (estLogistique(gui->courbe)) {
        gui->degreeSpinner->deactivate();
        gui->degreeSpinner->tooltip("A logistic curve has no degree: choose \"Polynomial\" in the Curve menu.");
    } else {
        gui->degreeSpinner->activate();
        gui->degreeSpinner->tooltip(nullptr);
    }
    if (Fl_Menu_Item* m = articleMenu(gui, CHEMIN_AXE_LOG)) {
        if (gui->graphe->axeXLogarithmique()) m->set();
        else m->clear();
    }
    gui->menuBar->redraw();
}

Fl_Menu_Item article(StdGui* gui, const char* texte, Fl_Callback* cb, int drapeaux)
{
    Fl_Menu_Item m;
    std::memset(&m, 0, sizeof m);
    m.text = texte;
    m.callback_ = cb;
    m.user_data_ = cb ? gui : nullptr;
    m.flags = drapeaux;
    return m;
}

// The menu bar as built, with "Graph" ending in "Logarithmic concentration
// axis" and "Curve" after the last menu. Copied whole, as the bar was built:
// the labels are the program's own strings, which the bar neither copies
// nor frees.
void construireMenuCourbe(StdGui* gui)
{
    const Fl_Menu_Item* actuel = gui->menuBar->menu();
    std::vector<Fl_Menu_Item> articles(actuel, actuel + actuel->size() - 1);    // less its end
    // The end of the "Graph" submenu: the first empty item after its title.
    for (std::size_t i = 0; i < articles.size(); ++i) {
        if (!articles[i].text || std::strcmp(articles[i].text, "Graph") != 0
            || !(articles[i].flags & FL_SUBMENU))
            continue;
        std::size_t fin = i + 1;
        while (fin < articles.size() && articles[fin].text) ++fin;
        articles.insert(articles.begin() + static_cast<std::ptrdiff_t>(fin),
                        article(gui, CHEMIN_AXE_LOG + std::strlen("Graph/"), axeLogarithmiqueCb,
                                FL_MENU_TOGGLE));
        break;
    }
    articles.push_back(article(gui, "Curve", nullptr, FL_SUBMENU));
    for (const ArticleCourbe& a : articlesCourbe) {
        const bool dernierDesCourbes = a.courbe && a.code == static_cast<int>(TypeCourbe::Logistique5);
        articles.push_back(article(gui, a.etiquette, courbeMenuCb,
                                   FL_MENU_RADIO | (dernierDesCourbes ? FL_MENU_DIVIDER : 0)));
    }
    articles.push_back(article(gui, nullptr, nullptr, 0));    // the end of "Curve"
    articles.push_back(article(gui, nullptr, nullptr, 0));    // the end of the bar
    gui->menuBar->copy(articles.data());
    montrerChoixCourbe(gui);
}

} // namespace

ChoixCourbe choixCourbe(const StdGui* gui)
{
    ChoixCourbe c;
    c.type = gui->courbe;
    c.poids = gui->ponderation;
    c.degre = gui->degre;
    return c;
}

void adopterChoixCourbe(StdGui* gui, const ChoixCourbe& c)
{
    gui->courbe = c.type;
    gui->ponderation = c.poids;
    gui->degre = c.degre;
    gui->degreeSpinner->value(c.degre);
    // A logistic curve is seen on a logarithmic concentration axis, a
    // polynomial on a linear one, until the user says otherwise.
    gui->graphe->axeXLogarithmiqueParDefaut(estLogistique(c.type));
    gui->graphe->suivreStandards();
    gui->graphe->redraw();
    montrerChoixCourbe(gui);
}

void choisirCourbe(StdGui* gui, const ChoixCourbe& choix)
{
    const ChoixCourbe avant = choixCourbe(gui);
    if (choix == avant || gui->evaluation) {
        montrerChoixCourbe(gui);
        return;
    }
    // Undone and made again as a transformation is: the window's state
    // comes back, and the fit goes with the notice of the change.
    gui->tableau->appliquerEtat([gui, avant, choix](bool annulee) {
        adopterChoixCourbe(gui, annulee ? avant : choix);
    });
    marquerModifie(gui, true);
    if (gui->ajustement) curfit(gui);
}

void courbeMenuCb(Fl_Widget* w, void* data)
{
    StdGui* gui = static_cast<StdGui*>(data);
    const Fl_Menu_Item* m = static_cast<Fl_Menu_*>(w)->mvalue();
    // What is being typed is committed first; a refused text stops the choice.
    if (!m || !gui->tableau->pretPourCommande()) {
        montrerChoixCourbe(gui);
        return;
    }
    ChoixCourbe c = choixCourbe(gui);
    for (const ArticleCourbe& a : articlesCourbe) {
        if (std::strcmp(m->label(), a.etiquette) != 0) continue;
        if (a.courbe) c.type = static_cast<TypeCourbe>(a.code);
        else c.poids = static_cast<Ponderation>(a.code);
    }
    choisirCourbe(gui, c);
}

void axeLogarithmiqueCb(Fl_Widget* w, void* data)
{
    StdGui* gui = static_cast<StdGui*>(data);
    const Fl_Menu_Item* m = static_cast<Fl_Menu_*>(w)->mvalue();
    gui->graphe->fixerAxeXLogarithmique(m && m->value());
    gui->graphe->suivreStandards();
    gui->graphe->redraw();
    montrerChoixCourbe(gui);
}
