// Records are assembled byte by byte, so that the file is the same whatever
// the machine's byte order and structure padding.
#include "enregistrement.h"

#include "dialogue.h"
#include "tableau.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int OCTETS_VALEUR = 8;

void encoderDouble(double v, std::vector<unsigned char>& octets)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < OCTETS_VALEUR; ++i)
        octets.push_back(static_cast<unsigned char>(bits >> (8 * i)));
}

double decoderDouble(const unsigned char* octets)
{
    std::uint64_t bits = 0;
    for (int i = 0; i < OCTETS_VALEUR; ++i)
        bits |= static_cast<std::uint64_t>(octets[i]) << (8 * i);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

bool adressable(int ligne, int colonne)
{
    return ligne >= 1 && ligne <= NUMERO_MAX && colonne >= 1 && colonne <= NUMERO_MAX;
}

// A save replaces a symbolic link's target, not the link itself.
std::string cheminReel(const std::string& chemin)
{
    char* reel = realpath(chemin.c_str(), nullptr);
    if (!reel) return chemin;    // no file there yet
    std::string r = reel;
    std::free(reel);
    return r;
}

// A file the user may not write keeps its content, as opening it with "wb"
// would have failed.
bool remplacable(const std::string& chemin)
{
    return access(chemin.c_str(), F_OK) != 0 || access(chemin.c_str(), W_OK) == 0;
}

// The permissions that opening with "wb" would have left: those of the file
// being replaced, or the usual ones of a new file.
mode_t modeVoulu(const std::string& chemin)
{
    struct stat etat;
    if (stat(chemin.c_str(), &etat) == 0) return etat.st_mode & 07777;
    const mode_t masque = umask(0);
    umask(masque);
    return 0666 & ~masque;
}

// A name for the new content in the target's own folder, so that the rename
// stays within one file system; short, so that a long target name still fits.
std::string fichierTemporaireVoisin(const std::string& cible)
{
    const std::string::size_type barre = cible.rfind('/');
    const std::string dossier = barre == std::string::npos ? "" : cible.substr(0, barre + 1);
    return dossier + ".stdcurve-XXXXXX";
}

bool ecrireTout(int fd, const std::vector<unsigned char>& octets, mode_t mode)
{
    std::FILE* f = fdopen(fd, "wb");
    if (!f) {
        close(fd);
        return false;
    }
    bool ok = std::fwrite(octets.data(), 1, octets.size(), f) == octets.size();
    ok = std::fflush(f) == 0 && ok;
    ok = fchmod(fd, mode) == 0 && ok;
    ok = fsync(fd) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

// A row the grid lacks is added rather than lost: what was saved comes back
// whole. Rows only grow as far as one byte can name, well within the grid's limit.
void stockerCellule(Tableau* t, const Enregistrement& e)
{
    if (e.ligne < 1 || e.colonne < 1 || e.colonne > t->getNbColonne()) return;
    if (e.ligne > t->getNbLigne()) {
        t->addLigne(e.ligne - t->getNbLigne());
        t->redraw();
    }
    t->setValeur(e.ligne, e.colonne, e.valeur);
}

} // namespace

void encoderEnregistrement(const Enregistrement& e, std::vector<unsigned char>& octets)
{
    encoderDouble(e.valeur, octets);
    octets.push_back(static_cast<unsigned char>(e.ligne));
    octets.push_back(static_cast<unsigned char>(e.colonne));
    octets.insert(octets.end(), TAILLE_ENREGISTREMENT - OCTETS_VALEUR - 2, 0);
}

Enregistrement decoderEnregistrement(const unsigned char* octets)
{
    return {decoderDouble(octets), octets[OCTETS_VALEUR], octets[OCTETS_VALEUR + 1]};
}

int encoderCellules(Tableau* t, std::vector<unsigned char>& octets)
{
    int omises = 0;
    for (int c = 1; c <= t->getNbColonne(); ++c) {
        for (int r = 1; r <= t->getNbLigne(); ++r) {
            const double* v = t->getValeur(r, c);
            if (!v) continue;
            if (adressable(r, c)) encoderEnregistrement({*v, r, c}, octets);
            else ++omises;
        }
    }
    return omises;
}

void lireCellules(std::FILE* f, Tableau* t, const std::function<int(int)>& colonneDansGrille)
{
    unsigned char octets[TAILLE_ENREGISTREMENT];
    while (std::fread(octets, 1, sizeof octets, f) == sizeof octets) {
        Enregistrement e = decoderEnregistrement(octets);
        if (colonneDansGrille) e.colonne = colonneDansGrille(e.colonne);
        stockerCellule(t, e);
    }
}

bool lireEntete(std::FILE* f, const char* attendu, std::size_t significatifs,
                std::size_t longueur)
{
    std::vector<char> lu(longueur);
    const std::size_t n = std::fread(lu.data(), 1, longueur, f);
    return n >= significatifs && std::memcmp(lu.data(), attendu, significatifs) == 0;
}

bool remplacerFichier(const std::string& chemin, const std::vector<unsigned char>& octets)
{
    const std::string cible = cheminReel(chemin);
    if (!remplacable(cible)) return false;
    const mode_t mode = modeVoulu(cible);
    std::string temporaire = fichierTemporaireVoisin(cible);
    const int fd = mkstemp(&temporaire[0]);
    if (fd < 0) return false;
    const bool ok = ecrireTout(fd, octets, mode)
                    && std::rename(temporaire.c_str(), cible.c_str()) == 0;
    if (!ok) unlink(temporaire.c_str());
    return ok;
}

void signalerSauvegarde(const Sauvegarde& s)
{
    if (!s.ecrite) alerte("FILE ERROR");
    else if (s.cellulesOmises > 0) alerte("Cells beyond row or column 255 were not saved.");
}
