/*
 * Tests the language file reader and the text helpers built on it. A file is read only from its
 * "### PATCH CONFIGURATION ###" line on: the next line holds the quoted credit, an optional
 * "AUTOMATIC SHORTCUTS" line follows, and then each section header is followed by one line per
 * offset, starting at 1. Language builds its message table by looking each known key up at its
 * section and offset. CurrentLanguage, the Traduire translator and the Caption and MenuCaption
 * helpers all read that shared state, so the tests that set it reset it afterwards. The rest
 * covers marker substitution, menu shortcuts, the list and choice of installed languages, and the
 * plan and layout of message boxes.
 */
#include <gtest/gtest.h>

#include "TempHome.h"
#include "model/Texts.h"
#include "settings/Language.h"
#include "settings/LanguageChoice.h"
#include "settings/MessageBox.h"

namespace fw {
namespace {

using LanguageTest = test::TempHome;

// A small language file: DLG_000 carries the message-box titles at offsets 8..13.
std::string SmallFile(int dlgLines = 13) {
  // The "comment" line before the header is skipped.
  std::string s = "comment\n### PATCH CONFIGURATION ###\n\"Translated by Someone\"  credit\nDLG_000\n";
  for (int i = 1; i <= dlgLines; ++i) s += "\"dlg " + std::to_string(i) + "\"\n";
  // The six unquoted lines read as empty texts, which puts "Track" at offset 7 of GENE_000.
  s += "GENE_000\n1\n2\n3\n4\n5\n6\n\"Track\"\n";
  return s;
}

// With 13 lines, offsets 8 and 13 of DLG_000 give the two titles. Gene-Percussions lies past the
// file's last line and Fichier-SansNom belongs to a later section, so both give
// kTranslationNotFound. MessageTable lists entries as "key=text".
TEST(LanguageFile, BuildsTheMessageTableFromSectionsAndOffsets) {
  Language l;
  l.LoadText(SmallFile());
  EXPECT_EQ(l.Credit(), "Translated by Someone");
  EXPECT_FALSE(l.AutomaticShortcuts());
  EXPECT_EQ(l.Lookup("Dlg-Information"), "dlg 8");
  EXPECT_EQ(l.Lookup("Dlg-SaisieIncorrecte"), "dlg 13");
  EXPECT_EQ(l.Lookup("Gene-Piste"), "Track");
  EXPECT_EQ(l.Lookup("Gene-Percussions"), kTranslationNotFound);  // the file ends first
  // GENE300_000 is missing: its keys and those of every later section are left out.
  EXPECT_EQ(l.Lookup("Fichier-SansNom"), kTranslationNotFound);
  EXPECT_EQ(l.Lookup("No-Such-Key"), kTranslationNotFound);
  EXPECT_EQ(l.MessageTable().front(), "Dlg-Information=dlg 8");
}

TEST(LanguageFile, AShortSectionEndsAtTheNextHeader) {
  Language l;
  // DLG_000 has only 10 lines, so the GENE_000 header closes the section. Offsets 11 to 13 are
  // then missing instead of taking GENE lines, and GENE_000 still reads normally.
  l.LoadText(SmallFile(10));
  EXPECT_EQ(l.Lookup("Dlg-Avertissement"), "dlg 10");
  EXPECT_EQ(l.Lookup("Dlg-Attention"), kTranslationNotFound);
  EXPECT_EQ(l.Lookup("Dlg-Erreur"), kTranslationNotFound);
  EXPECT_EQ(l.Lookup("Gene-Piste"), "Track");
}

TEST(LanguageFile, EntryTextIsBetweenTheFirstTwoQuotes) {
  struct Case {
    const char* line;
    const char* text;
  };
  const Case cases[] = {
      {"    \"Bar\" a comment after it", "Bar"},
      {"\"\"", ""},
      {"no quotes at all", ""},
      {"\"unterminated", ""},
      {"\"a\" \"b\"", "a"},
  };
  // The text runs between the first two double quotes; no quote, or no closing quote, gives an
  // empty string.
  for (const Case& c : cases) EXPECT_EQ(Language::EntryText(c.line), c.text) << c.line;
}

TEST(LanguageFile, WithoutItsHeaderTheMessagesStayAsTheyWere) {
  Language l;
  l.LoadText(SmallFile());
  // Text without the header line changes nothing, so a bad reload keeps the earlier messages. A
  // fresh Language fed only garbage has an empty table.
  l.LoadText("DLG_000\n\"x\"\n");
  EXPECT_EQ(l.Lookup("Dlg-Information"), "dlg 8");
  Language empty;
  empty.LoadText("garbage\n\x01\x02\x03");
  EXPECT_TRUE(empty.MessageTable().empty());
  EXPECT_EQ(empty.Lookup("Dlg-Erreur"), kTranslationNotFound);
}

TEST(LanguageFile, CaptionsComeBySectionAndOffsetWithTheBuiltInAsFallback) {
  Language l;
  // The credit may be empty. The "(free)" line at offset 2 is no caption, so Caption returns
  // nullopt. Offset 0, an offset past the section and a missing section all return the fallback
  // when one is given.
  l.LoadText("### PATCH CONFIGURATION ###\n\"\"\nAUTOMATIC SHORTCUTS\nDLG_TIMES_000\n\"Bars\"\n(free)\n\"Count\"\n");
  EXPECT_TRUE(l.AutomaticShortcuts());
  EXPECT_EQ(l.Caption("DLG_TIMES_000", 1), "Bars");
  EXPECT_EQ(l.Caption("DLG_TIMES_000", 2), std::nullopt);  // a free slot
  EXPECT_EQ(l.Caption("DLG_TIMES_000", 3, "built-in"), "Count");
  EXPECT_EQ(l.Caption("DLG_TIMES_000", 4, "built-in"), "built-in");
  EXPECT_EQ(l.Caption("DLG_TIMES_000", 0, "built-in"), "built-in");
  EXPECT_EQ(l.Caption("DLG_REPE_000", 1, "built-in"), "built-in");
}

TEST_F(LanguageTest, DamagedFilesNeverCrash) {
  std::string garbage;
  uint32_t x = 99;
  for (int i = 0; i < 50000; ++i) {
    x = x * 1664525u + 1013904223u;
    garbage += static_cast<char>(x >> 24);
  }
  const std::string cases[] = {
      garbage,
      SmallFile().substr(0, 60),                                       // truncated in the middle
      "### PATCH CONFIGURATION ###",                                   // header as the last line
      "### PATCH CONFIGURATION ###\n\"x\"\nDLG_000\n" + std::string(3'000'000, '"'),  // huge line
      std::string("### PATCH CONFIGURATION ###\n\"x\"\nDLG_000\n\0\0\0", 43),
  };
  for (const std::string& c : cases) {
    WriteBytes(Home() / "fwl" / "Broken.fwl", c);
    Language l;
    // Load returns true for any file it could read, however damaged; only the missing file fails.
    // The lookups only have to return without crashing.
    EXPECT_TRUE(l.Load(Home() / "fwl" / "Broken.fwl"));
    for (const char* key : {"Dlg-Erreur", "Fichier-SansNom", "Gene-NoMarker"}) (void)l.Lookup(key);
    (void)l.Caption("DLG_000", 1);
  }
  Language l;
  EXPECT_FALSE(l.Load(Home() / "fwl" / "Missing.fwl"));
}

TEST(LanguageFile, InstalledAsTheTranslatorItAnswersTraduire) {
  CurrentLanguage().LoadText(SmallFile());
  // The translator reads CurrentLanguage, a shared object, so the test clears both the translator
  // and the language before it ends.
  InstallCurrentLanguageAsTranslator();
  EXPECT_EQ(Traduire("Gene-Piste"), "Track");
  EXPECT_EQ(Traduire("Nothing"), kTranslationNotFound);
  DefinirTraducteur({});
  CurrentLanguage() = Language{};
}

TEST(LanguageFile, FormsTakeCaptionsAndShortcutsFromTheCurrentLanguage) {
  CurrentLanguage().LoadText("### PATCH CONFIGURATION ###\n\"\"\nDLG_CUT_000\n\"Couper\"\n");
  EXPECT_EQ(Caption("DLG_CUT_000", 1, "Cut"), "Couper");
  EXPECT_EQ(Caption("DLG_CUT_000", 2, "From bar"), "From bar");
  std::string used;
  // MenuCaption adds a '&' only when the current language file carries AUTOMATIC SHORTCUTS; used
  // is the same string across both calls.
  EXPECT_EQ(MenuCaption("Open", used), "Open");  // the file does not ask for automatic shortcuts
  CurrentLanguage().LoadText("### PATCH CONFIGURATION ###\n\"\"\nAUTOMATIC SHORTCUTS\n");
  EXPECT_EQ(MenuCaption("Open", used), "&Open");
  CurrentLanguage() = Language{};
}

TEST(Substitutions, ReplaceOnlyTheFirstMarker) {
  // Only the first "#1" is replaced. Each value is put in once, in a single pass, so a "#2" inside
  // the first value stays as text.
  EXPECT_EQ(Substitute("Save #1? #1", "a.fw4"), "Save a.fw4? #1");
  EXPECT_EQ(Substitute("Bar #1 of track #2", "3", "2"), "Bar 3 of track 2");
  EXPECT_EQ(Substitute("#2 before #1", "one", "two"), "two before one");
  EXPECT_EQ(Substitute("Bar #1, #2", "#2", "x"), "Bar #2, x");  // a value is never substituted again
  EXPECT_EQ(Substitute("nothing", "a", "b"), "nothing");
  // ReplaceMarker replaces only the first occurrence of the given marker.
  EXPECT_EQ(ReplaceMarker("Cannot create %s (%s)", "%s", "/tmp/x"), "Cannot create /tmp/x (%s)");
  EXPECT_EQ(ReplaceMarker("no marker", "%s", "x"), "no marker");
}

TEST(Shortcuts, TakeTheFirstFreeCharacterThatMakesAGoodAccelerator) {
  struct Case {
    const char* caption;
    const char* expected;
  };
  // One menu: each row sees the letters the rows above used.
  const Case menu[] = {
      {"Open", "&Open"},
      {"Options", "O&ptions"},
      {"1.2 3", "1.2 3"},
      {"(élève)", "(é&lève)"},
      {"Lyrics", "L&yrics"},
      {"éèà", "éèà"},
      {"Print", "P&rint"},
  };
  std::string used;
  // used holds the upper-case letters taken so far. Only ASCII letters are picked here: digits,
  // punctuation, spaces and accented letters are passed over. So "1.2 3" and "éèà" get no
  // shortcut, and "Options" takes p because O is already used.
  for (const Case& c : menu) EXPECT_EQ(AddShortcut(c.caption, used), c.expected) << c.caption;
  EXPECT_EQ(used, "OPLYR");
}

TEST_F(LanguageTest, TheLanguageListPutsTheMainLanguagesFirst) {
  const auto dir = Home() / "fwl";
  // An empty folder gives an empty list. Otherwise English, Français, Deutsch and Español lead
  // even without a file, and the others follow. Only ".fwl" names count, compared case-blind, and
  // a Windows-1252 file name is listed in UTF-8. LanguageFile maps a name back to the file's own
  // bytes, or gives an empty path when there is no file.
  EXPECT_TRUE(LanguageList({dir}).empty());
  WriteBytes(dir / "Italiano.fwl", "x");
  WriteBytes(dir / "English.fwl", "x");
  WriteBytes(dir / "Catala.FWL", "x");
  WriteBytes(dir / "notes.txt", "x");
  WriteBytes(dir / "Fran\xE7" "ais.fwl", "x");  // a name in Windows-1252 bytes
  EXPECT_EQ(LanguageList({dir}),
            (std::vector<std::string>{"English", "Français", "Deutsch", "Español", "Catala", "Italiano"}));
  EXPECT_EQ(LanguageFile("Français", {dir}), dir / "Fran\xE7" "ais.fwl");
  EXPECT_EQ(LanguageFile("Deutsch", {dir}), std::filesystem::path());
}

TEST(LanguageNames, OnlyPlainFileNamesAreAccepted) {
  for (const char* ok : {"English", "Français", "Brazilian Portuguese"}) EXPECT_TRUE(IsPlainLanguageName(ok)) << ok;
  // Empty names, lone dots, separators of either kind, ".." anywhere, absolute paths and line
  // breaks are refused.
  for (const char* bad : {"", ".", "..", "../English", "a/b", "a\\b", "x..y", "/etc/passwd", "a\nb"}) {
    EXPECT_FALSE(IsPlainLanguageName(bad)) << bad;
  }
}

TEST_F(LanguageTest, TheLanguageChoicePicksButtonThenListThenFirstInstalled) {
  const auto dir = Home() / "fwl";
  WriteBytes(dir / "Français.fwl", "x");
  WriteBytes(dir / "Italiano.fwl", "x");
  WriteBytes(dir / "Polski.fwl", "x");
  const auto langs = LanguageList({dir});
  const LanguageChoiceModel m = MakeLanguageChoice(langs, {dir});
  // The four buttons stand for the four leading names in list order. Only Français has a file, so
  // only button 1 is on, and the other installed languages go to the list.
  EXPECT_EQ(m.buttonEnabled, (std::array<bool, 4>{false, true, false, false}));
  EXPECT_EQ(m.others, (std::vector<std::string>{"Italiano", "Polski"}));
  // A button wins over the list. A disabled button or an out-of-range list index falls through,
  // and with no answer the first installed language in the list is taken, here Français.
  EXPECT_EQ(ChosenLanguage(m, 1, 0, langs, {dir}), "Français");
  EXPECT_EQ(ChosenLanguage(m, 0, 1, langs, {dir}), "Polski");  // a disabled button is no answer
  EXPECT_EQ(ChosenLanguage(m, -1, -1, langs, {dir}), "Français");
  EXPECT_EQ(ChosenLanguage(m, -1, 7, langs, {dir}), "Français");
}

TEST(MessageBoxPlan, ButtonsFocusAndEscape) {
  struct Case {
    int boutons;
    DefaultButton defaut;
    std::vector<MessageResult> order;
    int focus;
    MessageResult escape;
  };
  using R = MessageResult;
  const Case cases[] = {
      {kBoutonOK | kBoutonAnnuler, DefaultButton::Annuler, {R::OK, R::Annuler}, 1, R::Annuler},
      {kBoutonOui | kBoutonNon, DefaultButton::Oui, {R::Oui, R::Non}, 0, R::Non},
      {kBoutonOui | kBoutonNon | kBoutonAnnuler, DefaultButton::Non, {R::Oui, R::Non, R::Annuler}, 1, R::Annuler},
      {15, DefaultButton::OK, {R::OK, R::Oui, R::Non, R::Annuler}, 0, R::Annuler},
      {kBoutonOK, DefaultButton::Annuler, {R::OK}, 0, R::OK},
      {kBoutonOui, DefaultButton::Oui, {R::Oui}, 0, R::Aucun},
      {0, DefaultButton::OK, {R::OK}, 0, R::OK},
  };
  for (const Case& c : cases) {
    // Buttons come in the order OK, Oui, Non, Annuler. Focus is the default button's index, or 0
    // when that button is absent. Escape gives Annuler if present, else Non, else OK, else Aucun.
    // A value of 15 yields all four buttons, and 0 still gives a single OK.
    const MessageBoxPlan p = PlanMessageBox(c.boutons, c.defaut);
    std::vector<MessageResult> order;
    for (const auto& b : p.buttons) order.push_back(b.result);
    EXPECT_EQ(order, c.order) << c.boutons;
    EXPECT_EQ(p.focus, c.focus) << c.boutons;
    EXPECT_EQ(p.escape, c.escape) << c.boutons;
  }
  // The numeric values are pinned, so renumbering these results fails here.
  EXPECT_EQ(static_cast<int>(MessageResult::OK), 1);
  EXPECT_EQ(static_cast<int>(MessageResult::Annuler), 2);
  EXPECT_EQ(static_cast<int>(MessageResult::Oui), 6);
  EXPECT_EQ(static_cast<int>(MessageResult::Non), 7);
}

TEST(MessageBoxPlan, InvalidInputIsAnErrorWithOkOnly) {
  // The translator wraps each key in angle brackets to show which keys were asked for; it is reset
  // right after the call.
  DefinirTraducteur([](std::string_view k) { return "<" + std::string(k) + ">"; });
  const MessageBoxRequest r = InvalidInputRequest();
  DefinirTraducteur({});
  EXPECT_EQ(r.titre, "<Dlg-Erreur>");
  EXPECT_EQ(r.texte, "<Dlg-SaisieIncorrecte>");
  EXPECT_EQ(r.kind, MessageKind::Erreur);
  EXPECT_EQ(r.boutons, kBoutonOK);
}

}  // namespace
}  // namespace fw

namespace fw {
namespace {

TEST(MessageBoxLayout, TextButtonsAndPlacement) {
  const BoxRect screen{0, 0, 1920, 1080};
  // A short text: the button row sets the width.
  MessageBoxGeometry g = LayoutMessageBox(100, 20, 2, 75, 25, 1.0, false, screen);
  EXPECT_EQ(g.text, (BoxRect{64, 16, 100, 20}));
  EXPECT_EQ(g.iconY, 16);
  EXPECT_EQ(g.clientWidth, 2 * 75 + 10 + 28);
  ASSERT_EQ(g.buttons.size(), 2u);
  EXPECT_EQ(g.buttons[0], (BoxRect{14, 48, 75, 25}));
  EXPECT_EQ(g.buttons[1].x - g.buttons[0].x, 85);
  EXPECT_EQ(g.left, (1920 - g.clientWidth) / 2);
  // A wide text: its right edge plus 16 sets the width; scaled for 144 dpi.
  g = LayoutMessageBox(425, 100, 1, 75, 25, 1.5, false, screen);
  EXPECT_EQ(g.clientWidth, 96 + 425 + 24);
  EXPECT_EQ(g.buttons[0].y, 24 + 100 + 18);
  EXPECT_EQ(g.buttons[0].x, (g.clientWidth - 75) / 2);
  // Placed at the top left, or kept 10 pixels inside a small screen.
  g = LayoutMessageBox(100, 20, 1, 75, 25, 1.0, true, screen);
  EXPECT_EQ(g.left, 8);
  EXPECT_EQ(g.top, 75);
  // On a 520 by 360 screen the box is moved so that it stays 10 pixels inside the right edge and
  // does not go above or left of the screen.
  g = LayoutMessageBox(425, 300, 1, 75, 25, 1.0, false, BoxRect{0, 0, 520, 360});
  EXPECT_LE(g.left + g.clientWidth, 510);
  EXPECT_GE(g.left, 0);
  EXPECT_GE(g.top, 0);
}

}  // namespace
}  // namespace fw
