// One temporary file for the whole run, rewritten for every input and removed
// when the process ends.
#include "entree.h"

#include "tableau.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// Puts each fuzz input on disk for a reader to open by path, then counts the grid's filled cells
// and checks its shape against the sizes taken before the read.
class FichierTemporaire {
public:
    FichierTemporaire()
    {
        const char* dossier = std::getenv("TMPDIR");
        chemin = std::string(dossier && *dossier ? dossier : "/tmp") + "/fuzz.XXXXXX";
        // mkstemp replaces the X's in place, so chemin then holds the real name.
        const int fd = mkstemp(&chemin[0]);
        if (fd < 0) std::abort();
        close(fd);
    }
    ~FichierTemporaire() { unlink(chemin.c_str()); }
    std::string chemin;
};

} // namespace

const std::string& ecrireEntree(const std::uint8_t* octets, std::size_t taille)
{
    static const FichierTemporaire fichier;
    std::FILE* f = std::fopen(fichier.chemin.c_str(), "wb");
    // fclose is checked too, since buffered bytes may fail to reach the disk only then.
    if (!f || std::fwrite(octets, 1, taille, f) != taille || std::fclose(f) != 0) std::abort();
    return fichier.chemin;
}

int cellulesRemplies(Tableau& t)
{
    int n = 0;
    for (int r = 1; r <= t.getNbLigne(); ++r)
        for (int c = 1; c <= t.getNbColonne(); ++c) n += t.getValeur(r, c) != nullptr;
    return n;
}

bool formeApresLecture(Tableau& t, int lignesAvant, int colonnesAvant)
{
    const int lignes = t.getNbLigne();
    if (t.getNbColonne() != colonnesAvant || lignes < lignesAvant || lignes > 255) return false;
    if (lignes == lignesAvant) return true;
    // Growth from 10 to 12 rows passes only if row 12 holds a value; an empty row 11 is accepted.
    for (int c = 1; c <= colonnesAvant; ++c)
        if (t.getValeur(lignes, c)) return true;
    return false;
}
