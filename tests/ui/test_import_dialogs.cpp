// The MIDI import window and files dropped on the window: the window's
// options change the imported track, each import is one step that Undo takes
// back, the quick import builds a new score, and a dropped file goes to the
// import its type calls for.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <fstream>

#include "UiFixtures.h"
#include "files/ScoreDump.h"
#include "midi/SmfBytes.h"
#include "model/Fixtures.h"
#include "ui/dialogs/AsciiDialogs.h"
#include "ui/controllers/DialogCommands.h"
#include "ui/window/MainWindow.h"
#include "ui/dialogs/MidiImportDialog.h"

namespace fw {
namespace {

// Format 1 at 480 a quarter: a conductor track "Song" at 120, "Guitar" with
// E5 for a quarter, then E4 and, 60 ticks later, G4; "Bass" with E2 for a half.
test::Octets Fichier() {
  test::Octets f = test::Entete(1, 3, 480);
  test::Piste(f, {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x03, 0x04, 'S', 'o', 'n', 'g',
                  0x00, 0xFF, 0x2F, 0x00});
  test::Piste(f, {0x00, 0xFF, 0x03, 0x06, 'G', 'u', 'i', 't', 'a', 'r', 0x00, 0x90, 76, 100, 0x83, 0x60, 0x80, 76, 0,
                  0x00, 0x90, 64, 100, 0x3C, 0x90, 67, 100, 0x83, 0x24, 0x80, 64, 0, 0x00, 0x80, 67, 0,
                  0x00, 0xFF, 0x2F, 0x00});
  test::Piste(f, {0x00, 0xFF, 0x03, 0x04, 'B', 'a', 's', 's', 0x00, 0x91, 40, 100, 0x87, 0x40, 0x81, 40, 0,
                  0x00, 0xFF, 0x2F, 0x00});
  return f;
}

class ImportDialogs : public ::testing::Test {
 public:
  void SetUp() override {
    test::FreshStart();
    midi = DataRoot::UserHome() / "song.mid";
    const test::Octets o = Fichier();
    std::ofstream(midi, std::ios::binary).write(reinterpret_cast<const char*>(o.data()), static_cast<long>(o.size()));
    fenetre = std::make_unique<TMainForm>(&dialogs);
    test::NouvellePartition(fenetre->Partition(), 1);
    fenetre->Doc().Charge();
  }
  void TearDown() override { fenetre.reset(); }

  TFMIDIImport* Ouvrir() {
    dialogs.files = {QString::fromStdString(midi.string())};
    fenetre->Action("Fichier_Import_MIDI")->trigger();
    return fenetre->CommandesDialogues()->FenetreImportMidi();
  }
  // The pitches of beat b of measure 1, track 1, low to high.
  std::vector<int> Hauteurs(int b) {
    const cPartition& p = fenetre->Partition();
    std::vector<int> h;
    const cAccord* a = p.MesurePiste(1, 1)->Accord(b);
    if (!a) return h;
    for (int c = 1; c <= p.Piste(1)->NbCordes; ++c)
      if (a->Note(c)->TypeNote == NOTE_NORMALE) h.push_back(a->Note(c)->Case + p.Piste(1)->Accordage[static_cast<size_t>(c - 1)]);
    std::sort(h.begin(), h.end());
    return h;
  }

  std::filesystem::path midi;
  test::FakeDialogs dialogs;
  std::unique_ptr<TMainForm> fenetre;
};

TEST_F(ImportDialogs, TheWindowListsTheTracksAndRefusesAnImportWithNoneChecked) {
  TFMIDIImport* d = Ouvrir();
  ASSERT_TRUE(d);
  EXPECT_TRUE(d->isVisible());
  EXPECT_FALSE(d->isModal());
  ASSERT_EQ(d->ListePistes()->count(), 2);
  EXPECT_EQ(d->ListePistes()->item(0)->text(), "Guitar");
  EXPECT_EQ(d->ListePistes()->item(1)->checkState(), Qt::Checked);
  EXPECT_TRUE(d->windowTitle().endsWith(QString::fromStdString(midi.string())));
  // The command again shows the same window.
  fenetre->Action("Fichier_Import_MIDI")->trigger();
  EXPECT_EQ(fenetre->CommandesDialogues()->FenetreImportMidi(), d);

  const std::string avant = files::DumpJson(fenetre->Partition());
  d->findChild<QPushButton*>("BT_UnselectAll")->click();
  for (const char* bouton : {"BT_Import", "VT_QuickImport"}) {
    dialogs.messages.clear();
    d->findChild<QPushButton*>(bouton)->click();
    ASSERT_EQ(dialogs.messages.size(), 1u) << bouton;
    EXPECT_EQ(dialogs.messages[0].texte, "No track is selected.");
  }
  EXPECT_EQ(files::DumpJson(fenetre->Partition()), avant);

  // The preview hands the checked tracks' messages on at the file's tempo (120: 500000 us a quarter).
  std::vector<SmfEvenement> joues;
  int us = 0, arrets = 0;
  d->Jouer = [&](const std::vector<SmfEvenement>& m, int u) {
    joues = m;
    us = u;
  };
  d->Arreter = [&] { ++arrets; };
  d->findChild<QPushButton*>("BT_Play")->click();  // nothing checked yet
  EXPECT_TRUE(joues.empty());
  d->ListePistes()->item(0)->setCheckState(Qt::Checked);
  dialogs.messages.clear();
  d->findChild<QPushButton*>("BT_Play")->click();
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(us, 500000);
  ASSERT_EQ(joues.size(), 6u);  // Guitar alone: three notes on and off
  EXPECT_EQ(joues[1].Temps, 480u);
  EXPECT_EQ(joues.back().Temps, 960u);
  d->findChild<QPushButton*>("Arreter")->click();
  EXPECT_EQ(arrets, 1);
  d->ListePistes()->item(0)->setCheckState(Qt::Unchecked);

  // Hidden down to its "Show Window" button, then back.
  d->findChild<QPushButton*>("BT_Cacher")->click();
  EXPECT_FALSE(d->ListePistes()->isVisible());
  EXPECT_TRUE(d->findChild<QPushButton*>("BT_Montrer")->isVisible());
  d->findChild<QPushButton*>("BT_Montrer")->click();
  EXPECT_TRUE(d->ListePistes()->isVisible());
  EXPECT_FALSE(d->findChild<QPushButton*>("BT_Montrer")->isVisible());

  // A file that is not MIDI leaves the window as it was.
  const auto faux = DataRoot::UserHome() / "faux.mid";
  std::ofstream(faux) << "not a MIDI file";
  dialogs.messages.clear();
  EXPECT_FALSE(d->Charger(QString::fromStdString(faux.string())));
  EXPECT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(d->ListePistes()->count(), 2);
}

TEST_F(ImportDialogs, TheOptionsChangeTheImportedTrackAndUndoTakesItBack) {
  struct Cas {
    const char* nom;
    std::function<void(TFMIDIImport&)> regler;
    std::vector<int> beat1, beat2;
  };
  const Cas cas[] = {
      // Grid 120: G4 60 ticks after E4 joins its beat (60 / 120 rounds to the even 0).
      {"defaults", nullptr, {76}, {64, 67}},
      {"position grid 30", [](TFMIDIImport& d) { d.GrillePosition(3)->setChecked(true); }, {76}, {64}},
      {"lower octave", [](TFMIDIImport& d) { d.Transposer()->setChecked(true); }, {64}, {52, 55}},
  };
  TFMIDIImport* d = Ouvrir();
  ASSERT_TRUE(d);
  const std::string avant = files::DumpJson(fenetre->Partition());
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    d->findChild<QPushButton*>("BT_SelectAll")->click();
    d->ListePistes()->item(1)->setCheckState(Qt::Unchecked);  // Guitar alone
    d->GrillePosition(1)->setChecked(true);
    d->Transposer()->setChecked(false);
    if (c.regler) c.regler(*d);
    d->findChild<QPushButton*>("BT_Import")->click();
    EXPECT_EQ(Hauteurs(1), c.beat1);
    EXPECT_EQ(Hauteurs(2), c.beat2);
    EXPECT_EQ(fenetre->Partition().Piste(1)->Nom, "Guitar");
    EXPECT_EQ(d->Cochees(), std::vector<int>{});  // every entry unchecked after an import
    EXPECT_EQ(fenetre->Doc().Historique().NomAnnuler(), "Fichier_Import_MIDI");
    fenetre->Action("Edition_Annuler")->trigger();
    EXPECT_EQ(files::PremiereDifference(avant, files::DumpJson(fenetre->Partition())), "");
  }
}

TEST_F(ImportDialogs, QuickImportMakesANewScoreOfTheCheckedTracks) {
  TFMIDIImport* d = Ouvrir();
  ASSERT_TRUE(d);
  d->findChild<QPushButton*>("VT_QuickImport")->click();
  const cPartition& p = fenetre->Partition();
  ASSERT_EQ(p.NbPistes(), 2);
  EXPECT_EQ(p.Informations.Titre, "Song");
  EXPECT_EQ(p.Piste(2)->NbCordes, 4);  // "Bass"
  EXPECT_EQ(p.Tempo, 120);
  EXPECT_TRUE(fenetre->Doc().Modifie());
  EXPECT_FALSE(fenetre->Doc().Historique().PeutAnnuler());  // a new score starts its history
  EXPECT_TRUE(fenetre->Action("Fichier_Enregistrer")->isEnabled());
}

void Deposer(QWidget* w, const std::filesystem::path& f) {
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(f.string()))});
  QDragEnterEvent entree(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &entree);
  ASSERT_TRUE(entree.isAccepted()) << f;
  QDropEvent depot(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &depot);
  QApplication::processEvents();
}

TEST_F(ImportDialogs, DroppedFilesGoToTheImportOfTheirType) {
  const auto tab = DataRoot::UserHome() / "riff.txt";
  std::ofstream(tab) << "e|--3--|\nB|-----|\nG|-----|\nD|-----|\nA|-----|\nE|-----|\n";
  QString montre;
  fenetre->CommandesDialogues()->Montrer = [&](QDialog& d) {
    if (auto* i = dynamic_cast<TFImportASCII*>(&d)) montre = i->Memo()->toPlainText();
    return static_cast<int>(QDialog::Rejected);
  };
  Deposer(fenetre.get(), tab);
  EXPECT_TRUE(montre.startsWith("e|--3--|")) << montre.toStdString();

  Deposer(fenetre.get(), midi);
  ASSERT_TRUE(fenetre->CommandesDialogues()->FenetreImportMidi());
  EXPECT_EQ(fenetre->CommandesDialogues()->FenetreImportMidi()->ListePistes()->count(), 2);

  // Other files are refused at the door.
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile("/tmp/picture.png")});
  QDragEnterEvent entree(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  entree.ignore();
  QApplication::sendEvent(fenetre.get(), &entree);
  EXPECT_FALSE(entree.isAccepted());
}

// The ASCII import says what it will replace before it does (No keeps the
// track), reads the tuning from the tab's string names, and a refused tab
// leaves the track as it was.
TEST_F(ImportDialogs, AsciiImportSaysWhatItReplacesAndTakesTheNamedTuning) {
  cPartition& p = fenetre->Partition();
  p.InsererMesureApres(1);
  p.ReinitialiserMesure(2);
  p.InsererMesureApres(2);
  p.ReinitialiserMesure(3);
  for (int m : {1, 3}) {
    test::Remplir(p, m, 1, {{DUREE_NOIRE}});
    test::PoserNote(p, m, 1, 1, 2, NOTE_NORMALE, 7);
  }
  fenetre->Doc().Charge();
  const std::string avant = files::DumpJson(p);
  const QString dropD = "e|-0-|\nB|-0-|\nG|-0-|\nD|-0-|\nA|-0-|\nD|-0-|\n";
  const QString quatre = "|-2-|\n|---|\n|---|\n|---|\n";
  std::vector<std::string> vus;
  fenetre->CommandesDialogues()->Montrer = [&](QDialog& d) {
    auto& i = dynamic_cast<TFImportASCII&>(d);
    i.Memo()->setPlainText(dropD);
    vus.push_back(i.Accordage()->currentText().toStdString());
    dialogs.answers = {MessageResult::Non};
    QTest::mouseClick(i.Importer(), Qt::LeftButton);
    EXPECT_EQ(files::DumpJson(p), avant);  // No: nothing changes, the dialog stays
    EXPECT_NE(d.result(), QDialog::Accepted);
    // A tab of four strings is refused and the track stays.
    i.Memo()->setPlainText(quatre);
    QTest::mouseClick(i.Importer(), Qt::LeftButton);
    EXPECT_EQ(files::DumpJson(p), avant);
    i.Memo()->setPlainText(dropD);
    dialogs.answers = {MessageResult::Oui};
    QTest::mouseClick(i.Importer(), Qt::LeftButton);
    return d.result();
  };
  dialogs.messages.clear();
  fenetre->Action("Fichier_Import_ASCII")->trigger();
  ASSERT_EQ(vus.size(), 1u);
  EXPECT_EQ(vus[0], "As the tab names its strings: D A D G B E");
  ASSERT_EQ(dialogs.messages.size(), 3u);
  EXPECT_EQ(dialogs.messages[0].texte,
            "Track 1 holds notes in bars 1-3.\nThe tab replaces the whole track: it fills bars 1.\n"
            "Bars 2-3 will be left empty.\n\nImport the tab?");
  EXPECT_EQ(dialogs.messages[0].kind, MessageKind::Confirmation);
  EXPECT_EQ(dialogs.messages[1].kind, MessageKind::Erreur);  // the four-string tab
  EXPECT_EQ(p.Piste(1)->Accordage[5], 38);  // the low string is D
  EXPECT_EQ(p.MesurePiste(1, 1)->Accord(1)->Note(6)->TypeNote, NOTE_NORMALE);
  EXPECT_EQ(p.MesurePiste(3, 1)->Accord(1)->Statut, ACCORD_VIDE);
  fenetre->Action("Edition_Annuler")->trigger();
  EXPECT_EQ(files::DumpJson(p), avant);
}

// Format 1: "Low" holds D2 and A2 at once, then seven notes at once.
test::Octets FichierBas() {
  test::Octets f = test::Entete(1, 2, 480);
  test::Piste(f, {0x00, 0xFF, 0x2F, 0x00});
  test::Octets corps = {0x00, 0xFF, 0x03, 0x03, 'L', 'o', 'w', 0x00, 0x90, 38, 100, 0x00, 0x90, 45, 100,
                        0x83, 0x60, 0x80, 38, 0, 0x00, 0x80, 45, 0};
  const int cles[] = {60, 62, 64, 65, 67, 69, 71};
  for (int k : cles) corps.insert(corps.end(), {0x00, 0x90, static_cast<uint8_t>(k), 100});
  corps.insert(corps.end(), {0x83, 0x60, 0x80, 60, 0});
  for (int k : cles)
    if (k != 60) corps.insert(corps.end(), {0x00, 0x80, static_cast<uint8_t>(k), 0});
  corps.insert(corps.end(), {0x00, 0xFF, 0x2F, 0x00});
  test::Piste(f, corps);
  return f;
}

// The window tells what the import dropped, in the command line's words, and
// retunes for the lowest notes as the command line does.
TEST_F(ImportDialogs, TheImportReportsWhatItDroppedAndRetunesAsTheCommandLine) {
  const test::Octets o = FichierBas();
  std::ofstream(midi, std::ios::binary).write(reinterpret_cast<const char*>(o.data()), static_cast<long>(o.size()));
  TFMIDIImport* d = Ouvrir();
  ASSERT_TRUE(d);
  ASSERT_TRUE(d->Reaccorder()->isChecked());
  dialogs.messages.clear();
  QTest::mouseClick(d->findChild<QPushButton*>("VT_QuickImport"), Qt::LeftButton);
  const cPartition& p = fenetre->Partition();
  EXPECT_EQ(p.Piste(1)->Accordage[5], 38);  // drop D for the low D
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].kind, MessageKind::Information);
  EXPECT_EQ(dialogs.messages[0].texte,
            "track 1 \"Low\": 9 notes read, 8 written; tuned Drop D for its lowest notes; "
            "not placed: 1 more at once than the strings");

  // Keeping the tuning: the low D goes up an octave instead, and the report says so.
  d->Reaccorder()->setChecked(false);
  d->findChild<QPushButton*>("BT_SelectAll")->click();
  dialogs.answers = {MessageResult::Non};  // the save question of the quick import
  dialogs.messages.clear();
  QTest::mouseClick(d->findChild<QPushButton*>("VT_QuickImport"), Qt::LeftButton);
  EXPECT_EQ(fenetre->Partition().Piste(1)->Accordage[5], 40);
  ASSERT_FALSE(dialogs.messages.empty());
  EXPECT_NE(dialogs.messages.back().texte.find("1 moved by octaves"), std::string::npos) << dialogs.messages.back().texte;
}

// MusicXML through the File menu and by dropping: the export writes the
// file and shows what has no MusicXML form, the import replaces the score
// and a damaged file changes nothing.
TEST_F(ImportDialogs, MusicXmlGoesOutAndComesBackThroughTheFileMenu) {
  cPartition& p = fenetre->Partition();
  cAccord& a = *p.MesurePiste(1, 1)->Accord(1);
  a.Statut = ACCORD_NORMAL;
  a.Note(2)->TypeNote = NOTE_NORMALE;
  a.Note(2)->Case = 5;
  const auto xml = DataRoot::UserHome() / "out.musicxml";
  dialogs.files = {QString::fromStdString(xml.string())};
  fenetre->Action("Fichier_Export_MusicXML")->trigger();
  ASSERT_TRUE(std::filesystem::exists(xml));
  ASSERT_FALSE(dialogs.messages.empty());
  EXPECT_NE(dialogs.messages.back().texte.find("track effect channels: 1"), std::string::npos)
      << dialogs.messages.back().texte;

  a.Note(2)->Case = 7;
  dialogs.files = {QString::fromStdString(xml.string())};
  fenetre->Action("Fichier_Import_MusicXML")->trigger();
  const cPartition& q = fenetre->Partition();
  EXPECT_EQ(q.MesurePiste(1, 1)->Accord(1)->Note(2)->Case, 5);
  EXPECT_TRUE(q.NomFichier.empty());

  const auto abime = DataRoot::UserHome() / "bad.mxl";
  std::ofstream(abime) << "PK\x03\x04 not an archive";
  const size_t avant = dialogs.messages.size();
  dialogs.files = {QString::fromStdString(abime.string())};
  fenetre->Action("Fichier_Import_MusicXML")->trigger();
  ASSERT_GT(dialogs.messages.size(), avant);
  EXPECT_NE(dialogs.messages.back().texte.find("bad.mxl"), std::string::npos) << dialogs.messages.back().texte;
  EXPECT_EQ(fenetre->Partition().MesurePiste(1, 1)->Accord(1)->Note(2)->Case, 5);

  fenetre->Partition().MesurePiste(1, 1)->Accord(1)->Note(2)->Case = 9;
  Deposer(fenetre.get(), xml);
  EXPECT_EQ(fenetre->Partition().MesurePiste(1, 1)->Accord(1)->Note(2)->Case, 5);
}

}  // namespace
}  // namespace fw
