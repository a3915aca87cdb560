// The toolkit's bare minimum beside which the program's start is measured: a
// double-buffered window of the standard-curve window's size, drawing nothing
// but its background.
#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>

int main(int argc, char** argv)
{
    Fl_Double_Window fenetre(800, 720, " Standard curve");
    fenetre.end();
    fenetre.show(argc, argv);
    return Fl::run();
}
