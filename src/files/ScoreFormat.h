// The score format's shared pieces: version numbers, header texts, and the
// three string layouts (short string field, prefixed string, counted
// characters) with their conversion to and from Windows-1252.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "files/Bytes.h"

namespace fw::files {

inline constexpr int VERSION_300 = 300;
inline constexpr int VERSION_400 = 400;
inline constexpr int VERSION_406 = 406;

inline constexpr int TAILLE_ENTETE = 31;
inline constexpr std::string_view ENTETE_300 = "FICHIER FRETWRIGHT v3.00";
inline constexpr std::string_view ENTETE_406 = "FICHIER FRETWRIGHT v4.06";
inline constexpr std::string_view ENTETE_CLIPBOARD = "CLIPBOARD FRETWRIGHT 4.0.7";

// Field widths; longer strings are cut to them when read and written.
inline constexpr size_t LARGEUR_INFO = 255;
inline constexpr size_t LARGEUR_NOM_PISTE = 40;
inline constexpr size_t LARGEUR_MARKER = 100;
inline constexpr size_t LARGEUR_TEXTE = 50;
inline constexpr size_t LARGEUR_NOM_ACCORD = 20;

// The version number a header text names (100..104, 220, 221, 300, 400,
// 406), or nothing for an unknown header.
std::optional<int> VersionDepuisEntete(std::string_view texte);

// The text of a 31-byte header block (its short string), cut to what the
// block holds.
std::string_view TexteEntete(std::string_view bloc);

// Short string field of width w: length byte, then w character bytes.
std::string LireChaineCourte(ByteReader& r, size_t largeur);
void EcrireChaineCourte(ByteWriter& w, std::string_view utf8, size_t largeur);

// Prefixed string: Integer (length + 1), length byte, characters.
std::string LireChainePrefixee(ByteReader& r, size_t largeur);
void EcrireChainePrefixee(ByteWriter& w, std::string_view utf8, size_t largeur);

// Counted characters: Integer n, then n character bytes.
std::string LireCaracteresComptes(ByteReader& r);
void EcrireCaracteresComptes(ByteWriter& w, std::string_view utf8);

// Byte string of the version 1 and 2 files: length byte, characters.
std::string LireChaineOctet(ByteReader& r, size_t largeur);

// The Windows-1252 form of a string cut to a field width.
std::string VersDisque(std::string_view utf8, size_t largeur);

}  // namespace fw::files
