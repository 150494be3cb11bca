/*
 * Passes the command line on and returns the result as exit code.
 */
#include "app/OmbrelProgram.h"

int main(int argc, char** argv) { return app::RunOmbrelProgram(argc, argv); }
