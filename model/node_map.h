// The node number map ".RNM" that the reordering program writes beside the analysis data
// file: one pair a line, the user node number and then the internal one.
#pragma once

#include <functional>
#include <string>

namespace kvx {

// Reads the map at path (a small input, size-capped), calling take(user, internal) for each
// pair in file order, so that a program's own checks stop at the pair they refuse. Blank
// lines after the last pair end the map like its end.
void ReadNodeMap(const std::string& path, const std::function<void(int user, int internal)>& take);

} // namespace kvx
