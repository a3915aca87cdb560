// Entry of the GUI test programs: they need a display for fonts, focus and drawing.
#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/x.H>

#ifdef _WIN32
// The Windows toolkit declares it for its own sources only.
void fl_open_display();
#endif

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    fl_open_display();
    return RUN_ALL_TESTS();
}
