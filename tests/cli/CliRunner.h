// Runs fretwright-cli as a user would and captures what it prints.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace fw::test {

struct CliResult {
  int status = -1;  // exit status
  std::string out;  // standard output and standard error together
};

inline CliResult RunCli(const std::string& args) {
  CliResult r;
  std::string cmd = std::string("'") + FW_CLI_PATH + "' " + args + " 2>&1";
  FILE* f = popen(cmd.c_str(), "r");
  if (!f) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), f)) > 0) r.out.append(buf.data(), n);
  int st = pclose(f);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

}  // namespace fw::test
