// The fuzzer's input as a file on disk, since the readers take a path, and
// what both targets check of the grid afterwards.
#ifndef ENTREE_H
#define ENTREE_H

#include <cstddef>
#include <cstdint>
#include <string>

class Tableau;

// Writes the bytes over one temporary file of this process and gives its path.
const std::string& ecrireEntree(const std::uint8_t* octets, std::size_t taille);

// How many data cells of the grid hold a number.
int cellulesRemplies(Tableau& t);

// What reading may do to a grid's shape: its columns stay; it grows, if at
// all, only to a row a file can name (255 at most) and holds a value there.
bool formeApresLecture(Tableau& t, int lignesAvant, int colonnesAvant);

#endif
