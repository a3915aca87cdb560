// The 16-byte cell record of the standard file and of the data file, and what
// both formats do alike: collect the filled cells of a grid as records, read
// records back into a grid, check a file's magic, and replace a file safely.
#ifndef ENREGISTREMENT_H
#define ENREGISTREMENT_H

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

class Tableau;

// One cell of a grid as a file holds it. Record layout, little-endian: the
// value as an IEEE 754 double (8 bytes), the row (1 byte), the column
// (1 byte), 6 reserved zero bytes.
struct Enregistrement {
    double valeur;
    int ligne;      // counted from 1
    int colonne;    // counted from 1
};

constexpr std::size_t TAILLE_ENREGISTREMENT = 16;
constexpr int NUMERO_MAX = 255;    // the largest row or column one byte can name

// Appends the 16 bytes of a record; its row and column must lie in 1..NUMERO_MAX.
void encoderEnregistrement(const Enregistrement& e, std::vector<unsigned char>& octets);
Enregistrement decoderEnregistrement(const unsigned char* octets);

// Appends a record for every filled cell of the grid, column by column and
// from the top row down. Cells whose row or column one byte cannot name are
// left out: their count is returned.
int encoderCellules(Tableau* t, std::vector<unsigned char>& octets);

// Empties every cell of the grid, a warning on it included, before a file's
// records replace what it held: rows and columns stay as they are.
void viderCellules(Tableau* t);

// Stores every whole record from the file's position to its end in the grid,
// the later record winning for a cell. A record for a row below the last one
// first grows the grid down to that row, so that a file comes back whole.
// Records for row 0, column 0 or a column the grid does not have, and a
// trailing partial record, change nothing. When `colonneDansGrille` is given,
// it says where each record's column goes in this grid (0: left out).
void lireCellules(std::FILE* f, Tableau* t,
                  const std::function<int(int colonne)>& colonneDansGrille = nullptr);

// Reads a header of `longueur` bytes; true when its first `significatifs`
// bytes are there and equal those of `attendu`.
bool lireEntete(std::FILE* f, const char* attendu, std::size_t significatifs,
                std::size_t longueur);

// Saves `octets` as the file `chemin` names, through symbolic links (a
// dangling one included: the file it names is created) as far as the kernel
// would follow them for this user: a link in a sticky folder that everyone
// may write (/tmp), owned neither by the user nor by the folder's owner, is
// refused, as fs.protected_symlinks refuses to follow it. Only a regular file
// is written; a FIFO, a device, a socket or a folder of that name is refused
// without waiting on it. A new file gets the rights a file created there
// with mode 0666 gets (the folder's default access control list, else the
// umask), as `touch` would give it. Where a rename keeps the file's owner,
// group, mode and extended attributes (its access control list, a security
// label) and no other name shares it, a new file is written beside it and
// renamed over it once on disk, with the folder synced: the file is then
// either replaced whole or left as it was. Otherwise the existing file is
// rewritten in place: the new length is reserved first (by writing it where
// the file system cannot reserve room), so that a full disk refuses the save
// with the old content whole, then the old bytes are written over and the
// file cut to the new length. False when anything failed; no temporary file
// is left behind.
bool remplacerFichier(const std::string& chemin, const std::vector<unsigned char>& octets);

#ifndef _WIN32
#include <sys/types.h>
// How an in-place save asks the file system to reserve a file's first
// `longueur` bytes: fallocate(2); 0, or the error. EOPNOTSUPP (a file system
// without it) makes the save reserve the room by writing instead. Tests
// replace it to play such a file system.
extern int (*fonctionReservation)(int fd, off_t longueur);
#endif

// How reading a file ended.
enum class Lecture {
    Lue,            // the file was read into the grid
    Inaccessible,   // it could not be opened: nothing changed
    Refusee,        // it is not a file of this kind, or not a regular file: nothing changed
};

// How saving a grid ended.
struct Sauvegarde {
    bool ecrite;            // false: the file of that name is as it was
    int cellulesOmises;     // filled cells beyond row or column NUMERO_MAX
};

// A window's title for the file it shows: `application` alone before any
// file, else "NAME — application" with NAME the file's last component,
// preceded by "*" while the window holds unsaved changes.
std::string titreFenetre(const std::string& chemin, bool modifie, const char* application);

// Tells the user what went wrong in a save, if anything did.
void signalerSauvegarde(const Sauvegarde& s);

#endif
