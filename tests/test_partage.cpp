// Files in shared folders and of every kind: a symbolic link planted by
// another user in a sticky folder, saved to by a colleague (two users, as
// root with setpriv); FIFOs, devices and folders named at start, chosen in
// the dialogs of both windows and for every export, which must neither block
// nor be written; and new files in a folder with a default access control
// list, which must get the rights `touch` gives there.
#include <gtest/gtest.h>

#include "aide_gui.h"
#include "exportation.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Octets = std::vector<unsigned char>;

// What a command printed, and its exit status.
struct Sortie {
    std::string texte;
    int statut;
};

Sortie executer(const std::string& ligne)
{
    Sortie s{"", -1};
    FILE* p = popen((ligne + " 2>&1").c_str(), "r");
    if (!p) return s;
    char tampon[256];
    while (std::fgets(tampon, sizeof tampon, p)) s.texte += tampon;
    const int statut = pclose(p);
    s.statut = WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
    return s;
}

std::string cite(const std::string& mot)
{
    return "'" + mot + "'";
}

bool estLien(const std::string& chemin)
{
    struct stat e;
    return lstat(chemin.c_str(), &e) == 0 && S_ISLNK(e.st_mode);
}

bool existe(const std::string& chemin)
{
    struct stat e;
    return lstat(chemin.c_str(), &e) == 0;
}

} // namespace

// ------------------------------------------------------------ links in shared folders

namespace {

constexpr uid_t COLLEGUE = 64101;    // the user who saves
constexpr uid_t AUTRE = 64102;       // another user of the machine

// A link named `lien`, pointing at `cible`, owned by `proprietaire`.
void planterLien(const std::string& cible, const std::string& lien, uid_t proprietaire)
{
    ASSERT_EQ(symlink(cible.c_str(), lien.c_str()), 0) << lien;
    ASSERT_EQ(lchown(lien.c_str(), proprietaire, proprietaire), 0) << lien;
}

// The colleague saves `texte` to `chemin`, as every save and export does.
Sortie sauverComme(uid_t utilisateur, const std::string& chemin, const std::string& texte)
{
    const std::string id = std::to_string(utilisateur);
    return executer("setpriv --reuid=" + id + " --regid=" + id + " --clear-groups "
                    SAUVEGARDE_SORTIE " " + cite(chemin) + " " + cite(texte));
}

} // namespace

// A link in a sticky folder that everyone may write is followed only where
// the kernel would follow it for the user saving: the user's own link, or
// the folder owner's. Another user's link there, planted under the name the
// colleague saves to, is refused with "FILE ERROR", and the colleague's own
// files it points at stay as they were, or are not created.
TEST(LiensPartages, ALinkInAStickyFolderIsFollowedOnlyWhereTheKernelWould)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs root to save as two users";
    ASSERT_EQ(executer("setpriv --version").statut, 0) << "setpriv (util-linux) is missing";
    const struct {
        const char* nom;
        bool collant;              // the link sits in the sticky, world-writable folder
        uid_t proprietaire;        // of the link the colleague saves to
        bool chaine;               // the colleague's own link, leading to that link
        const char* cible;         // in the colleague's home
        bool ecrit;
    } table[] = {
        {"another user's link to the colleague's notes", true, AUTRE, false, "notes", false},
        {"another user's link to a file the colleague lacks", true, AUTRE, false, "nouveau.stdcurve", false},
        {"the colleague's own link, through another user's", true, AUTRE, true, "notes", false},
        {"the colleague's own link", true, COLLEGUE, false, "notes", true},
        {"the link of the folder's owner", true, 0, false, "notes", true},
        {"another user's link in a folder that is not sticky", false, AUTRE, false, "notes", true},
    };
    const std::string notes = "the colleague's private notes";
    for (const auto& c : table) {
        SCOPED_TRACE(c.nom);
        DossierTemporaire racine;
        ASSERT_EQ(chmod(racine.chemin.c_str(), 0755), 0);
        const std::string partage = racine / "partage", ouvert = racine / "ouvert", maison = racine / "maison";
        for (const std::string& d : {partage, ouvert, maison}) ASSERT_EQ(mkdir(d.c_str(), 0755), 0);
        ASSERT_EQ(chmod(partage.c_str(), 01777), 0);
        ASSERT_EQ(chmod(ouvert.c_str(), 0777), 0);
        ASSERT_EQ(chown(maison.c_str(), COLLEGUE, COLLEGUE), 0);
        ASSERT_EQ(chmod(maison.c_str(), 0700), 0);
        ecrireOctets(maison + "/notes", Octets(notes.begin(), notes.end()));
        ASSERT_EQ(chown((maison + "/notes").c_str(), COLLEGUE, COLLEGUE), 0);
        ASSERT_EQ(chmod((maison + "/notes").c_str(), 0600), 0);

        const std::string dossier = c.collant ? partage : ouvert;
        const std::string cible = maison + "/" + c.cible;
        planterLien(cible, dossier + "/essai.stdcurve", c.proprietaire);
        std::string nom = dossier + "/essai.stdcurve";
        if (c.chaine) {
            planterLien(nom, maison + "/raccourci", COLLEGUE);
            nom = maison + "/raccourci";
        }

        const Sortie s = sauverComme(COLLEGUE, nom, "new standards");
        EXPECT_EQ(s.statut, c.ecrit ? 0 : 1) << s.texte;
        EXPECT_EQ(s.texte, c.ecrit ? "" : "FILE ERROR\n");
        EXPECT_TRUE(estLien(dossier + "/essai.stdcurve")) << "a link stays a link";
        if (c.ecrit) {
            EXPECT_EQ(lireOctets(cible), Octets({'n', 'e', 'w', ' ', 's', 't', 'a', 'n', 'd', 'a', 'r', 'd', 's'}));
            struct stat e;
            ASSERT_EQ(stat(cible.c_str(), &e), 0);
            EXPECT_EQ(e.st_uid, COLLEGUE);
            EXPECT_EQ(e.st_mode & 07777, 0600u) << "the target keeps its identity";
        } else if (std::string(c.cible) == "notes") {
            EXPECT_EQ(lireOctets(cible), Octets(notes.begin(), notes.end()));
        } else {
            EXPECT_FALSE(existe(cible)) << "nothing created where the link points";
        }
        EXPECT_EQ(executer("ls -A " + cite(dossier)).texte, "essai.stdcurve\n") << "nothing left beside it";
    }
}

// ------------------------------------------------------------ FIFOs, devices, folders

namespace {

// Unblocks whoever would be stuck on a FIFO, should the program open it and
// wait: after a while it opens the FIFO both ways, so that a faulty program
// fails the test instead of hanging it.
class GardeFifo {
public:
    explicit GardeFifo(std::string chemin) : chemin(std::move(chemin)), fil([this] { veiller(); }) {}
    ~GardeFifo()
    {
        {
            std::lock_guard<std::mutex> verrou(mutex);
            fini = true;
        }
        reveil.notify_all();
        fil.join();
    }
    bool aDuDebloquer() const { return debloque; }

private:
    void veiller()
    {
        std::unique_lock<std::mutex> verrou(mutex);
        if (reveil.wait_for(verrou, std::chrono::seconds(10), [this] { return fini; })) return;
        debloque = true;
        const int lecteur = open(chemin.c_str(), O_RDONLY | O_NONBLOCK);
        const int ecrivain = open(chemin.c_str(), O_WRONLY | O_NONBLOCK);
        if (ecrivain >= 0) close(ecrivain);
        if (lecteur >= 0) close(lecteur);
    }
    std::string chemin;
    std::mutex mutex;
    std::condition_variable reveil;
    bool fini = false;
    std::atomic<bool> debloque{false};
    std::thread fil;
};

// A folder holding a FIFO, besides the device and the folder every machine has.
struct Speciaux {
    Speciaux()
    {
        EXPECT_EQ(mkfifo(tube().c_str(), 0644), 0);
    }
    std::string tube() const { return dossier / "assay.stdcurve"; }
    DossierTemporaire dossier;
};

bool estFifo(const std::string& chemin)
{
    struct stat e;
    return lstat(chemin.c_str(), &e) == 0 && S_ISFIFO(e.st_mode);
}

} // namespace

// Named at start, a FIFO, a device or a folder is a "FILE ERROR" once the
// window shows, and nothing waits on it.
TEST(FichiersSpeciaux, NamedAtStartTheyAreAFileErrorWithoutWaiting)
{
    Speciaux s;
    for (const std::string& chemin : {s.tube(), std::string("/dev/zero"), s.dossier.chemin}) {
        SCOPED_TRACE(chemin);
        DialoguesSimules dialogues;
        FenetreStandards gui;
        montrer(gui->fenetre);
        {
            GardeFifo garde(s.tube());
            ouvrirFichierNomme(gui.gui, chemin);
            EXPECT_FALSE(garde.aDuDebloquer()) << "the program waited on the FIFO";
        }
        EXPECT_EQ(dialogues.alertes, std::vector<std::string>{"FILE ERROR"});
        EXPECT_TRUE(gui->fenetre->shown());
        EXPECT_EQ(gui->fichier, "");
    }
}

// Chosen in the Read dialog of either window, or in the dialog of Save as or
// of an export, a FIFO is refused with "FILE ERROR" at once and stays a FIFO.
TEST(FichiersSpeciaux, ChosenInADialogAFifoIsRefusedAtOnce)
{
    Speciaux s;
    FenetreStandards gui;
    gui->tableau->setValeur(1, 1, 2);
    gui->tableau->setValeur(1, 2, 0.5);
    gui->tableau->setValeur(2, 1, 4);
    gui->tableau->setValeur(2, 2, 0.9);
    curfit(gui.gui);
    EvaluationOuverte e(0, {0, 2});
    e.d->standards = gui.gui;
    using Action = void (*)(Fl_Widget*, void*);
    const struct {
        const char* nom;
        Action action;
        void* fenetre;
    } table[] = {
        {"standards, Read", readStandardFileCb, gui.gui},
        {"standards, Save as", saveAsStandardFileCb, gui.gui},
        {"standards, Export report", exportReportCb, gui.gui},
        {"standards, Export CSV", exportCsvCb, gui.gui},
        {"standards, Export plot", exportPlotCb, gui.gui},
        {"unknowns, Read", readDataFileCb, e.d.get()},
        {"unknowns, Save as", saveAsDataFileCb, e.d.get()},
        {"unknowns, Export report", exportReportDataCb, e.d.get()},
        {"unknowns, Export CSV", exportCsvDataCb, e.d.get()},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.nom);
        DialoguesSimules dialogues;
        dialogues.reponses = {ReponseAbandon::Abandonner};
        dialogues.chemins = {s.tube()};
        {
            GardeFifo garde(s.tube());
            c.action(nullptr, c.fenetre);
            EXPECT_FALSE(garde.aDuDebloquer()) << "the program waited on the FIFO";
        }
        EXPECT_EQ(dialogues.alertes, std::vector<std::string>{"FILE ERROR"});
        EXPECT_TRUE(estFifo(s.tube()));
    }
    EXPECT_EQ(gui->fichier, "");
    EXPECT_EQ(e.d->fichier, "");
}

// ------------------------------------------------------------ default access control lists

namespace {

// The access control list and mode of a file as getfacl shows them, its name left out.
std::string droits(const std::string& chemin)
{
    const Sortie s = executer("getfacl -n --omit-header " + cite(chemin));
    EXPECT_EQ(s.statut, 0) << s.texte << " (scripts/test installs the acl package)";
    return s.texte;
}

} // namespace

// A new file gets what the folder gives a file created there with mode 0666:
// the default access control list where the folder has one (the group's rw-,
// a colleague's entry), else the umask; exactly what `touch` gets beside it.
TEST(AclParDefaut, ANewFileGetsTheRightsTouchGivesThere)
{
    const struct {
        const char* nom;
        const char* defaut;    // setfacl -d -m, or none
        mode_t masque;
    } table[] = {
        {"the group may write", "g::rw,o::r", 022},
        {"a colleague and the group may write", "u:65534:rw,g::rw,o::-", 077},
        {"no default list: the umask", nullptr, 027},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.nom);
        DossierTemporaire dossier;
        if (c.defaut) {
            const Sortie s = executer("setfacl -d -m " + std::string(c.defaut) + " " + cite(dossier.chemin));
            ASSERT_EQ(s.statut, 0) << s.texte;
        }
        const mode_t avant = umask(c.masque);
        DialoguesSimules dialogues;
        FenetreStandards gui;
        gui->tableau->setValeur(1, 1, 3);
        dialogues.chemins = {dossier / "neuf.stdcurve"};
        saveAsStandardFileCb(nullptr, gui.gui);
        const Sortie touche = executer("touch " + cite(dossier / "touche"));
        umask(avant);
        ASSERT_EQ(touche.statut, 0) << touche.texte;
        EXPECT_TRUE(dialogues.alertes.empty());
        EXPECT_EQ(droits(dossier / "neuf.stdcurve"), droits(dossier / "touche"));
        struct stat neuf, reference;
        ASSERT_EQ(stat((dossier / "neuf.stdcurve").c_str(), &neuf), 0);
        ASSERT_EQ(stat((dossier / "touche").c_str(), &reference), 0);
        EXPECT_EQ(neuf.st_mode, reference.st_mode);
    }
}
