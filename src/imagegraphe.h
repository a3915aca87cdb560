// The plot as a picture for slides and documents: drawn by its own draw() at
// twice its size on the screen, and written as PNG.
#ifndef IMAGEGRAPHE_H
#define IMAGEGRAPHE_H

#include <string>
#include <vector>

class Fl_Widget;

struct ImageRgb {
    int largeur = 0, hauteur = 0;
    std::vector<unsigned char> pixels;      // rows from the top, 3 bytes a pixel
};

// The widget drawn `facteur` times larger than on the screen: lines, marks
// and text alike, not its pixels enlarged. Needs the display.
ImageRgb imageAgrandie(Fl_Widget* w, int facteur);

// The image as a PNG file's bytes; empty on failure.
std::vector<unsigned char> png(const ImageRgb& image);

#endif
