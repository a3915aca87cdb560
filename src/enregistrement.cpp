// Records are assembled byte by byte, so that the file is the same whatever
// the machine's byte order and structure padding.
#include "enregistrement.h"

#include "dialogue.h"
#include "tableau.h"

#include <cstdint>
#include <cstring>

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

void viderCellules(Tableau* t)
{
    for (int c = 1; c <= t->getNbColonne(); ++c) {
        t->effacerColonne(c);
        for (int r = 1; r <= t->getNbLigne(); ++r) t->trouverCellule(r, c)->avertir(nullptr);
    }
    t->redraw();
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

void signalerSauvegarde(const Sauvegarde& s)
{
    if (!s.ecrite) alerte("FILE ERROR");
    else if (s.cellulesOmises > 0) alerte("Cells beyond row or column 255 were not saved.");
}

#ifndef _WIN32

// ------------------------------------------------------------ replacing a saved file, POSIX
//
// A file is replaced by renaming a completely written new one over it only
// when the new file can carry the old one's owner, group, mode and extended
// attributes and no other name shares the old one; otherwise the existing
// file is rewritten in place, so that a colleague's group-writable file, a
// hard link, a file shared through an access control list or one in a folder
// where the user may not create files stays the file it was. Only a regular
// file is ever written: a FIFO, a device, a socket or a folder of that name
// is refused, without waiting on it.

#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>

namespace {

int reserverParLeSysteme(int fd, off_t longueur)
{
#ifdef __linux__
    return fallocate(fd, 0, 0, longueur) == 0 ? 0 : errno;
#else
    return posix_fallocate(fd, 0, longueur);
#endif
}

} // namespace

int (*fonctionReservation)(int fd, off_t longueur) = reserverParLeSysteme;

namespace {

constexpr int SAUTS_MAX = 40;    // symbolic links followed before giving up, as the kernel does

std::string dossierDe(const std::string& chemin)
{
    const std::string::size_type barre = chemin.rfind('/');
    return barre == std::string::npos ? std::string() : chemin.substr(0, barre + 1);
}

// Whether the kernel would let this process follow the link, as it decides
// where links are protected (fs.protected_symlinks, on in Debian): a link in
// a sticky folder that everyone may write is followed only by its owner, or
// when it belongs to the folder's owner. Another user could otherwise plant a
// link in /tmp under the name a colleague saves to, and make that save write
// the colleague's own files. Decided here whatever the setting, since the
// save resolves links itself and the kernel never sees them followed.
bool lienSuivable(const std::string& lien, const struct stat& etatLien)
{
    const std::string dossier = dossierDe(lien);
    struct stat etatDossier;
    if (stat(dossier.empty() ? "." : dossier.c_str(), &etatDossier) != 0) return false;
    const mode_t partage = S_ISVTX | S_IWOTH;
    return (etatDossier.st_mode & partage) != partage || etatLien.st_uid == geteuid()
           || etatLien.st_uid == etatDossier.st_uid;
}

// The file a chain of symbolic links ends at, even one that does not exist
// yet: a link made ahead for a new file gets that file, not a replaced link.
// False when a link of the chain is one the kernel would not follow; a loop
// ends on a link, which the save then refuses.
bool cheminCible(std::string chemin, std::string& cible)
{
    for (int saut = 0; saut < SAUTS_MAX; ++saut) {
        struct stat etat;
        if (lstat(chemin.c_str(), &etat) != 0 || !S_ISLNK(etat.st_mode)) break;
        if (!lienSuivable(chemin, etat)) return false;
        char lien[PATH_MAX];
        const ssize_t n = readlink(chemin.c_str(), lien, sizeof lien);
        if (n <= 0 || n == static_cast<ssize_t>(sizeof lien)) break;
        const std::string suite(lien, static_cast<std::size_t>(n));
        chemin = suite[0] == '/' ? suite : dossierDe(chemin) + suite;
    }
    cible = chemin;
    return true;
}

bool ecrireTout(int fd, const std::vector<unsigned char>& octets)
{
    std::size_t fait = 0;
    while (fait < octets.size()) {
        const ssize_t n = write(fd, octets.data() + fait, octets.size() - fait);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        fait += static_cast<std::size_t>(n);
    }
    return true;
}

bool ecrireEtFermer(int fd, const std::vector<unsigned char>& octets)
{
    const bool ecrit = ecrireTout(fd, octets) && fsync(fd) == 0;
    return close(fd) == 0 && ecrit;
}

// `longueur` zero bytes written at `debut`.
bool ecrireZeros(int fd, off_t debut, off_t longueur)
{
    const std::vector<unsigned char> zeros(64 * 1024, 0);
    while (longueur > 0) {
        const std::size_t morceau = static_cast<std::size_t>(
            std::min<off_t>(longueur, static_cast<off_t>(zeros.size())));
        const ssize_t n = pwrite(fd, zeros.data(), morceau, debut);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        debut += n;
        longueur -= n;
    }
    return true;
}

// The reservation of a file system that has none (NFS version 3, many FUSE
// file systems): the room is taken by writing, without changing a byte the
// file holds. Past its end it gets zeros up to the new length; within it,
// each block that reads as zero, a hole maybe, gets its zero written again,
// as the C library's emulation does (which a descriptor that may only write
// cannot do: there, only the end is reserved). The writes are synced, since
// a file system that caches them reports a full disk only then.
bool reserverEnEcrivant(int fd, bool lisible, const struct stat& avant, off_t longueur)
{
    const off_t bloc = avant.st_blksize > 0 ? avant.st_blksize : 4096;
    const off_t dedans = std::min(avant.st_size, longueur);
    for (off_t o = 0; lisible && o < dedans; o += bloc) {
        unsigned char octet = 0;
        const ssize_t lu = pread(fd, &octet, 1, o);
        if (lu < 0) return false;
        if (lu == 1 && octet != 0) continue;
        octet = 0;
        if (pwrite(fd, &octet, 1, o) != 1) return false;
    }
    return ecrireZeros(fd, avant.st_size, longueur - dedans) && fdatasync(fd) == 0;
}

// Makes sure the disk holds room for `longueur` bytes before a byte of the
// file changes. A reservation that fails part way gives back the length it added.
bool reserver(int fd, bool lisible, off_t longueur)
{
    struct stat avant;
    if (fstat(fd, &avant) != 0) return false;
    if (longueur == 0) return true;
    const int erreur = fonctionReservation(fd, longueur);
    if (erreur == 0) return true;
    if ((erreur == EOPNOTSUPP || erreur == ENOSYS) && reserverEnEcrivant(fd, lisible, avant, longueur))
        return true;
    struct stat apres;
    if (fstat(fd, &apres) == 0 && apres.st_size > avant.st_size) {
        if (ftruncate(fd, avant.st_size) != 0) return false;
    }
    return false;
}

// Opens the existing file to write over it: for reading too where the user
// may (a reservation by writing reads what it keeps), never through a link
// and never waiting (a FIFO put in its place since), and only while it is
// still the regular file that was looked at.
int ouvrirExistant(const std::string& cible, const struct stat& ancien, bool& lisible)
{
    const int drapeaux = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = open(cible.c_str(), O_RDWR | drapeaux);
    lisible = fd >= 0;
    if (fd < 0 && errno == EACCES) fd = open(cible.c_str(), O_WRONLY | drapeaux);
    if (fd < 0) return -1;
    struct stat etat;
    if (fstat(fd, &etat) != 0 || !S_ISREG(etat.st_mode) || etat.st_dev != ancien.st_dev
        || etat.st_ino != ancien.st_ino || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Writes over the existing file without truncating it first: the new length
// is reserved, the old bytes overwritten, then the file is cut to the new
// length. Its inode, and with it its owner, group, mode, attributes and other
// names, stay what they were; a full disk leaves its old content whole.
bool ecrireSurPlace(const std::string& cible, const struct stat& ancien,
                    const std::vector<unsigned char>& octets)
{
    bool lisible = false;
    const int fd = ouvrirExistant(cible, ancien, lisible);
    if (fd < 0) return false;
    const off_t longueur = static_cast<off_t>(octets.size());
    const bool ecrit = reserver(fd, lisible, longueur) && ecrireTout(fd, octets)
                       && ftruncate(fd, longueur) == 0 && fsync(fd) == 0;
    return close(fd) == 0 && ecrit;
}

// Creates a file where none is, for a folder that cannot be synced.
bool creerSurPlace(const std::string& cible, const std::vector<unsigned char>& octets)
{
    const int fd = open(cible.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    if (ecrireEtFermer(fd, octets)) return true;
    unlink(cible.c_str());
    return false;
}

// A new file of a name of its own in `dossier` (".stdcurve-" and six
// letters or digits), created with `mode` as open() creates files: the
// folder's default access control list, or else the umask, has its say.
// -1 with errno set when none could be made.
int creerTemporaire(const std::string& dossier, mode_t mode, std::string& nom)
{
    static const char signes[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int essai = 0; essai < 100; ++essai) {
        unsigned char alea[6];
        if (getrandom(alea, sizeof alea, 0) != static_cast<ssize_t>(sizeof alea)) {
            const unsigned long graine = static_cast<unsigned long>(std::time(nullptr)) * 7919u
                                         + static_cast<unsigned long>(getpid()) * 104729u
                                         + static_cast<unsigned long>(essai);
            for (std::size_t i = 0; i < sizeof alea; ++i)
                alea[i] = static_cast<unsigned char>(graine >> (5 * i));
        }
        nom = dossier + ".stdcurve-";
        for (unsigned char a : alea) nom += signes[a % (sizeof signes - 1)];
        const int fd = open(nom.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// A file's extended attributes, name and value: its access control list
// (system.posix_acl_access), a security label, the user's own.
using Attributs = std::vector<std::pair<std::string, std::string>>;

// Asks for a list or a value of unknown size: its size first, then its bytes,
// again if it grew in between. Empty for a file system that keeps no attributes.
template <typename Lire>
bool lireTaillee(Lire lire, std::string& octets)
{
    for (;;) {
        const ssize_t taille = lire(nullptr, 0);
        if (taille < 0) {
            octets.clear();
            return errno == ENOTSUP;
        }
        octets.resize(static_cast<std::size_t>(taille));
        const ssize_t lu = lire(&octets[0], octets.size());
        if (lu >= 0) {
            octets.resize(static_cast<std::size_t>(lu));
            return true;
        }
        if (errno != ERANGE) return false;
    }
}

// The names in a list that the system gives as one string, each ended by a zero.
std::vector<std::string> nomsDe(const std::string& liste)
{
    std::vector<std::string> noms;
    for (std::size_t i = 0; i < liste.size(); i += noms.back().size() + 1)
        noms.push_back(liste.c_str() + i);
    return noms;
}

bool lireAttributs(const std::string& chemin, Attributs& attributs)
{
    std::string liste;
    if (!lireTaillee([&](char* o, std::size_t n) { return listxattr(chemin.c_str(), o, n); }, liste))
        return false;
    for (const std::string& nom : nomsDe(liste)) {
        std::string valeur;
        if (!lireTaillee([&](char* o, std::size_t n) { return getxattr(chemin.c_str(), nom.c_str(), o, n); },
                         valeur))
            return false;
        attributs.push_back({nom, valeur});
    }
    return true;
}

// Gives the new file exactly the old one's attributes: each of them, and none
// that the folder gave it (a default access control list) and the old one lacks.
bool prendreAttributs(int fd, const std::string& ancien)
{
    Attributs attributs;
    if (!lireAttributs(ancien, attributs)) return false;
    for (const auto& a : attributs)
        if (fsetxattr(fd, a.first.c_str(), a.second.data(), a.second.size(), 0) != 0) return false;
    std::string liste;
    if (!lireTaillee([&](char* o, std::size_t n) { return flistxattr(fd, o, n); }, liste)) return false;
    for (const std::string& nom : nomsDe(liste)) {
        const bool ancienLeA = std::any_of(attributs.begin(), attributs.end(),
                                           [&](const auto& a) { return a.first == nom; });
        if (!ancienLeA && fremovexattr(fd, nom.c_str()) != 0) return false;
    }
    return true;
}

// Gives the new file the old one's owner, group, attributes and mode, as far
// as the user may; true when it now has them all. The owner goes first, since
// changing it drops some attributes, and the mode last, which the access
// control list also sets.
bool prendreIdentite(int fd, const struct stat& ancien, const std::string& cible)
{
    if (fchown(fd, ancien.st_uid, ancien.st_gid) != 0 && errno != EPERM) return false;
    if (!prendreAttributs(fd, cible)) return false;
    if (fchmod(fd, ancien.st_mode & 07777) != 0) return false;
    struct stat nouveau;
    return fstat(fd, &nouveau) == 0 && nouveau.st_uid == ancien.st_uid
           && nouveau.st_gid == ancien.st_gid
           && (nouveau.st_mode & 07777) == (ancien.st_mode & 07777);
}

enum class Renommage { Fait, Echoue, Impossible };

// Writes a new file beside the target under a short name of its own (a
// target name near the system's limit still fits), renames it over the
// target, then syncs the folder so that the new name, not only the new
// content, is on disk. A file that replaces another is made private (0600)
// until it has the old one's identity (owner, group, mode, every extended
// attribute); a new file is created as any program's (0666, less what the
// folder's default access control list or else the umask takes away), so
// that it gets the rights `touch` would give it there. Impossible when the
// folder cannot be synced, lets the user create no file, or the new file
// cannot take the old one's identity: the caller then writes in place, and
// nothing is left behind.
Renommage remplacerParRenommage(const std::string& cible, const struct stat* ancien,
                                const std::vector<unsigned char>& octets)
{
    const std::string dossier = dossierDe(cible);
    const int fdDossier = open(dossier.empty() ? "." : dossier.c_str(),
                               O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fdDossier < 0) return Renommage::Impossible;
    std::string temporaire;
    const int fd = creerTemporaire(dossier, ancien ? 0600 : 0666, temporaire);
    if (fd < 0) {
        const bool interdit = errno == EACCES || errno == EPERM;
        close(fdDossier);
        return interdit ? Renommage::Impossible : Renommage::Echoue;
    }
    const bool identite = !ancien || prendreIdentite(fd, *ancien, cible);
    Renommage r = Renommage::Impossible;
    if (!identite) close(fd);
    else if (!ecrireEtFermer(fd, octets)
             || std::rename(temporaire.c_str(), cible.c_str()) != 0)
        r = Renommage::Echoue;
    else
        r = fsync(fdDossier) == 0 ? Renommage::Fait : Renommage::Echoue;
    if (r != Renommage::Fait) unlink(temporaire.c_str());
    close(fdDossier);
    return r;
}

bool creerFichier(const std::string& cible, const std::vector<unsigned char>& octets)
{
    const Renommage r = remplacerParRenommage(cible, nullptr, octets);
    return r == Renommage::Fait || (r == Renommage::Impossible && creerSurPlace(cible, octets));
}

bool remplacerExistant(const std::string& cible, const struct stat& ancien,
                       const std::vector<unsigned char>& octets)
{
    // A file the user may not write keeps its content, even where the
    // folder would let a rename replace it.
    if (faccessat(AT_FDCWD, cible.c_str(), W_OK, AT_EACCESS) != 0) return false;
    if (ancien.st_nlink == 1) {
        const Renommage r = remplacerParRenommage(cible, &ancien, octets);
        if (r != Renommage::Impossible) return r == Renommage::Fait;
    }
    return ecrireSurPlace(cible, ancien, octets);
}

} // namespace

bool remplacerFichier(const std::string& chemin, const std::vector<unsigned char>& octets)
{
    std::string cible;
    if (!cheminCible(chemin, cible)) return false;
    struct stat ancien;
    if (lstat(cible.c_str(), &ancien) != 0) return errno == ENOENT && creerFichier(cible, octets);
    return S_ISREG(ancien.st_mode) && remplacerExistant(cible, ancien, octets);
}

#else

// ------------------------------------------------------------ replacing a saved file, Windows
//
// Names are UTF-8 and go to the wide-character functions as UTF-16. A new
// file is written beside the target and flushed to disk; ReplaceFileW then
// puts it in the target's place, keeping the old file's attributes and
// security, or MoveFileExW with write-through gives it the target's name when
// there was no file. A file with other names (hard links), or one in a folder
// where the user may create no file, is rewritten in place, its new length
// reserved first; a read-only file keeps its content.

#include "plateforme.h"

#include <windows.h>

namespace {

std::wstring dossierDe(const std::wstring& chemin)
{
    const std::wstring::size_type barre = chemin.find_last_of(L"/\\");
    return barre == std::wstring::npos ? std::wstring(L".") : chemin.substr(0, barre + 1);
}

bool ecrire(HANDLE h, const std::vector<unsigned char>& octets)
{
    DWORD ecrits = 0;
    return WriteFile(h, octets.data(), static_cast<DWORD>(octets.size()), &ecrits, nullptr)
           && ecrits == octets.size();
}

bool ecrireEtFermer(HANDLE h, const std::vector<unsigned char>& octets)
{
    bool ok = ecrire(h, octets);
    ok = FlushFileBuffers(h) && ok;
    return CloseHandle(h) && ok;
}

bool placerFin(HANDLE h, LONGLONG longueur)
{
    LARGE_INTEGER position;
    position.QuadPart = longueur;
    return SetFilePointerEx(h, position, nullptr, FILE_BEGIN) && SetEndOfFile(h);
}

// Extends the file to the new length before a byte of it changes, so that a
// full disk refuses the save while the old content is whole.
bool reserver(HANDLE h, LONGLONG longueur)
{
    LARGE_INTEGER taille;
    if (!GetFileSizeEx(h, &taille)) return false;
    return taille.QuadPart >= longueur || placerFin(h, longueur);
}

// Writes over the old bytes without truncating first, then cuts the file to
// the new length.
bool reecrireEtFermer(HANDLE h, const std::vector<unsigned char>& octets)
{
    const LONGLONG longueur = static_cast<LONGLONG>(octets.size());
    LARGE_INTEGER debut;
    debut.QuadPart = 0;
    bool ok = reserver(h, longueur) && SetFilePointerEx(h, debut, nullptr, FILE_BEGIN)
              && ecrire(h, octets) && placerFin(h, longueur);
    ok = FlushFileBuffers(h) && ok;
    return CloseHandle(h) && ok;
}

// A new file of a unique name in the target's folder; empty when the folder
// lets the user create none.
std::wstring ecrireTemporaire(const std::wstring& cible, const std::vector<unsigned char>& octets,
                              bool& interdit)
{
    wchar_t nom[MAX_PATH];
    interdit = false;
    if (!GetTempFileNameW(dossierDe(cible).c_str(), L"stc", 0, nom)) {
        interdit = GetLastError() == ERROR_ACCESS_DENIED;
        return std::wstring();
    }
    HANDLE h = CreateFileW(nom, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE && ecrireEtFermer(h, octets)) return nom;
    DeleteFileW(nom);
    return std::wstring();
}

HANDLE ouvrirEnEcriture(const std::wstring& cible, DWORD creation)
{
    return CreateFileW(cible.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, creation,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Rewrites an existing file in place: its names, attributes and security stay.
bool ecrireSurPlace(const std::wstring& cible, const std::vector<unsigned char>& octets)
{
    HANDLE h = ouvrirEnEcriture(cible, OPEN_EXISTING);
    return h != INVALID_HANDLE_VALUE && reecrireEtFermer(h, octets);
}

// Creates the file where none is, in a folder that takes no file of ours beside it.
bool creerSurPlace(const std::wstring& cible, const std::vector<unsigned char>& octets)
{
    HANDLE h = ouvrirEnEcriture(cible, CREATE_NEW);
    if (h == INVALID_HANDLE_VALUE) return false;
    if (ecrireEtFermer(h, octets)) return true;
    DeleteFileW(cible.c_str());
    return false;
}

// ReplaceFileW keeps the old file under a backup name until the new one has
// its place: should the last step fail, the old file goes back to its name.
bool remplacerPar(const std::wstring& cible, const std::wstring& nouveau)
{
    const std::wstring secours = nouveau + L".old";
    if (ReplaceFileW(cible.c_str(), nouveau.c_str(), secours.c_str(), 0, nullptr, nullptr)) {
        DeleteFileW(secours.c_str());
        return true;
    }
    if (GetLastError() == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
        MoveFileExW(secours.c_str(), cible.c_str(), MOVEFILE_WRITE_THROUGH);
    DeleteFileW(nouveau.c_str());
    return false;
}

bool creerFichier(const std::wstring& cible, const std::vector<unsigned char>& octets)
{
    bool interdit;
    const std::wstring nouveau = ecrireTemporaire(cible, octets, interdit);
    if (nouveau.empty()) return interdit && creerSurPlace(cible, octets);
    if (MoveFileExW(nouveau.c_str(), cible.c_str(), MOVEFILE_WRITE_THROUGH)) return true;
    DeleteFileW(nouveau.c_str());
    return false;
}

bool remplacerExistant(const std::wstring& cible, const std::vector<unsigned char>& octets)
{
    HANDLE h = CreateFileW(cible.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info;
    const bool lu = GetFileInformationByHandle(h, &info);
    CloseHandle(h);
    if (!lu || (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)))
        return false;
    if (info.nNumberOfLinks > 1) return ecrireSurPlace(cible, octets);
    bool interdit;
    const std::wstring nouveau = ecrireTemporaire(cible, octets, interdit);
    if (nouveau.empty()) return interdit && ecrireSurPlace(cible, octets);
    return remplacerPar(cible, nouveau);
}

} // namespace

bool remplacerFichier(const std::string& chemin, const std::vector<unsigned char>& octets)
{
    const std::wstring cible = versUtf16(chemin);
    if (GetFileAttributesW(cible.c_str()) == INVALID_FILE_ATTRIBUTES)
        return GetLastError() == ERROR_FILE_NOT_FOUND && creerFichier(cible, octets);
    return remplacerExistant(cible, octets);
}

#endif

std::string titreFenetre(const std::string& chemin, bool modifie, const char* application)
{
    if (chemin.empty()) return application;
    const std::size_t separateur = chemin.find_last_of("/\\");
    const std::string nom = separateur == std::string::npos ? chemin : chemin.substr(separateur + 1);
    // The application's name starts with a space, as the window's first title does.
    std::string titre = (modifie ? "*" : "") + nom + " \u2014";
    return titre + application;
}
