// Playback from the window: Play starts at the cursor and the cursor follows
// the music, editing commands are off while it plays and back after Stop,
// the tempo factor and the bar alone.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QFile>
#include <QFileInfo>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <QComboBox>
#include <QLineEdit>
#include <sndfile.h>
#include <fstream>

#include "DialogDriver.h"
#include "UiFixtures.h"
#include "settings/Config.h"
#include "model/Fixtures.h"
#include "ui/window/MainWindow.h"
#include "midi/Synth.h"
#include "settings/DataRoot.h"
#include "ui/widgets/PassiveNotice.h"
#include "ui/controllers/Playback.h"
#include "ui/views/ScoreView.h"
#include "files/ScoreReader.h"
#include <QLabel>

namespace fw {
namespace {

class PlaybackWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    test::FreshStart();
    fenetre = std::make_unique<TMainForm>(&dialogs);
    cPartition& p = fenetre->Partition();
    test::NouvellePartition(p, 2);
    p.Tempo = 240;  // a beat every 250 ms
    for (int m = 1; m <= 2; ++m) {
      test::Remplir(p, m, 1, {{DUREE_NOIRE}, {DUREE_NOIRE}, {DUREE_NOIRE}, {DUREE_NOIRE}});
      for (int b = 1; b <= 4; ++b) test::PoserNote(p, m, 1, b, 1, NOTE_NORMALE, b);
    }
    fenetre->Doc().Charge();
  }
  void TearDown() override { fenetre.reset(); }
  void Lecture(const char* nom) { fenetre->Action(nom)->trigger(); }

  test::FakeDialogs dialogs;
  std::unique_ptr<TMainForm> fenetre;
};

TEST_F(PlaybackWindow, TheCursorFollowsAndEditingWaitsForStop) {
  PlaybackController& lecture = *fenetre->ControleurLecture();
  Lecture("Lecture_JouerPosEC");
  ASSERT_TRUE(lecture.EnLecture());
  EXPECT_FALSE(fenetre->Action("Beat_Insert")->isEnabled());
  EXPECT_FALSE(fenetre->Action("Edition_Coller")->isEnabled());
  EXPECT_TRUE(fenetre->Action("Fichier_Ouvrir")->isEnabled());
  QTRY_VERIFY_WITH_TIMEOUT(fenetre->Partition().NumAccordEC >= 2, 5000);
  Lecture("Lecture_Stop");
  EXPECT_FALSE(lecture.EnLecture());
  EXPECT_TRUE(fenetre->Action("Beat_Insert")->isEnabled());
  EXPECT_TRUE(dialogs.messages.empty());  // nothing to complain about without a screen
}

TEST_F(PlaybackWindow, PlayingToTheEndStopsByItself) {
  fenetre->Partition().NumMesureEC = 2;
  fenetre->Partition().NumAccordEC = 3;
  Lecture("Lecture_JouerPosEC");
  QTRY_VERIFY_WITH_TIMEOUT(!fenetre->ControleurLecture()->EnLecture(), 5000);
  EXPECT_EQ(fenetre->Partition().NumMesureEC, 2);
  EXPECT_GE(fenetre->Partition().NumAccordEC, 3);  // the last beats, as the timer saw them
  EXPECT_TRUE(fenetre->Action("Beat_Insert")->isEnabled());
}

TEST_F(PlaybackWindow, TheBarAloneEndsWhereTheCursorWas) {
  fenetre->Partition().NumAccordEC = 3;
  Lecture("Lecture_JouerMesureEC");
  EXPECT_EQ(fenetre->Partition().NumAccordEC, 1);  // from the bar's first beat
  QTRY_VERIFY_WITH_TIMEOUT(!fenetre->ControleurLecture()->EnLecture(), 5000);
  EXPECT_EQ(fenetre->Partition().NumMesureEC, 1);
  EXPECT_EQ(fenetre->Partition().NumAccordEC, 3);
}

TEST_F(PlaybackWindow, PlayingFromAMarkerLoopsBackToItAndTheCaptionShowsTheTempo) {
  fenetre->Partition().NumMesureEC = 2;
  fenetre->ControleurLecture()->JouerDepuisMarker();
  ASSERT_TRUE(fenetre->ControleurLecture()->EnLecture());
  EXPECT_TRUE(fenetre->ControleurLecture()->Lecteur().BoucleMarker);
  EXPECT_EQ(fenetre->ControleurLecture()->Lecteur().MesureMarker, 2);
  EXPECT_TRUE(fenetre->windowTitle().endsWith(" - t=240")) << fenetre->windowTitle().toStdString();
  Lecture("Lecture_Stop");
  EXPECT_FALSE(fenetre->windowTitle().contains("t="));
}

TEST_F(PlaybackWindow, TempoFactorChecksOneFactorAndHalvesTheTempo) {
  Lecture("Tempo_Coef050");
  EXPECT_TRUE(fenetre->Action("Tempo_Coef")->isChecked());
  EXPECT_TRUE(fenetre->Action("Tempo_Coef050")->isChecked());
  Lecture("Tempo_Coef075");
  EXPECT_FALSE(fenetre->Action("Tempo_Coef050")->isChecked());
  Lecture("Lecture_JouerPosEC");
  EXPECT_EQ(fenetre->ControleurLecture()->Lecteur().TempoAffiche(), 180);
  Lecture("Lecture_Stop");
}

// The speed menu leads back to the score's own tempo.
TEST_F(PlaybackWindow, TheSpeedMenuGoesBackToTheScoresTempo) {
  EXPECT_TRUE(fenetre->Action("Tempo_Coef100")->isChecked());
  Lecture("Tempo_Coef050");
  QMenu* vitesse = nullptr;
  for (QMenu* m : fenetre->findChildren<QMenu*>())
    if (QString(m->title()).remove('&') == "Speed") vitesse = m;
  ASSERT_NE(vitesse, nullptr);
  QAction* normale = nullptr;
  for (QAction* a : vitesse->actions())
    if (a->text() == "x 1.00") normale = a;
  ASSERT_NE(normale, nullptr);
  EXPECT_FALSE(normale->isChecked());
  normale->trigger();
  EXPECT_TRUE(normale->isChecked());
  EXPECT_FALSE(fenetre->Action("Tempo_Coef050")->isChecked());
  EXPECT_FALSE(fenetre->Action("Tempo_Coef")->isChecked());
  Lecture("Lecture_JouerPosEC");
  EXPECT_EQ(fenetre->ControleurLecture()->Lecteur().TempoAffiche(), 240);
  Lecture("Lecture_Stop");
  // The factor button brings back the last factor.
  Lecture("Tempo_Coef");
  EXPECT_TRUE(fenetre->Action("Tempo_Coef050")->isChecked());
  EXPECT_FALSE(normale->isChecked());
}

}  // namespace
}  // namespace fw

namespace fw {
namespace {

TEST_F(PlaybackWindow, AudioExportAsksBeforeReplacingAFile) {
  if (SoundFontParDefaut().empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  const QString chemin = QString::fromStdString((DataRoot::UserHome() / "song.flac").string());
  dialogs.files.push_back(chemin);
  fenetre->Action("Fichier_Export_WAVE")->trigger();
  ASSERT_TRUE(QFileInfo::exists(chemin));
  const qint64 taille = QFileInfo(chemin).size();
  EXPECT_GT(taille, 1000);
  ASSERT_FALSE(dialogs.messages.empty());  // the export says it is done
  const size_t avant = dialogs.messages.size();

  // Again onto the same file: the question comes first, and No keeps the file.
  dialogs.files.push_back(chemin);
  dialogs.answers.push_back(MessageResult::Non);
  QFile::resize(chemin, 10);
  fenetre->Action("Fichier_Export_WAVE")->trigger();
  EXPECT_EQ(dialogs.messages.size(), avant + 1);
  EXPECT_EQ(QFileInfo(chemin).size(), 10);
}

// No audio output can be opened (no PulseAudio, PipeWire or ALSA device):
// playing while entering never interrupts typing. Digits, Right and Ctrl+S,
// typed into the window, reach the score and the file; the status bar says
// there is no sound and a passive notice says why, once, without taking the
// keyboard; the score still plays, silently, the cursor following.
TEST_F(PlaybackWindow, WithoutAudioOutputTypingGoesOnAndANoticeSaysWhy) {
  Config().AudioDriver = "no-such-audio-output";
  Config().JouerPendantSaisie = true;
  fenetre->resize(1280, 720);
  fenetre->show();
  fenetre->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(fenetre.get()));
  ScoreView* vue = fenetre->VueScore();
  ASSERT_NE(vue, nullptr);
  vue->setFocus();
  cPartition& p = fenetre->Partition();
  p.CordeEC = 2;
  const QString chemin = QString::fromStdString((DataRoot::UserHome() / "typed.fw4").string());
  dialogs.files.push_back(chemin);  // Ctrl+S on a score without a name asks where
  // Keys go to the window, as the keyboard sends them: to whatever has the focus.
  auto taper = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(fenetre->windowHandle(), k, m);
    QCoreApplication::processEvents();
  };

  taper(Qt::Key_7);
  auto* avis = fenetre->findChild<PassiveNotice*>("PassiveNotice");
  ASSERT_NE(avis, nullptr);
  EXPECT_TRUE(avis->isVisible());
  EXPECT_TRUE(avis->Texte().contains("no-such-audio-output")) << avis->Texte().toStdString();
  EXPECT_EQ(QApplication::focusWidget(), vue);
  auto* etat = fenetre->findChild<QLabel*>("Status_Sound");
  ASSERT_NE(etat, nullptr);
  EXPECT_TRUE(etat->isVisible());
  EXPECT_EQ(etat->text(), "No sound");
  taper(Qt::Key_Right);
  taper(Qt::Key_9);
  taper(Qt::Key_S, Qt::ControlModifier);

  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().texte;
  EXPECT_EQ(p.MesurePiste(1, 1)->Accord(1)->Note(2)->Case, 7);
  EXPECT_EQ(p.MesurePiste(1, 1)->Accord(2)->Note(2)->Case, 9);
  QFile f(chemin);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "Ctrl+S wrote no file";
  const QByteArray octets = f.readAll();
  cPartition lue;
  ASSERT_EQ(files::LireScore(std::string_view(octets.constData(), static_cast<size_t>(octets.size())), lue).Status,
            files::LoadStatus::Ok);
  EXPECT_EQ(lue.MesurePiste(1, 1)->Accord(1)->Note(2)->Case, 7);
  EXPECT_EQ(lue.MesurePiste(1, 1)->Accord(2)->Note(2)->Case, 9);

  // The outputs opened again (as after MIDI Setup > OK): the status bar
  // still says so, the notice does not come back.
  avis->hide();
  fenetre->ControleurLecture()->SortiesChangees();
  taper(Qt::Key_Right);
  taper(Qt::Key_5);
  EXPECT_EQ(p.MesurePiste(1, 1)->Accord(3)->Note(2)->Case, 5);
  EXPECT_FALSE(avis->isVisible());
  EXPECT_TRUE(etat->isVisible());
  EXPECT_TRUE(dialogs.messages.empty());

  // Playing: silent, with the cursor following.
  p.NumAccordEC = 1;
  Lecture("Lecture_JouerPosEC");
  ASSERT_TRUE(fenetre->ControleurLecture()->EnLecture());
  QTRY_VERIFY_WITH_TIMEOUT(p.NumAccordEC >= 2, 5000);
  Lecture("Lecture_Stop");
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(PlaybackWindow, PercussionAssistantWritesDrumKeysOnDrumTracksOnly) {
  QAction* action = fenetre->Action("Tools_PercussionAssistant");
  fenetre->MajActions();
  EXPECT_FALSE(action->isEnabled());  // a guitar track
  fenetre->Partition().Piste(1)->Batterie = true;
  fenetre->MajActions();
  ASSERT_TRUE(action->isEnabled());
  action->trigger();
  TFBatterie* b = fenetre->ControleurLecture()->Batterie();
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->isVisible());
  EXPECT_EQ(b->Liste()->count(), 61);
  EXPECT_EQ(b->Liste()->item(0)->text(), "27 - High Q");
  EXPECT_EQ(b->Liste()->item(60)->text(), "87 - Open Surdo");

  cPartition& p = fenetre->Partition();
  p.NumAccordEC = 2;
  p.CordeEC = 3;
  b->Electrique()->setChecked(true);
  b->Bouton(1)->click();  // the snare, electric
  EXPECT_EQ(p.MesurePiste(1, 1)->Accord(2)->Note(3)->Case, 40);
  EXPECT_EQ(fenetre->Doc().Historique().NomAnnuler(), "Tools_PercussionAssistant");
  b->Electrique()->setChecked(false);
  EXPECT_EQ(b->CleBouton(3), 36);

  b->reject();  // Esc
  EXPECT_FALSE(action->isChecked());
}

}  // namespace
}  // namespace fw

namespace fw {
namespace {

using test::Click;
using test::ClickOk;
using test::DialogDriver;

// Chooses the entry holding `valeur` in a closed combo box with the arrow
// keys, as the keyboard does; a value the list does not offer fails.
void Choisir(QDialog& d, const char* nom, const QVariant& valeur) {
  auto* c = d.findChild<QComboBox*>(nom);
  ASSERT_NE(c, nullptr) << nom;
  c->setFocus();
  QTest::keyClick(c, Qt::Key_Home);
  for (int i = 0; i < c->count() && c->currentData() != valeur; ++i) QTest::keyClick(c, Qt::Key_Down);
  ASSERT_EQ(c->currentData(), valeur) << nom;
}

struct Sorti {
  int format = 0, frequence = 0;
};

Sorti Lire(const QString& chemin) {
  SF_INFO info{};
  SNDFILE* f = sf_open(chemin.toStdString().c_str(), SFM_READ, &info);
  if (!f) return {};
  sf_close(f);
  return {info.format, info.samplerate};
}

// The setup's choices, made with keys and clicks, reach the settings and
// the file File > Export > WAVE File writes: a name typed without an
// extension takes the chosen format's, and libsndfile reads the file back in
// that format, at that rate and with those bits.
TEST_F(PlaybackWindow, TheAudioExportSetupChoicesReachTheSettingsAndTheFile) {
  if (SoundFontParDefaut().empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  const struct {
    const char* format;
    int frequence, bits;
    bool metronome;
    const char* extension;
    int attendu;  // libsndfile's format of the file written
  } cas[] = {
      {"WAV", 22050, 24, true, ".wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24},
      {"WAV", 96000, 32, false, ".wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT},
      {"FLAC", 48000, 16, false, ".flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
      {"OGG", 32000, 16, true, ".ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
  };
  fenetre->Partition().Informations.Titre = "Song";  // the name the save dialog proposes
  int n = 0;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.format);
    const bool wav = std::string(c.format) == "WAV";
    DialogDriver pilote;
    pilote.Then([&](QDialog& d) {
      Choisir(d, "cbFormat", QString(c.format));
      EXPECT_EQ(d.findChild<QComboBox*>("cbBits")->isEnabled(), wav);
      Choisir(d, "cbFrequence", c.frequence);
      if (wav) Choisir(d, "cbBits", c.bits);
      auto* metronome = d.findChild<QCheckBox*>("chkMetronome");
      ASSERT_NE(metronome, nullptr);
      if (metronome->isChecked() != c.metronome) Click(metronome);
      ClickOk(d);
    });
    fenetre->Action("Options_WaveExportSetup")->trigger();
    EXPECT_TRUE(pilote.Done());
    EXPECT_EQ(pilote.Seen(), std::vector<std::string>{"TFWaveExportSetup"});
    const cConfig& conf = Config();
    EXPECT_EQ(conf.AudioExportFormat, c.format);
    EXPECT_EQ(conf.AudioExportRate, c.frequence);
    EXPECT_EQ(conf.AudioExportMetronome, c.metronome);
    if (wav) {
      EXPECT_EQ(conf.AudioExportBits, c.bits);
    }

    const QString base = QString::fromStdString((DataRoot::UserHome() / ("take" + std::to_string(++n))).string());
    dialogs.files.push_back(base);
    fenetre->Action("Fichier_Export_WAVE")->trigger();
    ASSERT_FALSE(dialogs.saveStarts.empty());
    EXPECT_EQ(dialogs.saveStarts.back(), QString("Song") + c.extension);
    const Sorti s = Lire(base + c.extension);
    EXPECT_EQ(s.format, c.attendu);
    EXPECT_EQ(s.frequence, c.frequence);
  }
  // The settings file keeps them for the next run.
  ASSERT_TRUE(SaveSettings(Config()));
  cConfig relu;
  ASSERT_EQ(LoadSettings(relu, {}), LoadStatus::Ok);
  EXPECT_EQ(relu.AudioExportFormat, "OGG");
  EXPECT_EQ(relu.AudioExportRate, 32000);
  EXPECT_TRUE(relu.AudioExportMetronome);
}

// Cancel leaves every setting as it was, whatever was changed; OK refuses a
// SoundFont that is not there and keeps the dialog open.
TEST_F(PlaybackWindow, TheAudioExportSetupCancelChangesNothingAndAMissingSoundFontIsRefused) {
  const cConfig avant = Config();
  DialogDriver pilote;
  pilote.Then([&](QDialog& d) {
    Choisir(d, "cbFormat", QString("FLAC"));
    Choisir(d, "cbFrequence", 96000);
    Click(d.findChild<QCheckBox*>("chkMetronome"));
    test::Type(d.findChild<QLineEdit*>("edSoundFont"), "/nowhere/none.sf2");
    ClickOk(d);
    EXPECT_TRUE(d.isVisible());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].texte.find("/nowhere/none.sf2"), std::string::npos) << dialogs.messages[0].texte;
    ClickOk(d, "BT_Cancel");
  });
  fenetre->Action("Options_WaveExportSetup")->trigger();
  EXPECT_TRUE(pilote.Done());
  EXPECT_TRUE(Config() == avant);

  // Browse fills the path; the file chosen is kept on OK.
  const std::string sf = (DataRoot::UserHome() / "mine.sf2").string();
  { std::ofstream(sf) << "x"; }
  dialogs.files.push_back(QString::fromStdString(sf));
  pilote.Then([&](QDialog& d) {
    ClickOk(d, "BT_Parcourir");
    EXPECT_EQ(d.findChild<QLineEdit*>("edSoundFont")->text().toStdString(), sf);
    ClickOk(d);
  });
  fenetre->Action("Options_WaveExportSetup")->trigger();
  EXPECT_TRUE(pilote.Done());
  EXPECT_EQ(Config().AudioExportSoundFont, sf);
}

// With no audio output, Listen says so in the dialog instead of failing
// silently; the dialog stays usable.
TEST_F(PlaybackWindow, ListenWithoutAudioOutputSaysSoInTheDialog) {
  if (SoundFontParDefaut().empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  Config().AudioDriver = "no-such-audio-output";
  DialogDriver pilote;
  QString texte;
  pilote.Then([&](QDialog& d) {
    ClickOk(d, "BT_Ecouter");
    auto* etat = d.findChild<QLabel*>("lbEcoute");
    ASSERT_NE(etat, nullptr);
    texte = etat->text();
    EXPECT_TRUE(etat->isVisible());
    EXPECT_TRUE(d.isVisible());
    ClickOk(d, "BT_Cancel");
  });
  fenetre->Action("Options_WaveExportSetup")->trigger();
  EXPECT_TRUE(pilote.Done());
  EXPECT_TRUE(texte.startsWith("No audio output could be opened")) << texte.toStdString();
  EXPECT_TRUE(texte.contains("no-such-audio-output")) << texte.toStdString();
  EXPECT_FALSE(fenetre->ControleurLecture()->EcouteEnCours());
  EXPECT_TRUE(dialogs.messages.empty());
}

}  // namespace
}  // namespace fw
