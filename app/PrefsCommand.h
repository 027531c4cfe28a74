// `zandrik prefs`: look at and change the persistent store of a data folder from
// the command line (support, testing a save by hand).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// args is the command and its operands:
//   list                 every entry as key<TAB>type<TAB>value, sorted by key (tab,
//                        newline, carriage return and backslash in values escaped
//                        as \t \n \r \\)
//   get KEY              the value alone
//   set KEY VALUE        with typeOpt "int", "float" or "string"; empty infers int
//                        for an integer, else float for a decimal number, else string
// Returns the exit status: 0 done, 1 key absent or the store cannot be opened or
// written, 2 bad usage or a value that is not of the given type. Results go to
// out, messages to err.
int RunPrefsCommand(const std::string& dataDir, const std::vector<std::string>& args, const std::string& typeOpt,
                    std::ostream& out, std::ostream& err);
// The same on standard output and standard error.
int RunPrefsCommand(const std::string& dataDir, const std::vector<std::string>& args, const std::string& typeOpt);
