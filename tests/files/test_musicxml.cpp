// MusicXML: exports valid against the MusicXML 4.0 schema, generated scores
// that come back the same through export and import (less exactly what the
// format cannot carry, listed in PertesMusicXml), the import of small
// hand-written documents, refusals, .mxl archives, and the public test
// suite.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "ScoreGenerator.h"
#include "base/FileIo.h"
#include "files/MusicXml.h"
#include "files/ScoreDump.h"

namespace fw::files {
namespace {

namespace fs = std::filesystem;

// A folder of the shared material beside the project (../shared/...), found
// from the source folder upwards so that worktrees find it too.
fs::path Partage(const std::string& relatif) {
  // The error_code form of exists does not throw on paths it cannot read.
  std::error_code ec;
  // Walks up from FW_SOURCE_DIR: for /a/src it tries /a/src/shared/x, then /a/shared/x, then
  // /shared/x. It returns an empty path when nothing is found, and callers skip on that.
  for (fs::path d = fs::path(FW_SOURCE_DIR); !d.empty(); d = d.parent_path()) {
    fs::path c = d / "shared" / relatif;
    if (fs::exists(c, ec)) return c;
    // The root is its own parent, so d never becomes empty and this break is what ends the loop.
    if (d == d.parent_path()) break;
  }
  return {};
}

fs::path DossierTemp(const std::string& nom) {
  // The process id keeps concurrent test runs out of each other's folders.
  fs::path d = fs::temp_directory_path() / ("fw_musicxml_" + nom + "_" + std::to_string(::getpid()));
  fs::create_directories(d);
  return d;
}

// A generated score with what the generator leaves out: lyrics, keys,
// endings, a capo, swing, every information field, mix changes of
// instrument and pan.
void Generer(cPartition& s, uint32_t graine) {
  // The size is picked by seed modulo 5; seed 7, for example, takes {3, 12}.
  const bench::ScoreSize tailles[] = {{1, 9}, {2, 10}, {3, 12}, {8, 9}, {7, 10}};
  bench::GenerateScore(s, tailles[graine % 5], graine);
  cInformations& i = s.Informations;
  i.SousTitre = "Sub";
  i.Album = "Album";
  i.Auteur = "Author";
  i.Copyright = "(c) 2026";
  i.Tab = "Tabber";
  i.Instructions = "Play it loud";
  i.Notice = {"first line", "second line"};
  i.TripletFeel = graine % 2;
  // The modulo keeps the track between 1 and NbPistes: an odd seed gives 1 on a one-track score
  // and 2 otherwise.
  i.LyricsTrack = 1 + static_cast<int>(graine % 2) % s.NbPistes();
  i.LyricsText[0] = "Hel-lo world and-a good day to-you";
  i.LyricsMeasure[0] = 1;
  i.LyricsText[1] = "sec-ond line";
  i.LyricsMeasure[1] = 2;
  s.Mesure(1)->Tonalite = -2;
  s.Mesure(1)->TonaliteMode = 1;
  for (int m = 2; m <= s.NbMesures(); ++m) {
    // Measures 1 to 4 keep key -2 in mode 1, and measure 5 changes to key 3 in mode 0.
    s.Mesure(m)->Tonalite = m >= 5 ? 3 : -2;
    s.Mesure(m)->TonaliteMode = m >= 5 ? 0 : 1;
  }
  s.Mesure(7)->FinAlternative = 1;
  s.Mesure(8)->FinAlternative = 1;
  s.Mesure(9)->FinAlternative = 2;
  // Only a non-drum first track gets a capo, from 0 to 3 by seed.
  if (!s.Piste(1)->Batterie) s.Piste(1)->Capo = static_cast<int>(graine % 4);
  cAccord* a = s.MesurePiste(2, 1)->Accord(1);
  // Ensure creates the mix event on the first chord of measure 2, track 1.
  cTableMixEvent& mix = a->MixEvent.Ensure();
  mix.MixInstrument = 30;
  mix.MixValues[cTableMixEvent::PAN] = 3;
  mix.MixTempo = 90;
  s.Tonalite = -2;
}

// What MusicXML cannot carry, applied to the score that went out: the
// score that comes back must then equal it field for field.
void PertesMusicXml(cPartition& s) {
  // Marks each port and channel pair used by a track; Port and Channel count from 1, so the
  // indexes subtract 1.
  std::array<std::array<bool, NB_CANAUX>, NB_PORTS> utilise{};
  for (int t = 1; t <= s.NbPistes(); ++t) {
    cPiste& p = *s.Piste(t);
    // Fret counts come back as 87 on drum tracks and 24 on the others.
    p.NbFrets = p.Batterie ? 87 : 24;
    // The effect channel comes back as the track's main channel.
    p.ChannelE = p.Channel;
    p.DouzeCordes = p.Banjo5Cordes = false;
    utilise[p.Port - 1][p.Channel - 1] = true;
  }
  cPartition neuf;
  neuf.NewScore(cInformations{});
  for (int port = 0; port < NB_PORTS; ++port)
    for (int c = 0; c < NB_CANAUX; ++c) {
      MidiChannel& mc = s.MidiChannels[port][c];
      // Channels that no track uses take the values of a new score's channels.
      if (!utilise[port][c]) {
        mc = neuf.MidiChannels[port][c];
        continue;
      }
      mc.Chorus = mc.Reverb = mc.Phaser = mc.Tremolo = 0;
      mc.Reserve = {};
    }
  for (int m = 1; m <= s.NbMesures(); ++m)
    for (int t = 1; t <= s.NbPistes(); ++t)
      for (cAccord& a : s.MesurePiste(m, t)->Accords()) {
        if (a.MixEvent) {
          cTableMixEvent& x = *a.MixEvent;
          // Every mix value from CHORUS on becomes -1, and duration and all-tracks are cleared; an
          // event that is then equal to an empty one is removed altogether.
          for (int k = cTableMixEvent::CHORUS; k < cTableMixEvent::NB_VALEURS; ++k) x.MixValues[k] = -1;
          x.MixDuree = {};
          x.MixAllTracks = {};
          if (x == cTableMixEvent{}) a.MixEvent.Reset();
        }
        if (a.EffetsAccord) {
          cEffets_Accord& e = *a.EffetsAccord;
          // Any brush speed becomes 2, and rasgueado is dropped.
          if (e.BrushDown) e.BrushDown = 2;
          if (e.BrushUp) e.BrushUp = 2;
          e.Rasgueado = false;
        }
        if (a.Diagramme) {
          ChordRecord& c = a.Diagramme->Accord;
          const ChordRecord defaut;
          c.Add = 0;
          c.TonsAbsents = defaut.TonsAbsents;
          c.AfficherDoigte = 0;
          c.Inutilise1 = defaut.Inutilise1;
          c.Inutilise2 = defaut.Inutilise2;
          c.Inutilise3 = defaut.Inutilise3;
          // Marks pitch classes 1, 3, 6, 8 and 10, counted with A as 9 as in the import test.
          // Roots on other classes, and roots of 12 or more (no root), get Diese 1; a rootless
          // chord also loses its bass.
          static constexpr bool kNoire[] = {0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0};
          if (c.Tonique >= 12 || !kNoire[c.Tonique]) c.Diese = 1;
          if (c.Tonique >= 12) c.Basse = -1;
          // Barres are written on the strings that end them.
          int k = 0;
          for (int b = 0; b < c.NbBarres; ++b) {
            const int d = c.BarreDebut[b], f = c.BarreFin[b];
            if (d >= 1 && d < f && c.Cases[d - 1] == c.BarreCase[b] && c.Cases[f - 1] == c.BarreCase[b]) {
              c.BarreCase[k] = c.BarreCase[b];
              c.BarreDebut[k] = c.BarreDebut[b];
              c.BarreFin[k] = c.BarreFin[b];
              ++k;
            }
          }
          // The unused slots, up to the five barres, are zeroed.
          for (int b = k; b < 5; ++b) c.BarreCase[b] = c.BarreDebut[b] = c.BarreFin[b] = 0;
          c.NbBarres = static_cast<uint8_t>(k);
        }
        for (int k = 1; k <= a.NbNotes(); ++k) {
          cNote& n = *a.Note(k);
          if (!n.EffetsNote) continue;
          cEffets_Note& e = *n.EffetsNote;
          // Every harmonic other than natural becomes ART12.
          if (e.Harmonic && e.Harmonic != HARMONIC_NATUREL) e.Harmonic = HARMONIC_ART12;
          // A trill fret is kept only when it lies 0 to 2 frets above the note; a note on fret 5
          // with a trill on 9 gets a trill on 7.
          if (e.HasTrill() && (e.TrillCase - n.Case < 0 || e.TrillCase - n.Case > 2))
            e.TrillCase = static_cast<int8_t>(n.Case + 2);
          // The bend points are replaced by the preset for the bend's type and value.
          if (e.Bend) e.Bend->Points = cEffet_Bend::Preset(e.Bend->TypeBend, e.Bend->Valeur);
        }
      }
  s.ChordList.clear();
}

void AttendreEgaux(const cPartition& attendu, const cPartition& lu, const std::string& quoi) {
  // PremiereDifference gives an empty string when the dumps agree, and otherwise the first
  // difference, which is printed with the seed.
  EXPECT_EQ(PremiereDifference(DumpJson(attendu), DumpJson(lu)), "") << quoi;
}

TEST(MusicXmlRoundTrip, GeneratedScoresComeBackTheSame) {
  // Twelve seeds use each of the five sizes at least twice.
  for (uint32_t graine = 1; graine <= 12; ++graine) {
    cPartition s;
    Generer(s, graine);
    RapportMusicXml rapport;
    const std::string xml = ExporterMusicXml(s, &rapport);
    cPartition lu;
    RapportMusicXml rapportImport;
    std::string erreur;
    ASSERT_TRUE(ImporterMusicXml(xml, lu, rapportImport, erreur)) << erreur;
    // The losses are applied only after the export, so that the export sees the full score.
    PertesMusicXml(s);
    AttendreEgaux(s, lu, "seed " + std::to_string(graine));
    // Any line in the import report fails the test, since the importer must read its own exports
    // without loss.
    for (const std::string& l : rapportImport.Lignes()) ADD_FAILURE() << "seed " << graine << ": import lost " << l;
  }
}

// What has no MusicXML form is in the report, counted.
TEST(MusicXmlExport, ReportsWhatIsLeftOut) {
  cPartition s;
  s.NewScore(cInformations{});
  s.Piste(1)->DouzeCordes = true;
  cAccord& a = *s.MesurePiste(1, 1)->Accord(1);
  // A normal chord with a normal first note, so that its effects are exported and counted.
  a.Statut = ACCORD_NORMAL;
  a.Note(1)->TypeNote = NOTE_NORMALE;
  cEffets_Accord& e = a.EffetsAccord.Ensure();
  e.BrushDown = 4;
  e.Rasgueado = true;
  cEffets_Note& en = a.Note(1)->EffetsNote.Ensure();
  en.Harmonic = HARMONIC_ART5;
  s.ChordList.push_back(ChordRecord{});
  RapportMusicXml r;
  ExporterMusicXml(s, &r);
  EXPECT_EQ(r.Compte("twelve-string tracks"), 1);
  EXPECT_EQ(r.Compte("brush speeds (written as arpeggios)"), 1);
  EXPECT_EQ(r.Compte("rasgueados"), 1);
  EXPECT_EQ(r.Compte("tapped, pitch, semi and +5/+7 harmonics (written as artificial harmonics)"), 1);
  EXPECT_EQ(r.Compte("custom chords of the chord list"), 1);
  // A new score loses only its effect channel.
  cPartition simple;
  simple.NewScore(cInformations{});
  RapportMusicXml nouveau;
  ExporterMusicXml(simple, &nouveau);
  // Even a new score reports one track effect channel.
  EXPECT_EQ(nouveau.Lignes(), std::vector<std::string>{"track effect channels: 1"});
}

// Every export is valid against the MusicXML 4.0 schema.
TEST(MusicXmlExport, ValidAgainstTheSchema) {
  const fs::path xsd = Partage("musicxml/schema/musicxml.xsd");
  if (xsd.empty()) GTEST_SKIP() << "no MusicXML schema beside the project";
  // command -v returns nonzero when xmllint is not on the PATH.
  if (std::system("command -v xmllint >/dev/null 2>&1") != 0) GTEST_SKIP() << "xmllint is not installed";
  const fs::path dossier = DossierTemp("schema");
  std::string fichiers;
  for (uint32_t graine = 1; graine <= 10; ++graine) {
    cPartition s;
    Generer(s, graine);
    if (graine == 3) {
      // The rare things: rootless chords, grace notes of every kind, own durations.
      cAccord& a = *s.MesurePiste(3, 1)->Accord(1);
      // Tonique 12 is the rootless value that PertesMusicXml treats as having no root.
      a.Diagramme.Ensure().Accord.Tonique = 12;
    }
    const fs::path f = dossier / ("score" + std::to_string(graine) + ".musicxml");
    ASSERT_TRUE(WriteFileAtomically(f, ExporterMusicXml(s)));
    fichiers += " '" + f.string() + "'";
  }
  const fs::path log = dossier / "xmllint.log";
  // XML_CATALOG_FILES points at the catalog beside the schema, and --nonet forbids network access,
  // so the schemas it imports are resolved locally. The output goes to a log that is shown, cut to
  // 4000 characters, when validation fails.
  const std::string cmd = "XML_CATALOG_FILES='" + (xsd.parent_path() / "catalog.xml").string() +
                          "' xmllint --noout --nonet --schema '" + xsd.string() + "'" + fichiers + " >'" +
                          log.string() + "' 2>&1";
  const int rc = std::system(cmd.c_str());
  std::ifstream in(log);
  const std::string sortie((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(rc, 0) << sortie.substr(0, 4000);
  fs::remove_all(dossier);
}

// Hand-written documents: what a file from another program gives.
std::string Document(const std::string& attributs, const std::string& notes, const std::string& liste = "") {
  // Builds a one-part, one-measure score with 6 divisions, so a duration of 6 is a quarter, 12 a
  // half, 3 an eighth and 9 a dotted quarter.
  return "<?xml version=\"1.0\"?><score-partwise version=\"4.0\"><part-list><score-part id=\"P1\"><part-name>Lead</part-name>" +
         liste + "</score-part></part-list><part id=\"P1\"><measure number=\"1\"><attributes><divisions>6</divisions>" +
         attributs + "</attributes>" + notes + "</measure></part></score-partwise>";
}
// Builds a voice-1 note; plus adds children after the type.
std::string Note(const std::string& hauteur, int duree, const std::string& type, const std::string& plus = "") {
  return "<note>" + hauteur + "<duration>" + std::to_string(duree) + "</duration><voice>1</voice><type>" + type +
         "</type>" + plus + "</note>";
}
const std::string kTab =
    "<clef><sign>TAB</sign></clef><staff-details><staff-lines>4</staff-lines>"
    "<staff-tuning line=\"1\"><tuning-step>E</tuning-step><tuning-octave>1</tuning-octave></staff-tuning>"
    "<staff-tuning line=\"2\"><tuning-step>A</tuning-step><tuning-octave>1</tuning-octave></staff-tuning>"
    "<staff-tuning line=\"3\"><tuning-step>D</tuning-step><tuning-octave>2</tuning-octave></staff-tuning>"
    "<staff-tuning line=\"4\"><tuning-step>G</tuning-step><tuning-octave>2</tuning-octave></staff-tuning>"
    "<capo>1</capo></staff-details>";
const std::string kE3 = "<pitch><step>E</step><octave>3</octave></pitch>";
const std::string kG3 = "<pitch><step>G</step><octave>3</octave></pitch>";

struct Cas {
  const char* nom;
  std::string xml;
  std::function<void(const cPartition&, const RapportMusicXml&)> verifier;
};

TEST(MusicXmlImport, HandWrittenDocuments) {
  const Cas cas[] = {
      {"tablature keeps string, fret, tuning and capo",
       Document(kTab, Note(kE3, 6, "quarter", "<notations><technical><string>2</string><fret>6</fret></technical></notations>")),
       [](const cPartition& s, const RapportMusicXml&) {
         const cPiste& p = *s.Piste(1);
         EXPECT_EQ(p.NbCordes, 4);
         EXPECT_EQ(p.Accordage[0], 43);
         EXPECT_EQ(p.Accordage[3], 28);
         EXPECT_EQ(p.Capo, 1);
         const cAccord& a = *s.MesurePiste(1, 1)->Accord(1);
         // String 2 maps to Note(2), with the fret as its Case.
         EXPECT_EQ(a.Note(2)->TypeNote, NOTE_NORMALE);
         EXPECT_EQ(a.Note(2)->Case, 6);
       }},
      {"pitches without tablature are placed on a guitar",
       Document("", Note(kE3, 6, "quarter") + Note(kG3, 6, "quarter")),
       [](const cPartition& s, const RapportMusicXml&) {
         const cPiste& p = *s.Piste(1);
         EXPECT_EQ(p.NbCordes, 6);
         for (int b = 1; b <= 2; ++b) {
           const cAccord& a = *s.MesurePiste(1, 1)->Accord(b);
           int son = -1;
           for (int k = 1; k <= a.NbNotes(); ++k)
             if (a.Note(k)->APresent()) son = p.Accordage[k - 1] + a.Note(k)->Case;
           EXPECT_EQ(son, b == 1 ? 52 : 55) << b;
         }
       }},
      {"triplets, dots, ties and a rest",
       Document("<time><beats>2</beats><beat-type>4</beat-type></time>",
                Note(kE3, 9, "quarter", "<dot/>") + Note(kE3, 3, "eighth", "<tie type=\"stop\"/>") +
                    "<note><rest/><duration>4</duration><voice>1</voice><type>quarter</type><time-modification>"
                    "<actual-notes>3</actual-notes><normal-notes>2</normal-notes></time-modification></note>"),
       [](const cPartition& s, const RapportMusicXml&) {
         const cMesurePiste& mp = *s.MesurePiste(1, 1);
         // Durations 9, 3 and 4 give a dotted quarter, a tied eighth and a triplet rest in a 2/4
         // measure.
         ASSERT_GE(mp.NbAccords(), 3);
         EXPECT_EQ(s.Mesure(1)->SignNum, 2);
         EXPECT_TRUE(mp.Accord(1)->Pointe);
         EXPECT_EQ(mp.Accord(3)->Statut, ACCORD_SILENCE);
         EXPECT_EQ(mp.Accord(3)->NTolet, 3);
       }},
      {"a second voice of the same rhythm joins the first",
       Document("", Note(kE3, 12, "half") + "<backup><duration>12</duration></backup>" +
                        "<note><pitch><step>C</step><octave>4</octave></pitch><duration>12</duration><voice>2</voice><type>half</type></note>"),
       [](const cPartition& s, const RapportMusicXml& r) {
         const cAccord& a = *s.MesurePiste(1, 1)->Accord(1);
         int notes = 0;
         // A second voice with the same onset and length is merged into the chord as a second note
         // and is not reported.
         for (int k = 1; k <= a.NbNotes(); ++k) notes += a.Note(k)->APresent();
         EXPECT_EQ(notes, 2);
         EXPECT_TRUE(r.Vide());
       }},
      {"a second voice of another rhythm is reported",
       Document("", Note(kE3, 12, "half") + "<backup><duration>12</duration></backup>" +
                        "<note><pitch><step>C</step><octave>4</octave></pitch><duration>6</duration><voice>2</voice><type>quarter</type></note>"),
       [](const cPartition&, const RapportMusicXml& r) {
         EXPECT_EQ(r.Compte("notes of a second voice that do not fit the first (not taken)"), 1);
       }},
      {"repeats, endings, tempo, words, chord symbols and lyrics",
       "<?xml version=\"1.0\"?><score-partwise><part-list><score-part id=\"P1\"><part-name>G</part-name></score-part></part-list>"
       "<part id=\"P1\"><measure number=\"1\"><attributes><divisions>1</divisions></attributes>"
       "<barline location=\"left\"><repeat direction=\"forward\"/></barline>"
       "<direction><direction-type><words>softly</words></direction-type><sound tempo=\"96\"/></direction>"
       "<harmony><root><root-step>A</root-step></root><kind>minor-seventh</kind></harmony>" +
           Note(kE3, 4, "whole", "<lyric><syllabic>begin</syllabic><text>Ba</text></lyric>") +
           "<barline location=\"right\"><ending number=\"1\" type=\"start\"/><repeat direction=\"backward\" times=\"3\"/></barline></measure>"
           "<measure number=\"2\">" +
           Note(kG3, 4, "whole", "<lyric><syllabic>end</syllabic><text>by</text></lyric>") + "</measure></part></score-partwise>",
       [](const cPartition& s, const RapportMusicXml&) {
         EXPECT_TRUE(s.Mesure(1)->RepetDebut);
         // times="3" is stored as NbRenv 2, one less than the count of times played.
         EXPECT_EQ(s.Mesure(1)->NbRenv, 2);
         EXPECT_EQ(s.Mesure(1)->FinAlternative, 1);
         EXPECT_EQ(s.Tempo, 96);
         const cAccord& a = *s.MesurePiste(1, 1)->Accord(1);
         ASSERT_TRUE(a.Texte);
         EXPECT_EQ(a.Texte->Texte, "softly");
         ASSERT_TRUE(a.Diagramme);
         // Root A gives 9, and minor-seventh gives chord type 5.
         EXPECT_EQ(a.Diagramme->Accord.Tonique, 9);
         EXPECT_EQ(a.Diagramme->Accord.TypeAccord, 5);
         EXPECT_EQ(s.Informations.LyricsTrack, 1);
         // The begin and end syllables are joined with a hyphen into one lyric line.
         EXPECT_EQ(s.Informations.LyricsText[0], "Ba-by");
         EXPECT_EQ(a.Syllabe(1), "Ba-");
       }},
      {"absurd octaves and alterations give no pitch, the notes beside them stay",
       Document("", Note("<pitch><step>E</step><octave>33333333333333333333</octave></pitch>", 6, "quarter") +
                        Note("<pitch><step>G</step><alter>1e300</alter><octave>3</octave></pitch>", 6, "quarter") +
                        Note("<pitch><step>G</step><alter>-2147483648</alter><octave>-2147483648</octave></pitch>", 6,
                             "quarter") +
                        Note(kE3, 6, "quarter")),
       [](const cPartition& s, const RapportMusicXml&) {
         const cPiste& p = *s.Piste(1);
         const cMesurePiste& mp = *s.MesurePiste(1, 1);
         ASSERT_EQ(mp.NbAccords(), 4);
         for (int b = 1; b <= 4; ++b) {
           const cAccord& a = *mp.Accord(b);
           int son = -1;
           for (int k = 1; k <= a.NbNotes(); ++k)
             if (a.Note(k)->APresent()) son = p.Accordage[k - 1] + a.Note(k)->Case;
           // Only the fourth chord sounds (52); the out-of-range octaves and alterations leave
           // their chords without a present note, and no chord is lost.
           EXPECT_EQ(son, b == 4 ? 52 : -1) << b;
         }
       }},
      {"percussion notes keep their drum sounds",
       Document("<clef><sign>percussion</sign></clef>",
                "<note><unpitched><display-step>C</display-step><display-octave>4</display-octave></unpitched>"
                "<duration>6</duration><instrument id=\"P1-X\"/><voice>1</voice><type>quarter</type></note>",
                "<score-instrument id=\"P1-X\"><instrument-name>Snare</instrument-name></score-instrument>"
                "<midi-instrument id=\"P1-X\"><midi-channel>10</midi-channel><midi-unpitched>39</midi-unpitched></midi-instrument>"),
       [](const cPartition& s, const RapportMusicXml&) {
         EXPECT_TRUE(s.Piste(1)->Batterie);
         EXPECT_EQ(s.Piste(1)->Channel, 10);
         // midi-unpitched counts from 1, so 39 becomes drum note 38.
         EXPECT_EQ(s.MesurePiste(1, 1)->Accord(1)->Note(1)->Case, 38);
       }},
  };
  for (const Cas& c : cas) {
    cPartition s;
    RapportMusicXml r;
    std::string erreur;
    // The ASSERT comes before SCOPED_TRACE, so it names the case itself in its message.
    ASSERT_TRUE(ImporterMusicXml(c.xml, s, r, erreur)) << c.nom << ": " << erreur;
    SCOPED_TRACE(c.nom);
    c.verifier(s, r);
  }
}

// Damaged or foreign documents are refused with a message, and the score
// given stays as it was.
TEST(MusicXmlImport, RefusesWhatIsNotAScore) {
  const std::pair<std::string, std::string> cas[] = {
      {"", "not a well-formed XML file"},
      {"hello", "not a well-formed XML file"},
      {"<score-partwise><part-list>", "not a well-formed XML file"},
      {"<score-timewise/>", "timewise MusicXML is not supported"},
      {"<html><body/></html>", "not a MusicXML score (the document is <html>)"},
      {"<score-partwise/>", "the file holds no part with music"},
      {"<score-partwise><part id=\"P1\"/></score-partwise>", "the file holds no measure"},
  };
  for (const auto& [texte, message] : cas) {
    cPartition s;
    // The score is given a title so that a refusal can be seen to leave it untouched.
    s.NewScore(cInformations{});
    s.Informations.Titre = "kept";
    RapportMusicXml r;
    std::string erreur;
    EXPECT_FALSE(ImporterMusicXml(texte, s, r, erreur)) << texte;
    // Only the start of the message is compared; details may follow it.
    EXPECT_EQ(erreur.substr(0, message.size()), message) << texte;
    EXPECT_EQ(s.Informations.Titre, "kept");
  }
}

TEST(MusicXmlFiles, CompressedArchivesBothWays) {
  cPartition s;
  Generer(s, 4);
  const fs::path d = DossierTemp("mxl");
  RapportMusicXml r;
  std::string erreur;
  // The extension chooses the compressed archive or the plain document.
  ASSERT_TRUE(EcrireFichierMusicXml(s, d / "a.mxl", r, erreur)) << erreur;
  ASSERT_TRUE(EcrireFichierMusicXml(s, d / "a.musicxml", r, erreur)) << erreur;
  auto octets = ReadWholeFile(d / "a.mxl", TAILLE_MAX_MUSICXML);
  ASSERT_TRUE(octets);
  // An archive starts with the zip signature "PK" and holds a mimetype entry.
  EXPECT_EQ(octets->substr(0, 2), "PK");
  EXPECT_NE(octets->find("mimetype"), std::string::npos);
  cPartition a, b;
  ASSERT_TRUE(LireFichierMusicXml(d / "a.mxl", a, r, erreur)) << erreur;
  ASSERT_TRUE(LireFichierMusicXml(d / "a.musicxml", b, r, erreur)) << erreur;
  // Both forms must read back to the same score.
  AttendreEgaux(a, b, "mxl");
  // A damaged archive (cut in half) is refused.
  ASSERT_TRUE(WriteFileAtomically(d / "cut.mxl", octets->substr(0, octets->size() / 2)));
  cPartition c;
  EXPECT_FALSE(LireFichierMusicXml(d / "cut.mxl", c, r, erreur));
  EXPECT_FALSE(erreur.empty());
  // A missing file is refused as well.
  EXPECT_FALSE(LireFichierMusicXml(d / "missing.musicxml", c, r, erreur));
  fs::remove_all(d);
}

int NotesFrappees(const cPartition& s) {
  int n = 0;
  for (int t = 1; t <= s.NbPistes(); ++t)
    for (int m = 1; m <= s.NbMesures(); ++m)
      for (const cAccord& a : s.MesurePiste(m, t)->Accords())
        for (int k = 1; k <= a.NbNotes(); ++k) n += a.Note(k)->TypeNote == NOTE_NORMALE || a.Note(k)->TypeNote == NOTE_MORTE;
  return n;
}

// The public test suite: every file imports or is refused with a message,
// exports again validly shaped, and the files whose description gives a
// note count keep it.
TEST(MusicXmlCorpus, EveryFileImportsOrIsRefused) {
  const fs::path dossier = Partage("corpora/musicxml");
  if (dossier.empty()) GTEST_SKIP() << "no MusicXML corpus beside the project";
  // Notes struck (ties and rests apart) as the files' descriptions give them.
  const std::map<std::string, int> notes = {
      {"21a-Chord-Basic.xml", 2},                  // "two quarter notes followed by a quarter rest"
      {"21i-Chord-DifferentVoices.xml", 4},        // "a chord consisting of four quarter notes"
      {"33b-Spanners-Tie.xml", 1},                 // "two whole notes with a tie": one struck
      {"32c-MultipleNotationChildren.xml", 3},     // "all three notes"
  };
  int fichiers = 0, importes = 0;
  std::error_code ec;
  // The error_code form does not throw when the corpus cannot be walked.
  for (const auto& e : fs::recursive_directory_iterator(dossier, ec)) {
    if (!e.is_regular_file()) continue;
    const std::string ext = e.path().extension().string();
    if (ext != ".xml" && ext != ".mxl" && ext != ".musicxml") continue;
    ++fichiers;
    cPartition s;
    RapportMusicXml r;
    std::string erreur;
    const bool ok = LireFichierMusicXml(e.path(), s, r, erreur);
    if (!ok) {
      // A refusal must carry a message.
      EXPECT_FALSE(erreur.empty()) << e.path();
      continue;
    }
    ++importes;
    EXPECT_GE(s.NbPistes(), 1) << e.path();
    // Each imported score must export to a nonempty document.
    EXPECT_FALSE(ExporterMusicXml(s).empty());
    auto it = notes.find(e.path().filename().string());
    if (it != notes.end()) {
      EXPECT_EQ(NotesFrappees(s), it->second) << e.path();
    }
  }
  // More than 100 files shows that the corpus folder, and not some other folder, was read.
  EXPECT_GT(fichiers, 100);
  std::printf("MusicXML corpus: %d files, %d imported\n", fichiers, importes);
}

}  // namespace
}  // namespace fw::files
