// The report on the PDF surface and on the printer, and the plot as a
// picture: what a reader of the PDF finds in it (pdftotext, pdffonts), how
// long tables run over pages, the PNG's size and pixels, and the PostScript
// file that the toolkit's printer writes through its own dialog.
#include "aide_gui.h"

#include <FL/Fl_Choice.H>
#include <FL/Fl_Printer.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/Fl_Return_Button.H>

#include "exportation.h"
#include "graphe.h"
#include "imagegraphe.h"
#include "rapport.h"
#include "surfacepdf.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <regex>
#include <sstream>

namespace {

// What a program reads out of a file: the output of a command given the path.
std::string sortieCommande(const std::string& commande)
{
    std::string texte;
    // The command's exit status is dropped, so a tool that is absent or fails gives an empty or
    // partial text, and the caller's search for a string is what reports it.
    if (FILE* p = popen(commande.c_str(), "r")) {
        char tampon[4096];
        size_t n;
        while ((n = std::fread(tampon, 1, sizeof tampon, p)) > 0) texte.append(tampon, n);
        pclose(p);
    }
    return texte;
}

std::string texteDuPdf(const std::string& chemin, int page = 0)
{
    // Page 0 means the whole document; page 3 gives " -f 3 -l 3", which limits pdftotext to that
    // page alone.
    const std::string pages = page > 0 ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
    // The -layout option keeps the cells of a table row on one line of text, which the row
    // patterns in the tests rely on; "-" sends the text to standard output.
    return sortieCommande("pdftotext -layout" + pages + " '" + chemin + "' - 2>/dev/null");
}

int pagesDuPdf(const std::string& chemin)
{
    // The match keeps iterators into the searched string, so the output of pdfinfo needs a named
    // variable that is still alive when m[1] is read. Without a "Pages:" line the result is 0, a
    // count that the callers' checks refuse.
    std::smatch m;
    const std::string info = sortieCommande("pdfinfo '" + chemin + "' 2>/dev/null");
    return std::regex_search(info, m, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(m[1]) : 0;
}

void taperStandards(StdGui* gui, const std::vector<std::pair<std::string, std::string>>& standards)
{
    // Grid rows count from 1, with the concentration in column 1 and the reading in column 2. A
    // committed entry clears the fit, so tests type the standards first and call curfit
    // afterwards.
    int ligne = 1;
    for (const auto& s : standards) {
        validerSaisie(gui->tableau, ligne, 1, s.first);
        validerSaisie(gui->tableau, ligne, 2, s.second);
        ++ligne;
    }
}

// A report whose tables hold `lignes` standards, one marked in every seven.
ContenuRapport contenuEssai(Fl_Widget* graphe, int lignes)
{
    ContenuRapport c;
    c.titre = "essai-µg.stdcurve";
    c.dateHeure = "2026-12-15 16:30";
    c.version = "9.8.7";
    c.graphe = graphe;
    // The 17 digits of a0 show whether a coefficient is printed unshortened; µ, ² and é exercise
    // the characters beyond ASCII.
    c.lignesFit = {"Degree 1, no transformation", "a0= 0.12345678901234566",
                   "R²= 0.998", "Concentration in µg/mL, café"};
    TableRapport t;
    t.legende = "Standards";
    t.titres = {"Row", "Concentration", "Read value", "Outside limits"};
    for (int i = 1; i <= lignes; ++i) {
        // With 10 rows only row 7 is marked. The "yes" in the last cell and the entry in marquees
        // are set from the same flag, so the two lists stay parallel, one entry for each row.
        const bool marque = i % 7 == 0;
        // The row number is worked into each cell so that a row can be recognised in extracted
        // text: row 7 reads 7, "1,57", 1007 and row 256 reads 256, "1,5256", 1256.
        t.lignes.push_back({std::to_string(i), "1,5" + std::to_string(i), std::to_string(1000 + i),
                            marque ? "yes" : ""});
        t.marquees.push_back(marque);
    }
    c.tables.push_back(t);
    return c;
}

} // namespace

TEST(SurfacePdf, TexteEnPoliceDeBaseAvecSymbolesEtVirgule)
{
    DossierTemporaire dossier;
    SurfacePdf surface;
    ASSERT_EQ(surface.start_job(1), 0);
    surface.start_page();
    fl_font(FL_HELVETICA, 12);
    fl_color(FL_BLACK);
    fl_draw("Conc. µg/mL R² = 0,9981 Café – “déjà”", 10, 20);
    fl_font(FL_TIMES_BOLD, 12);
    // Text turned by 90 degrees must still be extractable as one string, so it is searched for
    // below just as the level text is.
    fl_draw(90, "Read value", 40, 300);
    // The base-14 widths: "W" is wider than "i", and twice the size twice as wide.
    fl_font(FL_HELVETICA, 10);
    // Widths are compared as doubles, so a surface that rounded them to whole units could fail the
    // exact doubling between sizes 10 and 20.
    const double w10 = fl_width("Wi");
    EXPECT_GT(fl_width("W"), fl_width("i"));
    fl_font(FL_HELVETICA, 20);
    EXPECT_DOUBLE_EQ(fl_width("Wi"), 2 * w10);
    surface.end_page();
    surface.end_job();
    // The bytes are taken once the page and then the job have been ended, so the document is
    // complete when it is read.
    const std::vector<unsigned char> pdf = surface.document();
    ASSERT_FALSE(pdf.empty());
    ecrireOctets(dossier / "a.pdf", pdf);

    const std::string texte = texteDuPdf(dossier / "a.pdf");
    EXPECT_NE(texte.find("Conc. µg/mL R² = 0,9981 Café – “déjà”"), std::string::npos) << texte;
    EXPECT_NE(texte.find("Read value"), std::string::npos) << texte;
    const std::string polices = sortieCommande("pdffonts '" + dossier / "a.pdf" + "'");
    // The last word matched is pdffonts' "emb" column: "no" means that the font is named in the
    // PDF but not embedded.
    EXPECT_TRUE(std::regex_search(polices, std::regex("Helvetica\\s+Type 1\\s+WinAnsi\\s+no")))
        << polices;
    EXPECT_TRUE(std::regex_search(polices, std::regex("Times-Bold\\s+Type 1\\s+WinAnsi\\s+no")))
        << polices;
}

TEST(SurfacePdf, ConversionVersCp1252)
{
    // A character outside the code page becomes one "?" however many bytes it takes in UTF-8:
    // three for ≥, two for λ. The last case is written as two adjacent literals because "\xFFb"
    // would be read as a single, longer hexadecimal escape.
    const struct {
        const char* utf8;
        const char* cp1252;
    } cas[] = {
        {"abc", "abc"},
        {"µ²é±°", "\xB5\xB2\xE9\xB1\xB0"},
        {"€–—“”…", "\x80\x96\x97\x93\x94\x85"},
        {"≥ λ", "? ?"},                 // outside the code page
        {"a\xFF" "b", "a\xFF" "b"},    // a byte that is no UTF-8 is taken as CP1252, as the toolkit does
    };
    for (const auto& c : cas)
        EXPECT_EQ(versCp1252(c.utf8, static_cast<int>(std::strlen(c.utf8))), c.cp1252) << c.utf8;
}

TEST(Rapport, LeTexteTienLesLignesLeFitEtLesMarques)
{
    DossierTemporaire dossier;
    FenetreStandards gui;
    // These standards only feed the plot; the table and fit lines come from contenuEssai. Its
    // strings use decimal commas in the table and hold no "0.5", so that label, sought further
    // down, can only have been drawn by the plot.
    taperStandards(gui.gui, {{"1", "0.5"}, {"2", "1"}, {"3", "1.5"}, {"4", "2.1"}});
    curfit(gui.gui);
    ContenuRapport c = contenuEssai(gui->graphe, 10);
    const std::vector<unsigned char> pdf = rapportPdf(c);
    ASSERT_FALSE(pdf.empty());
    ecrireOctets(dossier / "r.pdf", pdf);

    const std::string texte = texteDuPdf(dossier / "r.pdf");
    for (const char* attendu : {"essai-µg.stdcurve", "2026-12-15 16:30", "9.8.7",
                                "a0= 0.12345678901234566", "R²= 0.998", "µg/mL, café",
                                "Standards", "Concentration", "Outside limits", "1,57", "1007"})
        EXPECT_NE(texte.find(attendu), std::string::npos) << attendu << "\n" << texte;
    // The mark stands on the row it flags.
    EXPECT_TRUE(std::regex_search(texte, std::regex("7\\s+1,57\\s+1007\\s+yes"))) << texte;
    // The neighbouring row is checked as well, since a mark drawn one line too high would
    // otherwise go unnoticed.
    EXPECT_FALSE(std::regex_search(texte, std::regex("6\\s+1,56\\s+1006\\s+yes"))) << texte;
    // The plot's own labels, drawn by its draw() as text.
    EXPECT_TRUE(std::regex_search(texte, std::regex("\\b0\\.5\\b"))) << texte;
    EXPECT_EQ(pagesDuPdf(dossier / "r.pdf"), 1);
}

// A duplicate plate: the pair of 100 disagrees (CV 23.4 %), 800 stands alone.
const std::vector<std::pair<std::string, std::string>> doublons = {
    {"0", "0.050"}, {"100", "0.8345"}, {"200", "1.9"}, {"0", "0.054"}, {"400", "3.6"},
    {"100", "1.1655"}, {"200", "2.1"}, {"400", "3.8"}, {"800", "7.0"}};

TEST(Rapport, LaTableDesNiveauxDansLeRapportEtLeCsv)
{
    DossierTemporaire dossier;
    FenetreStandards gui;
    // The expected figures follow from the pairs. For 100, the readings 0.8345 and 1.1655 have
    // mean 1 and differ by 0.331, so SD = 0.331 / √2 = 0.234052 and CV = 23.4 %. For 0, the mean
    // is 0.052 and SD = 0.004 / √2 = 0.00282843, hence 5.4 %.
    taperStandards(gui.gui, doublons);
    curfit(gui.gui);
    ASSERT_TRUE(exporterRapport(gui.gui, dossier / "niveaux.pdf"));
    const std::string texte = texteDuPdf(dossier / "niveaux.pdf");
    for (const char* titre : {"Levels", "Mean reading", "CV %", "Deviation %", "Flags"})
        EXPECT_NE(texte.find(titre), std::string::npos) << titre << "\n" << texte;
    // Concentration, n, mean, SD, CV, back-calculated mean, deviation, flags.
    EXPECT_TRUE(std::regex_search(texte, std::regex("\\n\\s*0\\s+2\\s+0\\.052\\s+0\\.00282843\\s+5\\.4\\s+\\S+\\s+blank\\s*\\n")))
        << texte;
    EXPECT_TRUE(std::regex_search(
        texte, std::regex("\\n\\s*100\\s+2\\s+1\\s+0\\.234052\\s+23\\.4\\s+\\S+\\s+[+-]\\d+\\.\\d\\s+CV over 20 %")))
        << texte;
    // The pattern ends at the line break right after the deviation, so it also proves that the
    // level of 400 carries no flag.
    EXPECT_TRUE(std::regex_search(texte, std::regex("\\n\\s*400\\s+2\\s+3\\.7\\s+0\\.141421\\s+3\\.8\\s+\\S+\\s+[+-]\\d+\\.\\d\\s*\\n")))
        << texte;
    // The single standard of 800 is no level.
    EXPECT_FALSE(std::regex_search(texte, std::regex("\\n\\s*800\\s+1\\s"))) << texte;
    const ContenuRapport c = contenuRapport(gui.gui);
    ASSERT_EQ(c.tables.size(), 2u);
    // Levels are listed by rising concentration (0, 100, 200, 400), not in plate order. Only 100
    // is marked: "blank" is a remark on the level of 0 and does not mark its row.
    EXPECT_EQ(c.tables[1].marquees, (std::vector<bool>{false, true, false, false}));

    // The CSV's levels keep every digit, below the fit.
    std::string csv = csvStandards(gui.gui);
    // Carriage returns are dropped so that the searches and line comparisons below can use a plain
    // line feed.
    csv.erase(std::remove(csv.begin(), csv.end(), '\r'), csv.end());
    const size_t niveaux = csv.find("\nLevels\n");
    ASSERT_NE(niveaux, std::string::npos) << csv;
    // Were the R² line absent, find would give npos, the largest size_t, and the comparison would
    // fail as it should.
    EXPECT_LT(csv.find("\nR²,"), niveaux);
    // 8 is the length of "\nLevels\n", so reading starts at the row of column titles.
    std::istringstream lignes(csv.substr(niveaux + 8));
    std::string ligne;
    std::getline(lignes, ligne);
    EXPECT_EQ(ligne, "Concentration,n,Mean reading,SD,CV %,Back-calculated mean,Deviation %,Flags");
    std::vector<std::vector<std::string>> rangees;
    // The level rows end at a blank line or at the end of the text, whichever comes first.
    while (std::getline(lignes, ligne) && !ligne.empty()) {
        std::vector<std::string> champs;
        std::istringstream l(ligne);
        // getline yields nothing after a final comma, so a row with an empty last cell gives 7
        // fields instead of 8. That is why the checks below accept 7 and read the flag only when
        // there are 8.
        for (std::string champ; std::getline(l, champ, ',');) champs.push_back(champ);
        rangees.push_back(champs);
    }
    ASSERT_EQ(rangees.size(), 4u) << csv;
    const char* concentrations[] = {"0", "100", "200", "400"};
    const double cvs[] = {5.43928, 23.4052, 7.07107, 3.82213};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(concentrations[i]);
        ASSERT_GE(rangees[i].size(), 7u);
        EXPECT_EQ(rangees[i][0], concentrations[i]);
        EXPECT_EQ(rangees[i][1], "2");
        EXPECT_NEAR(std::stod(rangees[i][4]), cvs[i], 1e-4);
        EXPECT_GT(rangees[i][4].size(), 12u);    // every digit
        EXPECT_EQ(rangees[i].size() == 8 ? rangees[i][7] : "", i == 1 ? "CV over 20 %" : "");
    }
    // A percentage deviation from a concentration of 0 cannot be computed, so this cell holds the
    // word "blank" instead.
    EXPECT_EQ(rangees[0][6], "blank");
}

TEST(Rapport, UneLongueTableContinueAvecSonEnTete)
{
    DossierTemporaire dossier;
    FenetreStandards gui;
    const ContenuRapport c = contenuEssai(gui->graphe, 256);
    ecrireOctets(dossier / "long.pdf", rapportPdf(c));

    const int pages = pagesDuPdf(dossier / "long.pdf");
    ASSERT_GT(pages, 1);
    // 595 by 842 points is A4; less 80 each way, this leaves 515 by 762. The count worked out for
    // that area must agree with the pages really written, because the "Page p of N" footers
    // checked below depend on it.
    EXPECT_EQ(pages, compterPages(c, 595 - 80, 842 - 80));
    std::string tout;
    for (int p = 2; p <= pages; ++p) {
        const std::string texte = texteDuPdf(dossier / "long.pdf", p);
        EXPECT_NE(texte.find("Standards (continued)"), std::string::npos) << p;
        EXPECT_TRUE(std::regex_search(texte, std::regex("Row\\s+Concentration\\s+Read value\\s+Outside limits")))
            << "page " << p << "\n" << texte;
        EXPECT_NE(texte.find("Page " + std::to_string(p) + " of " + std::to_string(pages)), std::string::npos);
        tout += texte;
    }
    // Every row printed once, the last one on the last page.
    const std::string premiere = texteDuPdf(dossier / "long.pdf", 1);
    int vues = 0;
    for (int i = 1; i <= 256; ++i) {
        // The pattern is tied to the start of a line and closed by a blank, so row 25 ("1,525") is
        // not mistaken for row 256 ("1,5256"), nor row 7 for the end of row 17.
        const std::regex ligne("(^|\\n)\\s*" + std::to_string(i) + "\\s+1,5" + std::to_string(i) + "\\s");
        vues += std::regex_search(premiere, ligne) || std::regex_search(tout, ligne);
    }
    EXPECT_EQ(vues, 256);
}

// Whatever its length, a table keeps its header with its first three rows
// (all four of a table of four, all of a shorter one), and the rows that go
// over to a page go at least two together: no row alone on a page.
TEST(Rapport, AucuneLigneSeuleSurUnePage)
{
    DossierTemporaire dossier;
    FenetreStandards gui;
    // The match stops at the digits of the reading and leaves the line break unread, so the next
    // row can still begin its own match with it.
    const std::regex ligne("(^|\\n)\\s*\\d+\\s+1,5\\d+\\s+1\\d\\d\\d");
    int coupees = 0;
    // Adding one row at a time moves the end of the table down the page, so the page break is
    // tried at successive places in the table.
    for (int n = 1; n <= 34; ++n) {
        SCOPED_TRACE(n);
        ecrireOctets(dossier / "t.pdf", rapportPdf(contenuEssai(gui->graphe, n)));
        const int pages = pagesDuPdf(dossier / "t.pdf");
        ASSERT_GE(pages, 1);
        int total = 0;
        for (int p = 1; p <= pages; ++p) {
            const std::string texte = texteDuPdf(dossier / "t.pdf", p);
            const auto debut = std::sregex_iterator(texte.begin(), texte.end(), ligne);
            const int rangees = static_cast<int>(std::distance(debut, std::sregex_iterator()));
            const bool entete = texte.find("Row") != std::string::npos;
            // Both directions matter: a header stranded at the foot of a page and rows without a
            // header each make the two sides differ.
            EXPECT_EQ(entete, rangees > 0) << "page " << p << ": a header without rows, or rows without it";
            if (texte.find("Standards (continued)") != std::string::npos) {
                EXPECT_GE(rangees, 2) << "page " << p;
            } else if (entete) {
                // A table of 2 must show both rows here and a table of 4 all four, while a table
                // of 5 may show 3 and send 2 to the next page.
                EXPECT_GE(rangees, n <= 4 ? n : 3) << "page " << p;
            }
            total += rangees;
        }
        // The sum over the pages catches a row lost at a break as well as one printed on both
        // sides of it.
        EXPECT_EQ(total, n);
        coupees += pages > 1;
    }
    EXPECT_GT(coupees, 2) << "no table ran over a page: the check saw no page break";
}

TEST(Rapport, ImageDuGrapheAuDouble)
{
    FenetreStandards gui;
    taperStandards(gui.gui, {{"2", "0.5"}, {"6", "1"}, {"10", "1.5"}});
    Graphe* g = gui->graphe;
    // This capture is in window coordinates, whereas the enlarged image starts at the plot's own
    // corner; the comparison below therefore subtracts g->x() and g->y() before doubling.
    Pixels ecran(gui->fenetre, gui->fenetre->w(), gui->fenetre->h());
    const ImageRgb image = imageAgrandie(g, 2);
    ASSERT_EQ(image.largeur, 2 * g->w());
    ASSERT_EQ(image.hauteur, 2 * g->h());

    // Through the PNG and back.
    const std::vector<unsigned char> octets = png(image);
    ASSERT_FALSE(octets.empty());
    // libpng's simplified reader wants a zeroed structure with its version set before the first
    // call.
    png_image lu{};
    lu.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&lu, octets.data(), octets.size()));
    // The format is chosen between the two read calls, once the header is known, and before
    // PNG_IMAGE_SIZE, which computes the buffer from it: three bytes per pixel without alpha.
    lu.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(lu));
    // A row stride of 0 asks for tightly packed rows, which is what the index (y * width + x) * 3
    // below assumes.
    ASSERT_TRUE(png_image_finish_read(&lu, nullptr, pixels.data(), 0, nullptr));
    EXPECT_EQ(int(lu.width), 2 * g->w());
    EXPECT_EQ(int(lu.height), 2 * g->h());
    // Packs a pixel as 0xRRGGBB, the same form in which the screen capture's values are compared.
    auto a = [&](int x, int y) {
        const unsigned char* p = &pixels[(y * lu.width + x) * 3];
        return (unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2];
    };
    // The frame, two pixels thick, and the white field inside it.
    EXPECT_EQ(a(0, 0), 0x000000u);
    EXPECT_EQ(a(1, 1), 0x000000u);
    EXPECT_EQ(a(2 * g->w() - 1, 2 * g->h() - 2), 0x000000u);
    EXPECT_EQ(a(4, 4), 0xFFFFFFu);
    // Each standard's 4-pixel square on the screen is an 8-pixel one here.
    int carres = 0;
    // The bounds leave out the frame and keep the whole 4 by 4 square, and the neighbours at x - 1
    // and y - 1, inside the plot.
    for (int y = g->y() + 1; y + 4 < g->y() + g->h(); ++y)
        for (int x = g->x() + 1; x + 4 < g->x() + g->w(); ++x) {
            // White to the left and above makes (x, y) a top left corner, so a larger black area
            // is not counted again at each position inside it.
            bool noir = ecran.at(x - 1, y) == 0xFFFFFFu && ecran.at(x, y - 1) == 0xFFFFFFu;
            for (int j = 0; j < 4 && noir; ++j)
                for (int i = 0; i < 4 && noir; ++i) noir = ecran.at(x + i, y + j) == 0;
            if (!noir) continue;
            ++carres;
            // A square starting 10 pixels into the plot must start at 20 here and cover 20 to 27.
            const int X = 2 * (x - g->x()), Y = 2 * (y - g->y());
            for (int j = 0; j < 8; ++j)
                for (int i = 0; i < 8; ++i) EXPECT_EQ(a(X + i, Y + j), 0u) << x << "," << y;
            // White just left of and just above the enlarged square shows that it has not spread
            // past 8 pixels on those sides.
            EXPECT_EQ(a(X - 1, Y + 3), 0xFFFFFFu);
            EXPECT_EQ(a(X + 3, Y - 1), 0xFFFFFFu);
        }
    EXPECT_EQ(carres, 3);
}

TEST(Rapport, LeGrapheSeulEnPdf)
{
    DossierTemporaire dossier;
    FenetreStandards gui;
    taperStandards(gui.gui, {{"2", "0.5"}, {"6", "1"}, {"10", "1.5"}});
    ecrireOctets(dossier / "g.pdf", graphePdf(gui->graphe, "plot"));
    const std::string info = sortieCommande("pdfinfo '" + dossier / "g.pdf" + "'");
    // The page takes its size from the plot rather than from a paper format.
    EXPECT_TRUE(std::regex_search(info, std::regex("Page size:\\s+395 x 500 pts"))) << info;
    EXPECT_TRUE(std::regex_search(texteDuPdf(dossier / "g.pdf"), std::regex("\\b10\\b")));
}

#ifndef _WIN32
namespace {

// The toolkit's PostScript shows each string as 16-bit characters in
// ASCII85 ("<~...~>"): their text, one string a line, in UTF-8.
std::string textesPostScript(const std::string& ps)
{
    std::string textes;
    for (size_t debut = ps.find("<~"); debut != std::string::npos; debut = ps.find("<~", debut)) {
        const size_t fin = ps.find("~>", debut);
        std::vector<unsigned char> octets;
        unsigned long groupe = 0;
        int n = 0;
        // Appends the first `garder` bytes of the 32-bit group, highest byte first: 4 for a full
        // group, fewer for the last one.
        auto vider = [&](int garder) {
            for (int i = 0; i < garder; ++i) octets.push_back((groupe >> (24 - 8 * i)) & 0xFF);
        };
        for (size_t i = debut + 2; i < fin; ++i) {
            const char c = ps[i];
            // In ASCII85 a "z" at the start of a group stands for four zero bytes.
            if (c == 'z' && n == 0) { groupe = 0; vider(4); continue; }
            // Line breaks and other characters outside "!" to "u" are not digits and may fall in
            // the middle of a group.
            if (c < '!' || c > 'u') continue;
            groupe = groupe * 85 + (c - '!');
            // Five base-85 digits make four bytes. "!'pTO" has the digits 0, 6, 79, 51, 46, which
            // give 4259906 = 0x00410042: the two characters 0x0041 and 0x0042, "AB".
            if (++n == 5) { vider(4); groupe = 0; n = 0; }
        }
        if (n > 0) {
            // A short last group of n digits holds n - 1 bytes and is filled up with the highest
            // digit, 84, so that the bytes kept do not come out too low. "!'p" becomes 0x00410B5D,
            // of which 00 41 is kept: "A".
            for (int i = n; i < 5; ++i) groupe = groupe * 85 + 84;
            vider(n - 1);
        }
        for (size_t i = 0; i + 1 < octets.size(); i += 2) {
            char utf8[8];
            textes.append(utf8, fl_utf8encode((octets[i] << 8) | octets[i + 1], utf8));
        }
        // The line break keeps a search from matching across two separately drawn strings.
        textes += '\n';
        debut = fin;
    }
    return textes;
}

template <class W>
W* trouver(Fl_Group* g)
{
    // The search goes depth first and returns the first match; as_group() is null for a widget
    // that holds no children.
    for (int i = 0; i < g->children(); ++i) {
        if (auto* w = dynamic_cast<W*>(g->child(i))) return w;
        if (Fl_Group* sous = g->child(i)->as_group())
            if (W* w = trouver<W>(sous)) return w;
    }
    return nullptr;
}

// Answers the toolkit's print dialog (print to a file) and then the chooser
// of that file, as a user would.
struct ImpressionVersFichier {
    std::string chemin;
    bool dialogue = false, choix = false;

    // Static because the toolkit's timeouts take a plain function and a pointer, through which the
    // object is passed.
    static void regarder(void* d)
    {
        auto* moi = static_cast<ImpressionVersFichier*>(d);
        for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w)) {
            const std::string titre = w->label() ? w->label() : "";
            if (titre == Fl_PostScript_File_Device::file_chooser_title) {
                auto* fc = static_cast<Fl_File_Chooser*>(w->user_data());
                // The path is set before hiding, since closing the chooser ends the wait for an
                // answer and its value is then what counts.
                fc->value(moi->chemin.c_str());
                fc->hide();
                moi->choix = true;
                break;    // the list of windows changed
            } else if (titre == Fl_Printer::dialog_title) {
                // The destination must be chosen before the button's callback runs, because that
                // callback acts on the current choice.
                if (auto* imprimante = trouver<Fl_Choice>(w)) imprimante->value(0);  // "Print To File"
                if (auto* imprimer = trouver<Fl_Return_Button>(w)) {
                    moi->dialogue = true;
                    imprimer->do_callback();
                    break;
                }
            }
        }
        // A timeout fires once, so it is armed again each time: the dialog and the file chooser
        // appear at different moments.
        Fl::repeat_timeout(0.05, regarder, d);
    }
};

} // namespace

TEST(Impression, LeRapportImprimeDansUnFichierPostScript)
{
    DossierTemporaire dossier;
    FenetreStandards gui;
    taperStandards(gui.gui, {{"1", "0.5"}, {"2", "1"}, {"3", "1.5"}});
    // With the GTK chooser switched off, the toolkit opens its own Fl_File_Chooser, a window that
    // regarder can find in the toolkit's list and answer.
    Fl::option(Fl::OPTION_FNFC_USES_GTK, false);
    ImpressionVersFichier reponse;
    reponse.chemin = dossier / "rapport.ps";
    // Armed before printing starts, because imprimerRapport returns only after its dialogs have
    // been answered from within the event loop.
    Fl::add_timeout(0.05, ImpressionVersFichier::regarder, &reponse);
    const ContenuRapport c = contenuEssai(gui->graphe, 256);
    const bool imprime = imprimerRapport(c);
    // The timeout holds a pointer to the local `reponse` and keeps re-arming itself, so it must be
    // removed before that object goes away.
    Fl::remove_timeout(ImpressionVersFichier::regarder, &reponse);
    EXPECT_TRUE(reponse.dialogue);
    EXPECT_TRUE(reponse.choix);
    ASSERT_TRUE(imprime);

    const std::vector<unsigned char> ps = lireOctets(reponse.chemin);
    const std::string texte(ps.begin(), ps.end());
    ASSERT_EQ(texte.rfind("%!PS-Adobe", 0), 0u);
    // The strings it shows, over more than one page.
    const std::string montre = textesPostScript(texte);
    for (const char* attendu : {"Standards (continued)", "a0= 0.12345678901234566", "1,5256",
                                "Outside limits", "R²= 0.998"})
        EXPECT_NE(montre.find(attendu), std::string::npos) << attendu;
    // The colon right after "Page" leaves out the "%%Pages:" line, so only the page starts are
    // counted.
    const std::regex page("%%Page: \\d+");
    const std::ptrdiff_t pages = std::distance(
        std::sregex_iterator(texte.begin(), texte.end(), page), std::sregex_iterator());
    EXPECT_GT(pages, 1);
}
#endif
