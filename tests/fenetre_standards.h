// A standard-curve window owned by a test or a test program: the program
// never destroys its windows, so this frees it, with the axis
// windows it owns. No test framework here, so that plain programs use it too.
#pragma once

#include "stdgui.h"

class FenetreStandards {
public:
    FenetreStandards() : gui(new StdGui()) {}
    ~FenetreStandards()
    {
        delete gui->fenetreAxeX;
        delete gui->fenetreAxeY;
        delete gui->fenetre;
        delete gui;
    }
    StdGui* operator->() const { return gui; }
    StdGui* gui;

private:
    FenetreStandards(const FenetreStandards&) = delete;
    FenetreStandards& operator=(const FenetreStandards&) = delete;
};
