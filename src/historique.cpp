// The steps in a deque, with the place between those done and those undone.
#include "historique.h"

#include <algorithm>
#include <cstring>
#include <utility>

bool memesValeurs(const std::optional<double>& a, const std::optional<double>& b)
{
    if (!a || !b) return !a && !b;
    return std::memcmp(&*a, &*b, sizeof(double)) == 0;
}

Historique::Historique(std::size_t profondeur) : profondeur(profondeur)
{
}

void Historique::ajouter(EtapeHistorique etape)
{
    std::vector<ChangementCellule>& c = etape.changements;
    c.erase(std::remove_if(c.begin(), c.end(),
                           [](const ChangementCellule& x) { return memesValeurs(x.avant, x.apres); }),
            c.end());
    // A step of the owner's state alone (the curve chosen) has no cell but its companion.
    if (c.empty() && !etape.prevenir) return;
    etapes.erase(etapes.begin() + static_cast<std::ptrdiff_t>(faites), etapes.end());
    etapes.push_back(std::move(etape));
    if (etapes.size() > profondeur) etapes.pop_front();
    faites = etapes.size();
}

bool Historique::peutAnnuler() const { return faites > 0; }
bool Historique::peutRefaire() const { return faites < etapes.size(); }

const EtapeHistorique* Historique::annuler()
{
    if (!peutAnnuler()) return nullptr;
    return &etapes[--faites];
}

const EtapeHistorique* Historique::refaire()
{
    if (!peutRefaire()) return nullptr;
    return &etapes[faites++];
}

void Historique::vider()
{
    etapes.clear();
    faites = 0;
}
