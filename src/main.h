// Program entry: sets the locale from the environment, reads the command line
// (the toolkit's options and an optional file), names the windows' class for
// the desktop, builds the standard-curve window with its icon, opens the file
// named and runs the toolkit's event loop.
#ifndef MAIN_H
#define MAIN_H

int main(int argc, char** argv);

#endif
