// DocumentEvents: the document's announcements on the window's side.
//
// The editor announces what each edit changed (see Changements); the window
// adds what only it knows (the player started, display settings changed).
// What is announced while one user action runs (a key, a click, a command)
// is gathered and sent once, as Modifie(), when the action ends, or earlier
// when the action runs the event loop (a modal dialog showing its changes
// live). Outside an action, each announcement is sent at once. The score
// view, the bottom panel, the music tools, the menus and the status bar
// connect to Modifie() and refresh what they show of the aspects named:
// nothing else refreshes them.
#pragma once

#include <QObject>

#include "model/Changes.h"

namespace fw {

class Document;

class DocumentEvents : public QObject {
  Q_OBJECT

 public:
  DocumentEvents(Document& doc, QObject* parent);

  // A change the window made itself, announced like an edit.
  void Signaler(const Changements& c);
  // Sends what is pending now (before painting).
  void Envoyer();
  // How many times Modifie() was sent (for measurements and tests).
  int NbEnvois() const { return nbEnvois_; }
  bool EnAttente() const { return !attente_.Vide(); }

  // One user action: what it announces is sent once, when the outermost
  // action ends.
  class Action {
   public:
    explicit Action(DocumentEvents& e) : e_(e) { ++e_.actions_; }
    ~Action() {
      if (--e_.actions_ == 0) e_.Envoyer();
    }
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

   private:
    DocumentEvents& e_;
  };

 signals:
  void Modifie(const fw::Changements& changes);

 private:
  void Recevoir(const Changements& c);

  Changements attente_;
  bool programme_ = false;
  bool envoi_ = false;
  int actions_ = 0;
  int nbEnvois_ = 0;
};

}  // namespace fw
