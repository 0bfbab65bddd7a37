// The program: what its command line asks for, over the standard streams.
#ifndef ZANBERG_PROGRAM_PROGRAM_H_
#define ZANBERG_PROGRAM_PROGRAM_H_

namespace zanberg {

// Reads the command line (argv[0] is the program's name), then runs the dialogue over
// standard input and output, or writes the odds table, the usage or the version to standard
// output. Returns the exit status: 0 when that is done (the dialogue ended, or the table, the
// usage or the version was written, or --check found no fault), 1 when reading or writing
// failed (named on standard error), 2 for a bad command line (each fault named on standard
// error), 3 for a count that would take more work than a count may (named on standard error,
// after the tables before it, written whole).
int runProgram(int argc, const char* const* argv);

}  // namespace zanberg

#endif  // ZANBERG_PROGRAM_PROGRAM_H_
