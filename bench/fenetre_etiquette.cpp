// The bare window of fenetre_vide with a single text label: what the first
// text drawn costs (loading a font) without anything of the program.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Double_Window.H>

int main(int argc, char** argv)
{
    Fl_Double_Window fenetre(800, 720, " Standard curve");
    new Fl_Box(0, 0, 800, 720, "Standard curve");
    fenetre.end();
    fenetre.show(argc, argv);
    return Fl::run();
}
