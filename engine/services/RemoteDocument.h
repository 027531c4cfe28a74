// The remote-configuration document: one JSON object from key to value, each
// value either the record's JSON text in a string (as the service stores it) or
// the record itself as an object.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct RemoteDocument {
  // Key to JSON text, in document order.
  std::vector<std::pair<std::string, std::string>> entries;
  // Entries left out (a number or an array where a record belongs), one line
  // each naming the key; the key then reads as its default.
  std::vector<std::string> warnings;
};

// Reads `body`. Blank text is an empty document (a server with nothing set).
// False, with the reason, when the body is not JSON or not an object: the whole
// fetch then fails and nothing of it is used.
bool ParseRemoteDocument(std::string_view body, RemoteDocument& out, std::string& error);
