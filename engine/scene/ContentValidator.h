// The content check behind `zandrik validate`: loads the project settings,
// every scene, every prefab and every asset of a content folder with the type
// registry (and the registered asset loaders), and reports every problem.
#pragma once

#include <ostream>
#include <string>

// Writes one line per problem ("file: object path: field: what") and a
// summary to `out`. Returns 0 when the folder is clean, 1 otherwise. The types
// the content uses must be registered before the call. Game code does not run
// (objects are built inactive), except the tool hook OnValidate.
int ValidateContent(const std::string& contentDir, std::ostream& out);
