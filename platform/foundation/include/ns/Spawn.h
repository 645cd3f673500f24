#pragma once
// Starting another program and leaving it to run: its arguments go to it as
// they are (no shell reads them), it starts with no signal blocked (whatever
// this program blocks), and it is reaped when it ends, so it never lingers
// as a zombie.

#include <string>
#include <vector>

namespace ns {

// argv[0] is the program: a path, or with searchPath a name looked up in
// $PATH. False (with *failure) when it cannot be started.
bool spawnDetached(const std::vector<std::string>& argv, bool searchPath, std::string* failure = nullptr);

}  // namespace ns
