// The fuzzer's input as a file on disk, since the readers take a path.
#ifndef ENTREE_H
#define ENTREE_H

#include <cstddef>
#include <cstdint>
#include <string>

// Writes the bytes over one temporary file of this process and gives its path.
const std::string& ecrireEntree(const std::uint8_t* octets, std::size_t taille);

#endif
