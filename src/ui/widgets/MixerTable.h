// The mixer table: a family of widgets that know nothing of the
// score. They hold one record of values per track and report every user
// action through one signal; the window's glue (PanneauBas) applies the
// actions to the score and the player.
//   TFW_MixCheckBox  the view, solo and mute boxes
//   TFW_Jauge        a gauge 0..48 (score value x 3), wide slider or compact number
//   TFW_Mix1Piste    one track's row
//   TFW_MixTable     the header and the rows from PremNumPiste on
#pragma once

#include <QTimer>
#include <QWidget>
#include <array>
#include <set>
#include <string>
#include <vector>

class QLabel;
class QMenu;
class QPushButton;
class QScrollBar;

namespace fw {

enum class TMixList {
  mMixLine, mNumPiste, mView, mSolo, mMute, mSoloMute, mNomPiste, mPort, mChannel, mChannelE, mInstrument,
  mVolume, mPan, mChorus, mReverb, mPhaser, mTremolo
};
enum class TJaugeList { jInstrument, jVolume, jPan, jChorus, jReverb, jPhaser, jTremolo };
enum class TMixActionQuoi { maSelectionPiste, maNouvelleValeur, maClicGauche, maClicDroit, maDblClic };
enum class TMixCheckBoxType { mctView, mctSolo, mctMute };

using TVisibleMix = std::set<TMixList>;
using TExtendedViewJauges = std::set<TJaugeList>;

// One track's values as the table shows them.
struct TFW_MixTable_Values_UnePiste {
  int NumPiste = 1;
  bool View = true, Solo = false, Mute = false, Batterie = false;
  std::string NomPiste;
  int Port = 1, Channel = 1, ChannelE = 1, Instrument = 24;
  // Gauge positions 0..48 in the order volume, pan, chorus, reverb, phaser, tremolo.
  std::array<int, 6> Jauges{39, 24, 39, 39, 39, 39};
};

class TFW_MixCheckBox : public QWidget {
  Q_OBJECT

 public:
  TFW_MixCheckBox(TMixCheckBoxType style, QWidget* parent = nullptr);
  bool Checked() const { return checked_; }
  void SetChecked(bool c);
  TMixCheckBoxType Style() const { return style_; }

 signals:
  void OnChange();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;

 private:
  TMixCheckBoxType style_;
  bool checked_ = false;
};

class TFW_Jauge : public QWidget {
  Q_OBJECT

 public:
  explicit TFW_Jauge(QWidget* parent = nullptr);
  int Position() const { return position_; }
  // Clamped to 0..48; a change fires OnChange.
  void SetPosition(int p);
  bool ExtendedView() const { return extended_; }
  void SetExtendedView(bool e);
  void SetSelected(bool s);
  void SetMinValue(int m);  // -24 for pan: shows Round((p - 24) / 3)
  // The number shown for the position.
  int Affiche() const;
  QSize sizeHint() const override;

 signals:
  void OnChange(int position);
  // The mouse button came up (a drag or a held button ended).
  void Relache();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;

 private:
  void Repeter();

  int position_ = 39;
  bool extended_ = true;
  bool selected_ = false;
  bool appuye_ = false;
  int minValue_ = 0;
  int sens_ = 0;
  int delai_ = 200;
  QTimer repetition_;
};

class TFW_Mix1Piste : public QWidget {
  Q_OBJECT

 public:
  explicit TFW_Mix1Piste(QWidget* parent = nullptr);
  void SetValues(const TFW_MixTable_Values_UnePiste& v);
  const TFW_MixTable_Values_UnePiste& Values() const { return v_; }
  void SetVisibleMix(const TVisibleMix& m);
  void SetExtendedViewJauges(const TExtendedViewJauges& e);
  void SetSelected(bool s);
  void SetCanChangePort(bool c);
  // The name of instrument n shown in the wide instrument cell.
  void SetInstrumentNames(const std::vector<std::string>* noms) { noms_ = noms; }
  void SetLargeurNomPiste(int l);

  TFW_MixCheckBox* Box(TMixCheckBoxType t) const { return boxes_[static_cast<size_t>(t)]; }
  TFW_Jauge* Jauge(int i) const { return jauges_[static_cast<size_t>(i)]; }
  QLabel* Cellule(TMixList qui) const;
  // Left edge of every column, for the header.
  int Gauche(TMixList qui) const;

 signals:
  void OnActionIntercepted(TMixList qui, TMixActionQuoi quoi, int valeur);
  // A gauge or the held instrument cell was let go.
  void GesteTermine();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void paintEvent(QPaintEvent*) override;

 private:
  void Placer();
  void MajTextes();
  void RepeterInstrument();

  TFW_MixTable_Values_UnePiste v_;
  TVisibleMix visible_;
  TExtendedViewJauges etendues_;
  bool selected_ = false;
  bool canChangePort_ = true;
  int largeurNom_ = 50;
  const std::vector<std::string>* noms_ = nullptr;
  QLabel* numero_ = nullptr;
  std::array<TFW_MixCheckBox*, 3> boxes_{};
  QLabel* nom_ = nullptr;
  QLabel* port_ = nullptr;
  QLabel* canal_ = nullptr;
  QLabel* canalE_ = nullptr;
  QLabel* instrument_ = nullptr;
  std::array<TFW_Jauge*, 6> jauges_{};
  bool miseAJour_ = false;
  QTimer repetitionInstrument_;
  int sensInstrument_ = 0;
  int delaiInstrument_ = 200;
};

class TFW_MixTable : public QWidget {
  Q_OBJECT

 public:
  explicit TFW_MixTable(QWidget* parent = nullptr);

  void SetNbPistes(int n);
  int NbPistes() const { return nbPistes_; }
  void SetPremNumPiste(int p);
  int PremNumPiste() const { return premNumPiste_; }
  void SetSelectedPiste(int p);
  int SelectedPiste() const { return selectedPiste_; }
  void SetVisibleMix(const TVisibleMix& m);
  const TVisibleMix& VisibleMix() const { return visible_; }
  void SetExtendedViewJauges(const TExtendedViewJauges& e);
  const TExtendedViewJauges& ExtendedViewJauges() const { return etendues_; }
  void SetCanChangePort(bool c);
  bool CanChangePort() const { return canChangePort_; }
  // The instrument names of port 1..4.
  void SetInstrumentNames(int port, std::vector<std::string> noms);

  // The record of track 1..256 (and its row when it is shown).
  TFW_MixTable_Values_UnePiste& Values(int piste);
  void SetValues(int piste, const TFW_MixTable_Values_UnePiste& v);
  // The row showing track `piste`, or nullptr when it is not shown.
  TFW_Mix1Piste* Row(int piste) const;
  // Rows that fit the height.
  int RowsVisible() const;

  // The column labels; translated by the caller.
  void SetHeaderTexts(const std::array<QString, 14>& textes, const std::array<QString, 14>& hints,
                      const QString& reduire, const QString& etendre);

 signals:
  void OnMixActionIntercepted(int numPiste, TMixList qui, TMixActionQuoi quoi, int valeur);
  // A row's gauge or held instrument cell was let go: the end of one gesture.
  void GesteTermine();

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  void Reconstruire();
  void PlacerEntete();
  void Recu(TFW_Mix1Piste* row, TMixList qui, TMixActionQuoi quoi, int valeur);

  int nbPistes_ = 1;
  int premNumPiste_ = 1;
  int selectedPiste_ = 1;
  bool canChangePort_ = true;
  TVisibleMix visible_;
  TExtendedViewJauges etendues_;
  std::array<TFW_MixTable_Values_UnePiste, 256> valeurs_{};
  std::array<std::vector<std::string>, 4> instruments_;
  QWidget* entete_ = nullptr;
  QPushButton* reduire_ = nullptr;
  QPushButton* etendre_ = nullptr;
  std::array<QLabel*, 14> etiquettes_{};
  std::array<QString, 14> textesEntete_;  // whole, as translated
  std::vector<TFW_Mix1Piste*> rows_;
};

// The columns a mixer shows by default.
TVisibleMix MixColonnesToutes();
// The column of a gauge (mVolume .. mTremolo), and back.
TJaugeList JaugeDeColonne(TMixList qui);

}  // namespace fw
