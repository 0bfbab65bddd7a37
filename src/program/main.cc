/*
 * Hands the process arguments to runProgram and exits with its result.
 */
#include "program/program.h"

int main(int argc, char** argv) { return zanberg::runProgram(argc, argv); }
