// Writes a generated score to a file so command-line tools can be measured on
// it: write_score TRACKS BARS OUT.fw4 [SEED]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ScoreGenerator.h"
#include "files/ScoreFormat.h"
#include "files/ScoreWriter.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: write_score TRACKS BARS OUT.fw4 [SEED]\n");
    return 2;
  }
  fw::cPartition score;
  const fw::bench::ScoreSize size{std::atoi(argv[1]), std::atoi(argv[2])};
  fw::bench::GenerateScore(score, size, argc > 4 ? static_cast<uint32_t>(std::atoi(argv[4])) : 1u);
  const std::string bytes = fw::files::EcrireScore(score, fw::files::VERSION_406);
  std::FILE* f = std::fopen(argv[3], "wb");
  if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "write_score: %s: cannot be written\n", argv[3]);
    return 1;
  }
  return 0;
}
