// A drawing surface that turns the toolkit's drawing calls (fl_line, fl_rect,
// fl_draw, fl_color, fl_font, clipping...) into the pages of a PDF document
// held in memory, as the toolkit's printer turns them into PostScript: any
// widget's own draw() renders onto it unchanged. Text is real PDF text in the
// base-14 fonts every reader has, written in WinAnsiEncoding so that µ, ² and
// accented letters print.
#ifndef SURFACEPDF_H
#define SURFACEPDF_H

#include <FL/Fl_Paged_Device.H>

#include <string>
#include <vector>

class PilotePdf;

class SurfacePdf : public Fl_Paged_Device {
public:
    // Pages of `largeur` by `hauteur` points (A4 portrait by default) with a
    // printable area `marge` points inside each edge.
    explicit SurfacePdf(double largeur = 595.0, double hauteur = 842.0, int marge = 40);
    ~SurfacePdf() override;

    int start_job(int nbPages, int* premiere = nullptr, int* derniere = nullptr) override;
    int start_page() override;
    int printable_rect(int* w, int* h) override;
    void margins(int* gauche, int* haut, int* droite, int* bas) override;
    void origin(int x, int y) override;
    void origin(int* x, int* y) override;
    void scale(float sx, float sy = 0.0f) override;
    void translate(int x, int y) override;
    void untranslate() override;
    int end_page() override;
    void end_job() override;

    // The document's title in its properties; UTF-8.
    void titre(const std::string& texte);
    // The whole document; empty when the PDF library failed anywhere.
    std::vector<unsigned char> document();

private:
    PilotePdf* pilote;

    SurfacePdf(const SurfacePdf&) = delete;
    SurfacePdf& operator=(const SurfacePdf&) = delete;
};

// UTF-8 text in Windows-1252, the encoding of the PDF's text: what it cannot
// hold becomes "?".
std::string versCp1252(const char* utf8, int longueur);

#endif
