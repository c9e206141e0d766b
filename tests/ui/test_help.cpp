// The user's manual: every help key leads to a page and an anchor that exist
// in both languages, every page's links and pictures resolve, F1 opens the
// index of the chosen help language, and the about box names what the
// program is made with.
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QDesktopServices>
#include <QObject>
#include <QImage>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>
#include <functional>
#include <memory>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "UiFixtures.h"
#include "ui/common/DesktopOpener.h"
#include "ui/common/Help.h"
#include "ui/window/MainWindow.h"
#include "model/Score.h"
#include "settings/Language.h"
#include "settings/MessageKeys.h"
#include "tools/Scales.h"
#include "ui/dialogs/AsciiDialogs.h"
#include "ui/dialogs/BarDialogs.h"
#include "ui/dialogs/DrumAssistant.h"
#include "ui/dialogs/EffectDialogs.h"
#include "ui/dialogs/MixChangeDialog.h"
#include "ui/dialogs/PrefDialog.h"
#include "ui/dialogs/PrintDialogs.h"
#include "ui/dialogs/ScalesDialog.h"
#include "ui/dialogs/ScoreInfoDialog.h"
#include "ui/dialogs/SoundDialogs.h"
#include "ui/dialogs/ToolDialogs.h"
#include "ui/dialogs/TrackDialogs.h"
#include "ui/dialogs/TunerDialog.h"

namespace fw {
namespace {

namespace fs = std::filesystem;

// The manual as shipped in the source tree.
fs::path HelpRoot() { return fs::path(FW_SOURCE_DIR) / "data" / "hlp"; }

std::string ReadFile(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The values of an attribute (href, src, id) in a page, in order.
std::vector<std::string> Attributes(const std::string& html, const std::string& name) {
  std::vector<std::string> out;
  const std::regex re("\\s" + name + "\\s*=\\s*\"([^\"]*)\"", std::regex::icase);
  for (std::sregex_iterator it(html.begin(), html.end(), re), end; it != end; ++it) out.push_back((*it)[1]);
  return out;
}

std::set<std::string> Ids(const fs::path& page) {
  const std::vector<std::string> ids = Attributes(ReadFile(page), "id");
  return {ids.begin(), ids.end()};
}

std::set<std::string> Pages(std::string_view langue) {
  std::set<std::string> pages;
  for (const auto& e : fs::directory_iterator(HelpRoot() / langue))
    if (e.path().extension() == ".html") pages.insert(e.path().filename().string());
  return pages;
}

TEST(HelpPages, EveryKeyLeadsToAPageAndAnchorInEveryLanguage) {
  ASSERT_GT(HelpTopics().size(), 40u);
  std::set<std::string_view> keys;
  for (const HelpTopic& t : HelpTopics()) {
    EXPECT_TRUE(keys.insert(t.cle).second) << "help key listed twice: " << t.cle;
    for (std::string_view langue : kHelpFolders) {
      const fs::path page = HelpRoot() / langue / t.page;
      ASSERT_TRUE(fs::is_regular_file(page)) << t.cle << ": no page " << page;
      if (!t.ancre.empty()) {
        EXPECT_TRUE(Ids(page).count(std::string(t.ancre))) << t.cle << ": no anchor #" << t.ancre << " in " << page;
      }
    }
  }
}

// Every dialog of the program has its help: the dialog classes declared in
// the window's sources, but for the about box, which has no help button.
TEST(HelpPages, EveryDialogOfTheProgramHasAHelpKey) {
  const std::regex re("class\\s+(TF\\w+)\\s*(final\\s*)?:\\s*public\\s+Q\\w*Dialog\\b");
  int found = 0;
  for (const auto& e : fs::recursive_directory_iterator(fs::path(FW_SOURCE_DIR) / "src" / "ui")) {
    if (e.path().extension() != ".h") continue;
    const std::string text = ReadFile(e.path());
    for (std::sregex_iterator it(text.begin(), text.end(), re), end; it != end; ++it) {
      const std::string name = (*it)[1];
      if (name == "TFAPropos") continue;
      ++found;
      EXPECT_NE(FindHelpTopic(name), nullptr) << name << " (" << e.path().filename() << ") has no help key";
    }
  }
  EXPECT_GE(found, 3);
}

// Links and pictures of every page resolve: the file exists and so does the
// anchor on it. The manual is read offline: no address outside the manual,
// no scripts; every page uses the one stylesheet.
TEST(HelpPages, LinksAndPicturesResolveInBothLanguages) {
  for (std::string_view langue : kHelpFolders) {
    const std::set<std::string> pages = Pages(langue);
    ASSERT_TRUE(pages.count("index.html")) << langue;
    for (const std::string& nom : pages) {
      const fs::path page = HelpRoot() / langue / nom;
      const std::string html = ReadFile(page);
      SCOPED_TRACE(page.string());
      EXPECT_EQ(html.find("<script"), std::string::npos);
      EXPECT_NE(html.find("href=\"../style.css\""), std::string::npos) << "the stylesheet is not linked";
      std::vector<std::string> liens = Attributes(html, "href");
      const std::vector<std::string> images = Attributes(html, "src");
      liens.insert(liens.end(), images.begin(), images.end());
      for (const std::string& lien : liens) {
        SCOPED_TRACE(lien);
        ASSERT_FALSE(lien.empty());
        EXPECT_EQ(lien.find("://"), std::string::npos) << "address outside the manual";
        const std::size_t diese = lien.find('#');
        const std::string fichier = lien.substr(0, diese);
        const fs::path cible = fichier.empty() ? page : (page.parent_path() / fichier).lexically_normal();
        EXPECT_TRUE(fs::is_regular_file(cible)) << "missing " << cible;
        if (diese != std::string::npos && fs::is_regular_file(cible)) {
          EXPECT_TRUE(Ids(cible).count(lien.substr(diese + 1))) << "no anchor in " << cible;
        }
      }
    }
  }
}

// The two manuals have the same pages with the same anchors, so a help key
// and a link work alike in both; every page is listed on the index.
TEST(HelpPages, BothLanguagesHaveTheSamePagesAndAnchorsAllOnTheIndex) {
  const std::set<std::string> en = Pages("en"), fr = Pages("fr");
  EXPECT_EQ(en, fr);
  EXPECT_GE(en.size(), 15u);
  for (std::string_view langue : kHelpFolders) {
    const std::vector<std::string> liens = Attributes(ReadFile(HelpRoot() / langue / "index.html"), "href");
    for (const std::string& page : en) {
      if (page == "index.html") continue;
      EXPECT_TRUE(std::find(liens.begin(), liens.end(), page) != liens.end()) << langue << ": index lacks " << page;
    }
  }
  for (const std::string& page : en)
    EXPECT_EQ(Ids(HelpRoot() / "en" / page), Ids(HelpRoot() / "fr" / page)) << page;
}

TEST(HelpPages, PicturesAreSmallPngs) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(HelpRoot() / "images")) {
    ++n;
    EXPECT_EQ(e.path().extension(), ".png") << e.path();
    EXPECT_LT(fs::file_size(e.path()), 120u * 1024) << e.path();
  }
  EXPECT_GE(n, 2);
}

// The address of a key in each help language: French pages for French,
// English for English and for German (no German manual), the index for a key
// the table does not know, nothing when the manual is not installed.
TEST(HelpPages, AddressOfAKeyFollowsTheHelpLanguage) {
  test::FreshStart();
  struct Cas {
    std::string_view cle;
    int langue;
    std::string fin;
    QString ancre;
  };
  const Cas cas[] = {
      {"Index", 2, "hlp/en/index.html", ""},
      {"Index", 1, "hlp/fr/index.html", ""},
      {"TFTuner", 1, "hlp/fr/tools.html", "tuner"},
      {"TFPisteProprietes", 2, "hlp/en/tracks.html", "properties"},
      {"TFMIDISetup", 3, "hlp/en/playback.html", "midi-setup"},
      {"TFUnknownDialog", 1, "hlp/fr/index.html", ""},
  };
  for (const Cas& c : cas) {
    const QUrl url = HelpUrl(c.cle, c.langue);
    SCOPED_TRACE(std::string(c.cle) + " " + std::to_string(c.langue));
    EXPECT_TRUE(url.isLocalFile());
    EXPECT_TRUE(url.toLocalFile().toStdString().ends_with(c.fin)) << url.toString().toStdString();
    EXPECT_EQ(url.fragment(), c.ancre);
    EXPECT_TRUE(fs::is_regular_file(url.toLocalFile().toStdString()));
  }
}

// Catches the addresses the program asks the desktop to open.
// `donnees` are the addresses handed to the desktop, `urls` where the browser
// ends up: a page that sends the browser on is followed.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  std::vector<QUrl> urls;
  std::vector<QUrl> donnees;
 public slots:
  void ouvrir(const QUrl& url) {
    donnees.push_back(url);
    urls.push_back(Destination(url));
  }

 private:
  static QUrl Destination(const QUrl& url) {
    QFile f(url.toLocalFile());
    if (!f.open(QIODevice::ReadOnly)) return url;
    static const QRegularExpression suite("<meta http-equiv=\"refresh\" content=\"0; url=([^\"]+)\">");
    const QRegularExpressionMatch m = suite.match(QString::fromUtf8(f.readAll()));
    if (!m.hasMatch()) return url;
    QString cible = m.captured(1);
    cible.replace("&quot;", "\"").replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&");
    return QUrl(cible);
  }
};

class HelpWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::FreshStart();
    QDesktopServices::setUrlHandler("file", &catcher, "ouvrir");
  }
  void TearDown() override {
    QDesktopServices::unsetUrlHandler("file");
    DefinirTraducteur({});
    Config() = cConfig{};
  }
  UrlCatcher catcher;
  test::FakeDialogs dialogs;
};

TEST_F(HelpWindowTest, F1OpensTheIndexOfTheChosenHelpLanguage) {
  TMainForm w(&dialogs);
  QAction* index = w.Action("Aide_Index");
  ASSERT_TRUE(index->isEnabled());
  EXPECT_EQ(index->shortcut(), QKeySequence(Qt::Key_F1));
  index->trigger();
  w.Action("Options_LangueAide_FR")->trigger();
  index->trigger();
  w.Action("Options_LangueAide_DE")->trigger();
  index->trigger();
  ASSERT_EQ(catcher.urls.size(), 3u);
  EXPECT_TRUE(catcher.urls[0].toLocalFile().endsWith("hlp/en/index.html"));
  EXPECT_TRUE(catcher.urls[1].toLocalFile().endsWith("hlp/fr/index.html"));
  EXPECT_TRUE(catcher.urls[2].toLocalFile().endsWith("hlp/en/index.html"));
  EXPECT_TRUE(dialogs.messages.empty());
}

// The desktop's opener starts, then finds nothing to show the page with: F1
// says so on screen instead of leaving it on standard error.
TEST_F(HelpWindowTest, F1WithoutABrowserSaysSo) {
  struct Cas {
    const char* script;
    bool message;
  };
  for (const Cas& c : {Cas{"exit 3", true}, Cas{"exit 0", false}}) {
    SCOPED_TRACE(c.script);
    const std::filesystem::path ouvreur = DataRoot::UserHome() / "opener.sh";
    std::ofstream(ouvreur) << "#!/bin/sh\n" << c.script << "\n";
    std::filesystem::permissions(ouvreur, std::filesystem::perms::owner_all);
    dialogs.messages.clear();
    TMainForm w(&dialogs);
    OuvreurFichiers o(QString::fromStdString(ouvreur.string()), &dialogs);
    o.Installer();
    w.Action("Aide_Index")->trigger();
    for (int i = 0; i < 200 && dialogs.messages.empty(); ++i) QTest::qWait(10);
    if (!c.message) QTest::qWait(100);
    ASSERT_EQ(dialogs.messages.size(), c.message ? 1u : 0u);
    if (c.message) {
      EXPECT_EQ(dialogs.messages[0].kind, MessageKind::Information);
      EXPECT_TRUE(dialogs.messages[0].texte.starts_with("No browser could open the user's manual (")) << dialogs.messages[0].texte;
    }
    EXPECT_TRUE(catcher.urls.empty());
  }
}

TEST_F(HelpWindowTest, AHelpButtonOpensItsPageAndAnchor) {
  Config().HelpFile = 1;
  EXPECT_TRUE(OuvrirAide(nullptr, "TFSpeedTrainer", &dialogs));
  ASSERT_EQ(catcher.urls.size(), 1u);
  EXPECT_TRUE(catcher.urls[0].toLocalFile().endsWith("hlp/fr/playback.html"));
  EXPECT_EQ(catcher.urls[0].fragment(), "speed-trainer");
  // The desktop's opener drops a local address's "#section": it is handed a
  // page that sends the browser on, and the browser keeps the section.
  EXPECT_FALSE(catcher.donnees[0].hasFragment());
  EXPECT_TRUE(catcher.donnees[0].isLocalFile());
  EXPECT_NE(catcher.donnees[0], catcher.urls[0]);
  // The index has no section: opened as it is.
  EXPECT_TRUE(OuvrirAide(nullptr, "Index", &dialogs));
  ASSERT_EQ(catcher.donnees.size(), 2u);
  EXPECT_TRUE(catcher.donnees[1].toLocalFile().endsWith("hlp/fr/index.html"));
}

// The Help button of each dialog opens the dialog's own section. Left out,
// for they need the window's chord lists or a whole window to be made:
// TFDiagramme and TFMIDIImport.
TEST_F(HelpWindowTest, EachDialogsHelpButtonOpensItsSection) {
  Config().HelpFile = 2;
  cPartition score;
  score.NewScore({});
  cEffet_Appogiature grace;
  TGamme majeure{"Major", 7, {1, 3, 5, 6, 8, 10, 12}};
  using Faire = std::function<std::unique_ptr<QDialog>()>;
  struct Cas {
    Faire faire;
    QString fin, ancre;
  };
  auto f = [](auto faire) -> Faire { return [faire] { return std::unique_ptr<QDialog>(faire()); }; };
  const Cas cas[] = {
      {f([] { return new TFMIDISetup({"Built-in synthesizer"}, {"General MIDI"}, ReglagesMidi{}); }),
       "hlp/en/playback.html", "midi-setup"},
      {f([] { return new TFSpeedTrainer(ReglagesTrainer{}, 4); }), "hlp/en/playback.html", "speed-trainer"},
      {f([] { return new TFInstruments({"Piano"}, false, false, 0); }), "hlp/en/tracks.html", "instruments"},
      {f([&] { return new TFExportASCII(score, 1, 80); }), "hlp/en/printing-export.html", "ascii"},
      {f([] { return new TFImportASCII; }), "hlp/en/import.html", "ascii"},
      {f([] { return new TFMesureCopier(TFMesureCopier::Mode::Couper, 1, 4); }), "hlp/en/bars.html", "cut"},
      {f([] { return new TFMesureCopier(TFMesureCopier::Mode::Copier, 1, 4); }), "hlp/en/bars.html", "copy"},
      {f([] { return new TFMesureColler(4, true); }), "hlp/en/bars.html", "paste"},
      {f([] { return new TFMesureSignature(3, 4); }), "hlp/en/bars.html", "time-signature"},
      {f([] { return new TFMesureKeySignature(0, 0, false); }), "hlp/en/bars.html", "key-signature"},
      {f([] { return new TFMesureRenvoiFin; }), "hlp/en/bars.html", "repeats"},
      {f([] { return new TFMesureRepet(2); }), "hlp/en/bars.html", "alternate-endings"},
      {f([] { return new TFMesureMarker(false, 1, true, 4, "Intro", 0xFF); }), "hlp/en/bars.html", "markers"},
      {f([] { return new TFListMarkers([] { return std::vector<std::pair<int, std::string>>{{1, "Intro"}}; }); }),
       "hlp/en/bars.html", "marker-list"},
      {f([] { return new TFMesureAllerA(1, 4); }), "hlp/en/bars.html", "go-to"},
      {f([] { return new TFTempo(120); }), "hlp/en/playback.html", "tempo"},
      {f([] { return new TFBatterie; }), "hlp/en/tools.html", "percussion-assistant"},
      {f([] { return new TFEffetCourbe(GenreCourbe::Bend, nullptr, 1.0); }), "hlp/en/effects.html", "bend"},
      {f([] { return new TFEffetCourbe(GenreCourbe::TremoloBar, nullptr, 1.0); }), "hlp/en/effects.html",
       "tremolo-bar"},
      {f([&] { return new TFEffetGraceNote(grace, 5, true, 24, false); }), "hlp/en/effects.html", "grace-note"},
      {f([] { return new TFEffetTrill(5, 2, 24); }), "hlp/en/effects.html", "trill"},
      {f([] { return new TFEffetBrush(2, false, false); }), "hlp/en/effects.html", "brush"},
      {f([] { return new TFText("Solo"); }), "hlp/en/effects.html", "text"},
      {f([] { return new TFChgtParam({"0 - Piano"}, MidiChannel{}, 120, nullptr); }), "hlp/en/effects.html",
       "mix-table"},
      {f([] { return new TFPref; }), "hlp/en/preferences.html", ""},
      {f([] { return new TFImprimer("Office Laser"); }), "hlp/en/printing-export.html", "print"},
      {f([&] { return new TFApercuAvImp(score, view::OptionsImpression{}); }), "hlp/en/printing-export.html",
       "preview"},
      {f([] {
         QImage image(40, 30, QImage::Format_RGB32);
         image.fill(Qt::white);
         return new TFExportBMP(image, "score.png");
       }),
       "hlp/en/printing-export.html", "image"},
      {f([&] { return new TFScales({majeure}, score); }), "hlp/en/chords-scales.html", "scales"},
      {f([&] { return new TFPartitionProprietes(score.Informations, score.Informations, 1, 1, false); }),
       "hlp/en/tracks.html", "score-information"},
      {f([] { return new TFTransposition; }), "hlp/en/tools.html", "transpose"},
      {f([] { return new TFAssistantDoigte(4, 1, 4); }), "hlp/en/tools.html", "string-placement"},
      {f([] { return new TFAssistantLetRing(4, 6, 1); }), "hlp/en/tools.html", "let-ring"},
      {f([] { return new TFAssistantPalmMute(4, 6, 1); }), "hlp/en/tools.html", "palm-mute"},
      {f([] { return new TFAssistantDynamic(4, 6, 1); }), "hlp/en/tools.html", "dynamics"},
      {f([] { return new TFNewTuning; }), "hlp/en/tracks.html", "tunings"},
      {f([] { return new TFPisteProprietes(ProprietesPiste{.Nom = "Guitar"}, false, false); }), "hlp/en/tracks.html",
       "properties"},
      {f([] { return new TFPisteProprietesBat("Drums", 0xFF); }), "hlp/en/tracks.html", "drum-track"},
      {f([] { return new TFPisteInserer; }), "hlp/en/tracks.html", "add"},
      {f([&] { return new TFTuner(*score.Piste(1)); }), "hlp/en/tools.html", "tuner"},
  };
  const QString legende = QString::fromStdString(Caption("DLG_000", dlg000::kHelp, "&Help"));
  for (const Cas& c : cas) {
    const std::unique_ptr<QDialog> dialog = c.faire();
    SCOPED_TRACE(dialog->objectName().toStdString() + " " + c.ancre.toStdString());
    const QList<QPushButton*> aides = dialog->findChildren<QPushButton*>("BT_Aide");
    ASSERT_EQ(aides.size(), 1);
    QPushButton* aide = aides[0];
    EXPECT_EQ(aide->text().toStdString(), legende.toStdString());
    EXPECT_FALSE(aide->autoDefault());  // Enter does not open the manual
    catcher.urls.clear();
    aide->click();
    ASSERT_EQ(catcher.urls.size(), 1u);
    EXPECT_TRUE(catcher.urls[0].toLocalFile().endsWith(c.fin)) << catcher.urls[0].toString().toStdString();
    EXPECT_EQ(catcher.urls[0].fragment().toStdString(), c.ancre.toStdString());
    EXPECT_FALSE(dialog->result());  // the dialog is neither accepted nor closed
    EXPECT_TRUE(dialogs.messages.empty());
  }
}

TEST_F(HelpWindowTest, AboutBoxNamesVersionLicenceAndCredits) {
  const QString texte = TFAPropos::Texte();
  for (const char* mot : {FW_VERSION, "Licence", "Qt ", qVersion(), "FluidSynth", "SoundFont", "Emmentaler", "Liberation"})
    EXPECT_TRUE(texte.contains(QString::fromUtf8(mot))) << mot;
}

}  // namespace
}  // namespace fw

#include "test_help.moc"
