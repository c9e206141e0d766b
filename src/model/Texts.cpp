/*
 * Keeps one process-wide look-up in a function-local static; Traduire returns the key itself while
 * none is installed.
 */
#include "model/Texts.h"

namespace fw {
namespace {
Translator& Courant() {
  static Translator t;
  return t;
}
}  // namespace

void DefinirTraducteur(Translator t) { Courant() = std::move(t); }

std::string Traduire(std::string_view key) {
  const Translator& t = Courant();
  if (t) return t(key);
  return std::string(key);
}

}  // namespace fw
