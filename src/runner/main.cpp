/*
 * Program entry point: passes the command line to RunStampa and returns its result as the exit
 * code.
 */
#include "runner.h"

int main(int argc, char** argv) { return RunStampa(argc, argv); }
