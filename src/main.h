// Program entry: sets the locale from the environment, builds the
// standard-curve window with its icon and runs the toolkit's event loop.
#ifndef MAIN_H
#define MAIN_H

int main(int argc, char** argv);

#endif
